// The screen density a form is made at: that of the monitor its window opens on.
#pragma once

#include <windows.h>

// The density, in pixels per inch, of the monitor at that screen point: the seam between the
// window layer and the system. Each exe links exactly one definition. The product links the
// system's answer (SystemDensity.cpp, the forms_system library); a test build that makes forms
// at densities of its choosing links its own answer instead, so the product has no switch.
int DensityAt(POINT screenPoint);
