// What Ctrl+C puts on the clipboard: the caption and the parts between rules, as message boxes
// copy theirs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringPrinters.h"
#include "framework/forms/CopyText.h"

namespace {

// Each expected text is built from the same rule line: a rule, the caption on its own line, a
// rule, then every non-empty part on a line of its own, then a closing rule; for caption "T" and
// parts {"a"} that gives rule, "T\r\n", rule, "a\r\n", rule.
TEST(FormCopyText, CaptionAndPartsBetweenRules) {
  const std::wstring rule = L"---------------------------\r\n";
  struct Case {
    const char* name;
    std::wstring caption;
    std::vector<pcsc::wstring> parts;
    std::wstring expected;
  };
  // An empty caption still takes its line between the first two rules, and a list with no
  // non-empty part still puts one empty line between the last two.
  const Case cases[] = {
      {"one part", L"제목", {L"본문"}, rule + L"제목\r\n" + rule + L"본문\r\n" + rule},
      {"parts on lines of their own, lines inside kept", L"T", {L"a\r\n\r\nb", L"http://x/y"},
       rule + L"T\r\n" + rule + L"a\r\n\r\nb\r\nhttp://x/y\r\n" + rule},
      {"empty parts are left out", L"T", {L"", L"a", L""}, rule + L"T\r\n" + rule + L"a\r\n" + rule},
      {"no text: one empty line", L"T", {}, rule + L"T\r\n" + rule + L"\r\n" + rule},
      {"no caption", L"", {L"a"}, rule + L"\r\n" + rule + L"a\r\n" + rule},
  };
  for (const Case& c : cases) {
    // The case name goes into any failure twice: through the scoped trace and in the message after
    // the comparison.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormCopyText(c.caption, c.parts), c.expected) << c.name;
  }
}

}  // namespace
