// The application object: its hidden window that carries the taskbar entry, its forms, the
// message loop, and the default report of errors that escape event handlers.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <vector>

#include "core/String.h"
#include "Form.h"
#include "win32/ScopedWin.h"

// The loop's call for its next message, as a table so that a test can hand its own.
struct MessageLoopApi {
  decltype(&::GetMessageW) getMessage = nullptr;
};

class TApplication : public TFormOwner {
 public:
  explicit TApplication(HINSTANCE instance);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Derives the title from the executable's name and makes the application window.
  void Initialize();

  // Creates a form from its stored design; the first form created becomes the main form.
  template <typename TFormClass>
  void CreateForm(TFormClass*& reference) {
    auto form = std::make_unique<TFormClass>(*this);
    reference = form.get();
    if (mainForm_ == nullptr) {
      mainForm_ = form.get();
    }
    forms_.push_back(std::move(form));
  }

  // Shows the main form as the program was asked to start, and runs the loop until it closes.
  // Throws when the system fails to give the loop its next message. With GetMessageW, or
  // through the given table (a test's loop that ends at once, or that the system fails).
  void Run() { Run(MessageLoopApi{&::GetMessageW}); }
  void Run(const MessageLoopApi& user32);

  // The modal error box: the error's text ("Unknown error" for a null one, which is no
  // std::exception), the application's title, the stop icon, OK. Owned by the application's
  // window while that is shown, by none before.
  void ShowException(const std::exception* error) const override;

  HINSTANCE Instance() const override { return instance_; }
  HWND Handle() const override { return window_.get(); }
  const pcsc::wstring& Title() const { return title_; }
  TForm* MainForm() const { return mainForm_; }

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

  HINSTANCE instance_;
  pcsc::wstring title_;
  ScopedWindow window_;
  // Forms go before the application window that owns theirs.
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool mainFormWaitsForRestore_ = false;
};
