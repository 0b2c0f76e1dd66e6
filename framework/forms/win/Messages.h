// The window layer's own messages, numbered in one place so that no two of them share a number,
// whichever window they are posted to.
#pragma once

#include <windows.h>

// To the application's window: the restore of a minimised start is done, show the main form.
inline constexpr UINT kShowMainForm = WM_APP;
// To a window that holds windowless controls: do the default action of the part whose index is
// the wParam, among the parts of the generation in the lParam (TGraphicChildren::PostAction).
inline constexpr UINT kActionMessage = WM_APP + 1;
// To the form's window after a part got the focus: raise the part's focus event, once the
// system has raised its own for the part's window (TFocusChain::Announce).
inline constexpr UINT kAnnounceMessage = WM_APP + 2;
// To a window that holds windowless controls: give the part whose index is the wParam, among the
// parts of the generation in the lParam, the keyboard focus, as a screen reader asked
// (TGraphicChildren::PostFocus).
inline constexpr UINT kFocusMessage = WM_APP + 3;
// To the application's window: activate the program's popup in front (the error box, over the
// form or before it). Done from the loop rather than within the application window's own
// WM_ACTIVATE, where Wine 8 leaves the box inactive.
inline constexpr UINT kActivatePopup = WM_APP + 4;
