// Functions of Windows' own DLLs that the program reaches only when it first needs them, loaded
// from the system folder and nowhere else.
#pragma once

#include <windows.h>
#include <shellapi.h>

// The DLL of that file name from the system folder (never from the program's folder or the
// current one, where a planted copy could wait). Null when it cannot be loaded. Once handed
// out it stays for the rest of the process, even when another part of the process loaded it
// first and frees it again: callers keep its function pointers, and asking again hands back
// the same module. A module of that name loaded already is taken only from the system folder:
// with two of one name loaded, which one the name finds is not defined.
HMODULE SystemLibrary(const wchar_t* fileName);

// Whether the module's file lies in the system folder itself. In a 32-bit process the WOW64
// folder counts too: under WOW64 the loader names a system DLL by either.
bool IsSystemFolderModule(HMODULE module);

// Whether the full path names a file directly in the folder (a path without a trailing
// backslash), compared without regard to case, as the file system compares names.
bool IsFileInFolder(const wchar_t* path, const wchar_t* folder);

// How SystemLibrary loads where LoadLibraryEx cannot be told to search the system folder alone
// (Windows 7 without the update KB2533623): by the file's full path in the system folder, with
// the search for the DLLs it imports starting in that folder too. Without that the search
// would start in the program's folder (Downloads, say), and not every DLL a system DLL imports
// is a known DLL that the system always takes from its own folder.
HMODULE SystemLibraryByFullPath(const wchar_t* fileName);

// shell32's ShellExecuteA, looked up at its first use so that shell32 and what it brings along
// are not loaded at start-up for a link that is rarely clicked. Null when it cannot be had.
decltype(&::ShellExecuteA) ShellExecuteAtFirstUse();
