// The main window's event handlers: the status check when it is shown and again while it is
// open, and the exit button.
#include "Unit1.h"

#include <utility>

#include "Unit1Design.h"

TForm1::TForm1(TFormOwner& application)
    : TForm(application, kForm1Design), Timer1(*this, kTimer1Interval), status_(ProgramProbes()) {
  CreateControls(kForm1Controls);
  GroupBox1 = &Component<TGroupBox>("GroupBox1");
  BitBtn2 = &Component<TBitBtn>("BitBtn2");
  QzHtmlLabel22 = &Component<TQzHtmlLabel2>("QzHtmlLabel22");

  OnShow = Handler(this, &TForm1::FormShow);
  OnActivate = Handler(this, &TForm1::FormActivate);
  BitBtn2->OnClick = Handler(this, &TForm1::BitBtn2Click);
  Timer1.OnTimer = Handler(this, &TForm1::Timer1Timer);
}

void TForm1::FormShow(TObject* /*Sender*/) { QzHtmlLabel22->SetHtml(status_.Check()); }

// The user may come back from installing the agent: the answer should be there at once. The
// first activation comes with the show event, whose check has just run.
void TForm1::FormActivate(TObject* /*Sender*/) {
  if (std::exchange(activatedBefore_, true)) {
    FollowAgent();
  }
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
