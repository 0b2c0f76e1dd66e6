// The standard controls of the window layer: TGroupBox and TBitBtn, each a system button window.
#pragma once

#include <windows.h>

#include "Controls.h"
#include "FormDesign.h"
#include "win32/ScopedWin.h"

// A captioned frame around other controls. It never takes the keyboard focus; it paints the
// windowless controls inside it and hands them the mouse.
class TGroupBox : public TWinControl {
 public:
  TGroupBox(TWinControl* parent, const DesignRect& bounds, const wchar_t* caption, HFONT font);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR id, DWORD_PTR self);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
};

// A push button with a picture left of its caption. The bkCancel kind has the cancel picture and
// the cancel role: the form presses it for Esc.
class TBitBtn : public TWinControl {
 public:
  TBitBtn(TWinControl* parent, const DesignRect& bounds, const wchar_t* caption, HFONT font,
          TBitBtnKind kind, int pixelsPerInch);

  bool Cancel() const { return kind_ == TBitBtnKind::bkCancel; }
  bool CanFocus() const;
  void Click();

  TNotifyEvent OnClick;

 private:
  TBitBtnKind kind_;
  ScopedIcon glyph_;
};
