// The GUI thread's COM apartment: joined at the first need (a screen reader's first request, the
// first link opened), left once after the message loop, when the windows have gone.
#pragma once

struct ApartmentApi;

// What the thread is in after JoinApartment.
enum class Apartment {
  kNone,            // COM could not be had
  kSingleThreaded,  // a single-threaded apartment: the thread's own, where our objects may live
  kOther,           // the multi-threaded one, say, that a foreign component put the thread in
};

// Puts the GUI thread into a single-threaded apartment, as objects handed to screen readers and
// ShellExecute need: CoInitializeEx with COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE the
// first time, nothing more after that until LeaveApartment. Through ole32 from the system
// folder, or through the given functions (tests hand their own).
Apartment JoinApartment();
Apartment JoinApartment(const ApartmentApi& ole32);

// The one CoUninitialize for the CoInitializeEx that JoinApartment made, if it made one. For
// the end of the application, once its windows and what they handed out have gone: in the
// middle of a window's destruction it could pump messages and unload DLLs still in use.
void LeaveApartment();
