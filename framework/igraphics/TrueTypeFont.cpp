// stb_truetype is compiled here, from the system's copy, with internal linkage so that it
// never clashes with the copy inside NanoVG's fontstash.
#include "TrueTypeFont.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"

namespace iplug::igraphics {
namespace {

// The next code point of utf8 from pos, advancing pos; nothing at the end of the text or
// at an invalid sequence.
std::optional<std::uint32_t> NextCodePoint(std::string_view utf8, std::size_t& pos) {
  if (pos >= utf8.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(utf8[pos]);
  int extra = 0;
  std::uint32_t cp = 0, minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1Fu, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0Fu, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07u, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  if (pos + static_cast<std::size_t>(extra) >= utf8.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(utf8[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  pos += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace

struct TrueTypeFont::Impl {
  stbtt_fontinfo info{};
};

TrueTypeFont::TrueTypeFont(std::unique_ptr<Impl> impl) : mImpl(std::move(impl)) {}
TrueTypeFont::~TrueTypeFont() = default;

std::unique_ptr<TrueTypeFont> TrueTypeFont::Load(std::span<const unsigned char> data) {
  // stb_truetype trusts the table offsets it reads; a minimal sanity check of the size.
  if (data.size() < 12 || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return nullptr;
  auto impl = std::make_unique<Impl>();
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, data.data(), offset)) return nullptr;
  return std::unique_ptr<TrueTypeFont>(new TrueTypeFont(std::move(impl)));
}

float TrueTypeFont::MeasureAdvance(std::string_view utf8, float size, float scale) const {
  if (!(scale > 0.0f)) return 0.0f;
  const float pixels = size * scale;
  // fontstash keeps the size in tenths of a pixel in a short, truncated.
  if (!(pixels * 10.0f < 32768.0f)) return 0.0f;
  const auto tenths = static_cast<short>(pixels * 10.0f);
  if (tenths < 2) return 0.0f;
  const stbtt_fontinfo* info = &mImpl->info;
  const float glyphScale = stbtt_ScaleForPixelHeight(info, static_cast<float>(tenths) / 10.0f);

  float x = 0.0f;
  int previous = -1;
  std::size_t pos = 0;
  while (const std::optional<std::uint32_t> cp = NextCodePoint(utf8, pos)) {
    const int glyph = stbtt_FindGlyphIndex(info, static_cast<int>(*cp));
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(info, glyph, &advance, &leftBearing);
    const auto advanceTenths = static_cast<short>(glyphScale * static_cast<float>(advance) * 10.0f);
    if (previous != -1) {
      const float kern = static_cast<float>(stbtt_GetGlyphKernAdvance(info, previous, glyph)) * glyphScale;
      x += static_cast<float>(static_cast<int>(kern + 0.5f));
    }
    x += static_cast<float>(static_cast<int>(static_cast<float>(advanceTenths) / 10.0f + 0.5f));
    previous = glyph;
  }
  return x * (1.0f / scale);
}

}  // namespace iplug::igraphics
