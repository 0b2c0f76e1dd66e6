// How many handles this process holds, counted in the system's handle table.
#pragma once

// Wine 8's GetProcessHandleCount succeeds with a count of 0 whatever is open, so the tests
// also count this process's entries in the system-wide handle table, which Wine keeps true.
// Returns -1 when the table cannot be read.
long HandlesInSystemTable();
