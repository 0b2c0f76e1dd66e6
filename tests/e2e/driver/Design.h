// The window as the user must find it: texts, places and sizes at 96 pixels per inch.
#pragma once

#include <windows.h>

#include <string>

struct Box {
  int x, y, width, height;
};

inline const std::wstring kFormCaption = L"Norvale Corp. PC 보안프로그램 설치 점검";
inline const std::wstring kGroupBoxCaption = L"점검 결과";
inline const std::wstring kButtonCaption = L"종료";
inline const std::wstring kErrorText = L"IsWindows64: bad process handle.";
// What the error box says when the application's window class is taken before it starts.
inline const std::wstring kStartupErrorText = L"TApplication: its window class is taken by another.";

inline constexpr POINT kFormPosition{154, 100};  // never scaled
inline constexpr Box kClient{0, 0, 434, 122};
inline constexpr Box kGroupBox{8, 5, 321, 108};  // in the form's client area
inline constexpr Box kButton{336, 16, 89, 41};   // in the form's client area
inline constexpr Box kLabel{8, 32, 297, 57};     // in the group box

// The window font as designed: Tahoma, 16 pixels high at 96 pixels per inch.
inline constexpr wchar_t kWindowFontName[] = L"Tahoma";
inline constexpr int kWindowFontHeight = -16;
inline constexpr int kDesignDpi = 96;
// The designed height of "0" in the window font; the design scales by (measured / this).
inline constexpr int kDesignZeroHeight = 19;

// The window font's height on a screen of that density: scaled by dpi / 96 unless it is 96.
int WindowFontHeight(int dpi);
// Where a designed box must be once the window font's "0" measures zeroHeight: each of left,
// top, width and height on its own times zeroHeight / 19, rounded half away from zero, and
// untouched when "0" measures 19. (Scaling the right edge instead would differ by a pixel.)
Box ScaledBox(const Box& designed, int zeroHeight);

// Inside the label, in its own pixels (not scaled). The layout starts at the margin; a list
// item starts there too, with its bullet 25 pixels in and its text 50 pixels in.
inline constexpr int kMargin = 5;
inline constexpr int kBulletLeft = kMargin + 25;
inline constexpr int kListIndent = kMargin + 50;
// The label's font is MS Sans Serif 8 pt, its pixel height scaled for the screen. The round
// bullet is as many pixels across as the font has points, at every density: it stays 8.
inline constexpr int kLabelFontPoints = 8;
inline constexpr int kBulletSize = kLabelFontPoints;
