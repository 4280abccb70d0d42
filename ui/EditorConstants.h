#pragma once
// The editor's size, frame rate and fonts, and the tags under which the layout attaches the
// controls that other code finds again. Sizes in editor units (the window is these times
// the drawing scale in pixels).

namespace orvelui {

inline constexpr int kEditorWidth = 624;
inline constexpr int kEditorHeight = 496;
inline constexpr int kEditorFps = 60;

// The product's version as the editor shows it (the plug-in's configuration holds it too).
inline constexpr const char* kVersionText = "1.0.7";

// Font ids of the two embedded fonts, and the files they are loaded from.
inline constexpr const char* kFontRegular = "Roboto";
inline constexpr const char* kFontBold = "Roboto-Bold";
inline constexpr const char* kFontRegularFile = "Roboto-Regular.ttf";
inline constexpr const char* kFontBoldFile = "Roboto-Bold.ttf";

// Every other control is attached without a tag (the framework's kNoTag, -1).
enum EControlTag : int {
  kTagGraph = 0,
  kTagValueStrip,
  kTagChrome,
  kTagCompPanel,
  kTagCompChevron,
  kTagAbout,
  kTagHelp,
  kTagTargetKnob,
  kTagDownKnob,
  kTagUpKnob,
  kTagWindowKnob,
  kTagLimiterKnob,
  kTagCompThreshKnob,
  kTagCompRatioKnob,
  kTagCompAttackKnob,
  kTagCompReleaseKnob
};

}  // namespace orvelui
