#pragma once
// Text measuring with a TrueType font, computed exactly as NanoVG's text bounds do it
// (fontstash on stb_truetype): the size is the ascender-to-descender height, the text is
// laid out in pixels at size x scale with every glyph advance and kerning step rounded to a
// whole pixel, and the result is turned back into units. So a measurement here equals the
// width the NanoVG back end draws. Sizes and widths in editor units; scale in pixels per
// unit. Any single thread per object.
#include <memory>
#include <span>
#include <string_view>

namespace iplug::igraphics {

class TrueTypeFont {
 public:
  // Null when data holds no font. The bytes must outlive the object and be a well-formed
  // font file (stb_truetype trusts its tables): the embedded fonts.
  static std::unique_ptr<TrueTypeFont> Load(std::span<const unsigned char> data);
  ~TrueTypeFont();
  TrueTypeFont(const TrueTypeFont&) = delete;
  TrueTypeFont& operator=(const TrueTypeFont&) = delete;

  // The advance width of the UTF-8 text: where the next character would start. Text after
  // an invalid UTF-8 sequence is not measured; a pixel size below 0.2 or from 3276.8 up
  // (beyond fontstash's size field) measures 0.
  float MeasureAdvance(std::string_view utf8, float size, float scale) const;

 private:
  struct Impl;
  explicit TrueTypeFont(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> mImpl;
};

}  // namespace iplug::igraphics
