// The fair floor of the start-up benchmark: the least program that shows this window. The
// program's manifest, its window frame, caption, place and client size, the group box and the
// exit button at their places in the window font (Tahoma, -16), and the status text the program
// shows in the benchmark (the 64-bit "missing" text) measured before the window becomes visible
// and drawn with DrawTextW in the label's font (MS Sans Serif, 8 points, the link underlined).
// None of the program's own work: no status check, no markup, no window layer, no application
// window, no button picture. What the program costs above this is its own.
//
// The design's numbers are taken as they stand, which is right at 96 dots per inch, the density
// of the benchmark's Wine prefix. Its profiling build (PCSC_FLOOR_PHASES) notes the time between
// its steps, paints the controls at once and closes.
#include <windows.h>

#if defined(PCSC_FLOOR_PHASES)
#include "PhaseClock.h"
#endif

#include "ui/Unit1Design.h"
#include "win32/ScopedWin.h"

namespace {

constexpr wchar_t kClassName[] = L"PcscBenchFairFloor";
// The form's frame, as the window layer makes it for a dialog.
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;

// Read from the design at compile time, so that none of its control makers is linked.
constexpr DesignRect kGroupBox = kForm1Controls[0].bounds;
constexpr DesignRect kButton = kForm1Controls[1].bounds;
constexpr DesignRect kLabel = kForm1Controls[2].bounds;  // inside the group box
constexpr const wchar_t* kGroupBoxCaption = kForm1Controls[0].caption;
constexpr const wchar_t* kButtonCaption = kForm1Controls[1].caption;

// What the label shows of the 64-bit missing text: the sentence, an empty line, the first item
// (the bullets are drawn as characters here), then the link alone, underlined.
constexpr wchar_t kText[] =
    L"PC보안 프로그램이 설치되어 있지 않습니다.\n\n"
    L"\x2022  다음 웹사이트에서 다운로드 받기 바랍니다.\n"
    L"\x2022  ";
constexpr wchar_t kLinkText[] = L"다운로드 링크";

// Both fonts and where the text goes, worked out before the window is shown.
struct Text {
  ScopedFont windowFont;
  ScopedFont labelFont;
  ScopedFont linkFont;
  RECT textBox{};  // the whole text, in the group box's client coordinates
  RECT linkBox{};  // the link, after the text's last line
};

ScopedFont MakeFont(const wchar_t* face, int height, bool underline) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfUnderline = underline ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
  return ScopedFont(CreateFontIndirectW(&font));
}

Text MeasureText() {
  Text text;
  text.windowFont = MakeFont(kForm1Design.font.name, kForm1Design.font.height, false);
  const WindowDc screen(nullptr);
  const int labelHeight = -MulDiv(8, GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
  text.labelFont = MakeFont(L"MS Sans Serif", labelHeight, false);
  text.linkFont = MakeFont(L"MS Sans Serif", labelHeight, true);

  text.textBox = RECT{kLabel.left, kLabel.top, kLabel.left + kLabel.width,
                      kLabel.top + kLabel.height};
  const SelectedObject selected(screen.get(), text.labelFont.get());
  RECT measured = text.textBox;
  DrawTextW(screen.get(), kText, -1, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  SIZE bullet{};
  GetTextExtentPoint32W(screen.get(), L"\x2022  ", 3, &bullet);

  text.linkBox = RECT{kLabel.left + bullet.cx, measured.bottom - metrics.tmHeight,
                      kLabel.left + kLabel.width, measured.bottom};
  return text;
}

// The group box, subclassed as the program subclasses its own, keeps this in its user data.
struct Subclass {
  const Text* text;
  WNDPROC systemProc;
};

// The group box paints its frame and caption itself, then the text goes on top, as the
// program's group box paints its label.
LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* subclass =
      reinterpret_cast<const Subclass*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const Text* text = subclass->text;
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(window, &paint);
      CallWindowProcW(subclass->systemProc, window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc),
                      PRF_CLIENT);
      SetBkMode(dc, TRANSPARENT);
      {
        const SelectedObject label(dc, text->labelFont.get());
        RECT box = text->textBox;
        DrawTextW(dc, kText, -1, &box, DT_WORDBREAK | DT_NOPREFIX);
      }
      {
        const SelectedObject link(dc, text->linkFont.get());
        SetTextColor(dc, RGB(0, 0, 255));
        RECT box = text->linkBox;
        DrawTextW(dc, kLinkText, -1, &box, DT_SINGLELINE | DT_NOPREFIX);
      }
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return CallWindowProcW(subclass->systemProc, window, message, wParam, lParam);
  }
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeButton(HWND parent, HINSTANCE instance, const DesignRect& place, const wchar_t* caption,
                DWORD style, HFONT font) {
  const HWND button = CreateWindowExW(0, L"Button", caption, WS_CHILD | WS_VISIBLE | style,
                                      place.left, place.top, place.width, place.height, parent,
                                      nullptr, instance, nullptr);
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return button;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
#if defined(PCSC_FLOOR_PHASES)
  PhaseClock clock;
  clock.Note("WinMain entered (DLLs loaded, C++ runtime up)");
#endif
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = &FloorProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0) {
    return 1;
  }
  // Before the windows, which use the fonts: members go in reverse order.
  const Text text = MeasureText();
#if defined(PCSC_FLOOR_PHASES)
  clock.Note("class registered, fonts made, text measured");
#endif

  RECT frame{0, 0, kForm1Design.clientWidth, kForm1Design.clientHeight};
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const HWND window = CreateWindowExW(kExStyle, kClassName, kForm1Design.caption, kStyle,
                                      kForm1Design.left, kForm1Design.top,
                                      frame.right - frame.left, frame.bottom - frame.top,
                                      nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    return 1;
  }
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(text.windowFont.get()), FALSE);
  const HWND groupBox = MakeButton(window, instance, kGroupBox, kGroupBoxCaption,
                                   BS_GROUPBOX | WS_CLIPSIBLINGS, text.windowFont.get());
  Subclass subclass{&text, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(groupBox, GWLP_WNDPROC))};
  SetWindowLongPtrW(groupBox, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&subclass));
  SetWindowLongPtrW(groupBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GroupBoxProc));
  const HWND button = MakeButton(window, instance, kButton, kButtonCaption,
                                 WS_TABSTOP | BS_PUSHBUTTON, text.windowFont.get());
#if defined(PCSC_FLOOR_PHASES)
  clock.Note("window and controls created");
#endif
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  SetFocus(button);
#if defined(PCSC_FLOOR_PHASES)
  clock.Note("ShowWindow and UpdateWindow of the window");
  UpdateWindow(groupBox);
  UpdateWindow(button);
  clock.Note("controls and text painted");
  clock.Write("fair floor");
  PostMessageW(window, WM_CLOSE, 0, 0);
#endif

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
