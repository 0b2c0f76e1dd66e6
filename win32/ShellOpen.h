// Opening an address as a click on a link does: the shell's "open" verb, which hands an http
// address to the default browser.
#pragma once

#include <windows.h>
// shellapi.h needs the types of windows.h first.
#include <shellapi.h>

struct ApartmentApi;

// ShellExecuteA with no owner window, the verb "open", the address as the file, empty
// parameters, an empty directory and SW_SHOWNORMAL; what it answers is not looked at. The
// thread joins its single-threaded apartment first (JoinApartment), as ShellExecute's
// documentation asks: the verb may be carried out by a shell extension, a COM object. shell32
// and ole32 come from the system folder at the first call.
void OpenInShell(const char* address);
// The same through the given functions (tests hand their own); nothing without shellExecute.
void OpenInShell(const char* address, const ApartmentApi& ole32,
                 decltype(&::ShellExecuteA) shellExecute);
