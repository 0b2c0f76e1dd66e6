// The text of the framework's error box for an error's message.
#pragma once

#include <string_view>

#include "core/String.h"

// The message with a full stop added when its last character sorts after the full stop.
pcsc::wstring ErrorBoxText(std::wstring_view message);
