// Stands in for the web browser: writes down the address it was asked to open.
// Registered as the prefix's http handler: "recorder.exe" "<folder>" "%1". Each start writes
// a file of its own in the folder, so two starts at once (a double click) cannot collide.
// A windows program, not a console one: started from the program under test, a console program
// gets a console window of its own, which takes the activation and, where it opens over the
// form, the next click meant for the link.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showCommand*/) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc != 3) {
    return 2;
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, nullptr, 0, nullptr, nullptr);
  std::string address(static_cast<size_t>(size > 0 ? size - 1 : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, address.data(), size, nullptr, nullptr);
  const std::wstring path = std::wstring(argv[1]) + L"\\opened-" +
                            std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount64()) + L".txt";
  LocalFree(argv);

  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    return 1;
  }
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, address.data(), static_cast<DWORD>(address.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == address.size() ? 0 : 1;
}
