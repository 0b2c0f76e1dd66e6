// Tokenizer for the status label's small HTML subset: text pieces and tags with attributes.
// Accepts any byte sequence; what it cannot read as a tag it reads as text or drops.
#pragma once

#include <string_view>
#include <vector>

#include "core/String.h"

struct MarkupAttribute {
  pcsc::string name;   // letters A to Z lowercased
  pcsc::string value;  // quotes removed, letters A to Z lowercased
};

struct MarkupToken {
  enum class Kind { Text, Tag };
  Kind kind = Kind::Text;
  // Text: the bytes as they stand in the markup. Tag: its name, letters A to Z lowercased.
  pcsc::string text;
  bool closing = false;  // "</name>"
  std::vector<MarkupAttribute> attributes;

  // The value of the attribute with this (lowercase) name, or nullptr when the tag has none.
  const pcsc::string* Attribute(std::string_view name) const;
};

// The blanks of the markup's text, which separate words: space, tab, CR, LF and FF, as in HTML.
inline bool IsMarkupBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Splits 8-bit code page 949 markup into tokens. Adjacent text is one token; tags are
// recognised by name only later, so unknown tags come out as tags like any other.
std::vector<MarkupToken> ParseMarkup(std::string_view html);

// Turns the letters A to Z into small letters and leaves every other byte alone. A byte of
// 0x81 or above leads a two-byte code page 949 character whose second byte may itself fall in
// A to Z, so such a pair is copied as it is.
pcsc::string LowerAsciiLetters(std::string_view text);
