#pragma once
// The PRESET button's action and the PRESET menu's completion function. Both only record
// what is wanted; the idle handler carries it out. User-interface thread.
#include "IControl.h"
#include "IPopupMenu.h"

class OrvelNormalizer;

namespace orvelui {

// Opens the PRESET menu of the plug-in that owns the button's editor.
void PresetButtonFunc(iplug::igraphics::IControl* pButton);

// A choice made in the PRESET menu or one of its submenus (pMenu: the menu that holds the
// chosen item; null when the menu was dismissed). Rows 0 to 13 post that factory preset,
// the save and load entries post their action, anything else changes nothing.
void PresetMenuChosenFunc(OrvelNormalizer& plug, iplug::igraphics::IPopupMenu* pMenu);

}  // namespace orvelui
