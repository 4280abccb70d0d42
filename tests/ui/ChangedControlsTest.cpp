// Each control of the editor decides from what it draws whether it changed: after a whole
// frame, a change to one thing the editor shows (a reading of the meter history, a
// parameter, the language, the graph's view or curves) makes exactly the controls that show
// it report a change, in the part of them that shows it, and nothing else; and a meter tick
// that changes nothing shown makes no control dirty.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EditorCallbacks.h"
#include "EditorFixture.h"
#include "GraphGeometry.h"
#include "LayoutGeometry.h"
#include "MadeUpMeters.h"
#include "OrvelAbout.h"
#include "OrvelHelp.h"
#include "OrvelInGainLabel.h"
#include "OrvelKnob.h"
#include "OrvelLangSwitch.h"
#include "OrvelLraBadge.h"
#include "OrvelModeButton.h"
#include "OrvelTargetLed.h"
#include "OrvelVuMeter.h"

namespace {

using iplug::igraphics::IRECT;
using namespace orvelui;
using Changes = std::map<std::string, std::vector<IRECT>>;

class ChangedControls : public orveltest::EditorFixture {
 protected:
  // A name for each control that can change on its own.
  std::string Name(IControl& c) const {
    static const std::map<int, std::string> kTagged = {
        {kTagGraph, "graph"},           {kTagValueStrip, "strip"},        {kTagChrome, "chrome"},
        {kTagCompPanel, "comp panel"},  {kTagAbout, "about"},             {kTagHelp, "help"},
        {kTagTargetKnob, "knob TARGET"}, {kTagWindowKnob, "knob WINDOW"}, {kTagDownKnob, "knob DOWN"},
        {kTagUpKnob, "knob UP"},        {kTagLimiterKnob, "knob LIMITER"}};
    if (const auto tagged = kTagged.find(c.GetTag()); tagged != kTagged.end()) return tagged->second;
    const bool left = c.GetRECT().MW() < kEditorWidth / 2.0f;
    if (dynamic_cast<OrvelVuMeter*>(&c)) return left ? "IN meter" : "OUT meter";
    if (dynamic_cast<OrvelLraBadge*>(&c)) return left ? "LRA IN" : "LRA OUT";
    if (dynamic_cast<OrvelTargetLed*>(&c)) return "target";
    if (dynamic_cast<OrvelInGainLabel*>(&c)) return "in-gain label";
    if (dynamic_cast<OrvelLangSwitch*>(&c)) return "language";
    if (auto* mode = dynamic_cast<OrvelModeButton*>(&c)) return "mode " + std::to_string(mode->GetMode());
    if (dynamic_cast<OrvelKnob*>(&c)) return "knob " + std::to_string(c.GetParamIdx());
    return "other";
  }
  // What every visible control reports changed now, by name.
  Changes Changed() {
    Changes changes;
    for (int i = 0; i < UI().NControls(); ++i) {
      IControl& c = *UI().GetControl(i);
      if (c.IsHidden()) continue;
      std::vector<IRECT> areas;
      c.AddChangedAreas(areas);
      if (!areas.empty()) changes[Name(c)] = areas;
    }
    return changes;
  }
  static std::set<std::string> Names(const Changes& changes) {
    std::set<std::string> names;
    for (const auto& [name, areas] : changes) names.insert(name);
    return names;
  }
  MeterHistory& History() const { return plug->GetHistory(); }
  // Opens the editor on the instance as it was made (history, parameters, spectrum) and
  // draws a whole frame.
  void OpenAsMade() {
    plug->CloseWindow();
    History() = kMadeHistory;
    for (int i = 0; i < kNumParams; ++i)
      if (iplug::IParam* param = plug->GetParam(i)) param->Set(param->GetDefault());
    auto& cells = const_cast<SpectrumCells&>(plug->GetEngine().Spectrum());
    for (std::size_t j = 0; j < cells.size(); ++j) cells[j].store(kMadeSpectrum[j]);
    Open();
    Frame();
  }

  const MeterHistory kMadeHistory = plug->GetHistory();
  const std::vector<float> kMadeSpectrum = [this] {
    std::vector<float> levels;
    for (const auto& cell : plug->GetEngine().Spectrum()) levels.push_back(cell.load());
    return levels;
  }();
};

TEST_F(ChangedControls, EachChangeIsReportedByTheControlsThatShowItAndOnlyByThem) {
  const GraphGeometry graph(layout::kGraphRect);
  const auto whole = [](const IRECT& r) { return r.GetPadded(iplug::igraphics::kControlOverdraw); };
  struct Row {
    const char* what;
    std::function<void()> change;
    std::set<std::string> changed;
    Changes areas;  // where some of them changed
  };
  const std::vector<Row> rows = {
      {"nothing", [] {}, {}, {}},
      {"the input peak", [this] { History().mPeakInL = -20.0f; }, {"IN meter"},
       // The left bar from its bottom to the new top (with the rounded corners), and the number.
       {{"IN meter", {IRECT(15, 314 - (-20.0f + 60.0f) / 66.0f * 154.0f - 4, 38, 316), IRECT(14, 330, 60, 342)}}}},
      {"a tiny fall of the silent output peak", [this] { History().mPeakOutR = -69.0f; }, {}, {}},
      {"the output peak", [this] { History().mPeakOutR = -3.0f; }, {"OUT meter"}, {}},
      {"the momentary loudness", [this] { History().mMomentary = -20.0f; }, {"strip"},
       {{"strip", {IRECT(14, 55, 109, 77)}}}},  // the M value's box
      {"a change too small for its readout", [this] { History().mMomentary = -69.5f; }, {}, {}},
      {"the fader and the limiter", [this] {
         History().mFaderDb = 3.0f;
         History().mLimiterGrDb = -2.0f;
       },
       {"strip"}, {{"strip", {IRECT(410, 55, 505, 77), IRECT(509, 55, 604, 77)}}}},
      {"the output's integrated loudness", [this] { History().mOutputIntegrated = -14.3f; },
       {"target"}, {}},
      {"the input's loudness range", [this] { History().mLraIn = 6.0f; }, {"LRA IN"}, {}},
      {"the output's loudness range", [this] { History().mLraOut = 6.0f; }, {"LRA OUT"}, {}},
      {"the compressor's reduction with its panel closed",
       [this] { History().mCompGrDb = -3.0f; }, {}, {}},
      {"the integrated time", [this] { History().mMeasuredSamples = 48000 * 61; }, {"graph"},
       {{"graph", {graph.Plot()}}}},
      {"a curve hidden", [this] { History().mShowShort = false; }, {"graph", "strip"},
       {{"graph", {whole(layout::kGraphRect)}}, {"strip", {whole(layout::kValueStripRect)}}}},
      {"the mode", [this] { SetPlain(kParamMode, kModeMomentary); },
       {"chrome", "mode 0", "mode 2", "knob WINDOW"}, {}},  // the graph shows no window in its loudness view
      {"the target", [this] { SetPlain(kParamTargetLufs, -23.0); }, {"graph", "knob TARGET"}, {}},
      {"the input gain", [this] { SetPlain(kParamInputGain, 3.0); },
       {"in-gain label", "knob " + std::to_string(kParamInputGain)}, {}},
      {"the language", [] { gLang.store(kLangEnglish); },
       {"graph", "target", "LRA IN", "LRA OUT", "language"}, {}},
      {"a spectrum cell, the loudness view shown",
       [this] { orveltest::FillMadeUpSpectrum(plug->GetEngine()); }, {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    OpenAsMade();
    row.change();
    const Changes changes = Changed();
    EXPECT_EQ(Names(changes), row.changed);
    for (const auto& [name, areas] : row.areas) {
      const auto found = changes.find(name);
      ASSERT_NE(found, changes.end()) << name;
      EXPECT_EQ(found->second, areas) << name;
    }
    gLang.store(kLangCzech);
  }
}

TEST_F(ChangedControls, TheCompressorPanelShowsItsReductionInTheBarAlone) {
  Open();
  SetCompPanelOpen(*plug, &UI(), true);
  Frame();
  History().mCompGrDb = -3.0f;
  const Changes changes = Changed();
  ASSERT_EQ(Names(changes), (std::set<std::string>{"comp panel"}));
  const IRECT& bar = layout::kGrBarRect;
  EXPECT_EQ(changes.at("comp panel"), (std::vector<IRECT>{IRECT(bar.L - 8, bar.T - 11, bar.R + 8, bar.B + 11)}));
}

TEST_F(ChangedControls, TheGraphChangesInEachViewOnlyWithWhatThatViewShows) {
  const IRECT plot = GraphGeometry(layout::kGraphRect).Plot();
  const IRECT whole = layout::kGraphRect.GetPadded(iplug::igraphics::kControlOverdraw);
  // A full history of flat curves; a tick writes the next point of each.
  const auto tick = [](MeterHistory& h, int curve, float value) {
    for (int c = 0; c < kNumCurves; ++c) h.mCurves[c][h.mWriteIndex] = c == curve ? value : h.Point(c, 0);
    h.mWriteIndex = (h.mWriteIndex + 1) % kHistoryPoints;
    ++h.mTickCount;
  };
  // Where the graph changed: nowhere, in a band across the plot (where curves moved), the
  // whole plot, or all of the graph.
  enum EArea { kNowhere, kBand, kPlot, kWhole };
  struct Row {
    const char* what;
    std::function<void()> change;
    std::array<EArea, kNumGraphViews> area;  // loudness, fader, spectrum
  };
  const std::vector<Row> rows = {
      {"a tick of the same values", [&, this] { tick(History(), -1, 0.0f); },
       {kNowhere, kBand, kNowhere}},  // the fader view's dashes move
      {"a tick with a new momentary loudness", [&, this] { tick(History(), kCurveMomentary, -20.0f); },
       {kBand, kBand, kNowhere}},
      {"a tick with a new gain of the momentary window",
       [&, this] { tick(History(), kCurveModeFaderM, 5.0f); }, {kNowhere, kBand, kNowhere}},
      {"a new spectrum", [this] { orveltest::FillMadeUpSpectrum(plug->GetEngine()); }, {kNowhere, kNowhere, kPlot}},
      {"the integrated time", [this] { History().mMeasuredSamples = 48000 * 5; }, {kPlot, kPlot, kPlot}},
      {"the target", [this] { SetPlain(kParamTargetLufs, -23.0); }, {kWhole, kNowhere, kNowhere}},
      {"the mode", [this] { SetPlain(kParamMode, kModeShort); }, {kNowhere, kWhole, kNowhere}},
      {"a curve hidden", [this] { History().mShowShort = false; }, {kWhole, kWhole, kNowhere}},
      {"the language", [] { gLang.store(kLangEnglish); }, {kWhole, kWhole, kWhole}},
  };
  for (const int view : {kViewLoudness, kViewFader, kViewSpectrum}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "view " << view << ": " << row.what);
      OpenAsMade();
      History().mFill = kHistoryPoints;
      History().mTickCount = kHistoryPoints;
      History().mView = view;
      Frame();
      row.change();
      std::vector<IRECT> areas;
      TaggedAs<IControl>(kTagGraph).AddChangedAreas(areas);
      switch (row.area[static_cast<std::size_t>(view)]) {
        case kNowhere: EXPECT_TRUE(areas.empty()); break;
        case kPlot: EXPECT_EQ(areas, std::vector<IRECT>{plot}); break;
        case kWhole: EXPECT_EQ(areas, std::vector<IRECT>{whole}); break;
        case kBand:
          ASSERT_EQ(areas.size(), 1u);
          EXPECT_EQ(areas[0].L, plot.L);
          EXPECT_EQ(areas[0].R, plot.R);
          EXPECT_LT(areas[0].H(), 0.8f * plot.H());
          break;
      }
      gLang.store(kLangCzech);
    }
  }
}

TEST_F(ChangedControls, AFlatCurveScrollsToTheSamePictureAndAnyOtherDoesNot) {
  // A full history of flat curves with one odd point just written; silent ticks follow. The
  // graph changes at every tick while the odd point crosses the plot, and once more when it
  // leaves it; then it stays as it is, and so does every other control.
  Open();
  MeterHistory& h = History();
  h.mFill = kHistoryPoints;
  h.mCurves[kCurveShort][(h.mWriteIndex + kHistoryPoints - 1) % kHistoryPoints] = -30.0f;
  Frame();
  const int shown = GraphGeometry(layout::kGraphRect).MaxPoints();
  int changedTicks = 0;
  for (int t = 0; t < shown + 30; ++t) {
    h.Tick(MeterSnapshot{}, 48000.0);
    const Changes changes = Changed();
    if (!changes.empty()) {
      EXPECT_EQ(Names(changes), (std::set<std::string>{"graph"})) << "tick " << t;
      ++changedTicks;
    }
    UI().Draw();
  }
  EXPECT_EQ(changedTicks, shown);
}

TEST_F(ChangedControls, AMeterTickThatChangesNothingShownMakesNoControlDirty) {
  Open();
  History().mFill = kHistoryPoints;
  Frame();
  for (int t = 0; t < 10; ++t) {
    History().Tick(MeterSnapshot{}, 48000.0);
    UI().SetChangedControlsDirty();
    EXPECT_FALSE(UI().IsDirty()) << "tick " << t;
  }
  MeterSnapshot music;
  orveltest::MadeUpSnapshot(music, 100);
  History().Tick(music, 48000.0);
  UI().SetChangedControlsDirty();
  EXPECT_TRUE(UI().IsDirty());
}

}  // namespace
