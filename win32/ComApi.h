// The functions of ole32, oleacc and oleaut32 that the window layer needs, looked up when first
// needed: the exe imports none of these DLLs, as most users run no screen reader and rarely
// click a link.
#pragma once

#include <oleacc.h>
#include <windows.h>

// ole32's: a thread's way into COM and out again.
struct ApartmentApi {
  decltype(&::CoInitializeEx) coInitializeEx = nullptr;
  decltype(&::CoUninitialize) coUninitialize = nullptr;
};

// What an object for screen readers needs besides: oleacc's, ole32's and oleaut32's.
struct AccessibilityApi {
  decltype(&::CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::CoDisconnectObject) coDisconnectObject = nullptr;
  decltype(&::SysAllocString) sysAllocString = nullptr;

  bool Complete() const {
    return createStdAccessibleObject != nullptr && lresultFromObject != nullptr &&
           coDisconnectObject != nullptr && sysAllocString != nullptr;
  }
};

// Each loads its DLLs from the system folder and looks the functions up; those it cannot have
// stay null.
ApartmentApi LoadApartmentApi();
AccessibilityApi LoadAccessibilityApi();
