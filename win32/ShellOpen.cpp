// Opening an address through the shell, in the apartment its documentation asks for.
#include "ShellOpen.h"

#include "ComApartment.h"
#include "SystemLibrary.h"

ShellApi LoadShellApi() { return ShellApi{LoadApartmentApi(), ShellExecuteAtFirstUse()}; }

void OpenInShell(const char* address, const ShellApi& shell) {
  if (shell.shellExecute == nullptr) {
    return;
  }
  // Where the thread cannot have a single-threaded apartment (a foreign component chose another,
  // or COM is missing), the shell is asked all the same, as the user clicked.
  JoinApartment(shell.ole32);
  shell.shellExecute(nullptr, "open", address, "", "", SW_SHOWNORMAL);
}
