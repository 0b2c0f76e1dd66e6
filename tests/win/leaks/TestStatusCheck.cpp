// The window's status check in the leak tests: always the 64-bit missing text, whose link the
// pointer is moved on and off, without asking the system anything.
#include "status/StatusCheck.h"

StatusText ChooseStatusText() { return MissingText(true); }
