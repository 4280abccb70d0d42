// The buttons and switches through the framework's dispatch (presses of either button,
// double-clicks, the mode links, the language switch during a press) and their look on
// the recording back end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "IParam.h"
#include "LayoutGeometry.h"
#include "OrvelButton.h"
#include "OrvelChevron.h"
#include "OrvelHelp.h"
#include "OrvelKnob.h"
#include "OrvelLangSwitch.h"
#include "OrvelModeButton.h"
#include "OrvelTickToggle.h"
#include "Palette.h"
#include "Signals.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using orveltest::HostEvent;
using namespace orvelui;
using Buttons = orveltest::EditorFixture;
using orveltest::At;

const IMouseMod kRight(false, true);


TEST_F(Buttons, AModeButtonSelectsItsModeWithItsLinksAndOnlyItShowsActive) {
  Open();
  struct Case {
    int mode;
    double window, down, up;  // after the press, from window 1000, DOWN 80, UP 300
  };
  const Case cases[] = {
      {0, 400, 80, 300}, {1, 3000, 250, 1000}, {2, 1000, 250, 1000}, {3, 1000, 80, 300},
      {4, 400, 80, 300}, {5, 3000, 250, 1000}, {6, 1000, 250, 1000}, {7, 1000, 80, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SetPlain(kParamCustomMs, 1000);
    SetPlain(kParamAttackMs, 80);
    SetPlain(kParamReleaseMs, 300);
    const IRECT r = layout::ModeButtonRect(c.mode);
    Click(r.MW(), r.MH());
    EXPECT_EQ(Value(kParamMode), c.mode);
    EXPECT_DOUBLE_EQ(Value(kParamCustomMs), c.window);
    EXPECT_DOUBLE_EQ(Value(kParamAttackMs), c.down);
    EXPECT_DOUBLE_EQ(Value(kParamReleaseMs), c.up);
    // The knobs show the linked values.
    EXPECT_DOUBLE_EQ(Tagged(kTagWindowKnob)->GetValue(), plug->GetParam(kParamCustomMs)->GetNormalized());
    EXPECT_DOUBLE_EQ(Tagged(kTagDownKnob)->GetValue(), plug->GetParam(kParamAttackMs)->GetNormalized());
    // Exactly this button is drawn active (its label in bold).
    for (int j = 0; j < 8; ++j) {
      auto& button = At<OrvelModeButton>(UI(), layout::ModeButtonRect(j));
      EXPECT_EQ(Only(DrawOf(button), EDrawOp::Text)[0].font, j == c.mode ? "Roboto-Bold" : "Roboto") << j;
    }
  }
  // A press on the current mode's button still sends it as an edit.
  host.events.clear();
  const IRECT customC = layout::ModeButtonRect(7);
  Click(customC.MW(), customC.MH());
  EXPECT_EQ(host.events, (std::vector<HostEvent>{
                             {HostEvent::kBegin, kParamMode}, {HostEvent::kPerform, kParamMode, 1.0}, {HostEvent::kEnd, kParamMode}}));
}

TEST_F(Buttons, ADoubleClickOnAModeButtonEndsInThatModeWithItsLinks) {
  Open();
  SetPlain(kParamMode, 3);
  SetPlain(kParamCustomMs, 1000);
  const IRECT shortButton = layout::ModeButtonRect(1);
  DoubleClick(shortButton.MW(), shortButton.MH());
  EXPECT_EQ(Value(kParamMode), 1.0);  // never the mode's default, Integrated
  EXPECT_DOUBLE_EQ(Value(kParamCustomMs), 3000.0);
  EXPECT_DOUBLE_EQ(Value(kParamAttackMs), 250.0);
  EXPECT_DOUBLE_EQ(Value(kParamReleaseMs), 1000.0);
}

TEST_F(Buttons, TheToggleFlipsAtAHalfAndADoubleClickOnCompTogglesThenResetsIt) {
  Open();
  auto& comp = At<OrvelButton>(UI(), layout::kCompButtonRect);
  ASSERT_TRUE(comp.IsToggle());
  struct Case {
    double value;
    bool drawnActive;
    double after;
  };
  for (const Case& c : {Case{0.5, false, 1.0}, Case{0.7, true, 0.0}, Case{0.0, false, 1.0}}) {
    SCOPED_TRACE(c.value);
    comp.SetValue(c.value);
    const std::vector<DrawCall> fill = Only(DrawOf(comp), EDrawOp::FillRoundRect);
    EXPECT_EQ(fill[0].color, c.drawnActive ? kColorComp.WithAlpha(64) : kColorPanel);
    ClickCentre(comp);
    EXPECT_EQ(Value(kParamCompOn), c.after);
  }
  SetPlain(kParamCompOn, 1);
  DoubleClick(comp.GetRECT().MW(), comp.GetRECT().MH());  // off, then the default (off)
  EXPECT_EQ(Value(kParamCompOn), 0.0);

  auto& normalize = At<OrvelTickToggle>(UI(), layout::kNormalizeRect);
  ClickCentre(normalize);
  EXPECT_EQ(Value(kParamNormalize), 0.0);
  ClickCentre(normalize);
  EXPECT_EQ(Value(kParamNormalize), 1.0);
}

TEST_F(Buttons, ARightPressOnAParameterControlGoesToTheHostAndOnTheOthersActsAsALeftPress) {
  Open();
  // Bound to a parameter: the host's context menu, nothing else.
  const IRECT comp = layout::kCompButtonRect;
  Click(comp.MW(), comp.MH(), kRight);
  EXPECT_EQ(Value(kParamCompOn), 0.0);
  ASSERT_EQ(host.events.size(), 1u);
  EXPECT_EQ(host.events[0].kind, HostEvent::kContextMenu);
  EXPECT_EQ(host.events[0].value, kParamCompOn);

  // The chevron, the "?" button, PRESET and the language switch.
  ClickCentre(*Tagged(kTagCompChevron), kRight);
  EXPECT_TRUE(plug->GetHistory().mCompPanelOpen);
  ClickCentre(At<OrvelButton>(UI(), layout::kHelpButtonRect), kRight);
  EXPECT_FALSE(Tagged(kTagHelp)->IsHidden());
  Click(2, 2);  // closes the help
  ClickCentre(At<OrvelButton>(UI(), layout::kPresetButtonRect), kRight);
  EXPECT_TRUE(UI().IsPopupMenuOpen());
  Click(2, 490);  // dismisses the menu
  Click(70, 473, kRight);
  EXPECT_EQ(gLang.load(), kLangEnglish);
}

TEST_F(Buttons, ResetIRestartsTheIntegratedMeasurement) {
  Open();
  LoudnessEngine& engine = plug->GetEngine();
  constexpr int kBlock = 4800;  // 100 ms at 48 kHz
  engine.Prepare(48000.0, kBlock);
  const orveltest::StereoSignal tone = orveltest::Sine(-20.0, 1000.0, 0.1, 48000.0);
  EngineSettings settings;
  plug->FillEngineSettings(settings);
  const auto feed = [&](int blocks) {
    for (int b = 0; b < blocks; ++b) {
      orveltest::StereoSignal work = tone;
      float* buffers[2] = {work.left.data(), work.right.data()};
      engine.Process(buffers, 2, kBlock, settings);
    }
  };
  feed(20);
  ASSERT_GT(engine.Snapshot().integrated.load(), -40.0f);
  ClickCentre(At<OrvelButton>(UI(), layout::kResetButtonRect));
  feed(1);  // too little since the restart for a reading
  EXPECT_EQ(engine.Snapshot().integrated.load(), -70.0f);
}

TEST_F(Buttons, TheChevronPointsUpWhileThePanelIsOpen) {
  Open();
  auto& chevron = TaggedAs<OrvelChevron>(kTagCompChevron);
  const float cy = chevron.GetRECT().MH();
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open);
    if (open) ClickCentre(chevron);
    const std::vector<DrawCall> triangle = Only(DrawOf(chevron), EDrawOp::FillTriangle);
    ASSERT_EQ(triangle.size(), 1u);
    const float baseY = triangle[0].points[1], tipY = triangle[0].points[5];
    EXPECT_EQ(baseY, triangle[0].points[3]);
    EXPECT_FLOAT_EQ(baseY, open ? cy + 3 : cy - 3);
    EXPECT_FLOAT_EQ(tipY, open ? cy - 3 : cy + 3);
    EXPECT_FLOAT_EQ(triangle[0].points[2] - triangle[0].points[0], 9.0f);
  }
}

TEST_F(Buttons, TheTickBoxAndItsLabelSitWhereTheCheckBoxRuleSays) {
  Open();
  auto& normalize = At<OrvelTickToggle>(UI(), layout::kNormalizeRect);  // 452, 11, 588, 33
  const std::vector<DrawCall> on = DrawOf(normalize);
  ASSERT_EQ(Only(on, EDrawOp::FillRoundRect).size(), 1u);
  EXPECT_EQ(Only(on, EDrawOp::FillRoundRect)[0].rect, IRECT(457, 14.75f, 471.5f, 29.25f));
  EXPECT_EQ(Only(on, EDrawOp::FillRoundRect)[0].color, kColorAccent);
  EXPECT_TRUE(Only(on, EDrawOp::DrawRoundRect).empty());
  const DrawCall label = Only(on, EDrawOp::Text)[0];
  EXPECT_EQ(label.rect, IRECT(482.5f, 11, 616.5f, 33));
  EXPECT_FLOAT_EQ(label.size, 18.0f);
  EXPECT_EQ(label.align, iplug::igraphics::EAlign::Near);

  SetPlain(kParamNormalize, 0);
  const std::vector<DrawCall> off = DrawOf(normalize);
  EXPECT_EQ(Only(off, EDrawOp::FillRoundRect)[0].color, kColorPanel);
  EXPECT_EQ(Only(off, EDrawOp::DrawRoundRect)[0].color, IColor(255, 85, 85, 85));
}

TEST_F(Buttons, TheLanguageSwitchChangesOnlyToTheOtherLanguageFromTheMiddleOnAndWritesIt) {
  Open();
  const std::filesystem::path settings = temp.ConfigHome() / "OrvelNormalizer" / "orvel_ui.ini";
  Click(49.9f, 473);  // the Czech half, already Czech
  EXPECT_EQ(gLang.load(), kLangCzech);
  EXPECT_FALSE(std::filesystem::exists(settings));
  Click(50, 473);  // exactly the middle
  EXPECT_EQ(gLang.load(), kLangEnglish);
  EXPECT_TRUE(std::filesystem::exists(settings));

  // It draws the process-wide language: English bold in the accent.
  const std::vector<DrawCall> texts = Only(DrawOf(At<OrvelLangSwitch>(UI(), layout::kLangSwitchRect)), EDrawOp::Text);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].text, "CZ");
  EXPECT_EQ(texts[0].font, "Roboto");
  EXPECT_EQ(texts[2].text, "EN");
  EXPECT_EQ(texts[2].font, "Roboto-Bold");
  EXPECT_EQ(texts[2].color, kColorAccent);
  EXPECT_EQ(texts[1].rect, IRECT(46, 466, 54, 480));
}

TEST_F(Buttons, ARelayoutWhileTheLanguageSwitchIsStillPressedLeavesNothingDangling) {
  Open();
  IControl* oldSwitch = &At<OrvelLangSwitch>(UI(), layout::kLangSwitchRect);
  Press(70, 473);
  ASSERT_EQ(gLang.load(), kLangEnglish);
  plug->OnIdle();  // the relayout, with the button still down
  EXPECT_EQ(UI().GetControl(UI().NControls() - 3)->GetRECT(), layout::kLangSwitchRect);
  EXPECT_NE(&At<OrvelLangSwitch>(UI(), layout::kLangSwitchRect), oldSwitch);
  Move(80, 300);  // the drag and the release reach no control, old or new
  Release(80, 300);
  Wheel(300, 300, 1.0f);
  Frame();
  // The new editor works: a press on the Czech half switches back.
  clock.AdvanceMs(1000);
  Click(30, 473);
  EXPECT_EQ(gLang.load(), kLangCzech);
}

}  // namespace
