// The shell stood in for, each call recorded.
#include "ShellRecorder.h"

namespace {

// Pointers are recorded only as null or "?", so the recorded lines never depend on addresses.
std::string Pointer(const void* pointer) { return pointer == nullptr ? "null" : "?"; }

std::string Text(const char* text) { return text == nullptr ? "null" : text; }

}  // namespace

// ole32 is the system's (LoadApartmentApi), so only ShellExecuteA is recorded.
ShellRecorder::ShellRecorder() {
  current_ = this;
  api_.ole32 = LoadApartmentApi();
  api_.shellExecute = &ShellRecorder::RecordShellExecuteA;
}

// ole32 is stood in for as well: CoInitializeEx is recorded and answers initialiseAnswer_, so a
// test can choose what the caller sees from joining the apartment.
ShellRecorder::ShellRecorder(HRESULT initialiseAnswer) : initialiseAnswer_(initialiseAnswer) {
  current_ = this;
  api_.ole32 =
      ApartmentApi{&ShellRecorder::RecordCoInitializeEx, &ShellRecorder::RecordCoUninitialize};
  api_.shellExecute = &ShellRecorder::RecordShellExecuteA;
}

// Table functions still held after this find no recorder: they record nothing, and CoInitializeEx
// answers E_UNEXPECTED.
ShellRecorder::~ShellRecorder() { current_ = nullptr; }

// A leave that comes after its recorder has gone (the application's end, say) is not recorded.
HRESULT WINAPI ShellRecorder::RecordCoInitializeEx(LPVOID reserved, DWORD flags) {
  if (current_ == nullptr) {
    return E_UNEXPECTED;
  }
  current_->calls_.push_back("CoInitializeEx(" + Pointer(reserved) + ", " + std::to_string(flags) +
                             ")");
  return current_->initialiseAnswer_;
}

void WINAPI ShellRecorder::RecordCoUninitialize() {
  if (current_ != nullptr) {
    current_->calls_.emplace_back("CoUninitialize");
  }
}

HINSTANCE WINAPI ShellRecorder::RecordShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file,
                                                    LPCSTR parameters, LPCSTR directory, INT show) {
  if (current_ != nullptr) {
    current_->calls_.push_back("ShellExecuteA(" + Pointer(owner) + ", " + Text(verb) + ", " +
                               Text(file) + ", '" + Text(parameters) + "', '" + Text(directory) +
                               "', " + std::to_string(show) + ")");
    // Only the file is kept here, "null" when none was given.
    current_->opened_.push_back(Text(file));
  }
  // Above 32: success, as ShellExecute answers it.
  return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(42));
}
