// The window layer's pure rules: scaling of the design, the application title, the error text.
#include <gtest/gtest.h>

#include <string>

#include "StringPrinters.h"
#include "framework/forms/AppTitle.h"
#include "framework/forms/ErrorText.h"
#include "framework/forms/Scaling.h"

namespace {

// Each product is divided and rounded half away from zero: 5*3/2 = 7.5 gives 8 and -7.5 gives -8,
// while 434*24/19 = 548.2 gives 548; a zero denominator gives -1, and a negative one flips the
// sign (3*2/-4 = -1.5 gives -2).
TEST(MulDivRound, RoundsHalfAwayFromZeroLikeTheSystem) {
  struct Case {
    int number, numerator, denominator, expected;
  } const cases[] = {
      {-16, 120, 96, -20}, {-16, 144, 96, -24}, {5, 3, 2, 8},     {-5, 3, 2, -8},
      {7, 1, 2, 4},        {-7, 1, 2, -4},      {434, 24, 19, 548}, {1, 1, 0, -1},
      {100, 19, 19, 100},  {3, 2, -4, -2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDivRound(c.number, c.numerator, c.denominator), c.expected)
        << c.number << "*" << c.numerator << "/" << c.denominator;
  }
}

// Font heights are negative, as character heights: -16 at 120 dpi is -16*120/96 = -20, and 8
// points at 96 dpi is -(8*96/72) = -10.67, rounded to -11.
TEST(Scaling, FontFollowsTheScreenDensityAndLabelPointsTurnIntoPixels) {
  EXPECT_EQ(ScaledFontHeight(-16, 96), -16);
  EXPECT_EQ(ScaledFontHeight(-16, 120), -20);
  EXPECT_EQ(ScaledFontHeight(-16, 144), -24);
  EXPECT_EQ(PointsToFontHeight(8, 96), -11);
  EXPECT_EQ(PointsToFontHeight(8, 120), -13);
  EXPECT_EQ(PointsToFontHeight(8, 144), -16);
}

// Each field is scaled by the new height of zero over 19, so 19 leaves a rect as it is; at 24 the
// group box's 321 becomes 321*24/19 = 405.47, rounded to 405, and at 16 the client's 122 becomes
// 102.7, rounded to 103.
TEST(Scaling, ControlsAndClientAreaScaleByTheNewHeightOfZero) {
  struct Case {
    const char* name;
    DesignRect rect;
    int zeroHeight;
    DesignRect expected;
  } const cases[] = {
      {"unchanged at 19", {8, 5, 321, 108}, 19, {8, 5, 321, 108}},
      {"group box at 24", {8, 5, 321, 108}, 24, {10, 6, 405, 136}},
      {"button at 24", {336, 16, 89, 41}, 24, {424, 20, 112, 52}},
      {"label at 24", {8, 32, 297, 57}, 24, {10, 40, 375, 72}},
      {"client at 24", {0, 0, 434, 122}, 24, {0, 0, 548, 154}},
      {"client at 29", {0, 0, 434, 122}, 29, {0, 0, 662, 186}},
      {"smaller font", {0, 0, 434, 122}, 16, {0, 0, 365, 103}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaledRect(c.rect, c.zeroHeight), c.expected) << c.name;
  }
}

// Only the part after the last backslash or slash is cut, so dots in folder names do not count, a
// name with no dot is kept whole, and a name that starts with a dot gives an empty title.
TEST(AppTitle, IsTheFileNameCutAtItsFirstFullStop) {
  struct Case {
    const wchar_t* path;
    const wchar_t* expected;
  } const cases[] = {
      {L"C:\\Program Files\\Norvale\\PcSecurityCheck.exe", L"PcSecurityCheck"},
      {L"PcSecurityCheck.exe", L"PcSecurityCheck"},
      {L"\\\\server\\share\\Pc.Security.Check.exe", L"Pc"},
      {L"Z:/build/win64/PcSecurityCheck.exe", L"PcSecurityCheck"},
      {L"C:\\dir.with.dots\\NoExtension", L"NoExtension"},
      {L"C:\\x\\.hidden", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.path));
    EXPECT_EQ(TitleStemFromExePath(c.path), c.expected);
  }
}

// The full stop is compared by character code: ',' stays as it is, while '/' and digits, which
// sort after '.', get one; a message that already ends in '.' and an empty message are left alone.
TEST(ErrorText, AddsAFullStopOnlyAfterACharacterThatSortsAfterIt) {
  struct Case {
    const wchar_t* message;
    const wchar_t* expected;
  } const cases[] = {
      {L"IsWindows64: bad process handle", L"IsWindows64: bad process handle."},
      {L"Already ends.", L"Already ends."},
      {L"Ends with a comma,", L"Ends with a comma,"},  // ',' sorts before '.'
      {L"Ends with a slash/", L"Ends with a slash/."},
      {L"Ends with a digit 7", L"Ends with a digit 7."},
      {L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.message));
    EXPECT_EQ(ErrorBoxText(c.message), c.expected);
  }
}

}  // namespace
