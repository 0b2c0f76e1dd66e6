// The application's error box and its message loop: a box that can be found again whenever it
// comes and holds what lies under it, a loop that does not end quietly when the system fails it,
// and one form.
#include <windows.h>

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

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
    ownerEnabled_ = false;
    hook_ = SetWindowsHookExW(WH_CBT, &Watch, nullptr, GetCurrentThreadId());
  }
  ~AnsweredBox() { UnhookWindowsHookEx(hook_); }
  AnsweredBox(const AnsweredBox&) = delete;
  AnsweredBox& operator=(const AnsweredBox&) = delete;

  bool Installed() const { return hook_ != nullptr; }
  bool Came() const { return box_ != nullptr; }
  HWND Owner() const { return owner_; }
  bool OwnerVisible() const { return ownerVisible_; }
  bool OwnerEnabled() const { return ownerEnabled_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
    const auto window = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    if (code == HCBT_ACTIVATE && box_ == nullptr && GetClassNameW(window, className, 16) != 0 &&
        std::wstring_view(className) == L"#32770") {
      box_ = window;
      owner_ = GetWindow(window, GW_OWNER);
      ownerVisible_ = IsWindowVisible(owner_) != FALSE;
      ownerEnabled_ = IsWindowEnabled(owner_) != FALSE;
      PostMessageW(window, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }

  static inline HWND box_ = nullptr;
  static inline HWND owner_ = nullptr;
  static inline bool ownerVisible_ = false;
  static inline bool ownerEnabled_ = false;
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
    application.Run(SW_SHOWNORMAL);
  } catch (const std::exception& error) {
    application.ShowException(&error);
  }
}

// Owned by the form while it is shown, which the box then disables (MessageBox disables its
// owner alone, and the form is no child of the application's window); by the application's
// window while that alone is shown; and by none before, when that is hidden.
TEST(ErrorBox, HasAVisibleOwnerOrNoneSoItCanBeFoundAgain) {
  enum class Owner { kNone, kApplication, kForm };
  struct BoxCase {
    const char* name;
    void (*raise)(TApplication& application);
    Owner owner;
  };
  const BoxCase cases[] = {
      {"before the application's window is made (its class taken)",
       [](TApplication& application) {
         const pcsc::Error error("before its window");
         application.ShowException(&error);
       },
       Owner::kNone},
      {"the form cannot be made, its window class taken",
       [](TApplication& application) {
         const TakenClass taken(L"TForm1");
         ASSERT_TRUE(taken.Taken());
         RunAsWinMainDoes(application, [](TForm1&) { FAIL() << "the form was made"; });
       },
       Owner::kNone},
      {"the show handler fails as the loop starts",
       [](TApplication& application) {
         RunAsWinMainDoes(application, [](TForm1& form) {
           form.OnShow = [](TObject*) { throw pcsc::Error("FormShow: fails"); };
         });
       },
       Owner::kApplication},
      {"a handler fails while the form is shown (its first activation)",
       [](TApplication& application) {
         RunAsWinMainDoes(application, [](TForm1& form) {
           form.OnActivate = [](TObject*) {
             // Once: the form's activation again as the box goes must not bring another.
             static bool failed = false;
             if (!std::exchange(failed, true)) {
               throw pcsc::Error("FormActivate: fails");
             }
           };
         });
       },
       Owner::kForm},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    TApplication application(GetModuleHandleW(nullptr));
    const AnsweredBox box;
    ASSERT_TRUE(box.Installed());
    c.raise(application);
    ASSERT_TRUE(box.Came()) << "no error box";
    if (c.owner == Owner::kForm) {
      ASSERT_NE(application.MainForm(), nullptr);
      EXPECT_EQ(box.Owner(), application.MainForm()->Handle()) << "owned by the form";
      EXPECT_FALSE(box.OwnerEnabled()) << "the form takes no input under the box";
    } else if (c.owner == Owner::kApplication) {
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
    application.Run(SW_SHOWNORMAL);
    ADD_FAILURE() << "Run returned as if the program had been closed";
  } catch (const pcsc::Error& error) {
    EXPECT_STREQ(error.what(), "TApplication: cannot get the next message");
  }
}

TEST(Application, MakesOneForm) {
  TApplication application(GetModuleHandleW(nullptr));
  application.Initialize();
  TForm1* form = nullptr;
  application.CreateForm(form);
  EXPECT_EQ(application.MainForm(), form);
  TForm1* second = nullptr;
  try {
    application.CreateForm(second);
    ADD_FAILURE() << "a second form was made";
  } catch (const pcsc::Error& error) {
    EXPECT_STREQ(error.what(), "TApplication: one form only");
  }
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(application.MainForm(), form) << "the form stays the main form";
}

}  // namespace
