// The editor's layout against its table: class, rectangle, tag, parameter, tooltip in both
// languages, flags and attach (= draw) order; the compressor-panel switch; the language
// switch's new layout.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "EditorCallbacks.h"
#include "EditorFixture.h"
#include "IParam.h"
#include "ModeTables.h"
#include "OrvelAbout.h"
#include "OrvelButton.h"
#include "OrvelChevron.h"
#include "OrvelChrome.h"
#include "OrvelCompPanel.h"
#include "OrvelGraph.h"
#include "OrvelHelp.h"
#include "OrvelInGainLabel.h"
#include "OrvelKnob.h"
#include "OrvelLangSwitch.h"
#include "OrvelLogo.h"
#include "OrvelLraBadge.h"
#include "OrvelModeButton.h"
#include "OrvelTargetLed.h"
#include "OrvelTickToggle.h"
#include "OrvelValueStrip.h"
#include "OrvelVuMeter.h"
#include "UIText.h"

namespace {

using iplug::igraphics::IControl;
using iplug::igraphics::IRECT;
using iplug::igraphics::kNoParameter;
using iplug::igraphics::kNoTag;
using namespace orvelui;
using Layout = orveltest::EditorFixture;

// Compares the opened editor's control list, index by index, against a hand-written table of
// expected rows, then checks the compressor-panel switch and the language switch. ExpectedRows
// builds the table in attach order, which is also draw order, so moving a control in the layout
// means moving its row here too. The first test opens the editor once per language after storing
// it in gLang. It resolves tooltip ids through kUIStrings, or through kModeTooltips taken in
// sequence for the eight mode buttons. kNone and kModeTip are negative so they never collide with
// a real text id.
constexpr int kNone = -1;
constexpr int kModeTip = -2;  // the mode button's own tooltip

// One expected control. Its rect is compared exactly, and hidden is the state right after Open
// with the compressor panel closed.
struct Row {
  std::type_index type;
  IRECT rect;
  int tag;
  int param;
  int tooltipId;  // a UI text, kNone or kModeTip
  // True only for the chrome, the input-gain label and the compressor panel rows.
  bool ignoresMouse;
  bool hidden;  // with the compressor panel closed
};

std::vector<Row> ExpectedRows() {
  const auto knob = std::type_index(typeid(OrvelKnob));
  const auto button = std::type_index(typeid(OrvelButton));
  // Rows run from the chrome as backdrop, through the compressor panel before its four knobs, to
  // the About and Help overlays last. The compressor knobs reuse the main knobs' area (the attack
  // knob shares 276..348 with the up knob), and the panel switch shows only one set at a time.
  std::vector<Row> rows = {
      {typeid(OrvelChrome), {0, 0, 624, 496}, kTagChrome, kNoParameter, kNone, true, false},
      {typeid(OrvelGraph), {64, 144, 560, 342}, kTagGraph, kNoParameter, kTextGraphTip, false, false},
      {typeid(OrvelVuMeter), {14, 144, 60, 342}, kNoTag, kNoParameter, kTextInputMeterTip, false, false},
      {typeid(OrvelVuMeter), {564, 144, 610, 342}, kNoTag, kNoParameter, kTextOutputMeterTip, false, false},
      {typeid(OrvelValueStrip), {14, 46, 608, 80}, kTagValueStrip, kNoParameter, kNone, false, false},
      {typeid(OrvelTargetLed), {558, 97, 616, 139}, kNoTag, kNoParameter, kTextTargetIndicatorTip, false, false},
      {typeid(OrvelLraBadge), {18, 361, 82, 452}, kNoTag, kNoParameter, kTextLraInTip, false, false},
      {typeid(OrvelLraBadge), {542, 361, 606, 452}, kNoTag, kNoParameter, kTextLraOutTip, false, false},
      {typeid(OrvelInGainLabel), {17, 78, 57, 142}, kNoTag, kNoParameter, kNone, true, false},
      {knob, {17, 90, 57, 130}, kNoTag, kParamInputGain, kTextInputGainKnobTip, false, false},
      {knob, {101, 384, 173, 456}, kTagTargetKnob, kParamTargetLufs, kTextTargetKnobTip, false, false},
      {knob, {189, 384, 261, 456}, kTagDownKnob, kParamAttackMs, kTextDownKnobTip, false, false},
      {knob, {276, 384, 348, 456}, kTagUpKnob, kParamReleaseMs, kTextUpKnobTip, false, false},
      {knob, {363, 384, 435, 456}, kTagWindowKnob, kParamCustomMs, kTextWindowKnobTip, false, false},
      {knob, {451, 384, 523, 456}, kTagLimiterKnob, kParamCeiling, kTextLimiterKnobTip, false, false},
      {typeid(OrvelCompPanel), {82, 353, 542, 496}, kTagCompPanel, kNoParameter, kNone, true, true},
      {knob, {98, 384, 170, 456}, kTagCompThreshKnob, kParamCompThresh, kTextCompThresholdKnobTip, false, true},
      {knob, {187, 384, 259, 456}, kTagCompRatioKnob, kParamCompRatio, kTextCompRatioKnobTip, false, true},
      {knob, {276, 384, 348, 456}, kTagCompAttackKnob, kParamCompAttack, kTextCompAttackKnobTip, false, true},
      {knob, {365, 384, 437, 456}, kTagCompReleaseKnob, kParamCompRelease, kTextCompReleaseKnobTip, false, true},
      {typeid(OrvelLogo), {10, 3, 50, 43}, kNoTag, kNoParameter, kTextLogoTip, false, false},
      {button, {214, 12, 306, 32}, kNoTag, kNoParameter, kTextPresetTip, false, false},
      {button, {322, 12, 370, 32}, kNoTag, kParamCompOn, kTextCompTip, false, false},
      {typeid(OrvelChevron), {372, 12, 390, 32}, kTagCompChevron, kNoParameter, kTextChevronTip, false, false},
      {button, {394, 12, 446, 32}, kNoTag, kNoParameter, kTextResetTip, false, false},
      {typeid(OrvelTickToggle), {452, 11, 588, 33}, kNoTag, kParamNormalize, kTextNormalizeTip, false, false},
      {button, {592, 12, 614, 32}, kNoTag, kNoParameter, kTextHelpTip, false, false},
  };
  // Eight mode buttons, 96 by 22, in two rows of four. j picks column j % 4, with row top 88 for j
  // < 4 and 114 after, so j = 5 gives 213,114 to 309,136.
  const float columns[] = {111, 213, 315, 417};
  for (int j = 0; j < 8; ++j) {
    const float left = columns[j % 4], top = j < 4 ? 88.0f : 114.0f;
    rows.push_back({typeid(OrvelModeButton), {left, top, left + 96, top + 22}, kNoTag, kParamMode, kModeTip, false,
                    false});
  }
  rows.push_back({typeid(OrvelLangSwitch), {24, 466, 76, 480}, kNoTag, kNoParameter, kTextLanguageTip, false, false});
  rows.push_back({typeid(OrvelAbout), {0, 0, 624, 496}, kTagAbout, kNoParameter, kNone, false, true});
  rows.push_back({typeid(OrvelHelp), {0, 0, 624, 496}, kTagHelp, kNoParameter, kNone, false, true});
  return rows;
}

TEST_F(Layout, EveryControlSitsInItsPlaceInDrawOrderWithItsTagParameterTooltipAndFlags) {
  // The language is stored before each Open, so the fresh layout picks its tooltip texts in that
  // language.
  for (const ELang lang : {kLangCzech, kLangEnglish}) {
    SCOPED_TRACE(lang == kLangEnglish ? "English" : "Czech");
    gLang.store(lang);
    Open();
    const std::vector<Row> rows = ExpectedRows();
    // The count is asserted first, so rows can be indexed by control index without running past
    // the table.
    ASSERT_EQ(UI().NControls(), static_cast<int>(rows.size()));
    int mode = 0;
    for (int i = 0; i < UI().NControls(); ++i) {
      SCOPED_TRACE("control " + std::to_string(i));
      const IControl& c = *UI().GetControl(i);
      const Row& row = rows[static_cast<std::size_t>(i)];
      EXPECT_EQ(std::type_index(typeid(c)), row.type);
      EXPECT_EQ(c.GetRECT(), row.rect);
      EXPECT_EQ(c.GetTag(), row.tag);
      EXPECT_EQ(c.GetParamIdx(), row.param);
      // mode counts the mode-button rows met so far, so the n-th mode button must carry the n-th
      // mode tooltip of the language.
      const std::string tooltip = row.tooltipId == kModeTip ? kModeTooltips[lang][mode++]
                                  : row.tooltipId == kNone  ? ""
                                                            : kUIStrings[lang][row.tooltipId];
      EXPECT_EQ(c.GetTooltip(), tooltip);
      EXPECT_EQ(c.GetIgnoreMouse(), row.ignoresMouse);
      EXPECT_EQ(c.IsHidden(), row.hidden);
      EXPECT_EQ(c.GetGroup(), "");
    }
  }
}

TEST_F(Layout, TheKnobsAreMadeAsTheKnobIsAndOnlyWindowGetsTheDisabledLook) {
  Open();
  for (int i = 0; i < UI().NControls(); ++i) {
    const auto* knob = dynamic_cast<const OrvelKnob*>(UI().GetControl(i));
    if (!knob) continue;
    SCOPED_TRACE(knob->GetParamIdx());
    EXPECT_FALSE(knob->GetPromptDisabled());
    EXPECT_EQ(knob->GetGearing(), 1.0);
    // Every control is tried with dynamic_cast, and mDisabledFunc must be set on the custom-ms
    // (window) knob alone.
    EXPECT_EQ(static_cast<bool>(knob->mDisabledFunc), knob->GetParamIdx() == kParamCustomMs);
  }
}

TEST_F(Layout, ThePanelSwitchShowsEitherTheMainKnobsOrThePanelAndSurvivesReopening) {
  Open();
  // Reads visibility for a tag range by counting through the integers. It therefore relies on the
  // five main knob tags, and the four compressor knob tags, being consecutive.
  const auto visible = [this](int firstTag, int lastTag) {
    std::vector<bool> shown;
    for (int tag = firstTag; tag <= lastTag; ++tag) shown.push_back(!Tagged(tag)->IsHidden());
    return shown;
  };
  const std::vector<bool> all5(5, true), none5(5, false), all4(4, true), none4(4, false);
  auto* chevron = &TaggedAs<OrvelChevron>(kTagCompChevron);

  // Opening the panel records the open state in the plug's history, hides the five main knobs, and
  // shows the panel with its four knobs.
  ClickCentre(*chevron);
  EXPECT_TRUE(plug->GetHistory().mCompPanelOpen);
  EXPECT_EQ(visible(kTagTargetKnob, kTagLimiterKnob), none5);
  EXPECT_EQ(visible(kTagCompThreshKnob, kTagCompReleaseKnob), all4);
  EXPECT_FALSE(Tagged(kTagCompPanel)->IsHidden());
  EXPECT_TRUE(chevron->IsOpen());

  Open();  // closed and opened again: still open
  // The chevron is looked up again after Open instead of being reused, and it must read as open
  // from the stored flag.
  chevron = &TaggedAs<OrvelChevron>(kTagCompChevron);
  EXPECT_EQ(visible(kTagTargetKnob, kTagLimiterKnob), none5);
  EXPECT_EQ(visible(kTagCompThreshKnob, kTagCompReleaseKnob), all4);
  EXPECT_TRUE(chevron->IsOpen());

  ClickCentre(*chevron);
  EXPECT_FALSE(plug->GetHistory().mCompPanelOpen);
  EXPECT_EQ(visible(kTagTargetKnob, kTagLimiterKnob), all5);
  EXPECT_EQ(visible(kTagCompThreshKnob, kTagCompReleaseKnob), none4);
  EXPECT_TRUE(Tagged(kTagCompPanel)->IsHidden());
  EXPECT_FALSE(chevron->IsOpen());

  // Without an editor the switch changes nothing, not even the stored flag.
  plug->CloseWindow();
  // nullptr stands for no editor, and the stored flag stays false even though true was asked for.
  SetCompPanelOpen(*plug, nullptr, true);
  EXPECT_FALSE(plug->GetHistory().mCompPanelOpen);
}

TEST_F(Layout, ALanguageSwitchLaysOutAgainInTheNewLanguageWithThePanelStateAndOverlaysClosed) {
  Open();
  ClickCentre(*Tagged(kTagCompChevron));  // panel open
  TaggedAs<OrvelHelp>(kTagHelp).Show();
  const int controls = UI().NControls();

  Click(70, 473);  // the EN half of the switch, but inside the help's panel
  // The help overlay takes the click, so the language stays Czech.
  EXPECT_EQ(gLang.load(), kLangCzech);
  Click(2, 492);  // in the dimmed margin: the help closes
  EXPECT_TRUE(Tagged(kTagHelp)->IsHidden());
  // With the help closed, the same point reaches the switch and selects English.
  Click(70, 473);
  EXPECT_EQ(gLang.load(), kLangEnglish);
  plug->OnIdle();  // the relayout

  // The relayout rebuilds the same number of controls. The open panel carries over, while both
  // overlays come back closed and the help's scroll returns to 0.
  EXPECT_EQ(UI().NControls(), controls);
  EXPECT_EQ(std::string(Tagged(kTagTargetKnob)->GetTooltip()), kUIStrings[kLangEnglish][kTextTargetKnobTip]);
  EXPECT_TRUE(Tagged(kTagTargetKnob)->IsHidden());
  EXPECT_FALSE(Tagged(kTagCompThreshKnob)->IsHidden());
  EXPECT_TRUE(TaggedAs<OrvelChevron>(kTagCompChevron).IsOpen());
  EXPECT_TRUE(Tagged(kTagAbout)->IsHidden());
  EXPECT_TRUE(Tagged(kTagHelp)->IsHidden());
  EXPECT_EQ(TaggedAs<OrvelHelp>(kTagHelp).GetScroll(), 0.0f);
  // The new controls show the current values.
  EXPECT_DOUBLE_EQ(Tagged(kTagCompThreshKnob)->GetValue(), plug->GetParam(kParamCompThresh)->GetNormalized());
}

}  // namespace
