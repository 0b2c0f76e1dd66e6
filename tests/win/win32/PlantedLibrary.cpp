// A DLL that does nothing, put beside the tests as a planted copy would wait beside a program:
// under a name no system DLL has, or under the name of one that a system DLL imports. A load
// by bare name finds it in the program's folder; a load from the system folder must not.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) {
  return TRUE;
}
