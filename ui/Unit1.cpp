// The main window's event handlers: the status check when it is shown and again while it is
// open, at the pace of where the user is, and the exit button.
#include "Unit1.h"

#include "Unit1Design.h"

TForm1::TForm1(TFormOwner& application, const SessionApi& wtsapi32)
    : TForm(application, kForm1Design),
      // Until its first activation the window is not in front: shown without one, it is behind.
      Timer1(*this, kTimer1IntervalBehind),
      status_(ProgramProbes()),
      wtsapi32_(wtsapi32) {
  CreateControls(kForm1Controls);
  GroupBox1 = &Component<TGroupBox>("GroupBox1");
  BitBtn2 = &Component<TBitBtn>("BitBtn2");
  QzHtmlLabel22 = &Component<TQzHtmlLabel2>("QzHtmlLabel22");

  OnShow = Handler(this, &TForm1::FormShow);
  OnActivate = Handler(this, &TForm1::FormActivate);
  OnDeactivate = Handler(this, &TForm1::FormDeactivate);
  BitBtn2->OnClick = Handler(this, &TForm1::BitBtn2Click);
  Timer1.OnTimer = Handler(this, &TForm1::Timer1Timer);
  // Where it fails, the window is told of no lock or disconnection, and its checks go on at
  // the pace of the front and of behind another window whatever the session does.
  session_.Register(Handle(), wtsapi32_);
}

void TForm1::FormShow(TObject* /*Sender*/) { QzHtmlLabel22->SetHtml(status_.Check()); }

// The user may come back from installing the agent: the answer should be there at once.
void TForm1::FormActivate(TObject* /*Sender*/) {
  // A registration refused early in the session (before the terminal service was ready) is
  // tried again when the user is back.
  session_.Register(Handle(), wtsapi32_);
  Pace(pace_.Activated());
}

void TForm1::FormDeactivate(TObject* /*Sender*/) {
  pace_.Deactivated();
  Pace(false);
}

void TForm1::BitBtn2Click(TObject* /*Sender*/) { Close(); }

void TForm1::Timer1Timer(TObject* /*Sender*/) { FollowAgent(); }

void TForm1::FollowAgent() {
  if (!Showing()) {
    return;
  }
  if (const StatusText* text = status_.Recheck()) {
    QzHtmlLabel22->SetHtml(*text);
  }
}

void TForm1::Pace(bool now) {
  if (now) {
    FollowAgent();
  }
  // The interval starts again here, so a tick never follows the check just made.
  static constexpr UINT kIntervals[] = {kTimer1Interval, kTimer1IntervalBehind, 0};
  Timer1.SetInterval(kIntervals[static_cast<int>(pace_.Now())]);
}

void TForm1::SessionChanged(WPARAM change) {
  if (change == WTS_SESSION_LOCK || change == WTS_SESSION_UNLOCK) {
    Pace(pace_.Locked(change == WTS_SESSION_LOCK));
  } else if (change >= WTS_CONSOLE_CONNECT && change <= WTS_REMOTE_DISCONNECT) {
    // The console's and the remote terminal's connection and disconnection.
    Pace(pace_.Connected(change == WTS_CONSOLE_CONNECT || change == WTS_REMOTE_CONNECT));
  }
}

LRESULT TForm1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_WTSSESSION_CHANGE:
      SessionChanged(wParam);
      return 0;
    case WM_DESTROY:
      // While the window still is there, as the registration's page asks.
      session_.Unregister();
      break;
    default:
      break;
  }
  return TForm::HandleMessage(message, wParam, lParam);
}
