// What screen readers, high-contrast users and the help desk get from the main window: the
// status and its link through Active Accessibility (fetched with AccessibleObjectFromWindow, as
// a screen reader does), the label in the scheme's colours while high contrast is on, and
// Ctrl+C copying the status.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "LowercaseHost.h"
#include "StringPrinters.h"
#include "DownloadHost.h"
#include "status/StatusTexts.h"
#include "ui/Unit1.h"
#include "framework/htmllabel/win/LabelColours.h"
#include "AccessibleClient.h"
#include "ApartmentType.h"
#include "ClipboardText.h"
#include "HeldKeys.h"
#include "MainWindow.h"
#include "PlainStatus.h"
#include "PrintedWindow.h"
#include "ShellRecorder.h"
#include "WinEventRecorder.h"
#include "win32/Clipboard.h"
#include "win32/ComPtr.h"
#include "win32/ScopedWin.h"

namespace {

const std::wstring kCaption = L"Norvale Corp. PC 보안프로그램 설치 점검";
const std::wstring kLinkName = L"다운로드 링크";

// The installer's address as the label opens it: the markup's href in small letters.
std::wstring InstallerAddressInSmallLetters(bool windows64) {
  const std::string host = LowercaseHost(kDownloadHost);
  std::wstring address = L"http://" + std::wstring(host.begin(), host.end());
  address += windows64 ? L"/swdownload/sep_14.2_64bit.exe" : L"/swdownload/sep_14.2_32bit.exe";
  return address;
}

// The value of a reading that must succeed.
template <typename T>
T Answered(const Reading<T>& reading, LONG child) {
  EXPECT_EQ(reading.result, S_OK) << "child " << child;
  return reading.value;
}

std::wstring Name(IAccessible& object, LONG child) {
  return Answered(ReadName(object, child), child);
}
std::wstring Value(IAccessible& object, LONG child) {
  return Answered(ReadValue(object, child), child);
}
LONG Role(IAccessible& object, LONG child) { return Answered(ReadRole(object, child), child); }
LONG State(IAccessible& object, LONG child) { return Answered(ReadState(object, child), child); }
LONG ChildCount(IAccessible& object) { return Answered(ReadChildCount(object), CHILDID_SELF); }
// The place on the screen.
RECT Location(IAccessible& object, LONG child) {
  return Answered(ReadLocation(object, child), child);
}

// A rectangle of the group box's client area on the screen.
RECT OnScreen(HWND window, RECT client) {
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

RECT LabelInGroupBox(const TQzHtmlLabel2& label) { return label.BoundsRect(); }

::testing::AssertionResult SameRect(const RECT& actual, const RECT& expected) {
  if (EqualRect(&actual, &expected) != FALSE) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.left << "," << actual.top << ")-(" << actual.right << ","
         << actual.bottom << "), expected (" << expected.left << "," << expected.top << ")-("
         << expected.right << "," << expected.bottom << ")";
}

class Accessibility : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(reader_.Joined(), S_OK);
    window_ = std::make_unique<MainWindow>();
    form_ = &window_->Form();
  }
  void TearDown() override { window_.reset(); }

  TQzHtmlLabel2& Label() const { return window_->Label(); }
  HWND GroupBox() const { return window_->GroupBox(); }

  // The group box's client object as a screen reader fetches it.
  ComPtr<IAccessible> ClientObject() const { return ::ClientObject(GroupBox()); }

  // The test's thread is the screen reader's: in its apartment before the window is made.
  const ClientApartment reader_;
  std::unique_ptr<MainWindow> window_;
  TForm1* form_ = nullptr;
};

struct StatusCase {
  const char* name;
  StatusText html;
  std::wstring status;
  std::vector<std::wstring> linkValues;
};

TEST_F(Accessibility, TheGroupBoxOffersTheStatusTextAndItsLinkInKorean) {
  const StatusCase cases[] = {
      {"missing, 64-bit", MissingText(true), kMissingStatus, {InstallerAddressInSmallLetters(true)}},
      {"missing, 32-bit", MissingText(false), kMissingStatus,
       {InstallerAddressInSmallLetters(false)}},
      {"running", RunningText(), kRunningStatus, {}},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.name);
    Label().SetHtml(c.html);
    PumpMessages();
    const ComPtr<IAccessible> object = ClientObject();
    ASSERT_TRUE(object);

    // The group box itself, as the system describes any window, under its caption.
    EXPECT_EQ(Name(*object.get(), CHILDID_SELF), L"점검 결과");
    HWND window = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(object.get(), &window), S_OK);
    EXPECT_EQ(window, GroupBox());

    ASSERT_EQ(ChildCount(*object.get()), static_cast<LONG>(1 + c.linkValues.size()))
        << "the status text, and a link only where the text has one";
    EXPECT_EQ(Role(*object.get(), 1), ROLE_SYSTEM_STATICTEXT);
    EXPECT_EQ(Name(*object.get(), 1), c.status);
    EXPECT_TRUE(SameRect(Location(*object.get(), 1),
                         OnScreen(GroupBox(), LabelInGroupBox(Label()))));
    const Reading<bool> childObject = ReadChildIsObject(*object.get(), 1);
    EXPECT_EQ(childObject.result, S_FALSE) << "a simple element";
    EXPECT_FALSE(childObject.value);

    for (std::size_t i = 0; i < c.linkValues.size(); ++i) {
      const LONG id = 2 + static_cast<LONG>(i);
      EXPECT_EQ(Role(*object.get(), id), ROLE_SYSTEM_LINK);
      EXPECT_EQ(Name(*object.get(), id), kLinkName);
      EXPECT_EQ(Value(*object.get(), id), c.linkValues[i]);
      EXPECT_NE(State(*object.get(), id) & STATE_SYSTEM_LINKED, 0);
      EXPECT_EQ(Answered(ReadDefaultAction(*object.get(), id), id), L"Jump");
      ASSERT_EQ(Label().Layout().linkBoxes.size(), 1U) << "the link on one line";
      EXPECT_TRUE(
          SameRect(Location(*object.get(), id),
                   OnScreen(GroupBox(), InGroupBox(Label(), Label().Layout().linkBoxes[0].box))));
    }

    // Reading order: the status text, then its links, then nothing.
    LONG expectedNext = 1;
    Reading<LONG> next = ReadNavigation(*object.get(), NAVDIR_FIRSTCHILD, CHILDID_SELF);
    EXPECT_EQ(next.result, S_OK);
    // Never more steps than children: one more would be a navigation that does not end.
    const LONG children = ChildCount(*object.get());
    for (LONG step = 0; step <= children; ++step) {
      EXPECT_EQ(next.value, expectedNext);
      next = ReadNavigation(*object.get(), NAVDIR_NEXT, next.value);
      if (next.result != S_OK) {
        break;
      }
      ++expectedNext;
    }
    EXPECT_EQ(expectedNext, children);
  }
}

TEST_F(Accessibility, ThePointerFindsTheLinkOverTheText) {
  const ComPtr<IAccessible> object = ClientObject();
  ASSERT_TRUE(object);
  const RECT link = OnScreen(GroupBox(), InGroupBox(Label(), Label().Layout().linkBoxes[0].box));
  const RECT label = OnScreen(GroupBox(), LabelInGroupBox(Label()));
  struct HitCase {
    const char* name;
    POINT point;
    LONG child;
  };
  const HitCase cases[] = {
      {"the middle of the link", {(link.left + link.right) / 2, (link.top + link.bottom) / 2}, 2},
      {"the link's first pixel", {link.left, link.top}, 2},
      {"the label's last pixel, past the text", {label.right - 1, label.bottom - 1}, 1},
      {"the label's first pixel", {label.left, label.top}, 1},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Answered(ReadHitTest(*object.get(), c.point), CHILDID_SELF), c.child);
  }
}

TEST_F(Accessibility, PartsOfAHiddenOrMinimisedWindowAreInvisible) {
  struct ShowCase {
    const char* name;
    int showCommand;
    bool invisible;
  };
  const ShowCase cases[] = {
      {"shown", SW_SHOWNORMAL, false},
      {"hidden", SW_HIDE, true},
      {"minimised", SW_MINIMIZE, true},
      {"shown again", SW_RESTORE, false},
  };
  const ComPtr<IAccessible> object = ClientObject();
  ASSERT_TRUE(object);
  ASSERT_EQ(ChildCount(*object.get()), 2) << "the status text and the link";
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShowWindow(form_->Handle(), c.showCommand);
    PumpMessages();
    for (const LONG id : {1, 2}) {
      EXPECT_EQ((State(*object.get(), id) & STATE_SYSTEM_INVISIBLE) != 0, c.invisible)
          << "child " << id;
    }
  }
}

TEST_F(Accessibility, ALinkWithNoRoomHasAnEmptyPlace) {
  // The lines before it fill the label: the link is not shown, but can still be read.
  Label().SetHtml("1<br>2<br>3<br>4<br>5<br>6<br><a href=\"http://example.com/x\">x</a>");
  ASSERT_TRUE(Label().Layout().linkBoxes.empty()) << "the link found room after all";
  const ComPtr<IAccessible> object = ClientObject();
  ASSERT_TRUE(object);
  ASSERT_EQ(ChildCount(*object.get()), 2);
  EXPECT_NE(State(*object.get(), 2) & STATE_SYSTEM_INVISIBLE, 0);
  const Reading<RECT> place = ReadLocation(*object.get(), 2);
  EXPECT_EQ(place.result, S_OK) << "accLocation answers S_OK or an error";
  EXPECT_TRUE(SameRect(place.value, RECT{0, 0, 0, 0})) << "the place of a link not shown";
}

TEST_F(Accessibility, JumpOpensTheAddressOnceAsALeftPressDoes) {
  const ShellRecorder shell;
  Label().OpenLinksThrough(shell.Api());
  const std::vector<std::string>& opened = shell.Opened();
  const ComPtr<IAccessible> object = ClientObject();
  ASSERT_TRUE(object);

  EXPECT_EQ(object->accDoDefaultAction(Child(1)), DISP_E_MEMBERNOTFOUND) << "the text does nothing";
  PumpMessages();
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(object->accDoDefaultAction(Child(2)), S_OK);
  // The screen reader waits neither for the browser nor for an error box of the handler: the
  // link is opened from the message loop.
  EXPECT_TRUE(opened.empty()) << "Jump opened the link before it returned";
  PumpMessages();
  ASSERT_EQ(opened.size(), 1U) << "one open for one Jump";
  const std::wstring address = InstallerAddressInSmallLetters(true);
  EXPECT_EQ(std::wstring(opened[0].begin(), opened[0].end()), address);

  LeftClick(GroupBox(), LinkMiddle(Label()));
  ASSERT_EQ(opened.size(), 2U);
  EXPECT_EQ(opened[1], opened[0]) << "a left press opens the same address";
}

TEST_F(Accessibility, AssigningTheTextAnnouncesTheStatusTextsNewName) {
  std::vector<WinEvent> events;
  {
    const WinEventRecorder recorder(EVENT_OBJECT_NAMECHANGE);
    ASSERT_TRUE(recorder.Installed());
    Label().SetHtml(RunningText());
    PumpMessages();
    events = recorder.Events();
  }

  ASSERT_EQ(events.size(), 1U);
  EXPECT_EQ(events[0].window, GroupBox());
  EXPECT_EQ(events[0].object, OBJID_CLIENT);
  EXPECT_EQ(events[0].child, 1);
  // What a screen reader then reads for the event.
  const EventObject named = ObjectFromEvent(events[0].window, events[0].object, events[0].child);
  ASSERT_EQ(named.result, S_OK);
  EXPECT_EQ(Name(*named.object.get(), named.child), kRunningStatus);
}

// AccessibleObjectFromWindow in this process hands back the object itself, not a proxy (COM
// unmarshals within one apartment to the original), so this checks what the object does once
// its window is gone; a client in another process reaches it through COM's stub, which the
// window's going disconnects, and gets COM's own error then (CO_E_OBJNOTCONNECTED, or an RPC
// error), not necessarily this one.
TEST_F(Accessibility, AReferenceKeptPastTheWindowAnswersWithAnError) {
  ComPtr<IAccessible> object = ClientObject();
  ASSERT_TRUE(object);
  ASSERT_EQ(ChildCount(*object.get()), 2);
  form_->Close();
  PumpMessages();
  ASSERT_EQ(GroupBox(), nullptr) << "the window has gone";

  IAccessible& gone = *object.get();
  EXPECT_EQ(ReadChildCount(gone).result, RPC_E_DISCONNECTED);
  const Reading<std::wstring> name = ReadName(gone, 1);
  EXPECT_EQ(name.result, RPC_E_DISCONNECTED);
  EXPECT_EQ(name.value, L"");
  EXPECT_EQ(ReadName(gone, CHILDID_SELF).result, RPC_E_DISCONNECTED);
  EXPECT_EQ(ReadValue(gone, 2).result, RPC_E_DISCONNECTED);
  EXPECT_EQ(ReadRole(gone, 2).result, RPC_E_DISCONNECTED);
  EXPECT_EQ(ReadLocation(gone, 2).result, RPC_E_DISCONNECTED);
  EXPECT_EQ(gone.accDoDefaultAction(Child(2)), RPC_E_DISCONNECTED);
  EXPECT_EQ(ReadHitTest(gone, POINT{0, 0}).result, RPC_E_DISCONNECTED);
  const Reading<bool> parent = ReadHasParent(gone);
  EXPECT_EQ(parent.result, RPC_E_DISCONNECTED);
  EXPECT_FALSE(parent.value);
  HWND window = nullptr;
  EXPECT_NE(WindowFromAccessibleObject(object.get(), &window), S_OK);
  object.reset();  // the last reference: the object goes without the window
}

// ---------------------------------------------------------------- COM on the GUI thread

// The program's own order, with no client in this thread that joins COM first: the apartment
// comes with the screen reader's first request and stays while the window goes (its object is
// disconnected then), to be left with the application after the loop; without a request, no
// apartment of ours at all. Wine's IME puts a thread with a shown window into COM by itself,
// until the thread's last window goes: what outlasts the windows is ours. So the windows go as
// they do at the program's end (the form, then the application's own), before the application
// object.
TEST(AccessibilityApartment, ComesWithTheFirstRequestAndGoesWithTheApplicationNotTheWindow) {
  struct RequestCase {
    const char* name;
    bool request;
  };
  for (const RequestCase c :
       {RequestCase{"a screen reader's request", true}, RequestCase{"no request", false}}) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(ApartmentType(), -1) << "this thread is in COM already";
    {
      MainWindow window;
      ComPtr<IAccessible> object;
      if (c.request) {
        object = ClientObject(window.GroupBox());
        ASSERT_TRUE(object);
        EXPECT_TRUE(InSingleThreadedApartment()) << "after the first request";
        EXPECT_EQ(ChildCount(*object.get()), 2) << "our object: the status text and the link";
      }

      window.EndWindows();
      ASSERT_EQ(window.Form().Handle(), nullptr) << "the window has gone";
      if (c.request) {
        EXPECT_TRUE(InSingleThreadedApartment()) << "COM ended with the windows";
        EXPECT_EQ(ReadChildCount(*object.get()).result, RPC_E_DISCONNECTED);
        object.reset();
      } else {
        EXPECT_EQ(ApartmentType(), -1) << "COM joined with no screen reader";
      }
    }
    EXPECT_EQ(ApartmentType(), -1) << "COM still there after the application";
  }
}

// A foreign component put the thread into the multi-threaded apartment, where our object could
// be called from any thread: a screen reader gets the system's object for the group box alone.
TEST(AccessibilityApartment, AThreadInTheMultiThreadedApartmentHandsOutOnlyTheSystemsObject) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  {
    const MainWindow window;
    const HWND groupBox = window.GroupBox();
    EXPECT_EQ(SendMessageW(groupBox, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0)
        << "an object of ours";

    const ComPtr<IAccessible> object = ClientObject(groupBox);
    ASSERT_TRUE(object);
    EXPECT_EQ(Name(*object.get(), CHILDID_SELF), L"점검 결과");
    EXPECT_EQ(ChildCount(*object.get()), 0) << "the parts are ours, the system's has none";
  }
  EXPECT_EQ(ApartmentType(), APTTYPE_MTA) << "the application left an apartment it never joined";
  CoUninitialize();
}

// ---------------------------------------------------------------- high contrast

// The system's colours changed for one test and put back after it.
class SchemeColours {
 public:
  SchemeColours(std::initializer_list<int> elements, std::initializer_list<COLORREF> colours)
      : elements_(elements) {
    for (const int element : elements_) {
      saved_.push_back(GetSysColor(element));
    }
    const std::vector<COLORREF> wanted(colours);
    changed_ = SetSysColors(static_cast<int>(elements_.size()), elements_.data(),
                            wanted.data()) != FALSE;
  }
  ~SchemeColours() {
    SetSysColors(static_cast<int>(elements_.size()), elements_.data(), saved_.data());
  }
  SchemeColours(const SchemeColours&) = delete;
  SchemeColours& operator=(const SchemeColours&) = delete;
  bool Changed() const { return changed_; }

 private:
  std::vector<int> elements_;
  std::vector<COLORREF> saved_;
  bool changed_ = false;
};

// The label's high-contrast question in this test build, in place of the system's: Wine cannot
// switch high contrast on. Off, as the system answers here, unless a test turns it on.
bool highContrast = false;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST_F(Accessibility, HighContrastDrawsTheTextAndLinkInTheSchemesColours) {
  struct ColourCase {
    const char* name;
    bool blackScheme;  // a high-contrast scheme: black face, white text, yellow links
    bool highContrast;
    COLORREF text;       // found in the text outside the link, and in the bullets
    COLORREF link;       // found in the link
    std::vector<COLORREF> absent;  // found nowhere in the label
  };
  const ColourCase cases[] = {
      {"the usual scheme, high contrast off: the label's own colours", false, false, kBlack,
       kBlue, {kRed}},
      {"a black scheme, high contrast off: still the label's own colours", true, false, kBlack,
       kBlue, {kWhite, kYellow, kRed}},
      {"a black scheme, high contrast on: the scheme's button text and hyperlink", true, true,
       kWhite, kYellow, {kBlue, kRed}},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<SchemeColours> scheme;
    if (c.blackScheme) {
      scheme = std::make_unique<SchemeColours>(
          std::initializer_list<int>{COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_HOTLIGHT},
          std::initializer_list<COLORREF>{kBlack, kWhite, kYellow});
      ASSERT_TRUE(scheme->Changed());
      ASSERT_EQ(GetSysColor(COLOR_BTNTEXT), kWhite);
      ASSERT_EQ(GetSysColor(COLOR_HOTLIGHT), kYellow);
    }
    highContrast = c.highContrast;
    Label().SetHtml(MissingText(true));
    const PrintedWindow print(GroupBox());
    print.Print();

    const RECT label = LabelInGroupBox(Label());
    std::vector<RECT> links;
    for (const LinkBox& link : Label().Layout().linkBoxes) {
      links.push_back(InGroupBox(Label(), link.box));
    }
    ASSERT_FALSE(links.empty());
    ASSERT_FALSE(Label().Layout().bullets.empty());
    EXPECT_GT(print.Count(label, c.text, links), 0) << "the text";
    EXPECT_GT(print.Count(links[0], c.link), 0) << "the link";
    for (const Bullet& bullet : Label().Layout().bullets) {
      EXPECT_GT(print.Count(InGroupBox(Label(), bullet.box), c.text), 0) << "a bullet";
    }
    for (const COLORREF colour : c.absent) {
      EXPECT_EQ(print.Count(label, colour), 0) << std::hex << colour;
    }
  }
  highContrast = false;
}

// A change of the scheme while the window is shown, as the user makes it: the system tells the
// top-level windows and repaints; the label on the screen then shows the new colours.
TEST_F(Accessibility, AColourChangeWhileShownRepaintsTheLabelInTheNewColours) {
  highContrast = true;
  Label().SetHtml(MissingText(true));
  PumpMessages();
  const RECT label = LabelInGroupBox(Label());
  ASSERT_FALSE(Label().Layout().linkBoxes.empty());
  const RECT link = InGroupBox(Label(), Label().Layout().linkBoxes[0].box);
  const PrintedWindow shown(GroupBox());
  shown.CopyShown();
  ASSERT_EQ(shown.Count(label, kYellow), 0) << "yellow before the change";
  ASSERT_GT(shown.Count(label, GetSysColor(COLOR_BTNFACE)), 0) << "the old face is not shown";
  {
    const SchemeColours scheme({COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_HOTLIGHT},
                               {kBlack, kWhite, kYellow});
    ASSERT_TRUE(scheme.Changed());
    PumpMessages();
    shown.CopyShown();
    EXPECT_GT(shown.Count(label, kBlack), 0) << "the new face";
    EXPECT_GT(shown.Count(label, kWhite), 0) << "the new text colour";
    EXPECT_GT(shown.Count(link, kYellow), 0) << "the new link colour";
  }
  highContrast = false;
}

// Messages of one kind that the thread's windows were sent, while it lasts.
class SentMessages {
 public:
  explicit SentMessages(UINT message) {
    watched_ = message;
    receivers_.clear();
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Record, nullptr, GetCurrentThreadId());
  }
  ~SentMessages() { UnhookWindowsHookEx(hook_); }
  SentMessages(const SentMessages&) = delete;
  SentMessages& operator=(const SentMessages&) = delete;
  bool Installed() const { return hook_ != nullptr; }
  bool Reached(HWND window) const {
    return std::find(receivers_.begin(), receivers_.end(), window) != receivers_.end();
  }

 private:
  static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == watched_) {
      receivers_.push_back(sent->hwnd);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline UINT watched_ = 0;
  static inline std::vector<HWND> receivers_;
  HHOOK hook_ = nullptr;
};

// What the form does with each change the system tells top-level windows of. Wine's
// SetSysColors repaints every window itself, so only the messages show what the form adds:
// the system sends WM_SYSCOLORCHANGE to top-level windows alone, and Microsoft asks them to
// forward it to their common controls; and high contrast (which Wine cannot switch on) and a
// new theme change what the label draws without any repaint of the system's.
TEST_F(Accessibility, ASchemeOrThemeChangeRepaintsTheControlsAndReachesTheirWindows) {
  struct ChangeCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    bool repaints;   // the label, in the group box, is to be painted anew
    bool forwarded;  // the form's child windows are sent the same message
  };
  const ChangeCase cases[] = {
      {"the system's colours", WM_SYSCOLORCHANGE, 0, true, true},
      {"high contrast switched", WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, true, false},
      {"the theme", WM_THEMECHANGED, 0, true, false},
      {"another setting: the work area", WM_SETTINGCHANGE, SPI_SETWORKAREA, false, false},
  };
  const RECT label = LabelInGroupBox(Label());
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    PumpMessages();
    RECT due{};
    ASSERT_EQ(GetUpdateRect(GroupBox(), &due, FALSE), FALSE) << "painted before the change";
    const SentMessages sent(c.message);
    ASSERT_TRUE(sent.Installed());
    SendMessageW(form_->Handle(), c.message, c.wParam, 0);

    const bool labelDue = GetUpdateRect(GroupBox(), &due, FALSE) != FALSE;
    RECT covered{};
    EXPECT_EQ(labelDue && UnionRect(&covered, &due, &label) != FALSE && EqualRect(&covered, &due),
              c.repaints)
        << "due (" << due.left << "," << due.top << ")-(" << due.right << "," << due.bottom << ")";
    for (const HWND child : {GroupBox(), form_->BitBtn2->Handle()}) {
      EXPECT_EQ(sent.Reached(child), c.forwarded) << "child window " << child;
    }
  }
}

// ---------------------------------------------------------------- Ctrl+C

TEST_F(Accessibility, CtrlCCopiesCaptionStatusAndAddressAndLeavesTheWindowOpen) {
  const std::wstring rule = L"---------------------------\r\n";
  const std::wstring untouched = L"what was on the clipboard before";
  struct KeyCase {
    const char* name;
    StatusText html;
    std::initializer_list<int> held;
    WPARAM key;
    bool taken;
    std::wstring clipboard;
  };
  const KeyCase cases[] = {
      {"Ctrl+C with the link", MissingText(true), {VK_CONTROL}, 'C', true,
       rule + kCaption + L"\r\n" + rule + kMissingStatus + L"\r\n" +
           InstallerAddressInSmallLetters(true) + L"\r\n" + rule},
      {"Ctrl+C without a link", RunningText(), {VK_CONTROL}, 'C', true,
       rule + kCaption + L"\r\n" + rule + kRunningStatus + L"\r\n" + rule},
      {"C alone", MissingText(true), {}, 'C', false, untouched},
      {"Ctrl+Shift+C", MissingText(true), {VK_CONTROL, VK_SHIFT}, 'C', false, untouched},
      {"Ctrl+Alt+C", MissingText(true), {VK_CONTROL, VK_MENU}, 'C', false, untouched},
      {"Ctrl+Esc", MissingText(true), {VK_CONTROL}, VK_ESCAPE, false, untouched},
      {"Shift+Esc", MissingText(true), {VK_SHIFT}, VK_ESCAPE, false, untouched},
      {"Ctrl+Enter", MissingText(true), {VK_CONTROL}, VK_RETURN, false, untouched},
  };
  int exitClicks = 0;
  form_->BitBtn2->OnClick = [&exitClicks](TObject*) { ++exitClicks; };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Label().SetHtml(c.html);
    ASSERT_TRUE(PutUnicodeText(nullptr, untouched));
    bool taken = false;
    {
      const HeldKeys held(c.held);
      taken = PressKey(*form_, form_->BitBtn2->Handle(), c.key);
    }
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(ClipboardText(), c.clipboard);
    EXPECT_EQ(exitClicks, 0) << "the exit button was pressed";
    EXPECT_NE(form_->Handle(), nullptr) << "the window is still open";
  }
}

TEST_F(Accessibility, CtrlCCopiesOncePerPressAndNotWithAWindowsKey) {
  struct PressCase {
    const char* name;
    std::initializer_list<int> held;
    LPARAM keyData;
    bool taken;
    bool copies;  // the clipboard's sequence number moves on
  };
  const PressCase cases[] = {
      {"Ctrl+C pressed", {VK_CONTROL}, kKeyPress, true, true},
      {"Ctrl+C held, a repeat", {VK_CONTROL}, kKeyRepeat, true, false},
      {"Ctrl+C held, another repeat", {VK_CONTROL}, kKeyRepeat, true, false},
      {"Ctrl+C pressed again", {VK_CONTROL}, kKeyPress, true, true},
      {"Win+Ctrl+C with the left Windows key", {VK_CONTROL, VK_LWIN}, kKeyPress, false, false},
      {"Win+Ctrl+C with the right Windows key", {VK_CONTROL, VK_RWIN}, kKeyPress, false, false},
  };
  Label().SetHtml(MissingText(true));
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DWORD before = GetClipboardSequenceNumber();
    bool taken = false;
    {
      const HeldKeys held(c.held);
      taken = PressKey(*form_, form_->BitBtn2->Handle(), 'C', c.keyData);
    }
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(GetClipboardSequenceNumber() != before, c.copies)
        << "sequence number " << before << " then " << GetClipboardSequenceNumber();
  }
}

}  // namespace

bool HighContrastOn() { return highContrast; }
