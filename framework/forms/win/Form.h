// A top-level form made from its stored design: the frame of its border style, the scaling
// rule at the density of its monitor and again when that changes, the show and activation
// events, the keys a dialog answers (Ctrl+C copying its text among them), changes of colours
// and theme passed on to its controls, and ownership of its controls.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "core/String.h"
#include "Controls.h"
#include "FormDesign.h"
#include "win32/ScopedWin.h"

class TBitBtn;
class TForm;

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
  }

  // The control of the row with this name, which T's maker must have made. Throws, saying
  // which, when the design has no such row or its control is of another class, so that a
  // mismatch between code and design stops the window's creation.
  template <typename T>
  T& Component(const char* name) const {
    return static_cast<T&>(FindComponent(name, &T::Create));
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
  void FocusGone(TGraphicControl& child) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

  TNotifyEvent OnShow;
  // The form became the active window.
  TNotifyEvent OnActivate;

 private:
  struct OwnedControl {
    const ControlDesign* row;
    std::unique_ptr<TControl> control;
  };

  // The scaling rule at a density: the window font and the height of "0" in it. At creation and
  // on every change of density alike, always from the stored design.
  void ScaleTo(int pixelsPerInch);
  FormContext Context() const { return FormContext{font_.get(), pixelsPerInch_}; }
  // The design's client area scaled to that height of "0".
  DesignRect ClientBounds(int zeroHeight) const;
  // The window's outer size for the design's client area scaled to that height of "0".
  SIZE FrameSize(int zeroHeight, int pixelsPerInch) const;
  // Places the window with its client area as the rule gives it now.
  void Place(int left, int top) const;
  // WM_DPICHANGED: the rule again for the new density, at the place Windows suggests.
  void OnDpiChanged(int pixelsPerInch, const RECT& suggested);
  // WM_GETDPISCALEDSIZE: the size the rule gives at the new density.
  SIZE ScaledSize(int pixelsPerInch) const;
  void CreateControl(const ControlDesign& row);
  TControl& FindComponent(const char* name, ControlMaker maker) const;
  const OwnedControl* FindRow(const char* name) const;
  const OwnedControl* FindRowOf(const TControl* control) const;
  [[noreturn]] void DesignError(const pcsc::string& what) const;
  // The caption and what the controls add, as text on the clipboard (Ctrl+C).
  void CopyToClipboard() const;
  void OnActivation(bool active);
  // The system's colours, its high-contrast mode or the theme changed while the form is open.
  void OnSysColorChange() const;
  void Repaint() const;
  void OnCommand(HWND control, int notification);
  // Where Tab stops: a windowed control, or a part of a windowless one (then window is null).
  struct FocusStop {
    TWinControl* window;
    TGraphicControl* owner;
    std::size_t part;
  };
  // The controls of the tab order that can take the focus, each followed by the focusable
  // parts of the windowless controls it holds.
  std::vector<FocusStop> FocusStops() const;
  void MoveFocus(bool forward);
  void FocusOn(const FocusStop& stop);
  void FocusFirst();
  // Takes the focus from the focused part, if one has it.
  void ClearPartFocus();
  TBitBtn* CancelButton() const;
  TBitBtn* FocusedButton() const;

  TFormOwner& application_;
  const FormDesign design_;
  pcsc::wstring className_;
  // Fonts outlive the windows that use them: members go in reverse order.
  ScopedFont font_;
  int zeroHeight_ = kDesignZeroHeight;
  int pixelsPerInch_ = kDesignPixelsPerInch;
  struct Focusable {
    int tabOrder;
    TWinControl* control;
  };
  std::vector<OwnedControl> components_;
  std::vector<Focusable> tabOrder_;  // the windowed controls that have a place in it, in order
  std::vector<TBitBtn*> buttons_;    // in tab order
  // The part that has the focus, if any; the real focus then sits on the form's own window,
  // which gets the keys.
  TGraphicControl* focusOwner_ = nullptr;
  std::size_t focusPart_ = 0;
};
