// The application's error box and its message loop: a box that can be found again whenever it
// comes, and a loop that does not end quietly when the system fails it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>

#include "core/Error.h"
#include "framework/forms/win/Application.h"
#include "ui/Unit1.h"

namespace {

// The first dialog the thread makes (a message box is one), answered with OK as soon as it is
// active, and who owned it then.
class AnsweredBox {
 public:
  AnsweredBox() {
    box_ = nullptr;
    owner_ = nullptr;
    ownerVisible_ = false;
    hook_ = SetWindowsHookExW(WH_CBT, &Watch, nullptr, GetCurrentThreadId());
  }
  ~AnsweredBox() { UnhookWindowsHookEx(hook_); }
  AnsweredBox(const AnsweredBox&) = delete;
  AnsweredBox& operator=(const AnsweredBox&) = delete;

  bool Installed() const { return hook_ != nullptr; }
  bool Came() const { return box_ != nullptr; }
  HWND Owner() const { return owner_; }
  bool OwnerVisible() const { return ownerVisible_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    if (code == HCBT_ACTIVATE && box_ == nullptr && GetClassNameW(window, className, 16) != 0 &&
        std::wstring_view(className) == L"#32770") {
      box_ = window;
      owner_ = GetWindow(window, GW_OWNER);
      ownerVisible_ = IsWindowVisible(owner_) != FALSE;
      PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline HWND box_ = nullptr;
  static inline HWND owner_ = nullptr;
  static inline bool ownerVisible_ = false;
  HHOOK hook_ = nullptr;
};

LRESULT CALLBACK Foreign(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// The form's window class registered by another part of the process for as long as this lasts,
// so that the form cannot be made.
class TakenClass {
 public:
  explicit TakenClass(const wchar_t* name) : name_(name) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Foreign;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = name_;
    taken_ = RegisterClassExW(&windowClass) != 0;
  }
  ~TakenClass() { UnregisterClassW(name_, GetModuleHandleW(nullptr)); }
  TakenClass(const TakenClass&) = delete;
  TakenClass& operator=(const TakenClass&) = delete;
  bool Taken() const { return taken_; }

 private:
  const wchar_t* name_;
  bool taken_ = false;
};

// The loop's stand-ins for GetMessageW.
BOOL WINAPI Quits(LPMSG message, HWND, UINT, UINT) {
  *message = MSG{};
  message->message = WM_QUIT;
  return 0;
}
BOOL WINAPI Fails(LPMSG, HWND, UINT, UINT) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return -1;
}

// As WinMain runs the program: what escapes before or from the loop goes to the error box.
void RunAsWinMainDoes(TApplication& application, void (*prepare)(TForm1& form)) {
  try {
    application.Initialize();
    TForm1* form = nullptr;
    application.CreateForm(form);
    prepare(*form);
    application.GetNextMessage = &Quits;
    application.Run();
  } catch (const std::exception& error) {
    application.ShowException(&error);
  }
}

TEST(ErrorBox, HasAVisibleOwnerOrNoneSoItCanBeFoundAgain) {
  struct BoxCase {
    const char* name;
    void (*raise)(TApplication& application);
    bool ownedByTheApplication;  // otherwise by nothing
  };
  const BoxCase cases[] = {
      {"before the application's window is made (its class taken)",
       [](TApplication& application) {
         const pcsc::Error error("before its window");
         application.ShowException(&error);
       },
       false},
      {"the form cannot be made, its window class taken",
       [](TApplication& application) {
         const TakenClass taken(L"TForm1");
         ASSERT_TRUE(taken.Taken());
         RunAsWinMainDoes(application, [](TForm1&) { FAIL() << "the form was made"; });
       },
       false},
      {"the show handler fails as the loop starts",
       [](TApplication& application) {
         RunAsWinMainDoes(application, [](TForm1& form) {
           form.OnShow = [](TObject*) { throw pcsc::Error("FormShow: fails"); };
         });
       },
       true},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    TApplication application(GetModuleHandleW(nullptr));
    const AnsweredBox box;
    ASSERT_TRUE(box.Installed());
    c.raise(application);
    ASSERT_TRUE(box.Came()) << "no error box";
    if (c.ownedByTheApplication) {
      EXPECT_EQ(box.Owner(), application.Handle()) << "modal to the program";
      EXPECT_TRUE(box.OwnerVisible()) << "its owner carries the taskbar entry";
    } else {
      EXPECT_EQ(box.Owner(), nullptr)
          << "owned by a window that is " << (box.OwnerVisible() ? "shown" : "hidden")
          << ": the box has no taskbar entry";
    }
  }
}

TEST(MessageLoop, AFailingGetMessageIsAnErrorNotTheEnd) {
  TApplication application(GetModuleHandleW(nullptr));
  application.Initialize();
  TForm1* form = nullptr;
  application.CreateForm(form);
  application.GetNextMessage = &Fails;
  try {
    application.Run();
    ADD_FAILURE() << "Run returned as if the program had been closed";
  } catch (const pcsc::Error& error) {
    EXPECT_STREQ(error.what(), "TApplication: cannot get the next message");
  }
}

}  // namespace
