// The editor's language switch. User-interface thread.
#include "OrvelNormalizer.h"
#include "UISettings.h"

void OrvelNormalizer::SwitchLanguage(orvelui::ELang language) {
  orvelui::gLang.store(language == orvelui::kLangEnglish ? orvelui::kLangEnglish : orvelui::kLangCzech);
  WriteUISettings();
  mRelayoutPending = true;
}
