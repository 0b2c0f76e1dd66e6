// The status texts as the clipboard and screen readers must get them: a line per line and list
// item, no tags, in Unicode. Written out here once, apart from the code that makes them.
#pragma once

#include <string>

inline const std::wstring kMissingStatus =
    L"PC보안 프로그램이 설치되어 있지 않습니다.\r\n\r\n"
    L"다음 웹사이트에서 다운로드 받기 바랍니다.\r\n"
    L"다운로드 링크";
inline const std::wstring kRunningStatus =
    L"PC보안 프로그램이 정상적으로 동작중입니다.\r\n"
    L"VPN 접속을 통해 사내 프로그램 접근이 가능합니다.";
