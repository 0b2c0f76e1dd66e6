// A window's registration for its session's changes: wtsapi32's own functions from the system
// folder, and each successful registration, and only those, unregistered once.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "StringPrinters.h"
#include "win32/SessionNotifications.h"
#include "win32/SystemLibrary.h"

namespace {

// The stand-ins' record: function pointers cannot capture.
struct Calls {
  BOOL answer = TRUE;
  std::vector<HWND> registered;
  std::vector<DWORD> flags;
  std::vector<HWND> unregistered;
};
Calls calls;

// Stands in for the registration function: it records the window and flags, then answers
// calls.answer.
BOOL WINAPI Register(HWND window, DWORD flags) {
  calls.registered.push_back(window);
  calls.flags.push_back(flags);
  return calls.answer;
}

// Stands in for the unregistration function. It always succeeds, so only the number of calls it
// gets matters.
BOOL WINAPI Unregister(HWND window) {
  calls.unregistered.push_back(window);
  return TRUE;
}

TEST(LoadSessionApi, IsWtsapi32sOwnFromTheSystemFolder) {
  const SessionApi api = LoadSessionApi();
  ASSERT_NE(api.registerNotification, nullptr);
  ASSERT_NE(api.unregisterNotification, nullptr);
  // Non-null only because loading the API left wtsapi32 in the process.
  const HMODULE wtsapi32 = GetModuleHandleW(L"wtsapi32.dll");
  ASSERT_NE(wtsapi32, nullptr);
  EXPECT_TRUE(IsSystemFolderModule(wtsapi32));
  EXPECT_EQ(reinterpret_cast<void (*)()>(api.registerNotification),
            reinterpret_cast<void (*)()>(GetProcAddress(wtsapi32, "WTSRegisterSessionNotification")));
  EXPECT_EQ(reinterpret_cast<void (*)()>(api.unregisterNotification),
            reinterpret_cast<void (*)()>(GetProcAddress(wtsapi32, "WTSUnRegisterSessionNotification")));
}

TEST(SessionNotifications, OnlyASuccessfulRegistrationIsUnregisteredAndOnlyOnce) {
  const auto window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  struct Case {
    const char* name;
    SessionApi api;
    BOOL answer;
    bool registered;
    std::size_t registrations;
  };
  // Expected calls are registrations times 1 when taken and times 2 when refused, since a refused
  // window is asked again. When either function is missing, Register is never called and the
  // answer is false.
  const Case cases[] = {
      {"taken", {&Register, &Unregister}, TRUE, true, 1},
      {"refused", {&Register, &Unregister}, FALSE, false, 1},
      {"no unregistration to be had: not asked", {&Register, nullptr}, TRUE, false, 0},
      {"no registration to be had", {nullptr, &Unregister}, TRUE, false, 0},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    calls = Calls{};
    calls.answer = each.answer;
    {
      SessionNotifications session;
      EXPECT_EQ(session.Register(window, each.api), each.registered);
      EXPECT_EQ(session.Registered(), each.registered);
      // A registered window is not registered twice; a refused one is asked again.
      EXPECT_EQ(session.Register(window, each.api), each.registered);
      EXPECT_EQ(calls.registered.size(), each.registrations * (each.registered ? 1 : 2));
      for (const DWORD flags : calls.flags) {
        EXPECT_EQ(flags, static_cast<DWORD>(NOTIFY_FOR_THIS_SESSION));
      }
      // Called twice, with the destructor after it, yet a taken registration must be unregistered
      // exactly once and a refused one never.
      session.Unregister();
      session.Unregister();
    }
    EXPECT_EQ(calls.unregistered,
              each.registered ? std::vector<HWND>{window} : std::vector<HWND>{})
        << "the unregistrations, the destructor's included";
  }
}

TEST(SessionNotifications, TheDestructorUnregisters) {
  const auto window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x1234));
  calls = Calls{};
  {
    SessionNotifications session;
    // Registration only; leaving the scope alone must produce the single unregistration.
    ASSERT_TRUE(session.Register(window, SessionApi{&Register, &Unregister}));
  }
  EXPECT_EQ(calls.unregistered, std::vector<HWND>{window});
}

}  // namespace
