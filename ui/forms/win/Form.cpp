// A top-level form made from its stored design.
#include "Form.h"

#include <string_view>
#include <stdexcept>

#include "ui/htmllabel/win/QzHtmlLabel2.h"
#include "Application.h"
#include "StdCtrls.h"
#include "WindowThunk.h"
#include "win32/Font.h"

namespace {

// Both styles feed AdjustWindowRectEx and CreateWindowExW, so the outer size worked out below
// matches the window that is made. With no thick frame and no minimize or maximize box, the frame
// cannot be resized, and WS_CLIPCHILDREN keeps the form's own painting out of its child windows.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
// No icon in the caption bar.
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// GetDC(nullptr) yields the screen's DC; LOGPIXELSY is its vertical density in pixels per inch,
// for example 96 at 100% display scale and 144 at 150%.
int ScreenPixelsPerInch() {
  const WindowDc screen(nullptr);
  return GetDeviceCaps(screen.get(), LOGPIXELSY);
}

// The destructors run in reverse order, so the font is deselected before the screen DC is
// released. The result is the pixel height of "0" in this font, the unit that ScaledRect scales
// design rectangles by.
int HeightOfZero(HFONT font) {
  const WindowDc screen(nullptr);
  const SelectedObject selected(screen.get(), font);
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
  return size.cy;
}

// GetKeyState sets the high bit, so the value is negative, while a key is down; Esc and Enter are
// taken only when pressed on their own.
bool NoShiftCtrlAlt() {
  return GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
}

// A class that is already registered under this name for the instance is reused as it stands. If
// registering fails, CreateWindowExW cannot find the class and the constructor throws.
void RegisterFormClass(HINSTANCE instance, const wchar_t* className, WNDPROC windowProc) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(instance, className, &existing) != FALSE) {
    return;
  }
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // Without CS_DBLCLKS the window gets no double-click messages.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one, used as the class brush, makes the background erase in the
  // button-face colour, the same colour the label fills itself with.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);
}

}  // namespace

// The order of the steps matters: the density sets the font height, the font gives the zero
// height, and the zero height scales the client size.
TForm::TForm(TApplication& application, const FormDesign& design)
    : TWinControl(nullptr, DesignRect{design.left, design.top, design.clientWidth,
                                      design.clientHeight}),
      application_(application) {
  // The font follows the screen's density; everything else follows the font's "0".
  pixelsPerInch_ = ScreenPixelsPerInch();
  font_ = MakeFont(design.font.name, ScaledFontHeight(design.font.height, pixelsPerInch_));
  zeroHeight_ = HeightOfZero(font_.get());
  const DesignRect client =
      ScaledRect(DesignRect{0, 0, design.clientWidth, design.clientHeight}, zeroHeight_);

  // Passing this as the creation parameter lets WindowThunk attach the window during WM_NCCREATE,
  // so Handle() is already set before CreateWindowExW returns.
  RegisterFormClass(application_.Instance(), design.className, &WindowThunk<TForm>);
  // AdjustWindowRectEx grows the client rectangle outward by the caption and borders, so left and
  // top go negative and the outer size is right minus left. A client area of 434 by 122 therefore
  // becomes a larger frame.
  RECT frame{0, 0, client.width, client.height};
  AdjustWindowRectEx(&frame, kDialogStyle, FALSE, kDialogExStyle);
  // The position is taken unscaled from the design. The application's window owns the form.
  const HWND window = CreateWindowExW(
      kDialogExStyle, design.className, design.caption, kDialogStyle, design.left, design.top,
      frame.right - frame.left, frame.bottom - frame.top, application_.Handle(), nullptr,
      application_.Instance(), this);
  if (window == nullptr) {
    throw std::runtime_error("TForm: cannot create the form's window");
  }
  // FALSE asks for no redraw, since the window is not visible yet.
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);

  // A fixed dialog can be moved and closed, nothing else.
  const HMENU systemMenu = GetSystemMenu(window, FALSE);
  // GetSystemMenu with FALSE edits this window's own copy of the menu; Move and Close stay.
  for (const UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
    DeleteMenu(systemMenu, command, MF_BYCOMMAND);
  }
}

// Close, WM_CLOSE and WM_DESTROY all end with WM_NCDESTROY, which detaches the handle, so a form
// that is already closed is not destroyed twice here.
TForm::~TForm() {
  if (Handle() != nullptr) {
    DestroyWindow(Handle());
  }
}

// Only group box rows put an entry in parents, so a control's parent must be an earlier group box
// row or the form. Any other index gets a null entry, or throws std::out_of_range when it lies
// outside the rows.
void TForm::CreateControls(const ControlDesign* rows, int count) {
  std::vector<TWinControl*> parents(static_cast<std::size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    const ControlDesign& row = rows[i];
    TWinControl* parent = row.parent == kFormParent ? this : parents.at(row.parent);
    // Design rectangles are in design units and are scaled by the font's zero height, like the
    // client area.
    const DesignRect bounds = ScaledRect(row.bounds, zeroHeight_);
    std::unique_ptr<TControl> control;
    switch (row.controlClass) {
      case TControlClass::TGroupBox: {
        auto groupBox = std::make_unique<TGroupBox>(parent, bounds, row.caption, font_.get());
        parents[i] = groupBox.get();
        control = std::move(groupBox);
        break;
      }
      case TControlClass::TBitBtn: {
        auto button = std::make_unique<TBitBtn>(parent, bounds, row.caption, font_.get(),
                                                row.kind, pixelsPerInch_);
        // Buttons are kept in row order; CancelButton, FocusedButton and OnActivate all depend on
        // that order.
        buttons_.push_back(button.get());
        control = std::move(button);
        break;
      }
      case TControlClass::TQzHtmlLabel2:
        control = std::make_unique<TQzHtmlLabel2>(parent, bounds, pixelsPerInch_);
        break;
    }
    // Names are not checked for duplicates; FindComponent returns the first row that has the name.
    components_.push_back({row.name, std::move(control)});
  }
}

// This is a linear search that returns null when no row matches. Component<T> turns a match of the
// wrong type into null as well.
TControl* TForm::FindComponent(const char* name) const {
  for (const OwnedControl& component : components_) {
    if (component.name == name) {
      return component.control.get();
    }
  }
  return nullptr;
}

// OnShow runs before the window is visible, so it can fill in content first. If it throws, the
// error is reported and the form is still shown.
void TForm::Show(int showCommand) {
  if (OnShow) {
    try {
      OnShow(this);
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  ShowWindow(Handle(), showCommand);
  UpdateWindow(Handle());
}

// A second call does nothing, because WM_NCDESTROY clears the handle.
void TForm::Close() {
  if (Handle() != nullptr) {
    DestroyWindow(Handle());
  }
}

bool TForm::Visible() const { return Handle() != nullptr && IsWindowVisible(Handle()) != FALSE; }

void TForm::HandleException(const std::exception_ptr& error) const {
  application_.ShowException(error);
}

// This is the first cancel-kind button that can take the focus, or null, in which case Esc goes on
// to normal dispatch.
TBitBtn* TForm::CancelButton() const {
  for (TBitBtn* button : buttons_) {
    if (button->Cancel() && button->CanFocus()) {
      return button;
    }
  }
  return nullptr;
}

TBitBtn* TForm::FocusedButton() const {
  const HWND focus = GetFocus();
  for (TBitBtn* button : buttons_) {
    if (button->Handle() == focus) {
      return button;
    }
  }
  return nullptr;
}

// IsChild is true for any descendant window, so key-downs anywhere inside the form are looked at;
// key-downs in other windows are never taken.
bool TForm::PreTranslateMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN || Handle() == nullptr ||
      (message.hwnd != Handle() && IsChild(Handle(), message.hwnd) == FALSE)) {
    return false;
  }
  if (!NoShiftCtrlAlt()) {
    return false;
  }
  TBitBtn* target = nullptr;
  // Esc presses the cancel button wherever the focus is; Enter presses only the button that has
  // the focus. Keys that match neither pass on.
  if (message.wParam == VK_ESCAPE) {
    target = CancelButton();
  } else if (message.wParam == VK_RETURN) {
    target = FocusedButton();
  }
  if (target == nullptr) {
    return false;
  }
  // A key press that reaches a button counts as taken even when its click handler throws; the
  // error is reported.
  try {
    target->Click();
  } catch (...) {
    HandleException(std::current_exception());
  }
  return true;
}

void TForm::OnActivate(bool active) {
  // The only control that takes the focus keeps it while the form is active.
  if (active && !buttons_.empty() && buttons_.front()->CanFocus()) {
    SetFocus(buttons_.front()->Handle());
  }
}

// Buttons report their clicks to their parent through WM_COMMAND, with the control's HWND in
// lParam. Notifications other than BN_CLICKED, and controls that are not buttons, are ignored.
void TForm::OnCommand(HWND control, int notification) {
  if (notification != BN_CLICKED) {
    return;
  }
  for (TBitBtn* button : buttons_) {
    if (button->Handle() == control) {
      button->Click();
      return;
    }
  }
}

void TForm::OnDestroy() { application_.FormDestroyed(this); }

void TForm::AttachWindow(HWND window) { SetHandle(window); }

void TForm::DetachWindow() { SetHandle(nullptr); }

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // WA_ACTIVE and WA_CLICKACTIVE both count as active. Returning 0 without DefWindowProcW
      // leaves setting the focus to OnActivate.
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_COMMAND:
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:
      // Close is used instead of DefWindowProcW, so the close box and Alt+F4 take the same path as
      // calling Close.
      Close();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      return DefWindowProcW(Handle(), message, wParam, lParam);
  }
}
