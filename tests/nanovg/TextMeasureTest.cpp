// The NanoVG back end measures text exactly as the recording back end does (TrueTypeFont,
// itself checked against fontstash), at every scale a frame was drawn at.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EmbeddedFiles.h"
#include "IText.h"
#include "OffscreenUI.h"
#include "TrueTypeFont.h"

namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IText;
using iplug::igraphics::TrueTypeFont;

TEST(NanoVGText, WidthsEqualTheRecordingBackEndsAtEverySizeAndScale) {
  orveltest::OffscreenUI ui(64, 64, 1.0f);
  ASSERT_TRUE(ui.Ready());
  const auto regular = TrueTypeFont::Load(iplug::FindEmbeddedFile("Roboto-Regular.ttf"));
  const auto bold = TrueTypeFont::Load(iplug::FindEmbeddedFile("Roboto-Bold.ttf"));
  ASSERT_NE(regular, nullptr);
  ASSERT_NE(bold, nullptr);

  const char* const texts[] = {"ORVEL NORMALIZER", "-14.0", "AVATAR Ty. W.A.V.E fi ffl",
                               "  CONTROLS (the round knobs at the bottom)", "\xc3\xa9\xc5\xa1\xe2\x82\xac"};
  const float sizes[] = {8.4f, 10.8f, 15.6f, 19.32f, 30.000002f, 72.0f};
  const float scales[] = {1.0f, 1.5f, 2.0f, 1.0f / 3.0f, 3.0f};
  for (const float scale : scales) {
    // Measuring follows the scale of the last frame.
    ui.backend->BeginFrame(64, 64, scale, iplug::igraphics::IRECT(0, 0, 64, 64));
    ui.backend->EndFrame();
    for (const char* text : texts) {
      for (const float size : sizes) {
        SCOPED_TRACE(std::string(text) + " at " + std::to_string(size) + " x " + std::to_string(scale));
        EXPECT_EQ(ui.backend->MeasureText(IText(size, IColor(), "Roboto"), text),
                  regular->MeasureAdvance(text, size, scale));
        EXPECT_EQ(ui.backend->MeasureText(IText(size, IColor(), "Roboto-Bold"), text),
                  bold->MeasureAdvance(text, size, scale));
      }
    }
  }
  EXPECT_EQ(ui.backend->MeasureText(IText(12.0f, IColor(), "Unknown"), "-14.0"), 0.0f);
}

}  // namespace
