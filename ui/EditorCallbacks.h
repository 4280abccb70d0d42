#pragma once
// The compressor-panel switch and the callbacks the layout hands to its controls. Each
// callback captures only the plug-in, which outlives every control; the control that
// holds it owns it. User-interface thread.
#include <functional>

#include "IGraphics.h"
#include "OrvelButton.h"
#include "UIText.h"

class OrvelNormalizer;

namespace orvelui {

// Shows the compressor panel with its four knobs (open) or the five main knobs (closed),
// points the chevron accordingly and stores the choice in the plug-in's meter history.
// Nothing at all without a context; controls that are missing are skipped.
void SetCompPanelOpen(OrvelNormalizer& plug, iplug::igraphics::IGraphics* ui, bool open);

// The chevron: flips the panel of the plug-in's open editor.
std::function<void()> ToggleCompPanelFunc(OrvelNormalizer& plug);
// The logo and the "?" button: show the about or help overlay of the open editor.
std::function<void()> ShowAboutFunc(OrvelNormalizer& plug);
OrvelButton::ClickFunc ShowHelpFunc(OrvelNormalizer& plug);
// RESET I: restarts the integrated measurement.
OrvelButton::ClickFunc ResetIntegratedFunc(OrvelNormalizer& plug);
// The language switch: stores the language and has the editor laid out again.
std::function<void(ELang)> LanguageSwitchFunc(OrvelNormalizer& plug);
// The WINDOW knob's disabled look: true in the two integrated modes.
std::function<bool()> WindowKnobDisabledFunc(OrvelNormalizer& plug);

}  // namespace orvelui
