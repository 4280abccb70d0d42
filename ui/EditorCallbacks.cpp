/*
 * Builds the closures that the editor's controls call back into, together with the
 * compressor-panel switch. Each closure captures the plug-in by reference. The panel and overlay
 * closures fetch the open context when they are called rather than when they are made, and they do
 * nothing when there is none.
 */
#include "EditorCallbacks.h"

#include "EditorConstants.h"
#include "ModeTables.h"
#include "OrvelChevron.h"
#include "OrvelNormalizer.h"
#include "OrvelOverlay.h"
#include "UITypes.h"

namespace orvelui {
namespace {

void HideTagged(IGraphics& ui, int tag, bool hide) {
  if (IControl* control = ui.GetControlWithTag(tag)) control->Hide(hide);
}

void ShowOverlay(OrvelNormalizer& plug, EControlTag tag) {
  IGraphics* ui = plug.GetUI();
  if (!ui) return;
  // The dynamic_cast skips a tagged control that is not an overlay, just as it skips a missing
  // one.
  if (auto* overlay = dynamic_cast<OrvelOverlay*>(ui->GetControlWithTag(tag))) overlay->Show();
}

}  // namespace

void SetCompPanelOpen(OrvelNormalizer& plug, IGraphics* ui, bool open) {
  if (!ui) return;
  plug.GetHistory().mCompPanelOpen = open;
  // These loops rely on the enum order of the tags: every tag from kTagTargetKnob to
  // kTagLimiterKnob is hidden when the panel opens, and the compressor range does the opposite.
  for (int tag = kTagTargetKnob; tag <= kTagLimiterKnob; ++tag) HideTagged(*ui, tag, open);
  for (int tag = kTagCompThreshKnob; tag <= kTagCompReleaseKnob; ++tag) HideTagged(*ui, tag, !open);
  HideTagged(*ui, kTagCompPanel, !open);
  if (auto* chevron = dynamic_cast<OrvelChevron*>(ui->GetControlWithTag(kTagCompChevron))) {
    chevron->SetOpen(open);
    chevron->SetDirty();
  }
  // Every control is marked dirty, so the swapped areas redraw on the next frame.
  ui->SetAllControlsDirty();
}

std::function<void()> ToggleCompPanelFunc(OrvelNormalizer& plug) {
  // The stored state is read at click time, so the toggle follows the panel even when something
  // else has set it in between.
  return [&plug] { SetCompPanelOpen(plug, plug.GetUI(), !plug.GetHistory().mCompPanelOpen); };
}

std::function<void()> ShowAboutFunc(OrvelNormalizer& plug) {
  return [&plug] { ShowOverlay(plug, kTagAbout); };
}

OrvelButton::ClickFunc ShowHelpFunc(OrvelNormalizer& plug) {
  return [&plug](OrvelButton*) { ShowOverlay(plug, kTagHelp); };
}

OrvelButton::ClickFunc ResetIntegratedFunc(OrvelNormalizer& plug) {
  return [&plug](OrvelButton*) { plug.GetEngine().ResetIntegrated(); };
}

std::function<void(ELang)> LanguageSwitchFunc(OrvelNormalizer& plug) {
  return [&plug](ELang language) { plug.SwitchLanguage(language); };
}

std::function<bool()> WindowKnobDisabledFunc(OrvelNormalizer& plug) {
  return [&plug] { return IsIntegratedMode(plug.GetParam(kParamMode)); };
}

}  // namespace orvelui
