// The label's markup as plain text: where lines end, how blanks collapse, which links there are
// and what they say, and that the layout numbers its links as the flow's one table does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LowercaseHost.h"
#include "StringPrinters.h"
#include "DownloadHost.h"
#include "core/String.h"
#include "FixedWidthMeasurer.h"
#include "status/StatusTexts.h"
#include "framework/htmllabel/HtmlLayout.h"
#include "framework/htmllabel/MarkupFlow.h"
#include "framework/htmllabel/PlainText.h"

namespace {

// The expected results of one markup text: lines as PlainLines gives them, and the text and href
// of each entry of flow.links, in that order, so a case with no links leaves both lists empty.
struct Case {
  const char* name;
  pcsc::string html;
  std::vector<pcsc::string> lines;
  std::vector<pcsc::string> linkTexts;
  std::vector<pcsc::string> hrefs;
};

// The flow is read once and the three parts compared apart, so a failure says which of them
// differs; link texts and hrefs are split into two lists so each is compared whole, with its
// count.
void ExpectPlain(const Case& c) {
  const MarkupFlow flow = ReadMarkupFlow(c.html);
  EXPECT_EQ(PlainLines(flow), c.lines) << c.name << ": lines";
  std::vector<pcsc::string> texts;
  std::vector<pcsc::string> hrefs;
  for (const FlowLink& link : flow.links) {
    texts.push_back(link.text);
    hrefs.push_back(link.href);
  }
  EXPECT_EQ(texts, c.linkTexts) << c.name << ": link texts";
  EXPECT_EQ(hrefs, c.hrefs) << c.name << ": hrefs";
}

// No case here has a link, so both link lists stay empty. Worked case: "ab<br><br><br>cd" gives
// ab, "", "", cd, because the first <br> only ends "ab" and each further one adds an empty line.
TEST(MarkupToPlainText, LinesAndBlanks) {
  const Case cases[] = {
      {"empty", "", {}, {}, {}},
      {"only blanks and tags", "  <br> <b> </b>\t", {}, {}, {}},
      {"one line", "ab cd", {"ab cd"}, {}, {}},
      {"blanks collapse and go at the ends", "  ab \t\r\n cd  ", {"ab cd"}, {}, {}},
      {"<br> ends a line", "ab<br>cd", {"ab", "cd"}, {}, {}},
      {"blanks around <br> belong to no line", "ab <br> cd", {"ab", "cd"}, {}, {}},
      {"<br><br> keeps one empty line", "ab<br><br>cd", {"ab", "", "cd"}, {}, {}},
      {"no empty lines at the ends", "<br><br>ab<br><br>", {"ab"}, {}, {}},
      {"<br> on an empty line inside counts", "ab<br><br><br>cd", {"ab", "", "", "cd"}, {}, {}},
      {"list items are lines", "<li>ab</li><li>cd</li>", {"ab", "cd"}, {}, {}},
      {"<li> after text starts a line", "ab<li>cd", {"ab", "cd"}, {}, {}},
      {"<li> after <br> adds no line", "ab<br><li>cd", {"ab", "cd"}, {}, {}},
      {"blanks next to <li> take no room", "ab <li> cd </li> ef", {"ab", "cd", "ef"}, {}, {}},
      {"</li> always ends a line", "<li>ab<br></li>cd", {"ab", "", "cd"}, {}, {}},
      {"<li> after an empty item starts a line: two bullets", "<li><li>y", {"", "y"}, {}, {}},
      {"an empty item at either end is a line: its bullet shows", "<li></li>ab<li>",
       {"", "ab", ""}, {}, {}},
      {"an empty item between <br>s keeps its line", "ab<br><br><li></li><br>cd",
       {"ab", "", "", "", "cd"}, {}, {}},
      {"unknown tags join what is around them", "a<b>b</b>c d", {"abc d"}, {}, {}},
      {"tag names in any case", "ab<BR>cd<Li>ef", {"ab", "cd", "ef"}, {}, {}},
      {"stray '<' is text", "a < b", {"a < b"}, {}, {}},
      {"an unclosed tag drops the rest", "ab cd<br", {"ab cd"}, {}, {}},
      {"Hangul bytes pass untouched",
       "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5  \xB8\xB5\xC5\xA9<br>\xC1\xA4",
       {"\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xB8\xB5\xC5\xA9", "\xC1\xA4"}, {}, {}},
  };
  // SCOPED_TRACE puts the case's name on every failure raised inside ExpectPlain, not only on the
  // messages it writes itself.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPlain(c);
  }
}

TEST(MarkupToPlainText, Links) {
  const Case cases[] = {
      {"a link's text is part of its line", "go <a href=\"http://X/Y\">there  now</a>!",
       {"go there now!"}, {"there now"}, {"http://x/y"}},
      {"blanks at a link's ends are not its text", "go<a href=x> there </a>now",
       {"go there now"}, {"there"}, {"x"}},
      {"two links in order", "<a href=a>one</a> <a href=b>two</a>", {"one two"},
       {"one", "two"}, {"a", "b"}},
      {"a new <a> ends the open link", "<a href=a>one <a href=b>two</a>", {"one two"},
       {"one", "two"}, {"a", "b"}},
      {"<a> without href is no link", "<a>one</a> <a href=\"\">two</a>", {"one two"}, {}, {}},
      {"a link without text", "ab<a href=x></a>", {"ab"}, {""}, {"x"}},
      {"a link over a line break", "<a href=x>ab<br>cd</a>", {"ab", "cd"}, {"ab cd"}, {"x"}},
      {"a link left open runs to the end", "<a href=x>ab", {"ab"}, {"ab"}, {"x"}},
  };
  // Each case is traced by name, as in LinesAndBlanks.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPlain(c);
  }
}


// The expected lines are written as bytes; the missing texts have four lines with an empty one
// second, and their single link's text is the last line.
TEST(MarkupToPlainText, TheStatusTexts) {
  const pcsc::string linkText = "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xB8\xB5\xC5\xA9";  // 다운로드 링크
  // "PC보안 프로그램이 정상적으로 동작중입니다." / "VPN 접속을 통해 사내 프로그램 접근이 가능합니다."
  const pcsc::string running1 =
      "PC\xBA\xB8\xBE\xC8 \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xCC "
      "\xC1\xA4\xBB\xF3\xC0\xFB\xC0\xB8\xB7\xCE \xB5\xBF\xC0\xDB\xC1\xDF\xC0\xD4\xB4\xCF\xB4\xD9.";
  const pcsc::string running2 =
      "VPN \xC1\xA2\xBC\xD3\xC0\xBB \xC5\xEB\xC7\xD8 \xBB\xE7\xB3\xBB "
      "\xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5 \xC1\xA2\xB1\xD9\xC0\xCC \xB0\xA1\xB4\xC9\xC7\xD5\xB4\xCF\xB4\xD9.";
  // "PC보안 프로그램이 설치되어 있지 않습니다." / "다음 웹사이트에서 다운로드 받기 바랍니다."
  const pcsc::string missing1 =
      "PC\xBA\xB8\xBE\xC8 \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xCC "
      "\xBC\xB3\xC4\xA1\xB5\xC7\xBE\xEE \xC0\xD6\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9.";
  const pcsc::string missing2 =
      "\xB4\xD9\xC0\xBD \xC0\xA5\xBB\xE7\xC0\xCC\xC6\xAE\xBF\xA1\xBC\xAD "
      "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xB9\xDE\xB1\xE2 \xB9\xD9\xB6\xF8\xB4\xCF\xB4\xD9.";
  // The href is expected in small letters, so the host is lowered here rather than taken as
  // kDownloadHost spells it.
  const pcsc::string host(LowercaseHost(kDownloadHost));
  const Case cases[] = {
      {"running", RunningText(), {running1, running2}, {}, {}},
      {"missing, 64-bit", MissingText(true), {missing1, "", missing2, linkText}, {linkText},
       {"http://" + host + "/swdownload/sep_14.2_64bit.exe"}},
      {"missing, 32-bit", MissingText(false), {missing1, "", missing2, linkText}, {linkText},
       {"http://" + host + "/swdownload/sep_14.2_32bit.exe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectPlain(c);
  }
}

// Link i of the layout must be link i of the table that screen readers and the clipboard read:
// the label opens and locates a link by that number. So each link's runs, read in order, are
// the start of that link's text, and all of it where the label has room to show everything.
TEST(MarkupToPlainText, NumbersLinksAsTheLayoutDoes) {
  // These cover an <a> with no href and one with an empty href, a nested <a>, a link with no text,
  // links in list items and after breaks, and both status texts.
  const pcsc::string markups[] = {
      "<a href=a>one</a> <a href=b>two</a> <a>none</a> <a href=\"\">empty</a> <a href=c>3</a>",
      "<a href=a>one <a href=b>two</a></a><a href=c></a>",
      "<li><a href=A>x</a></li><br><br><a href=B>y</a>",
      MissingText(true),
      RunningText(),
  };
  // 10 pixels per byte and 10-pixel lines, so the small box below has room for little more than
  // one short line.
  const FixedWidthMeasurer measurer(10, 10);
  // The 400 x 400 box is the one where every link must show whole; in the 60 x 20 box runs can be
  // cut or fall off the bottom.
  for (const LayoutBox box : {LayoutBox{400, 400, 8}, LayoutBox{60, 20, 8}}) {
    for (const pcsc::string& html : markups) {
      const MarkupFlow flow = ReadMarkupFlow(html);
      const LabelLayout layout = LayOutFlow(flow, measurer, box);
      // One slot per link of the flow, so a link with no runs compares as "" and its check reduces
      // to a prefix of length zero.
      std::vector<pcsc::string> shown(flow.links.size());
      for (const TextRun& run : layout.runs) {
        // A negative link number marks a run outside any link.
        if (run.link < 0) {
          continue;
        }
        // ASSERT ends the test here so the index below never leaves the vector.
        ASSERT_LT(static_cast<std::size_t>(run.link), flow.links.size()) << html;
        pcsc::string& text = shown[static_cast<std::size_t>(run.link)];
        // A link wrapped over several runs is joined with one blank, the blank the wrap took. A
        // link "there now" laid out as runs "there" and "now" reads back as "there now".
        text += text.empty() ? "" : " ";
        text += run.text;
      }
      for (std::size_t i = 0; i < flow.links.size(); ++i) {
        const pcsc::string& text = flow.links[i].text;
        // Only a prefix is required, because the small box may cut a link. substr past the end
        // returns the whole text, so runs that show more than the link's text still fail.
        EXPECT_EQ(text.substr(0, shown[i].size()), shown[i]) << html << ", link " << i;
        // Only the large box requires each link's full text.
        if (box.height == 400) {
          EXPECT_EQ(shown[i], text) << html << ", link " << i << ": all shown";
        }
      }
    }
  }
}

// Expected copies are the plain lines joined by CRLF, then each distinct href on its own line, in
// small letters. Hrefs a, b, a copy as "a" then "b"; an empty flow copies "".
TEST(CopyText, LinesThenEachAddressOnce) {
  struct CopyCase {
    const char* name;
    pcsc::string html;
    pcsc::string copied;
  };
  const CopyCase cases[] = {
      {"no links", "ab<br><br>cd", "ab\r\n\r\ncd"},
      {"an address after the lines", "ab<li><a href=\"HTTP://X/Y\">go</a></li>",
       "ab\r\ngo\r\nhttp://x/y"},
      {"two addresses in order, a repeated one once",
       "<a href=a>1</a> <a href=b>2</a> <a href=a>3</a>", "1 2 3\r\na\r\nb"},
      {"nothing", "", ""},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CopyText(ReadMarkupFlow(c.html)), c.copied) << c.name;
  }
}

// Two empty lines give one separator alone, and no lines give "".
TEST(JoinLines, PutsTheSeparatorBetweenOnly) {
  struct JoinCase {
    std::vector<pcsc::string> lines;
    pcsc::string joined;
  };
  const JoinCase cases[] = {
      {{}, ""},
      {{"a"}, "a"},
      {{"a", "", "b"}, "a\r\n\r\nb"},
      {{"", ""}, "\r\n"},
  };
  for (const JoinCase& c : cases) {
    EXPECT_EQ(JoinLines(c.lines, "\r\n"), c.joined);
  }
}

}  // namespace
