#include "PresetMenu.h"

#include <memory>

#include "FactoryPresets.h"
#include "IGraphics.h"
#include "OrvelNormalizer.h"
#include "UIText.h"

namespace {

using iplug::igraphics::IPopupMenu;
using Item = IPopupMenu::Item;

}  // namespace

void OrvelNormalizer::ShowPresetMenu(iplug::igraphics::IControl& control) {
  mPresetMenu.Clear();
  mPresetMenu.SetFunction([this](IPopupMenu* pMenu) { orvelui::PresetMenuChosenFunc(*this, pMenu); });
  for (const PresetGroup& group : kPresetGroups) {
    auto submenu = std::make_unique<IPopupMenu>("");
    for (int row = group.first; row < group.first + group.count; ++row)
      submenu->AddItem(new Item(FactoryPresetName(row), Item::kNoFlags, row));
    // The framework calls the function of the menu that holds the chosen item.
    submenu->SetFunction(mPresetMenu.GetFunction());
    mPresetMenu.AddItem(orvelui::UIStr(group.label), submenu.release());
  }
  mPresetMenu.AddItem(new Item("", Item::kSeparator, kMenuTagSeparator));
  mPresetMenu.AddItem(new Item(orvelui::UIStr(orvelui::kTextSavePresetEntry), Item::kNoFlags, kMenuTagSavePreset));
  mPresetMenu.AddItem(new Item(orvelui::UIStr(orvelui::kTextLoadPresetEntry), Item::kNoFlags, kMenuTagLoadPreset));
  if (iplug::igraphics::IGraphics* ui = GetUI()) ui->CreatePopupMenu(control, mPresetMenu, control.GetRECT(), 0);
}

namespace orvelui {

void PresetButtonFunc(iplug::igraphics::IControl* pButton) {
  if (!pButton) return;
  if (auto* plug = dynamic_cast<OrvelNormalizer*>(pButton->GetDelegate())) plug->ShowPresetMenu(*pButton);
}

void PresetMenuChosenFunc(OrvelNormalizer& plug, IPopupMenu* pMenu) {
  if (!pMenu) return;  // dismissed
  const IPopupMenu::Item* item = pMenu->GetChosenItem();
  if (!item) return;
  const int tag = item->GetTag();
  if (tag >= 0 && tag < kNumFactoryPresets)
    plug.PostFactoryPreset(kFactoryPresets[static_cast<std::size_t>(tag)].values);
  else if (tag == kMenuTagSavePreset)
    plug.PostUserPresetAction(kPendingSavePreset);
  else if (tag == kMenuTagLoadPreset)
    plug.PostUserPresetAction(kPendingLoadPreset);
}

}  // namespace orvelui
