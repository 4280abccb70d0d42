#pragma once
// The standalone program's one host object. It owns the plug-in (driven through the
// framework's standalone face, iplug::IPlugAPP), the audio driver object with its stream,
// the two MIDI objects and the device settings with their file "settings.ini", and feeds
// the plug-in from the audio callback in blocks of kBlockFrames frames.
//
// Threads: everything here runs on the user-interface thread except AudioCallback (the
// audio thread), StreamEndCallback (whichever thread the audio library notices a stream's end
// on) and MidiInputCallback (the MIDI thread). Four flags cross threads without a lock:
// mAudioEnding (user interface to audio), mAudioDone (audio to user interface), mStreamEnded
// (the library's threads to audio and user interface) and mExiting (user interface to MIDI).
// The block position, the callback count and the pointer lists belong to the audio thread
// while a stream is open. Rates in Hz, sizes in frames.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DeviceBackends.h"
#include "DeviceSettings.h"
#include "IPlugAPP.h"

class StandaloneHost {
 public:
  static constexpr std::uint32_t kBlockFrames = 64;  // frames per plug-in call
  // MIDI directions.
  static constexpr int kMidiInput = 0;
  static constexpr int kMidiOutput = 1;

  // Shows a message to the user (text, caption); by default a line on the standard error
  // stream. The main window replaces it with a message box.
  using MessageFunc = std::function<void(const std::string& text, const std::string& caption)>;
  // Queues a task to run on the user-interface thread soon, never at once; callable from any
  // thread. The program's loop runs the tasks; without one nothing is queued.
  using PostFunc = std::function<void(std::function<void()> task)>;

  // Takes the plug-in and the device libraries (neither null) over.
  StandaloneHost(std::unique_ptr<iplug::IPluginBase> plugin, std::unique_ptr<IDeviceBackends> devices);
  // Marks the host as exiting, fades the audio out and closes it, stops the MIDI input,
  // closes the MIDI output, then releases the MIDI objects, the driver and the plug-in.
  ~StandaloneHost();
  StandaloneHost(const StandaloneHost&) = delete;
  StandaloneHost& operator=(const StandaloneHost&) = delete;

  // Creates the product's plug-in with its editor and the host on the real device libraries
  // and installs it in gStandaloneHost, destroying a host installed before. Throws when the
  // plug-in cannot be created.
  static StandaloneHost* Create();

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
  // Set before the first stream opens.
  void SetPostFunc(PostFunc func) { mPost = std::move(func); }
  iplug::IPlugAPP& Plug() { return *mPlug; }

  // --- Settings and "settings.ini" (StandaloneSettings.cpp) ---
  // Reads the file in ${XDG_CONFIG_HOME:-$HOME/.config}/OrvelNormalizer/, creating the
  // folder, then writes it back whole (SaveSettings). A file that is there but cannot be
  // used (larger than 256 KiB, unreadable, not a regular file) is not read: the settings
  // stay as they are in memory and a line on the standard error stream says so. Without a
  // configuration folder (neither variable names an absolute path) no file is touched and
  // the settings stay in memory. Always true.
  bool LoadSettings();
  // The save of the program's own occasions (start-up, device and port fallbacks): writes
  // every field of the current settings, keeping the file's other lines, in one step
  // (WriteFileAtomically: a link stays a link, permission bits are kept). Lines that would
  // take the file beyond 256 KiB are dropped, with a line on the standard error stream. A
  // file that cannot be used is left exactly as it is (false). False, with the old file
  // untouched and a line on the standard error stream, when it cannot be written; false
  // without a settings path.
  bool SaveSettings();
  // The save of the user's OK in Preferences: as SaveSettings, but a file that cannot be used
  // is replaced.
  bool SaveConfirmedSettings();
  // How many times SaveSettings or SaveConfirmedSettings has written the file.
  std::uint64_t SettingsSaves() const { return mSettingsSaves; }
  // The nine audio fields (driver, devices, rate, buffer size, channel numbers) equal.
  static bool AudioSettingsEqual(const DeviceSettings& a, const DeviceSettings& b);
  // The four MIDI fields (ports and channels) equal.
  static bool MidiSettingsEqual(const DeviceSettings& a, const DeviceSettings& b);
  DeviceSettings& Settings() { return mSettings; }
  DeviceSettings& SettingsBeforeDialog() { return mSettingsBeforeDialog; }
  const DeviceSettings& RunningSettings() const { return mRunningSettings; }
  // The full path of "settings.ini"; empty without a configuration folder.
  const std::filesystem::path& SettingsPath() const { return mSettingsPath; }

  // --- Audio (StandaloneAudio.cpp) ---
  // Closes the stream and replaces the driver object by one for the stored driver type.
  // True when one was made, and in no-io mode (where none is made).
  bool CreateAudioDriver();
  // Lists the driver's devices with input and with output channels, and the devices the
  // driver marks as its defaults. Every probe starts afresh: no id of an earlier driver or
  // device list survives it.
  void ProbeAudioDevices();
  // The probed device's name after its first ':' (whole when it has none); empty for an id
  // the last probe did not list.
  std::string AudioDeviceDisplayName(std::uint32_t id) const;
  // The first probed device, over both directions, whose display name equals name byte for byte.
  std::optional<std::uint32_t> FindAudioDevice(std::string_view name) const;
  // What the last probe found about a device; null for an id it did not list.
  const AudioDeviceInfo* AudioDevice(std::uint32_t id) const;
  const std::vector<std::uint32_t>& AudioInputDeviceIds() const { return mAudioInputDeviceIds; }
  const std::vector<std::uint32_t>& AudioOutputDeviceIds() const { return mAudioOutputDeviceIds; }
  // Finds the stored devices (under kDriverAsio the input by the output's name), falls back
  // to the default devices, renaming the setting, and warns when a direction has neither.
  // When the devices offer rates but not the stored one, the stored rate becomes the offered
  // one nearest to it (JACK runs at its server's rate only). A renamed device or a new rate is
  // saved once. Then starts the stream and warns when it does not start. True in no-io mode
  // and when the stream started.
  bool ApplyAudioSettings();
  // (Re)opens and starts a duplex stream of the plug-in's channel counts, after preparing
  // the plug-in for kBlockFrames blocks at the rate. False when it did not start (the
  // library's message is on the standard error stream).
  bool StartAudio(std::uint32_t inputDevice, std::uint32_t outputDevice, std::uint32_t sampleRate,
                  std::uint32_t bufferFrames);
  // Fades a running stream out (waiting for the audio thread's last callback for three
  // buffer times, at least 100 ms and at most 1 s; not at all for a stream that has ended on
  // its own), aborts and closes it. Never hangs.
  void CloseAudio();
  // A stream is open, runs and has not ended on its own.
  bool IsAudioRunning() const;
  // When the open stream has ended on its own (its sound server or device went away): closes
  // it and warns, once for that stream. The task that the end report posts runs it; the
  // settings' "Apply" or OK starts a stream again.
  void HandleStreamEnd();
  // The buffer size the driver chose for the current stream.
  std::uint32_t StreamBufferFrames() const { return mBufferFrames; }

  // The audio library's stream callback (audio thread): the first callback of a stream
  // fades in, the one after a close request fades out, later ones are silent; in between
  // the frames go to the plug-in in blocks on a grid of kBlockFrames frames, a block cut
  // short where a callback ends. Returns kStreamGoOn; once the stream has ended on its own,
  // outputs silence and returns kStreamAbort, so that a library that would go on failing
  // stops calling. Never locks, waits, allocates or throws.
  static int AudioCallback(void* output, void* input, unsigned int nFrames, double streamTime, unsigned int status,
                           void* userData) noexcept;
  // The audio library's report that the open stream has ended on its own (any thread): marks
  // it, and the first report of a stream posts HandleStreamEnd to the user-interface thread.
  static void StreamEndCallback(void* userData) noexcept;

  // --- MIDI (StandaloneMidi.cpp) ---
  // Makes the input (with the callback and a filter that passes SysEx and active sensing
  // and drops timing clock) and the output. False when one could not be made.
  bool CreateMidiPorts();
  // Appends "off" and the current port names to each direction's list.
  void ProbeMidiPorts();
  // Both MIDI objects exist.
  bool HasMidiPorts() const { return mMidiIn && mMidiOut; }
  const std::vector<std::string>& MidiInputPorts() const { return mMidiInputPorts; }
  const std::vector<std::string>& MidiOutputPorts() const { return mMidiOutputPorts; }
  // 0 for "off", n for the library's port n - 1 (the first with that exact name), -1 for none.
  int FindMidiPort(int direction, std::string_view name);
  // Switches the direction to the named port. A name no port has becomes "off" in the
  // settings, which are saved. A port that cannot be opened is reported on the standard
  // error stream and left closed. False without a MIDI object for the direction or when
  // the port did not open.
  bool SelectMidiPort(int direction, std::string name);
  // The MIDI library's input callback (MIDI thread): 1 to 3 bytes become a short message,
  // 4 to 512 bytes a SysEx message for the plug-in's queues; anything else, a message that
  // does not fit in its queue, and everything once the host is exiting are dropped.
  static void MidiInputCallback(double timeStamp, std::span<const unsigned char> message, void* userData) noexcept;

 private:
  bool WriteSettings(bool replaceUnusable);
  int RenderAudio(double* output, double* input, std::uint32_t nFrames) noexcept;
  // The stored rate, or the rate nearest to it that both devices offer.
  std::uint32_t SampleRateFor(std::uint32_t inputDevice, std::uint32_t outputDevice) const;
  IMidiPorts* MidiPorts(int direction) const;

  // Declared in the order of release, last first: the plug-in goes last.
  std::unique_ptr<iplug::IPlugAPP> mPlug;
  std::unique_ptr<IDeviceBackends> mDevices;
  std::unique_ptr<IAudioBackend> mAudio;
  std::unique_ptr<IMidiInput> mMidiIn;
  std::unique_ptr<IMidiOutput> mMidiOut;
  DeviceSettings mSettings;
  DeviceSettings mSettingsBeforeDialog;
  DeviceSettings mRunningSettings;
  double mStreamSampleRate = 44100.0;
  std::uint32_t mCallbacksSinceStart = 0;  // saturates at 1
  std::uint32_t mBufferFrames = 512;
  std::uint32_t mBlockPosition = 0;  // frames of the current block handed over so far
  std::atomic<bool> mExiting{false};
  std::atomic<bool> mAudioEnding{false};
  std::atomic<bool> mAudioDone{false};
  std::atomic<bool> mStreamEnded{false};  // the open stream has ended on its own
  bool mNoIo = false;
  std::optional<std::uint32_t> mDefaultInputDevice;
  std::optional<std::uint32_t> mDefaultOutputDevice;
  std::filesystem::path mSettingsPath;
  std::uint64_t mSettingsSaves = 0;
  std::string mScreenshotPath;
  struct ProbedDevice {
    std::uint32_t id;
    AudioDeviceInfo info;
  };
  std::vector<ProbedDevice> mAudioDevices;  // the last probe, in the driver's order
  std::vector<std::uint32_t> mAudioInputDeviceIds;
  std::vector<std::uint32_t> mAudioOutputDeviceIds;
  std::vector<std::string> mMidiInputPorts;
  std::vector<std::string> mMidiOutputPorts;
  std::vector<const double*> mInputPointers;
  std::vector<double*> mOutputPointers;
  MessageFunc mShowMessage;
  PostFunc mPost;
  // Posted tasks hold it weakly: one that runs after the host has gone does nothing.
  std::shared_ptr<StandaloneHost*> mSelf = std::make_shared<StandaloneHost*>(this);
};

// The program's one host; set by StandaloneHost::Create.
extern std::unique_ptr<StandaloneHost> gStandaloneHost;
