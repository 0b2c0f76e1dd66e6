// SendInput in absolute screen coordinates, the way Wine delivers real pointer and keys.
#include "Input.h"

#include <iterator>
#include <vector>

namespace {

INPUT Mouse(POINT screen, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  input.mi.dx = MulDiv(screen.x, 65535, width - 1);
  input.mi.dy = MulDiv(screen.y, 65535, height - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

INPUT Key(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Press(POINT screen, DWORD down, DWORD up) {
  MoveTo(screen);
  Send({Mouse(screen, down)});
  Sleep(30);
  Send({Mouse(screen, up)});
}

}  // namespace

// Wine moves the X pointer after each injected move and may then read back an older X
// position; so look where the pointer ended up and move again until it stays there.
void MoveTo(POINT screen) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    Send({Mouse(screen, 0)});
    Sleep(80);
    POINT now{};
    GetCursorPos(&now);
    if (now.x == screen.x && now.y == screen.y) {
      Sleep(80);
      GetCursorPos(&now);
      if (now.x == screen.x && now.y == screen.y) {
        return;
      }
    }
  }
}

void LeftClick(POINT screen) { Press(screen, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP); }

void LeftDown(POINT screen) {
  MoveTo(screen);
  Send({Mouse(screen, MOUSEEVENTF_LEFTDOWN)});
}

void LeftUp(POINT screen) { Send({Mouse(screen, MOUSEEVENTF_LEFTUP)}); }

void RightClick(POINT screen) { Press(screen, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP); }

// Two presses 90 ms apart at one spot, well inside the double-click time.
void LeftDoubleClick(POINT screen) {
  MoveTo(screen);
  Send({Mouse(screen, MOUSEEVENTF_LEFTDOWN)});
  Sleep(30);
  Send({Mouse(screen, MOUSEEVENTF_LEFTUP)});
  Sleep(60);
  Send({Mouse(screen, MOUSEEVENTF_LEFTDOWN)});
  Sleep(30);
  Send({Mouse(screen, MOUSEEVENTF_LEFTUP)});
}

void Chord(std::initializer_list<WORD> modifiers, WORD key) {
  std::vector<INPUT> inputs;
  for (WORD modifier : modifiers) {
    inputs.push_back(Key(modifier, false));
  }
  inputs.push_back(Key(key, false));
  inputs.push_back(Key(key, true));
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
    inputs.push_back(Key(*it, true));
  }
  Send(inputs);
}

void Settle(DWORD milliseconds) { Sleep(milliseconds); }

void LeftClickHolding(WORD modifier, POINT screen) {
  Send({Key(modifier, false)});
  Sleep(30);
  LeftClick(screen);
  Sleep(30);
  Send({Key(modifier, true)});
}
