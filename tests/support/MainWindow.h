// The main window as the window suites make it in-process: TForm1 on a real application, shown
// and its messages pumped; and where on it a press lands.
#pragma once

#include <windows.h>


#include "MessagePump.h"
#include "framework/forms/win/Application.h"
#include "ui/Unit1.h"

// The application initialised and the main form made on it (CreateForm), as WinMain makes them,
// then shown normally. The application holds the form, which goes before the application's own
// window, as at the program's end.
class MainWindow {
 public:
  MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  TApplication& Application() { return application_; }
  TForm1& Form() const { return *form_; }
  TQzHtmlLabel2& Label() const { return *form_->QzHtmlLabel22; }
  HWND GroupBox() const { return form_->GroupBox1->Handle(); }

  // The windows go as they do at the program's end, the form's and then the application's own,
  // and their messages are pumped; the objects stay, as after the loop.
  void EndWindows();

 private:
  TApplication application_;
  TForm1* form_ = nullptr;
};

// A box of the label's layout (a link's, a bullet's) in the group box's client coordinates.
RECT InGroupBox(const TQzHtmlLabel2& label, const LayoutRect& box);
// The middle of the label's first link box, in the group box's client coordinates.
POINT LinkMiddle(const TQzHtmlLabel2& label);
// A left press and release at that point of the window's client area, as the user clicks.
void LeftClick(HWND window, POINT client);

// A key's data in a WM_KEYDOWN's lParam: a repeat count of 1; kKeyRepeat has bit 30, the key
// was down already, as a held key's repeats have.
constexpr LPARAM kKeyPress = 0x00000001;
constexpr LPARAM kKeyRepeat = kKeyPress | (LPARAM{1} << 30);

// A key pressed and released at `window` as the keyboard sends it and the application's loop
// hands it on: WM_KEYDOWN, then WM_KEYUP, each offered to the form first and, where the form
// does not take it, translated and dispatched; what they post is pumped. The down's data is
// `keyData`, with the key's scan code; the release's has bits 30 and 31 as well. True when the
// form took the press.
bool PressKey(TForm& form, HWND window, WPARAM key, LPARAM keyData = kKeyPress);
