// The kernel handle wrapper closes each real handle exactly once and never takes either of the
// system's "no handle" values for one.
#include <gtest/gtest.h>

#include <utility>

#include <windows.h>

#include "StringPrinters.h"
#include "HandleCount.h"
#include "win32/ScopedWin.h"

namespace {

HANDLE NewEvent() { return ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }

// True while `handle` is open in this process.
bool IsOpen(HANDLE handle) {
  DWORD flags = 0;
  return ::GetHandleInformation(handle, &flags) != FALSE;
}

TEST(ScopedHandle, OwnsRealHandlesOnlyAndClosesThemWhenItGoes) {
  struct Case {
    const char* name;
    HANDLE (*make)();
    bool owns;
  } const cases[] = {
      {"null", [] { return HANDLE{nullptr}; }, false},
      {"INVALID_HANDLE_VALUE", [] { return INVALID_HANDLE_VALUE; }, false},
      {"an event", &NewEvent, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const long before = HandlesInSystemTable();
    ASSERT_GT(before, 0) << "the system handle table cannot be read";
    {
      const ScopedHandle handle(c.make());
      EXPECT_EQ(static_cast<bool>(handle), c.owns) << c.name;
      EXPECT_EQ(HandlesInSystemTable(), before + (c.owns ? 1 : 0)) << c.name;
    }
    EXPECT_EQ(HandlesInSystemTable(), before) << c.name << " after the wrapper went";
  }
}

TEST(ScopedHandle, ResetClosesTheOldHandleAndKeepsTheNewOne) {
  ScopedHandle handle(NewEvent());
  const HANDLE first = handle.get();
  ASSERT_TRUE(IsOpen(first));

  const HANDLE second = NewEvent();
  handle.reset(second);
  EXPECT_FALSE(IsOpen(first)) << "the replaced handle is closed";
  EXPECT_TRUE(IsOpen(second)) << "the new one is kept";
  EXPECT_EQ(handle.get(), second);

  // A failed CreateFile or snapshot stored over a real handle: the real one is closed and the
  // wrapper then owns nothing.
  handle.reset(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(IsOpen(second));
  EXPECT_FALSE(handle);
}

TEST(ScopedHandle, ReceiveClosesWhatWasHeldAndOwnsWhatComesBack) {
  const long before = HandlesInSystemTable();
  ASSERT_GT(before, 0) << "the system handle table cannot be read";
  {
    ScopedHandle reading(NewEvent());
    ScopedHandle writing;
    ASSERT_TRUE(::CreatePipe(reading.Receive(), writing.Receive(), nullptr, 0));
    EXPECT_TRUE(reading) << "reading end";
    EXPECT_TRUE(writing) << "writing end";
    // Counted, not looked up: the pipe may well reuse the event's handle value.
    EXPECT_EQ(HandlesInSystemTable(), before + 2)
        << "both ends of the pipe, and the event held before Receive closed";
  }
  EXPECT_EQ(HandlesInSystemTable(), before) << "both ends closed";
}

TEST(ScopedHandle, MovingHandsTheHandleOverSoItIsClosedOnce) {
  const long before = HandlesInSystemTable();
  ASSERT_GT(before, 0) << "the system handle table cannot be read";
  {
    ScopedHandle from(NewEvent());
    const HANDLE event = from.get();
    ScopedHandle to(std::move(from));
    // The moved-from state is what this case is about.
    EXPECT_FALSE(from) << "moved-from";  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(to.get(), event);

    ScopedHandle other(NewEvent());
    const HANDLE replaced = other.get();
    other = std::move(to);
    EXPECT_FALSE(IsOpen(replaced)) << "move assignment closes the handle it replaces";
    EXPECT_EQ(other.get(), event);
    EXPECT_TRUE(IsOpen(event));
  }
  EXPECT_EQ(HandlesInSystemTable(), before);
}

}  // namespace
