// Line layout of the status label: words, list items and links placed left to right, top to
// bottom, in the label's one font.
//
// Choices where the label's rules say nothing:
// - Words are split at blanks (space, tab, CR, LF, FF) only, and never inside: the texts are
//   Korean with spaces between words, a blank can never be half of a code page 949 character,
//   and a word that does not fit even on an empty line is left whole (and cut off at the
//   label's edge) rather than broken in the middle of a character.
// - A word is everything between two blanks, across tags: "ab<a href=x>cd</a>" is one word of
//   two pieces and wraps as one, as in a browser.
// - A run of blanks is one space, measured as TextWidth(" "), and only between two words on
//   the same line: blanks at the start of a line or of a list item's text, and before a line
//   end, take no room, so "<br> <li>cd" puts "cd" at the item's indent as "<br><li>cd" does.
// - Words on one line that belong to the same link (or to none) form one run, the space
//   between them included, so a link's underline runs under its spaces. GDI draws text
//   without kerning, so the run is as wide as its pieces and spaces measured one by one.
// - "<li>" starts a new line when the current one holds anything, ends an open list item
//   (items do not nest, as in HTML), and counts as the line's first item, so a word after it
//   that does not fit goes to the next line. Lines inside a list item, after a wrap or a
//   "<br>", start at the item's 50-pixel indent; "</li>" returns to the margin.
// - The list item is as tall as its bullet reaches (4 + bulletPoints), so a line of text
//   beside it is as tall as the text.
// - "<a>" without an href, or with an empty one, is no link; a new "<a>" ends the open one.
// - Everything is top-aligned on its line, and layout stops once a line starts below the
//   label: nothing there can be seen.
#include "HtmlLayout.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "HtmlMarkup.h"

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


struct Piece {
  pcsc::string text;
  int link = -1;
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

  void AddText(std::string_view text, int link) {
    std::size_t pos = 0;
    while (pos < text.size() && !PastBottom()) {
      if (IsMarkupBlank(text[pos])) {
        FlushWord();
        spaceBefore_ = true;
        ++pos;
        continue;
      }
      std::size_t end = pos;
      while (end < text.size() && !IsMarkupBlank(text[end])) {
        ++end;
      }
      if (word_.empty() || word_.back().link != link) {
        word_.push_back(Piece{{}, link, 0});
      }
      word_.back().text.append(text.substr(pos, end - pos));
      pos = end;
    }
  }

  void EndLine() {
    FlushWord();
    NewLine();
  }

  void StartItem() {
    FlushWord();
    if (!lineEmpty_) {
      NewLine();
    }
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
    // Blanks before the item belonged to the line it ended; blanks after it start its text.
    spaceBefore_ = false;
    atItemText_ = true;
    openRun_ = -1;
  }

  void EndItem() {
    FlushWord();
    indent_ = 0;
    NewLine();
  }

  void Finish() {
    FlushWord();
    for (std::size_t i = 0; i < out_.runs.size(); ++i) {
      const TextRun& run = out_.runs[i];
      if (run.link < 0) {
        continue;
      }
      LayoutRect clipped{std::max(run.x, 0), std::max(run.y, 0),
                         std::min(Sum(run.x, runWidths_[i]), box_.width),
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
    spaceBefore_ = false;
    atItemText_ = false;
    openRun_ = -1;
  }

  void FlushWord() {
    if (word_.empty()) {
      return;
    }
    int wordWidth = 0;
    for (Piece& piece : word_) {
      piece.width = Width(piece.text);
      wordWidth = Sum(wordWidth, piece.width);
    }
    bool space = spaceBefore_ && !lineEmpty_ && !atItemText_;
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
    atItemText_ = false;
    word_.clear();
  }

  void Place(const Piece& piece, bool spaceBefore) {
    const int gap = spaceBefore ? spaceWidth_ : 0;
    if (openRun_ >= 0 && out_.runs[static_cast<std::size_t>(openRun_)].link == piece.link) {
      const auto open = static_cast<std::size_t>(openRun_);
      if (spaceBefore) {
        out_.runs[open].text += ' ';
      }
      out_.runs[open].text += piece.text;
      runWidths_[open] = Sum(runWidths_[open], Sum(gap, piece.width));
    } else {
      const int left = Sum(x_, gap);
      if (lineTop_ < box_.height && left < box_.width) {
        openRun_ = static_cast<int>(out_.runs.size());
        out_.runs.push_back(TextRun{left, lineTop_, piece.text, piece.link});
        runWidths_.push_back(piece.width);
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
  bool atItemText_ = false;  // right after a bullet: its text starts here, blanks take no room
  std::vector<Piece> word_;  // the word being gathered, until a blank or a line end
  int openRun_ = -1;         // the run on the current line that the next piece may extend
  std::vector<int> runWidths_;  // beside out_.runs
};

}  // namespace

LabelLayout LayOutHtml(std::string_view html, const TextMeasurer& measurer, const LayoutBox& box) {
  return LayOutTokens(ParseMarkup(html), measurer, box);
}

LabelLayout LayOutTokens(const std::vector<MarkupToken>& tokens, const TextMeasurer& measurer,
                         const LayoutBox& box) {
  LabelLayout layout;
  LineBuilder lines(measurer, box, layout);
  int link = -1;
  for (const MarkupToken& token : tokens) {
    if (lines.PastBottom()) {
      break;
    }
    if (token.kind == MarkupToken::Kind::Text) {
      lines.AddText(token.text, link);
    } else if (token.text == "br") {
      lines.EndLine();
    } else if (token.text == "li") {
      if (token.closing) {
        lines.EndItem();
      } else {
        lines.StartItem();
      }
    } else if (token.text == "a") {
      link = -1;
      const pcsc::string* href = token.closing ? nullptr : token.Attribute("href");
      if (href != nullptr && !href->empty()) {
        link = static_cast<int>(layout.links.size());
        layout.links.push_back(*href);
      }
    }
    // Any other tag is not part of what the label draws and is skipped.
  }
  lines.Finish();
  return layout;
}

int LinkAt(const LabelLayout& layout, int x, int y) {
  for (const LinkBox& linkBox : layout.linkBoxes) {
    if (linkBox.box.Contains(x, y)) {
      return linkBox.link;
    }
  }
  return -1;
}
