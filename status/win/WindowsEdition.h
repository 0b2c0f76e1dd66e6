// Is this the 64-bit edition of Windows?
#pragma once

// True on 64-bit Windows, false on 32-bit Windows or where the system cannot tell.
// Throws pcsc::Error("IsWindows64: bad process handle") when the system's query fails.
bool IsWindows64();

struct Kernel32Api;
// Whether this process runs under WOW64, asked through the given kernel32 table: false when it
// lacks IsWow64Process, the same error as above when the call fails.
bool IsRunningUnderWow64(const Kernel32Api& api);
