// Forms made from design tables other than the main window's: what the window layer promises
// any design. A mismatch between code and design stops the window's creation with a message
// that names it; a windowless control paints and gets the mouse wherever it is placed; the
// focus goes by the table's tab order.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StringPrinters.h"
#include "core/Error.h"
#include "framework/forms/win/Application.h"
#include "framework/forms/win/Form.h"
#include "framework/forms/win/StdCtrls.h"
#include "win32/ScopedWin.h"

namespace {

constexpr COLORREF kMark = RGB(200, 0, 100);

// A windowless control that fills itself with kMark and records what reaches it.
class TMarker : public TGraphicControl {
 public:
  TMarker(TWinControl& parent, const DesignRect& bounds) : TGraphicControl(parent, bounds) {}
  static std::unique_ptr<TControl> Create(TWinControl& parent, const ControlDesign& /*row*/,
                                          const DesignRect& bounds, const FormContext& /*form*/) {
    return std::make_unique<TMarker>(parent, bounds);
  }
  void Paint(HDC dc) override {
    ++paints;
    const UniqueHandle<HBRUSH, GdiObjectTraits> brush(CreateSolidBrush(kMark));
    const RECT area{0, 0, Bounds().width, Bounds().height};
    FillRect(dc, &area, brush.get());
  }
  void MouseDown(int x, int y) override { presses.push_back({x, y}); }

  int paints = 0;
  std::vector<POINT> presses;
};

constexpr FormDesign kDesign{L"TTestForm", L"test", 10, 10, 200, 100,
                             {L"Tahoma", -16}};

// Rows for the tests below, in the order the tests name them.
constexpr ControlDesign kRows[] = {
    {"Box", &TGroupBox::Create, nullptr, {100, 5, 90, 80}, L"box", 0},
    // Straight on the form, not inside a group box.
    {"Marker", &TMarker::Create, nullptr, {10, 10, 40, 20}, L"", -1},
    // The tab order puts the later row first.
    {"Second", &TBitBtn::Create, nullptr, {10, 40, 40, 20}, L"2", 2},
    {"First", &TBitBtn::Create, nullptr, {10, 70, 40, 20}, L"1", 1},
};

// A form whose code asks for the control `wanted` of the class T.
template <typename T>
class TLookupForm : public TForm {
 public:
  TLookupForm(TApplication& application, const char* wanted) : TForm(application, kDesign) {
    CreateControls(kRows);
    found = &Component<T>(wanted);
  }
  T* found = nullptr;
};

class FormDesign : public ::testing::Test {
 protected:
  void SetUp() override { application_.Initialize(); }
  TApplication application_{GetModuleHandleW(nullptr)};
};

template <typename T>
std::string CreationError(TApplication& application, const char* wanted) {
  try {
    TLookupForm<T> form(application, wanted);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "(no error)";
}

TEST_F(FormDesign, ACodeAndDesignMismatchStopsTheCreationAndSaysWhich) {
  EXPECT_EQ(CreationError<TBitBtn>(application_, "Third"),
            "TTestForm: the design has no control Third");
  EXPECT_EQ(CreationError<TBitBtn>(application_, "Box"),
            "TTestForm: the control Box is not of the class the code expects");
  EXPECT_EQ(CreationError<TGroupBox>(application_, "Box"), "(no error)");
}

TEST_F(FormDesign, AParentMustBeAnEarlierWindowedControl) {
  static constexpr ControlDesign kInsideAMarker[] = {
      {"Marker", &TMarker::Create, nullptr, {10, 10, 40, 20}, L"", -1},
      {"Child", &TMarker::Create, "Marker", {0, 0, 5, 5}, L"", -1},
  };
  static constexpr ControlDesign kParentLater[] = {
      {"Child", &TMarker::Create, "Box", {0, 0, 5, 5}, L"", -1},
      {"Box", &TGroupBox::Create, nullptr, {100, 5, 90, 80}, L"box", 0},
  };
  TForm form(application_, kDesign);
  try {
    form.CreateControls(kInsideAMarker);
    ADD_FAILURE() << "a windowless parent was accepted";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(),
                 "TTestForm: the parent Marker of Child is not an earlier windowed control");
  }
  TForm other(application_, kDesign);
  EXPECT_THROW(other.CreateControls(kParentLater), pcsc::Error);
}

TEST_F(FormDesign, AWindowlessControlOnTheFormItselfPaintsAndGetsTheMouse) {
  TLookupForm<TMarker> form(application_, "Marker");
  TMarker& marker = *form.found;
  form.Show(SW_SHOWNORMAL);

  // The screen's paint and a print into a bitmap both draw it, through the same routine.
  RedrawWindow(form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_GE(marker.paints, 1) << "WM_PAINT of the form";
  const WindowDc screen(form.Handle());
  const ScopedMemoryDc memory(CreateCompatibleDC(screen.get()));
  const ScopedBitmap bitmap(CreateCompatibleBitmap(screen.get(), 200, 100));
  const SelectedObject selected(memory.get(), bitmap.get());
  const int before = marker.paints;
  SendMessageW(form.Handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.get()), PRF_CLIENT);
  EXPECT_EQ(marker.paints, before + 1) << "WM_PRINTCLIENT of the form";
  EXPECT_EQ(GetPixel(memory.get(), 12, 12), kMark) << "inside the marker";
  EXPECT_NE(GetPixel(memory.get(), 60, 12), kMark) << "beside the marker";

  // Left presses in the form's client area reach the marker in its own coordinates; the other
  // buttons mean nothing to it.
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(15, 17));
  SendMessageW(form.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 17));
  SendMessageW(form.Handle(), WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(20, 17));
  SendMessageW(form.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(49, 29));
  SendMessageW(form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 17));  // beside it
  ASSERT_EQ(marker.presses.size(), 2U);
  EXPECT_EQ(marker.presses[0].x, 5);
  EXPECT_EQ(marker.presses[0].y, 7);
  EXPECT_EQ(marker.presses[1].x, 39) << "the second press of a double click";
  EXPECT_EQ(marker.presses[1].y, 19);
}

TEST_F(FormDesign, TheFocusGoesByTheTabOrderAndSkipsWhatCannotTakeIt) {
  TLookupForm<TBitBtn> form(application_, "First");
  form.Show(SW_SHOWNORMAL);
  SetActiveWindow(form.Handle());
  SendMessageW(form.Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), form.found->Handle())
      << "tab order 0 is the group box, which takes no focus; 1 is the row named First";
}

}  // namespace
