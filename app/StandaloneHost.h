#pragma once
// The standalone program's one host object: the face that the program's windows and dialogs
// use. It owns the plug-in (driven through the framework's standalone face, iplug::IPlugAPP)
// and the parts that do the work, each of its own: the audio driver object with its stream
// (AudioStream.h) and what its last probe found (AudioDeviceList.h), the MIDI ports
// (MidiPorts.h), and the device settings with their file (SettingsStore.h). The host keeps
// the three settings records, decides what the parts do with them (the fallbacks to the
// default devices and to "off", the rate that both devices offer, when the file is written)
// and tells the user when audio does not start. The parts know nothing of the host.
//
// Threads: everything here runs on the user-interface thread; the parts' callbacks run on the
// audio and MIDI threads (see the parts). Rates in Hz, sizes in frames.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AudioDeviceList.h"
#include "AudioStream.h"
#include "DeviceBackends.h"
#include "DeviceSettings.h"
#include "IPlugAPP.h"
#include "MidiPorts.h"
#include "SettingsStore.h"

class StandaloneHost {
 public:
  // MIDI directions.
  static constexpr int kMidiInput = MidiPorts::kInput;
  static constexpr int kMidiOutput = MidiPorts::kOutput;

  // Shows a message to the user (text, caption); by default a line on the standard error
  // stream. The main window replaces it with a message box.
  using MessageFunc = std::function<void(const std::string& text, const std::string& caption)>;
  using PostFunc = AudioStream::PostFunc;

  // Takes the plug-in and the device libraries (neither null) over.
  StandaloneHost(std::unique_ptr<iplug::IPluginBase> plugin, std::unique_ptr<IDeviceBackends> devices);
  // Fades the audio out, closes it and releases the driver (no new one follows a driver left
  // behind by the close), then closes the MIDI (from then on nothing incoming is taken, the
  // input stopped, the output's port closed), then releases the MIDI objects and, last, the
  // plug-in.
  ~StandaloneHost();
  StandaloneHost(const StandaloneHost&) = delete;
  StandaloneHost& operator=(const StandaloneHost&) = delete;

  // Creates the product's plug-in with its editor and the host on the platform's device
  // libraries and installs it in gStandaloneHost, destroying a host installed before. Throws
  // when the plug-in cannot be created.
  static StandaloneHost* Create();
  // Takes the host out of gStandaloneHost and destroys it; nothing when there is none.
  static void Destroy() noexcept;

  // Tells the plug-in its host, loads the settings, makes the audio driver and lists its
  // devices, makes the MIDI objects, lists their ports and selects the stored ones, then
  // sends the parameter reset and the activation. The stream is started afterwards by
  // ApplyAudioSettings. Always true.
  bool Initialize();

  // --- The editor ---
  // Opens the plug-in's editor as a child of host.parent (the main window's), its timers,
  // watches and the plug-in's idle timer on host's loop. True when a window was made; a
  // failure of the editor's layout propagates.
  bool OpenEditorWindow(const iplug::EditorWindowHost& host);
  // Stops the idle timer and closes the editor.
  void CloseEditorWindow();

  // --- No-io mode: no audio or MIDI object is made ---
  void SetNoIo(bool noIo) { mNoIo = noIo; }
  void SetScreenshotPath(std::string path) { mScreenshotPath = std::move(path); }
  const std::string& ScreenshotPath() const { return mScreenshotPath; }
  bool IsNoIo() const { return mNoIo || !mScreenshotPath.empty(); }

  void SetMessageFunc(MessageFunc func) { mShowMessage = std::move(func); }
  // Queues a task to run on the user-interface thread soon (the end of a stream, noticed on
  // a library's thread); set before the first stream opens.
  void SetPostFunc(PostFunc func) { mAudio.SetPostFunc(std::move(func)); }
  iplug::IPlugAPP& Plug() { return *mPlug; }

  // --- Settings and "settings.ini" (SettingsStore.h) ---
  // Reads the file into the settings, then writes it back whole. Always true.
  bool LoadSettings();
  // The save of the program's own occasions (start-up, device and port fallbacks); a file
  // that cannot be used is left as it is. False when the file was not written.
  bool SaveSettings();
  // The save of the user's OK in Preferences: a file that cannot be used is replaced.
  bool SaveConfirmedSettings();
  // How many times SaveSettings or SaveConfirmedSettings has written the file.
  std::uint64_t SettingsSaves() const { return mStore.Saves(); }
  // The nine audio fields (driver, devices, rate, buffer size, channel numbers) equal.
  static bool AudioSettingsEqual(const DeviceSettings& a, const DeviceSettings& b);
  // The four MIDI fields (ports and channels) equal.
  static bool MidiSettingsEqual(const DeviceSettings& a, const DeviceSettings& b);
  DeviceSettings& Settings() { return mSettings; }
  DeviceSettings& SettingsBeforeDialog() { return mSettingsBeforeDialog; }
  const DeviceSettings& RunningSettings() const { return mRunningSettings; }
  // The full path of "settings.ini"; empty without a configuration folder.
  const std::filesystem::path& SettingsPath() const { return mStore.Path(); }

  // --- Audio (AudioStream.h, AudioDeviceList.h) ---
  // Closes the stream and replaces the driver object by one for the stored driver type (and
  // by another such one should a close leave it behind: AudioStream::Close). True when one
  // was made, and in no-io mode (where none is made).
  bool CreateAudioDriver();
  // Lists the driver's devices afresh (AudioDeviceList::Probe).
  void ProbeAudioDevices() { mDeviceList.Probe(mAudio.Driver()); }
  // When no stream runs, lists the driver's devices afresh (ProbeAudioDevices): a sound server
  // may have started, ended, or come back with other devices or another rate since the last
  // probe. Nothing while a stream runs.
  void RefreshAudioDevices();
  // The probed device's display name; empty for an id the last probe did not list.
  std::string AudioDeviceDisplayName(std::uint32_t id) const { return mDeviceList.DisplayName(id); }
  // The first probed device, over both directions, whose display name equals name byte for
  // byte; none without a driver object.
  std::optional<std::uint32_t> FindAudioDevice(std::string_view name) const;
  // What the last probe found about a device; null for an id it did not list.
  const AudioDeviceInfo* AudioDevice(std::uint32_t id) const { return mDeviceList.Device(id); }
  const std::vector<std::uint32_t>& AudioInputDeviceIds() const { return mDeviceList.InputIds(); }
  const std::vector<std::uint32_t>& AudioOutputDeviceIds() const { return mDeviceList.OutputIds(); }
  // Finds the stored devices (under kDriverLowLatency the input by the output's name), falls
  // back to the default devices, renaming the setting, and warns when a direction has neither.
  // When the devices offer rates but not the stored one, the stored rate becomes the offered
  // one nearest to it (JACK runs at its server's rate only). A renamed device or a new rate is
  // saved once. Then starts the stream and warns when it does not start. True in no-io mode
  // and when the stream started.
  bool ApplyAudioSettings();
  // (Re)opens and starts the stream (AudioStream::Start); when it started, the current
  // settings become the running ones.
  bool StartAudio(std::uint32_t inputDevice, std::uint32_t outputDevice, std::uint32_t sampleRate,
                  std::uint32_t bufferFrames);
  // Fades a running stream out, aborts and closes it (AudioStream::Close). Never hangs.
  void CloseAudio() { mAudio.Close(); }
  // A stream is open, runs and has not ended on its own.
  bool IsAudioRunning() const { return mAudio.IsRunning(); }
  // When the open stream has ended on its own: closes it and warns, once for that stream.
  // The task that the end report posts runs it; the settings' "Apply" or OK starts a stream
  // again.
  void HandleStreamEnd() { mAudio.HandleEnd(); }
  // The buffer size the driver chose for the current stream.
  std::uint32_t StreamBufferFrames() const { return mAudio.BufferFrames(); }
  // The audio library's stream callback as the stream installs it (user data: the stream).
  static constexpr AudioStreamCallback AudioCallback = &AudioStream::Callback;

  // --- MIDI (MidiPorts.h) ---
  // Makes the MIDI objects (nothing in no-io mode). False when one could not be made.
  bool CreateMidiPorts();
  // Lists "off" and the current port names for each direction afresh.
  void ProbeMidiPorts() { mMidi.Probe(); }
  // Makes the MIDI objects anew when one is missing or its sound server has ended (a server
  // restarted since), opens each direction's stored port where it is not open yet
  // (SelectMidiPort), then lists the ports afresh. Nothing in no-io mode.
  void RefreshMidiPorts();
  // Both MIDI objects exist.
  bool HasMidiPorts() const { return mMidi.Exist(); }
  const std::vector<std::string>& MidiInputPorts() const { return mMidi.InputPorts(); }
  const std::vector<std::string>& MidiOutputPorts() const { return mMidi.OutputPorts(); }
  // 0 for "off", n for the library's port n - 1 (the first with that exact name), -1 for none.
  int FindMidiPort(int direction, std::string_view name) { return mMidi.Find(direction, name); }
  // Switches the direction to the named port. A port that is not there or cannot be opened
  // is reported on the standard error stream and the direction stays closed, but its name
  // stays the setting: the port opens once it is back (RefreshMidiPorts, the next start). Only
  // a name that stands for no port at all (empty, or the settings file's default for a
  // missing key: "no input", "no output") becomes "off" in the settings, which are saved.
  // False without a MIDI object for the direction or when the port did not open.
  bool SelectMidiPort(int direction, std::string name);
  // The MIDI library's input callback as the ports install it (user data: the ports).
  static constexpr MidiInputCallbackFunc MidiInputCallback = &MidiPorts::InputCallback;

 private:
  // The stored rate, or the rate nearest to it that both devices offer.
  std::uint32_t SampleRateFor(std::uint32_t inputDevice, std::uint32_t outputDevice) const;

  // Declared in the order of release, last first: the plug-in goes last.
  std::unique_ptr<iplug::IPlugAPP> mPlug;
  std::unique_ptr<IDeviceBackends> mDevices;
  AudioStream mAudio{*mPlug};
  AudioDeviceList mDeviceList;
  MidiPorts mMidi{*mPlug};
  SettingsStore mStore;
  DeviceSettings mSettings;
  DeviceSettings mSettingsBeforeDialog;
  DeviceSettings mRunningSettings;
  bool mNoIo = false;
  std::string mScreenshotPath;
  MessageFunc mShowMessage;
};

// The program's one host; set by StandaloneHost::Create, cleared by StandaloneHost::Destroy.
extern std::unique_ptr<StandaloneHost> gStandaloneHost;
