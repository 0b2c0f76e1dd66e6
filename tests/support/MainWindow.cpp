// The main window made in-process for the window suites.
#include "MainWindow.h"

// Initialize, CreateForm and Show run in the same order as WinMain; the pump lets the messages
// from showing the form be handled before the constructor returns.
MainWindow::MainWindow() : application_(GetModuleHandleW(nullptr)) {
  application_.Initialize();
  application_.CreateForm(form_);
  form_->Show(SW_SHOWNORMAL);
  PumpMessages();
}

void MainWindow::EndWindows() {
  form_->Close();
  DestroyWindow(application_.Handle());
  PumpMessages();
}

// Layout boxes are relative to the label, so the label's bounds are added. Bounds at (10, 20) and
// a box (55,46)-(120,57) give (65,66)-(130,77).
RECT InGroupBox(const TQzHtmlLabel2& label, const LayoutRect& box) {
  const DesignRect& bounds = label.Bounds();
  return {bounds.left + box.left, bounds.top + box.top, bounds.left + box.right,
          bounds.top + box.bottom};
}

POINT LinkMiddle(const TQzHtmlLabel2& label) {
  // at(0) throws when the layout has no link box.
  const RECT link = InGroupBox(label, label.Layout().linkBoxes.at(0).box);
  return {(link.left + link.right) / 2, (link.top + link.bottom) / 2};
}

// Both messages are sent, so the click is handled before this returns; the release carries no
// MK_LBUTTON because the button is up.
void LeftClick(HWND window, POINT client) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}

namespace {

// As the loop does: the form first, then the window the message is for.
bool Deliver(TForm& form, const MSG& message) {
  if (form.PreTranslateMessage(message)) {
    return true;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return false;
}

}  // namespace

// The scan code goes into bits 16 to 23. The release keeps bits 0 to 23 and sets bits 30 and 31.
// With scan 0x1C and kKeyPress, the down is 0x001C0001 and the up is 0xC01C0001.
bool PressKey(TForm& form, HWND window, WPARAM key, LPARAM keyData) {
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  const LPARAM down = keyData | static_cast<LPARAM>(scan << 16);
  const LPARAM up = (down & 0x00FFFFFF) | static_cast<LPARAM>(0xC0000000UL);
  // The result reflects the press only; whether the form takes the release is ignored.
  const bool taken = Deliver(form, MSG{window, WM_KEYDOWN, key, down, 0, {0, 0}});
  PumpMessages();
  Deliver(form, MSG{window, WM_KEYUP, key, up, 0, {0, 0}});
  PumpMessages();
  return taken;
}
