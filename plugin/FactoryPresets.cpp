#include "FactoryPresets.h"

#include "UIText.h"

namespace {

constexpr int kFirstNameTextRow = 11;  // rows 11 to 13 are named by interface texts 44 to 46
constexpr int kFirstNameTextId = 44;

}  // namespace

const char* FactoryPresetName(int row) {
  if (row < 0 || row >= kNumFactoryPresets) return "";
  if (row >= kFirstNameTextRow) return orvelui::UIStr(kFirstNameTextId + row - kFirstNameTextRow);
  return kFactoryPresets[static_cast<std::size_t>(row)].name;
}
