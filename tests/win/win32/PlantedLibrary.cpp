// A DLL that does nothing, put beside the tests under a name no system DLL has: a copy that a
// load by bare name would find in the program's folder, and a load from the system folder not.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD /*reason*/, LPVOID /*reserved*/) {
  return TRUE;
}
