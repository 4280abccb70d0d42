#pragma once
// A parsed SVG image (SVGDocument) and the handle controls keep to it (ISVG). The user-
// interface context parses each image once and keeps it by name; copying a handle does
// not copy the image. Sizes in pixels, which are editor units at scale 1.
// User-interface thread.
#include <memory>
#include <string_view>

#include "IRECT.h"

namespace iplug::igraphics {

struct SVGDocument {
  float mWidth = 0.0f;  // the image's size: its width and height, else those of its view box
  float mHeight = 0.0f;
  IRECT mViewBox;  // the document coordinates that map onto the image's size

  // Reads the svg root element. Lengths given in pt, pc, mm, cm or in become pixels at dpi;
  // units must be "px". Null when the text has no svg root with a positive size, or for
  // other units.
  static std::shared_ptr<const SVGDocument> Parse(std::string_view text, std::string_view units, float dpi);
};

class ISVG {
 public:
  ISVG() = default;
  explicit ISVG(std::shared_ptr<const SVGDocument> document) : mDocument(std::move(document)) {}

  bool IsValid() const { return mDocument != nullptr; }
  const SVGDocument* GetDocument() const { return mDocument.get(); }

 private:
  std::shared_ptr<const SVGDocument> mDocument;
};

}  // namespace iplug::igraphics
