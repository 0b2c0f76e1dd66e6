// The main window's event handlers: the status check when it is shown, and the exit button.
#include "Unit1.h"

#include "status/StatusCheck.h"
#include "Unit1Design.h"

TForm1::TForm1(TFormOwner& application) : TForm(application, kForm1Design) {
  CreateControls(kForm1Controls);
  GroupBox1 = &Component<TGroupBox>("GroupBox1");
  BitBtn2 = &Component<TBitBtn>("BitBtn2");
  QzHtmlLabel22 = &Component<TQzHtmlLabel2>("QzHtmlLabel22");

  OnShow = [this](TObject* sender) { FormShow(sender); };
  BitBtn2->OnClick = [this](TObject* sender) { BitBtn2Click(sender); };
}

void TForm1::FormShow(TObject* /*Sender*/) { QzHtmlLabel22->SetHtml(ChooseStatusText()); }

void TForm1::BitBtn2Click(TObject* /*Sender*/) { Close(); }
