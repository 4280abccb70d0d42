// Golden images of the graph, the level meters and the target indicator, each drawn alone
// off screen (NanoVG, Mesa's llvmpipe) from a meter history filled by ticks of a made-up
// snapshot: the graph's three views, all curves off, an empty history, the fader view in
// mode 6, meters from silence to over the top, and the indicator's four states.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "EditorConstants.h"
#include "ImageCompare.h"
#include "LoudnessEngine.h"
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

  // 60 s of ticks of a snapshot whose readings wander slowly, as music would move them.
  static void FillHistory(MeterHistory& history, int ticks) {
    MeterSnapshot s;
    for (int t = 0; t < ticks; ++t) {
      const double x = t / 30.0;
      const float momentary = static_cast<float>(-19.0 + 5.0 * std::sin(0.9 * x) + 2.5 * std::sin(3.1 * x));
      const float shortTerm = static_cast<float>(-18.5 + 2.5 * std::sin(0.31 * x));
      const float custom = static_cast<float>(-18.0 + 3.5 * std::sin(0.5 * x + 1.0));
      const float integrated = static_cast<float>(-18.0 + 4.0 * std::exp(-x / 8.0));
      const float fader = static_cast<float>(-14.0 - integrated + 0.8 * std::sin(0.2 * x));
      s.momentary.store(momentary);
      s.shortTerm.store(shortTerm);
      s.integrated.store(integrated);
      s.custom.store(custom);
      s.faderDb.store(fader);
      s.modeFaderDb[0].store(-14.0f - momentary);
      s.modeFaderDb[1].store(-14.0f - shortTerm);
      s.modeFaderDb[2].store(-14.0f - integrated);
      s.modeFaderDb[3].store(-14.0f - custom);
      s.measuredSamples.store(static_cast<std::int64_t>(t) * 1600);
      s.blockCounter.store(t);
      history.Tick(s, 48000.0);
    }
  }
  // A spectrum falling towards the highs with a few resonances.
  void FillSpectrum() {
    auto& cells = const_cast<SpectrumCells&>(plug->GetEngine().Spectrum());
    for (int j = 0; j < kSpectrumBands; ++j)
      cells[static_cast<std::size_t>(j)].store(static_cast<float>(-28.0 - 0.35 * j + 7.0 * std::sin(j / 4.0)));
  }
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
  FillHistory(plug->GetHistory(), kHistoryPoints + 200);
  FillSpectrum();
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
  FillHistory(history, 600);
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
