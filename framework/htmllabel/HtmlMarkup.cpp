// Tokenizer for the status label's markup. Only ASCII bytes ('<', '>', quotes, '=', blanks)
// give the markup its structure; none of them can be the second byte of a code page 949
// character, so scanning byte by byte never cuts a Korean character in two.
#include "HtmlMarkup.h"

#include <cstddef>
#include <optional>

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsLeadByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

// "<" opens a tag only when a name, "/", "!" or "?" follows, as in browsers; anything else
// ("a < b", a "<" at the very end) is an ordinary character of the text.
bool OpensTag(std::string_view html, std::size_t at) {
  if (at + 1 >= html.size()) {
    return false;
  }
  const char next = html[at + 1];
  return IsAsciiLetter(next) || next == '/' || next == '!' || next == '?';
}

class TagReader {
 public:
  TagReader(std::string_view html, std::size_t at) : html_(html), pos_(at + 1) {}

  // The tag that starts at '<', and where the text after it begins. A tag without its '>',
  // or with a quote that is never closed, runs to the end of the markup and is dropped with
  // everything after it, rather than showing half a tag as text.
  std::optional<MarkupToken> Read(std::size_t& end) {
    MarkupToken tag;
    tag.kind = MarkupToken::Kind::Tag;
    if (Peek() == '/') {
      tag.closing = true;
      ++pos_;
    }
    tag.text = LowerAsciiLetters(TakeWhile([](char c) { return !IsMarkupBlank(c) && c != '/' && c != '>'; }));
    for (;;) {
      TakeWhile([](char c) { return IsMarkupBlank(c) || c == '/'; });
      if (AtEnd()) {
        return std::nullopt;
      }
      if (Peek() == '>') {
        end = pos_ + 1;
        return tag;
      }
      std::optional<MarkupAttribute> attribute = ReadAttribute();
      if (!attribute) {
        return std::nullopt;
      }
      tag.attributes.push_back(std::move(*attribute));
    }
  }

 private:
  bool AtEnd() const { return pos_ >= html_.size(); }
  char Peek() const { return AtEnd() ? '\0' : html_[pos_]; }

  template <typename Pred>
  std::string_view TakeWhile(Pred pred) {
    const std::size_t start = pos_;
    while (!AtEnd() && pred(html_[pos_])) {
      ++pos_;
    }
    return html_.substr(start, pos_ - start);
  }

  // name, name=value, name="value" or name='value'. The caller has made sure that the next
  // byte is neither a blank, '/', '>' nor the end, so the name has at least one byte (a
  // leading '=' counts as part of it, as in browsers).
  std::optional<MarkupAttribute> ReadAttribute() {
    MarkupAttribute attribute;
    const std::size_t start = pos_++;
    TakeWhile([](char c) { return !IsMarkupBlank(c) && c != '/' && c != '>' && c != '='; });
    attribute.name = LowerAsciiLetters(html_.substr(start, pos_ - start));
    TakeWhile(IsMarkupBlank);
    if (Peek() != '=') {
      return attribute;
    }
    ++pos_;
    TakeWhile(IsMarkupBlank);
    const char quote = Peek();
    if (quote == '"' || quote == '\'') {
      ++pos_;
      const std::size_t close = html_.find(quote, pos_);
      if (close == std::string_view::npos) {
        return std::nullopt;
      }
      attribute.value = LowerAsciiLetters(html_.substr(pos_, close - pos_));
      pos_ = close + 1;
    } else {
      attribute.value = LowerAsciiLetters(TakeWhile([](char c) { return !IsMarkupBlank(c) && c != '>'; }));
    }
    return attribute;
  }

  std::string_view html_;
  std::size_t pos_;
};

}  // namespace

const pcsc::string* MarkupToken::Attribute(std::string_view name) const {
  for (const MarkupAttribute& attribute : attributes) {
    if (attribute.name == name) {
      return &attribute.value;
    }
  }
  return nullptr;
}

std::vector<MarkupToken> ParseMarkup(std::string_view html) {
  std::vector<MarkupToken> tokens;
  std::size_t pos = 0;
  while (pos < html.size()) {
    if (html[pos] == '<' && OpensTag(html, pos)) {
      std::size_t end = 0;
      std::optional<MarkupToken> tag = TagReader(html, pos).Read(end);
      if (!tag) {
        break;
      }
      tokens.push_back(std::move(*tag));
      pos = end;
      continue;
    }
    // Text runs to the next '<' that opens a tag; a '<' that does not is kept as text.
    std::size_t next = html.find('<', pos + 1);
    while (next != std::string_view::npos && !OpensTag(html, next)) {
      next = html.find('<', next + 1);
    }
    const std::size_t stop = next == std::string_view::npos ? html.size() : next;
    if (tokens.empty() || tokens.back().kind != MarkupToken::Kind::Text) {
      // Moved in as the tags are, so that both grow the vector through the same code.
      tokens.push_back(MarkupToken{});
    }
    tokens.back().text.append(html.substr(pos, stop - pos));
    pos = stop;
  }
  return tokens;
}

pcsc::string LowerAsciiLetters(std::string_view text) {
  pcsc::string lowered(text);
  for (std::size_t i = 0; i < lowered.size(); ++i) {
    if (IsLeadByte(lowered[i])) {
      ++i;  // the second byte of the pair stays as it is, whatever it looks like
    } else if (lowered[i] >= 'A' && lowered[i] <= 'Z') {
      lowered[i] = static_cast<char>(lowered[i] - 'A' + 'a');
    }
  }
  return lowered;
}
