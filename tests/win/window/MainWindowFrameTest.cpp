// The main window's frame as the window manager sees it: a fixed dialog owned by the
// application's window, whose system menu offers only Move and Close.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <set>

#include "StringPrinters.h"
#include "MainWindow.h"
#include "ui/Unit1.h"
#include "ui/Unit1Design.h"
#include "framework/forms/win/Application.h"

namespace {

// Allocates 256 wide characters, lets GetWindowTextW copy at most 255 of them plus the terminator,
// then cuts the string to the count it returns. A window without text, or a failed call, returns 0
// and so gives an empty string.
std::wstring WindowText(HWND window) {
  std::wstring text(256, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), 256)));
  return text;
}

// Works the same way as WindowText. The class name is what the form layer registered, which is why
// the frame test can tell the form's window ("TForm1") from its owner ("TApplication").
std::wstring ClassName(HWND window) {
  std::wstring name(256, L'\0');
  name.resize(static_cast<std::size_t>(GetClassNameW(window, name.data(), 256)));
  return name;
}

// The placement checked here, left 154 and top 100, is read back from the real window in
// IsAFixedDialogWithCloseBoxOnly. If the design's numbers change, both tests have to change
// together.
TEST(Form1Design, HoldsTheDesignedPlacesAndTheirOrder) {
  EXPECT_EQ(kForm1Design.left, 154);
  EXPECT_EQ(kForm1Design.top, 100);
  EXPECT_EQ(kForm1Design.clientWidth, 434);
  EXPECT_EQ(kForm1Design.clientHeight, 122);
  EXPECT_EQ(kForm1Design.font.height, -16);
  EXPECT_EQ(std::wstring(kForm1Design.caption), L"Norvale Corp. PC 보안프로그램 설치 점검");

  // ASSERT rather than EXPECT, so that a shorter table stops the test before kForm1Controls[2] is
  // read past its end.
  ASSERT_EQ(std::size(kForm1Controls), 3U);
  EXPECT_STREQ(kForm1Controls[0].name, "GroupBox1");
  EXPECT_STREQ(kForm1Controls[1].name, "BitBtn2");
  EXPECT_STREQ(kForm1Controls[2].name, "QzHtmlLabel22");
  EXPECT_EQ(kForm1Controls[0].parent, nullptr) << "the group box sits on the form";
  EXPECT_EQ(kForm1Controls[1].parent, nullptr) << "the button sits on the form";
  EXPECT_STREQ(kForm1Controls[2].parent, "GroupBox1") << "the label sits in the group box";
  EXPECT_EQ(kForm1Controls[0].make, &TGroupBox::Create);
  EXPECT_EQ(kForm1Controls[1].make, &TBitBtn::CreateCancel) << "the cancel button";
  EXPECT_EQ(kForm1Controls[2].make, &TQzHtmlLabel2::Create);
  EXPECT_EQ(kForm1Controls[2].tabOrder, -1) << "the label never takes the focus";
  EXPECT_EQ(std::wstring(kForm1Controls[0].caption), L"점검 결과");
  EXPECT_EQ(std::wstring(kForm1Controls[1].caption), L"종료");
}

class MainWindowFrame : public ::testing::Test {
 protected:
  // Initialize comes before CreateForm. CreateForm fills form_ through its reference, and the
  // ASSERT in SetUp keeps every test body from running with a null form.
  void SetUp() override {
    application_.Initialize();
    application_.CreateForm(form_);
    ASSERT_NE(form_, nullptr);
  }

  TApplication application_{GetModuleHandleW(nullptr)};
  TForm1* form_ = nullptr;
};

TEST_F(MainWindowFrame, IsAFixedDialogWithCloseBoxOnly) {
  const HWND window = form_->Handle();
  EXPECT_EQ(ClassName(window), L"TForm1");
  EXPECT_EQ(WindowText(window), L"Norvale Corp. PC 보안프로그램 설치 점검");

  // GetWindowLongPtrW returns a LONG_PTR, and the cast keeps the 32 style bits as unsigned, so the
  // masks below compare against unsigned zero.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Comparing the masked value with the whole
  // mask requires both bits, where a test against zero would pass with either one alone.
  EXPECT_EQ(style & WS_CAPTION, static_cast<DWORD>(WS_CAPTION));
  EXPECT_NE(style & WS_SYSMENU, 0U) << "close box";
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0U)
      << "no resizing, no minimise or maximise box";
  EXPECT_NE(exStyle & WS_EX_DLGMODALFRAME, 0U) << "no icon in the caption bar";
  EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0U) << "the form's caption is not in the taskbar";

  RECT frame{};
  // GetWindowRect gives the whole frame in screen coordinates, so 154 and 100 match the design
  // only if the form is placed at its designed screen position, outside the title bar and border.
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.left, 154);
  EXPECT_EQ(frame.top, 100);
}

TEST_F(MainWindowFrame, SystemMenuOffersMoveAndCloseAndNoSizing) {
  const HMENU menu = GetSystemMenu(form_->Handle(), FALSE);
  ASSERT_NE(menu, nullptr);
  std::set<UINT> commands;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    // The system uses the low four bits of system-command ids for itself, so masking with 0xFFF0
    // lets the ids compare with the SC_ constants. Separators add 0 to the set.
    commands.insert(GetMenuItemID(menu, i) & 0xFFF0);
  }
  // Wine adds an "About Wine" item of its own to every system menu, so the test names what
  // must be there and what must not, rather than the whole list.
  for (const UINT wanted : {SC_MOVE, SC_CLOSE}) {
    EXPECT_EQ(commands.count(wanted), 1U) << std::hex << wanted;
  }
  for (const UINT unwanted : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
    EXPECT_EQ(commands.count(unwanted), 0U) << std::hex << unwanted;
  }
}

TEST_F(MainWindowFrame, TheApplicationWindowCarriesTheTaskbarEntryAndTheTitle) {
  // GW_OWNER, not GetParent: the form is a top-level window owned by another one, not a child of
  // it.
  const HWND owner = GetWindow(form_->Handle(), GW_OWNER);
  ASSERT_EQ(owner, application_.Handle()) << "the form is owned by the application's window";
  EXPECT_EQ(ClassName(owner), L"TApplication");
  // This test's exe is MainWindowTests.exe: cut at the full stop, all but the first letter
  // in lower case.
  EXPECT_EQ(application_.Title(), L"Mainwindowtests");
  // The owner's caption must equal Title, since the owner is the window that holds the taskbar
  // entry.
  EXPECT_EQ(WindowText(owner), application_.Title());
  EXPECT_EQ(application_.MainForm(), form_) << "the form created is the main form";
}

TEST_F(MainWindowFrame, OnlyTheExitButtonTakesTheFocusAndEscPressesIt) {
  EXPECT_EQ(GetWindowLongPtrW(form_->GroupBox1->Handle(), GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_NE(GetWindowLongPtrW(form_->BitBtn2->Handle(), GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_TRUE(form_->BitBtn2->Cancel());

  form_->Show(SW_SHOWNORMAL);
  EXPECT_TRUE(PressKey(*form_, form_->BitBtn2->Handle(), VK_ESCAPE));
  // A null Handle() after the press is how the test sees that the window was destroyed.
  EXPECT_EQ(form_->Handle(), nullptr) << "Esc ran BitBtn2Click, which closes the window";
}

}  // namespace
