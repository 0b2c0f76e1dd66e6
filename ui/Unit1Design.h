// The stored design of Form1: the form's settings and one row per control, in creation order.
#pragma once

#include "framework/forms/win/FormDesign.h"
#include "framework/forms/win/StdCtrls.h"
#include "framework/htmllabel/win/QzHtmlLabel2.h"

inline constexpr FormDesign kForm1Design{
    L"TForm1",
    L"Norvale Corp. PC 보안프로그램 설치 점검",
    154, 100,  // screen position
    434, 122,  // client area
    {L"Tahoma", -16},
};

// name, maker, parent (null: the form), place and size, caption, tab order
inline constexpr ControlDesign kForm1Controls[] = {
    {"GroupBox1", &TGroupBox::Create, nullptr, {8, 5, 321, 108}, L"점검 결과", 0},
    {"BitBtn2", &TBitBtn::CreateCancel, nullptr, {336, 16, 89, 41}, L"종료", 1},
    // No markup, no event handlers, no place in the tab order of its own: its link takes the
    // focus as a part of the group box's stop.
    {"QzHtmlLabel22", &TQzHtmlLabel2::Create, "GroupBox1", {8, 32, 297, 57}, L"", -1},
};

// How often, in milliseconds, the status is checked again while the window is open: while it
// is the active window, and while another is.
inline constexpr UINT kTimer1Interval = 2000;
inline constexpr UINT kTimer1IntervalBehind = 30000;
