// shell32 comes into the process at the first click on a link, not before: the window made,
// shown, painted and hovered leaves it out, and the click brings it from the system folder.
// A suite of its own, so that no other test has loaded shell32 first. And the click opens the
// link from the thread's single-threaded apartment, which goes with the application.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "StringPrinters.h"
#include "ApartmentType.h"
#include "MainWindow.h"

namespace {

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

TEST(FirstClick, LoadsShell32FromTheSystemFolderAndNothingBeforeItDoes) {
  ASSERT_FALSE(Shell32Loaded())
      << "this test program itself brings shell32 in, so the test would prove nothing";

  MainWindow window;
  ASSERT_FALSE(window.Label().Layout().linkBoxes.empty()) << "the missing text has a link";
  const HWND groupBox = window.GroupBox();
  const POINT onLink = LinkMiddle(window.Label());

  // Everything short of a left press: hover, the hand cursor, a right press, repaints.
  SendMessageW(groupBox, WM_MOUSEMOVE, 0, MAKELPARAM(onLink.x, onLink.y));
  SendMessageW(groupBox, WM_SETCURSOR, reinterpret_cast<WPARAM>(groupBox),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  SendMessageW(groupBox, WM_RBUTTONDOWN, 0, MAKELPARAM(onLink.x, onLink.y));
  SendMessageW(groupBox, WM_RBUTTONUP, 0, MAKELPARAM(onLink.x, onLink.y));
  RedrawWindow(window.Form().Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PumpMessages();
  EXPECT_FALSE(Shell32Loaded()) << "shell32 loaded before any link was clicked";

  // A link to a file that is not there: the shell is asked, finds nothing and opens nothing.
  window.Label().SetHtml("<a href=\"c:\\pcsc-no-such-folder\\first-click.none\">x</a>");
  PumpMessages();
  LeftClick(groupBox, LinkMiddle(window.Label()));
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
    MainWindow window;
    window.Label().SetHtml("<a href=\"c:\\pcsc-no-such-folder\\first-click.none\">x</a>");
    PumpMessages();
    LeftClick(window.GroupBox(), LinkMiddle(window.Label()));
    PumpMessages();
    window.EndWindows();
    EXPECT_TRUE(InSingleThreadedApartment())
        << "after the click and the windows, apartment type " << ApartmentType();
  }
  EXPECT_EQ(ApartmentType(), -1) << "COM still there after the application";
}

}  // namespace
