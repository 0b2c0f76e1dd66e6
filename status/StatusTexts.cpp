// The status texts, from their fixed parts in code page 949 and the installer's address.
#include "StatusTexts.h"

#include "DownloadHost.h"
#include "StatusTexts949.h"

pcsc::string InstallerAddress(bool windows64) {
  pcsc::string address = "http://";
  address += kDownloadHost;
  address += windows64 ? kInstallerPath64 : kInstallerPath32;
  return address;
}

StatusText RunningText() { return StatusText(cp949::kRunning); }

StatusText MissingText(bool windows64) {
  StatusText text(cp949::kMissingHead);
  text += '"';
  text += InstallerAddress(windows64);
  text += '"';
  text += cp949::kMissingTail;
  return text;
}
