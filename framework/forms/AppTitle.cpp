// The application title the framework derives from the executable's path.
#include "AppTitle.h"

pcsc::wstring TitleStemFromExePath(std::wstring_view exePath) {
  const std::size_t folderEnd = exePath.find_last_of(L"\\/:");
  std::wstring_view name =
      folderEnd == std::wstring_view::npos ? exePath : exePath.substr(folderEnd + 1);
  const std::size_t stop = name.find(L'.');
  if (stop != std::wstring_view::npos) {
    name = name.substr(0, stop);
  }
  return pcsc::wstring(name);
}
