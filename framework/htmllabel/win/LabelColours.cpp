// The status label's colours.
#include "LabelColours.h"

// Field order is text, link, hotLink; both link colours share the scheme's hyperlink colour.
LabelColours ColoursFor(bool highContrast) {
  if (highContrast) {
    const COLORREF link = GetSysColor(COLOR_HOTLIGHT);
    return {GetSysColor(COLOR_BTNTEXT), link, link};
  }
  return {RGB(0, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0)};
}
