// System DLLs loaded when first needed come from the system folder and nowhere else, and stay.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include <windows.h>

#include "StringPrinters.h"
#include "win32/SystemLibrary.h"

namespace {

// Beside the test program, built by this suite's CMakeLists; no system DLL has its name.
constexpr wchar_t kPlanted[] = L"pcsc_planted.dll";

std::wstring ModulePath(HMODULE module) {
  std::wstring path(MAX_PATH, L'\0');
  path.resize(GetModuleFileNameW(module, path.data(), MAX_PATH));
  return path;
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The system folder's file, as a 64-bit process names it, or as a 32-bit one under WOW64 may
// (its system folder redirected to the WOW64 one).
bool IsSystemFolderFile(const std::wstring& path, const wchar_t* fileName) {
  for (UINT (WINAPI* folderOf)(LPWSTR, UINT) : {&GetSystemDirectoryW, &GetSystemWow64DirectoryW}) {
    wchar_t folder[MAX_PATH];
    const UINT length = folderOf(folder, MAX_PATH);
    if (length != 0 && length < MAX_PATH &&
        SamePath(path, std::wstring(folder) + L"\\" + fileName)) {
      return true;
    }
  }
  return false;
}

TEST(SystemLibrary, LoadsFromTheSystemFolderAndHandsBackTheSameModuleAfterwards) {
  // Each is loaded by neither the test program nor GoogleTest, so the first call loads it.
  const wchar_t* const cases[] = {L"version.dll", L"shell32.dll"};
  for (const wchar_t* fileName : cases) {
    ASSERT_EQ(GetModuleHandleW(fileName), nullptr)
        << "something loaded it before the test; the first call would prove nothing";
    const HMODULE first = SystemLibrary(fileName);
    ASSERT_NE(first, nullptr) << "cannot load it from the system folder";
    EXPECT_TRUE(IsSystemFolderFile(ModulePath(first), fileName))
        << "loaded from " << ModulePath(first).c_str();
    EXPECT_EQ(SystemLibrary(fileName), first) << "a second call, the same module";
    EXPECT_EQ(GetModuleHandleW(fileName), first) << "it stays loaded";
  }
}

TEST(SystemLibrary, NeverTakesACopyFromTheProgramsFolder) {
  // The premise: a load by bare name finds the copy beside the program.
  const HMODULE byName = LoadLibraryW(kPlanted);
  ASSERT_NE(byName, nullptr) << "the planted DLL is not beside the test program";
  FreeLibrary(byName);
  ASSERT_EQ(GetModuleHandleW(kPlanted), nullptr);

  const struct {
    const char* name;
    HMODULE (*load)(const wchar_t*);
  } ways[] = {
      {"SystemLibrary", &SystemLibrary},
      {"by full path, as without KB2533623", &SystemLibraryByFullPath},
  };
  for (const auto& way : ways) {
    EXPECT_EQ(way.load(kPlanted), nullptr) << way.name;
    EXPECT_EQ(GetModuleHandleW(kPlanted), nullptr) << way.name;
  }
}

TEST(SystemLibrary, ByFullPathTakesWhatTheDllImportsFromTheSystemFolderToo) {
  // msacm32 imports winmm, which is no known DLL; a copy named winmm.dll waits beside the
  // program, where the usual search for a dependency looks first.
  for (const wchar_t* fileName : {L"msacm32.dll", L"winmm.dll"}) {
    ASSERT_EQ(GetModuleHandleW(fileName), nullptr)
        << "something loaded it before the test; the load would prove nothing";
  }
  const std::wstring program = ModulePath(nullptr);
  const std::wstring planted = program.substr(0, program.rfind(L'\\') + 1) + L"winmm.dll";
  ASSERT_NE(GetFileAttributesW(planted.c_str()), INVALID_FILE_ATTRIBUTES)
      << "the planted winmm.dll is not beside the test program";

  ASSERT_NE(SystemLibraryByFullPath(L"msacm32.dll"), nullptr)
      << "a planted winmm without winmm's functions would make the load fail";
  const HMODULE winmm = GetModuleHandleW(L"winmm.dll");
  ASSERT_NE(winmm, nullptr) << "msacm32 came without winmm";
  EXPECT_TRUE(IsSystemFolderFile(ModulePath(winmm), L"winmm.dll"))
      << "its winmm came from " << ModulePath(winmm).c_str();
}

TEST(SystemLibrary, ADllLoadedElsewhereFirstStaysWhenThatPartFreesIt) {
  // Another part of the process has it loaded; ours comes after and keeps its function pointers.
  // A system DLL that nothing of the program loads.
  constexpr wchar_t kName[] = L"msimg32.dll";
  ASSERT_EQ(GetModuleHandleW(kName), nullptr) << "something loaded it before the test";
  // The premise: a load and its FreeLibrary leave nothing behind.
  FreeLibrary(LoadLibraryW(kName));
  ASSERT_EQ(GetModuleHandleW(kName), nullptr) << "a FreeLibrary does not unload it here";

  const HMODULE theirs = LoadLibraryW(kName);
  ASSERT_NE(theirs, nullptr);
  const HMODULE ours = SystemLibrary(kName);
  EXPECT_EQ(ours, theirs) << "the module already loaded";
  FreeLibrary(theirs);
  EXPECT_EQ(GetModuleHandleW(kName), ours) << "it went with the other part's FreeLibrary";
}

TEST(SystemLibrary, ByFullPathLoadsTheSystemFoldersFile) {
  const HMODULE module = SystemLibraryByFullPath(L"msimg32.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(IsSystemFolderFile(ModulePath(module), L"msimg32.dll"))
      << "loaded from " << ModulePath(module).c_str();
}

TEST(SystemLibrary, ANameLongerThanAPathIsRefusedNotTruncated) {
  const std::wstring tooLong(MAX_PATH, L'a');
  EXPECT_EQ(SystemLibraryByFullPath(tooLong.c_str()), nullptr);
}

// The rule that decides whether a module loaded already is the system's: Wine names every system
// DLL by one folder and in one case, and loads no second module of a system DLL's name, so these
// paths stand for what Windows may hand back.
TEST(IsFileInFolder, MatchesAFileDirectlyInTheFolderWhateverItsCase) {
  const struct {
    const wchar_t* path;
    const wchar_t* folder;
    bool inFolder;
  } cases[] = {
      {L"C:\\Windows\\system32\\shell32.dll", L"C:\\Windows\\system32", true},
      {L"C:\\WINDOWS\\SYSTEM32\\SHELL32.DLL", L"C:\\Windows\\system32", true},
      {L"c:\\windows\\SysWOW64\\shell32.dll", L"C:\\Windows\\SysWOW64", true},
      {L"C:\\Windows\\system32\\sub\\shell32.dll", L"C:\\Windows\\system32", false},
      {L"C:\\Windows\\system32x\\shell32.dll", L"C:\\Windows\\system32", false},
      {L"C:\\Windows\\system3\\shell32.dll", L"C:\\Windows\\system32", false},
      {L"C:\\Users\\u\\Downloads\\shell32.dll", L"C:\\Windows\\system32", false},
      {L"C:\\Windows\\system32\\", L"C:\\Windows\\system32", false},
      {L"C:\\Windows\\system32", L"C:\\Windows\\system32", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsFileInFolder(c.path, c.folder), c.inFolder)
        << std::wstring(c.path).c_str() << " in " << std::wstring(c.folder).c_str();
  }
}

TEST(IsSystemFolderModule, TellsTheSystemsModulesFromOthers) {
  const HMODULE planted = LoadLibraryW(kPlanted);
  ASSERT_NE(planted, nullptr) << "the planted DLL is not beside the test program";
  EXPECT_TRUE(IsSystemFolderModule(GetModuleHandleW(L"kernel32.dll")));
  EXPECT_FALSE(IsSystemFolderModule(GetModuleHandleW(nullptr))) << "the test program";
  EXPECT_FALSE(IsSystemFolderModule(planted)) << "a DLL beside the program";
  FreeLibrary(planted);
}

// Another part of the process loaded a DLL of that name from elsewhere: the name finds that one,
// so it is neither handed out nor pinned, and the system folder's file is looked for instead
// (this name has none there).
TEST(SystemLibrary, TakesNoModuleOfThatNameFromElsewhere) {
  ASSERT_EQ(GetModuleHandleW(kPlanted), nullptr) << "something loaded it before the test";
  const HMODULE theirs = LoadLibraryW(kPlanted);
  ASSERT_NE(theirs, nullptr) << "the planted DLL is not beside the test program";
  EXPECT_EQ(SystemLibrary(kPlanted), nullptr) << "the copy beside the program was taken";
  FreeLibrary(theirs);
  EXPECT_EQ(GetModuleHandleW(kPlanted), nullptr) << "the copy beside the program was pinned";
}

TEST(ShellExecuteAtFirstUse, IsShell32sOwnShellExecuteA) {
  const auto shellExecute = ShellExecuteAtFirstUse();
  ASSERT_NE(shellExecute, nullptr);
  const HMODULE shell32 = GetModuleHandleW(L"shell32.dll");
  ASSERT_NE(shell32, nullptr);
  EXPECT_EQ(reinterpret_cast<void (*)()>(shellExecute),
            reinterpret_cast<void (*)()>(GetProcAddress(shell32, "ShellExecuteA")));
  EXPECT_EQ(ShellExecuteAtFirstUse(), shellExecute);
}

}  // namespace
