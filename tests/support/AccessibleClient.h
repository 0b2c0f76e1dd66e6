// The window read as a screen reader reads it, from the test's own thread: an apartment for the
// thread, the client object of a window or of an event, and one reader for each property, each
// handing back the call's HRESULT with the value. Every test that reads the object reads it here.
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

// The object an event names (AccessibleObjectFromEvent) and the child id to ask it for.
struct EventObject {
  HRESULT result = E_FAIL;
  ComPtr<IAccessible> object;
  LONG child = CHILDID_SELF;
};
EventObject ObjectFromEvent(HWND window, LONG object, LONG child);

// accSelect on child `child` of the window's client object, as a screen reader moves the focus
// or the selection; E_FAIL when the object cannot be had.
HRESULT AccSelect(HWND window, LONG flags, LONG child);

// A child id as IAccessible's methods take it.
VARIANT Child(LONG id);

// What one reading answered: the call's HRESULT, and the value it gave (the type's empty value
// when it gave none). A number answered in another type than VT_I4 reads as
// DISP_E_TYPEMISMATCH.
template <typename T>
struct Reading {
  HRESULT result = E_FAIL;
  T value{};
};

Reading<std::wstring> ReadName(IAccessible& object, LONG child);
Reading<std::wstring> ReadValue(IAccessible& object, LONG child);
Reading<std::wstring> ReadDefaultAction(IAccessible& object, LONG child);
Reading<LONG> ReadRole(IAccessible& object, LONG child);
Reading<LONG> ReadState(IAccessible& object, LONG child);
Reading<LONG> ReadChildCount(IAccessible& object);
// The place on the screen, as a rectangle.
Reading<RECT> ReadLocation(IAccessible& object, LONG child);
// get_accFocus: the focused child's id, CHILDID_SELF for the object itself, kNothingFocused for
// VT_EMPTY (S_FALSE: nothing of the object has the focus).
constexpr LONG kNothingFocused = -1;
Reading<LONG> ReadFocus(IAccessible& object);
// accHitTest at a point of the screen: the child's id there, CHILDID_SELF for the object.
Reading<LONG> ReadHitTest(IAccessible& object, POINT screen);
// accNavigate from a child in a direction: the id it leads to.
Reading<LONG> ReadNavigation(IAccessible& object, LONG direction, LONG from);
// get_accChild: whether the child is an object of its own (S_OK) or a simple element (S_FALSE,
// no object handed back).
Reading<bool> ReadChildIsObject(IAccessible& object, LONG child);
// get_accParent: whether a parent object was handed back.
Reading<bool> ReadHasParent(IAccessible& object);
