// The whole editor drawn off screen through the NanoVG back end (Mesa's llvmpipe) and
// compared with its golden images: the defaults in both languages, the meters with music
// running, the compressor panel,
// the two overlays, a knob's value prompt and the PRESET menu with a submenu open. Scenes
// that show one part of the editor are compared as a crop of that part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "EditorConstants.h"
#include "ImageCompare.h"
#include "LayoutGeometry.h"
#include "MadeUpMeters.h"
#include "OffscreenEditor.h"
#include "OrvelHelp.h"
#include "OrvelNormalizer.h"
#include "OrvelOverlay.h"
#include "TempHome.h"
#include "UIText.h"

namespace {

using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using namespace orvelui;

// The part of the image that shows the rectangle (editor units) at the scale.
iplug::RgbaImage Crop(const iplug::RgbaImage& image, const IRECT& r, float scale) {
  const int x0 = static_cast<int>(std::lround(r.L * scale)), y0 = static_cast<int>(std::lround(r.T * scale));
  const int x1 = std::min(image.width, static_cast<int>(std::lround(r.R * scale)));
  const int y1 = std::min(image.height, static_cast<int>(std::lround(r.B * scale)));
  iplug::RgbaImage out;
  out.width = x1 - x0;
  out.height = y1 - y0;
  for (int y = y0; y < y1; ++y) out.pixels.insert(out.pixels.end(), image.At(x0, y), image.At(x1, y));
  return out;
}

class Golden : public testing::Test {
 protected:
  Golden() { gLang.store(kLangCzech); }
  ~Golden() override { gLang.store(kLangCzech); }

  // The editor at the scale after setUp has acted on it, whole or cropped to crop.
  template <typename SetUp>
  void Check(const std::string& name, float scale, SetUp setUp, const IRECT& crop = layout::kEditorRect) {
    SCOPED_TRACE(name);
    std::unique_ptr<OrvelNormalizer> plug = CreatePluginInstance(iplug::InstanceInfo{});
    orveltest::OffscreenEditor editor(*plug, scale);
    ASSERT_TRUE(editor.Ready());
    setUp(*plug, editor.UI());
    const iplug::RgbaImage image = Crop(editor.Render(), crop, scale);
    EXPECT_EQ(orveltest::CheckGolden(image, ORVEL_GOLDEN_DIR, name), "");
  }

  orveltest::TempHome home;
};

void Nothing(OrvelNormalizer&, iplug::igraphics::IGraphics&) {}

TEST_F(Golden, DefaultsInEnglishAndInCzech) {
  Check("defaults_cs", 1.0f, Nothing);
  gLang.store(kLangEnglish);
  Check("defaults_en", 1.0f, Nothing);
}

TEST_F(Golden, MetersWithMusicRunning) {
  gLang.store(kLangEnglish);
  Check("meters_running_en", 1.0f, [](OrvelNormalizer& plug, iplug::igraphics::IGraphics& ui) {
    MeterHistory& history = plug.GetHistory();
    orveltest::FillMadeUpHistory(history, kHistoryPoints + 200);
    orveltest::FillMadeUpSpectrum(plug.GetEngine());
    history.mPeakInL = -12.3f, history.mPeakInR = -14.0f;
    history.mPeakOutL = -1.1f, history.mPeakOutR = 0.6f;
    history.mLimiterGrDb = -1.6f;
    history.mOutputIntegrated = -14.2f;
    history.mLraIn = 7.4f, history.mLraOut = 5.1f;
    const IRECT& strip = layout::kValueStripRect;  // the S curve hidden by a press on its cell
    ui.OnMouseDown(strip.L + strip.W() * 1.5f / 6.0f, strip.MH(), IMouseMod(true));
    ui.OnMouseUp(strip.L + strip.W() * 1.5f / 6.0f, strip.MH(), IMouseMod(true));
  });
}

TEST_F(Golden, CompressorPanelOpenWithAGainReduction) {
  const auto open = [](OrvelNormalizer& plug, iplug::igraphics::IGraphics& ui) {
    plug.GetHistory().mCompGrDb = -9.0f;
    const IRECT& chevron = layout::kChevronRect;
    ui.OnMouseDown(chevron.MW(), chevron.MH(), IMouseMod(true));
    ui.OnMouseUp(chevron.MW(), chevron.MH(), IMouseMod(true));
  };
  const IRECT bottom(0, 340, 624, 496);
  Check("comp_panel_x1", 1.0f, open, bottom);
  Check("comp_panel_x2", 2.0f, open, bottom);
}

TEST_F(Golden, AboutOverlay) {
  gLang.store(kLangEnglish);
  Check("about_en", 1.0f, [](OrvelNormalizer&, iplug::igraphics::IGraphics& ui) {
    const IRECT& logo = layout::kLogoRect;
    ui.OnMouseDown(logo.MW(), logo.MH(), IMouseMod(true));
  });
}

TEST_F(Golden, HelpAtTheTopAndAtItsBottom) {
  gLang.store(kLangEnglish);
  const auto openHelp = [](iplug::igraphics::IGraphics& ui) {
    const IRECT& help = layout::kHelpButtonRect;
    ui.OnMouseDown(help.MW(), help.MH(), IMouseMod(true));
    ui.OnMouseUp(help.MW(), help.MH(), IMouseMod(true));
  };
  Check("help_top_en", 1.0f, [&](OrvelNormalizer&, iplug::igraphics::IGraphics& ui) { openHelp(ui); });
  Check("help_bottom_en", 1.0f, [&](OrvelNormalizer&, iplug::igraphics::IGraphics& ui) {
    openHelp(ui);
    ui.OnMouseWheel(300, 300, IMouseMod(), -100.0f);  // far past the end: stops there
  });
}

TEST_F(Golden, AKnobsValuePrompt) {
  const IRECT around(60, 340, 220, 480);
  const auto prompt = [](OrvelNormalizer&, iplug::igraphics::IGraphics& ui) {
    ui.GetControlWithTag(kTagTargetKnob)->OnMouseDblClick(137, 420, IMouseMod(true));
  };
  Check("knob_prompt_x1", 1.0f, prompt, around);
  Check("knob_prompt_x2", 2.0f, prompt, around);
}

TEST_F(Golden, ThePresetMenuWithASubmenu) {
  gLang.store(kLangEnglish);
  Check(
      "preset_menu_en", 1.0f,
      [](OrvelNormalizer&, iplug::igraphics::IGraphics& ui) {
        const IRECT& preset = layout::kPresetButtonRect;
        ui.OnMouseDown(preset.MW(), preset.MH(), IMouseMod(true));
        ui.OnMouseUp(preset.MW(), preset.MH(), IMouseMod(true));
        ui.OnMouseMove(240, 47, IMouseMod());  // over the first group: its submenu opens
      },
      IRECT(200, 0, 624, 250));
}

}  // namespace
