// The text a form puts on the clipboard for Ctrl+C.
#include "CopyText.h"

namespace {

// As long as the system's message boxes draw theirs.
constexpr std::wstring_view kRule = L"---------------------------\r\n";

}  // namespace

pcsc::wstring FormCopyText(std::wstring_view caption, const std::vector<pcsc::wstring>& parts) {
  pcsc::wstring text(kRule);
  text += caption;
  text += L"\r\n";
  text += kRule;
  bool any = false;
  for (const pcsc::wstring& part : parts) {
    if (part.empty()) {
      continue;
    }
    text += part;
    text += L"\r\n";
    any = true;
  }
  if (!any) {
    // A message box without text still has its empty line between the rules.
    text += L"\r\n";
  }
  text += kRule;
  return text;
}
