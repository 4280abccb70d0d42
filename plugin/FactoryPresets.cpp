#include "FactoryPresets.h"

#include "UIText.h"

namespace {

// Rows 11 to 13 are named by the interface texts kTextPresetSpeech to kTextPresetMaxedOut.
constexpr int kFirstNameTextRow = 11;
static_assert(orvelui::kTextPresetMaxedOut - orvelui::kTextPresetSpeech == kNumFactoryPresets - 1 - kFirstNameTextRow);

}  // namespace

const char* FactoryPresetName(int row) {
  if (row < 0 || row >= kNumFactoryPresets) return "";
  if (row >= kFirstNameTextRow) return orvelui::UIStr(orvelui::kTextPresetSpeech + row - kFirstNameTextRow);
  return kFactoryPresets[static_cast<std::size_t>(row)].name;
}
