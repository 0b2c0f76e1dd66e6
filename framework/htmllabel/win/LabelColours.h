// The status label's colours: its own fixed ones, or the system's while high contrast is on.
#pragma once

#include <windows.h>

struct LabelColours {
  COLORREF text;     // the text and the bullets
  COLORREF link;
  COLORREF hotLink;  // the link under the pointer
};

// In high contrast the user's scheme decides: the label paints on the button face (its
// parent's colour), so its text takes the button text colour, the one every scheme makes
// readable on that face (window text is meant for the window background, which a scheme may
// set apart from it). Links take the hyperlink colour; a scheme has no colour for a link under
// the pointer, so it stays the same there, and the hand cursor still tells. Otherwise the
// label's own colours, whatever the scheme.
LabelColours ColoursFor(bool highContrast);

// Whether to paint in the high-contrast scheme's colours, asked at each paint: the seam between
// the label and the system. Each exe links exactly one definition. The product links the
// system's own setting (SystemHighContrast.cpp, the htmllabel_system library); a test build that
// switches high contrast links its own answer instead, so the product has no switch.
bool HighContrastOn();
