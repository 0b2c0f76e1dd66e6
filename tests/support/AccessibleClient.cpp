// Reading a window as a screen reader does.
#include "AccessibleClient.h"

namespace {

// IAccessible's interface id, written out: MinGW-w64's oleacc import library also names
// IID_IAccessible, as a function, so which of the two a link takes would hang on the order of
// each suite's libraries.
constexpr IID kAccessibleInterface = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// A BSTR out-parameter, freed when it goes.
class Bstr {
 public:
  // Starts null, so the destructor and Text are valid even if the call never writes the string.
  Bstr() = default;
  // SysFreeString does nothing for a null BSTR.
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR* Receive() { return &text_; }
  // A null answer reads as an empty string.
  std::wstring Text() const { return text_ == nullptr ? std::wstring() : std::wstring(text_); }

 private:
  BSTR text_ = nullptr;
};

// A VARIANT out-parameter, cleared when it goes.
class Variant {
 public:
  // VariantInit leaves the value VT_EMPTY, so VariantClear in the destructor is valid even when
  // the call fails without writing it.
  Variant() { VariantInit(&value_); }
  ~Variant() { VariantClear(&value_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT* Receive() { return &value_; }
  const VARIANT& Get() const { return value_; }

 private:
  VARIANT value_;
};

using TextProperty = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
using NumberProperty = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, VARIANT*);

// Calls the given property through the member pointer with the child as a VT_I4 VARIANT. The text
// is returned along with the HRESULT even on failure; it is empty if nothing was written.
Reading<std::wstring> ReadText(IAccessible& object, TextProperty property, LONG child) {
  Bstr text;
  const HRESULT result = (object.*property)(Child(child), text.Receive());
  return {result, text.Text()};
}

// A VT_I4 answer's number; a successful answer of another type as DISP_E_TYPEMISMATCH.
Reading<LONG> Number(HRESULT result, const VARIANT& answer) {
  if (FAILED(result)) {
    return {result, 0};
  }
  if (answer.vt != VT_I4) {
    return {DISP_E_TYPEMISMATCH, 0};
  }
  return {result, answer.lVal};
}

// The VARIANT is cleared when `answer` goes, after Number has copied out lVal.
Reading<LONG> ReadNumber(IAccessible& object, NumberProperty property, LONG child) {
  Variant answer;
  const HRESULT result = (object.*property)(Child(child), answer.Receive());
  return Number(result, answer.Get());
}

}  // namespace

// Any answer but S_OK leaves the pointer null; the reset drops whatever the call may have written.
ComPtr<IAccessible> ClientObject(HWND window) {
  ComPtr<IAccessible> object;
  if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kAccessibleInterface,
                                 object.ReceiveVoid()) != S_OK) {
    object.reset();
  }
  return object;
}

// The child stays CHILDID_SELF unless the call succeeds with a VT_I4 id.
EventObject ObjectFromEvent(HWND window, LONG object, LONG child) {
  EventObject found;
  Variant id;
  found.result = AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                           static_cast<DWORD>(child), found.object.Receive(),
                                           id.Receive());
  if (SUCCEEDED(found.result) && id.Get().vt == VT_I4) {
    found.child = id.Get().lVal;
  }
  return found;
}

HRESULT AccSelect(HWND window, LONG flags, LONG child) {
  const ComPtr<IAccessible> object = ClientObject(window);
  // E_FAIL is returned without a call when the window gives no client object.
  return object ? object->accSelect(flags, Child(child)) : E_FAIL;
}

// The value-initialised VARIANT holds no resource as VT_I4, so callers need not clear it.
VARIANT Child(LONG id) {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

Reading<std::wstring> ReadName(IAccessible& object, LONG child) {
  return ReadText(object, &IAccessible::get_accName, child);
}

Reading<std::wstring> ReadValue(IAccessible& object, LONG child) {
  return ReadText(object, &IAccessible::get_accValue, child);
}

Reading<std::wstring> ReadDefaultAction(IAccessible& object, LONG child) {
  return ReadText(object, &IAccessible::get_accDefaultAction, child);
}

Reading<LONG> ReadRole(IAccessible& object, LONG child) {
  return ReadNumber(object, &IAccessible::get_accRole, child);
}

Reading<LONG> ReadState(IAccessible& object, LONG child) {
  return ReadNumber(object, &IAccessible::get_accState, child);
}

Reading<LONG> ReadChildCount(IAccessible& object) {
  LONG count = 0;
  const HRESULT result = object.get_accChildCount(&count);
  // A failed call reads as a count of 0.
  return {result, SUCCEEDED(result) ? count : 0};
}

Reading<RECT> ReadLocation(IAccessible& object, LONG child) {
  LONG left = 0;
  LONG top = 0;
  LONG width = 0;
  LONG height = 0;
  const HRESULT result = object.accLocation(&left, &top, &width, &height, Child(child));
  // Right and bottom are derived from the width and height: left 10, top 20, width 30, height 5
  // give {10, 20, 40, 25}.
  return {result, RECT{left, top, left + width, top + height}};
}

Reading<LONG> ReadFocus(IAccessible& object) {
  Variant focus;
  const HRESULT result = object.get_accFocus(focus.Receive());
  // VT_EMPTY is checked before Number, which would report it as DISP_E_TYPEMISMATCH.
  if (SUCCEEDED(result) && focus.Get().vt == VT_EMPTY) {
    return {result, kNothingFocused};
  }
  return Number(result, focus.Get());
}

Reading<LONG> ReadHitTest(IAccessible& object, POINT screen) {
  Variant hit;
  const HRESULT result = object.accHitTest(screen.x, screen.y, hit.Receive());
  // A child answered as an object (VT_DISPATCH) reads as DISP_E_TYPEMISMATCH through Number.
  return Number(result, hit.Get());
}

Reading<LONG> ReadNavigation(IAccessible& object, LONG direction, LONG from) {
  Variant next;
  const HRESULT result = object.accNavigate(direction, Child(from), next.Receive());
  return Number(result, next.Get());
}

Reading<bool> ReadChildIsObject(IAccessible& object, LONG child) {
  ComPtr<IDispatch> found;
  const HRESULT result = object.get_accChild(Child(child), found.Receive());
  // Only whether an object came back is kept; ComPtr releases it.
  return {result, static_cast<bool>(found)};
}

Reading<bool> ReadHasParent(IAccessible& object) {
  ComPtr<IDispatch> found;
  const HRESULT result = object.get_accParent(found.Receive());
  return {result, static_cast<bool>(found)};
}
