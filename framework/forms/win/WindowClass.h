// Registering the window layer's own window classes.
#pragma once

#include <windows.h>

// Registers the class unless this module has it already with the same window procedure (a
// second application or form of one program). Throws, with `owner` first in the message, when
// the name is taken by a class with another procedure or the system refuses the class: a
// window of it would never reach its object.
void RegisterWindowClass(const WNDCLASSEXW& windowClass, const char* owner);
