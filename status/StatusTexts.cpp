// The status texts, spelled out byte by byte in code page 949 so that no compiler or editor
// setting can change what reaches the label.
#include "StatusTexts.h"

#include "DownloadHost.h"

namespace {

// "PC보안 프로그램이 정상적으로 동작중입니다.<br>VPN 접속을 통해 사내 프로그램 접근이 가능합니다."
constexpr std::string_view kRunning =
    "PC\xBA\xB8\xBE\xC8 \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xCC "
    "\xC1\xA4\xBB\xF3\xC0\xFB\xC0\xB8\xB7\xCE \xB5\xBF\xC0\xDB\xC1\xDF\xC0\xD4\xB4\xCF\xB4\xD9."
    "<br>VPN \xC1\xA2\xBC\xD3\xC0\xBB \xC5\xEB\xC7\xD8 \xBB\xE7\xB3\xBB "
    "\xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5 \xC1\xA2\xB1\xD9\xC0\xCC \xB0\xA1\xB4\xC9\xC7\xD5\xB4\xCF\xB4\xD9.";

// "PC보안 프로그램이 설치되어 있지 않습니다.<br><br><li>다음 웹사이트에서 다운로드 받기 바랍니다.</li><li><a href="
constexpr std::string_view kMissingHead =
    "PC\xBA\xB8\xBE\xC8 \xC7\xC1\xB7\xCE\xB1\xD7\xB7\xA5\xC0\xCC "
    "\xBC\xB3\xC4\xA1\xB5\xC7\xBE\xEE \xC0\xD6\xC1\xF6 \xBE\xCA\xBD\xC0\xB4\xCF\xB4\xD9."
    "<br><br><li>\xB4\xD9\xC0\xBD \xC0\xA5\xBB\xE7\xC0\xCC\xC6\xAE\xBF\xA1\xBC\xAD "
    "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xB9\xDE\xB1\xE2 \xB9\xD9\xB6\xF8\xB4\xCF\xB4\xD9."
    "</li><li><a href=";

// ">다운로드 링크</a></li>"
constexpr std::string_view kMissingTail = ">\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xB8\xB5\xC5\xA9</a></li>";

}  // namespace

pcsc::string InstallerAddress(bool windows64) {
  pcsc::string address = "http://";
  address += kDownloadHost;
  address += windows64 ? kInstallerPath64 : kInstallerPath32;
  return address;
}

StatusText RunningText() { return StatusText(kRunning); }

StatusText MissingText(bool windows64) {
  StatusText text(kMissingHead);
  text += '"';
  text += InstallerAddress(windows64);
  text += '"';
  text += kMissingTail;
  return text;
}

std::string_view RunningTextBytes() { return kRunning; }
std::string_view MissingTextHead() { return kMissingHead; }
std::string_view MissingTextTail() { return kMissingTail; }
