// Line layout of the status label: the flow's words, list items and links placed left to right,
// top to bottom, in the label's one font. What the tags and blanks mean the flow has decided
// (MarkupFlow.cpp); this decides where each piece goes.
//
// Choices where the label's rules say nothing:
// - A word that does not fit even on an empty line is left whole (and cut off at the label's
//   edge) rather than broken in the middle of a character.
// - A Blank is one space, measured as TextWidth(" "); a word that wraps leaves it behind.
// - Words on one line that belong to the same link (or to none) form one run, the space
//   between them included, so a link's underline runs under its spaces. GDI draws text
//   without kerning, so the run is as wide as its pieces and spaces measured one by one.
// - "<li>" comes at the start of a line (the flow ends the line before it) and counts as the
//   line's first item, so a word after it that does not fit goes to the next line. Lines inside a
//   list item, after a wrap or a "<br>", start at the item's 50-pixel indent; "</li>" returns
//   to the margin.
// - The list item is as tall as its bullet reaches (4 + bulletPoints), so a line of text
//   beside it is as tall as the text.
// - Everything is top-aligned on its line, and layout stops once a line starts below the
//   label: nothing there can be seen.
#include "HtmlLayout.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kMargin = 5;
constexpr int kLineGap = 5;
constexpr int kItemWidth = 50;
constexpr int kBulletLeft = 25;
constexpr int kBulletTop = 4;

// Pixel sums that saturate instead of overflowing, for any measurer and any length of text.
int Sum(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// A word's piece, measured.
struct Piece {
  const FlowItem* word = nullptr;
  int width = 0;
};

class LineBuilder {
 public:
  LineBuilder(const TextMeasurer& measurer, const LayoutBox& box, LabelLayout& out)
      : measurer_(measurer),
        box_(box),
        out_(out),
        textHeight_(std::max(0, measurer.TextHeight())),
        spaceWidth_(Width(" ")) {}

  bool PastBottom() const { return lineTop_ >= box_.height; }

  void AddPiece(const FlowItem& word) { word_.push_back(Piece{&word, Width(word.text)}); }

  void AddBlank() {
    FlushWord();
    spaceBefore_ = true;
  }

  void EndLine() {
    FlushWord();
    NewLine();
  }

  void StartItem() {
    indent_ = kItemWidth;
    const int bulletSize = std::max(0, box_.bulletPoints);
    const int left = Sum(kMargin, kBulletLeft);
    const int top = Sum(lineTop_, kBulletTop);
    if (top < box_.height && left < box_.width) {
      out_.bullets.push_back(Bullet{LayoutRect{left, top, Sum(left, bulletSize), Sum(top, bulletSize)}});
    }
    lineHeight_ = std::max(lineHeight_, Sum(kBulletTop, bulletSize));
    x_ = Sum(kMargin, kItemWidth);
    lineEmpty_ = false;
    openRun_ = -1;
  }

  void EndItem() {
    FlushWord();
    indent_ = 0;
    NewLine();
  }

  void Finish() {
    FlushWord();
    for (const TextRun& run : out_.runs) {
      if (run.link < 0) {
        continue;
      }
      LayoutRect clipped{std::max(run.x, 0), std::max(run.y, 0),
                         std::min(Sum(run.x, run.width), box_.width),
                         std::min(Sum(run.y, textHeight_), box_.height)};
      if (clipped.left < clipped.right && clipped.top < clipped.bottom) {
        out_.linkBoxes.push_back(LinkBox{clipped, run.link});
      }
    }
  }

 private:
  int Width(std::string_view text) const { return std::max(0, measurer_.TextWidth(text)); }

  void NewLine() {
    lineTop_ = Sum(lineTop_, Sum(lineHeight_, kLineGap));
    lineHeight_ = 0;
    x_ = Sum(kMargin, indent_);
    lineEmpty_ = true;
    openRun_ = -1;
  }

  void FlushWord() {
    if (word_.empty()) {
      return;
    }
    int wordWidth = 0;
    for (const Piece& piece : word_) {
      wordWidth = Sum(wordWidth, piece.width);
    }
    // The flow has a Blank only between two words of a line, so the space is always due here,
    // unless the word goes to the next line.
    bool space = spaceBefore_;
    const int right = Sum(Sum(x_, space ? spaceWidth_ : 0), wordWidth);
    if (!lineEmpty_ && right > Sum(box_.width, -kMargin)) {
      NewLine();
      space = false;
    }
    for (const Piece& piece : word_) {
      Place(piece, space);
      space = false;
    }
    lineHeight_ = std::max(lineHeight_, textHeight_);
    lineEmpty_ = false;
    spaceBefore_ = false;
    word_.clear();
  }

  void Place(const Piece& piece, bool spaceBefore) {
    const int gap = spaceBefore ? spaceWidth_ : 0;
    const int link = piece.word->link;
    if (openRun_ >= 0 && out_.runs[static_cast<std::size_t>(openRun_)].link == link) {
      TextRun& open = out_.runs[static_cast<std::size_t>(openRun_)];
      if (spaceBefore) {
        open.text += ' ';
      }
      open.text += piece.word->text;
      open.width = Sum(open.width, Sum(gap, piece.width));
    } else {
      const int left = Sum(x_, gap);
      if (lineTop_ < box_.height && left < box_.width) {
        openRun_ = static_cast<int>(out_.runs.size());
        out_.runs.push_back(TextRun{left, lineTop_, piece.word->text, link, piece.width});
      } else {
        openRun_ = -1;
      }
    }
    x_ = Sum(x_, Sum(gap, piece.width));
  }

  const TextMeasurer& measurer_;
  const LayoutBox& box_;
  LabelLayout& out_;
  const int textHeight_;
  const int spaceWidth_;

  int x_ = kMargin;
  int lineTop_ = kMargin;
  int lineHeight_ = 0;
  int indent_ = 0;
  bool lineEmpty_ = true;
  bool spaceBefore_ = false;
  std::vector<Piece> word_;  // the word being gathered, until a blank or a line end
  int openRun_ = -1;         // the run on the current line that the next piece may extend
};

}  // namespace

LabelLayout LayOutFlow(const MarkupFlow& flow, const TextMeasurer& measurer, const LayoutBox& box) {
  LabelLayout layout;
  LineBuilder lines(measurer, box, layout);
  for (const FlowItem& item : flow.items) {
    if (lines.PastBottom()) {
      break;
    }
    switch (item.kind) {
      case FlowItem::Kind::Word:
        lines.AddPiece(item);
        break;
      case FlowItem::Kind::Blank:
        lines.AddBlank();
        break;
      case FlowItem::Kind::Break:
        lines.EndLine();
        break;
      case FlowItem::Kind::ItemStart:
        lines.StartItem();
        break;
      case FlowItem::Kind::ItemEnd:
        lines.EndItem();
        break;
    }
  }
  lines.Finish();
  return layout;
}

int LinkAt(const std::vector<LinkBox>& linkBoxes, int x, int y) {
  for (const LinkBox& linkBox : linkBoxes) {
    if (linkBox.box.Contains(x, y)) {
      return linkBox.link;
    }
  }
  return -1;
}
