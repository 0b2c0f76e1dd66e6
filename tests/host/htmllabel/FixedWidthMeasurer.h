// A measurer in which every byte is equally wide, so that wrap points can be worked out by hand.
#pragma once

#include <string_view>

#include "framework/htmllabel/HtmlLayout.h"

class FixedWidthMeasurer : public TextMeasurer {
 public:
  FixedWidthMeasurer(int byteWidth, int lineHeight) : byteWidth_(byteWidth), lineHeight_(lineHeight) {}

  int TextWidth(std::string_view text) const override {
    return static_cast<int>(text.size()) * byteWidth_;
  }
  int TextHeight() const override { return lineHeight_; }

 private:
  int byteWidth_;
  int lineHeight_;
};
