// The main window when the density changes: moved to a density (WM_DPICHANGED) it must show
// exactly what a window made there shows, at the size the scaling rule gives, with the cancel
// picture of that density, and back where it began it must be as it was. Wine never sends
// WM_DPICHANGED or WM_GETDPISCALEDSIZE itself (it has one density for every monitor), so the test
// sends them as Windows does when a window moves to a monitor of another density.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "StringPrinters.h"
#include "framework/forms/win/Application.h"
#include "framework/forms/win/Density.h"
#include "framework/forms/win/FormScaling.h"
#include "framework/forms/win/StdCtrls.h"
#include "ui/Unit1.h"
#include "ui/Unit1Design.h"
#include "win32/Font.h"
#include "win32/ScopedWin.h"

namespace {

// The density that the next form is made at: this test build's answer to the layer's question.
int creationDensity = 96;

}  // namespace

int DensityAt(POINT /*screenPoint*/) { return creationDensity; }

namespace {

// The client area as its windows print it, each child at its place over its parent.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

void PrintTree(HWND window, HDC dc, POINT origin) {
  RECT client{};
  GetClientRect(window, &client);
  const int saved = SaveDC(dc);
  SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  IntersectClipRect(dc, 0, 0, client.right, client.bottom);
  SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  RestoreDC(dc, saved);
  // From the bottom of the z-order up, so that what lies on top is printed last.
  const HWND top = GetWindow(window, GW_CHILD);
  for (HWND child = top == nullptr ? nullptr : GetWindow(top, GW_HWNDLAST); child != nullptr;
       child = GetWindow(child, GW_HWNDPREV)) {
    POINT at{0, 0};
    MapWindowPoints(child, window, &at, 1);
    PrintTree(child, dc, POINT{origin.x + at.x, origin.y + at.y});
  }
}

Picture Print(HWND form) {
  RECT client{};
  GetClientRect(form, &client);
  Picture picture{client.right, client.bottom, {}};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const ScopedBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const WindowDc screen(nullptr);
  const ScopedMemoryDc dc(CreateCompatibleDC(screen.get()));
  {
    const SelectedObject selected(dc.get(), bitmap.get());
    PrintTree(form, dc.get(), POINT{0, 0});
    GdiFlush();
  }
  const auto* first = static_cast<const std::uint32_t*>(bits);
  picture.pixels.assign(first, first + static_cast<std::size_t>(picture.width) * picture.height);
  return picture;
}

// Where two pictures first differ, or empty when they are the same.
std::string FirstDifference(const Picture& actual, const Picture& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
           " against " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
  }
  int differing = 0;
  std::string first;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    if (actual.pixels[i] != expected.pixels[i]) {
      if (differing++ == 0) {
        first = " first at (" + std::to_string(i % actual.width) + ", " +
                std::to_string(i / actual.width) + ")";
      }
    }
  }
  return differing == 0 ? "" : std::to_string(differing) + " pixels differ," + first;
}

// The scaling rule written out again: the window font's height times the density over 96,
// then the client area times the new height of "0" over 19.
SIZE RuleClientSize(int pixelsPerInch) {
  const int fontHeight = pixelsPerInch == 96
                             ? kForm1Design.font.height
                             : MulDiv(kForm1Design.font.height, pixelsPerInch, 96);
  const ScopedFont font = MakeFont(kForm1Design.font.name, fontHeight);
  const WindowDc screen(nullptr);
  const SelectedObject selected(screen.get(), font.get());
  SIZE zero{};
  GetTextExtentPoint32W(screen.get(), L"0", 1, &zero);
  if (zero.cy == 19) {
    return SIZE{kForm1Design.clientWidth, kForm1Design.clientHeight};
  }
  return SIZE{MulDiv(kForm1Design.clientWidth, zero.cy, 19),
              MulDiv(kForm1Design.clientHeight, zero.cy, 19)};
}

// The outer size Windows gives a window of the form's frame around that client area at that
// density (AdjustWindowRectExForDpi, Windows 10 1607 and later; Wine has it).
SIZE FrameAround(HWND window, const SIZE& client, int pixelsPerInch) {
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  const auto adjust = reinterpret_cast<AdjustForDpi>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  RECT frame{0, 0, client.cx, client.cy};
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  if (adjust == nullptr) {
    ADD_FAILURE() << "no AdjustWindowRectExForDpi";
    return SIZE{};
  }
  adjust(&frame, style & ~WS_VISIBLE, FALSE, exStyle, static_cast<UINT>(pixelsPerInch));
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

// The size of the picture the button shows beside its caption, as its window holds it.
std::string GlyphSize(const TBitBtn& button) {
  const auto icon =
      reinterpret_cast<HICON>(SendMessageW(button.Handle(), BM_GETIMAGE, IMAGE_ICON, 0));
  ICONINFO info{};
  if (icon == nullptr || GetIconInfo(icon, &info) == FALSE) {
    return "no picture";
  }
  const ScopedBitmap color(info.hbmColor);
  const ScopedBitmap mask(info.hbmMask);
  BITMAP bitmap{};
  if (GetObjectW(color.get(), sizeof(bitmap), &bitmap) == 0) {
    return "a picture without colours";
  }
  return std::to_string(bitmap.bmWidth) + "x" + std::to_string(bitmap.bmHeight);
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return SIZE{client.right, client.bottom};
}

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

std::string Text(const SIZE& size) {
  return std::to_string(size.cx) + "x" + std::to_string(size.cy);
}

std::string Text(const RECT& rect) {
  return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ")-(" +
         std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

class DpiChange : public ::testing::Test {
 protected:
  void SetUp() override { application_.Initialize(); }
  void TearDown() override { creationDensity = 96; }

  // A main window made at that density, with the status text it shows when opened. The test
  // owns the windows it compares, under the one application's window.
  TForm1* MakeForm(int pixelsPerInch) {
    creationDensity = pixelsPerInch;
    forms_.push_back(std::make_unique<TForm1>(application_));
    TForm1* form = forms_.back().get();
    form->FormShow(form);
    return form;
  }

  // As Windows does when the window reaches a monitor of that density: asks the size, then
  // suggests a rectangle of it somewhere else. The answered size.
  static SIZE MoveToDensity(HWND window, int pixelsPerInch, POINT place) {
    const RECT before = WindowRect(window);
    SIZE size{before.right - before.left, before.bottom - before.top};
    const LRESULT answered = SendMessageW(window, WM_GETDPISCALEDSIZE,
                                          static_cast<WPARAM>(pixelsPerInch),
                                          reinterpret_cast<LPARAM>(&size));
    EXPECT_NE(answered, 0) << "at " << pixelsPerInch << " dpi the window answers its own size";
    RECT suggested{place.x, place.y, place.x + size.cx, place.y + size.cy};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(pixelsPerInch, pixelsPerInch),
                 reinterpret_cast<LPARAM>(&suggested));
    return size;
  }

  TApplication application_{GetModuleHandleW(nullptr)};
  // They go before the application's window that owns theirs.
  std::vector<std::unique_ptr<TForm1>> forms_;
};

TEST_F(DpiChange, MovedToADensityShowsWhatAWindowMadeThereShows) {
  for (const int density : {144, 120}) {
    SCOPED_TRACE("96 dpi to " + std::to_string(density));
    TForm1* moved = MakeForm(96);
    TForm1* made = MakeForm(density);
    const SIZE rule = RuleClientSize(density);
    EXPECT_EQ(Text(ClientSize(made->Handle())), Text(rule)) << "made at the density";

    const POINT place{200 + density, 150};
    const SIZE answered = MoveToDensity(moved->Handle(), density, place);
    EXPECT_EQ(Text(answered), Text(FrameAround(moved->Handle(), rule, density)))
        << "WM_GETDPISCALEDSIZE: the rule's client area in the frame at the density";
    EXPECT_EQ(Text(ClientSize(moved->Handle())), Text(rule)) << "moved to the density";
    const RECT movedRect = WindowRect(moved->Handle());
    const RECT madeRect = WindowRect(made->Handle());
    EXPECT_EQ(movedRect.left, place.x) << "the suggested place";
    EXPECT_EQ(movedRect.top, place.y) << "the suggested place";
    EXPECT_EQ(Text(SIZE{movedRect.right - movedRect.left, movedRect.bottom - movedRect.top}),
              Text(SIZE{madeRect.right - madeRect.left, madeRect.bottom - madeRect.top}))
        << "the size of a window made at the density";
    EXPECT_EQ(FirstDifference(Print(moved->Handle()), Print(made->Handle())), "");
    EXPECT_EQ(GlyphSize(*moved->BitBtn2), GlyphSize(*made->BitBtn2))
        << "the cancel picture of a window made at the density";
    EXPECT_TRUE(moved->QzHtmlLabel22->Bounds() == made->QzHtmlLabel22->Bounds());
    EXPECT_EQ(moved->QzHtmlLabel22->Layout().linkBoxes.size(),
              made->QzHtmlLabel22->Layout().linkBoxes.size());
    moved->Close();
    made->Close();
  }
}

TEST_F(DpiChange, BackAtTheFirstDensityIsAsItWas) {
  TForm1* form = MakeForm(96);
  const HWND window = form->Handle();
  const Picture original = Print(window);
  const std::string originalGlyph = GlyphSize(*form->BitBtn2);
  ASSERT_EQ(originalGlyph, "20x16") << "the cancel picture at 96 dpi: 16 pixels and a gap";
  const RECT originalRect = WindowRect(window);
  ASSERT_EQ(originalRect.left, kForm1Design.left) << "made at the design's place, unscaled";
  ASSERT_EQ(originalRect.top, kForm1Design.top);

  struct Move {
    int density;
    POINT place;
  };
  const Move moves[] = {{144, {300, 200}}, {120, {340, 220}}};
  for (const Move& move : moves) {
    SCOPED_TRACE("to " + std::to_string(move.density) + " dpi");
    MoveToDensity(window, move.density, move.place);
    EXPECT_EQ(Text(ClientSize(window)), Text(RuleClientSize(move.density)));
    const RECT rect = WindowRect(window);
    EXPECT_EQ(rect.left, move.place.x) << "the suggested place";
    EXPECT_EQ(rect.top, move.place.y) << "the suggested place";
    EXPECT_EQ(GlyphSize(*form->BitBtn2), move.density == 144 ? "30x24" : "25x20")
        << "16 pixels scaled, and a quarter more wide";
  }
  MoveToDensity(window, 96, POINT{originalRect.left, originalRect.top});
  EXPECT_EQ(Text(WindowRect(window)), Text(originalRect));
  EXPECT_EQ(FirstDifference(Print(window), original), "");
  EXPECT_EQ(GlyphSize(*form->BitBtn2), originalGlyph);
}

TEST_F(DpiChange, MinimisedItIsTheRestoredPlaceThatTakesTheNewSize) {
  TForm1* form = MakeForm(96);
  const HWND window = form->Handle();
  ShowWindow(window, SW_SHOWMINNOACTIVE);
  ASSERT_NE(IsIconic(window), FALSE);
  const RECT icon = WindowRect(window);
  WINDOWPLACEMENT before{};
  before.length = sizeof before;
  ASSERT_NE(GetWindowPlacement(window, &before), FALSE);

  const HWND active = GetActiveWindow();
  ASSERT_NE(active, window);

  const POINT place{260, 180};
  MoveToDensity(window, 144, place);
  EXPECT_NE(IsIconic(window), FALSE) << "still minimised";
  EXPECT_EQ(GetActiveWindow(), active) << "a new density does not activate the window";
  // Under Wine 8 a minimised window stays inactive whatever show command SetWindowPlacement is
  // handed (checked), so the placement the form hands back is looked at itself: the one read
  // says SW_SHOWMINIMIZED, which on Windows activates the window.
  WINDOWPLACEMENT read = before;
  read.showCmd = SW_SHOWMINIMIZED;
  const WINDOWPLACEMENT handed = FormScaling(kForm1Design, 144).MinimisedPlacement(read);
  EXPECT_EQ(handed.showCmd, static_cast<UINT>(SW_SHOWMINNOACTIVE))
      << "shown minimised without activation";
  EXPECT_EQ(Text(WindowRect(window)), Text(icon)) << "the icon is left as it was";
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  ASSERT_NE(GetWindowPlacement(window, &placement), FALSE);
  const SIZE rule = FrameAround(window, RuleClientSize(144), 144);
  const RECT& restored = placement.rcNormalPosition;
  EXPECT_EQ(Text(SIZE{restored.right - restored.left, restored.bottom - restored.top}), Text(rule))
      << "the restored place has the size of the rule at 144 dpi";
  EXPECT_EQ(restored.left, before.rcNormalPosition.left) << "and is where it was";
  EXPECT_EQ(restored.top, before.rcNormalPosition.top) << "and is where it was";

  ShowWindow(window, SW_RESTORE);
  const RECT shown = WindowRect(window);
  EXPECT_EQ(Text(SIZE{shown.right - shown.left, shown.bottom - shown.top}), Text(rule))
      << "restored, the window has it";
  EXPECT_TRUE(form->QzHtmlLabel22->Bounds() == MakeForm(144)->QzHtmlLabel22->Bounds())
      << "its controls were scaled while it was minimised";
}

}  // namespace
