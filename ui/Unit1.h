// The main window: the check result in a group box, and the exit button; the result follows
// the agent while the window is open, as often as the user can see it.
#pragma once

#include "framework/forms/win/ExtCtrls.h"
#include "framework/forms/win/Form.h"
#include "framework/forms/win/StdCtrls.h"
#include "framework/htmllabel/win/QzHtmlLabel2.h"
#include "status/RecheckPace.h"
#include "status/StatusWatch.h"
#include "win32/SessionNotifications.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TFormOwner& application) : TForm1(application, LoadSessionApi()) {}
  // With the session's calls given (a test's); the one above takes the system's.
  TForm1(TFormOwner& application, const SessionApi& wtsapi32);

  TGroupBox* GroupBox1;
  TBitBtn* BitBtn2;
  TQzHtmlLabel2* QzHtmlLabel22;
  TTimer Timer1;

  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormDeactivate(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);

  // WM_WTSSESSION_CHANGE, and the window's going, which ends its registration for it.
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // The check again while the user can see the window; the label changes only with the answer.
  void FollowAgent();
  // The check at once if `now`, then the timer at the pace of where the user is.
  void Pace(bool now);
  void SessionChanged(WPARAM change);

  StatusWatch status_;
  RecheckPace pace_;
  SessionApi wtsapi32_;
  SessionNotifications session_;
};
