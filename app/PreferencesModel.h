#pragma once
// The preferences dialog's logic: fills its lists from the host's settings, devices and
// ports, and turns each pick straight into the host's settings (StandaloneHost::Settings).
// Driver and MIDI port picks act at once (the driver object is remade, the port switched);
// "Apply" restarts the stream; OK restarts it when needed; Cancel puts the settings of the
// moment the dialog opened back. User-interface thread.
//
// A selection change that the model itself causes (filling a list, putting a selection
// back) never runs a handler, and every index read from a list is checked.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "PreferencesView.h"

class StandaloneHost;

class PreferencesModel {
 public:
  // The buffer sizes offered, in frames, in list order.
  static constexpr std::array<std::uint32_t, 11> kBufferSizeChoices{32,  64,   96,   128,  192, 256,
                                                                    512, 1024, 2048, 4096, 8192};

  // Both must outlive the model.
  PreferencesModel(StandaloneHost& host, IPreferencesView& view);

  // Lists the devices afresh when no stream runs, makes the MIDI objects anew when their
  // server has ended and opens the stored ports that are back (StandaloneHost::
  // RefreshAudioDevices, RefreshMidiPorts); then fills every list, selecting the current
  // settings, and remembers the settings and whether a stream runs. A stored MIDI port that
  // is not there now is shown after the ports and selected: it stays the choice.
  void Open();

  // The user picked an item in a list (any change of the selection that the model did not
  // make itself).
  void OnSelectionChanged(EPreferencesList list);

  // OK: opens the stored MIDI ports that are back (making the MIDI objects anew when their
  // server has ended), and restarts the stream when the settings differ from those it runs
  // with, or when no stream runs (then on the devices listed afresh). The caller saves the
  // settings afterwards.
  void Ok();
  // "Apply": as OK, but restarts the stream in any case; then fills the audio lists again
  // with the devices found and the settings the stream runs with.
  void Apply();
  // Cancel, Escape or the close button: when the audio or MIDI settings differ from those
  // at Open, puts those back and remakes the driver and the stream; otherwise restarts the
  // stream when it was lost or runs with other settings. When the settings file was written
  // while the dialog was open, writes the restored settings back. MIDI ports picked stay open.
  void Cancel();

  // --- The lists' fills, each also run by the handlers ---
  // The device-dependent lists, then the buffer sizes.
  void FillAudioControls();
  // Enables the input list and "Config..." by driver, fills both device lists selecting the
  // current devices, then the channel lists and the sample rates from their information.
  void FillDeviceControls();
  // False, with nothing filled, when the MIDI ports are missing.
  bool FillMidiControls();

 private:
  void FillChannelLists(EPreferencesList left, EPreferencesList right, std::uint32_t channels,
                        std::uint32_t leftChannel, std::uint32_t rightChannel);
  void FillSampleRateList(const std::vector<std::uint32_t>& inputRates, const std::vector<std::uint32_t>& outputRates);
  // After a driver or device pick: when the devices offer rates but not the stored one, the
  // stored rate becomes the offered one nearest to it, selected in the list.
  void FitSampleRate();
  void FillMidiList(EPreferencesList list, const std::vector<std::string>& ports, const std::string& stored,
                    std::vector<std::string>& names);
  // The names as valid UTF-8 for display.
  void FillNames(EPreferencesList list, const std::vector<std::string>& names);
  // The numbers in decimal, selecting the first that equals selected (none when none does).
  void FillNumbers(EPreferencesList list, std::span<const std::uint32_t> numbers, std::uint32_t selected);

  void OnDriverChanged(int index);
  void OnDeviceChanged(int index, const std::vector<std::string>& names, std::string& device,
                       std::uint32_t& leftChannel, std::uint32_t& rightChannel);
  void OnLeftChannelChanged(int index, EPreferencesList right, std::uint32_t& leftChannel,
                            std::uint32_t& rightChannel);
  void OnMidiPortChanged(int index, int direction, const std::vector<std::string>& names, std::string& stored);

  // The stream ran when the dialog opened and runs no more.
  bool StreamLost() const;
  // Lists the devices afresh when no stream runs, then restarts the stream.
  void RestartAudio();

  // Marks the model's own changes of the lists, whose change reports it ignores.
  class ChangingLists;

  StandaloneHost& mHost;
  IPreferencesView& mView;
  int mChanging = 0;
  bool mRanAtOpen = false;
  std::uint64_t mSavesAtOpen = 0;
  // What the filled items stand for, by position: the names as the device gave them and the
  // sample rates.
  std::vector<std::string> mInputDeviceNames;
  std::vector<std::string> mOutputDeviceNames;
  std::vector<std::uint32_t> mSampleRates;
  std::vector<std::string> mMidiInputNames;
  std::vector<std::string> mMidiOutputNames;
};
