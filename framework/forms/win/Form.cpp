// A top-level form made from its stored design.
#include "Form.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/Error.h"
#include "framework/forms/CopyText.h"
#include "Density.h"
#include "StdCtrls.h"
#include "WindowClass.h"
#include "WindowThunk.h"
#include "win32/Clipboard.h"
#include "win32/Font.h"
#include "win32/ProcAddress.h"

namespace {

int HeightOfZero(HFONT font) {
  const WindowDc screen(nullptr);
  const SelectedObject selected(screen.get(), font);
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), L"0", 1, &size);
  return size.cy;
}

bool Held(int key) { return GetKeyState(key) < 0; }

bool NoShiftCtrlAlt() { return !Held(VK_SHIFT) && !Held(VK_CONTROL) && !Held(VK_MENU); }

// Ctrl and no other modifier: with a Windows key the chord is the system's (Win+Ctrl+C switches
// the colour filters on Windows 10).
bool CtrlOnly() {
  return Held(VK_CONTROL) && !Held(VK_SHIFT) && !Held(VK_MENU) && !Held(VK_LWIN) && !Held(VK_RWIN);
}

// Bit 30 of a WM_KEYDOWN's lParam: the key was down already, so this is a held key's repeat.
bool IsRepeat(LPARAM keyData) { return (keyData & (LPARAM{1} << 30)) != 0; }

struct FrameStyle {
  DWORD style;
  DWORD exStyle;
};

FrameStyle FrameOf(TBorderStyle borderStyle) {
  switch (borderStyle) {
    case TBorderStyle::bsDialog:
      // A fixed frame with a close box and no icon in the caption bar.
      return {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
              WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE};
  }
  throw pcsc::Error("TForm: unknown border style");
}

// The outer rectangle for a client rectangle. Windows 10 1607 and later size the frame for the
// window's density; before, there is one density, and the frame is sized for it.
RECT FrameRect(int width, int height, const FrameStyle& frameStyle, int pixelsPerInch) {
  RECT frame{0, 0, width, height};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  AdjustForDpi adjustForDpi = nullptr;
  FindFunction(adjustForDpi, GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi");
  if (adjustForDpi == nullptr ||
      adjustForDpi(&frame, frameStyle.style, FALSE, frameStyle.exStyle,
                   static_cast<UINT>(pixelsPerInch)) == FALSE) {
    AdjustWindowRectEx(&frame, frameStyle.style, FALSE, frameStyle.exStyle);
  }
  return frame;
}

}  // namespace

TForm::TForm(TFormOwner& application, const FormDesign& design)
    : TWinControl(nullptr, DesignRect{design.left, design.top, design.clientWidth,
                                      design.clientHeight}),
      application_(application),
      design_(design),
      className_(design.className) {
  ScaleTo(DensityAt(POINT{design.left, design.top}));

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &WindowThunk<TWinControl>;
  windowClass.hInstance = application_.Instance();
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = design.className;
  RegisterWindowClass(windowClass, "TForm");
  const FrameStyle frameStyle = FrameOf(design.borderStyle);
  const SIZE frame = FrameSize(zeroHeight_, pixelsPerInch_);
  // The window procedure takes the window into this object as it is created.
  const HWND window = CreateWindowExW(
      frameStyle.exStyle, design.className, design.caption, frameStyle.style, design.left,
      design.top, frame.cx, frame.cy, application_.Handle(), nullptr, application_.Instance(),
      static_cast<TWinControl*>(this));
  if (window == nullptr) {
    throw pcsc::Error("TForm: cannot create the form's window");
  }
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  Place(design.left, design.top);

  // A fixed dialog can be moved and closed, nothing else.
  const HMENU systemMenu = GetSystemMenu(window, FALSE);
  for (const UINT command : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
    DeleteMenu(systemMenu, command, MF_BYCOMMAND);
  }
}

TForm::~TForm() {
  if (Handle() != nullptr) {
    DestroyWindow(Handle());
  }
}

void TForm::ScaleTo(int pixelsPerInch) {
  // The font follows the density; everything else follows the font's "0".
  pixelsPerInch_ = pixelsPerInch;
  font_ = MakeFont(design_.font.name, ScaledFontHeight(design_.font.height, pixelsPerInch_));
  zeroHeight_ = HeightOfZero(font_.get());
}

DesignRect TForm::ClientBounds(int zeroHeight) const {
  return ScaledRect(DesignRect{0, 0, design_.clientWidth, design_.clientHeight}, zeroHeight);
}

SIZE TForm::FrameSize(int zeroHeight, int pixelsPerInch) const {
  const DesignRect client = ClientBounds(zeroHeight);
  const RECT frame =
      FrameRect(client.width, client.height, FrameOf(design_.borderStyle), pixelsPerInch);
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

SIZE TForm::ScaledSize(int pixelsPerInch) const {
  const ScopedFont font =
      MakeFont(design_.font.name, ScaledFontHeight(design_.font.height, pixelsPerInch));
  return FrameSize(HeightOfZero(font.get()), pixelsPerInch);
}

void TForm::OnDpiChanged(int pixelsPerInch, const RECT& suggested) {
  // The windows keep the old font until each has the new one.
  const ScopedFont previous = std::move(font_);
  ScaleTo(pixelsPerInch);
  SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  for (const OwnedControl& component : components_) {
    component.control->ChangeScale(ScaledRect(component.row->bounds, zeroHeight_), Context());
  }
  // Windows' suggestion places the window; its size is the rule's, where a system that sends
  // no WM_GETDPISCALEDSIZE suggests the old size scaled.
  Place(suggested.left, suggested.top);
  Repaint();
}

void TForm::Place(int left, int top) const {
  const SIZE frame = FrameSize(zeroHeight_, pixelsPerInch_);
  SetWindowPos(Handle(), nullptr, left, top, frame.cx, frame.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // A system that draws the frame at another density than the window's (Wine draws every
  // frame at the system's) leaves another client area: the frame takes the difference.
  const DesignRect wanted = ClientBounds(zeroHeight_);
  RECT client{};
  GetClientRect(Handle(), &client);
  if (client.right != wanted.width || client.bottom != wanted.height) {
    SetWindowPos(Handle(), nullptr, 0, 0, frame.cx + wanted.width - client.right,
                 frame.cy + wanted.height - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void TForm::CreateControl(const ControlDesign& row) {
  TWinControl* parent = this;
  if (row.parent != nullptr) {
    const OwnedControl* owner = FindRow(row.parent);
    parent = owner == nullptr ? nullptr : owner->control->AsWinControl();
    if (parent == nullptr) {
      DesignError(pcsc::string("the parent ") + row.parent + " of " + row.name +
                  " is not an earlier windowed control");
    }
  }
  std::unique_ptr<TControl> control =
      row.make(*parent, row, ScaledRect(row.bounds, zeroHeight_), Context());
  TControl* const made = control.get();
  components_.push_back({&row, std::move(control)});

  TWinControl* const window = made->AsWinControl();
  if (window == nullptr || row.tabOrder < 0) {
    return;
  }
  const auto later = [&row](const Focusable& other) { return other.tabOrder > row.tabOrder; };
  tabOrder_.insert(std::find_if(tabOrder_.begin(), tabOrder_.end(), later),
                   Focusable{row.tabOrder, window});
  buttons_.clear();
  for (const Focusable& focusable : tabOrder_) {
    // The one control class of its own that the layer needs to tell apart: the form presses
    // buttons for Esc and Enter.
    if (FindRowOf(focusable.control)->row->make == &TBitBtn::Create) {
      buttons_.push_back(static_cast<TBitBtn*>(focusable.control));
    }
  }
}

const TForm::OwnedControl* TForm::FindRowOf(const TControl* control) const {
  for (const OwnedControl& component : components_) {
    if (component.control.get() == control) {
      return &component;
    }
  }
  return nullptr;
}

const TForm::OwnedControl* TForm::FindRow(const char* name) const {
  for (const OwnedControl& component : components_) {
    if (std::string_view(component.row->name) == name) {
      return &component;
    }
  }
  return nullptr;
}

TControl& TForm::FindComponent(const char* name, ControlMaker maker) const {
  const OwnedControl* component = FindRow(name);
  if (component == nullptr) {
    DesignError(pcsc::string("the design has no control ") + name);
  }
  if (component->row->make != maker) {
    DesignError(pcsc::string("the control ") + name + " is not of the class the code expects");
  }
  return *component->control;
}

void TForm::DesignError(const pcsc::string& what) const {
  pcsc::string className;
  for (const wchar_t c : className_) {
    className += c < 0x80 ? static_cast<char>(c) : '?';
  }
  throw pcsc::Error(className + ": " + what);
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

bool TForm::PreTranslateMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN || Handle() == nullptr ||
      (message.hwnd != Handle() && IsChild(Handle(), message.hwnd) == FALSE)) {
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
  if (message.wParam == VK_TAB && !Held(VK_CONTROL) && !Held(VK_MENU)) {
    // As the system's dialogs do: once the keyboard moves the focus, the focus is shown.
    SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    MoveFocus(!Held(VK_SHIFT));
    return true;
  }
  if (!NoShiftCtrlAlt()) {
    return false;
  }
  if (focusOwner_ != nullptr && (message.wParam == VK_RETURN || message.wParam == VK_SPACE)) {
    // One opening per press, as a click gives.
    if (!IsRepeat(message.lParam)) {
      TGraphicControl* const owner = focusOwner_;
      RunHandler(*this, [owner] { owner->ActivateFocused(); });
    }
    return true;
  }
  TBitBtn* target = nullptr;
  if (message.wParam == VK_ESCAPE) {
    target = CancelButton();
  } else if (message.wParam == VK_RETURN) {
    target = FocusedButton();
  }
  if (target == nullptr) {
    return false;
  }
  RunHandler(*this, [target] { target->Click(); });
  return true;
}

void TForm::CopyToClipboard() const {
  pcsc::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(Handle())) + 1, L'\0');
  const int copied = GetWindowTextW(Handle(), caption.data(), static_cast<int>(caption.size()));
  std::vector<pcsc::wstring> parts;
  for (const OwnedControl& component : components_) {
    parts.push_back(component.control->CopyText());
  }
  // Nothing to do if another program holds the clipboard: the user can press Ctrl+C again.
  PutUnicodeText(Handle(),
                 FormCopyText(std::wstring_view(caption.data(), static_cast<std::size_t>(copied)),
                              parts));
}

void TForm::OnActivation(bool active) {
  if (!active) {
    return;
  }
  // A focused part keeps the focus when the form comes back; else the first control in the tab
  // order that can take the focus gets it while the form is active.
  if (focusOwner_ != nullptr) {
    SetFocus(Handle());
  } else {
    FocusFirst();
  }
  // Called from the window procedure, whose RunHandler reports what the handler throws.
  if (OnActivate) {
    OnActivate(this);
  }
}

std::vector<TForm::FocusStop> TForm::FocusStops() const {
  std::vector<FocusStop> stops;
  for (const Focusable& focusable : tabOrder_) {
    if (focusable.control->CanFocus()) {
      stops.push_back({focusable.control, nullptr, 0});
    }
    for (TGraphicControl* child : focusable.control->GraphicChildren().Children()) {
      for (std::size_t part = 0; part < child->FocusCount(); ++part) {
        stops.push_back({nullptr, child, part});
      }
    }
  }
  return stops;
}

void TForm::FocusFirst() {
  for (const Focusable& focusable : tabOrder_) {
    if (focusable.control->CanFocus()) {
      FocusOn({focusable.control, nullptr, 0});
      return;
    }
  }
}

void TForm::MoveFocus(bool forward) {
  const std::vector<FocusStop> stops = FocusStops();
  if (stops.empty()) {
    return;
  }
  const HWND focus = GetFocus();
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const bool here = focusOwner_ != nullptr
                          ? stops[i].owner == focusOwner_ && stops[i].part == focusPart_
                          : stops[i].window != nullptr && stops[i].window->Handle() == focus;
    if (here) {
      at = i;
    }
  }
  // From nowhere, forward goes to the first stop and back to the last; both wrap around.
  const std::size_t count = stops.size();
  const std::size_t next = at == count ? (forward ? 0 : count - 1)
                                       : (at + (forward ? 1 : count - 1)) % count;
  FocusOn(stops[next]);
}

void TForm::FocusOn(const FocusStop& stop) {
  ClearPartFocus();
  if (stop.window != nullptr) {
    SetFocus(stop.window->Handle());
    return;
  }
  // The form's window takes the keys for the part; the part is told after, so that screen
  // readers hear of it last.
  SetFocus(Handle());
  focusOwner_ = stop.owner;
  focusPart_ = stop.part;
  focusOwner_->FocusPart(focusPart_);
}

void TForm::ClearPartFocus() {
  if (focusOwner_ != nullptr) {
    std::exchange(focusOwner_, nullptr)->FocusPart(TGraphicControl::kNoFocus);
  }
}

void TForm::FocusGone(TGraphicControl& child) {
  if (focusOwner_ == &child) {
    focusOwner_ = nullptr;
    FocusFirst();
  }
}

void TForm::OnSysColorChange() const {
  // The system tells top-level windows alone; Microsoft asks them to pass it on to the common
  // controls they hold, which keep colours of their own.
  for (const OwnedControl& component : components_) {
    if (const TWinControl* window = component.control->AsWinControl()) {
      SendMessageW(window->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    }
  }
  Repaint();
}

void TForm::Repaint() const {
  // Every control paints with the colours and the high-contrast answer of the moment: painting
  // them all anew is all that a change of scheme, contrast or theme needs of them.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm::OnCommand(HWND control, int notification) {
  for (const OwnedControl& component : components_) {
    TWinControl* window = component.control->AsWinControl();
    if (window != nullptr && window->Handle() == control) {
      window->Notify(notification);
      return;
    }
  }
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      OnActivation(LOWORD(wParam) != WA_INACTIVE);
      return 0;
    case WM_COMMAND:
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      application_.FormDestroyed(this);
      return 0;
    case WM_SYSCOLORCHANGE:
      OnSysColorChange();
      break;
    case WM_SETTINGCHANGE:
      if (wParam == SPI_SETHIGHCONTRAST) {
        Repaint();
      }
      break;
    case WM_THEMECHANGED:
      Repaint();
      break;
    case WM_KILLFOCUS:
      // A click on one of our controls takes the focus from the part; leaving for another
      // program does not.
      if (wParam != 0 && IsChild(Handle(), reinterpret_cast<HWND>(wParam)) != FALSE) {
        ClearPartFocus();
      }
      break;
    case WM_UPDATEUISTATE:
      // The focus cues were shown or hidden: the focused part draws itself anew.
      if (focusOwner_ != nullptr) {
        focusOwner_->Invalidate();
      }
      break;
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_GETDPISCALEDSIZE:
      *reinterpret_cast<SIZE*>(lParam) = ScaledSize(static_cast<int>(wParam));
      return TRUE;
    default:
      break;
  }
  return TWinControl::HandleMessage(message, wParam, lParam);
}
