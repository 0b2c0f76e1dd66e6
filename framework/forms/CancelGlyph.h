// The cancel picture of a bkCancel button: a red cross, drawn by us at any size.
#pragma once

#include <cstdint>
#include <vector>

// size × size premultiplied BGRA pixels, top row first, transparent around the cross.
std::vector<std::uint32_t> CancelGlyphPixels(int size);
