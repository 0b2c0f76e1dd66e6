// TQzHtmlLabel2: the windowless status label that renders a small HTML subset and opens its
// links through the shell; screen readers get its text and links, the clipboard its text.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "core/String.h"
#include "framework/forms/win/Controls.h"
#include "framework/forms/win/FormDesign.h"
#include "win32/ScopedWin.h"
#include "framework/htmllabel/HtmlLayout.h"
#include "framework/htmllabel/MarkupFlow.h"

// A run as the label draws it: its place, its link (an index in the flow's links, or -1) and
// its text, decoded once when laid out.
struct DrawnRun {
  int x = 0;
  int y = 0;
  int link = -1;
  pcsc::wstring text;
};

// The layout as the label keeps it for painting and hit-testing.
struct DrawnLayout {
  std::vector<DrawnRun> runs;
  std::vector<Bullet> bullets;
  std::vector<LinkBox> linkBoxes;  // each link's index is in the flow's links
};

struct ShellApi;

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

  // The functions its links are opened through from now on, in place of the system's, which are
  // looked up at each open. For tests, to see what a press opens without a browser; the table
  // must last as long as links are opened through it.
  void OpenLinksThrough(const ShellApi& shell) { shell_ = &shell; }

  // New fonts for the density, and the flow laid out again in them and the new size.
  void ChangeScale(const DesignRect& bounds, const FormContext& form) override;

  void Paint(HDC dc) override;
  void MouseMove(int x, int y) override;
  void MouseDown(int x, int y) override;
  void MouseLeave() override;
  HCURSOR CursorAt(int x, int y) const override;

  // For screen readers: the text, one line per line and list item, then each link, whose
  // default action opens it as a left press does.
  std::vector<TAccessiblePart> AccessibleParts() const override;
  void DoAccessibleAction(std::size_t index) override;
  // Each link takes the keyboard focus; Enter or Space on it opens it as a left press does.
  // The text and each link's address, for Ctrl+C.
  pcsc::wstring CopyText() const override;

  // What the last layout produced: where the window suites find the link and the bullets.
  const DrawnLayout& Layout() const { return layout_; }

 private:
  // Lays the flow out in the label's font and size, each run's text decoded for drawing.
  void LayOut();
  void SetHotLink(int link);
  void OpenLink(int link);

  pcsc::string html_;
  // The markup read once. Its links are the one table that painting, hit-testing, screen
  // readers and copying all number links by.
  MarkupFlow flow_;
  DrawnLayout layout_;
  int hotLink_ = -1;
  const ShellApi* shell_ = nullptr;  // null: the system's
  ScopedFont font_;
  ScopedFont linkFont_;
};
