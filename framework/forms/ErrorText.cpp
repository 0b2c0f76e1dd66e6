// The text of the framework's error box for an error's message.
#include "ErrorText.h"

pcsc::wstring ErrorBoxText(std::wstring_view message) {
  pcsc::wstring text(message);
  if (!text.empty() && text.back() > L'.') {
    text += L'.';
  }
  return text;
}
