// The window by keyboard alone: Tab to the link, Enter and Space opening it, back to the button.
#pragma once

#include "Session.h"

// Without --agent: Tab puts the focus on the link, drawn around it; Enter and Space open the
// address once each and the window stays; Shift+Tab goes back to the button, whose Enter
// closes the window. With --agent (the running text, no link): Tab leaves the focus on the
// button, and Enter closes.
void ScenarioKeyboard(Session& s);
