// The main window: the check result in a group box, and the exit button.
#pragma once

#include "framework/forms/win/Form.h"
#include "framework/forms/win/StdCtrls.h"
#include "framework/htmllabel/win/QzHtmlLabel2.h"

class TForm1 : public TForm {
 public:
  explicit TForm1(TFormOwner& application);

  TGroupBox* GroupBox1;
  TBitBtn* BitBtn2;
  TQzHtmlLabel2* QzHtmlLabel22;

  void FormShow(TObject* Sender);
  void BitBtn2Click(TObject* Sender);
};
