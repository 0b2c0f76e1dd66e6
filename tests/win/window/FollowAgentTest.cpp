// The status following the agent while the main window is open: the timer's re-check and the
// one at activation, a label that changes only with the answer, the edition asked once, an
// edition error that shows no box, a focused link that goes with the missing text, the pace of
// the checks in front, behind another window, in a locked or disconnected session and
// minimised with the check at once on every way back, the window's registration for its
// session's changes, nothing asked under an error box, and a minimised start that checks once,
// at the restore.
#include <oleacc.h>
#include <windows.h>
#include <wtsapi32.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "StringPrinters.h"
#include "AccessibleClient.h"
#include "AnsweredBoxes.h"
#include "MainWindow.h"
#include "WinEventRecorder.h"
#include "WindowInFront.h"
#include "core/Error.h"
#include "framework/forms/win/Application.h"
#include "ui/Unit1.h"
#include "ui/Unit1Design.h"
#include "win32/ComPtr.h"

namespace {

// The system as the window's probes see it: this suite links these in place of the real ones.
// Function-pointer probes cannot capture, so they read and write this one record.
struct FakeSystem {
  bool agentRunning = false;
  // The edition probe answers 64-bit once and throws from its next call on; with editionFails
  // it throws from the first.
  bool editionFails = false;
  int processAsked = 0;
  int editionAsked = 0;
};
FakeSystem fake;

bool FakeProcessExists(std::string_view /*name*/) {
  ++fake.processAsked;
  return fake.agentRunning;
}

bool FakeIsWindows64() {
  if (fake.editionAsked++ > 0 || fake.editionFails) {
    throw std::runtime_error("IsWindows64: bad process handle");
  }
  return true;
}

// A timer of 2 s, on a machine busy with other work: the re-check has come by then.
constexpr DWORD kWithinTicks = 4500;

class FollowAgent : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = FakeSystem{};
    ASSERT_TRUE(boxes_.Installed());
  }
  void TearDown() override { window_.reset(); }

  // The main window, made once the case has set the probes' first answers.
  void Open() {
    window_.emplace();
    form_ = &window_->Form();
  }

  // The text the label shows now, by name.
  const char* Shown() const {
    const pcsc::string& html = form_->QzHtmlLabel22->Html();
    return html == RunningText()        ? "running"
           : html == MissingText(true)  ? "missing, 64-bit"
           : html == MissingText(false) ? "missing, 32-bit"
           : html.empty()               ? "nothing"
                                        : "other";
  }

  // Waits for the label to show `text`, by the timer alone.
  bool ShowsWithinTicks(std::string_view text) {
    return PumpUntil([&] { return std::string_view(Shown()) == text; }, kWithinTicks);
  }

  // Waits until the process probe has been asked `more` more times.
  bool AskedAgain(int more) {
    const int target = fake.processAsked + more;
    return PumpUntil([&] { return fake.processAsked >= target; }, more * kWithinTicks);
  }

  // Every error box the application shows, answered at once.
  const AnsweredBoxes boxes_;
  std::optional<MainWindow> window_;
  TForm1* form_ = nullptr;
};

TEST_F(FollowAgent, TheTimerBringsEachNewAnswerAndTheEditionIsAskedOnce) {
  Open();
  ASSERT_STREQ(Shown(), "missing, 64-bit");
  fake.agentRunning = true;
  EXPECT_TRUE(ShowsWithinTicks("running")) << "the agent was installed; shown: " << Shown();
  EXPECT_EQ(form_->QzHtmlLabel22->Layout().linkBoxes.size(), 0U)
      << "the link went with the missing text";
  fake.agentRunning = false;
  // The edition probe would throw now: the answer of the first asking is kept.
  EXPECT_TRUE(ShowsWithinTicks("missing, 64-bit")) << "the agent was stopped; shown: " << Shown();
  EXPECT_EQ(form_->QzHtmlLabel22->Layout().linkBoxes.size(), 1U) << "the link is back";
  EXPECT_EQ(fake.editionAsked, 1);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(FollowAgent, TheLabelIsNeitherRepaintedNorAnnouncedWhileTheAnswerStays) {
  Open();
  UpdateWindow(form_->Handle());
  // Whether the label was left due for painting by each re-check, looked at as the timer's event
  // ends and before the loop could paint it.
  bool invalidated = false;
  const TNotifyEvent recheck = form_->Timer1.OnTimer;
  form_->Timer1.OnTimer = [&](TObject* sender) {
    recheck(sender);
    RECT due{};
    invalidated = invalidated || GetUpdateRect(form_->GroupBox1->Handle(), &due, FALSE) != FALSE;
  };
  const WinEventRecorder events(EVENT_OBJECT_NAMECHANGE);
  ASSERT_TRUE(events.Installed());

  ASSERT_TRUE(AskedAgain(2)) << "the timer re-checked";
  PumpMessages();
  EXPECT_FALSE(invalidated) << "the same answer repainted the label";
  EXPECT_TRUE(events.Events().empty()) << "the same answer was announced as a new text";
  EXPECT_STREQ(Shown(), "missing, 64-bit");

  // And both are seen when the answer changes.
  fake.agentRunning = true;
  EXPECT_TRUE(ShowsWithinTicks("running"));
  PumpMessages();
  EXPECT_TRUE(invalidated) << "the new text left the label to be painted";
  EXPECT_FALSE(events.Events().empty()) << "the new text was announced";
}

TEST_F(FollowAgent, AnEditionErrorInAReCheckShowsNoBoxAndKeepsTheText) {
  fake.agentRunning = true;
  fake.editionFails = true;
  Open();
  ASSERT_STREQ(Shown(), "running");
  fake.agentRunning = false;
  ASSERT_TRUE(AskedAgain(2));
  EXPECT_STREQ(Shown(), "running") << "the text stays when the edition cannot be told";
  EXPECT_EQ(fake.editionAsked, 1) << "a failed asking is not repeated";
  EXPECT_TRUE(boxes_.Boxes().empty()) << "a re-check showed an error box";
}

TEST_F(FollowAgent, AFocusedLinkThatGoesGivesTheFocusBackToTheButton) {
  Open();
  ASSERT_TRUE(PressKey(*form_, GetFocus(), VK_TAB));
  PumpMessages();
  ASSERT_EQ(GetFocus(), form_->GroupBox1->Handle())
      << "the link has the focus, in the window that holds it";
  fake.agentRunning = true;
  ASSERT_TRUE(ShowsWithinTicks("running"));
  EXPECT_EQ(GetFocus(), form_->BitBtn2->Handle());
  const ComPtr<IAccessible> object = ClientObject(form_->GroupBox1->Handle());
  ASSERT_TRUE(object);
  const Reading<LONG> focus = ReadFocus(*object.get());
  EXPECT_EQ(focus.result, S_OK);
  EXPECT_EQ(focus.value, kNothingFocused) << "no part of the label reports the focus";
}

TEST_F(FollowAgent, ActivationChecksAtOnceButNotWithTheShowEventsOwnCheck) {
  Open();
  form_->Timer1.SetEnabled(false);
  SetActiveWindow(form_->Handle());
  PumpMessages();
  EXPECT_EQ(fake.processAsked, 1) << "the first activation comes with the show event's check";

  // The user goes to another window, installs the agent and comes back.
  {
    const WindowInFront other;
    ASSERT_EQ(GetActiveWindow(), other.Handle());
    fake.agentRunning = true;
    SetActiveWindow(form_->Handle());
    PumpMessages();
  }
  EXPECT_STREQ(Shown(), "running") << "with no timer, the activation brought the answer";
}

TEST_F(FollowAgent, MinimisedNothingRunsAndTheRestoreChecks) {
  Open();
  ShowWindow(form_->Handle(), SW_MINIMIZE);
  PumpMessages();
  fake.agentRunning = true;
  const int asked = fake.processAsked;
  PumpMessagesFor(kWithinTicks);
  EXPECT_EQ(fake.processAsked, asked) << "a check ran while the window was minimised";
  EXPECT_STREQ(Shown(), "missing, 64-bit");
  form_->Timer1.SetEnabled(false);
  ShowWindow(form_->Handle(), SW_RESTORE);
  PumpMessages();
  EXPECT_STREQ(Shown(), "running") << "the restore brought the answer";
}

// Where a case takes the window, step by step, as the user and the session do: another window
// in front, the session's changes as the system tells them (WM_WTSSESSION_CHANGE, which Wine
// never sends by itself), the window minimised, and the ways back.
struct Scene {
  TForm1& form;
  std::optional<WindowInFront> other;
};
using SceneStep = void (*)(Scene&);

void TellSession(const Scene& scene, WPARAM change) {
  DWORD session = 0;
  ProcessIdToSessionId(GetCurrentProcessId(), &session);
  SendMessageW(scene.form.Handle(), WM_WTSSESSION_CHANGE, change, static_cast<LPARAM>(session));
}

void AnotherInFront(Scene& scene) { scene.other.emplace(); }
void ActivatedAgain(Scene& scene) {
  SetActiveWindow(scene.form.Handle());
  PumpMessages();
}
void Locked(Scene& scene) { TellSession(scene, WTS_SESSION_LOCK); }
void Unlocked(Scene& scene) { TellSession(scene, WTS_SESSION_UNLOCK); }
void ConsoleDisconnected(Scene& scene) { TellSession(scene, WTS_CONSOLE_DISCONNECT); }
void ConsoleConnected(Scene& scene) { TellSession(scene, WTS_CONSOLE_CONNECT); }
void RemoteDisconnected(Scene& scene) { TellSession(scene, WTS_REMOTE_DISCONNECT); }
void RemoteConnected(Scene& scene) { TellSession(scene, WTS_REMOTE_CONNECT); }
void Minimised(Scene& scene) {
  ShowWindow(scene.form.Handle(), SW_MINIMIZE);
  PumpMessages();
}
void Restored(Scene& scene) {
  ShowWindow(scene.form.Handle(), SW_RESTORE);
  PumpMessages();
}

// The timer's pace, by name: its interval while it ticks.
std::string PaceOf(const TTimer& timer) {
  if (!timer.Enabled() || timer.Interval() == 0) {
    return "no ticks";
  }
  return "every " + std::to_string(timer.Interval()) + " ms";
}

const std::string kInFront = "every " + std::to_string(kTimer1Interval) + " ms";
const std::string kBehind = "every " + std::to_string(kTimer1IntervalBehind) + " ms";
const std::string kNoTicks = "no ticks";

// One state of the window, reached from the front: going there asks nothing, the timer then
// keeps its pace there (not asked of a minimised window: Windows deactivates it, Wine 8 leaves
// it active, and either way its ticks walk nothing), and a tick there walks the process list or
// not. The way back, after the
// agent was started meanwhile, checks at once: the running text is there with no tick, and the
// timer goes on at the pace of where the window is then.
struct PaceCase {
  const char* state;
  std::vector<SceneStep> into;
  std::string paceThere;
  int walksByATickThere;
  std::vector<SceneStep> back;
  std::string paceBack;
};

TEST_F(FollowAgent, EachStateKeepsItsPaceAndEveryWayBackChecksAtOnce) {
  const PaceCase cases[] = {
      {"active", {}, kInFront, 1, {}, kInFront},
      {"inactive, then activated", {&AnotherInFront}, kBehind, 1, {&ActivatedAgain}, kInFront},
      {"locked, then unlocked", {&Locked}, kNoTicks, 0, {&Unlocked}, kInFront},
      {"disconnected from the console, then connected",
       {&ConsoleDisconnected}, kNoTicks, 0, {&ConsoleConnected}, kInFront},
      {"disconnected from the remote terminal, then reconnected",
       {&RemoteDisconnected}, kNoTicks, 0, {&RemoteConnected}, kInFront},
      {"locked behind another window, then unlocked",
       {&AnotherInFront, &Locked}, kNoTicks, 0, {&Unlocked}, kBehind},
      {"locked and disconnected, then reconnected (still locked) and unlocked",
       {&Locked, &ConsoleDisconnected, &RemoteConnected}, kNoTicks, 0, {&Unlocked}, kInFront},
      {"activated while locked, then unlocked",
       {&AnotherInFront, &Locked, &ActivatedAgain}, kNoTicks, 0, {&Unlocked}, kInFront},
      {"minimised, then restored", {&Minimised}, "", 0, {&Restored}, kInFront},
  };
  for (const PaceCase& each : cases) {
    SCOPED_TRACE(each.state);
    fake = FakeSystem{};
    Open();
    ASSERT_STREQ(Shown(), "missing, 64-bit");
    ASSERT_EQ(fake.processAsked, 1) << "the show event's check";
    ASSERT_EQ(PaceOf(form_->Timer1), kInFront) << "shown, the window is the active one";
    Scene scene{*form_, std::nullopt};

    for (const SceneStep step : each.into) {
      step(scene);
    }
    EXPECT_EQ(fake.processAsked, 1) << "going there asked again";
    if (!each.paceThere.empty()) {
      EXPECT_EQ(PaceOf(form_->Timer1), each.paceThere);
    }
    // The timer's tick, driven here: a test that waited 30 s for it would prove no more.
    SendMessageW(form_->Handle(), WM_TIMER, TTimer::kId, 0);
    EXPECT_EQ(fake.processAsked - 1, each.walksByATickThere) << "walks by a tick there";

    if (!each.back.empty()) {
      fake.agentRunning = true;
      const int before = fake.processAsked;
      for (const SceneStep step : each.back) {
        step(scene);
      }
      EXPECT_EQ(fake.processAsked - before, 1) << "walks on the way back";
      EXPECT_STREQ(Shown(), "running") << "the way back brought the answer at once";
    }
    EXPECT_EQ(PaceOf(form_->Timer1), each.paceBack) << "the pace after the way back";
    scene.other.reset();
    window_.reset();
  }
}

// The program as WinMain makes it, the application and its form, with the probes' answers reset.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = FakeSystem{};
    application_.Initialize();
    application_.CreateForm(form_);
  }

  TApplication application_{GetModuleHandleW(nullptr)};
  TForm1* form_ = nullptr;
};

// The application and the form under the box.
TApplication* boxApplication = nullptr;
TForm1* boxForm = nullptr;

// What HeldBox saw of the thread's error boxes.
struct HeldBoxRecord {
  DWORD keepFor = 0;
  void (*whileUp)() = nullptr;
  int boxes = 0;
  bool gone = false;
  HWND box = nullptr;
  HWND owner = nullptr;
  bool formEnabled = false;
  int askedAtStart = 0;
  int askedAtEnd = 0;
};
HeldBoxRecord heldBox;

// The error boxes of the thread while one is up: the first stays until `keepFor` has passed,
// the ones after it are answered at once, and `whileUp` runs once, a second into the first.
class HeldBox {
 public:
  HeldBox(DWORD keepFor, void (*whileUp)()) {
    heldBox = HeldBoxRecord{};
    heldBox.keepFor = keepFor;
    heldBox.whileUp = whileUp;
    hook_ = SetWindowsHookExW(WH_CBT, &Watch, nullptr, GetCurrentThreadId());
  }
  ~HeldBox() { UnhookWindowsHookEx(hook_); }
  HeldBox(const HeldBox&) = delete;
  HeldBox& operator=(const HeldBox&) = delete;

  bool Installed() const { return hook_ != nullptr; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    if (code == HCBT_ACTIVATE && GetClassNameW(window, className, 16) != 0 &&
        std::wstring_view(className) == L"#32770" && window != heldBox.box) {
      if (++heldBox.boxes == 1) {
        heldBox.box = window;
        heldBox.owner = GetWindow(window, GW_OWNER);
        heldBox.formEnabled = IsWindowEnabled(boxForm->Handle()) != FALSE;
        heldBox.askedAtStart = fake.processAsked;
        SetTimer(nullptr, 0, 1000, &WhileUp);
        SetTimer(nullptr, 0, heldBox.keepFor, &Answer);
      } else {
        PostMessageW(window, WM_COMMAND, IDOK, 0);
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static void CALLBACK WhileUp(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(nullptr, id);
    heldBox.whileUp();
  }
  static void CALLBACK Answer(HWND /*window*/, UINT /*message*/, UINT_PTR id, DWORD /*time*/) {
    KillTimer(nullptr, id);
    heldBox.askedAtEnd = fake.processAsked;
    heldBox.gone = true;
    PostMessageW(heldBox.box, WM_COMMAND, IDOK, 0);
  }

  HHOOK hook_ = nullptr;
};

// While the error box is up, nothing starts under it: the form is its owner and disabled, the
// timer's ticks and an activation ask nothing, and a second error brings no second box. Wine
// lets no activation reach a disabled window, so the test sends the one Windows may send.
TEST_F(Program, AnErrorBoxOverTheFormStartsNothingUnderIt) {
  // As the loop starts: the taskbar entry, then the form.
  ShowWindow(application_.Handle(), SW_SHOWNA);
  form_->Show(SW_SHOWNORMAL);
  PumpMessages();
  ASSERT_EQ(fake.processAsked, 1) << "the show event's check";

  // The timer's next tick fails, once; the ticks after it re-check as always.
  bool failed = false;
  const TNotifyEvent recheck = form_->Timer1.OnTimer;
  form_->Timer1.OnTimer = [&](TObject* sender) {
    if (!std::exchange(failed, true)) {
      throw pcsc::Error("Timer1Timer: fails");
    }
    recheck(sender);
  };
  boxApplication = &application_;
  boxForm = form_;
  // Up for 5 s: the 2 s timer ticks under it twice.
  const HeldBox box(5000, [] {
    SendMessageW(boxForm->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    const pcsc::Error second("a second error");
    boxApplication->ShowException(&second);
  });
  ASSERT_TRUE(box.Installed());
  ASSERT_TRUE(PumpUntil([&] { return heldBox.gone; }, 5000 + 2 * kWithinTicks)) << "no error box";
  PumpMessages();
  EXPECT_EQ(heldBox.owner, form_->Handle()) << "the box is the form's";
  EXPECT_FALSE(heldBox.formEnabled) << "the form takes input under the box";
  EXPECT_EQ(heldBox.askedAtEnd - heldBox.askedAtStart, 0) << "the status was checked under the box";
  EXPECT_EQ(heldBox.boxes, 1) << "a second error brought a second box";
  EXPECT_TRUE(IsWindowEnabled(form_->Handle())) << "the form is open again after the box";
  boxApplication = nullptr;
  boxForm = nullptr;
}

// The minimised start's steps, a second apart in the application's loop, and what each saw.
struct MinimisedSteps {
  TApplication* application = nullptr;
  TForm1* form = nullptr;
  int step = 0;
  int askedWhileWaiting = -1;
  bool iconicWhileWaiting = false;
  bool formShownWhileWaiting = true;
  int askedAfterRestore = -1;
  bool formShownAfterRestore = false;
};
MinimisedSteps minimised;

void CALLBACK MinimisedStep(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/, DWORD /*time*/) {
  if (minimised.step++ == 0) {
    minimised.askedWhileWaiting = fake.processAsked;
    minimised.iconicWhileWaiting = IsIconic(minimised.application->Handle()) != FALSE;
    minimised.formShownWhileWaiting = minimised.form->Visible();
    // What the taskbar does when the user clicks the entry.
    PostMessageW(minimised.application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  } else if (minimised.step == 2) {
    minimised.askedAfterRestore = fake.processAsked;
    minimised.formShownAfterRestore = minimised.form->Showing();
    minimised.form->Close();
  }
}

// Started minimised, the program waits on the taskbar: no check while it waits, and one, the
// show event's, at the restore. The re-check is off, so it cannot stand in for a check missed.
TEST_F(Program, StartedMinimisedChecksOnceAtTheRestoreAndNotBefore) {
  form_->Timer1.SetEnabled(false);
  minimised = MinimisedSteps{&application_, form_};
  const UINT_PTR timer = SetTimer(nullptr, 0, 1000, &MinimisedStep);
  ASSERT_NE(timer, 0U);
  application_.Run(SW_SHOWMINNOACTIVE);
  KillTimer(nullptr, timer);

  EXPECT_TRUE(minimised.iconicWhileWaiting) << "the application waits minimised";
  EXPECT_FALSE(minimised.formShownWhileWaiting) << "the form showed before the restore";
  EXPECT_EQ(minimised.askedWhileWaiting, 0) << "checked while waiting minimised";
  EXPECT_TRUE(minimised.formShownAfterRestore) << "the restore shows the form";
  EXPECT_EQ(minimised.askedAfterRestore, 1) << "checks at the restore: the show event's one";
}

// What the form did with wtsapi32's two calls, through stand-ins that record them.
struct SessionCalls {
  // The first this many registrations are refused, as early in a session, before the terminal
  // service is ready.
  int refusals = 0;
  int refused = 0;
  std::vector<HWND> registered;
  std::vector<DWORD> flags;
  std::vector<HWND> unregistered;
  // Unregistrations that came when their window was gone already.
  int unregisteredGone = 0;
};
SessionCalls sessionCalls;

BOOL WINAPI RecordRegistration(HWND window, DWORD flags) {
  if (sessionCalls.refused < sessionCalls.refusals) {
    ++sessionCalls.refused;
    SetLastError(RPC_S_INVALID_BINDING);
    return FALSE;
  }
  sessionCalls.registered.push_back(window);
  sessionCalls.flags.push_back(flags);
  return TRUE;
}

BOOL WINAPI RecordUnregistration(HWND window) {
  sessionCalls.unregistered.push_back(window);
  if (IsWindow(window) == FALSE) {
    ++sessionCalls.unregisteredGone;
  }
  return TRUE;
}

constexpr SessionApi kRecordedSession{&RecordRegistration, &RecordUnregistration};

// The application with a main window made on the given session calls, shown as the loop shows
// it.
class Registration : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = FakeSystem{};
    sessionCalls = SessionCalls{};
    ASSERT_TRUE(boxes_.Installed());
    application_.Initialize();
    ShowWindow(application_.Handle(), SW_SHOWNA);
  }
  void TearDown() override {
    form_.reset();
    EXPECT_TRUE(boxes_.Boxes().empty()) << "an error box came";
  }

  void Open(const SessionApi& wtsapi32) {
    form_ = std::make_unique<TForm1>(application_, wtsapi32);
    form_->Show(SW_SHOWNORMAL);
    PumpMessages();
  }

  const AnsweredBoxes boxes_;
  TApplication application_{GetModuleHandleW(nullptr)};
  std::unique_ptr<TForm1> form_;
};

// Registered for its own session's changes alone, and unregistered once, while its window is
// still there, however the window goes: closed (the exit button, Esc, Alt+F4 and the close box
// all close it) or with the form at the program's end.
TEST_F(Registration, TheWindowIsRegisteredForItsOwnSessionAndUnregisteredBeforeItGoes) {
  struct Way {
    const char* name;
    bool closedFirst;
  };
  for (const Way way : {Way{"closed", true}, Way{"gone with the form", false}}) {
    SCOPED_TRACE(way.name);
    fake = FakeSystem{};
    sessionCalls = SessionCalls{};
    Open(kRecordedSession);
    const HWND window = form_->Handle();
    EXPECT_EQ(sessionCalls.registered, std::vector<HWND>{window});
    EXPECT_EQ(sessionCalls.flags, std::vector<DWORD>{NOTIFY_FOR_THIS_SESSION});
    EXPECT_TRUE(sessionCalls.unregistered.empty());
    if (way.closedFirst) {
      form_->Close();
      PumpMessages();
      EXPECT_EQ(sessionCalls.unregistered, std::vector<HWND>{window}) << "unregistered on closing";
    }
    form_.reset();
    EXPECT_EQ(sessionCalls.unregistered, std::vector<HWND>{window}) << "unregistered once";
    EXPECT_EQ(sessionCalls.unregisteredGone, 0) << "unregistered after the window had gone";
    EXPECT_EQ(sessionCalls.registered.size(), 1U) << "registered again";
  }
}

// Where the registration is refused, or wtsapi32 cannot be had, the window follows the agent as
// it does without the session's changes: the pace of the front and of behind another window,
// the check at once on coming back. A refused registration is tried again when the user comes
// back, and only a successful one is unregistered.
TEST_F(Registration, WithoutItTheWindowFollowsAsBeforeAndARefusalIsTriedAgain) {
  struct Case {
    const char* name;
    SessionApi wtsapi32;
    int refusals;
    std::size_t registeredAtTheEnd;
  };
  const Case cases[] = {
      {"refused once, at the window's making", kRecordedSession, 1, 1},
      {"refused every time", kRecordedSession, 1000, 0},
      {"no wtsapi32", SessionApi{}, 0, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    fake = FakeSystem{};
    sessionCalls = SessionCalls{};
    sessionCalls.refusals = each.refusals;
    Open(each.wtsapi32);
    EXPECT_EQ(fake.processAsked, 1) << "the show event's check";
    SendMessageW(form_->Handle(), WM_TIMER, TTimer::kId, 0);
    EXPECT_EQ(fake.processAsked, 2) << "a tick in front walks";
    EXPECT_EQ(PaceOf(form_->Timer1), kInFront);
    {
      const WindowInFront other;
      EXPECT_EQ(PaceOf(form_->Timer1), kBehind);
      fake.agentRunning = true;
      SetActiveWindow(form_->Handle());
      PumpMessages();
    }
    EXPECT_EQ(fake.processAsked, 3) << "coming back checks at once";
    EXPECT_STREQ(form_->QzHtmlLabel22->Html() == RunningText() ? "running" : "other", "running");
    EXPECT_EQ(PaceOf(form_->Timer1), kInFront);
    form_.reset();
    EXPECT_EQ(sessionCalls.registered.size(), each.registeredAtTheEnd);
    EXPECT_EQ(sessionCalls.unregistered.size(), each.registeredAtTheEnd)
        << "each successful registration, and only those, unregistered";
  }
}

}  // namespace

const StatusProbes& ProgramProbes() {
  static constexpr StatusProbes kFake{&FakeProcessExists, &FakeIsWindows64};
  return kFake;
}
