// The main window by keyboard alone: Tab and Shift+Tab through the label's link and the exit
// button, Enter and Space opening the focused link, the focus as screen readers are told of it
// (the event, the focused window and its object agreeing), leaving the window and coming back,
// the keyboard cues, and the focus coming back to the button when the link goes.
#include <oleacc.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StringPrinters.h"
#include "AccessibleClient.h"
#include "HeldKeys.h"
#include "MainWindow.h"
#include "PrintedWindow.h"
#include "ShellRecorder.h"
#include "WinEventRecorder.h"
#include "WindowInFront.h"
#include "framework/forms/win/Application.h"
#include "status/StatusTexts.h"
#include "ui/Unit1.h"
#include "win32/ComPtr.h"
#include "win32/ScopedWin.h"

namespace {

// The link's child id in the group box's client object: the text is 1, the link 2.
constexpr LONG kLinkChild = 2;
// The link's part among the label's parts: the text is 0.
constexpr std::size_t kLinkPart = 1;

// What took the focus, as the user and a screen reader see it.
enum class Focus { kButton, kLink, kNothing, kOther };

const char* NameOf(Focus focus) {
  switch (focus) {
    case Focus::kButton:
      return "the button";
    case Focus::kLink:
      return "the link";
    case Focus::kNothing:
      return "nothing of the form";
    case Focus::kOther:
      return "a disagreement";
  }
  return "?";
}

// The focus events raised in this thread while it lasts, handed out as they come.
class FocusEvents {
 public:
  bool Hooked() const { return recorder_.Installed(); }
  // What came in since the last call.
  std::vector<WinEvent> Take() {
    PumpMessages();
    const std::vector<WinEvent>& all = recorder_.Events();
    std::vector<WinEvent> taken(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return taken;
  }

 private:
  WinEventRecorder recorder_{EVENT_OBJECT_FOCUS};
  std::size_t seen_ = 0;
};

class KeyboardFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(apartment_.Joined(), S_OK);
    form_ = &window_.Form();
    form_->QzHtmlLabel22->OpenLinksThrough(shell_.Api());
    form_->BitBtn2->OnClick = [this](TObject*) { ++exitClicks_; };
  }

  const std::vector<std::string>& Opened() const { return shell_.Opened(); }

  // A key pressed and released where the focus is, as the message loop hands it on.
  bool Press(WPARAM key, std::initializer_list<int> held = {}, LPARAM keyData = kKeyPress) {
    const HeldKeys keys(held);
    return PressKey(*form_, GetFocus(), key, keyData);
  }

  ComPtr<IAccessible> ClientObject() const { return ::ClientObject(form_->GroupBox1->Handle()); }

  bool HasLink() const { return !form_->QzHtmlLabel22->Layout().linkBoxes.empty(); }

  // Where the focus is, checked to agree between the window with the real focus, the link's
  // state and the client object's get_accFocus.
  Focus Focused() const {
    const ComPtr<IAccessible> object = ClientObject();
    if (!object) {
      return Focus::kOther;
    }
    const Reading<LONG> focus = ReadFocus(*object.get());
    EXPECT_TRUE(focus.result == S_OK || focus.result == S_FALSE) << std::hex << focus.result;
    const bool linkFocused = focus.value == kLinkChild;
    EXPECT_TRUE(linkFocused || focus.value == kNothingFocused)
        << "get_accFocus names something else: " << focus.value;
    // Without a link, child 2 is the system's first child.
    if (HasLink()) {
      const Reading<LONG> state = ReadState(*object.get(), kLinkChild);
      EXPECT_EQ(state.result, S_OK);
      EXPECT_NE(state.value & STATE_SYSTEM_FOCUSABLE, 0) << "the link is focusable";
      EXPECT_EQ((state.value & STATE_SYSTEM_FOCUSED) != 0, linkFocused)
          << "the link's state and get_accFocus disagree";
    }
    const HWND window = GetFocus();
    if (linkFocused) {
      // The window whose object holds the link has the real focus.
      return window == form_->GroupBox1->Handle() ? Focus::kLink : Focus::kOther;
    }
    if (window == form_->BitBtn2->Handle()) {
      return Focus::kButton;
    }
    if (window == form_->GroupBox1->Handle() || window == form_->Handle()) {
      return Focus::kOther;  // a window of the form holds the focus for no stop
    }
    return Focus::kNothing;
  }

  // The group box as it shows now, once what waits to be painted is painted.
  std::unique_ptr<PrintedWindow> PrintLabel() const {
    PumpMessages();
    UpdateWindow(form_->GroupBox1->Handle());
    auto printed = std::make_unique<PrintedWindow>(form_->GroupBox1->Handle());
    printed->CopyShown();
    return printed;
  }
  RECT LabelRect() const { return form_->QzHtmlLabel22->BoundsRect(); }

  // The reader's apartment comes before the window.
  ClientApartment apartment_;
  MainWindow window_;
  ShellRecorder shell_;
  TForm1* form_ = nullptr;
  int exitClicks_ = 0;
};

#define EXPECT_FOCUS(expected)                                                             \
  do {                                                                                     \
    const Focus focusedNow = Focused();                                                    \
    EXPECT_EQ(focusedNow, expected) << NameOf(focusedNow) << ", not " << NameOf(expected); \
  } while (false)

TEST_F(KeyboardFocus, TabAndShiftTabGoThroughTheLinkAndTheButtonAndAround) {
  struct Step {
    const char* keys;
    bool shift;
    Focus expected;
  };
  struct OrderCase {
    const char* name;
    StatusText html;
    std::size_t stops;
    std::vector<Step> steps;
  };
  const OrderCase cases[] = {
      {"missing",
       MissingText(true),
       2,
       {{"Tab", false, Focus::kLink},
        {"Tab again, round to the button", false, Focus::kButton},
        {"Shift+Tab, back round to the link", true, Focus::kLink},
        {"Shift+Tab again", true, Focus::kButton}}},
      {"running, no link",
       RunningText(),
       1,
       {{"Tab", false, Focus::kButton}, {"Shift+Tab", true, Focus::kButton}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    form_->QzHtmlLabel22->SetHtml(c.html);
    EXPECT_FOCUS(Focus::kButton);
    // The stops in reading order: the link in the group box, then the button.
    const std::vector<TFocusChain::Stop> stops = form_->FocusChain()->Stops();
    ASSERT_EQ(stops.size(), c.stops);
    if (c.stops == 2) {
      EXPECT_EQ(stops[0].window, form_->GroupBox1);
      EXPECT_EQ(stops[0].owner, form_->QzHtmlLabel22);
      EXPECT_EQ(stops[0].part, kLinkPart);
    }
    EXPECT_EQ(stops.back().window, form_->BitBtn2);
    EXPECT_EQ(stops.back().owner, nullptr);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.keys);
      EXPECT_TRUE(step.shift ? Press(VK_TAB, {VK_SHIFT}) : Press(VK_TAB));
      EXPECT_FOCUS(step.expected);
    }
    EXPECT_TRUE(Opened().empty());
    EXPECT_EQ(exitClicks_, 0);
  }
}

TEST_F(KeyboardFocus, ScreenReadersHearOfTheLinkLastAndFromTheWindowThatHasTheFocus) {
  form_->QzHtmlLabel22->SetHtml(MissingText(true));
  FocusEvents events;
  ASSERT_TRUE(events.Hooked());
  Press(VK_TAB);
  const std::vector<WinEvent> toLink = events.Take();

  // The system's event for the group box taking the real focus, then the link's.
  ASSERT_GE(toLink.size(), 2U);
  const WinEvent& last = toLink.back();
  EXPECT_EQ(last.window, form_->GroupBox1->Handle());
  EXPECT_EQ(last.window, GetFocus()) << "the event comes from the window with the focus";
  EXPECT_EQ(last.object, OBJID_CLIENT);
  EXPECT_EQ(last.child, kLinkChild);
  const WinEvent& system = toLink[toLink.size() - 2];
  EXPECT_EQ(system.window, form_->GroupBox1->Handle());
  EXPECT_EQ(system.child, CHILDID_SELF);
  for (const WinEvent& event : toLink) {
    EXPECT_NE(event.window, form_->Handle()) << "no event names the form's own window";
  }
  const EventObject named = ObjectFromEvent(last.window, last.object, last.child);
  ASSERT_EQ(named.result, S_OK);
  const Reading<std::wstring> name = ReadName(*named.object.get(), named.child);
  EXPECT_EQ(name.result, S_OK);
  EXPECT_EQ(name.value, L"다운로드 링크");
  const Reading<LONG> role = ReadRole(*named.object.get(), named.child);
  EXPECT_EQ(role.result, S_OK);
  EXPECT_EQ(role.value, ROLE_SYSTEM_LINK);

  // Shift+Tab back: the button's own event, and nothing more of the link.
  Press(VK_TAB, {VK_SHIFT});
  const std::vector<WinEvent> toButton = events.Take();
  ASSERT_FALSE(toButton.empty());
  EXPECT_EQ(toButton.back().window, form_->BitBtn2->Handle());
  EXPECT_EQ(toButton.back().child, CHILDID_SELF);
  for (const WinEvent& event : toButton) {
    EXPECT_NE(event.child, kLinkChild) << "the link is not announced on the way out";
  }
}

TEST_F(KeyboardFocus, EnterAndSpaceOnTheLinkOpenItOnceEachAndKeepTheWindowAndFocus) {
  form_->QzHtmlLabel22->SetHtml(MissingText(true));
  ASSERT_TRUE(Press(VK_TAB));
  ASSERT_EQ(Focused(), Focus::kLink);
  struct KeyCase {
    const char* name;
    WPARAM key;
    LPARAM keyData;
    std::size_t openedAfter;
  };
  const KeyCase cases[] = {
      {"Enter", VK_RETURN, kKeyPress, 1},
      {"Enter held, a repeat", VK_RETURN, kKeyRepeat, 1},
      {"Space", VK_SPACE, kKeyPress, 2},
      {"Space held, a repeat", VK_SPACE, kKeyRepeat, 2},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Press(c.key, {}, c.keyData));
    EXPECT_EQ(Opened().size(), c.openedAfter);
    EXPECT_FOCUS(Focus::kLink);
    EXPECT_EQ(exitClicks_, 0) << "the exit button was pressed";
    EXPECT_NE(form_->Handle(), nullptr) << "the window is still open";
  }
  for (const std::string& href : Opened()) {
    EXPECT_EQ(href.rfind("http://", 0), 0U) << href;
    EXPECT_EQ(href, Opened()[0]) << "both keys open the same address";
  }
  // The same address as a left press opens.
  const LayoutRect box = form_->QzHtmlLabel22->Layout().linkBoxes.at(0).box;
  const DesignRect& bounds = form_->QzHtmlLabel22->Bounds();
  const LPARAM middle =
      MAKELPARAM(bounds.left + (box.left + box.right) / 2, bounds.top + (box.top + box.bottom) / 2);
  SendMessageW(form_->GroupBox1->Handle(), WM_LBUTTONDOWN, 0, middle);
  ASSERT_EQ(Opened().size(), 3U);
  EXPECT_EQ(Opened()[2], Opened()[0]);

  EXPECT_TRUE(Press(VK_ESCAPE));
  EXPECT_EQ(exitClicks_, 1) << "Esc presses the exit button from the link too";
}

TEST_F(KeyboardFocus, TheFocusComesBackToTheButtonWhenTheFocusedLinkGoes) {
  form_->QzHtmlLabel22->SetHtml(MissingText(true));
  ASSERT_TRUE(Press(VK_TAB));
  ASSERT_EQ(Focused(), Focus::kLink);
  FocusEvents events;
  form_->QzHtmlLabel22->SetHtml(RunningText());
  const std::vector<WinEvent> seen = events.Take();
  EXPECT_FOCUS(Focus::kButton);
  ASSERT_FALSE(seen.empty()) << "screen readers hear where the focus went";
  EXPECT_EQ(seen.back().window, form_->BitBtn2->Handle());
  EXPECT_EQ(seen.back().child, CHILDID_SELF);
  EXPECT_TRUE(Press(VK_RETURN));
  EXPECT_EQ(exitClicks_, 1) << "Enter presses the button that has the focus";
  EXPECT_TRUE(Opened().empty());
}

TEST_F(KeyboardFocus, NothingIsFocusedWhileAnotherWindowIsInFrontAndTheStopComesBack) {
  struct LeaveCase {
    const char* name;
    int tabs;  // from the button at start
    Focus focused;
  };
  const LeaveCase cases[] = {
      {"the link", 1, Focus::kLink},
      {"the button", 2, Focus::kButton},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    form_->QzHtmlLabel22->SetHtml(MissingText(true));
    for (int i = 0; i < c.tabs; ++i) {
      Press(VK_TAB);
    }
    ASSERT_EQ(Focused(), c.focused);
    const std::unique_ptr<PrintedWindow> focusedPrint = PrintLabel();
    FocusEvents events;
    {
      const WindowInFront other;
      ASSERT_EQ(GetActiveWindow(), other.Handle());
      EXPECT_FOCUS(Focus::kNothing);
      if (c.focused == Focus::kLink) {
        // The focus rectangle is not drawn while the window is inactive.
        EXPECT_GT(PrintLabel()->Differences(*focusedPrint, LabelRect()), 0);
      }
      events.Take();
      SetActiveWindow(form_->Handle());
      PumpMessages();
    }
    PumpMessages();
    EXPECT_FOCUS(c.focused);
    const std::vector<WinEvent> back = events.Take();
    ASSERT_FALSE(back.empty()) << "coming back, screen readers hear where the focus is";
    if (c.focused == Focus::kLink) {
      EXPECT_EQ(back.back().window, form_->GroupBox1->Handle());
      EXPECT_EQ(back.back().child, kLinkChild);
      EXPECT_EQ(PrintLabel()->Differences(*focusedPrint, LabelRect()), 0)
          << "the focus rectangle is back";
      EXPECT_TRUE(Press(VK_RETURN));
      EXPECT_EQ(Opened().size(), 1U) << "Enter opens the link once";
      EXPECT_EQ(exitClicks_, 0);
    } else {
      EXPECT_EQ(back.back().window, form_->BitBtn2->Handle());
    }
    // Back to the button for the next case: round the two stops at most once.
    for (int i = 0; i < 2 && Focused() != Focus::kButton; ++i) {
      Press(VK_TAB);
    }
    ASSERT_EQ(Focused(), Focus::kButton) << "Tab does not come round to the button";
  }
}

// The keyboard cues a window's tree shares, kept for the form as Windows keeps them: Wine 8 keeps
// none (WM_QUERYUISTATE answers 0 whatever was asked, so cues always show), so this stand-in
// answers for the system while it lasts. WM_CHANGEUISTATE changes the flags and tells the form
// and its children with WM_UPDATEUISTATE, as DefWindowProc does for a top-level window.
class SystemCues {
 public:
  explicit SystemCues(HWND form) : form_(form) {
    instance_ = this;
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(form_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure)));
  }
  ~SystemCues() {
    SetWindowLongPtrW(form_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    instance_ = nullptr;
  }
  SystemCues(const SystemCues&) = delete;
  SystemCues& operator=(const SystemCues&) = delete;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SystemCues& self = *instance_;
    if (message == WM_QUERYUISTATE) {
      return self.flags_;
    }
    if (message == WM_CHANGEUISTATE) {
      const WORD flags = HIWORD(wParam);
      const WORD changed = LOWORD(wParam) == UIS_SET     ? (self.flags_ | flags)
                           : LOWORD(wParam) == UIS_CLEAR ? (self.flags_ & ~flags)
                                                         : self.flags_;
      if (changed != self.flags_) {
        self.flags_ = changed;
        CallWindowProcW(self.original_, window, WM_UPDATEUISTATE, wParam, 0);
        EnumChildWindows(window, &UpdateChild, static_cast<LPARAM>(wParam));
      }
      return 0;
    }
    return CallWindowProcW(self.original_, window, message, wParam, lParam);
  }

  static BOOL CALLBACK UpdateChild(HWND child, LPARAM update) {
    SendMessageW(child, WM_UPDATEUISTATE, static_cast<WPARAM>(update), 0);
    return TRUE;
  }

  static SystemCues* instance_;
  HWND form_;
  WNDPROC original_ = nullptr;
  WORD flags_ = 0;
};
SystemCues* SystemCues::instance_ = nullptr;

TEST_F(KeyboardFocus, TheLinksFocusRectangleFollowsTheKeyboardCues) {
  form_->QzHtmlLabel22->SetHtml(MissingText(true));
  const SystemCues cues(form_->Handle());
  const std::unique_ptr<PrintedWindow> unfocused = PrintLabel();
  ASSERT_TRUE(Press(VK_TAB));
  ASSERT_EQ(Focused(), Focus::kLink);
  ASSERT_EQ(SendMessageW(form_->Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0)
      << "Tab shows the focus cues";
  const int rectangle = PrintLabel()->Differences(*unfocused, LabelRect());
  EXPECT_GE(rectangle, 20) << "a focus rectangle around the link";

  struct CueCase {
    const char* name;
    WORD action;
    int differencesFromUnfocused;
  };
  const CueCase cases[] = {
      {"cues hidden", UIS_SET, 0},
      {"cues shown again", UIS_CLEAR, rectangle},
  };
  for (const CueCase& c : cases) {
    SCOPED_TRACE(c.name);
    SendMessageW(form_->Handle(), WM_CHANGEUISTATE, MAKEWPARAM(c.action, UISF_HIDEFOCUS), 0);
    EXPECT_FOCUS(Focus::kLink);
    EXPECT_EQ(PrintLabel()->Differences(*unfocused, LabelRect()), c.differencesFromUnfocused);
  }
}

// The messages a window of the thread was sent, recorded by a hook while it lasts.
std::vector<MSG>* sentMessages = nullptr;

LRESULT CALLBACK RecordSent(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && sentMessages != nullptr) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    sentMessages->push_back({sent->hwnd, sent->message, sent->wParam, sent->lParam, 0, {0, 0}});
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(KeyboardCues, AFormAsksTheSystemOnceForItsStartingCues) {
  std::vector<MSG> sent;
  sentMessages = &sent;
  const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &RecordSent, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  {
    const MainWindow window;
    UnhookWindowsHookEx(hook);
    sentMessages = nullptr;
    int initialize = 0;
    for (const MSG& message : sent) {
      if (message.hwnd == window.Form().Handle() && message.message == WM_CHANGEUISTATE &&
          LOWORD(message.wParam) == UIS_INITIALIZE) {
        ++initialize;
        EXPECT_EQ(HIWORD(message.wParam), UISF_HIDEFOCUS | UISF_HIDEACCEL);
      }
    }
    EXPECT_EQ(initialize, 1);
  }
}

// Windows may take the focus from a window that is being hidden or minimised before it tells the
// window that it is inactive (an owned window hidden as its owner goes to the taskbar, say).
// Wine 8 always deactivates first, so the fault would not show: this hook plays Windows' order.
// The first time the form's place starts to change, its focus goes, with no WM_ACTIVATE.
class FocusTakenAsItHides {
 public:
  explicit FocusTakenAsItHides(HWND form) : form_(form) {
    instance_ = this;
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Watch, nullptr, GetCurrentThreadId());
  }
  ~FocusTakenAsItHides() {
    UnhookWindowsHookEx(hook_);
    instance_ = nullptr;
  }
  FocusTakenAsItHides(const FocusTakenAsItHides&) = delete;
  FocusTakenAsItHides& operator=(const FocusTakenAsItHides&) = delete;
  bool Hooked() const { return hook_ != nullptr; }
  bool Taken() const { return taken_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    FocusTakenAsItHides* self = instance_;
    if (code == HC_ACTION && self != nullptr && !self->taken_ && sent->hwnd == self->form_ &&
        sent->message == WM_WINDOWPOSCHANGING) {
      self->taken_ = true;
      SetFocus(nullptr);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static FocusTakenAsItHides* instance_;
  HWND form_;
  HHOOK hook_ = nullptr;
  bool taken_ = false;
};
FocusTakenAsItHides* FocusTakenAsItHides::instance_ = nullptr;

TEST_F(KeyboardFocus, HiddenOrMinimisedWithTheLinkFocusedItComesBackToTheLink) {
  struct HideCase {
    const char* name;
    void (*hide)(TForm1& form);
    void (*show)(TForm1& form);
  };
  const HideCase cases[] = {
      {"hidden and shown",
       [](TForm1& form) { ShowWindow(form.Handle(), SW_HIDE); },
       [](TForm1& form) { ShowWindow(form.Handle(), SW_SHOW); }},
      {"minimised from its system menu and restored",
       [](TForm1& form) { SendMessageW(form.Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); },
       [](TForm1& form) { ShowWindow(form.Handle(), SW_RESTORE); }},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t openedBefore = Opened().size();
    form_->QzHtmlLabel22->SetHtml(MissingText(true));
    ASSERT_TRUE(Press(VK_TAB));
    ASSERT_EQ(Focused(), Focus::kLink);
    {
      const FocusTakenAsItHides windowsOrder(form_->Handle());
      ASSERT_TRUE(windowsOrder.Hooked());
      c.hide(*form_);
      PumpMessages();
      EXPECT_TRUE(windowsOrder.Taken()) << "the focus went as the form's place changed";
    }
    EXPECT_FOCUS(Focus::kNothing);
    FocusEvents events;
    c.show(*form_);
    SetActiveWindow(form_->Handle());
    PumpMessages();
    EXPECT_FOCUS(Focus::kLink);
    const std::vector<WinEvent> back = events.Take();
    ASSERT_FALSE(back.empty()) << "coming back, screen readers hear where the focus is";
    EXPECT_EQ(back.back().window, form_->GroupBox1->Handle());
    EXPECT_EQ(back.back().child, kLinkChild);
    EXPECT_TRUE(Press(VK_RETURN));
    EXPECT_EQ(Opened().size(), openedBefore + 1) << "Enter opens the link, not the exit button";
    EXPECT_EQ(exitClicks_, 0);
    // Back to the button for the next case: two stops, so one Tab or none.
    if (Focused() != Focus::kButton) {
      Press(VK_TAB);
    }
    ASSERT_EQ(Focused(), Focus::kButton);
  }
}

TEST_F(KeyboardFocus, ALinkWithNoRoomIsNoStop) {
  // The lines before it fill the label: the link is not on the screen, so Tab passes it by, as
  // the dialog manager passes hidden controls.
  form_->QzHtmlLabel22->SetHtml(
      "1<br>2<br>3<br>4<br>5<br>6<br><a href=\"http://example.com/x\">x</a>");
  ASSERT_FALSE(HasLink()) << "the link found room after all";
  const std::vector<TFocusChain::Stop> stops = form_->FocusChain()->Stops();
  ASSERT_EQ(stops.size(), 1U) << "the button alone";
  EXPECT_EQ(stops[0].window, form_->BitBtn2);
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "Shift+Tab" : "Tab");
    EXPECT_TRUE(shift ? Press(VK_TAB, {VK_SHIFT}) : Press(VK_TAB));
    EXPECT_FOCUS(Focus::kButton);
  }
  EXPECT_TRUE(Press(VK_RETURN));
  EXPECT_EQ(exitClicks_, 1) << "Enter still presses the button";
  EXPECT_TRUE(Opened().empty());
}

// What a screen reader's "move the focus here" does: accSelect with SELFLAG_TAKEFOCUS moves the
// keyboard focus to the link as Tab does, once the loop has run; the flags that make no sense
// for a link or a text are refused as Microsoft's page for accSelect says.
TEST_F(KeyboardFocus, AScreenReaderMovesTheFocusToTheLinkWithAccSelect) {
  form_->QzHtmlLabel22->SetHtml(MissingText(true));
  const ComPtr<IAccessible> object = ClientObject();
  ASSERT_TRUE(object);
  struct SelectCase {
    const char* name;
    LONG flags;
    LONG child;
    HRESULT answer;
  };
  const SelectCase refused[] = {
      {"the text takes no focus", SELFLAG_TAKEFOCUS, 1, DISP_E_MEMBERNOTFOUND},
      {"a link is no selection", SELFLAG_TAKESELECTION, kLinkChild, E_INVALIDARG},
      {"nor is it added to one", SELFLAG_TAKEFOCUS | SELFLAG_ADDSELECTION, kLinkChild,
       E_INVALIDARG},
      {"no flag, nothing done", SELFLAG_NONE, kLinkChild, S_OK},
  };
  for (const SelectCase& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(object->accSelect(c.flags, Child(c.child)), c.answer);
    PumpMessages();
    EXPECT_FOCUS(Focus::kButton);
  }

  FocusEvents events;
  ASSERT_TRUE(events.Hooked());
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(kLinkChild)), S_OK);
  EXPECT_EQ(GetFocus(), form_->BitBtn2->Handle()) << "moved from the loop, not within the call";
  const std::vector<WinEvent> toLink = events.Take();
  EXPECT_FOCUS(Focus::kLink);
  ASSERT_GE(toLink.size(), 2U) << "the system's event for the group box, then the link's";
  EXPECT_EQ(toLink.back().window, form_->GroupBox1->Handle());
  EXPECT_EQ(toLink.back().child, kLinkChild);
  EXPECT_TRUE(Press(VK_RETURN));
  EXPECT_EQ(Opened().size(), 1U) << "Enter opens the link it moved to";
  EXPECT_EQ(exitClicks_, 0);

  // With another window in front it is where the focus comes back to.
  EXPECT_TRUE(Press(VK_TAB));
  ASSERT_EQ(Focused(), Focus::kButton);
  {
    const WindowInFront other;
    EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(kLinkChild)), S_OK);
    PumpMessages();
    EXPECT_EQ(GetActiveWindow(), other.Handle()) << "the window in front keeps the keyboard";
    SetActiveWindow(form_->Handle());
    PumpMessages();
  }
  PumpMessages();
  EXPECT_FOCUS(Focus::kLink);

  // A link with no room cannot take the focus.
  form_->QzHtmlLabel22->SetHtml(
      "1<br>2<br>3<br>4<br>5<br>6<br><a href=\"http://example.com/x\">x</a>");
  EXPECT_FOCUS(Focus::kButton);
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(kLinkChild)), E_INVALIDARG);
  PumpMessages();
  EXPECT_FOCUS(Focus::kButton);
  // Microsoft's page: SELFLAG_NONE "performs no action", so it has nothing to refuse, for a
  // link with no room as for one hidden with the form.
  EXPECT_EQ(object->accSelect(SELFLAG_NONE, Child(kLinkChild)), S_OK) << "a link with no room";
  form_->QzHtmlLabel22->SetHtml(MissingText(true));
  ShowWindow(form_->Handle(), SW_HIDE);
  PumpMessages();
  EXPECT_EQ(object->accSelect(SELFLAG_NONE, Child(kLinkChild)), S_OK) << "the form hidden";
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(kLinkChild)), E_INVALIDARG)
      << "the form hidden";
  ShowWindow(form_->Handle(), SW_SHOW);
  PumpMessages();
}

// A screen reader's focus move or Jump is done from the loop; a text assigned before the loop
// gets to it (the status re-check runs first) has other parts, and the part the reader chose
// has gone: nothing is done, not the same for whichever part now has its number.
TEST_F(KeyboardFocus, AFocusMoveOrJumpForAPartThatWentDoesNothing) {
  const pcsc::string first = "<a href=\"http://example.com/first\">first</a>";
  const pcsc::string second = "<a href=\"http://example.com/second\">second</a>";
  form_->QzHtmlLabel22->SetHtml(first);
  const ComPtr<IAccessible> object = ClientObject();
  ASSERT_TRUE(object);

  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(kLinkChild)), S_OK);
  form_->QzHtmlLabel22->SetHtml(second);
  PumpMessages();
  EXPECT_FOCUS(Focus::kButton);

  EXPECT_EQ(object->accDoDefaultAction(Child(kLinkChild)), S_OK);
  form_->QzHtmlLabel22->SetHtml(first);
  PumpMessages();
  EXPECT_TRUE(Opened().empty()) << "opened " << (Opened().empty() ? "" : Opened()[0]);

  // Asked of the parts that are there, both are done.
  EXPECT_EQ(object->accSelect(SELFLAG_TAKEFOCUS, Child(kLinkChild)), S_OK);
  EXPECT_EQ(object->accDoDefaultAction(Child(kLinkChild)), S_OK);
  PumpMessages();
  EXPECT_FOCUS(Focus::kLink);
  ASSERT_EQ(Opened().size(), 1U);
  EXPECT_EQ(Opened()[0], "http://example.com/first");
}

}  // namespace
