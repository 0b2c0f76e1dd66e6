// Functions found by name at run time, typed: the one place that turns GetProcAddress's FARPROC
// into the function type it really is.
#pragma once

#include <windows.h>

// The address as a pointer to the function type Fn. Through void(*)(): the one function pointer
// type a cast from FARPROC may go through without a warning.
template <typename Fn>
Fn FunctionCast(FARPROC address) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
}

// `function` set to `name` of `module`; null when the module is null or lacks it.
template <typename Fn>
void FindFunction(Fn& function, HMODULE module, const char* name) {
  function = module == nullptr ? nullptr : FunctionCast<Fn>(GetProcAddress(module, name));
}
