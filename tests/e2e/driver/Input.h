// A user's hands: pointer moves, button presses and key chords through SendInput.
#pragma once

#include <windows.h>

#include <initializer_list>

void MoveTo(POINT screen);
void LeftClick(POINT screen);
void LeftDoubleClick(POINT screen);
void RightClick(POINT screen);
// The two halves of a left click, for checking what each one does.
void LeftDown(POINT screen);
void LeftUp(POINT screen);
// Holds the modifiers down, taps `key`, releases them in reverse order.
void Chord(std::initializer_list<WORD> modifiers, WORD key);
// Lets the program under test react before the next look at it.
void Settle(DWORD milliseconds = 300);

// Holds `modifier` down around one left click, as a user clicking with Ctrl held would.
void LeftClickHolding(WORD modifier, POINT screen);
