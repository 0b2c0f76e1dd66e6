// The stored design of a form: the form's settings and one row of plain settings per control.
#pragma once

#include "ui/forms/Scaling.h"

enum class TBorderStyle { bsDialog };
enum class TBitBtnKind { bkCustom, bkCancel };
enum class TControlClass { TGroupBox, TBitBtn, TQzHtmlLabel2 };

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
  TBorderStyle borderStyle;
  FontDesign font;  // the form's, which its group boxes and buttons take
};

inline constexpr int kFormParent = -1;

struct ControlDesign {
  TControlClass controlClass;
  const char* name;
  int parent;  // index of the parent row, or kFormParent
  DesignRect bounds;
  const wchar_t* caption;
  int tabOrder;            // -1: takes no keyboard focus
  TBitBtnKind kind = TBitBtnKind::bkCustom;
};
