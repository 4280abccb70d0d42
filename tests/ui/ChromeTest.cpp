// The passive controls on the recording back end: the chrome's lettering and dimming, the
// compressor panel with its gain-reduction bar, the input-gain label; and that presses
// pass through all three.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "IParam.h"
#include "LayoutGeometry.h"
#include "OrvelChrome.h"
#include "OrvelCompPanel.h"
#include "OrvelInGainLabel.h"
#include "Palette.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IColor;
using iplug::igraphics::IRECT;
using namespace orvelui;
using Chrome = orveltest::EditorFixture;

const DrawCall* TextCall(const std::vector<DrawCall>& calls, const std::string& text) {
  for (const DrawCall& c : calls)
    if (c.op == EDrawOp::Text && c.text == text) return &c;
  return nullptr;
}

// Each caption and its unit are 92 wide and centred on a knob's centre, so TARGET at 137 spans 91
// to 183; across all eight modes only WINDOW's lettering ever dims.
TEST_F(Chrome, CaptionsSitOnTheKnobCentresAndWindowDimsInTheIntegratedModes) {
  Open();
  IControl& chrome = *Tagged(kTagChrome);
  const float centres[] = {137, 225, 312, 399, 487};
  const char* captions[] = {"TARGET LUFS", "DOWN", "UP", "WINDOW", "LIMITER"};
  const char* units[] = {"LUFS", "ms", "ms", "ms", "dBFS"};
  // The test runs through all eight modes, since which captions dim depends on the mode.
  for (int mode = 0; mode < 8; ++mode) {
    SCOPED_TRACE(mode);
    SetPlain(kParamMode, mode);
    const std::vector<DrawCall> texts = Only(DrawOf(chrome), EDrawOp::Text);
    // The order is fixed: title, then version, then a caption followed by its unit for each knob,
    // so WINDOW (i = 3) is texts[8] with its unit at texts[9].
    ASSERT_EQ(texts.size(), 12u);  // title, version, five captions with their units
    EXPECT_EQ(texts[0].text, "ORVEL NORMALIZER");
    EXPECT_EQ(texts[1].text, "v1.0.7");
    // This is true only in modes 2 and 6.
    const bool dim = mode % 4 == 2;
    for (int i = 0; i < 5; ++i) {
      const DrawCall& caption = texts[static_cast<std::size_t>(2 + 2 * i)];
      const DrawCall& unit = texts[static_cast<std::size_t>(3 + 2 * i)];
      EXPECT_EQ(caption.text, captions[i]);
      EXPECT_EQ(unit.text, units[i]);
      EXPECT_EQ(caption.rect, IRECT(centres[i] - 46, 361, centres[i] + 46, 374));
      EXPECT_EQ(unit.rect, IRECT(centres[i] - 46, 461, centres[i] + 46, 473));
      // The captions line up with the main knob rects counted from 1, not from 0.
      EXPECT_FLOAT_EQ(caption.rect.MW(), layout::MainKnobRect(i + 1).MW());
      const int alpha = dim && i == 3 ? 107 : 255;
      EXPECT_EQ(caption.color, kColorText.WithAlpha(alpha));
      EXPECT_EQ(unit.color, kColorTextUnit.WithAlpha(alpha));
    }
  }
  // These are the fills of the last frame drawn, in mode 7. The separator is the fourth of them.
  const std::vector<DrawCall> rects = Only(DrawOf(chrome), EDrawOp::FillRect);
  ASSERT_EQ(rects.size(), 4u);
  EXPECT_EQ(rects[3].rect, IRECT(0, 352, 624, 353));  // the separator
  EXPECT_EQ(rects[3].color, kColorSeparator);
}

// The version number is packed as major in bits 16 and up, minor in bits 8–15 and patch in bits
// 0–7. For example, 0x020A03 would have to read "2.10.3".
TEST_F(Chrome, TheVersionShownIsTheConfigurations) {
  const std::uint32_t v = OrvelConfig().vendorVersion;
  EXPECT_EQ(std::string(kVersionText),
            std::to_string(v >> 16) + "." + std::to_string((v >> 8) & 0xFF) + "." + std::to_string(v & 0xFF));
}

// Opening the panel through its chevron removes the five captions and their units but keeps every
// fill rectangle.
TEST_F(Chrome, WhileThePanelIsOpenTheChromeLeavesOutTheKnobLettering) {
  Open();
  ClickCentre(*Tagged(kTagCompChevron));
  const std::vector<DrawCall> calls = DrawOf(*Tagged(kTagChrome));
  EXPECT_EQ(Texts(calls), (std::vector<std::string>{"ORVEL NORMALIZER", "v1.0.7"}));
  EXPECT_EQ(Only(calls, EDrawOp::FillRect).size(), 4u);  // background, header, its line, separator
}

// The fill starts at 393, and the expected bottoms follow 393 + |gr| / 18 × 56 − 2. So −9 dB gives
// 28 − 2 = 26 and a bottom of 419. Anything at or past 18 dB, including −inf, stops at 447. A fill
// under 2 units, such as −0.6 at 1.87, is not drawn at all.
TEST_F(Chrome, TheGainReductionBarFillsDownwardsToEighteenDecibelsAndDrawsNoInvertedFill) {
  Open();
  ClickCentre(*Tagged(kTagCompChevron));
  IControl& panel = *Tagged(kTagCompPanel);
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    float gr;
    float fillBottom;  // 0: no fill drawn
    const char* text;
    IColor textColor;
  };
  // The colour is decided by the raw value, not the rounded text. −0.31 prints as "-0.3" yet takes
  // the compressor colour, while −0.3 stays dim. Positive values and NaN stay dim and draw no
  // fill.
  const Case cases[] = {
      {0.0f, 0, "0.0", kColorTextDim},
      {-0.3f, 0, "-0.3", kColorTextDim},
      {-0.31f, 0, "-0.3", kColorComp},
      {-0.6f, 0, "-0.6", kColorComp},  // 1.87 units: the rectangle would be inverted
      {-0.65f, 393.0222f, "-0.6", kColorComp},
      {-9.0f, 419.0f, "-9.0", kColorComp},
      {-25.0f, 447.0f, "-25.0", kColorComp},
      {2.0f, 0, "2.0", kColorTextDim},
      {-inf, 447.0f, "-inf", kColorComp},
      {nan, 0, "nan", kColorTextDim},
      {-3e38f, 447.0f, nullptr, kColorComp},  // every digit, nothing cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gr);
    plug->GetHistory().mCompGrDb = c.gr;
    const std::vector<DrawCall> calls = DrawOf(panel);
    const std::vector<DrawCall> fills = Only(calls, EDrawOp::FillRoundRect);
    // The well is always drawn. A second rounded rect appears only when the fill has height.
    ASSERT_EQ(fills.size(), c.fillBottom > 0 ? 2u : 1u);
    EXPECT_EQ(fills[0].rect, layout::kGrBarRect);  // the well
    if (c.fillBottom > 0) {
      EXPECT_EQ(fills[1].rect.T, 393.0f);
      EXPECT_NEAR(fills[1].rect.B, c.fillBottom, 1e-3);
      EXPECT_EQ(fills[1].rect.L, 479.0f);
      EXPECT_EQ(fills[1].rect.R, 501.0f);
      EXPECT_EQ(fills[1].color, kColorComp);
    }
    // The value is the last text the panel draws, and it keeps the same rect whatever its length.
    const DrawCall value = Only(calls, EDrawOp::Text).back();
    if (c.text) {
      EXPECT_EQ(value.text, c.text);
    } else {  // 39 integer digits
      // The text is a minus sign, 39 digits and ".0".
      EXPECT_EQ(value.text.size(), 42u);
      EXPECT_EQ(value.text.substr(0, 8), "-3000000");
      EXPECT_EQ(value.text.substr(40), ".0");
    }
    EXPECT_EQ(value.color, c.textColor);
    EXPECT_EQ(value.rect, IRECT(470, 449, 510, 459));
  }
}

// The state word changes colour and text with the parameter, while its rect stays put.
TEST_F(Chrome, ThePanelShowsTheCompressorStateAndTheFourKnobsLettering) {
  Open();
  ClickCentre(*Tagged(kTagCompChevron));
  IControl& panel = *Tagged(kTagCompPanel);
  for (const bool on : {false, true}) {
    SetPlain(kParamCompOn, on ? 1.0 : 0.0);
    const std::vector<DrawCall> calls = DrawOf(panel);
    const DrawCall* state = TextCall(calls, on ? "ON" : "OFF");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->color, on ? kColorMomentary : kColorTextDim);
    EXPECT_EQ(state->rect, IRECT(482, 356, 538, 369));
  }
  const std::vector<DrawCall> calls = DrawOf(panel);
  const char* captions[] = {"THRESHOLD", "RATIO", "ATTACK", "RELEASE"};
  const char* units[] = {"dB", ":1", "ms", "ms"};
  for (int i = 0; i < 4; ++i) {
    const float cx = layout::CompKnobRect(i).MW();
    const DrawCall* caption = TextCall(calls, captions[i]);
    ASSERT_NE(caption, nullptr);
    // Each compressor caption is 92 wide, centred on its own knob.
    EXPECT_EQ(caption->rect, IRECT(cx - 46, 369, cx + 46, 381));
  }
  // Units in order after their captions, knob by knob.
  std::vector<std::string> lettering;
  // Dropping the heading, the state word, "GR" and anything with a decimal point leaves only the
  // captions and units.
  for (const std::string& t : Texts(calls))
    if (t != "COMPRESSOR" && t != "OFF" && t != "ON" && t != "GR" && t.find('.') == std::string::npos)
      lettering.push_back(t);
  EXPECT_EQ(lettering, (std::vector<std::string>{captions[0], units[0], captions[1], units[1], captions[2], units[2],
                                                 captions[3], units[3]}));
}

TEST_F(Chrome, TheInputGainLabelShowsTheSignedGainInItsColour) {
  Open();
  IControl& label = orveltest::At<OrvelInGainLabel>(UI(), layout::kInGainLabelRect);
  struct Case {
    double gain;
    const char* text;
    IColor color;
  };
  // ±0.04 keep their sign in the text but take the dim colour, as 0.0 does. A positive gain is
  // shown with an explicit plus.
  const Case cases[] = {
      {3.5, "+3.5 dB", kColorMomentary}, {-2.0, "-2.0 dB", kColorWarn}, {0.0, "0.0 dB", kColorTextDim},
      {0.04, "+0.0 dB", kColorTextDim},  {-0.04, "-0.0 dB", kColorTextDim}, {24.0, "+24.0 dB", kColorMomentary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    plug->GetParam(kParamInputGain)->Set(c.gain);  // the label reads the parameter itself
    const std::vector<DrawCall> texts = Only(DrawOf(label), EDrawOp::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "IN GAIN");
    EXPECT_EQ(texts[0].rect, IRECT(9, 80, 65, 89));
    EXPECT_EQ(texts[1].text, c.text);
    EXPECT_EQ(texts[1].color, c.color);
    EXPECT_EQ(texts[1].rect, IRECT(9, 131, 65, 141));
  }
}

TEST_F(Chrome, PressesPassThroughThePassiveControls) {
  Open();
  // The input-gain label is attached over its knob: a Ctrl+press there reaches the knob.
  SetPlain(kParamInputGain, 6.0);
  // This is a left press with Ctrl inside the label's area. The knob below answers it by going
  // from 6.0 back to 0.0.
  Click(37, 110, IMouseMod(true, false, false, true));
  EXPECT_EQ(Value(kParamInputGain), 0.0);
  // The compressor panel's empty areas and the chrome take no press: the clicks change
  // nothing and start no gesture.
  ClickCentre(*Tagged(kTagCompChevron));
  // Events from opening the panel are dropped, so only the two clicks below are checked.
  host.events.clear();
  Click(100, 360);
  Click(300, 250);
  EXPECT_TRUE(host.events.empty());
}

}  // namespace
