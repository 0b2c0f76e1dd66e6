// The application object: its hidden window that carries the taskbar entry, its one form, the
// message loop, and the default report of errors that escape event handlers.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>

#include "core/String.h"
#include "Form.h"
#include "win32/ScopedWin.h"

// The loop's calls, as a table so that a test can hand its own: its next message, and the last
// active popup of the application's window, which an activation of the program goes to while a
// box is up (null: the system's).
struct MessageLoopApi {
  decltype(&::GetMessageW) getMessage = nullptr;
  decltype(&::GetLastActivePopup) getLastActivePopup = nullptr;
};

class TApplication : public TFormOwner {
 public:
  explicit TApplication(HINSTANCE instance);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Derives the title from the executable's name and makes the application window.
  void Initialize();

  // Creates the program's one form, its main form, from its stored design. Throws when it has
  // one already.
  template <typename TFormClass>
  void CreateForm(TFormClass*& reference) {
    RefuseSecondForm();
    auto form = std::make_unique<TFormClass>(*this);
    reference = form.get();
    mainForm_ = std::move(form);
  }

  // Shows the main form with the show command the program was started with (WinMain's), and
  // runs the loop until it closes. Minimised, only the taskbar entry shows until the user
  // restores it. Throws when the system fails to give the loop its next message. With
  // GetMessageW, or through the given table (a test's loop that ends at once, or that the
  // system fails).
  void Run(int showCommand) { Run(showCommand, MessageLoopApi{&::GetMessageW}); }
  void Run(int showCommand, const MessageLoopApi& user32);

  // The modal error box: the error's text ("Unknown error" for a null one, which is no
  // std::exception), the application's title, the stop icon, OK. Owned by the main form while
  // that is shown, which the box then disables; else by the application's window while that is
  // shown; else by none. While one is up, a second error shows no box of its own.
  void ShowException(const std::exception* error) const override;

  HINSTANCE Instance() const override { return instance_; }
  HWND Handle() const override { return window_.get(); }
  const pcsc::wstring& Title() const { return title_; }
  TForm* MainForm() const { return mainForm_.get(); }

  // Called by a form whose window has gone; the main form's going ends the loop.
  void FormDestroyed(const TForm* form) const override;

  // The last stop of every error that escapes an event handler: the error box.
  void HandleException(const std::exception* error) const { ShowException(error); }

 private:
  template <typename T>
  friend LRESULT CALLBACK WindowThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void AttachWindow(HWND window);
  void DetachWindow();
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(Handle(), message, wParam, lParam);
  }
  void ShowMainForm(int showCommand);
  // The window the user means when the taskbar entry activates the application's window: the
  // error box while one is up, whichever window owns it; else the main form while it is shown
  // and enabled; null for none.
  HWND ActivationTarget() const;
  HWND PopupInFront() const;
  void RefuseSecondForm() const;
  HWND ErrorBoxOwner() const;

  HINSTANCE instance_;
  pcsc::wstring title_;
  ScopedWindow window_;
  // The form goes before the application window that owns its window.
  std::unique_ptr<TForm> mainForm_;
  bool mainFormWaitsForRestore_ = false;
  // The loop's calls, from Run on.
  MessageLoopApi user32_{};
  // An error box is up; ShowException is the report of a const handler, hence mutable.
  mutable bool errorBoxShown_ = false;
};
