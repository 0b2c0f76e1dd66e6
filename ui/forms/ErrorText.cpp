// The text of the framework's error box for an error's message.
#include "ErrorText.h"

std::wstring ErrorBoxText(std::wstring_view message) {
  std::wstring text(message);
  if (!text.empty() && text.back() > L'.') {
    text += L'.';
  }
  return text;
}
