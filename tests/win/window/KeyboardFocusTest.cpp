// The main window by keyboard alone: Tab and Shift+Tab through the label's link and the exit
// button, Enter and Space opening the focused link, the focus as screen readers are told of it,
// and the focus coming back to the button when the link goes.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/forms/win/Application.h"
#include "status/StatusTexts.h"
#include "ui/Unit1.h"
#include "win32/ComPtr.h"

namespace {

// The link's child id in the group box's client object: the text is 1, the link 2.
constexpr LONG kLinkChild = 2;
// A key's data in lParam: a repeat count of 1, and bit 30 when the key was down already.
constexpr LPARAM kPress = 0x000F0001;
constexpr LPARAM kRepeat = kPress | (LPARAM{1} << 30);

void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

VARIANT Child(LONG id) {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// The keyboard as the thread sees it, with these keys held, for as long as the scope lasts.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256] = {};
    for (const int key : keys) {
      state[key] = 0x80;
    }
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256] = {};
};

// What took the focus, as the user and a screen reader see it.
enum class Focus { kButton, kLink, kOther };

const char* NameOf(Focus focus) {
  return focus == Focus::kButton ? "the button" : focus == Focus::kLink ? "the link" : "other";
}

// The focus events raised in this thread, recorded by an out-of-context hook.
struct FocusEvent {
  HWND window;
  LONG object;
  LONG child;
};
std::vector<FocusEvent>* recordedEvents = nullptr;

void CALLBACK RecordEvent(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG object,
                          LONG child, DWORD /*thread*/, DWORD /*time*/) {
  if (recordedEvents != nullptr) {
    recordedEvents->push_back({window, object, child});
  }
}

class KeyboardFocus : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    comInitialised_ = true;
    application_.Initialize();
    form_ = std::make_unique<TForm1>(application_);
    form_->Show(SW_SHOWNORMAL);
    PumpMessages();
    form_->QzHtmlLabel22->OnLinkClicked = [this](TObject*, const pcsc::string& href,
                                                 bool& handled) {
      opened_.emplace_back(href);
      handled = true;  // recorded here instead of the shell opening it
    };
    form_->BitBtn2->OnClick = [this](TObject*) { ++exitClicks_; };
  }
  void TearDown() override {
    form_.reset();
    if (comInitialised_) {
      CoUninitialize();
    }
  }

  // A key pressed where the focus is, as the message loop hands it to the form.
  bool Press(WPARAM key, std::initializer_list<int> held = {}, LPARAM keyData = kPress) {
    const HeldKeys keys(held);
    const MSG press{GetFocus(), WM_KEYDOWN, key, keyData, 0, {0, 0}};
    const bool taken = form_->PreTranslateMessage(press);
    PumpMessages();
    return taken;
  }

  ComPtr<IAccessible> ClientObject() const {
    ComPtr<IAccessible> object;
    EXPECT_EQ(AccessibleObjectFromWindow(form_->GroupBox1->Handle(),
                                         static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                         object.ReceiveVoid()),
              S_OK);
    return object;
  }

  // Where the focus is, checked to agree between the window's focus, the link's state and the
  // client object's get_accFocus.
  Focus Focused() const {
    const ComPtr<IAccessible> object = ClientObject();
    if (!object) {
      return Focus::kOther;
    }
    VARIANT focus{};
    EXPECT_EQ(object->get_accFocus(&focus), S_OK);
    const bool linkFocused = focus.vt == VT_I4 && focus.lVal == kLinkChild;
    // Without a link, child 2 is the system's first child.
    if (form_->QzHtmlLabel22->FocusCount() > 0) {
      VARIANT state{};
      EXPECT_EQ(object->get_accState(Child(kLinkChild), &state), S_OK);
      EXPECT_EQ((state.lVal & STATE_SYSTEM_FOCUSED) != 0, linkFocused)
          << "the link's state and get_accFocus disagree";
    }
    if (linkFocused && GetFocus() == form_->Handle()) {
      return Focus::kLink;
    }
    if (!linkFocused && GetFocus() == form_->BitBtn2->Handle()) {
      return Focus::kButton;
    }
    return Focus::kOther;
  }

  bool comInitialised_ = false;
  TApplication application_{GetModuleHandleW(nullptr)};
  std::unique_ptr<TForm1> form_;
  std::vector<std::string> opened_;
  int exitClicks_ = 0;
};

TEST_F(KeyboardFocus, TabAndShiftTabGoThroughTheLinkAndTheButtonAndAround) {
  struct Step {
    const char* keys;
    bool shift;
    Focus expected;
  };
  struct OrderCase {
    const char* name;
    StatusText html;
    std::vector<Step> steps;
  };
  const OrderCase cases[] = {
      {"missing",
       MissingText(true),
       {{"Tab", false, Focus::kLink},
        {"Tab again, round to the button", false, Focus::kButton},
        {"Shift+Tab, back round to the link", true, Focus::kLink},
        {"Shift+Tab again", true, Focus::kButton}}},
      {"running, no link",
       RunningText(),
       {{"Tab", false, Focus::kButton}, {"Shift+Tab", true, Focus::kButton}}},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    form_->QzHtmlLabel22->SetHtml(c.html);
    EXPECT_EQ(Focused(), Focus::kButton) << "at start";
    if (form_->QzHtmlLabel22->FocusCount() > 0) {
      VARIANT state{};
      ASSERT_EQ(ClientObject()->get_accState(Child(kLinkChild), &state), S_OK);
      EXPECT_NE(state.lVal & STATE_SYSTEM_FOCUSABLE, 0) << "the link is focusable";
    }
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.keys);
      EXPECT_TRUE(step.shift ? Press(VK_TAB, {VK_SHIFT}) : Press(VK_TAB));
      const Focus focused = Focused();
      EXPECT_EQ(focused, step.expected) << NameOf(focused) << ", not " << NameOf(step.expected);
    }
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(exitClicks_, 0);
  }
}

TEST_F(KeyboardFocus, TheFocusedLinkIsAnnouncedToScreenReaders) {
  form_->QzHtmlLabel22->SetHtml(MissingText(true));
  std::vector<FocusEvent> events;
  recordedEvents = &events;
  const HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, &RecordEvent,
                      GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  Press(VK_TAB);
  PumpMessages();
  UnhookWinEvent(hook);
  recordedEvents = nullptr;

  // The form's window takes the real focus first; the link's event comes last, so a screen
  // reader ends on the link.
  ASSERT_FALSE(events.empty());
  const FocusEvent& last = events.back();
  EXPECT_EQ(last.window, form_->GroupBox1->Handle());
  EXPECT_EQ(last.object, OBJID_CLIENT);
  EXPECT_EQ(last.child, kLinkChild);
  ComPtr<IAccessible> object;
  VARIANT child{};
  ASSERT_EQ(AccessibleObjectFromEvent(last.window, static_cast<DWORD>(last.object),
                                      static_cast<DWORD>(last.child), object.Receive(), &child),
            S_OK);
  BSTR name = nullptr;
  EXPECT_EQ(object->get_accName(child, &name), S_OK);
  EXPECT_EQ(std::wstring(name == nullptr ? L"" : name), L"다운로드 링크");
  SysFreeString(name);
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
      {"Enter", VK_RETURN, kPress, 1},
      {"Enter held, a repeat", VK_RETURN, kRepeat, 1},
      {"Space", VK_SPACE, kPress, 2},
      {"Space held, a repeat", VK_SPACE, kRepeat, 2},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Press(c.key, {}, c.keyData));
    EXPECT_EQ(opened_.size(), c.openedAfter);
    EXPECT_EQ(Focused(), Focus::kLink);
    EXPECT_EQ(exitClicks_, 0) << "the exit button was pressed";
    EXPECT_NE(form_->Handle(), nullptr) << "the window is still open";
  }
  for (const std::string& href : opened_) {
    EXPECT_EQ(href.rfind("http://", 0), 0U) << href;
    EXPECT_EQ(href, opened_[0]) << "both keys open the same address";
  }
  // The same address as a left press opens.
  const LayoutRect box = form_->QzHtmlLabel22->Layout().linkBoxes.at(0).box;
  const DesignRect& bounds = form_->QzHtmlLabel22->Bounds();
  const LPARAM middle = MAKELPARAM(bounds.left + (box.left + box.right) / 2,
                                   bounds.top + (box.top + box.bottom) / 2);
  SendMessageW(form_->GroupBox1->Handle(), WM_LBUTTONDOWN, 0, middle);
  ASSERT_EQ(opened_.size(), 3U);
  EXPECT_EQ(opened_[2], opened_[0]);

  EXPECT_TRUE(Press(VK_ESCAPE));
  EXPECT_EQ(exitClicks_, 1) << "Esc presses the exit button from the link too";
}

TEST_F(KeyboardFocus, TheFocusComesBackToTheButtonWhenTheFocusedLinkGoes) {
  form_->QzHtmlLabel22->SetHtml(MissingText(true));
  ASSERT_TRUE(Press(VK_TAB));
  ASSERT_EQ(Focused(), Focus::kLink);
  form_->QzHtmlLabel22->SetHtml(RunningText());
  PumpMessages();
  EXPECT_EQ(Focused(), Focus::kButton);
  EXPECT_TRUE(Press(VK_RETURN));
  EXPECT_EQ(exitClicks_, 1) << "Enter presses the button that has the focus";
  EXPECT_TRUE(opened_.empty());
}

}  // namespace
