/*
 * Keeps the dialog's choice lists and the host's device settings in step. Open fills every list
 * from the host's current devices and settings, and records the settings, the running state and
 * the save state from before the dialog. Each user pick then arrives through OnSelectionChanged,
 * which writes the setting and refills the lists that depend on it. Ok, Apply and Cancel then
 * restart, keep or restore the audio. Refills run under ChangingLists, a counter that makes
 * OnSelectionChanged ignore the selection events raised by the model's own Clear, Append and
 * Select calls. The model keeps the names and rates it listed, so a list index can be mapped back
 * to a value.
 */
#include "PreferencesModel.h"

#include <algorithm>
#include <climits>

#include "DisplayText.h"
#include "DriverType.h"
#include "SampleRates.h"
#include "StandaloneHost.h"

namespace {

constexpr int kMidiChannels = 16;
// Follows the name of a stored MIDI port that is not there now.
constexpr const char* kMissingMark = " (not found)";

// The list index of a 1-based number; -1 (nothing) for 0.
int IndexOfNumber(std::uint32_t number) {
  // Clamping to INT_MAX keeps the cast from wrapping: number 0 gives -1, 1 gives 0, and 5 gives 4.
  return static_cast<int>(std::min<std::uint32_t>(number, INT_MAX)) - 1;
}

// The list index of a 0-based value.
int IndexOfValue(std::uint32_t value) { return static_cast<int>(std::min<std::uint32_t>(value, INT_MAX)); }

// The item at a list index; null when the index is outside (-1: nothing selected).
template <class T>
const T* ItemAt(const std::vector<T>& items, int index) {
  // The negative check comes first, so the size_t cast never sees a negative index.
  return index >= 0 && static_cast<std::size_t>(index) < items.size() ? &items[static_cast<std::size_t>(index)]
                                                                      : nullptr;
}

// The position of the last device whose display name is name; 0 when none is.
int LastPositionOf(const std::vector<std::string>& names, const std::string& name) {
  // Starting from 0 makes an unknown name select the first device. With duplicates the last one
  // wins: for names {A, B, A} and name A, the result is 2.
  int position = 0;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) position = static_cast<int>(i);
  return position;
}

}  // namespace

// Scoped guard: while any instance lives, mChanging is above zero and OnSelectionChanged returns
// at once. Nesting works because it counts rather than sets a flag.
class PreferencesModel::ChangingLists {
 public:
  explicit ChangingLists(PreferencesModel& model) : mModel(model) { ++mModel.mChanging; }
  ~ChangingLists() { --mModel.mChanging; }
  ChangingLists(const ChangingLists&) = delete;
  ChangingLists& operator=(const ChangingLists&) = delete;

 private:
  PreferencesModel& mModel;
};

PreferencesModel::PreferencesModel(StandaloneHost& host, IPreferencesView& view) : mHost(host), mView(view) {}

void PreferencesModel::Open() {
  // Devices and ports are refreshed before any list is filled, so the lists show what exists now.
  mHost.RefreshAudioDevices();
  mHost.RefreshMidiPorts();
  {
    const ChangingLists changing(*this);
    IChoiceList& drivers = mView.List(kDriverList);
    drivers.Clear();
    for (std::uint32_t type = 0; type < kNumDriverTypes; ++type) drivers.Append(std::string(DriverName(type)));
    // The driver list is filled first because FillDeviceControls reads its selection to decide
    // which controls are enabled.
    drivers.Select(IndexOfValue(mHost.Settings().mDriverType));
  }
  FillAudioControls();
  FillMidiControls();
  // The snapshot is taken after the fills, which write no settings; Cancel compares against it.
  mHost.SettingsBeforeDialog() = mHost.Settings();
  // StreamLost later compares the running state against this value.
  mRanAtOpen = mHost.IsAudioRunning();
  mSavesAtOpen = mHost.SettingsSaves();
}

void PreferencesModel::FillAudioControls() {
  FillDeviceControls();
  FillNumbers(kBufferSizeList, kBufferSizeChoices, mHost.Settings().mBufferSize);
}

void PreferencesModel::FillNumbers(EPreferencesList list, std::span<const std::uint32_t> numbers,
                                   std::uint32_t selected) {
  const ChangingLists changing(*this);
  IChoiceList& choices = mView.List(list);
  choices.Clear();
  for (const std::uint32_t number : numbers) choices.Append(std::to_string(number));
  const auto found = std::ranges::find(numbers, selected);
  // A value that is not among the choices leaves nothing selected (-1) rather than a wrong item.
  choices.Select(found == numbers.end() ? -1 : static_cast<int>(found - numbers.begin()));
}

void PreferencesModel::FillDeviceControls() {
  const ChangingLists changing(*this);
  DeviceSettings& settings = mHost.Settings();
  const int driver = mView.List(kDriverList).Selected();
  // The low-latency driver uses one device for both directions, so its input list is disabled and
  // the view's config control is enabled.
  mView.List(kInputDeviceList).SetEnabled(driver != kDriverLowLatency);
  mView.SetConfigEnabled(driver == kDriverLowLatency);

  const auto names = [this](const std::vector<std::uint32_t>& ids) {
    std::vector<std::string> list;
    for (const std::uint32_t id : ids) list.push_back(mHost.AudioDeviceDisplayName(id));
    return list;
  };
  mInputDeviceNames = names(mHost.AudioInputDeviceIds());
  mOutputDeviceNames = names(mHost.AudioOutputDeviceIds());
  FillNames(kInputDeviceList, mInputDeviceNames);
  FillNames(kOutputDeviceList, mOutputDeviceNames);
  // Settings hold display names rather than ids, so positions come from matching names.
  const int inputPosition = LastPositionOf(mInputDeviceNames, settings.mAudioInputDevice);
  const int outputPosition = LastPositionOf(mOutputDeviceNames, settings.mAudioOutputDevice);
  // The low-latency driver serves both directions: the input list follows the output choice.
  mView.List(kInputDeviceList).Select(driver == kDriverLowLatency ? outputPosition : inputPosition);
  mView.List(kOutputDeviceList).Select(outputPosition);

  // A side without devices keeps its channel lists and offers no sample rate.
  static const AudioDeviceInfo kNoDevice;
  // Returns the static empty info when the position has no id or the host has no device for it, so
  // input and output below are never null.
  const auto info = [this](const std::vector<std::uint32_t>& ids, int position) {
    const std::uint32_t* id = ItemAt(ids, position);
    const AudioDeviceInfo* device = id ? mHost.AudioDevice(*id) : nullptr;
    return device ? device : &kNoDevice;
  };
  const AudioDeviceInfo* input = info(mHost.AudioInputDeviceIds(), inputPosition);
  const AudioDeviceInfo* output = info(mHost.AudioOutputDeviceIds(), outputPosition);
  if (!mInputDeviceNames.empty())
    FillChannelLists(kInputLeftList, kInputRightList, input->inputChannels, settings.mInputLeftChannel,
                     settings.mInputRightChannel);
  if (!mOutputDeviceNames.empty())
    FillChannelLists(kOutputLeftList, kOutputRightList, output->outputChannels, settings.mOutputLeftChannel,
                     settings.mOutputRightChannel);
  FillSampleRateList(input->sampleRates, output->sampleRates);
}

void PreferencesModel::FillChannelLists(EPreferencesList left, EPreferencesList right, std::uint32_t channels,
                                        std::uint32_t leftChannel, std::uint32_t rightChannel) {
  const ChangingLists changing(*this);
  IChoiceList& leftList = mView.List(left);
  IChoiceList& rightList = mView.List(right);
  leftList.Clear();
  rightList.Clear();
  // A left channel always has a right one after it: the left list stops one short.
  for (std::uint32_t k = 1; k < channels; ++k) {
    leftList.Append(std::to_string(k));
    rightList.Append(std::to_string(k));
  }
  // For example, with 4 channels the left list offers 1, 2, 3 and the right list offers 1, 2, 3,
  // 4; with 1 channel the left list stays empty and the right list offers 1; with 0 channels both
  // lists stay empty.
  if (channels > 0) rightList.Append(std::to_string(channels));
  // Channels are stored 1-based, so channel 1 selects index 0 and 0 selects nothing.
  leftList.Select(IndexOfNumber(leftChannel));
  rightList.Select(IndexOfNumber(rightChannel));
}

void PreferencesModel::FillSampleRateList(const std::vector<std::uint32_t>& inputRates,
                                          const std::vector<std::uint32_t>& outputRates) {
  // The rates kept here let OnSelectionChanged and FitSampleRate map a list index back to a rate.
  mSampleRates = CommonSampleRates(inputRates, outputRates);
  FillNumbers(kSampleRateList, mSampleRates, mHost.Settings().mSampleRate);
}

void PreferencesModel::FitSampleRate() {
  std::uint32_t& rate = mHost.Settings().mSampleRate;
  // When the new device pair does not offer the stored rate, the rate moves to the nearest offered
  // one and the list selection follows; an unchanged rate touches nothing.
  const std::uint32_t offered = NearestSampleRate(rate, mSampleRates);
  if (offered == rate) return;
  rate = offered;
  const ChangingLists changing(*this);
  mView.List(kSampleRateList).Select(static_cast<int>(std::ranges::find(mSampleRates, rate) - mSampleRates.begin()));
}

bool PreferencesModel::FillMidiControls() {
  // Without MIDI port objects, the MIDI lists stay as they were and false is returned.
  if (!mHost.HasMidiPorts()) return false;
  const ChangingLists changing(*this);
  DeviceSettings& settings = mHost.Settings();
  FillMidiList(kMidiInputList, mHost.MidiInputPorts(), settings.mMidiInputDevice, mMidiInputNames);
  FillMidiList(kMidiOutputList, mHost.MidiOutputPorts(), settings.mMidiOutputDevice, mMidiOutputNames);
  const auto fillChannels = [this](EPreferencesList which, std::uint32_t channel) {
    IChoiceList& list = mView.List(which);
    list.Clear();
    // Index 0 is "all", so index n is MIDI channel n and the stored value maps to the index
    // unchanged.
    list.Append("all");
    for (int k = 1; k <= kMidiChannels; ++k) list.Append(std::to_string(k));
    list.Select(IndexOfValue(channel));
  };
  fillChannels(kMidiInputChannelList, settings.mMidiInputChannel);
  fillChannels(kMidiOutputChannelList, settings.mMidiOutputChannel);
  return true;
}

void PreferencesModel::FillMidiList(EPreferencesList list, const std::vector<std::string>& ports,
                                    const std::string& stored, std::vector<std::string>& names) {
  // names is the model's own copy, so a missing stored port can be appended to it without changing
  // the host's list.
  names = ports;
  FillNames(list, names);
  auto found = std::ranges::find(names, stored);
  if (found == names.end()) {
    // A stored port that is not present now is kept as a marked last item and selected, so opening
    // the dialog does not lose the setting; names gets the raw name so a pick maps back to it.
    mView.List(list).Append(DisplayText(stored) + kMissingMark);
    found = names.insert(names.end(), stored);
  }
  mView.List(list).Select(static_cast<int>(found - names.begin()));
}

void PreferencesModel::FillNames(EPreferencesList list, const std::vector<std::string>& names) {
  IChoiceList& choices = mView.List(list);
  choices.Clear();
  // The items show DisplayText of each name, while the raw names stay in the caller's vector for
  // mapping indexes back.
  for (const std::string& name : names) choices.Append(DisplayText(name));
}

void PreferencesModel::OnSelectionChanged(EPreferencesList list) {
  if (mChanging > 0) return;
  DeviceSettings& settings = mHost.Settings();
  const int index = mView.List(list).Selected();
  switch (list) {
    case kDriverList:
      OnDriverChanged(index);
      break;
    case kInputDeviceList:
      OnDeviceChanged(index, mInputDeviceNames, settings.mAudioInputDevice, settings.mInputLeftChannel,
                      settings.mInputRightChannel);
      break;
    case kOutputDeviceList:
      OnDeviceChanged(index, mOutputDeviceNames, settings.mAudioOutputDevice, settings.mOutputLeftChannel,
                      settings.mOutputRightChannel);
      break;
    case kBufferSizeList:
      // Out-of-range indexes, including -1 for no selection, change nothing.
      if (index >= 0 && static_cast<std::size_t>(index) < kBufferSizeChoices.size())
        settings.mBufferSize = kBufferSizeChoices[static_cast<std::size_t>(index)];
      break;
    case kSampleRateList:
      if (const std::uint32_t* rate = ItemAt(mSampleRates, index)) settings.mSampleRate = *rate;
      break;
    case kInputLeftList:
      OnLeftChannelChanged(index, kInputRightList, settings.mInputLeftChannel, settings.mInputRightChannel);
      break;
    case kOutputLeftList:
      OnLeftChannelChanged(index, kOutputRightList, settings.mOutputLeftChannel, settings.mOutputRightChannel);
      break;
    case kInputRightList:
    case kOutputRightList: {
      // The right channel follows the left one: a pick here is put back.
      const ChangingLists changing(*this);
      mView.List(list).Select(
          IndexOfNumber(list == kInputRightList ? settings.mInputRightChannel : settings.mOutputRightChannel));
      break;
    }
    case kMidiInputList:
      OnMidiPortChanged(index, StandaloneHost::kMidiInput, mMidiInputNames, settings.mMidiInputDevice);
      break;
    case kMidiOutputList:
      OnMidiPortChanged(index, StandaloneHost::kMidiOutput, mMidiOutputNames, settings.mMidiOutputDevice);
      break;
    case kMidiInputChannelList:
      // Index 0 ("all") through 16 are valid, and the stored value is the index itself.
      if (index >= 0 && index <= kMidiChannels) settings.mMidiInputChannel = static_cast<std::uint32_t>(index);
      break;
    case kMidiOutputChannelList:
      if (index >= 0 && index <= kMidiChannels) settings.mMidiOutputChannel = static_cast<std::uint32_t>(index);
      break;
    case kNumPreferencesLists:
      break;
  }
}

void PreferencesModel::OnDriverChanged(int index) {
  DeviceSettings& settings = mHost.Settings();
  // Picking the current driver again does nothing, so the devices are not probed anew.
  if (index < 0 || static_cast<std::uint32_t>(index) == settings.mDriverType) return;
  settings.mDriverType = static_cast<std::uint32_t>(index);
  mHost.CreateAudioDriver();  // closes the stream
  mHost.ProbeAudioDevices();
  // The new driver's first devices become the choices, since the old names may not exist under it.
  if (!mHost.AudioInputDeviceIds().empty())
    settings.mAudioInputDevice = mHost.AudioDeviceDisplayName(mHost.AudioInputDeviceIds().front());
  if (!mHost.AudioOutputDeviceIds().empty())
    settings.mAudioOutputDevice = mHost.AudioDeviceDisplayName(mHost.AudioOutputDeviceIds().front());
  // Output channels reset to 1 and 2, while the input channels are left as stored.
  settings.mOutputLeftChannel = 1;
  settings.mOutputRightChannel = 2;
  FillAudioControls();
  // FitSampleRate runs after the refill, because it uses mSampleRates as FillAudioControls has
  // just set it.
  FitSampleRate();
}

void PreferencesModel::OnDeviceChanged(int index, const std::vector<std::string>& names, std::string& device,
                                       std::uint32_t& leftChannel, std::uint32_t& rightChannel) {
  const std::string* name = ItemAt(names, index);
  if (!name) return;
  device = *name;
  // A newly picked device starts on its first stereo pair.
  leftChannel = 1;
  rightChannel = 2;
  FillDeviceControls();
  FitSampleRate();
}

void PreferencesModel::OnLeftChannelChanged(int index, EPreferencesList right, std::uint32_t& leftChannel,
                                            std::uint32_t& rightChannel) {
  if (index < 0) return;
  // Index i picks left channel i + 1 and right channel i + 2: index 2 gives channels 3 and 4, and
  // the right list then selects index 3.
  leftChannel = static_cast<std::uint32_t>(index) + 1;
  rightChannel = static_cast<std::uint32_t>(index) + 2;
  const ChangingLists changing(*this);
  mView.List(right).Select(index + 1);
}

void PreferencesModel::OnMidiPortChanged(int index, int direction, const std::vector<std::string>& names,
                                         std::string& stored) {
  const std::string* name = ItemAt(names, index);
  if (!name) return;
  stored = *name;
  // The port is switched at once, not when OK is pressed.
  mHost.SelectMidiPort(direction, stored);
}

// True only when audio was running as the dialog opened and has stopped since.
bool PreferencesModel::StreamLost() const { return mRanAtOpen && !mHost.IsAudioRunning(); }

void PreferencesModel::RestartAudio() {
  mHost.RefreshAudioDevices();
  mHost.ApplyAudioSettings();
}

void PreferencesModel::Ok() {
  mHost.RefreshMidiPorts();
  // OK restarts audio only when the edited settings differ from the running ones or audio is not
  // running.
  if (mHost.Settings() != mHost.RunningSettings() || !mHost.IsAudioRunning()) RestartAudio();
}

void PreferencesModel::Apply() {
  mHost.RefreshMidiPorts();
  RestartAudio();
  // Apply always restarts, then refills, so the lists show the devices found by the refresh.
  FillAudioControls();
}

void PreferencesModel::Cancel() {
  DeviceSettings& settings = mHost.Settings();
  const DeviceSettings& before = mHost.SettingsBeforeDialog();
  // Any change to audio or MIDI settings is rolled back by restoring the snapshot and rebuilding
  // the driver. Otherwise audio restarts only if it was lost during the dialog or is running with
  // other settings.
  if (!StandaloneHost::AudioSettingsEqual(settings, before) || !StandaloneHost::MidiSettingsEqual(settings, before)) {
    settings = before;
    mHost.CreateAudioDriver();
    mHost.ProbeAudioDevices();
    mHost.ApplyAudioSettings();
  } else if (StreamLost() || (mHost.IsAudioRunning() && settings != mHost.RunningSettings())) {
    RestartAudio();
  }
  if (mHost.SettingsSaves() != mSavesAtOpen) mHost.SaveSettings();
}
