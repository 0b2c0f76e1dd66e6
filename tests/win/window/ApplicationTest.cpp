// The application's error box and its message loop: a box that can be found again whenever it
// comes and holds what lies under it, a loop that does not end quietly when the system fails it,
// and one form.
#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

#include "StringPrinters.h"
#include "AnsweredBoxes.h"
#include "core/Error.h"
#include "framework/forms/win/Application.h"
#include "ui/Unit1.h"

namespace {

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

// The loop's stand-ins for GetMessageW: one that ends it at once, one the system fails.
BOOL WINAPI Quits(LPMSG message, HWND, UINT, UINT) {
  *message = MSG{};
  message->message = WM_QUIT;
  return 0;
}
BOOL WINAPI Fails(LPMSG, HWND, UINT, UINT) {
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return -1;
}
constexpr MessageLoopApi kQuitsAtOnce{&Quits};
constexpr MessageLoopApi kFailsAtOnce{&Fails};

// As WinMain runs the program: what escapes before or from the loop goes to the error box.
void RunAsWinMainDoes(TApplication& application, void (*prepare)(TForm1& form)) {
  try {
    application.Initialize();
    TForm1* form = nullptr;
    application.CreateForm(form);
    prepare(*form);
    application.Run(SW_SHOWNORMAL, kQuitsAtOnce);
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
    const AnsweredBoxes boxes;
    ASSERT_TRUE(boxes.Installed());
    c.raise(application);
    ASSERT_EQ(boxes.Boxes().size(), 1U) << "one error box";
    const AnsweredBox& box = boxes.Boxes()[0];
    if (c.owner == Owner::kForm) {
      ASSERT_NE(application.MainForm(), nullptr);
      const HWND form = application.MainForm()->Handle();
      EXPECT_EQ(box.owner, form) << "owned by the form";
      EXPECT_TRUE(box.Disabled(form)) << "the form takes no input under the box";
    } else if (c.owner == Owner::kApplication) {
      EXPECT_EQ(box.owner, application.Handle()) << "modal to the program";
      EXPECT_TRUE(box.ownerVisible) << "its owner carries the taskbar entry";
    } else {
      EXPECT_EQ(box.owner, nullptr)
          << "owned by a window that is " << (box.ownerVisible ? "shown" : "hidden")
          << ": the box has no taskbar entry";
    }
  }
}

TEST(MessageLoop, AFailingGetMessageIsAnErrorNotTheEnd) {
  TApplication application(GetModuleHandleW(nullptr));
  application.Initialize();
  TForm1* form = nullptr;
  application.CreateForm(form);
  try {
    application.Run(SW_SHOWNORMAL, kFailsAtOnce);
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
