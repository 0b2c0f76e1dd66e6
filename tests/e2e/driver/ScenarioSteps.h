// The steps the scenarios share: the window as designed whatever the status, the status text on
// the screen, the program and the stand-in agent started, the program ended, the address opened.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Checks.h"
#include "Label.h"
#include "Opened.h"
#include "Process.h"
#include "Session.h"

// The address the link must hand to the shell: all small letters.
std::string ExpectedAddress(int bits);
// Checks that `count` addresses are recorded in all, each the installer's, and says which were;
// hands back what was recorded.
std::vector<std::string> ExpectOpened(const Session& s, OpenedWatch& watch, const std::string& what,
                                      std::size_t count);

// The application title each build must derive from its file name.
std::wstring ExpectedTitle(const std::wstring& program);

std::string Num(long value);
std::string Quoted(const std::wstring& text);
// An ASCII text as UTF-16.
std::wstring Wide(const std::string& ascii);

// The screen's density and code page as the tier's row asks, and the window font's measure.
void ExpectEnvironment(const Session& s);
// Everything about the window that does not depend on what the status check said.
void ExpectDesign(const Session& s);

// Which status text the label must show.
enum class Status { kMissing, kRunning, kEmpty };
// Waits for the label to be painted and checks what it shows against that text.
LabelReading ExpectStatusText(const Session& s, Status text);

// Starts the program with that show state and finds its windows; false when it could not.
bool Launch(Session& s, WORD show);
// Starts the stand-in agent that --agent names, hidden; null, with the failure checked, if it
// could not be started.
std::unique_ptr<Process> StartAgent(const Session& s);
// How a scenario that launched the program ends: the form brought to the front, as a click on
// its caption would, Esc pressed, and the program ending by itself with code 0.
void EndByEsc(Session& s, const std::string& how = "Esc");
