// Opening an address as a click on a link does: the shell's "open" verb, which hands an http
// address to the default browser.
#pragma once

#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

#include "ComApi.h"

// The functions an open goes through: ole32's, for the apartment, and shell32's ShellExecuteA.
struct ShellApi {
  ApartmentApi ole32;
  decltype(&::ShellExecuteA) shellExecute = nullptr;
};

// The system's: ole32 and shell32 from the system folder, loaded at the first call (not at
// start-up: a link is rarely clicked). What cannot be had stays null.
ShellApi LoadShellApi();

// ShellExecuteA with no owner window, the verb "open", the address as the file, empty
// parameters, an empty directory and SW_SHOWNORMAL; what it answers is not looked at. The
// thread joins its single-threaded apartment first (JoinApartment), as ShellExecute's
// documentation asks: the verb may be carried out by a shell extension, a COM object. Through
// the system's functions (LoadShellApi) or a test's; nothing without shellExecute.
void OpenInShell(const char* address, const ShellApi& shell);
