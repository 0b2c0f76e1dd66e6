// UTF-16 text as UTF-8, for what the end-to-end driver and the benchmark print and write.
#pragma once

#include <string>
#include <string_view>

std::string Utf8(std::wstring_view text);
