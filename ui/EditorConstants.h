#pragma once
// The editor's size, frame rate and fonts, and the tags under which the layout attaches the
// controls that other code finds again. Sizes in editor units (the window is these times
// the drawing scale in pixels).
#include "PluginConfig.h"

namespace orvelui {

// The size and the version shown are the plug-in's configuration's.
using ::kEditorHeight;
using ::kEditorWidth;
using ::kVersionText;
inline constexpr int kEditorFps = 60;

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
