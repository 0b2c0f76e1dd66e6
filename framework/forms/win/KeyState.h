// What the keyboard handling of the window layer reads of a key press.
#pragma once

#include <windows.h>

// Whether the key is down at the time of the message being handled.
inline bool Held(int key) { return GetKeyState(key) < 0; }

// Bit 30 of a WM_KEYDOWN's lParam: the key was down already, so this is a held key's repeat.
inline bool IsRepeat(LPARAM keyData) { return (keyData & (LPARAM{1} << 30)) != 0; }

// Ctrl and no other modifier: with a Windows key the chord is the system's (Win+Ctrl+C switches
// the colour filters on Windows 10).
inline bool CtrlOnly() {
  return Held(VK_CONTROL) && !Held(VK_SHIFT) && !Held(VK_MENU) && !Held(VK_LWIN) && !Held(VK_RWIN);
}
