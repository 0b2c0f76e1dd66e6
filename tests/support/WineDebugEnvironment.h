// A child process's environment with Wine's debug channels chosen: how the e2e driver and the
// benchmark have Wine trace what the program under test does (its walks of the process list).
#pragma once

#include <vector>

// This process's environment with WINEDEBUG set to `channels` (any WINEDEBUG of its own left
// out), as CreateProcessW takes it with CREATE_UNICODE_ENVIRONMENT.
std::vector<wchar_t> EnvironmentWithWineDebug(const wchar_t* channels);
