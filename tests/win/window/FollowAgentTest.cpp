// The status following the agent while the main window is open: the timer's re-check and the
// one at activation, a label that changes only with the answer, the edition asked once, an
// edition error that shows no box, and a focused link that goes with the missing text.
#include <oleacc.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "AnsweredBoxes.h"
#include "MainWindow.h"
#include "WinEventRecorder.h"
#include "framework/forms/win/Application.h"
#include "ui/Unit1.h"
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

void Pump() {
  PumpUntil([] { return false; }, 0);
}

class FollowAgent : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = FakeSystem{};
    ASSERT_TRUE(boxes_.Installed());
    application_.Initialize();
  }
  void TearDown() override { form_.reset(); }

  void Open() {
    form_ = std::make_unique<TForm1>(application_);
    form_->Show(SW_SHOWNORMAL);
    Pump();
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
  TApplication application_{GetModuleHandleW(nullptr)};
  std::unique_ptr<TForm1> form_;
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
  Pump();
  EXPECT_FALSE(invalidated) << "the same answer repainted the label";
  EXPECT_TRUE(events.Events().empty()) << "the same answer was announced as a new text";
  EXPECT_STREQ(Shown(), "missing, 64-bit");

  // And both are seen when the answer changes.
  fake.agentRunning = true;
  EXPECT_TRUE(ShowsWithinTicks("running"));
  Pump();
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
  const MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {0, 0}};
  ASSERT_TRUE(form_->PreTranslateMessage(tab));
  Pump();
  ASSERT_EQ(GetFocus(), form_->GroupBox1->Handle())
      << "the link has the focus, in the window that holds it";
  fake.agentRunning = true;
  ASSERT_TRUE(ShowsWithinTicks("running"));
  EXPECT_EQ(GetFocus(), form_->BitBtn2->Handle());
  ComPtr<IAccessible> object;
  ASSERT_EQ(AccessibleObjectFromWindow(form_->GroupBox1->Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                       IID_IAccessible, object.ReceiveVoid()),
            S_OK);
  VARIANT focus{};
  EXPECT_EQ(object->get_accFocus(&focus), S_OK);
  EXPECT_EQ(focus.vt, VT_EMPTY) << "no part of the label reports the focus";
}

TEST_F(FollowAgent, ActivationChecksAtOnceButNotWithTheShowEventsOwnCheck) {
  Open();
  form_->Timer1.SetEnabled(false);
  SetActiveWindow(form_->Handle());
  Pump();
  EXPECT_EQ(fake.processAsked, 1) << "the first activation comes with the show event's check";

  // The user goes to another window, installs the agent and comes back.
  const HWND other = CreateWindowExW(0, L"STATIC", L"elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 10,
                                     10, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  Pump();
  fake.agentRunning = true;
  SetActiveWindow(form_->Handle());
  Pump();
  EXPECT_STREQ(Shown(), "running") << "with no timer, the activation brought the answer";
  DestroyWindow(other);
}

TEST_F(FollowAgent, MinimisedNothingRunsAndTheRestoreChecks) {
  Open();
  ShowWindow(form_->Handle(), SW_MINIMIZE);
  Pump();
  fake.agentRunning = true;
  const int asked = fake.processAsked;
  PumpUntil([] { return false; }, kWithinTicks);
  EXPECT_EQ(fake.processAsked, asked) << "a check ran while the window was minimised";
  EXPECT_STREQ(Shown(), "missing, 64-bit");
  form_->Timer1.SetEnabled(false);
  ShowWindow(form_->Handle(), SW_RESTORE);
  Pump();
  EXPECT_STREQ(Shown(), "running") << "the restore brought the answer";
}

}  // namespace

const StatusProbes& ProgramProbes() {
  static constexpr StatusProbes kFake{&FakeProcessExists, &FakeIsWindows64};
  return kFake;
}
