/*
 * Builds and runs the standalone host. Create makes the plug-in with its editor and installs the
 * host; Initialize then loads the settings, makes the audio driver and MIDI objects, and lists
 * their devices and ports. The stream's life is delegated to mAudio, the device lists to
 * mDeviceList, the ports to mMidi and the file to mStore. The host decides the fallbacks: default
 * audio devices, a rate both devices offer, and "off" for a MIDI name that stands for no port.
 * Each fallback saves the settings.
 */
#include "StandaloneHost.h"

#include <iostream>
#include <stdexcept>

#include "Editor.h"
#include "OrvelNormalizer.h"
#include "RtDeviceBackends.h"
#include "SampleRates.h"

std::unique_ptr<StandaloneHost> gStandaloneHost;

namespace {

constexpr const char* kCheckSettings = "Please check the audio settings";
constexpr const char* kErrorCaption = "Error";
constexpr const char* kNoPort = "off";

// A stored MIDI port name that is no one's choice of port: empty, or what the settings file
// gives a missing key of the direction (SettingsFile.h).
bool NamesNoPort(int direction, std::string_view name) {
  // For the input direction "no input" means no port, but "no output" does not.
  return name.empty() || name == (direction == StandaloneHost::kMidiInput ? "no input" : "no output");
}

// The default MessageFunc prints "caption: text".
void PrintMessage(const std::string& text, const std::string& caption) { std::cerr << caption << ": " << text << '\n'; }

}  // namespace

StandaloneHost::StandaloneHost(std::unique_ptr<iplug::IPluginBase> plugin, std::unique_ptr<IDeviceBackends> devices)
    : mPlug(std::make_unique<iplug::IPlugAPP>(std::move(plugin))),
      mDevices(std::move(devices)),
      mShowMessage(&PrintMessage) {
  // mPlug is already built and is released as the exception unwinds.
  if (!mDevices) throw std::invalid_argument("StandaloneHost needs its device libraries");
  // The stream calls this when it has ended on its own, so the user is warned.
  mAudio.SetEndFunc([this] { mShowMessage(kCheckSettings, kErrorCaption); });
}

StandaloneHost::~StandaloneHost() {
  // The driver is released before the MIDI is closed. The members then go in reverse order of
  // declaration, the plug-in last.
  mAudio.SetDriver(nullptr);
  mMidi.Close();
}

StandaloneHost* StandaloneHost::Create() {
  std::unique_ptr<OrvelNormalizer> plugin = CreatePluginInstance(iplug::InstanceInfo{});
  if (!plugin) throw std::runtime_error("the plug-in could not be created");
  orvelui::InstallEditor(*plugin);
  // Assigning over an installed host destroys that one.
  gStandaloneHost = std::make_unique<StandaloneHost>(std::move(plugin), MakeRtDeviceBackends());
  return gStandaloneHost.get();
}

void StandaloneHost::Destroy() noexcept { gStandaloneHost.reset(); }

bool StandaloneHost::Initialize() {
  mPlug->SetHost("standalone", mPlug->GetPlugin().GetConfig().vendorVersion);
  // LoadSettings always returns true, so this never stops the start.
  if (!LoadSettings()) return false;
  CreateAudioDriver();
  ProbeAudioDevices();
  CreateMidiPorts();
  // The ports are listed before the stored ones are selected.
  ProbeMidiPorts();
  SelectMidiPort(kMidiInput, mSettings.mMidiInputDevice);
  SelectMidiPort(kMidiOutput, mSettings.mMidiOutputDevice);
  mPlug->OnParamReset(iplug::kReset);
  mPlug->OnActivate(true);
  return true;
}

bool StandaloneHost::OpenEditorWindow(const iplug::EditorWindowHost& host) {
  return mPlug->OpenWindow(host) != nullptr;
}

void StandaloneHost::CloseEditorWindow() { mPlug->CloseWindow(); }

// --- Settings ---

bool StandaloneHost::LoadSettings() {
  // A missing or unusable file leaves mSettings as they are, and Load then saves.
  mStore.Load(mSettings);
  return true;
}

bool StandaloneHost::SaveSettings() { return mStore.Save(mSettings); }

bool StandaloneHost::SaveConfirmedSettings() { return mStore.SaveConfirmed(mSettings); }

// The MIDI fields are not compared here.
bool StandaloneHost::AudioSettingsEqual(const DeviceSettings& a, const DeviceSettings& b) {
  return a.mDriverType == b.mDriverType && a.mAudioInputDevice == b.mAudioInputDevice &&
         a.mAudioOutputDevice == b.mAudioOutputDevice && a.mSampleRate == b.mSampleRate &&
         a.mBufferSize == b.mBufferSize && a.mInputLeftChannel == b.mInputLeftChannel &&
         a.mInputRightChannel == b.mInputRightChannel && a.mOutputLeftChannel == b.mOutputLeftChannel &&
         a.mOutputRightChannel == b.mOutputRightChannel;
}

bool StandaloneHost::MidiSettingsEqual(const DeviceSettings& a, const DeviceSettings& b) {
  return a.mMidiInputDevice == b.mMidiInputDevice && a.mMidiOutputDevice == b.mMidiOutputDevice &&
         a.mMidiInputChannel == b.mMidiInputChannel && a.mMidiOutputChannel == b.mMidiOutputChannel;
}

// --- Audio ---

bool StandaloneHost::CreateAudioDriver() {
  // The old driver is dropped before the no-io check, so no-io mode is left without one.
  mAudio.SetDriver(nullptr);
  if (IsNoIo()) return true;
  const std::uint32_t type = mSettings.mDriverType;
  // The factory lets mAudio make a fresh driver of the same type when a close leaves the old one
  // behind.
  mAudio.SetDriver(mDevices->MakeAudio(type), [this, type] { return mDevices->MakeAudio(type); });
  return mAudio.Driver() != nullptr;
}

void StandaloneHost::RefreshAudioDevices() {
  // Probing while a stream runs is skipped, so the lists match that stream's devices.
  if (!IsAudioRunning()) ProbeAudioDevices();
}

std::optional<std::uint32_t> StandaloneHost::FindAudioDevice(std::string_view name) const {
  if (!mAudio.Driver()) return std::nullopt;
  return mDeviceList.Find(name);
}

bool StandaloneHost::ApplyAudioSettings() {
  if (IsNoIo()) return true;
  // One driver serves both directions under kDriverLowLatency: the input is the output device.
  const std::string& inputName =
      mSettings.mDriverType == kDriverLowLatency ? mSettings.mAudioOutputDevice : mSettings.mAudioInputDevice;
  std::optional<std::uint32_t> input = FindAudioDevice(inputName);
  std::optional<std::uint32_t> output = FindAudioDevice(mSettings.mAudioOutputDevice);
  bool renamed = false;
  // As with the output below, the default's display name replaces the stored name, so the next
  // save records it.
  if (!input && mDeviceList.DefaultInput()) {
    input = mDeviceList.DefaultInput();
    if (!AudioInputDeviceIds().empty()) mSettings.mAudioInputDevice = AudioDeviceDisplayName(*input);
    renamed = true;
  }
  if (!output && mDeviceList.DefaultOutput()) {
    output = mDeviceList.DefaultOutput();
    if (!AudioOutputDeviceIds().empty()) mSettings.mAudioOutputDevice = AudioDeviceDisplayName(*output);
    renamed = true;
  }
  if (!input || !output) {
    // A fallback found for one direction is saved even though the stream does not start.
    if (renamed) SaveSettings();
    mShowMessage(kCheckSettings, kErrorCaption);
    return false;
  }
  const std::uint32_t rate = SampleRateFor(*input, *output);
  const bool rateChanged = rate != mSettings.mSampleRate;
  mSettings.mSampleRate = rate;
  // Saves at most once, however many fields changed.
  if (renamed || rateChanged) SaveSettings();
  if (StartAudio(*input, *output, mSettings.mSampleRate, mSettings.mBufferSize)) return true;
  mShowMessage(kCheckSettings, kErrorCaption);
  return false;
}

std::uint32_t StandaloneHost::SampleRateFor(std::uint32_t inputDevice, std::uint32_t outputDevice) const {
  const AudioDeviceInfo* output = AudioDevice(outputDevice);
  if (!output) return mSettings.mSampleRate;
  const AudioDeviceInfo* input = mPlug->NInputChannels() > 0 ? AudioDevice(inputDevice) : output;
  if (!input) return mSettings.mSampleRate;
  return NearestSampleRate(mSettings.mSampleRate, CommonSampleRates(input->sampleRates, output->sampleRates));
}

bool StandaloneHost::StartAudio(std::uint32_t inputDevice, std::uint32_t outputDevice, std::uint32_t sampleRate,
                                std::uint32_t bufferFrames) {
  if (!mAudio.Start(inputDevice, outputDevice, sampleRate, bufferFrames)) return false;
  // The settings become the running ones only when the stream started.
  mRunningSettings = mSettings;
  return true;
}

// --- MIDI ---

bool StandaloneHost::CreateMidiPorts() {
  if (IsNoIo()) return true;
  return mMidi.Create(*mDevices);
}

void StandaloneHost::RefreshMidiPorts() {
  if (IsNoIo()) return;
  // The objects are made anew when they are missing or their server has ended.
  if (!mMidi.Exist() || mMidi.Lost()) CreateMidiPorts();
  for (const int direction : {kMidiInput, kMidiOutput}) {
    const std::string& stored = direction == kMidiInput ? mSettings.mMidiInputDevice : mSettings.mMidiOutputDevice;
    // Only a direction not already holding its stored port is reselected, so an open port is not
    // reopened.
    if (!mMidi.Holds(direction, stored)) SelectMidiPort(direction, stored);
  }
  // Listing comes last, so it reflects objects made anew above.
  ProbeMidiPorts();
}

bool StandaloneHost::SelectMidiPort(int direction, std::string name) {
  switch (mMidi.Select(direction, name)) {
    case MidiPorts::kOpened:
    case MidiPorts::kClosed:
      return true;
    case MidiPorts::kUnknownName:
      // The setting becomes "off" and is saved, so the placeholder is not retried.
      if (NamesNoPort(direction, name)) {
        (direction == kMidiInput ? mSettings.mMidiInputDevice : mSettings.mMidiOutputDevice) = kNoPort;
        SaveSettings();
        return true;
      }
      // The name stays the setting, so the port opens once it is back.
      std::cerr << "The MIDI port \"" << name << "\" could not be opened: it is not there now\n";
      break;
    case MidiPorts::kFailed:
      break;
  }
  return false;
}
