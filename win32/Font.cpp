// Making the fonts the windows draw with.
#include "Font.h"

ScopedFont MakeFont(std::wstring_view face, int height, bool underline) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = FW_NORMAL;
  font.lfUnderline = underline ? TRUE : FALSE;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH;
  // The face is cut to LF_FACESIZE - 1 characters, and the zero-initialised LOGFONTW keeps the
  // last one as the terminator, so a longer name is truncated, not overrun.
  face.substr(0, LF_FACESIZE - 1).copy(font.lfFaceName, LF_FACESIZE - 1);
  return ScopedFont(CreateFontIndirectW(&font));
}
