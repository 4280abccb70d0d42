// The SVG subset: the root's size and view box, then the shapes and how they are painted.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "ISVG.h"
#include "SVGMarkup.h"
#include "SVGPathData.h"

namespace iplug::igraphics {
namespace {

using svg::Number;
using svg::Tag;

// Quarter circle as a cubic: the control points' distance from the ends, per unit radius.
constexpr float kKappa = 0.5522847498f;

// A length in pixels; nothing for a missing, relative or unknown one.
std::optional<float> Length(std::optional<std::string_view> text, float dpi) {
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  const std::optional<float> value = Number(rest);
  if (!value) return std::nullopt;
  while (!rest.empty() && svg::IsSpace(rest.back())) rest.remove_suffix(1);
  struct Unit {
    std::string_view name;
    float pixels;
  };
  const Unit units[] = {{"", 1.0f},          {"px", 1.0f},        {"pt", dpi / 72.0f}, {"pc", dpi / 6.0f},
                        {"mm", dpi / 25.4f}, {"cm", dpi / 2.54f}, {"in", dpi}};
  for (const Unit& unit : units)
    if (rest == unit.name) return *value * unit.pixels;
  return std::nullopt;
}

// A plain number filling the whole attribute.
std::optional<float> Coordinate(std::string_view text) {
  const std::optional<float> value = Number(text);
  if (!value || !svg::AtEnd(text)) return std::nullopt;
  return value;
}

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return std::nullopt;
}

// A paint: #rrggbb or none. The outer nothing means malformed.
std::optional<std::optional<IColor>> Paint(std::string_view text) {
  while (!text.empty() && svg::IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && svg::IsSpace(text.back())) text.remove_suffix(1);
  if (text == "none") return std::optional<IColor>();
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int rgb[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
    if (!high || !low) return std::nullopt;
    rgb[i] = *high * 16 + *low;
  }
  return std::optional<IColor>(IColor(255, rgb[0], rgb[1], rgb[2]));
}

// The paint attributes of tag over the defaults in shape; false when one is malformed.
bool ReadStyle(const Tag& tag, SVGShape& shape) {
  if (const std::optional<std::string_view> fill = tag.Get("fill")) {
    const auto paint = Paint(*fill);
    if (!paint) return false;
    shape.mFill = *paint;
  }
  if (const std::optional<std::string_view> stroke = tag.Get("stroke")) {
    const auto paint = Paint(*stroke);
    if (!paint) return false;
    shape.mStroke = *paint;
  }
  if (const std::optional<std::string_view> width = tag.Get("stroke-width")) {
    const std::optional<float> value = Coordinate(*width);
    if (!value || *value < 0.0f) return false;
    shape.mStrokeWidth = *value;
  }
  return true;
}

// The attribute as a coordinate, 0 when missing; false when malformed.
bool ReadCoordinate(const Tag& tag, std::string_view name, float& out) {
  const std::optional<std::string_view> text = tag.Get(name);
  if (!text) {
    out = 0.0f;
    return true;
  }
  const std::optional<float> value = Coordinate(*text);
  if (!value) return false;
  out = *value;
  return true;
}

void CirclePath(float cx, float cy, float r, std::vector<SVGCommand>& path) {
  const float k = kKappa * r;
  path.push_back({ESVGCommand::Move, {cx + r, cy}});
  path.push_back({ESVGCommand::Cubic, {cx + r, cy + k, cx + k, cy + r, cx, cy + r}});
  path.push_back({ESVGCommand::Cubic, {cx - k, cy + r, cx - r, cy + k, cx - r, cy}});
  path.push_back({ESVGCommand::Cubic, {cx - r, cy - k, cx - k, cy - r, cx, cy - r}});
  path.push_back({ESVGCommand::Cubic, {cx + k, cy - r, cx + r, cy - k, cx + r, cy}});
  path.push_back({ESVGCommand::Close, {}});
}

// Whether every point of the shape, and its stroke width, stay finite in document
// coordinates and once mapped into the image: (point - view box corner) x fit.
bool FitsTheImage(const SVGShape& shape, const IRECT& viewBox, float fit) {
  const auto finite = [](float v) { return std::isfinite(v); };
  if (!finite(shape.mStrokeWidth * fit)) return false;
  for (const SVGCommand& command : shape.mPath) {
    for (std::size_t i = 0; i < command.mPoints.size(); i += 2) {
      const float x = command.mPoints[i], y = command.mPoints[i + 1];
      if (!finite(x) || !finite(y) || !finite((x - viewBox.L) * fit) || !finite((y - viewBox.T) * fit)) return false;
    }
  }
  return true;
}

// The outline of a supported element into shape.mPath (left empty when there is nothing
// to draw); false when an attribute is malformed.
bool ReadOutline(const Tag& tag, SVGShape& shape) {
  std::vector<SVGCommand>& path = shape.mPath;
  if (tag.name == "circle") {
    float cx = 0.0f, cy = 0.0f, r = 0.0f;
    if (!ReadCoordinate(tag, "cx", cx) || !ReadCoordinate(tag, "cy", cy) || !ReadCoordinate(tag, "r", r) || r < 0.0f)
      return false;
    if (r > 0.0f) CirclePath(cx, cy, r, path);
    return true;
  }
  if (tag.name == "rect") {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    if (!ReadCoordinate(tag, "x", x) || !ReadCoordinate(tag, "y", y) || !ReadCoordinate(tag, "width", w) ||
        !ReadCoordinate(tag, "height", h) || w < 0.0f || h < 0.0f)
      return false;
    if (w > 0.0f && h > 0.0f) {
      path = {{ESVGCommand::Move, {x, y}},
              {ESVGCommand::Line, {x + w, y}},
              {ESVGCommand::Line, {x + w, y + h}},
              {ESVGCommand::Line, {x, y + h}},
              {ESVGCommand::Close, {}}};
    }
    return true;
  }
  if (tag.name == "polygon") {
    std::string_view points = tag.Get("points").value_or("");
    while (!svg::AtEnd(points)) {
      const std::optional<float> x = Number(points), y = Number(points);
      if (!x || !y) return false;
      path.push_back({path.empty() ? ESVGCommand::Move : ESVGCommand::Line, {*x, *y}});
    }
    if (!path.empty()) path.push_back({ESVGCommand::Close, {}});
    return true;
  }
  // path
  std::optional<std::vector<SVGCommand>> data = svg::ParsePathData(tag.Get("d").value_or(""));
  if (!data) return false;
  path = std::move(*data);
  return true;
}

}  // namespace

std::shared_ptr<const SVGDocument> SVGDocument::Parse(std::string_view text, std::string_view units, float dpi) {
  if (units != "px" || !(dpi > 0.0f)) return nullptr;
  const std::optional<std::vector<Tag>> tags = svg::StartTags(text);
  if (!tags) return nullptr;
  const auto root = std::find_if(tags->begin(), tags->end(), [](const Tag& tag) { return tag.name == "svg"; });
  if (root == tags->end()) return nullptr;

  auto doc = std::make_shared<SVGDocument>();
  if (std::optional<std::string_view> viewBox = root->Get("viewBox")) {
    std::string_view rest = *viewBox;
    const std::optional<float> x = Number(rest), y = Number(rest), w = Number(rest), h = Number(rest);
    if (!x || !y || !w || !h) return nullptr;
    doc->mViewBox = IRECT(*x, *y, *x + *w, *y + *h);
    // Sums that overflow, or a width lost against a far larger origin, leave no box.
    const IRECT& box = doc->mViewBox;
    if (!std::isfinite(box.R) || !std::isfinite(box.B) || !(box.W() > 0.0f) || !(box.H() > 0.0f) ||
        !std::isfinite(box.W()) || !std::isfinite(box.H()))
      return nullptr;
  }
  const std::optional<float> width = Length(root->Get("width"), dpi);
  const std::optional<float> height = Length(root->Get("height"), dpi);
  doc->mWidth = width ? *width : doc->mViewBox.W();
  doc->mHeight = height ? *height : doc->mViewBox.H();
  if (!(doc->mWidth > 0.0f) || !(doc->mHeight > 0.0f) || !std::isfinite(doc->mWidth) || !std::isfinite(doc->mHeight))
    return nullptr;
  if (doc->mViewBox.Empty()) doc->mViewBox = IRECT(0.0f, 0.0f, doc->mWidth, doc->mHeight);
  // The view box's scale onto the image, as drawing uses it: neither overflowing nor lost.
  const float scaleX = doc->mWidth / doc->mViewBox.W(), scaleY = doc->mHeight / doc->mViewBox.H();
  if (!std::isnormal(scaleX) || !std::isnormal(scaleY)) return nullptr;
  const float fit = std::min(scaleX, scaleY);

  SVGShape defaults;
  defaults.mFill = IColor(255, 0, 0, 0);
  if (!ReadStyle(*root, defaults)) return nullptr;
  for (auto tag = root + 1; tag != tags->end(); ++tag) {
    if (tag->name != "circle" && tag->name != "rect" && tag->name != "polygon" && tag->name != "path") continue;
    SVGShape shape = defaults;
    if (!ReadStyle(*tag, shape) || !ReadOutline(*tag, shape) || !FitsTheImage(shape, doc->mViewBox, fit)) return nullptr;
    if (!shape.mPath.empty()) doc->mShapes.push_back(std::move(shape));
  }
  return doc;
}

}  // namespace iplug::igraphics
