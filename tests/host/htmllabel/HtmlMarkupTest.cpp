// The tokenizer: tags, attributes and their case folding, text, and markup that is broken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringPrinters.h"
#include "framework/htmllabel/HtmlMarkup.h"

namespace {

// One token per line: T"text", <name a=v b>, </name> (an empty value is not written). GoogleTest escapes the bytes above 127
// when it prints a difference.
std::vector<std::string> Tokens(const std::string& html) {
  std::vector<std::string> lines;
  for (const MarkupToken& token : ParseMarkup(html)) {
    if (token.kind == MarkupToken::Kind::Text) {
      lines.push_back("T\"" + std::string(token.text) + "\"");
      continue;
    }
    std::string line = token.closing ? "</" : "<";
    line += token.text;
    for (const MarkupAttribute& attribute : token.attributes) {
      line += " " + attribute.name;
      if (!attribute.value.empty()) {
        line += "=" + attribute.value;
      }
    }
    lines.push_back(line + ">");
  }
  return lines;
}

TEST(ParseMarkup, ReadsTagsAttributesAndText) {
  struct Case {
    const char* name;
    std::string html;
    std::vector<std::string> expected;
  } const cases[] = {
      {"empty input", "", {}},
      {"text only, its letters kept as they are", "Ab C", {"T\"Ab C\""}},
      {"line break between texts", "a<br>b", {"T\"a\"", "<br>", "T\"b\""}},
      {"tag names lowercased", "<BR><Li></LI>", {"<br>", "<li>", "</li>"}},
      {"self-closing slash ignored", "<br/><br />", {"<br>", "<br>"}},
      {"double-quoted value lowercased", "<A HREF=\"HTTP://Host/SEP_14.2_64bit.EXE\">",
       {"<a href=http://host/sep_14.2_64bit.exe>"}},
      {"single-quoted value keeps the other quote", "<a href='A\"B'>", {"<a href=a\"b>"}},
      {"unquoted value ends at a blank or '>'", "<a href=X/Y.exe title=T>",
       {"<a href=x/y.exe title=t>"}},
      {"blanks around '='", "<a href = \"x\" >", {"<a href=x>"}},
      {"attribute without a value", "<li CLASS>", {"<li class>"}},
      {"'>' inside quotes does not end the tag", "<a href=\"a>b\">t", {"<a href=a>b>", "T\"t\""}},
      {"unknown tags are still tags", "<x><Y-Z q=1>t</x>", {"<x>", "<y-z q=1>", "T\"t\"", "</x>"}},
      {"comment-like tag", "<!-- c -->t", {"<!-- c -->", "T\"t\""}},
      {"unclosed tag at the end is dropped", "abc<br", {"T\"abc\""}},
      {"unclosed tag with attributes", "abc<a href=x", {"T\"abc\""}},
      {"unclosed quote swallows the rest", "x<a href=\"foo>bar</a>", {"T\"x\""}},
      {"unclosed single quote", "x<a href='foo>bar", {"T\"x\""}},
      {"lone '<' at the end is text", "a<", {"T\"a<\""}},
      {"'<' before a blank is text", "a < b<br>", {"T\"a < b\"", "<br>"}},
      {"'<' before a digit is text", "1<2", {"T\"1<2\""}},
      {"'<' before a tag", "<<br>", {"T\"<\"", "<br>"}},
      {"'>' alone is text", "a>b", {"T\"a>b\""}},
      {"empty closing tag", "</>a", {"</>", "T\"a\""}},
      // A code page 949 pair whose second byte is 'A' or 'Z' (0xB0 0x41, 0xC7 0x5A) is one
      // character, not a capital letter; a lone 0x80 leads nothing.
      {"case folding leaves code page 949 pairs alone",
       "<a href=\"\xB0\x41" "B\xC7\x5A\x80Q\">",
       {"<a href=\xB0\x41" "b\xC7\x5A\x80q>"}},
      {"Korean text passes through", "\xB4\xD9\xBF\xEE<br>\xB8\xB5",
       {"T\"\xB4\xD9\xBF\xEE\"", "<br>", "T\"\xB8\xB5\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Tokens(c.html), c.expected) << c.name;
  }
}

TEST(ParseMarkup, AttributeFindsTheFirstOfItsName) {
  const std::vector<MarkupToken> tokens = ParseMarkup("<a HREF=one href=two>");
  ASSERT_EQ(tokens.size(), 1u);
  ASSERT_NE(tokens[0].Attribute("href"), nullptr);
  EXPECT_EQ(*tokens[0].Attribute("href"), "one");
  EXPECT_EQ(tokens[0].Attribute("title"), nullptr);
}

TEST(LowerAsciiLetters, ChangesOnlyTheLettersAToZ) {
  struct Case {
    std::string input;
    std::string expected;
  } const cases[] = {
      {"", ""},
      {"AZaz09@[`{", "azaz09@[`{"},
      {"HTTP://HOST/SEP_14.2_64BIT.EXE", "http://host/sep_14.2_64bit.exe"},
      {"\xB0\x41", "\xB0\x41"},            // one character, second byte 'A'
      {"\xB0\x41\x41", "\xB0\x41" "a"},    // and a real 'A' after it
      {"\xFE\x5A", "\xFE\x5A"},            // the last lead byte
      {"\x81\x61Q", "\x81\x61q"},          // the first lead byte
      {"\x80\x41", "\x80" "a"},            // 0x80 leads nothing in code page 949
      {"\xFF\x41", "\xFF" "a"},            // nor does 0xFF
      {"Q\xB0", "q\xB0"},                  // a lead byte cut off at the end stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LowerAsciiLetters(c.input), c.expected) << testing::PrintToString(c.input);
  }
}

}  // namespace
