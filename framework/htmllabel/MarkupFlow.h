// The status label's markup read once: what it shows, in order, and the one table of its links.
// Layout, plain text, copying, hit testing and screen readers all read this, never the tags, so
// they agree on what each tag means, where words and blanks are, and which link is which.
// Pure code, and independent of any font: the layout can be run again from it at any size.
#pragma once

#include <string_view>
#include <vector>

#include "core/String.h"

struct FlowItem {
  enum class Kind {
    // Text without blanks. A word that a link starts or ends inside comes as one piece per
    // link; pieces with no other item between them are one word, and wrap as one.
    Word,
    // The space between two words of one line, however many blanks the markup has there. There
    // is none at the start or end of a line or of a list item's text: those blanks take no room.
    Blank,
    // The line ends: "<br>", or a "<li>" on a line that holds anything, since an item starts a
    // line of its own.
    Break,
    // A list item begins ("<li>"), always at the start of a line; items do not nest, so it also
    // ends an open one.
    ItemStart,
    ItemEnd,  // the list item and its line end ("</li>")
  };
  Kind kind = Kind::Word;
  pcsc::string text;  // Word: its bytes as the markup has them (code page 949)
  int link = -1;      // Word: its index in MarkupFlow::links, or -1
};

struct FlowLink {
  pcsc::string href;  // as the markup parser left it: letters A to Z in small letters
  pcsc::string text;  // what the label shows for it: its words, one space where they part
};

struct MarkupFlow {
  std::vector<FlowItem> items;
  // Every link of the markup, in order, whether or not the label has room to show it.
  std::vector<FlowLink> links;
};

// Reads 8-bit (code page 949) markup into its flow. Tags outside the label's subset put nothing
// in it, so the text on both sides of one runs on as if the tag were not there.
MarkupFlow ReadMarkupFlow(std::string_view html);
