// The controls of one form: made from the rows of its design and owned, found by name, and what
// the form's window hands on to all of them.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "Controls.h"
#include "FormDesign.h"
#include "FormScaling.h"
#include "core/String.h"

class TFormControls {
 public:
  // The design's class name names the form in the errors of its design.
  explicit TFormControls(const wchar_t* formClass) : formClass_(formClass) {}

  // Makes the control of the row inside its parent, at the place and size the scaling gives.
  // Throws when the row names a parent that is not an earlier windowed control.
  TControl& Make(TWinControl& form, const ControlDesign& row, const FormScaling& scaling);

  // The control of the row with this name. Throws, saying which, when the design has no such
  // row or its control is of another class than T, so that a mismatch between code and design
  // stops the window's creation.
  template <typename T>
  T& Find(const char* name) const {
    return static_cast<T&>(Find(name, typeid(T)));
  }

  // Every control takes its place, size and font at the scaling's density.
  void ChangeScale(const FormScaling& scaling) const;
  // WM_COMMAND from the control whose window is `window`, as its notification.
  void Command(HWND window, int notification) const;
  // WM_SYSCOLORCHANGE to each windowed control: the system tells top-level windows alone.
  void SysColorChanged() const;
  // The form's copy text (Ctrl+C): its caption and what each control adds, in design order.
  pcsc::wstring CopyText(std::wstring_view caption) const;

 private:
  struct Owned {
    const ControlDesign* row;
    std::unique_ptr<TControl> control;
  };

  // The control of that name, whose class must be `wanted`.
  TControl& Find(const char* name, const std::type_info& wanted) const;
  const Owned* FindRow(const char* name) const;
  [[noreturn]] void DesignError(const pcsc::string& what) const;

  const wchar_t* formClass_;
  std::vector<Owned> controls_;
};
