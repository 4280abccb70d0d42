#pragma once
// The preferences dialog's lists without a window. Like GTK's combo boxes, a list reports
// every change of its selection, also the changes the model makes itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "PreferencesModel.h"
#include "PreferencesView.h"

namespace orveltest {

class FakeChoiceList final : public IChoiceList {
 public:
  void Clear() override {
    items.clear();
    SetSelected(-1);
  }
  void Append(const std::string& text) override { items.push_back(text); }
  void Select(int index) override { SetSelected(index >= 0 && index < static_cast<int>(items.size()) ? index : -1); }
  int Selected() const override { return selected; }
  void SetEnabled(bool on) override { enabled = on; }

  // The selected item's text; empty when nothing is selected.
  std::string SelectedText() const { return selected < 0 ? std::string{} : items[static_cast<std::size_t>(selected)]; }

  std::vector<std::string> items;
  int selected = -1;
  bool enabled = true;
  int changes = 0;  // selection changes reported
  std::function<void()> onChanged;

 private:
  void SetSelected(int index) {
    if (index == selected) return;
    selected = index;
    ++changes;
    if (onChanged) onChanged();
  }
};

class FakePreferencesView final : public IPreferencesView {
 public:
  IChoiceList& List(EPreferencesList list) override { return lists[list]; }
  void SetConfigEnabled(bool enabled) override { configEnabled = enabled; }

  // Every list reports its changes to the model.
  void Connect(PreferencesModel& model) {
    for (std::size_t i = 0; i < lists.size(); ++i)
      lists[i].onChanged = [&model, i] { model.OnSelectionChanged(static_cast<EPreferencesList>(i)); };
  }

  // The user picks the item with this text (which must be there).
  void Pick(EPreferencesList list, const std::string& text) {
    const std::vector<std::string>& items = lists[list].items;
    const auto found = std::find(items.begin(), items.end(), text);
    ASSERT_NE(found, items.end()) << text;
    lists[list].Select(static_cast<int>(found - items.begin()));
  }

  const FakeChoiceList& operator[](EPreferencesList list) const { return lists[list]; }

  std::array<FakeChoiceList, kNumPreferencesLists> lists;
  bool configEnabled = false;
};

}  // namespace orveltest
