// The scenarios the tier runs, one program start each (the error box one: one start, two looks),
// each in the file of what the user does.
#pragma once

#include "Checks.h"
#include "Options.h"
#include "Session.h"

// The link, the smoke run and screen readers (LinkScenarios.cpp).
void ScenarioLink(Session& s);
void ScenarioSmoke(Session& s);
void ScenarioScreenReader(Session& s);

// Layout, closing, ignored keys, maximised and minimised (WindowScenarios.cpp).
void ScenarioLayout(Session& s);
void ScenarioClose(Session& s);
void ScenarioKeysIgnored(Session& s);
void ScenarioMaximised(Session& s);
void ScenarioMinimised(Session& s);

// The agent, following and copying (AgentScenarios.cpp). follow-behind and follow-locked
// count the program's walks of the process list from its trace (--walks): behind another
// window, and in a locked and then a disconnected session, and check that each way back brings
// the new answer at once.
void ScenarioAgent(Session& s);
void ScenarioFollow(Session& s);
void ScenarioFollowBehind(Session& s);
void ScenarioFollowLocked(Session& s);
void ScenarioCopy(Session& s);

// The error box and the start-up error (ErrorBoxScenarios.cpp).
void ScenarioErrorBox(Session& s);
void ScenarioStartupError(Session& s);

// The window by keyboard alone (KeyboardScenario.cpp). Without --agent: Tab puts the focus on
// the link, drawn around it; it is there again after another window in front goes, after the form
// is hidden and shown, and after a screen reader moves it there from the button; then, in the
// order a screen-reader user meets them, Enter and Space open the address once each and the
// window stays; Shift+Tab goes back to the button, whose Enter closes the window. With --agent
// (the running text, no link): Tab leaves the focus on the button, and Enter closes.
void ScenarioKeyboard(Session& s);

// Runs the scenario that the options name; false if the name is unknown.
bool RunScenario(const Options& options, Checks& checks);
