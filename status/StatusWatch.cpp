// The status check asked again while the window is open.
#include "StatusWatch.h"

bool StatusWatch::Edition(bool mayAskAgain) {
  if (!windows64_) {
    if (editionAsked_ && !mayAskAgain) {
      throw EditionUnknown{};
    }
    editionAsked_ = true;
    windows64_ = probes_.isWindows64();
  }
  return *windows64_;
}

StatusText StatusWatch::Check() {
  shown_ = ChooseStatusText(Asking{*this, true});
  return shown_;
}

std::optional<StatusText> StatusWatch::Recheck() {
  StatusText text;
  try {
    text = ChooseStatusText(Asking{*this, false});
  } catch (...) {
    // Only the edition throws, and a re-check has no error box: the text stays.
    return std::nullopt;
  }
  if (text == shown_) {
    return std::nullopt;
  }
  shown_ = text;
  return text;
}
