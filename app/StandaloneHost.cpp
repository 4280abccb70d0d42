// The host object's life: creation, initialisation, the editor and the shutdown order.
#include "StandaloneHost.h"

#include <iostream>
#include <stdexcept>

#include "Editor.h"
#include "OrvelNormalizer.h"

std::unique_ptr<StandaloneHost> gStandaloneHost;

namespace {

void PrintMessage(const std::string& text, const std::string& caption) { std::cerr << caption << ": " << text << '\n'; }

}  // namespace

StandaloneHost::StandaloneHost(std::unique_ptr<iplug::IPluginBase> plugin, std::unique_ptr<IDeviceBackends> devices)
    : mPlug(std::make_unique<iplug::IPlugAPP>(std::move(plugin))),
      mDevices(std::move(devices)),
      mShowMessage(&PrintMessage) {
  if (!mDevices) throw std::invalid_argument("StandaloneHost needs its device libraries");
}

StandaloneHost::~StandaloneHost() {
  mExiting.store(true, std::memory_order_release);
  CloseAudio();
  if (mMidiIn) mMidiIn->CancelCallback();
  if (mMidiOut) mMidiOut->ClosePort();
}

StandaloneHost* StandaloneHost::Create() {
  std::unique_ptr<OrvelNormalizer> plugin = CreatePluginInstance(iplug::InstanceInfo{});
  if (!plugin) throw std::runtime_error("the plug-in could not be created");
  orvelui::InstallEditor(*plugin);
  gStandaloneHost = std::make_unique<StandaloneHost>(std::move(plugin), MakeRtDeviceBackends());
  return gStandaloneHost.get();
}

bool StandaloneHost::Initialize() {
  mPlug->SetHost("standalone", mPlug->GetPlugin().GetConfig().vendorVersion);
  if (!LoadSettings()) return false;
  CreateAudioDriver();
  ProbeAudioDevices();
  CreateMidiPorts();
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
