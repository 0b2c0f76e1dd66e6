// The window layer's own messages, numbered in one place so that no two of them share a number,
// whichever window they are posted to.
#pragma once

#include <windows.h>

// To the application's window: the restore of a minimised start is done, show the main form.
inline constexpr UINT kShowMainForm = WM_APP;
// To a window that holds windowless controls: do the default action of the part whose index is
// the wParam (TGraphicChildren::PostAction).
inline constexpr UINT kActionMessage = WM_APP + 1;
// To the form's window after a part got the focus: raise the part's focus event, once the
// system has raised its own for the part's window (TFocusChain::Announce).
inline constexpr UINT kAnnounceMessage = WM_APP + 2;
