// The standard controls of the window layer: TGroupBox and TBitBtn, each a system button window.
#pragma once

#include <windows.h>

#include <memory>

#include "Controls.h"
#include "FormDesign.h"
#include "win32/ScopedWin.h"

enum class TBitBtnKind { bkCustom, bkCancel };

// A captioned frame around other controls. It has no place in the tab order; the windowless
// controls inside it paint in it and get the mouse through it, and while one of their parts has
// the keyboard focus, the frame holds the real one for it.
class TGroupBox : public TWinControl {
 public:
  TGroupBox(TWinControl& parent, const DesignRect& bounds, const wchar_t* caption, HFONT font);

  // The maker that design rows name for this class.
  static std::unique_ptr<TControl> Create(TWinControl& parent, const ControlDesign& row,
                                          const DesignRect& bounds, const FormContext& form);

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  LRESULT DefaultHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintWindow(HDC dc) override;

 private:
  WNDPROC buttonProc_ = nullptr;  // the system class's own procedure
};

// A push button with a picture left of its caption. The bkCancel kind has the cancel picture and
// the cancel role: the form presses it for Esc.
class TBitBtn : public TWinControl {
 public:
  TBitBtn(TWinControl& parent, const DesignRect& bounds, const wchar_t* caption, HFONT font,
          TBitBtnKind kind, int pixelsPerInch);

  // The makers that design rows name: a plain button, and one of the bkCancel kind.
  static std::unique_ptr<TControl> Create(TWinControl& parent, const ControlDesign& row,
                                          const DesignRect& bounds, const FormContext& form);
  static std::unique_ptr<TControl> CreateCancel(TWinControl& parent, const ControlDesign& row,
                                                const DesignRect& bounds,
                                                const FormContext& form);

  bool Cancel() const override { return kind_ == TBitBtnKind::bkCancel; }
  // The cancel picture is made anew for the new density.
  void ChangeScale(const DesignRect& bounds, const FormContext& form) override;
  bool CanFocus() const override;
  bool Press() override {
    Click();
    return true;
  }
  void Notify(int code) override;
  void Click();

  TNotifyEvent OnClick;

 private:
  void MakeGlyph(int pixelsPerInch);

  TBitBtnKind kind_;
  ScopedIcon glyph_;
};
