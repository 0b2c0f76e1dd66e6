// The status label's markup as plain text. It follows the layout's rules (HtmlLayout.cpp) for
// where lines end and how blanks collapse, so what a screen reader says and what the user
// copies read line for line as the label shows them, wrapping aside.
#include "PlainText.h"

#include <cstddef>
#include <utility>

#include "HtmlMarkup.h"

namespace {

// Text gathered with runs of blanks as one space, and none at either end.
class CollapsedText {
 public:
  void Add(std::string_view text) {
    for (const char c : text) {
      if (IsMarkupBlank(c)) {
        spaceBefore_ = !text_.empty();
        continue;
      }
      if (spaceBefore_) {
        text_ += ' ';
        spaceBefore_ = false;
      }
      text_ += c;
    }
  }
  bool Empty() const { return text_.empty(); }
  pcsc::string Take() {
    spaceBefore_ = false;
    return std::exchange(text_, pcsc::string());
  }

 private:
  pcsc::string text_;
  bool spaceBefore_ = false;
};

}  // namespace

PlainText MarkupToPlainText(std::string_view html) { return TokensToPlainText(ParseMarkup(html)); }

PlainText TokensToPlainText(const std::vector<MarkupToken>& tokens) {
  PlainText plain;
  CollapsedText line;
  CollapsedText linkText;
  bool inLink = false;
  const auto endLink = [&] {
    if (inLink) {
      plain.links.back().text = linkText.Take();
      inLink = false;
    }
  };
  // A line that ends inside a link leaves a blank between the link's words.
  const auto endLine = [&] {
    plain.lines.push_back(line.Take());
    if (inLink) {
      linkText.Add(" ");
    }
  };
  for (const MarkupToken& token : tokens) {
    if (token.kind == MarkupToken::Kind::Text) {
      line.Add(token.text);
      if (inLink) {
        linkText.Add(token.text);
      }
    } else if (token.text == "br") {
      endLine();
    } else if (token.text == "li") {
      // As in the layout: "<li>" starts a line only when the current one holds anything,
      // "</li>" always ends one.
      if (token.closing || !line.Empty()) {
        endLine();
      }
    } else if (token.text == "a") {
      endLink();
      const pcsc::string* href = token.closing ? nullptr : token.Attribute("href");
      if (href != nullptr && !href->empty()) {
        plain.links.emplace_back();
        plain.links.back().href = *href;
        inLink = true;
      }
    }
  }
  endLink();
  if (!line.Empty()) {
    plain.lines.push_back(line.Take());
  }
  while (!plain.lines.empty() && plain.lines.back().empty()) {
    plain.lines.pop_back();
  }
  std::size_t leading = 0;
  while (leading < plain.lines.size() && plain.lines[leading].empty()) {
    ++leading;
  }
  plain.lines.erase(plain.lines.begin(),
                    plain.lines.begin() + static_cast<std::ptrdiff_t>(leading));
  return plain;
}

pcsc::string JoinLines(const std::vector<pcsc::string>& lines, std::string_view separator) {
  pcsc::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      joined += separator;
    }
    joined += lines[i];
  }
  return joined;
}

pcsc::string CopyText(const PlainText& plain) {
  pcsc::string text = JoinLines(plain.lines, "\r\n");
  for (std::size_t i = 0; i < plain.links.size(); ++i) {
    const pcsc::string& href = plain.links[i].href;
    bool before = false;
    for (std::size_t j = 0; j < i && !before; ++j) {
      before = plain.links[j].href == href;
    }
    if (before) {
      continue;
    }
    if (!text.empty()) {
      text += "\r\n";
    }
    text += href;
  }
  return text;
}
