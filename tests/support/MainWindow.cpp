// The main window made in-process for the window suites.
#include "MainWindow.h"

void PumpMessages() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD start = GetTickCount();
  for (;;) {
    PumpMessages();
    if (done()) {
      return true;
    }
    const DWORD spent = GetTickCount() - start;
    if (spent >= milliseconds) {
      return false;
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - spent, QS_ALLINPUT);
  }
}

MainWindow::MainWindow() : application_(GetModuleHandleW(nullptr)) {
  application_.Initialize();
  form_ = std::make_unique<TForm1>(application_);
  form_->Show(SW_SHOWNORMAL);
  PumpMessages();
}

MainWindow::~MainWindow() { form_.reset(); }

void MainWindow::EndWindows() {
  form_->Close();
  DestroyWindow(application_.Handle());
  PumpMessages();
}

RECT InGroupBox(const TQzHtmlLabel2& label, const LayoutRect& box) {
  const DesignRect& bounds = label.Bounds();
  return {bounds.left + box.left, bounds.top + box.top, bounds.left + box.right,
          bounds.top + box.bottom};
}

POINT LinkMiddle(const TQzHtmlLabel2& label) {
  const RECT link = InGroupBox(label, label.Layout().linkBoxes.at(0).box);
  return {(link.left + link.right) / 2, (link.top + link.bottom) / 2};
}

void LeftClick(HWND window, POINT client) {
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(client.x, client.y));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
}
