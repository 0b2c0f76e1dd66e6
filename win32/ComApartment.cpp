// The GUI thread's COM apartment.
#include "ComApartment.h"

#include <utility>

#include "ComApi.h"

namespace {

// How the GUI thread leaves the apartment JoinApartment put it in: the CoUninitialize of the
// functions it joined through, or null while it is in none of ours. The window layer runs on
// one GUI thread, so one record does.
decltype(&::CoUninitialize) pendingLeave = nullptr;

}  // namespace

Apartment JoinApartment() { return JoinApartment(LoadApartmentApi()); }

Apartment JoinApartment(const ApartmentApi& ole32) {
  if (pendingLeave != nullptr) {
    return Apartment::kSingleThreaded;
  }
  if (ole32.coInitializeEx == nullptr || ole32.coUninitialize == nullptr) {
    return Apartment::kNone;
  }
  // S_FALSE: the thread had such an apartment already; it needs its CoUninitialize all the same.
  const HRESULT joined =
      ole32.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (joined == RPC_E_CHANGED_MODE) {
    return Apartment::kOther;
  }
  if (FAILED(joined)) {
    return Apartment::kNone;
  }
  pendingLeave = ole32.coUninitialize;
  return Apartment::kSingleThreaded;
}

void LeaveApartment() {
  if (const auto leave = std::exchange(pendingLeave, nullptr)) {
    leave();
  }
}
