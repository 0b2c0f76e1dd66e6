// The status check asked again while the window is open.
#include "StatusWatch.h"

#include <utility>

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

const StatusText& StatusWatch::Check() {
  shown_ = ChooseStatusText(Asking{*this, true});
  return shown_;
}

const StatusText* StatusWatch::Recheck() {
  StatusText text;
  try {
    text = ChooseStatusText(Asking{*this, false});
  } catch (...) {
    // Only the edition throws, and a re-check has no error box: the text stays.
    return nullptr;
  }
  if (text == shown_) {
    return nullptr;
  }
  shown_ = std::move(text);
  return &shown_;
}
