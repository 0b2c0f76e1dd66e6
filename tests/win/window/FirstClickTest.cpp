// shell32 comes into the process at the first click on a link, not before: the window made,
// shown, painted and hovered leaves it out, and the click brings it from the system folder.
// A suite of its own, so that no other test has loaded shell32 first. And the click opens the
// link from the thread's single-threaded apartment, which goes with the application.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/Unit1.h"
#include "ApartmentType.h"
#include "framework/forms/win/Application.h"

namespace {

void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool Shell32Loaded() { return GetModuleHandleW(L"shell32.dll") != nullptr; }

std::wstring ModulePath(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(module, path.data(), MAX_PATH));
  return path;
}

// The system folder's file, as a 64-bit process names it, or as a 32-bit one under WOW64 may.
bool IsSystemFolderFile(const std::wstring& path, const wchar_t* fileName) {
  for (UINT (WINAPI* folderOf)(LPWSTR, UINT) : {&GetSystemDirectoryW, &GetSystemWow64DirectoryW}) {
    wchar_t folder[MAX_PATH];
    const UINT length = folderOf(folder, MAX_PATH);
    const std::wstring expected = std::wstring(folder, length < MAX_PATH ? length : 0) + L"\\" +
                                  fileName;
    if (length != 0 &&
        CompareStringOrdinal(path.c_str(), -1, expected.c_str(), -1, TRUE) == CSTR_EQUAL) {
      return true;
    }
  }
  return false;
}

// The middle of the label's first link, in the group box's client coordinates.
POINT OnFirstLink(const TForm1& form) {
  const TQzHtmlLabel2& label = *form.QzHtmlLabel22;
  const LayoutRect& link = label.Layout().linkBoxes.front().box;
  return {label.Bounds().left + (link.left + link.right) / 2,
          label.Bounds().top + (link.top + link.bottom) / 2};
}

TEST(FirstClick, LoadsShell32FromTheSystemFolderAndNothingBeforeItDoes) {
  ASSERT_FALSE(Shell32Loaded())
      << "this test program itself brings shell32 in, so the test would prove nothing";

  TApplication application(GetModuleHandleW(nullptr));
  application.Initialize();
  auto form = std::make_unique<TForm1>(application);
  form->Show(SW_SHOWNORMAL);
  PumpMessages();
  ASSERT_FALSE(form->QzHtmlLabel22->Layout().linkBoxes.empty()) << "the missing text has a link";
  const HWND groupBox = form->GroupBox1->Handle();
  const POINT onLink = OnFirstLink(*form);

  // Everything short of a left press: hover, the hand cursor, a right press, repaints.
  SendMessageW(groupBox, WM_MOUSEMOVE, 0, MAKELPARAM(onLink.x, onLink.y));
  SendMessageW(groupBox, WM_SETCURSOR, reinterpret_cast<WPARAM>(groupBox),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  SendMessageW(groupBox, WM_RBUTTONDOWN, 0, MAKELPARAM(onLink.x, onLink.y));
  SendMessageW(groupBox, WM_RBUTTONUP, 0, MAKELPARAM(onLink.x, onLink.y));
  RedrawWindow(form->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  EXPECT_FALSE(Shell32Loaded()) << "shell32 loaded before any link was clicked";

  // A link to a file that is not there: the shell is asked, finds nothing and opens nothing.
  form->QzHtmlLabel22->SetHtml("<a href=\"c:\\pcsc-no-such-folder\\first-click.none\">x</a>");
  PumpMessages();
  const POINT onNewLink = OnFirstLink(*form);
  SendMessageW(groupBox, WM_LBUTTONDOWN, 0, MAKELPARAM(onNewLink.x, onNewLink.y));
  SendMessageW(groupBox, WM_LBUTTONUP, 0, MAKELPARAM(onNewLink.x, onNewLink.y));
  PumpMessages();
  const HMODULE shell32 = GetModuleHandleW(L"shell32.dll");
  ASSERT_NE(shell32, nullptr) << "the click did not reach the shell";
  EXPECT_TRUE(IsSystemFolderFile(ModulePath(shell32), L"shell32.dll"))
      << "shell32 loaded from " << ModulePath(shell32).c_str();
}

// Wine's IME puts a thread with a shown window into COM by itself, until the thread's last
// window goes: what outlasts the windows (the form, then the application's own, as at the
// program's end) is ours.
TEST(FirstClick, OpensFromASingleThreadedApartmentThatGoesWithTheApplication) {
  ASSERT_EQ(ApartmentType(), -1) << "this thread is in COM already";
  {
    TApplication application(GetModuleHandleW(nullptr));
    application.Initialize();
    auto form = std::make_unique<TForm1>(application);
    form->Show(SW_SHOWNORMAL);
    PumpMessages();
    form->QzHtmlLabel22->SetHtml("<a href=\"c:\\pcsc-no-such-folder\\first-click.none\">x</a>");
    PumpMessages();
    const POINT onLink = OnFirstLink(*form);
    const HWND groupBox = form->GroupBox1->Handle();
    SendMessageW(groupBox, WM_LBUTTONDOWN, 0, MAKELPARAM(onLink.x, onLink.y));
    SendMessageW(groupBox, WM_LBUTTONUP, 0, MAKELPARAM(onLink.x, onLink.y));
    PumpMessages();
    form.reset();
    DestroyWindow(application.Handle());
    PumpMessages();
    EXPECT_TRUE(InSingleThreadedApartment())
        << "after the click and the windows, apartment type " << ApartmentType();
  }
  EXPECT_EQ(ApartmentType(), -1) << "COM still there after the application";
}

}  // namespace
