// The main window as the window suites make it in-process: TForm1 on a real application, shown
// and its messages pumped; and where on it a press lands.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "framework/forms/win/Application.h"
#include "ui/Unit1.h"

// Dispatches what the thread's queue holds now.
void PumpMessages();
// Pumps the thread's messages until `done` holds or `milliseconds` have passed; true if it held.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds);

// The application initialised and the main form made on it, as WinMain makes them, then shown
// normally. The form goes before the application, as at the program's end.
class MainWindow {
 public:
  MainWindow();
  ~MainWindow();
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
  std::unique_ptr<TForm1> form_;
};

// A box of the label's layout (a link's, a bullet's) in the group box's client coordinates.
RECT InGroupBox(const TQzHtmlLabel2& label, const LayoutRect& box);
// The middle of the label's first link box, in the group box's client coordinates.
POINT LinkMiddle(const TQzHtmlLabel2& label);
// A left press and release at that point of the window's client area, as the user clicks.
void LeftClick(HWND window, POINT client);
