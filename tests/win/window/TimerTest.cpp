// The window layer's timer: carried by its form's window and found there, never by reading the
// id the system hands back as an address. A form carries one timer at most; its interval
// changes while it runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "StringPrinters.h"
#include "MessagePump.h"
#include "framework/forms/win/Application.h"
#include "framework/forms/win/ExtCtrls.h"
#include "framework/forms/win/Form.h"

namespace {

constexpr FormDesign kDesign{L"TTimerForm",          L"timer",        10, 10, 200, 100,
                             {L"Tahoma", -16}};

class Timer : public ::testing::Test {
 protected:
  void SetUp() override {
    application_.Initialize();
    form_ = std::make_unique<TForm>(application_, kDesign);
  }

  TApplication application_{GetModuleHandleW(nullptr)};
  std::unique_ptr<TForm> form_;
};

TEST_F(Timer, AFormCarriesOneTimerAtMost) {
  const TTimer first(*form_, USER_TIMER_MAXIMUM);
  try {
    TTimer second(*form_, 10);
    ADD_FAILURE() << "a second timer was made";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "TTimer: its form carries a timer already");
  }
  EXPECT_EQ(form_->Timer(), &first) << "the first keeps its window";
}

TEST_F(Timer, TicksThroughItsFormsWindowUntilDisabled) {
  TTimer timer(*form_, 10);
  int ticks = 0;
  timer.OnTimer = [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  PumpMessagesFor(300);
  EXPECT_GT(ticks, 0) << "no tick reached the handler";

  // A tick already in the queue when the timer stops runs nothing.
  timer.SetEnabled(false);
  const int stopped = ticks;
  PostMessageW(form_->Handle(), WM_TIMER, TTimer::kId, 0);
  PumpMessagesFor(100);
  EXPECT_EQ(ticks, stopped) << "a disabled timer ran its handler";

  timer.SetEnabled(true);
  PumpMessagesFor(300);
  EXPECT_GT(ticks, stopped) << "enabled again, it ticks again";
}

// The interval changes as the window's pace does: a new one starts at once, 0 stops the ticks
// and leaves the timer enabled, and a disabled timer stays quiet whatever its interval.
TEST_F(Timer, ANewIntervalTakesAtOnceAndZeroStopsTheTicks) {
  TTimer timer(*form_, USER_TIMER_MAXIMUM);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  PumpMessagesFor(200);
  ASSERT_EQ(ticks, 0) << "the longest interval ticked";

  timer.SetInterval(10);
  EXPECT_EQ(timer.Interval(), 10U);
  PumpMessagesFor(300);
  EXPECT_GT(ticks, 0) << "the new interval did not take";

  timer.SetInterval(0);
  const int stopped = ticks;
  PostMessageW(form_->Handle(), WM_TIMER, TTimer::kId, 0);
  PumpMessagesFor(200);
  EXPECT_EQ(ticks, stopped) << "a timer of interval 0 ticked";
  EXPECT_TRUE(timer.Enabled());

  timer.SetEnabled(false);
  timer.SetInterval(10);
  PumpMessagesFor(200);
  EXPECT_EQ(ticks, stopped) << "a disabled timer ticked at its new interval";
  timer.SetEnabled(true);
  PumpMessagesFor(300);
  EXPECT_GT(ticks, stopped) << "enabled again, it ticks at its interval";
}

TEST_F(Timer, ATickOfAnotherIdIsTheWindowClasssOwn) {
  TTimer timer(*form_, USER_TIMER_MAXIMUM);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  SendMessageW(form_->Handle(), WM_TIMER, TTimer::kId + 1, 0);
  EXPECT_EQ(ticks, 0) << "another id's tick ran the timer's handler";
  SendMessageW(form_->Handle(), WM_TIMER, TTimer::kId, 0);
  EXPECT_EQ(ticks, 1) << "its own id's tick";
}

}  // namespace
