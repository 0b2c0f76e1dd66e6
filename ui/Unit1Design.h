// The stored design of Form1: the form's settings and one row per control, in creation order.
#pragma once

#include "ui/forms/win/FormDesign.h"

inline constexpr FormDesign kForm1Design{
    L"TForm1",
    L"Norvale Corp. PC 보안프로그램 설치 점검",
    154, 100,  // screen position
    434, 122,  // client area
    TBorderStyle::bsDialog,
    {L"Tahoma", -16},
};

inline constexpr int kGroupBox1Row = 0;

inline constexpr ControlDesign kForm1Controls[] = {
    {TControlClass::TGroupBox, "GroupBox1", kFormParent, {8, 5, 321, 108}, L"점검 결과", 0},
    {TControlClass::TBitBtn, "BitBtn2", kFormParent, {336, 16, 89, 41}, L"종료", 1,
     TBitBtnKind::bkCancel},
    // AutoSize and AutoHeight off, no markup, no event handlers, never focused.
    {TControlClass::TQzHtmlLabel2, "QzHtmlLabel22", kGroupBox1Row, {8, 32, 297, 57}, L"", -1},
};
