// The fixed parts of the status texts as they read, in UTF-8: the one place they are written.
// The program holds them in code page 949, as the bytes of StatusTexts949.h, which
// tools/status_texts_949.py makes from this file; the host tests hold the two against each
// other. After a change here, run `python3 tools/status_texts_949.py`.
#pragma once

namespace utf8 {

inline constexpr char kRunning[] =
    u8"PC보안 프로그램이 정상적으로 동작중입니다.<br>"
    u8"VPN 접속을 통해 사내 프로그램 접근이 가능합니다.";

// The missing texts: the head, the installer's address in quotes, the tail.
inline constexpr char kMissingHead[] =
    u8"PC보안 프로그램이 설치되어 있지 않습니다.<br><br>"
    u8"<li>다음 웹사이트에서 다운로드 받기 바랍니다.</li><li><a href=";
inline constexpr char kMissingTail[] = u8">다운로드 링크</a></li>";

}  // namespace utf8
