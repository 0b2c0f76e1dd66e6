// The application object and its message loop.
#include "Application.h"

#include <utility>

#include "core/Error.h"

#include "framework/forms/AppTitle.h"
#include "framework/forms/ErrorText.h"
#include "Messages.h"
#include "WindowClass.h"
#include "WindowThunk.h"
#include "win32/ComApartment.h"
#include "win32/Widen.h"

namespace {

constexpr wchar_t kApplicationClass[] = L"TApplication";
// The exe's icon resource, which the taskbar entry shows.
constexpr int kApplicationIconId = 1;

pcsc::wstring ExecutablePath() {
  pcsc::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

bool IsMinimisedStart(int showCommand) {
  return showCommand == SW_SHOWMINNOACTIVE || showCommand == SW_SHOWMINIMIZED ||
         showCommand == SW_MINIMIZE || showCommand == SW_FORCEMINIMIZE;
}

// The application's failures, raised in one place so that they share the code that raises them.
[[noreturn]] void Fail(const char* what) { throw pcsc::Error(what); }

// What the user can mean by the program while a box of it is up: a visible, enabled window of
// the thread owned by the application's window (the start-up box, before the form shows) or by
// the form (a box over it), not the two themselves, which the box disables.
struct ProgramPopup {
  HWND application;
  HWND form;
  HWND found = nullptr;

  bool Is(HWND window) const {
    if (window == nullptr || window == application || window == form ||
        IsWindowVisible(window) == FALSE || IsWindowEnabled(window) == FALSE) {
      return false;
    }
    const HWND owner = GetWindow(window, GW_OWNER);
    return owner == application || (owner == form && form != nullptr);
  }
};

BOOL CALLBACK FindProgramPopup(HWND window, LPARAM context) {
  auto& popup = *reinterpret_cast<ProgramPopup*>(context);
  if (popup.Is(window)) {
    popup.found = window;
    return FALSE;
  }
  return TRUE;
}

pcsc::wstring MessageOf(const std::exception* error) {
  return error != nullptr ? Widen(CP_ACP, error->what()) : pcsc::wstring(L"Unknown error");
}

}  // namespace

TApplication::TApplication(HINSTANCE instance) : instance_(instance) {}

TApplication::~TApplication() {
  mainForm_.reset();
  window_.reset();
  // COM, if a screen reader or a link brought it in, ends after the message loop and after the
  // windows, whose objects it disconnects as they go.
  LeaveApartment();
}

void TApplication::Initialize() {
  title_ = TitleStemFromExePath(ExecutablePath());
  if (title_.size() > 1) {
    CharLowerBuffW(title_.data() + 1, static_cast<DWORD>(title_.size() - 1));
  }

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &WindowThunk<TApplication>;
  windowClass.hInstance = instance_;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hIcon = LoadIconW(instance_, MAKEINTRESOURCEW(kApplicationIconId));
  windowClass.lpszClassName = kApplicationClass;
  RegisterWindowClass(windowClass, "TApplication");

  // A visible window of no size: its only part is the taskbar entry with the title.
  const int left = GetSystemMetrics(SM_CXSCREEN) / 2;
  const int top = GetSystemMetrics(SM_CYSCREEN) / 2;
  // The window procedure takes the window into window_ as it is created.
  const HWND window = CreateWindowExW(
      0, kApplicationClass, title_.c_str(),
      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, left, top, 0, 0,
      nullptr, nullptr, instance_, this);
  if (window == nullptr) {
    Fail("TApplication: cannot create the application window");
  }
}

void TApplication::RefuseSecondForm() const {
  if (mainForm_ != nullptr) {
    Fail("TApplication: one form only");
  }
}

void TApplication::Run(int showCommand, const MessageLoopApi& user32) {
  if (mainForm_ == nullptr) {
    return;
  }
  user32_ = user32;
  if (IsMinimisedStart(showCommand)) {
    // Only the taskbar entry for now; the form comes when the user restores the application.
    mainFormWaitsForRestore_ = true;
    ShowWindow(Handle(), SW_SHOWMINNOACTIVE);
  } else {
    ShowWindow(Handle(), SW_SHOWNA);
    ShowMainForm(showCommand == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  }

  MSG message{};
  for (;;) {
    const BOOL got = user32.getMessage(&message, nullptr, 0, 0);
    if (got == 0) {
      break;
    }
    if (got == -1) {
      // The program has lost its messages, and the user did not close it: not a quiet end.
      Fail("TApplication: cannot get the next message");
    }
    if (mainForm_ != nullptr && mainForm_->PreTranslateMessage(message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void TApplication::ShowMainForm(int showCommand) {
  mainFormWaitsForRestore_ = false;
  mainForm_->Show(showCommand);
}

void TApplication::ShowException(const std::exception* error) const {
  // One box at a time: what fails while it is up (a timer's tick in its loop, say) is not put in
  // front of the user as well.
  if (errorBoxShown_) {
    return;
  }
  const pcsc::wstring text = ErrorBoxText(MessageOf(error));
  errorBoxShown_ = true;
  MessageBoxW(ErrorBoxOwner(), text.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
  errorBoxShown_ = false;
}

HWND TApplication::ActivationTarget() const {
  if (errorBoxShown_) {
    return PopupInFront();
  }
  if (mainForm_ == nullptr || !mainForm_->Visible()) {
    return nullptr;
  }
  const HWND form = mainForm_->Handle();
  return IsWindowEnabled(form) != FALSE ? form : nullptr;
}

HWND TApplication::PopupInFront() const {
  ProgramPopup popup{Handle(), mainForm_ != nullptr ? mainForm_->Handle() : nullptr};
  // The system keeps the last active popup for the root owner, the application's window, not
  // for the form, which is owned and so answers itself. But the root owner answers itself too
  // when it was the window active last, as it is once the user has activated it: then the
  // popup is looked up among the thread's windows.
  const HWND last = user32_.getLastActivePopup != nullptr ? user32_.getLastActivePopup(Handle())
                                                          : GetLastActivePopup(Handle());
  if (popup.Is(last)) {
    return last;
  }
  EnumThreadWindows(GetCurrentThreadId(), &FindProgramPopup, reinterpret_cast<LPARAM>(&popup));
  return popup.found;
}

HWND TApplication::ErrorBoxOwner() const {
  // MessageBox disables its owner, and only its owner: a form owned by a window that owns the box
  // as well would stay open to clicks, keys and its own timers under it.
  if (mainForm_ != nullptr && mainForm_->Visible()) {
    return mainForm_->Handle();
  }
  // Without a form on the screen, the application's window while that carries the taskbar
  // entry. Before the loop it is hidden, and a box it owned would have no entry and could be
  // lost behind other windows: then the box has no owner and so an entry of its own.
  return IsWindowVisible(Handle()) != FALSE ? Handle() : nullptr;
}

void TApplication::FormDestroyed(const TForm* form) const {
  if (form == mainForm_.get()) {
    PostQuitMessage(0);
  }
}

void TApplication::AttachWindow(HWND window) { window_.reset(window); }

// The window is going already: forget it without destroying it again.
void TApplication::DetachWindow() { window_.release(); }

LRESULT TApplication::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // The form comes once the restore is over: the system may activate this window after its
      // WM_SIZE (Wine does), which would take the activation from the form just shown and hand
      // it back, a second activation that the form would take for the user's return.
      if (wParam != SIZE_MINIMIZED && std::exchange(mainFormWaitsForRestore_, false)) {
        PostMessageW(Handle(), kShowMainForm, 0, 0);
      }
      return 0;
    case kShowMainForm:
      ShowMainForm(SW_SHOWNORMAL);
      return 0;
    case WM_ACTIVATE:
      // The taskbar entry activates this window; the user means the main form, or the box in
      // front of it. Left to DefWindowProc, the keyboard would go to this window of no size.
      if (LOWORD(wParam) != WA_INACTIVE) {
        if (errorBoxShown_) {
          // Once this activation is over, from the box's loop (see kActivatePopup).
          PostMessageW(Handle(), kActivatePopup, 0, 0);
          return 0;
        }
        if (const HWND target = ActivationTarget()) {
          SetActiveWindow(target);
          return 0;
        }
      }
      break;
    case kActivatePopup:
      // Looked up again: the box may have gone, or been hidden or disabled, since the post.
      if (const HWND target = ActivationTarget()) {
        SetActiveWindow(target);
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE && mainForm_ != nullptr) {
        mainForm_->Close();
        return 0;
      }
      break;
    default:
      break;
  }
  return CallDefault(message, wParam, lParam);
}
