// The scaling rule of a form at one screen density.
#include "FormScaling.h"

#include "win32/Font.h"
#include "win32/ProcAddress.h"

namespace {

int HeightOfZero(HFONT font) {
  const WindowDc screen(nullptr);
  const SelectedObject selected(screen.get(), font);
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
  return size.cy;
}

}  // namespace

FormScaling::FormScaling(const FormDesign& design, int pixelsPerInch)
    : design_(&design),
      pixelsPerInch_(pixelsPerInch),
      font_(MakeFont(design.font.name, ScaledFontHeight(design.font.height, pixelsPerInch))),
      zeroHeight_(HeightOfZero(font_.get())) {}

DesignRect FormScaling::Client() const {
  return Control(DesignRect{0, 0, design_->clientWidth, design_->clientHeight});
}

WINDOWPLACEMENT FormScaling::MinimisedPlacement(WINDOWPLACEMENT read) const {
  const SIZE frame = Frame();
  RECT& restored = read.rcNormalPosition;
  restored.right = restored.left + frame.cx;
  restored.bottom = restored.top + frame.cy;
  // The placement read back says SW_SHOWMINIMIZED, which would activate the window: a new
  // density is no reason to take the user's keyboard.
  read.showCmd = SW_SHOWMINNOACTIVE;
  return read;
}

SIZE FormScaling::Frame() const {
  const DesignRect client = Client();
  RECT frame{0, 0, client.width, client.height};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  AdjustForDpi adjustForDpi = nullptr;
  FindFunction(adjustForDpi, GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi");
  if (adjustForDpi == nullptr || adjustForDpi(&frame, kFormStyle, FALSE, kFormExStyle,
                                              static_cast<UINT>(pixelsPerInch_)) == FALSE) {
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  }
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}
