// The application's error box and its message loop: a box that can be found again whenever it
// comes, and a loop that does not end quietly when the system fails it.
#include <windows.h>

#include <gtest/gtest.h>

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
    application.Run(kQuitsAtOnce);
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
    const AnsweredBoxes boxes;
    ASSERT_TRUE(boxes.Installed());
    c.raise(application);
    ASSERT_EQ(boxes.Boxes().size(), 1U) << "one error box";
    const AnsweredBox& box = boxes.Boxes()[0];
    if (c.ownedByTheApplication) {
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
    application.Run(kFailsAtOnce);
    ADD_FAILURE() << "Run returned as if the program had been closed";
  } catch (const pcsc::Error& error) {
    EXPECT_STREQ(error.what(), "TApplication: cannot get the next message");
  }
}

}  // namespace
