// The status check with the system's own probes, as the product runs it.
#include "ProcessLookup.h"
#include "status/StatusCheck.h"
#include "WindowsEdition.h"

StatusText ChooseStatusText() { return ChooseStatusText({&ProcessExists, &IsWindows64}); }
