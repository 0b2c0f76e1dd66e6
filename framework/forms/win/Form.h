// A top-level form made from its stored design, and the dispatch of its window's messages: its
// scaling applied at creation and at each change of density, the show and activation events,
// its timer's ticks, Ctrl+C copying its text, the keys handed to its focus chain, and changes of
// colours and theme passed on to its controls.
#pragma once

#include <windows.h>

#include <exception>

#include "Controls.h"
#include "FocusChain.h"
#include "FormControls.h"
#include "FormDesign.h"
#include "FormScaling.h"

class TForm;
class TTimer;

// What a form needs of the application that owns it. TApplication is the one; forms know it
// only through this, so the window layer's files lean one way: the application on the form.
class TFormOwner {
 public:
  virtual HINSTANCE Instance() const = 0;
  // The window that owns every form's window and carries the taskbar entry.
  virtual HWND Handle() const = 0;
  // The error box for what escaped an event handler: the error itself while it is being
  // handled, or null for one that is no std::exception.
  virtual void ShowException(const std::exception* error) const = 0;
  // A form whose window has gone; the main form's going ends the program.
  virtual void FormDestroyed(const TForm* form) const = 0;

 protected:
  ~TFormOwner() = default;
};

class TForm : public TWinControl {
 public:
  TForm(TFormOwner& application, const FormDesign& design);
  ~TForm() override;

  // Creates the controls of the design in the order of the rows; a parent's row comes first.
  // Throws when a row names a parent that is not an earlier windowed control.
  template <std::size_t N>
  void CreateControls(const ControlDesign (&rows)[N]) {
    for (const ControlDesign& row : rows) {
      CreateControl(row);
    }
    InitializeCues();
  }

  // The control of the row with this name, which must be a T. Throws, saying which, when the
  // design has no such row or its control is of another class, so that a mismatch between code
  // and design stops the window's creation.
  template <typename T>
  T& Component(const char* name) const {
    return controls_.Find<T>(name);
  }

  // Fires the show event, then makes the form visible with the given show command.
  void Show(int showCommand);
  void Close();
  bool Visible() const;
  // Visible and not minimised, itself or with the application, and not disabled under a modal
  // box (the error box): on the screen for the user, and open to them.
  bool Showing() const;

  // Esc, Enter, Ctrl+C and the like, looked at before the message is dispatched. True when
  // taken.
  bool PreTranslateMessage(const MSG& message);

  void HandleException(const std::exception* error) const override;
  TFocusChain* FocusChain() override { return &focus_; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The timer whose ticks the form's WM_TIMER carries, or null; TTimer enters and leaves.
  TTimer* Timer() const { return timer_; }
  void CarryTimer(TTimer* timer) { timer_ = timer; }

  TNotifyEvent OnShow;
  // The form became the active window.
  TNotifyEvent OnActivate;
  // Another window became the active one: the user is elsewhere.
  TNotifyEvent OnDeactivate;

 private:
  // Places the window with its client area as the scaling gives it now; a minimised one keeps
  // the place it is restored to.
  void Place(int left, int top) const;
  // WM_DPICHANGED: the scaling again for the new density, at the place Windows suggests.
  void OnDpiChanged(int pixelsPerInch, const RECT& suggested);
  void CreateControl(const ControlDesign& row);
  // The caption and what the controls add, as text on the clipboard (Ctrl+C).
  void CopyToClipboard() const;
  void OnActivation(bool active);
  // The system's colours, its high-contrast mode or the theme changed while the form is open.
  void Repaint() const;
  // The keyboard cues (focus rectangles, underlined access keys) as the system's setting and the
  // last input have them, from the start: until the keyboard is used, hidden by default.
  void InitializeCues() const;

  TFormOwner& application_;
  const FormDesign design_;
  // Its font outlives the windows that use it: members go in reverse order.
  FormScaling scaling_;
  TFocusChain focus_{*this};
  TFormControls controls_{design_.className};
  TTimer* timer_ = nullptr;
};
