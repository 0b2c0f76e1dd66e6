// Message boxes answered as they come, and who owned each.
#include "AnsweredBoxes.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// The box being answered and the windows found disabled while it is active; the box itself is left
// out of the list.
struct DisabledWindows {
  HWND box;
  std::vector<HWND> found;
};

// Returns TRUE on every window so the enumeration goes through all of the thread's windows.
BOOL CALLBACK AddIfDisabled(HWND window, LPARAM context) {
  auto& windows = *reinterpret_cast<DisabledWindows*>(context);
  if (window != windows.box && IsWindowEnabled(window) == FALSE) {
    windows.found.push_back(window);
  }
  return TRUE;
}

}  // namespace

bool AnsweredBox::Disabled(HWND window) const {
  return std::find(disabled.begin(), disabled.end(), window) != disabled.end();
}

// current_ is set before the hook goes in, so Watch finds this recorder from its first call. The
// hook watches only this thread.
AnsweredBoxes::AnsweredBoxes() {
  current_ = this;
  hook_ = SetWindowsHookExW(WH_CBT, &Watch, nullptr, GetCurrentThreadId());
}

// Clears current_ so that a hook call after this point records nothing.
AnsweredBoxes::~AnsweredBoxes() {
  if (hook_ != nullptr) {
    UnhookWindowsHookEx(hook_);
  }
  current_ = nullptr;
}

// "#32770" is the dialog class that message boxes use. Owner, visibility and disabled windows are
// read at activation, while the box is still up, and before OK is posted. CallNextHookEx is called
// for every message, recorded or not.
LRESULT CALLBACK AnsweredBoxes::Watch(int code, WPARAM wParam, LPARAM lParam) {
  const auto window = reinterpret_cast<HWND>(wParam);
  wchar_t className[16] = {};
  // A box may be activated more than once before its answer arrives: answered once.
  if (code == HCBT_ACTIVATE && current_ != nullptr && GetClassNameW(window, className, 16) != 0 &&
      std::wstring_view(className) == L"#32770" &&
      std::find(current_->answered_.begin(), current_->answered_.end(), window) ==
          current_->answered_.end()) {
    current_->answered_.push_back(window);
    const HWND owner = GetWindow(window, GW_OWNER);
    DisabledWindows disabled{window, {}};
    EnumThreadWindows(GetCurrentThreadId(), &AddIfDisabled, reinterpret_cast<LPARAM>(&disabled));
    current_->boxes_.push_back(
        {owner, IsWindowVisible(owner) != FALSE, std::move(disabled.found)});
    // Posted rather than sent, so the box's own modal loop handles OK after activation has
    // finished.
    PostMessageW(window, WM_COMMAND, IDOK, 0);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
