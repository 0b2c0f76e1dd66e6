// TQzHtmlLabel2: the windowless status label that renders a small HTML subset and opens its
// links through the shell.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/String.h"
#include "ui/forms/win/Controls.h"
#include "ui/forms/win/FormDesign.h"
#include "win32/ScopedWin.h"
#include "ui/htmllabel/HtmlLayout.h"

// A handler may set Handled to keep the label from opening the link itself.
using TLinkClickedEvent =
    std::function<void(TObject* Sender, const pcsc::string& href, bool& Handled)>;

class TQzHtmlLabel2 : public TGraphicControl {
 public:
  TQzHtmlLabel2(TWinControl& parent, const DesignRect& bounds, int pixelsPerInch);

  // The maker that design rows name for this class. The label keeps its designed size whatever
  // the text; what does not fit is not shown.
  static std::unique_ptr<TControl> Create(TWinControl& parent, const ControlDesign& row,
                                          const DesignRect& bounds, const FormContext& form);

  // The 8-bit (code page 949) markup. Assigning it lays it out anew and repaints the label.
  void SetHtml(const pcsc::string& html);
  const pcsc::string& Html() const { return html_; }

  TLinkClickedEvent OnLinkClicked;

  void Paint(HDC dc) override;
  void MouseMove(int x, int y) override;
  void MouseDown(TMouseButton button, int x, int y) override;
  void MouseLeave() override;
  HCURSOR CursorAt(int x, int y) const override;

  // What the last layout produced, for painting and for tests.
  const LabelLayout& Layout() const { return layout_; }

 private:
  void SetHotLink(int link);
  void OpenLink(int link);

  pcsc::string html_;
  LabelLayout layout_;
  std::vector<pcsc::wstring> runTexts_;  // layout_.runs decoded for drawing
  int hotLink_ = -1;
  ScopedFont font_;
  ScopedFont linkFont_;
};
