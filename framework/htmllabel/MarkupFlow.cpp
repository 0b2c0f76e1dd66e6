// What the label's tags and blanks mean, decided here alone.
//
// - A word is everything between two blanks (space, tab, CR, LF, FF), across tags:
//   "ab<a href=x>cd</a>" is one word of two pieces, as in a browser. A blank can never be half
//   of a code page 949 character, so splitting at blanks never cuts one in two.
// - A run of blanks is one Blank, and only between two words with no line end between them:
//   blanks before a line end or at the start of a line or item take no room, so
//   "<br> <li>cd" reads as "<br><li>cd" does.
// - A list item starts a line: on a line that holds anything, a word or an item's bullet, a
//   Break comes before its ItemStart. So "<li><li>y" is two lines, the first a bullet alone,
//   for the layout and the plain text alike.
// - "<a>" with a non-empty href starts a link; any other "<a>" or "</a>" ends the open one, so
//   a new link ends the one before. Links are numbered in the order they start.
// - A link's text is its words; where a blank or a line end parts two of them it has one space.
#include "MarkupFlow.h"

#include <cstddef>
#include <utility>

#include "HtmlMarkup.h"

namespace {

using Kind = FlowItem::Kind;

class FlowBuilder {
 public:
  void AddText(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = pos;
      const bool blank = IsMarkupBlank(text[pos]);
      while (end < text.size() && IsMarkupBlank(text[end]) == blank) {
        ++end;
      }
      if (blank) {
        // Only a blank after a word can part it from the next one.
        blankPending_ = blankPending_ || LastIs(Kind::Word);
      } else {
        AddWord(text.substr(pos, end - pos));
      }
      pos = end;
    }
  }

  // A tag that ends a line or starts a list item: blanks before it take no room.
  void AddLineTag(Kind kind) {
    blankPending_ = false;
    if (kind == Kind::ItemStart && lineHolds_) {
      flow_.items.push_back(FlowItem{Kind::Break, {}, -1});
    }
    flow_.items.push_back(FlowItem{kind, {}, -1});
    lineHolds_ = kind == Kind::ItemStart;
  }

  // An <a> tag: a link when it opens one with an address, the end of the open link in any case.
  void AddLinkTag(const pcsc::string* href) {
    link_ = -1;
    if (href != nullptr && !href->empty()) {
      link_ = static_cast<int>(flow_.links.size());
      flow_.links.push_back(FlowLink{*href, {}});
    }
  }

  MarkupFlow Take() { return std::move(flow_); }

 private:
  bool LastIs(Kind kind) const { return !flow_.items.empty() && flow_.items.back().kind == kind; }

  void AddWord(std::string_view piece) {
    const bool runsOn = !blankPending_ && LastIs(Kind::Word) && flow_.items.back().link == link_;
    lineHolds_ = true;
    if (blankPending_) {
      flow_.items.push_back(FlowItem{Kind::Blank, {}, -1});
      blankPending_ = false;
    }
    // A link's words are never parted by another link's, so text already in this link's comes
    // from a word before, with a blank or a line end between.
    pcsc::string* linkText =
        link_ >= 0 ? &flow_.links[static_cast<std::size_t>(link_)].text : nullptr;
    if (!runsOn) {
      flow_.items.push_back(FlowItem{Kind::Word, {}, link_});
      if (linkText != nullptr && !linkText->empty()) {
        *linkText += ' ';
      }
    }
    flow_.items.back().text.append(piece);
    if (linkText != nullptr) {
      linkText->append(piece);
    }
  }

  MarkupFlow flow_;
  int link_ = -1;
  bool blankPending_ = false;  // blanks seen after a word, which a next word on the line keeps
  bool lineHolds_ = false;     // the current line has a word or an item's bullet
};

}  // namespace

MarkupFlow ReadMarkupFlow(std::string_view html) {
  FlowBuilder flow;
  for (const MarkupToken& token : ParseMarkup(html)) {
    if (token.kind == MarkupToken::Kind::Text) {
      flow.AddText(token.text);
    } else if (token.text == "br") {
      flow.AddLineTag(Kind::Break);
    } else if (token.text == "li") {
      flow.AddLineTag(token.closing ? Kind::ItemEnd : Kind::ItemStart);
    } else if (token.text == "a") {
      flow.AddLinkTag(token.closing ? nullptr : token.Attribute("href"));
    }
    // Any other tag is not part of what the label shows.
  }
  return flow.Take();
}
