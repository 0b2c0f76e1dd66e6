// The application's error box and its message loop: a box that can be found again whenever it
// comes and holds what lies under it, a loop that does not end quietly when the system fails it,
// and one form.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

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

// A visit to the error box from within its own loop, as the user makes one: the application's
// window activated (its taskbar entry does that), then Enter where the keyboard is. Run by a
// thread timer, whose ticks the box's loop dispatches.
struct BoxVisit {
  HWND form = nullptr;
  HWND application = nullptr;
  HWND box = nullptr;
  HWND activeAfter = nullptr;
  HWND focusAfter = nullptr;
  bool focusInBox = false;
  bool answeredForEnter = false;  // Enter did nothing: the visit answered the box itself
  int ticks = 0;
  int step = 0;
};
BoxVisit* visit = nullptr;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  if (GetClassNameW(window, className, 16) != 0 && std::wstring_view(className) == L"#32770" &&
      IsWindowVisible(window) != FALSE && GetWindow(window, GW_OWNER) == visit->form) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

void CALLBACK VisitTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
  BoxVisit& v = *visit;
  // Bounded: a box that does not take Enter is answered all the same, and the suite goes on.
  if (++v.ticks > 300) {
    KillTimer(nullptr, timer);
    if (v.box != nullptr && IsWindow(v.box) != FALSE) {
      v.answeredForEnter = true;
      PostMessageW(v.box, WM_COMMAND, IDOK, 0);
    }
    return;
  }
  switch (v.step) {
    case 0:
      if (v.form != nullptr) {
        EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&v.box));
      }
      if (v.box != nullptr) {
        SetActiveWindow(v.application);
        v.step = 1;
      }
      return;
    case 1:
      v.activeAfter = GetActiveWindow();
      v.focusAfter = GetFocus();
      v.focusInBox = v.focusAfter == v.box || IsChild(v.box, v.focusAfter) != FALSE;
      PostMessageW(v.focusAfter, WM_KEYDOWN, VK_RETURN, 0x001C0001);
      PostMessageW(v.focusAfter, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001));
      v.step = 2;
      return;
    default:
      // The box's loop ends with the box: the ticks come no more once Enter answered it.
      return;
  }
}

// A stand-in for the system's answer while the box is up, as Microsoft's page gives it: the box,
// the popup the form last had active; it also records that the form is what is asked about.
std::vector<HWND> popupAskedFor;
HWND WINAPI DocumentedLastActivePopup(HWND owner) {
  popupAskedFor.push_back(owner);
  return visit != nullptr && visit->box != nullptr ? visit->box : owner;
}

TEST(ErrorBox, TakesTheKeyboardWhenTheUserComesBackToTheProgram) {
  struct PopupCase {
    const char* name;
    decltype(&::GetLastActivePopup) lastActivePopup;
  };
  const PopupCase cases[] = {
      {"the system's answer", &::GetLastActivePopup},
      {"the documented answer, the box", &DocumentedLastActivePopup},
  };
  for (const PopupCase& c : cases) {
    SCOPED_TRACE(c.name);
    popupAskedFor.clear();
    TApplication application(GetModuleHandleW(nullptr));
    application.Initialize();
    TForm1* form = nullptr;
    application.CreateForm(form);
    BoxVisit v;
    v.form = form->Handle();
    v.application = application.Handle();
    visit = &v;
    bool failed = false;
    // Once: the form's activation again as the box goes must not bring another.
    form->OnActivate = [&failed](TObject*) {
      if (!std::exchange(failed, true)) {
        throw pcsc::Error("FormActivate: fails");
      }
    };
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &VisitTheBox);
    ASSERT_NE(timer, 0U);
    application.Run(SW_SHOWNORMAL, MessageLoopApi{&Quits, c.lastActivePopup});
    KillTimer(nullptr, timer);
    visit = nullptr;
    ASSERT_NE(v.box, nullptr) << "the error box came, owned by the form";
    EXPECT_EQ(v.activeAfter, v.box) << "the box is the active window again";
    EXPECT_TRUE(v.focusInBox) << "the keyboard is in the box, not in window " << v.focusAfter
                              << " (the application's is " << v.application << ")";
    EXPECT_FALSE(v.answeredForEnter) << "Enter answers the box";
    EXPECT_EQ(IsWindow(v.box), FALSE) << "the box has gone";
    if (c.lastActivePopup == &DocumentedLastActivePopup) {
      EXPECT_NE(std::find(popupAskedFor.begin(), popupAskedFor.end(), v.form),
                popupAskedFor.end())
          << "the system is asked which popup the form last had active";
    }
  }
}

}  // namespace
