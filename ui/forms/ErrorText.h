// The text of the framework's error box for an error's message.
#pragma once

#include <string>
#include <string_view>

// The message with a full stop added when its last character sorts after the full stop.
std::wstring ErrorBoxText(std::wstring_view message);
