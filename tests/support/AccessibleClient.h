// The window read as a screen reader reads it, from the test's own thread: an apartment for the
// thread, the client object of a window, child ids and BSTRs.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>

#include "win32/ComPtr.h"

// The thread in a single-threaded apartment of its own while this lasts, as a screen reader's
// thread is. Join it before the window is made: Wine's IME puts a thread with a shown window
// into COM by itself.
class ClientApartment {
 public:
  ClientApartment() : joined_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ClientApartment() {
    if (SUCCEEDED(joined_)) {
      CoUninitialize();
    }
  }
  ClientApartment(const ClientApartment&) = delete;
  ClientApartment& operator=(const ClientApartment&) = delete;
  // S_OK when the thread was in no apartment before.
  HRESULT Joined() const { return joined_; }

 private:
  HRESULT joined_;
};

// The window's client object as a screen reader fetches it (AccessibleObjectFromWindow), or null.
ComPtr<IAccessible> ClientObject(HWND window);

// accSelect on child `child` of the window's client object, as a screen reader moves the focus
// or the selection; E_FAIL when the object cannot be had.
HRESULT AccSelect(HWND window, LONG flags, LONG child);

// A child id as IAccessible's methods take it.
VARIANT Child(LONG id);

// A BSTR out-parameter, freed when it goes.
class Bstr {
 public:
  Bstr() = default;
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR* Receive() { return &text_; }
  std::wstring Text() const { return text_ == nullptr ? std::wstring() : std::wstring(text_); }
  bool Null() const { return text_ == nullptr; }

 private:
  BSTR text_ = nullptr;
};
