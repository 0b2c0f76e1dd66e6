// Putting text on the clipboard.
#include "Clipboard.h"

#include <cstring>

#include "ScopedWin.h"

namespace {

struct GlobalMemoryTraits : NullMeansNone {
  static void Release(HGLOBAL memory) { GlobalFree(memory); }
};
using ScopedGlobal = UniqueHandle<HGLOBAL, GlobalMemoryTraits>;

// The clipboard held open for as long as the scope lasts.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) {
    // Another program (a clipboard viewer, the system's own clipboard service) may hold it for
    // a moment just then, as it does after every change: a few more tries before giving up.
    for (int attempt = 0; attempt < 5 && !open_; ++attempt) {
      if (attempt > 0) {
        Sleep(10);
      }
      open_ = OpenClipboard(owner) != FALSE;
    }
  }
  ~OpenedClipboard() {
    if (open_) {
      CloseClipboard();
    }
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool Open() const { return open_; }

 private:
  bool open_ = false;
};

}  // namespace

bool PutUnicodeText(HWND owner, std::wstring_view text) {
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  ScopedGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!memory) {
    return false;
  }
  void* const target = GlobalLock(memory.get());
  if (target == nullptr) {
    return false;
  }
  std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
  static_cast<wchar_t*>(target)[text.size()] = L'\0';
  GlobalUnlock(memory.get());

  const OpenedClipboard clipboard(owner);
  if (!clipboard.Open() || EmptyClipboard() == FALSE) {
    return false;
  }
  if (SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) {
    return false;
  }
  // The clipboard owns the memory now.
  memory.release();
  return true;
}
