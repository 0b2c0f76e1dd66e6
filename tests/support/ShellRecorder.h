// A stand-in for the shell: a table of the functions an open goes through whose ShellExecuteA
// records what it was asked and opens nothing, so that a test sees each open and no browser
// starts.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "win32/ShellOpen.h"

// One at a time. ole32 is the system's, so that the apartment is joined as the program joins it;
// or, given CoInitializeEx's answer, stood in for and recorded too.
class ShellRecorder {
 public:
  ShellRecorder();
  explicit ShellRecorder(HRESULT initialiseAnswer);
  ~ShellRecorder();
  ShellRecorder(const ShellRecorder&) = delete;
  ShellRecorder& operator=(const ShellRecorder&) = delete;

  // The table to open through (OpenInShell, or a label's OpenLinksThrough).
  const ShellApi& Api() const { return api_; }
  // Every call through the table, in order: "CoInitializeEx(null, 6)",
  // "ShellExecuteA(null, open, http://example.com/x, '', '', 1)", "CoUninitialize". ole32's
  // calls only while it is stood in for.
  const std::vector<std::string>& Calls() const { return calls_; }
  // The address of each ShellExecuteA, in order.
  const std::vector<std::string>& Opened() const { return opened_; }

 private:
  static HRESULT WINAPI RecordCoInitializeEx(LPVOID reserved, DWORD flags);
  static void WINAPI RecordCoUninitialize();
  static HINSTANCE WINAPI RecordShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file,
                                              LPCSTR parameters, LPCSTR directory, INT show);

  // The function pointers of the table cannot carry a recorder: they find this one.
  static inline ShellRecorder* current_ = nullptr;
  ShellApi api_;
  HRESULT initialiseAnswer_ = S_OK;
  std::vector<std::string> calls_;
  std::vector<std::string> opened_;
};
