// The editor's layout: fonts, tooltips, and every control in draw order with its place,
// tag, parameter and tooltip; then the compressor panel as the plug-in last left it.
#include <array>

#include "Editor.h"
#include "EditorCallbacks.h"
#include "EditorConstants.h"
#include "LayoutGeometry.h"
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
#include "OrvelNormalizer.h"
#include "OrvelTargetLed.h"
#include "OrvelTickToggle.h"
#include "OrvelValueStrip.h"
#include "OrvelVuMeter.h"
#include "Palette.h"
#include "PresetMenu.h"
#include "UIText.h"
#include "UITypes.h"

namespace orvelui {
namespace {

namespace geo = layout;

// Pairs a knob's parameter with its tooltip. The row's position gives both its tag and its place.
struct KnobRow {
  EParams param;
  EUIText tooltip;
};

// Tags kTagTargetKnob to kTagLimiterKnob, left to right: TARGET LUFS, DOWN, UP, WINDOW, LIMITER.
constexpr std::array<KnobRow, 5> kMainKnobs = {{
    {kParamTargetLufs, kTextTargetKnobTip},
    {kParamAttackMs, kTextDownKnobTip},
    {kParamReleaseMs, kTextUpKnobTip},
    {kParamCustomMs, kTextWindowKnobTip},
    {kParamCeiling, kTextLimiterKnobTip},
}};
// Tags kTagCompThreshKnob to kTagCompReleaseKnob.
constexpr std::array<KnobRow, 4> kCompKnobs = {{
    {kParamCompThresh, kTextCompThresholdKnobTip},
    {kParamCompRatio, kTextCompRatioKnobTip},
    {kParamCompAttack, kTextCompAttackKnobTip},
    {kParamCompRelease, kTextCompReleaseKnobTip},
}};
// Any negative tooltip id means no tooltip; Attach only sets ids of 0 and above.
constexpr int kNoTooltip = -1;

template <typename Control>
Control* Attach(IGraphics& ui, Control* control, int tag = iplug::igraphics::kNoTag, int tooltipId = kNoTooltip) {
  if (tooltipId >= 0) control->SetTooltip(UIStr(tooltipId));
  // Attachment order is draw order, so each control draws over those attached before it.
  ui.AttachControl(control, tag);
  return control;
}

// The graph between the two level meters, the value strip, the target indicator and the two
// loudness-range badges; all of them draw from the plug-in's meter history.
void AttachMeters(OrvelNormalizer& plug, IGraphics& ui) {
  MeterHistory& history = plug.GetHistory();
  LoudnessEngine& engine = plug.GetEngine();
  constexpr int kNoTag = iplug::igraphics::kNoTag;
  Attach(ui, new OrvelGraph(geo::kGraphRect, history, engine), kTagGraph, kTextGraphTip);
  // The bool picks the meter's side: false is the input meter, true the output.
  Attach(ui, new OrvelVuMeter(geo::kInMeterRect, history, false), kNoTag, kTextInputMeterTip);
  Attach(ui, new OrvelVuMeter(geo::kOutMeterRect, history, true), kNoTag, kTextOutputMeterTip);
  Attach(ui, new OrvelValueStrip(geo::kValueStripRect, history), kTagValueStrip);
  Attach(ui, new OrvelTargetLed(geo::kTargetLedRect, history), kNoTag, kTextTargetIndicatorTip);
  Attach(ui, new OrvelLraBadge(history, engine, false, geo::kLraInCaption, geo::kLraInCircle), kNoTag,
         kTextLraInTip);
  Attach(ui, new OrvelLraBadge(history, engine, true, geo::kLraOutCaption, geo::kLraOutCircle), kNoTag,
         kTextLraOutTip);
}

void AttachKnobs(OrvelNormalizer& plug, IGraphics& ui) {
  Attach(ui, new OrvelInGainLabel(geo::kInGainLabelRect, geo::kInGainKnobRect));
  Attach(ui, new OrvelKnob(geo::kInGainKnobRect, kParamInputGain), iplug::igraphics::kNoTag, kTextInputGainKnobTip);
  for (int k = 0; k < static_cast<int>(kMainKnobs.size()); ++k) {
    const KnobRow& row = kMainKnobs[static_cast<std::size_t>(k)];
    // Main knobs take places 1 to 5, and the tag is kTagTargetKnob + k. The EControlTag order must
    // therefore match the rows of kMainKnobs.
    OrvelKnob* knob = Attach(ui, new OrvelKnob(geo::MainKnobRect(k + 1), row.param), kTagTargetKnob + k, row.tooltip);
    // Only the window knob gets a disabled function, built from the plug-in.
    if (row.param == kParamCustomMs) knob->mDisabledFunc = WindowKnobDisabledFunc(plug);
  }
  // The panel is given the same four rectangles the compressor knobs use. Those knobs are attached
  // after it, so they draw on top of it.
  std::array<IRECT, 4> compKnobRects;
  for (int i = 0; i < 4; ++i) compKnobRects[static_cast<std::size_t>(i)] = geo::CompKnobRect(i);
  Attach(ui, new OrvelCompPanel(geo::kCompPanelRect, &plug.GetHistory(), geo::kGrBarRect, compKnobRects),
         kTagCompPanel);
  for (int i = 0; i < static_cast<int>(kCompKnobs.size()); ++i) {
    const KnobRow& row = kCompKnobs[static_cast<std::size_t>(i)];
    // The tag is kTagCompThreshKnob + i, which ties the tag order to the rows of kCompKnobs.
    Attach(ui, new OrvelKnob(geo::CompKnobRect(i), row.param), kTagCompThreshKnob + i, row.tooltip);
  }
}

void AttachHeader(OrvelNormalizer& plug, IGraphics& ui) {
  Attach(ui, new OrvelLogo(geo::kLogoRect, ShowAboutFunc(plug)), iplug::igraphics::kNoTag, kTextLogoTip);
  Attach(ui, new OrvelButton(geo::kPresetButtonRect, "PRESET", kColorAccent, PresetButtonFunc),
         iplug::igraphics::kNoTag, kTextPresetTip);
  Attach(ui, new OrvelButton(geo::kCompButtonRect, kParamCompOn, "COMP", kColorComp), iplug::igraphics::kNoTag,
         kTextCompTip);
  // The chevron starts from the history's stored panel state.
  Attach(ui, new OrvelChevron(geo::kChevronRect, plug.GetHistory().mCompPanelOpen, ToggleCompPanelFunc(plug)),
         kTagCompChevron, kTextChevronTip);
  Attach(ui, new OrvelButton(geo::kResetButtonRect, "RESET I", kColorAccent, ResetIntegratedFunc(plug)),
         iplug::igraphics::kNoTag, kTextResetTip);
  Attach(ui, new OrvelTickToggle(geo::kNormalizeRect, kParamNormalize, "NORMALIZE", UIStr(kTextNormalizeTip)));
  Attach(ui, new OrvelButton(geo::kHelpButtonRect, "?", kColorAccent, ShowHelpFunc(plug)), iplug::igraphics::kNoTag,
         kTextHelpTip);
}

}  // namespace

void LayoutEditor(OrvelNormalizer& plug, IGraphics& ui) {
  ui.LoadFont(kFontRegular, kFontRegularFile);
  ui.LoadFont(kFontBold, kFontBoldFile);
  ui.EnableTooltips(true);
  ui.EnableMouseOver(true);

  // The chrome covers the whole editor and is attached first, so every other control draws over
  // it.
  Attach(ui, new OrvelChrome(geo::kEditorRect, &plug.GetHistory(), geo::kKnobRow, geo::kKnobRowMargin, geo::kKnobSize),
         kTagChrome);
  AttachMeters(plug, ui);
  AttachKnobs(plug, ui);
  AttachHeader(plug, ui);
  // One button per mode, each with its label, colour and tooltip from the mode tables.
  for (int mode = 0; mode < kNumModes; ++mode)
    Attach(ui, new OrvelModeButton(geo::ModeButtonRect(mode), mode, kModeLabels[static_cast<std::size_t>(mode)],
                                   ModeColor(mode), ModeTooltip(mode)));
  Attach(ui, new OrvelLangSwitch(geo::kLangSwitchRect, LanguageSwitchFunc(plug)), iplug::igraphics::kNoTag,
         kTextLanguageTip);
  // About and help cover the whole editor and come last, so they draw over everything else when
  // shown.
  Attach(ui, new OrvelAbout(geo::kEditorRect, geo::kAboutPanel), kTagAbout);
  Attach(ui, new OrvelHelp(geo::kEditorRect, geo::kHelpPanel), kTagHelp);

  // Runs after every control is attached, so any control it reaches by tag already exists.
  SetCompPanelOpen(plug, &ui, plug.GetHistory().mCompPanelOpen);
}

}  // namespace orvelui
