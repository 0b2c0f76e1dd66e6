// A top-level form made from its stored design: the dialog frame, the scaling rule, the show
// event, the keys a dialog answers, and ownership of its controls.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls.h"
#include "FormDesign.h"
#include "win32/ScopedWin.h"

class TApplication;
class TBitBtn;

class TForm : public TWinControl {
 public:
  TForm(TApplication& application, const FormDesign& design);
  ~TForm() override;

  // Creates the controls of the design, in the order of the rows; parents come first.
  void CreateControls(const ControlDesign* rows, int count);
  // The control created from the row with this name.
  template <typename T>
  T* Component(const char* name) const {
    return dynamic_cast<T*>(FindComponent(name));
  }

  // Fires the show event, then makes the form visible with the given show command.
  void Show(int showCommand);
  void Close();
  bool Visible() const;

  // Esc, Enter and the like, looked at before the message is dispatched. True when taken.
  bool PreTranslateMessage(const MSG& message);

  void HandleException(const std::exception_ptr& error) const override;

  TNotifyEvent OnShow;

 private:
  template <typename T>
  friend LRESULT CALLBACK WindowThunk(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void AttachWindow(HWND window);
  void DetachWindow();
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnActivate(bool active);
  void OnCommand(HWND control, int notification);
  void OnDestroy();
  TControl* FindComponent(const char* name) const;
  TBitBtn* CancelButton() const;
  TBitBtn* FocusedButton() const;

  TApplication& application_;
  // Fonts outlive the windows that use them: members go in reverse order.
  ScopedFont font_;
  int zeroHeight_ = kDesignZeroHeight;
  int pixelsPerInch_ = kDesignPixelsPerInch;
  struct OwnedControl {
    std::string name;
    std::unique_ptr<TControl> control;
  };
  std::vector<OwnedControl> components_;
  std::vector<TBitBtn*> buttons_;  // in tab order
};
