// A top-level form made from its stored design.
#include "Form.h"

#include <string_view>
#include <utility>

#include "core/Error.h"
#include "Density.h"
#include "ExtCtrls.h"
#include "KeyState.h"
#include "Messages.h"
#include "WindowClass.h"
#include "WindowThunk.h"
#include "win32/Clipboard.h"

TForm::TForm(TFormOwner& application, const FormDesign& design)
    : TWinControl(nullptr, DesignRect{design.left, design.top, design.clientWidth,
                                      design.clientHeight}),
      application_(application),
      design_(design),
      scaling_(design_, DensityAt(POINT{design.left, design.top})) {

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &WindowThunk<TWinControl>;
  windowClass.hInstance = application_.Instance();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = design.className;
  RegisterWindowClass(windowClass, "TForm");
  const SIZE frame = scaling_.Frame();
  // The window procedure takes the window into this object as it is created.
  const HWND window = CreateWindowExW(
      kFormExStyle, design.className, design.caption, kFormStyle, design.left, design.top,
      frame.cx, frame.cy, application_.Handle(), nullptr, application_.Instance(),
      static_cast<TWinControl*>(this));
  if (window == nullptr) {
    throw pcsc::Error("TForm: cannot create the form's window");
  }
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(scaling_.Font()), FALSE);
  Place(design.left, design.top);

  // A fixed dialog can be moved and closed, nothing else.
  const HMENU systemMenu = GetSystemMenu(window, FALSE);
  for (const UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
    DeleteMenu(systemMenu, command, MF_BYCOMMAND);
  }
}

TForm::~TForm() { Close(); }

void TForm::OnDpiChanged(int pixelsPerInch, const RECT& suggested) {
  FormScaling scaling(design_, pixelsPerInch);
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(scaling.Font()), FALSE);
  controls_.ChangeScale(scaling);
  // The windows kept the old font until each had the new one.
  scaling_ = std::move(scaling);
  // Windows' suggestion places the window; its size is the rule's, where a system that sends
  // no WM_GETDPISCALEDSIZE suggests the old size scaled.
  Place(suggested.left, suggested.top);
  Repaint();
}

void TForm::Place(int left, int top) const {
  const SIZE frame = scaling_.Frame();
  if (IsIconic(Handle()) != FALSE) {
    // Moving a minimised window moves its icon, and what Windows suggests for it is the icon's
    // place: the window keeps the place it is restored to, at the new size.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    placement = scaling_.MinimisedPlacement(placement);
    SetWindowPlacement(Handle(), &placement);
    return;
  }
  SetWindowPos(Handle(), nullptr, left, top, frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // A system that draws the frame at another density than the window's (Wine draws every
  // frame at the system's) leaves another client area: the frame takes the difference.
  const DesignRect wanted = scaling_.Client();
  RECT client{};
  GetClientRect(Handle(), &client);
  if (client.right != wanted.width || client.bottom != wanted.height) {
    SetWindowPos(Handle(), nullptr, 0, 0, frame.cx + wanted.width - client.right,
                 frame.cy + wanted.height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TForm::CreateControl(const ControlDesign& row) {
  TWinControl* const window = controls_.Make(*this, row, scaling_).AsWinControl();
  if (window != nullptr && row.tabOrder >= 0) {
    focus_.Add(row.tabOrder, *window);
  }
}

void TForm::InitializeCues() const {
  SendMessageW(Handle(), WM_CHANGEUISTATE,
               MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

void TForm::Show(int showCommand) {
  if (OnShow) {
    RunHandler(*this, [&] { OnShow(this); });
  }
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
}

void TForm::Close() {
  if (Handle() != nullptr) {
    DestroyWindow(Handle());
  }
}

bool TForm::Visible() const { return Handle() != nullptr && IsWindowVisible(Handle()) != FALSE; }

bool TForm::Showing() const {
  return Visible() && IsIconic(Handle()) == FALSE && IsIconic(application_.Handle()) == FALSE &&
         IsWindowEnabled(Handle()) != FALSE;
}

void TForm::HandleException(const std::exception* error) const {
  application_.ShowException(error);
}

bool TForm::PreTranslateMessage(const MSG& message) {
  // Keys for the form's window or a window inside it.
  if (message.message != WM_KEYDOWN || Handle() == nullptr ||
      GetAncestor(message.hwnd, GA_ROOT) != Handle()) {
    return false;
  }
  if (message.wParam == 'C' && CtrlOnly()) {
    // As in the system's message boxes: the window's words for the help desk, nothing pressed,
    // once per press however long the keys are held.
    if (!IsRepeat(message.lParam)) {
      CopyToClipboard();
    }
    return true;
  }
  return focus_.KeyDown(message.wParam, message.lParam);
}

void TForm::CopyToClipboard() const {
  pcsc::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
  const int copied = GetWindowTextW(Handle(), caption.data(), static_cast<int>(caption.size()));
  // Nothing to do if another program holds the clipboard: the user can press Ctrl+C again.
  PutUnicodeText(Handle(), controls_.CopyText(std::wstring_view(
                               caption.data(), static_cast<std::size_t>(copied))));
}

void TForm::OnActivation(bool active) {
  if (active) {
    focus_.Activated();
  } else {
    focus_.Deactivated();
  }
  // Called from the window procedure, whose RunHandler reports what the handler throws.
  if (const TNotifyEvent& event = active ? OnActivate : OnDeactivate) {
    event(this);
  }
}

void TForm::Repaint() const {
  // Every control paints with the colours and the high-contrast answer of the moment: painting
  // them all anew is all that a change of scheme, contrast or theme needs of them.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivation(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_COMMAND:
      controls_.Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_SHOWWINDOW:
      if (wParam == FALSE) {
        focus_.Hiding();
      }
      break;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        focus_.Hiding();
      }
      break;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      application_.FormDestroyed(this);
      return 0;
    case WM_SYSCOLORCHANGE:
      // The system tells top-level windows alone; the form passes it on to its controls.
      controls_.SysColorChanged();
      Repaint();
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETHIGHCONTRAST) {
        Repaint();
      }
      break;
    case WM_THEMECHANGED:
      Repaint();
      break;
    case WM_UPDATEUISTATE:
      focus_.CuesChanged();
      break;
    case kAnnounceMessage:
      focus_.Announce();
      return 0;
    case WM_TIMER:
      // Another id's tick is the window class's own.
      if (timer_ != nullptr && wParam == TTimer::kId) {
        timer_->Elapsed();
        return 0;
      }
      break;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_GETDPISCALEDSIZE:
      *reinterpret_cast<SIZE*>(lParam) = FormScaling(design_, static_cast<int>(wParam)).Frame();
      return TRUE;
    default:
      break;
  }
  return TWinControl::HandleMessage(message, wParam, lParam);
}
