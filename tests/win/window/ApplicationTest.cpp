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
// window activated (its taskbar entry does that), then Enter where the keyboard is; before it,
// a return while the box is disabled. Run by a thread timer, whose ticks the box's loop
// dispatches.
struct BoxVisit {
  HWND application = nullptr;
  HWND box = nullptr;
  HWND boxOwner = nullptr;
  HWND activeWhileDisabled = nullptr;
  HWND activeAfter = nullptr;
  HWND focusAfter = nullptr;
  bool focusInBox = false;
  bool answeredForEnter = false;  // Enter did nothing: the visit answered the box itself
  ULONGLONG deadline = 0;
  int step = 0;
};
BoxVisit* visit = nullptr;

bool IsMessageBox(HWND window) {
  wchar_t className[16] = {};
  return GetClassNameW(window, className, 16) != 0 && std::wstring_view(className) == L"#32770" &&
         IsWindowVisible(window) != FALSE;
}

// Any box of the thread, whoever owns it: a box with the wrong owner must fail the checks, not
// be waited for.
BOOL CALLBACK FindBox(HWND window, LPARAM found) {
  if (IsMessageBox(window)) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK AnswerBox(HWND window, LPARAM) {
  if (IsMessageBox(window)) {
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

void CALLBACK VisitTheBox(HWND, UINT, UINT_PTR, DWORD) {
  BoxVisit& v = *visit;
  // Bounded: a box that does not take Enter, or that the visit never found, is answered all
  // the same, every box of the thread, and the suite goes on.
  if (GetTickCount64() > v.deadline) {
    v.answeredForEnter = true;
    EnumThreadWindows(GetCurrentThreadId(), &AnswerBox, 0);
    return;
  }
  switch (v.step) {
    case 0:
      EnumThreadWindows(GetCurrentThreadId(), &FindBox, reinterpret_cast<LPARAM>(&v.box));
      if (v.box != nullptr) {
        v.boxOwner = GetWindow(v.box, GW_OWNER);
        // First a return whose box is disabled before the loop gets to the handing on: no
        // window that takes no input is made the active one.
        SetActiveWindow(v.application);
        EnableWindow(v.box, FALSE);
        v.step = 1;
      }
      return;
    case 1:
      v.activeWhileDisabled = GetActiveWindow();
      // The box back as it came, in front; then the user's return.
      EnableWindow(v.box, TRUE);
      SetActiveWindow(v.box);
      v.step = 2;
      return;
    case 2:
      SetActiveWindow(v.application);
      v.step = 3;
      return;
    case 3:
      v.activeAfter = GetActiveWindow();
      v.focusAfter = GetFocus();
      v.focusInBox = v.focusAfter == v.box || IsChild(v.box, v.focusAfter) != FALSE;
      PostMessageW(v.focusAfter, WM_KEYDOWN, VK_RETURN, 0x001C0001);
      PostMessageW(v.focusAfter, WM_KEYUP, VK_RETURN, static_cast<LPARAM>(0xC01C0001));
      v.step = 4;
      return;
    default:
      // The box's loop ends with the box: the ticks come no more once Enter answered it.
      return;
  }
}

// A stand-in for the system's last active popup that answers as Microsoft's page for
// GetLastActivePopup says: the window itself when it is owned by another window, when it was
// the window active last, or when it owns no popup; otherwise the popup it had active last,
// the box. It records what it is asked about.
std::vector<HWND> popupAskedFor;
HWND WINAPI DocumentedLastActivePopup(HWND window) {
  popupAskedFor.push_back(window);
  // The box's owner, or the owner of that (the form's, the application's window).
  const bool ownsTheBox = visit != nullptr && visit->box != nullptr &&
                          (visit->boxOwner == window ||
                           GetWindow(visit->boxOwner, GW_OWNER) == window);
  if (GetWindow(window, GW_OWNER) != nullptr || GetActiveWindow() == window || !ownsTheBox) {
    return window;
  }
  return visit->box;
}

TEST(ErrorBox, TakesTheKeyboardWhenTheUserComesBackToTheProgram) {
  enum class Owner { kApplication, kForm };
  struct BoxCase {
    const char* name;
    Owner owner;
    decltype(&::GetLastActivePopup) lastActivePopup;
  };
  const BoxCase cases[] = {
      {"the start-up box, the system's answer", Owner::kApplication, &::GetLastActivePopup},
      {"the start-up box, the documented answer", Owner::kApplication, &DocumentedLastActivePopup},
      {"a box over the form, the system's answer", Owner::kForm, &::GetLastActivePopup},
      {"a box over the form, the documented answer", Owner::kForm, &DocumentedLastActivePopup},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    popupAskedFor.clear();
    TApplication application(GetModuleHandleW(nullptr));
    application.Initialize();
    TForm1* form = nullptr;
    application.CreateForm(form);
    BoxVisit v;
    v.application = application.Handle();
    v.deadline = GetTickCount64() + 20000;
    visit = &v;
    // Once: showing or activating the form again as the box goes must not bring another.
    bool failed = false;
    const auto failOnce = [&failed](TObject*) {
      if (!std::exchange(failed, true)) {
        throw pcsc::Error("IsWindows64: bad process handle");
      }
    };
    if (c.owner == Owner::kApplication) {
      // The show event's error comes before the form is visible: the box is owned by the
      // application's window, as in the program whose edition check fails.
      form->OnShow = failOnce;
    } else {
      form->OnActivate = failOnce;
    }
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &VisitTheBox);
    ASSERT_NE(timer, 0U);
    application.Run(SW_SHOWNORMAL, MessageLoopApi{&Quits, c.lastActivePopup});
    KillTimer(nullptr, timer);
    visit = nullptr;
    ASSERT_NE(v.box, nullptr) << "the error box came";
    EXPECT_EQ(v.boxOwner, c.owner == Owner::kForm ? form->Handle() : application.Handle())
        << "the box's owner";
    EXPECT_NE(v.activeWhileDisabled, v.box) << "a disabled box is not made the active window";
    EXPECT_EQ(v.activeAfter, v.box) << "the box is the active window again";
    EXPECT_TRUE(v.focusInBox) << "the keyboard is in the box, not in window " << v.focusAfter
                              << " (the application's is " << v.application << ")";
    EXPECT_FALSE(v.answeredForEnter) << "Enter answers the box";
    EXPECT_EQ(IsWindow(v.box), FALSE) << "the box has gone";
    EXPECT_TRUE(form->Visible()) << "the form shows once the box is answered";
    if (c.lastActivePopup == &DocumentedLastActivePopup) {
      EXPECT_NE(std::find(popupAskedFor.begin(), popupAskedFor.end(), v.application),
                popupAskedFor.end())
          << "the system is asked for the last active popup of the root owner";
    }
  }
}

}  // namespace
