#pragma once
// The preferences dialog as its logic (PreferencesModel) sees it: twelve drop-down lists and
// the "Config..." button. The GTK dialog implements it; tests use fakes. User-interface thread.
#include <string>

// The dialog's drop-down lists.
enum EPreferencesList {
  kDriverList,
  kInputDeviceList,
  kOutputDeviceList,
  kBufferSizeList,
  kSampleRateList,
  kInputLeftList,
  kInputRightList,
  kOutputLeftList,
  kOutputRightList,
  kMidiInputList,
  kMidiOutputList,
  kMidiInputChannelList,
  kMidiOutputChannelList,
  kNumPreferencesLists
};

// One drop-down list. A list may report a change of its selection for every change, also
// for those made through this interface; the model ignores those.
class IChoiceList {
 public:
  virtual ~IChoiceList() = default;
  // Removes every item; nothing is selected afterwards.
  virtual void Clear() = 0;
  // Adds an item at the end; text is valid UTF-8.
  virtual void Append(const std::string& text) = 0;
  // Selects the item at index; an index outside the list (-1 too) leaves nothing selected.
  virtual void Select(int index) = 0;
  // The selected item's index; -1 when nothing is selected.
  virtual int Selected() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

class IPreferencesView {
 public:
  virtual ~IPreferencesView() = default;
  virtual IChoiceList& List(EPreferencesList list) = 0;
  // "Config..." opens the driver's own control panel where there is one; here it is shown,
  // enabled for the driver that would have one, and does nothing.
  virtual void SetConfigEnabled(bool enabled) = 0;
};
