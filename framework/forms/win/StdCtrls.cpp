// TGroupBox and TBitBtn on top of the system's button class.
#include "StdCtrls.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Error.h"
#include "core/String.h"
#include "WindowThunk.h"
#include "framework/forms/CancelGlyph.h"

namespace {

HWND CreateButtonWindow(const TWinControl& parent, const DesignRect& bounds,
                        const wchar_t* caption, DWORD style, HFONT font, const char* what) {
  const HWND window = CreateWindowExW(0, L"Button", caption, WS_CHILD | WS_VISIBLE | style,
                                      bounds.left, bounds.top, bounds.width, bounds.height,
                                      parent.Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) {
    throw pcsc::Error(pcsc::string(what) + ": cannot create its window");
  }
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return window;
}

// The picture sits in the left part of a wider icon: the rest is the gap before the caption.
ScopedIcon MakeCancelIcon(int size) {
  const int width = size + size / 4;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -size;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const ScopedBitmap color(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!color) {
    return ScopedIcon();
  }
  const std::vector<std::uint32_t> glyph = CancelGlyphPixels(size);
  auto* canvas = static_cast<std::uint32_t*>(bits);
  std::fill(canvas, canvas + static_cast<std::size_t>(width) * size, 0U);
  // With an alpha channel the mask only matters to systems that ignore alpha: mark the cross.
  const std::size_t maskStride = static_cast<std::size_t>((width + 15) / 16 * 2);
  std::vector<unsigned char> maskBits(maskStride * size, 0xFF);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t pixel = glyph[static_cast<std::size_t>(y) * size + x];
      canvas[static_cast<std::size_t>(y) * width + x] = pixel;
      if ((pixel >> 24) >= 0x80) {
        maskBits[static_cast<std::size_t>(y) * maskStride + x / 8] &=
            static_cast<unsigned char>(~(0x80 >> (x % 8)));
      }
    }
  }
  const ScopedBitmap mask(CreateBitmap(width, size, 1, 1, maskBits.data()));
  ICONINFO iconInfo{TRUE, 0, 0, mask.get(), color.get()};
  return ScopedIcon(CreateIconIndirect(&iconInfo));
}

}  // namespace

TGroupBox::TGroupBox(TWinControl& parent, const DesignRect& bounds, const wchar_t* caption,
                     HFONT font)
    : TWinControl(&parent, bounds) {
  const HWND window = CreateButtonWindow(parent, bounds, caption, BS_GROUPBOX | WS_CLIPSIBLINGS,
                                         font, "TGroupBox");
  // The system's button draws the frame and caption; its messages come to us first.
  buttonProc_ = SubclassWindow<TWinControl>(window, this);
}

std::unique_ptr<TControl> TGroupBox::Create(TWinControl& parent, const ControlDesign& row,
                                            const DesignRect& bounds, const FormContext& form) {
  return std::make_unique<TGroupBox>(parent, bounds, row.caption, form.font);
}

LRESULT TGroupBox::DefaultHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_GETDLGCODE:
      // The focus it holds is a part's: the system's button would draw itself focused or pushed
      // for it. The form's key handling has seen the keys already.
      return DefWindowProcW(window, message, wParam, lParam);
    default:
      return CallWindowProcW(buttonProc_, window, message, wParam, lParam);
  }
}

void TGroupBox::PaintWindow(HDC dc) {
  CallDefault(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
}

LRESULT TGroupBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      // The system's group box leaves its inside to the parent, which clips its children.
      RECT client{};
      GetClientRect(Handle(), &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_NCHITTEST:
      // A group box lets the mouse through to its parent; this one keeps it for its children.
      return HTCLIENT;
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
      // Never to the system's handling, which would give the group box the focus; the children
      // take the moves and the left presses among them.
      RouteMouseMessage(message, lParam);
      return 0;
    default:
      return TWinControl::HandleMessage(message, wParam, lParam);
  }
}

TBitBtn::TBitBtn(TWinControl& parent, const DesignRect& bounds, const wchar_t* caption,
                 HFONT font, TBitBtnKind kind, int pixelsPerInch)
    : TWinControl(&parent, bounds), kind_(kind) {
  // A plain system button: what it does reaches the form as WM_COMMAND, and from there Notify.
  AttachWindow(CreateButtonWindow(parent, bounds, caption, WS_TABSTOP | BS_PUSHBUTTON, font,
                                  "TBitBtn"));
  MakeGlyph(pixelsPerInch);
}

void TBitBtn::MakeGlyph(int pixelsPerInch) {
  if (kind_ != TBitBtnKind::bkCancel) {
    return;
  }
  ScopedIcon glyph = MakeCancelIcon(MulDivRound(16, pixelsPerInch, kDesignPixelsPerInch));
  SendMessageW(Handle(), BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(glyph.get()));
  // The old picture goes once the button no longer shows it.
  glyph_ = std::move(glyph);
}

void TBitBtn::ChangeScale(const DesignRect& bounds, const FormContext& form) {
  TWinControl::ChangeScale(bounds, form);
  MakeGlyph(form.pixelsPerInch);
}

std::unique_ptr<TControl> TBitBtn::Create(TWinControl& parent, const ControlDesign& row,
                                          const DesignRect& bounds, const FormContext& form) {
  return std::make_unique<TBitBtn>(parent, bounds, row.caption, form.font, TBitBtnKind::bkCustom,
                                   form.pixelsPerInch);
}

std::unique_ptr<TControl> TBitBtn::CreateCancel(TWinControl& parent, const ControlDesign& row,
                                                const DesignRect& bounds,
                                                const FormContext& form) {
  return std::make_unique<TBitBtn>(parent, bounds, row.caption, form.font, TBitBtnKind::bkCancel,
                                   form.pixelsPerInch);
}

bool TBitBtn::CanFocus() const {
  return IsWindowVisible(Handle()) != FALSE && IsWindowEnabled(Handle()) != FALSE;
}

void TBitBtn::Notify(int code) {
  if (code == BN_CLICKED) {
    Click();
  }
}

void TBitBtn::Click() {
  if (OnClick) {
    OnClick(this);
  }
}
