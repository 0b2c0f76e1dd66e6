// What COM says the calling thread is in, for the tests of when the program joins and leaves it.
#pragma once

#include <windows.h>
#include <objbase.h>

#include "win32/ProcAddress.h"

// APTTYPE_STA, APTTYPE_MAINSTA, APTTYPE_MTA..., or -1 while the thread is in none. Through the
// ole32 already in the process, so that asking loads nothing: without it, no thread is in COM.
inline int ApartmentType() {
  decltype(&::CoGetApartmentType) getType = nullptr;
  FindFunction(getType, GetModuleHandleW(L"ole32.dll"), "CoGetApartmentType");
  APTTYPE type{};
  APTTYPEQUALIFIER qualifier{};
  return getType != nullptr && getType(&type, &qualifier) == S_OK ? static_cast<int>(type) : -1;
}

inline bool InSingleThreadedApartment() {
  const int type = ApartmentType();
  return type == APTTYPE_STA || type == APTTYPE_MAINSTA;
}
