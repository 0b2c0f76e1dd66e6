// The keyboard as the thread sees it (GetKeyState), with these keys held and no other, for as
// long as the scope lasts: for the form's key handling, which asks which modifiers are down.
#pragma once

#include <windows.h>

#include <initializer_list>

class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256] = {};
    for (const int key : keys) {
      state[key] = 0x80;
    }
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256] = {};
};
