// Reading a window as a screen reader does.
#include "AccessibleClient.h"

ComPtr<IAccessible> ClientObject(HWND window) {
  ComPtr<IAccessible> object;
  if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                 object.ReceiveVoid()) != S_OK) {
    object.reset();
  }
  return object;
}

HRESULT AccSelect(HWND window, LONG flags, LONG child) {
  const ComPtr<IAccessible> object = ClientObject(window);
  return object ? object->accSelect(flags, Child(child)) : E_FAIL;
}

VARIANT Child(LONG id) {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}
