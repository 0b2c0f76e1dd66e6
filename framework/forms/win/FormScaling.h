// The scaling rule of a form at one screen density, from its stored design: the window font,
// the height of "0" in it, and from those every rectangle of the form. Made at creation and
// again for each change of density, always from the design, never from the current sizes.
#pragma once

#include <windows.h>

#include "FormDesign.h"
#include "framework/forms/Scaling.h"
#include "win32/ScopedWin.h"

// The frame every form of the layer has: a fixed dialog frame with a close box and no icon in
// the caption bar.
inline constexpr DWORD kFormStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
inline constexpr DWORD kFormExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

class FormScaling {
 public:
  // The font follows the density; everything else follows the font's "0".
  FormScaling(const FormDesign& design, int pixelsPerInch);

  HFONT Font() const { return font_.get(); }
  // What a control's maker, or its ChangeScale, gets of the form.
  FormContext Context() const { return FormContext{font_.get(), pixelsPerInch_}; }

  // A control's designed place and size, scaled.
  DesignRect Control(const DesignRect& designed) const { return ScaledRect(designed, zeroHeight_); }
  // The client area, scaled.
  DesignRect Client() const;
  // The window's outer size for that client area at this density. Windows 10 1607 and later
  // size the frame for the window's density; before, there is one density, and the frame is
  // sized for it.
  SIZE Frame() const;
  // What a minimised form hands back to the system for the place it is restored to: `read`, as
  // GetWindowPlacement gave it, with that place at this scaling's frame size, and shown
  // minimised without activation.
  WINDOWPLACEMENT MinimisedPlacement(WINDOWPLACEMENT read) const;

 private:
  const FormDesign* design_;
  int pixelsPerInch_;
  ScopedFont font_;
  int zeroHeight_;
};
