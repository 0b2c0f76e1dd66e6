// Is this the 64-bit edition of Windows?
#pragma once

// True on 64-bit Windows, false on 32-bit Windows or where the system cannot tell.
// Throws std::runtime_error("IsWindows64: bad process handle") when the system's query fails.
bool IsWindows64();
