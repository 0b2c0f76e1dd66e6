// The message boxes the thread shows (the error box among them), each answered with OK as soon
// as it is active, with who owned it then: so that a test sees every box and none waits for a
// click.
#pragma once

#include <windows.h>

#include <vector>

struct AnsweredBox {
  HWND owner;
  bool ownerVisible;
  // The thread's other top-level windows that took no input then: a modal box keeps its owner
  // from input.
  std::vector<HWND> disabled;

  bool Disabled(HWND window) const;
};

// One at a time.
class AnsweredBoxes {
 public:
  AnsweredBoxes();
  ~AnsweredBoxes();
  AnsweredBoxes(const AnsweredBoxes&) = delete;
  AnsweredBoxes& operator=(const AnsweredBoxes&) = delete;

  bool Installed() const { return hook_ != nullptr; }
  // Each box, in the order they came.
  const std::vector<AnsweredBox>& Boxes() const { return boxes_; }

 private:
  static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam);

  // The hook procedure cannot carry a recorder: it finds this one.
  static inline AnsweredBoxes* current_ = nullptr;
  HHOOK hook_ = nullptr;
  std::vector<HWND> answered_;
  std::vector<AnsweredBox> boxes_;
};
