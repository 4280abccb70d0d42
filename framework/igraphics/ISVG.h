#pragma once
// A parsed SVG image (SVGDocument) and the handle controls keep to it (ISVG). The user-
// interface context parses each image once and keeps it by name; copying a handle does
// not copy the image. Sizes in pixels, which are editor units at scale 1.
// User-interface thread.
//
// The subset read: the svg root (viewBox, width, height) and, in document order, the
// elements circle (cx, cy, r), rect (x, y, width, height), polygon (points) and path (d:
// M, L, H, V, C, Q and Z, absolute and relative), each with fill, stroke and stroke-width;
// colours are #rrggbb or none. Fill, stroke and stroke-width given on the root are every
// element's defaults; without them a shape is filled black and not stroked, 1 wide. Other
// elements and attributes are ignored.
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "IColor.h"
#include "IRECT.h"

namespace iplug::igraphics {

enum class ESVGCommand { Move, Line, Quad, Cubic, Close };

// One step of a shape's outline, in absolute document coordinates.
struct SVGCommand {
  ESVGCommand mKind = ESVGCommand::Move;
  // Move, Line: the point; Quad: control point, end point; Cubic: first and second control
  // points, end point; Close: unused (zero).
  std::array<float, 6> mPoints{};
  bool operator==(const SVGCommand&) const = default;
};

// One element: its outline (circles become four cubic quarter arcs) and how it is painted.
struct SVGShape {
  std::vector<SVGCommand> mPath;
  std::optional<IColor> mFill;    // none: not filled
  std::optional<IColor> mStroke;  // none: not stroked
  float mStrokeWidth = 1.0f;      // document units
};

struct SVGDocument {
  float mWidth = 0.0f;  // the image's size: its width and height, else those of its view box
  float mHeight = 0.0f;
  IRECT mViewBox;                 // the document coordinates that map onto the image's size
  std::vector<SVGShape> mShapes;  // in document order: later ones are drawn over earlier ones

  // Reads the svg root and the shapes. Lengths of the root given in pt, pc, mm, cm or in
  // become pixels at dpi; units must be "px". Null when the text has no svg root with a
  // positive size, for other units, or when a shape's attribute is malformed (a number,
  // path data or colour the subset cannot read, a negative size). Numbers must also stay
  // finite once added and scaled: null for a view box whose edges overflow or whose width
  // or height is lost against its origin, for a size or a view box-to-size scale that
  // overflows or vanishes, and for outline points or stroke widths that overflow, in
  // document coordinates (circle and rectangle edges, relative path steps) or mapped into
  // the image.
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
