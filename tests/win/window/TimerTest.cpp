// The window layer's timer: carried by its owner's window and found there, never by reading the
// id the system hands back as an address. An owner without such a window is refused, since the
// system would make up a timer of the thread for it, whose first tick reached nothing of ours.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "StringPrinters.h"
#include "MessagePump.h"
#include "framework/forms/win/Application.h"
#include "framework/forms/win/ExtCtrls.h"
#include "framework/forms/win/Form.h"
#include "framework/forms/win/StdCtrls.h"

namespace {

constexpr FormDesign kDesign{L"TTimerForm",          L"timer",        10, 10, 200, 100,
                             {L"Tahoma", -16}};
constexpr ControlDesign kRows[] = {
    {"Box", &TGroupBox::Create, nullptr, {5, 5, 90, 80}, L"box", 0},
    {"Button", &TBitBtn::Create, nullptr, {100, 5, 90, 30}, L"button", 1},
};

// A form whose window carries a timer, with a group box and a button that carry none.
class TTimerForm : public TForm {
 public:
  explicit TTimerForm(TApplication& application) : TForm(application, kDesign), timer(*this, 10) {
    CreateControls(kRows);
    box = &Component<TGroupBox>("Box");
    button = &Component<TBitBtn>("Button");
    timer.SetEnabled(false);
  }
  TTimer timer;
  TGroupBox* box = nullptr;
  TBitBtn* button = nullptr;
};

class Timer : public ::testing::Test {
 protected:
  void SetUp() override {
    application_.Initialize();
    form_ = std::make_unique<TTimerForm>(application_);
  }

  TApplication application_{GetModuleHandleW(nullptr)};
  std::unique_ptr<TTimerForm> form_;
};

TEST_F(Timer, AnOwnerWithoutAFreeWindowOfTheLayerIsRefused) {
  TWinControl windowless(nullptr, DesignRect{0, 0, 10, 10});
  struct Case {
    const char* name;
    TWinControl& owner;
  };
  const Case cases[] = {
      {"an owner without a window", windowless},
      {"a button, whose window keeps the system's own procedure", *form_->button},
      {"the form, whose window carries its timer already", *form_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      TTimer timer(c.owner, 10);
      ADD_FAILURE() << c.name << ": the timer was made";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "TTimer: no free window of ours to carry it") << c.name;
    }
  }
  // Any timer the system made up for one of them ticks in here.
  PumpMessagesFor(100);
}

TEST_F(Timer, TicksThroughItsWindowUntilDisabled) {
  TTimer timer(*form_->box, 10);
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
  PostMessageW(form_->box->Handle(), WM_TIMER, TTimer::kId, 0);
  PumpMessagesFor(100);
  EXPECT_EQ(ticks, stopped) << "a disabled timer ran its handler";

  timer.SetEnabled(true);
  PumpMessagesFor(300);
  EXPECT_GT(ticks, stopped) << "enabled again, it ticks again";
}

TEST_F(Timer, ATickOfAnotherIdIsTheWindowClasssOwn) {
  TTimer timer(*form_->box, USER_TIMER_MAXIMUM);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) { ++ticks; };
  SendMessageW(form_->box->Handle(), WM_TIMER, TTimer::kId + 1, 0);
  EXPECT_EQ(ticks, 0) << "another id's tick ran the timer's handler";
  SendMessageW(form_->box->Handle(), WM_TIMER, TTimer::kId, 0);
  EXPECT_EQ(ticks, 1) << "its own id's tick";
}

}  // namespace
