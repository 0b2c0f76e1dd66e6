// The controls of one form.
#include "FormControls.h"

#include <string_view>
#include <typeinfo>
#include <utility>

#include "core/Error.h"
#include "framework/forms/CopyText.h"

TControl& TFormControls::Make(TWinControl& form, const ControlDesign& row,
                              const FormScaling& scaling) {
  // Rows without a parent go straight into the form. A named parent is looked up only among the
  // rows already made, so a parent that comes later in the design, or one that is windowless
  // (AsWinControl gives null), fails here, and DesignError throws before the null parent is used.
  TWinControl* parent = &form;
  if (row.parent != nullptr) {
    const Owned* owner = FindRow(row.parent);
    parent = owner == nullptr ? nullptr : owner->control->AsWinControl();
    if (parent == nullptr) {
      DesignError(pcsc::string("the parent ") + row.parent + " of " + row.name +
                  " is not an earlier windowed control");
    }
  }
  // The entry keeps a pointer to the design's row, which FindRow and ChangeScale read later, so
  // the rows must outlive this object; the maker gets the row's bounds already scaled.
  controls_.push_back(
      {&row, row.make(*parent, row, scaling.Control(row.bounds), scaling.Context())});
  return *controls_.back().control;
}

const TFormControls::Owned* TFormControls::FindRow(const char* name) const {
  // A linear search in design order: with two rows of one name, the first one wins.
  for (const Owned& owned : controls_) {
    if (std::string_view(owned.row->name) == name) {
      return &owned;
    }
  }
  return nullptr;
}

TControl& TFormControls::Find(const char* name, const std::type_info& wanted) const {
  const Owned* owned = FindRow(name);
  if (owned == nullptr) {
    DesignError(pcsc::string("the design has no control ") + name);
  }
  TControl& control = *owned->control;
  // typeid compares the exact dynamic class, so a control of a class derived from T is refused as
  // well.
  if (typeid(control) != wanted) {
    DesignError(pcsc::string("the control ") + name + " is not of the class the code expects");
  }
  return control;
}

void TFormControls::DesignError(const pcsc::string& what) const {
  pcsc::string form;
  // The wide class name is narrowed for the message: each character from 0x80 up becomes '?'.
  for (const wchar_t* c = formClass_; *c != L'\0'; ++c) {
    form += *c < 0x80 ? static_cast<char>(*c) : '?';
  }
  throw pcsc::Error(form + ": " + what);
}

void TFormControls::ChangeScale(const FormScaling& scaling) const {
  for (const Owned& owned : controls_) {
    owned.control->ChangeScale(scaling.Control(owned.row->bounds), scaling.Context());
  }
}

void TFormControls::Command(HWND window, int notification) const {
  // The first windowed control whose handle matches takes the notification; a window that none of
  // them owns is ignored.
  for (const Owned& owned : controls_) {
    TWinControl* control = owned.control->AsWinControl();
    if (control != nullptr && control->Handle() == window) {
      control->Notify(notification);
      return;
    }
  }
}

void TFormControls::SysColorChanged() const {
  // Microsoft asks top-level windows to pass it on to the common controls they hold, which keep
  // colours of their own.
  for (const Owned& owned : controls_) {
    if (const TWinControl* control = owned.control->AsWinControl()) {
      SendMessageW(control->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    }
  }
}

pcsc::wstring TFormControls::CopyText(std::wstring_view caption) const {
  std::vector<pcsc::wstring> parts(controls_.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i] = controls_[i].control->CopyText();
  }
  return FormCopyText(caption, parts);
}
