// The main window under load: painted and hovered thousands of times, and made and closed
// hundreds of times, it leaves the process's objects where they were.
#include <windows.h>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "StringPrinters.h"
#include "MainWindow.h"
#include "ObjectCounts.h"
#include "PrintedWindow.h"
#include "ShellRecorder.h"
#include "status/StatusTexts.h"
#include "ui/Unit1.h"
#include "framework/forms/win/Application.h"
#include "win32/ScopedWin.h"

namespace {

constexpr int kHoverRounds = 2000;
constexpr int kWindowCycles = 300;
// Whatever the first rounds make once and keep (cached DCs, the hand cursor, glyph caches) is
// made before the first count.
constexpr int kWarmUpRounds = 10;

constexpr COLORREF kLinkColour = RGB(0, 0, 255);
constexpr COLORREF kHotLinkColour = RGB(255, 0, 0);

// Points in GroupBox1's client coordinates.
struct PointerSpots {
  POINT onLink;
  POINT onLabelOffLink;
  POINT offLabel;
};

PointerSpots FindSpots(const TForm1& form) {
  const TQzHtmlLabel2& label = *form.QzHtmlLabel22;
  const DesignRect& bounds = label.Bounds();
  PointerSpots spots{};
  spots.onLink = LinkMiddle(label);
  // The label's bottom right corner: past the text, inside the label.
  spots.onLabelOffLink = {bounds.left + bounds.width - 1, bounds.top + bounds.height - 1};
  // Left of the label, inside the group box.
  spots.offLabel = {bounds.left / 2, bounds.top + bounds.height / 2};
  return spots;
}

// The pointer as the user moves it: the system's cursor, the move, and the cursor question.
void MovePointer(HWND groupBox, POINT client) {
  POINT screen = client;
  ClientToScreen(groupBox, &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageW(groupBox, WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
  SendMessageW(groupBox, WM_SETCURSOR, reinterpret_cast<WPARAM>(groupBox),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void RepaintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Press(HWND groupBox, UINT down, UINT up, POINT client) {
  SendMessageW(groupBox, down, 0, MAKELPARAM(client.x, client.y));
  SendMessageW(groupBox, up, 0, MAKELPARAM(client.x, client.y));
}

// One pass of what the user's pointer and the system's repaints do to the window, with the
// status text laid out anew and the link pressed (the shell stood in for, so no browser starts).
void HoverAndPaint(const TForm1& form, const PointerSpots& spots, const PrintedWindow& print) {
  const HWND groupBox = form.GroupBox1->Handle();
  form.QzHtmlLabel22->SetHtml(MissingText(true));
  MovePointer(groupBox, spots.onLink);
  RepaintNow(form.Handle());
  print.Print();
  LeftClick(groupBox, spots.onLink);
  Press(groupBox, WM_RBUTTONDOWN, WM_RBUTTONUP, spots.onLink);
  MovePointer(groupBox, spots.onLabelOffLink);
  UpdateWindow(groupBox);
  MovePointer(groupBox, spots.onLink);
  MovePointer(groupBox, spots.offLabel);
  SendMessageW(groupBox, WM_MOUSELEAVE, 0, 0);
  InvalidateRect(groupBox, nullptr, TRUE);
  UpdateWindow(groupBox);
  print.Print();
  PumpMessages();
}

TEST(MainWindowUnderLoad, HoveringAndPaintingThousandsOfTimesLeavesTheObjectCountsAlone) {
  const MainWindow window;
  TForm1* const form = &window.Form();
  ASSERT_FALSE(form->QzHtmlLabel22->Layout().linkBoxes.empty()) << "the missing text has a link";
  const PointerSpots spots = FindSpots(*form);
  const HWND groupBox = form->GroupBox1->Handle();
  const PrintedWindow print(groupBox);
  const TQzHtmlLabel2& label = *form->QzHtmlLabel22;
  const RECT link = InGroupBox(label, label.Layout().linkBoxes.front().box);
  const ShellRecorder shell;
  form->QzHtmlLabel22->OpenLinksThrough(shell.Api());

  // The rounds must really reach the hot link and its way back, or they prove nothing.
  MovePointer(groupBox, spots.onLink);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND)) << "the hand over the link";
  print.Print();
  EXPECT_GT(print.Count(link, kHotLinkColour), 0) << "the link red under the pointer";
  MovePointer(groupBox, spots.onLabelOffLink);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW)) << "the arrow off the link";
  print.Print();
  EXPECT_EQ(print.Count(link, kHotLinkColour), 0) << "the link red off the pointer";
  EXPECT_GT(print.Count(link, kLinkColour), 0) << "the link blue off the pointer";

  for (int i = 0; i < kWarmUpRounds; ++i) {
    HoverAndPaint(*form, spots, print);
  }
  const ObjectCounts before = CountObjects();
  const DWORD start = GetTickCount();
  for (int i = 0; i < kHoverRounds; ++i) {
    HoverAndPaint(*form, spots, print);
  }
  const DWORD elapsed = GetTickCount() - start;
  const ObjectCounts after = CountObjects();

  EXPECT_EQ(shell.Opened().size(), static_cast<std::size_t>(kWarmUpRounds + kHoverRounds))
      << "one open for the left press on the link in each round";
  EXPECT_EQ(after, before) << kHoverRounds << " rounds of hover and paint";
  std::cout << kHoverRounds << " rounds of hover and paint in " << elapsed << " ms: " << before
            << " -> " << after << "\n";
}

TEST(MainWindowUnderLoad, MakingShowingAndClosingTheWindowHundredsOfTimesLeavesNothing) {
  // Half the windows go by their exit button, half with the application that holds them; both
  // must free all.
  const auto cycle = [](int i) {
    auto window = std::make_unique<MainWindow>();
    TForm1* const form = &window->Form();
    const PointerSpots spots = FindSpots(*form);
    MovePointer(form->GroupBox1->Handle(), spots.onLink);
    RepaintNow(form->Handle());
    if (i % 2 == 0) {
      form->BitBtn2->Click();
      EXPECT_EQ(form->Handle(), nullptr) << "the exit button closes the window";
    }
    window.reset();
    PumpMessages();
  };

  for (int i = 0; i < kWarmUpRounds; ++i) {
    cycle(i);
  }
  const ObjectCounts before = CountObjects();
  const DWORD start = GetTickCount();
  for (int i = 0; i < kWindowCycles; ++i) {
    cycle(i);
  }
  const DWORD elapsed = GetTickCount() - start;
  const ObjectCounts after = CountObjects();

  EXPECT_EQ(after, before) << kWindowCycles << " windows made, shown and closed";
  std::cout << kWindowCycles << " windows made, shown and closed in " << elapsed
            << " ms: " << before << " -> " << after << "\n";
}

}  // namespace
