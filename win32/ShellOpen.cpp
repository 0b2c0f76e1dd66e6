// Opening an address through the shell, in the apartment its documentation asks for.
#include "ShellOpen.h"

#include "ComApartment.h"
#include "ComApi.h"
#include "SystemLibrary.h"

void OpenInShell(const char* address) {
  OpenInShell(address, LoadApartmentApi(), ShellExecuteAtFirstUse());
}

void OpenInShell(const char* address, const ApartmentApi& ole32,
                 decltype(&::ShellExecuteA) shellExecute) {
  if (shellExecute == nullptr) {
    return;
  }
  // Where the thread cannot have a single-threaded apartment (a foreign component chose another,
  // or COM is missing), the shell is asked all the same, as the user clicked.
  JoinApartment(ole32);
  shellExecute(nullptr, "open", address, "", "", SW_SHOWNORMAL);
}
