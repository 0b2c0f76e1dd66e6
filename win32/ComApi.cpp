// Looking up the functions of ole32, oleacc and oleaut32 at the first need.
#include "ComApi.h"

#include "ProcAddress.h"
#include "SystemLibrary.h"

// Each lookup goes through FindFunction, so when SystemLibrary cannot load ole32 both pointers
// stay null, and JoinApartment answers kNone without calling through either.
ApartmentApi LoadApartmentApi() {
  ApartmentApi api;
  const HMODULE ole32 = SystemLibrary(L"ole32.dll");
  FindFunction(api.coInitializeEx, ole32, "CoInitializeEx");
  FindFunction(api.coUninitialize, ole32, "CoUninitialize");
  return api;
}

AccessibilityApi LoadAccessibilityApi() {
  AccessibilityApi api;
  const HMODULE oleacc = SystemLibrary(L"oleacc.dll");
  // ole32 is asked for again rather than shared; SystemLibrary hands back the same pinned module
  // when it is already loaded from the system folder.
  const HMODULE ole32 = SystemLibrary(L"ole32.dll");
  const HMODULE oleaut32 = SystemLibrary(L"oleaut32.dll");
  FindFunction(api.createStdAccessibleObject, oleacc, "CreateStdAccessibleObject");
  FindFunction(api.lresultFromObject, oleacc, "LresultFromObject");
  FindFunction(api.coDisconnectObject, ole32, "CoDisconnectObject");
  FindFunction(api.sysAllocString, oleaut32, "SysAllocString");
  return api;
}
