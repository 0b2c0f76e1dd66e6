// The stored design of a form: the form's settings and one row of plain settings per control.
#pragma once

#include <windows.h>

#include <memory>

#include "framework/forms/Scaling.h"

class TControl;
class TWinControl;

struct FontDesign {
  const wchar_t* name;
  int height;  // negative: the character height in pixels, as the design stores it
};

struct FormDesign {
  const wchar_t* className;
  const wchar_t* caption;
  int left;  // the screen position is used as it stands, never scaled
  int top;
  int clientWidth;
  int clientHeight;
  FontDesign font;  // the form's, which its group boxes and buttons take
};

// What a control's maker gets from the form besides its row.
struct FormContext {
  HFONT font;         // the form's font, scaled to the screen
  int pixelsPerInch;  // the screen's density
};

struct ControlDesign;

// Makes the control of a row inside its parent, at bounds already scaled. Each control class
// has its own (TGroupBox::Create, say), so a row names how its control is made and the window
// layer needs to know no class but its own.
using ControlMaker = std::unique_ptr<TControl> (*)(TWinControl& parent, const ControlDesign& row,
                                                   const DesignRect& bounds,
                                                   const FormContext& form);

struct ControlDesign {
  const char* name;
  ControlMaker make;
  const char* parent;  // the name of an earlier row's windowed control, or null for the form
  DesignRect bounds;
  const wchar_t* caption;
  int tabOrder;  // the place in the focus order; -1 for a control that has none
};
