// Text measuring against fontstash itself, the measuring NanoVG draws with: compiled here
// from Debian's dpf-source without a renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "EmbeddedFiles.h"
#include "TrueTypeFont.h"

// fontstash's implementation, in this file only.
#define FONTSTASH_IMPLEMENTATION
#include "fontstash.h"

namespace {

using iplug::igraphics::TrueTypeFont;

const char* const kFontDir = "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/";

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// fontstash measuring as nvgTextBounds calls it: size and position scaled to pixels, the
// advance scaled back.
class Fontstash {
 public:
  Fontstash() {
    FONSparams params{};
    params.width = 512;
    params.height = 512;
    params.flags = FONS_ZERO_TOPLEFT;
    mStash = fonsCreateInternal(&params);
  }
  ~Fontstash() { fonsDeleteInternal(mStash); }
  int Add(const char* name, std::vector<unsigned char>& data) {
    return fonsAddFontMem(mStash, name, data.data(), static_cast<int>(data.size()), 0, 0);
  }
  float Measure(int font, const char* str, float size, float scale) {
    fonsSetFont(mStash, font);
    fonsSetSize(mStash, size * scale);
    fonsSetSpacing(mStash, 0.0f);
    fonsSetBlur(mStash, 0.0f);
    fonsSetAlign(mStash, FONS_ALIGN_LEFT | FONS_ALIGN_BASELINE);
    return fonsTextBounds(mStash, 0.0f, 0.0f, str, nullptr, nullptr) * (1.0f / scale);
  }

 private:
  FONScontext* mStash = nullptr;
};

TEST(EmbeddedFiles, TheFontsAreTheSystemsFilesByteForByte) {
  for (const char* name : {"Roboto-Regular.ttf", "Roboto-Bold.ttf"}) {
    SCOPED_TRACE(name);
    const std::vector<unsigned char> file = ReadFile(std::string(kFontDir) + name);
    const std::span<const unsigned char> embedded = iplug::FindEmbeddedFile(name);
    ASSERT_FALSE(file.empty());
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), file.begin(), file.end()));
  }
  EXPECT_TRUE(iplug::FindEmbeddedFile("Roboto-Italic.ttf").empty());
  EXPECT_TRUE(iplug::FindEmbeddedFile("ROBOTO-BOLD.TTF").empty());
}

TEST(TrueTypeFont, WidthsEqualFontstashsAtEverySizeAndScale) {
  Fontstash reference;
  std::vector<unsigned char> regularData = ReadFile(std::string(kFontDir) + "Roboto-Regular.ttf");
  std::vector<unsigned char> boldData = ReadFile(std::string(kFontDir) + "Roboto-Bold.ttf");
  const int regularRef = reference.Add("regular", regularData);
  const int boldRef = reference.Add("bold", boldData);
  ASSERT_GE(regularRef, 0);
  ASSERT_GE(boldRef, 0);
  const auto regular = TrueTypeFont::Load(iplug::FindEmbeddedFile("Roboto-Regular.ttf"));
  const auto bold = TrueTypeFont::Load(iplug::FindEmbeddedFile("Roboto-Bold.ttf"));
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);

  const char* const texts[] = {"ORVEL NORMALIZER",
                               "-14.0",
                               "AVATAR Ty. W.A.V.E fi ffl",
                               "  CONTROLS (the round knobs at the bottom)",
                               "Ceska verze: kolecko roluje",
                               "\xc3\xa9\xc5\xa1\xe2\x82\xac",  // non-ASCII characters
                               "ab\xff"
                               "cd",  // an invalid byte ends the text
                               ""};
  const float sizes[] = {0.01f, 8.4f, 9.6f, 10.8f, 12.0f, 15.6f, 16.8f, 19.32f, 24.0f, 30.000002f, 72.0f};
  const float scales[] = {1.0f, 1.5f, 2.0f, 1.0f / 3.0f, 3.0f};
  for (const char* text : texts) {
    for (float size : sizes) {
      for (float scale : scales) {
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(size) + " x " + std::to_string(scale));
        EXPECT_EQ(regular->MeasureAdvance(text, size, scale), reference.Measure(regularRef, text, size, scale));
        EXPECT_EQ(bold->MeasureAdvance(text, size, scale), reference.Measure(boldRef, text, size, scale));
      }
    }
  }
  EXPECT_GT(bold->MeasureAdvance("-14.0", 30.0f, 1.0f), regular->MeasureAdvance("-14.0", 30.0f, 1.0f));
}

TEST(TrueTypeFont, DataThatIsNoFontIsRefused) {
  const std::vector<unsigned char> junk(64, 0x5a);
  EXPECT_EQ(TrueTypeFont::Load(junk), nullptr);
  EXPECT_EQ(TrueTypeFont::Load({}), nullptr);
}

}  // namespace
