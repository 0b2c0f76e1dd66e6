// The main window: the check result in a group box, and the exit button; the result follows
// the agent while the window is open.
#pragma once

#include "framework/forms/win/ExtCtrls.h"
#include "framework/forms/win/Form.h"
#include "framework/forms/win/StdCtrls.h"
#include "framework/htmllabel/win/QzHtmlLabel2.h"
#include "status/StatusWatch.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TFormOwner& application);

  TGroupBox* GroupBox1;
  TBitBtn* BitBtn2;
  TQzHtmlLabel2* QzHtmlLabel22;
  TTimer Timer1;

  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);

 private:
  // The check again while the user can see the window; the label changes only with the answer.
  void FollowAgent();

  StatusWatch status_;
  bool activatedBefore_ = false;
};
