// Golden images of the graph, the level meters and the target indicator, each drawn alone
// off screen (NanoVG, Mesa's llvmpipe) from made-up meter data: the graph's three views, all curves off, an empty history, the fader view in
// mode 6, meters from silence to over the top, and the indicator's four states.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EditorConstants.h"
#include "ImageCompare.h"
#include "LoudnessEngine.h"
#include "MadeUpMeters.h"
#include "OffscreenUI.h"
#include "OrvelGraph.h"
#include "OrvelNormalizer.h"
#include "OrvelTargetLed.h"
#include "OrvelVuMeter.h"
#include "TempHome.h"

namespace {

using iplug::igraphics::IRECT;

constexpr float kMargin = 4.0f;  // around each control

class ControlGolden : public testing::Test {
 protected:
  ControlGolden() { orvelui::gLang.store(orvelui::kLangEnglish); }
  ~ControlGolden() override { orvelui::gLang.store(orvelui::kLangCzech); }

  // The graph alone, from the plug-in's history, at scale.
  iplug::RgbaImage RenderGraph(float scale = 1.0f) {
    orveltest::OffscreenUI ui(496 + 2 * static_cast<int>(kMargin), 198 + 2 * static_cast<int>(kMargin), scale, true,
                              plug.get());
    if (!ui.Ready()) return {};
    ui.graphics->AttachControl(
        new orvelui::OrvelGraph(IRECT(kMargin, kMargin, kMargin + 496, kMargin + 198), plug->GetHistory(),
                                plug->GetEngine()),
        orvelui::kTagGraph);
    return ui.Render();
  }
  void ExpectGolden(const iplug::RgbaImage& image, const std::string& name) {
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(orveltest::CheckGolden(image, ORVEL_GOLDEN_DIR, name), "");
  }

  orveltest::TempHome home;
  std::unique_ptr<OrvelNormalizer> plug = CreatePluginInstance(iplug::InstanceInfo{});
};

TEST_F(ControlGolden, TheGraphsThreeViews) {
  orveltest::FillMadeUpHistory(plug->GetHistory(), kHistoryPoints + 200);
  orveltest::FillMadeUpSpectrum(plug->GetEngine());
  ExpectGolden(RenderGraph(), "graph_loudness");
  ExpectGolden(RenderGraph(2.0f), "graph_loudness_x2");
  plug->GetParam(kParamMode)->Set(6.0);
  plug->GetHistory().mView = orvelui::kViewFader;
  ExpectGolden(RenderGraph(), "graph_fader_mode6");
  plug->GetHistory().mView = orvelui::kViewSpectrum;
  ExpectGolden(RenderGraph(), "graph_spectrum");
}

TEST_F(ControlGolden, TheGraphWithoutCurvesAndWithoutHistory) {
  ExpectGolden(RenderGraph(), "graph_empty");
  MeterHistory& history = plug->GetHistory();
  orveltest::FillMadeUpHistory(history, 600);
  history.mShowMomentary = history.mShowShort = history.mShowIntegrated = false;
  history.mShowCustom = history.mShowFader = false;
  ExpectGolden(RenderGraph(), "graph_curves_off");
}

TEST_F(ControlGolden, MetersFromSilenceToOverTheTop) {
  const float levels[] = {-70.0f, -58.0f, -20.0f, 0.4f, 6.0f};
  MeterHistory histories[5];
  orveltest::OffscreenUI ui(5 * 50 + 4, 206, 1.0f, true, plug.get());
  ASSERT_TRUE(ui.Ready());
  for (int i = 0; i < 5; ++i) {
    MeterHistory& h = histories[i];
    h.mPeakOutL = h.mPeakOutR = levels[i];
    const float left = kMargin + 50.0f * static_cast<float>(i);
    ui.graphics->AttachControl(new orvelui::OrvelVuMeter(IRECT(left, kMargin, left + 46, kMargin + 198), h, true));
  }
  ExpectGolden(ui.Render(), "meter_levels");
}

TEST_F(ControlGolden, TheTargetIndicatorsFourStates) {
  const float integrated[] = {-14.2f, -15.0f, -17.5f, -70.0f};  // on target, near, off, no reading
  MeterHistory histories[4];
  orveltest::OffscreenUI ui(4 * 62 + 4, 50, 1.0f, true, plug.get());
  ASSERT_TRUE(ui.Ready());
  for (int i = 0; i < 4; ++i) {
    histories[i].mOutputIntegrated = integrated[i];
    const float left = kMargin + 62.0f * static_cast<float>(i);
    ui.graphics->AttachControl(new orvelui::OrvelTargetLed(IRECT(left, kMargin, left + 58, kMargin + 42), histories[i]));
  }
  ExpectGolden(ui.Render(), "meter_target_states");
}

}  // namespace
