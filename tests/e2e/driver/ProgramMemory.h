// What the program's process holds and has room for, read from the driver's process: its loaded
// modules, the reservations that fit in its address space, and a system DLL's image size.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// Whether a module of that file name ("shell32.dll") is loaded in the process. `how` says how it
// was found out, or why it could not be.
struct ModuleLookup {
  bool answered = false;
  bool loaded = false;
  std::string how;
};
ModuleLookup FindModule(HANDLE process, const std::wstring& fileName);

// Whether a reservation of that many bytes fits in the process's address space now; it is
// released again at once.
bool ReservationFits(HANDLE process, std::size_t bytes);
// The largest reservation that fits now, to a megabyte; released again.
std::size_t LargestReservation(HANDLE process);

// The address space the image of the system's DLL of that name takes once loaded (its
// SizeOfImage), from the system folder of a program of that many bits; 0 if unreadable.
std::size_t SystemImageSize(const std::wstring& fileName, int bits);

// Bytes as megabytes with one decimal: "12.7 MB".
std::string Megabytes(std::size_t bytes);
