// How many GDI objects, USER objects and kernel handles this process holds right now.
#pragma once

#include <ostream>

// Wine 8 answers 0 to GetGuiResources and GetProcessHandleCount whatever the process holds, so
// each count probes the process's own handle tables instead. A GDI or USER handle whose upper
// word is zero names its table slot alone, whatever the slot's generation, so every slot is asked
// whether it holds a live object of this process; kernel handles are small multiples of 4 and
// are asked one by one. Stock objects and the system's cached DCs count too: only the difference
// between two counts means anything.
struct ObjectCounts {
  long gdi = 0;     // fonts, brushes, pens, bitmaps, regions, DCs
  long user = 0;    // windows, menus, cursors and icons
  long kernel = 0;  // kernel handles: snapshots, events, files, threads...
};

bool operator==(const ObjectCounts& a, const ObjectCounts& b);
bool operator!=(const ObjectCounts& a, const ObjectCounts& b);
std::ostream& operator<<(std::ostream& out, const ObjectCounts& counts);

long CountGdiObjects();
long CountUserObjects();
long CountKernelHandles();
ObjectCounts CountObjects();
