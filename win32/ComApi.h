// The functions of oleacc, ole32 and oleaut32 that an object for screen readers needs, looked up
// when first needed: the exe imports none of these DLLs, as most users run no screen reader.
#pragma once

#include <oleacc.h>
#include <windows.h>

struct AccessibilityApi {
  decltype(&::CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
  decltype(&::LresultFromObject) lresultFromObject = nullptr;
  decltype(&::CoInitializeEx) coInitializeEx = nullptr;
  decltype(&::CoUninitialize) coUninitialize = nullptr;
  decltype(&::CoDisconnectObject) coDisconnectObject = nullptr;
  decltype(&::SysAllocString) sysAllocString = nullptr;

  bool Complete() const {
    return createStdAccessibleObject != nullptr && lresultFromObject != nullptr &&
           coInitializeEx != nullptr && coUninitialize != nullptr &&
           coDisconnectObject != nullptr && sysAllocString != nullptr;
  }
};

// Loads the three DLLs from the system folder and looks the functions up; those it cannot have
// stay null.
AccessibilityApi LoadAccessibilityApi();
