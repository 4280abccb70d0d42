// The host's MIDI: the two MIDI objects, their ports and the input callback.
#include <iostream>

#include "StandaloneHost.h"

namespace {

// "off" stands first in each port list and in the settings for no port. FindMidiPort maps it to 0,
// so the port numbers here are the device index plus one.
constexpr std::string_view kOff = "off";
// A status byte with up to two data bytes goes to the plug-in as a short message; anything longer
// goes as SysEx.
constexpr std::size_t kMaxShortBytes = 3;

}  // namespace

IMidiPorts* StandaloneHost::MidiPorts(int direction) const {
  if (direction == kMidiInput) return mMidiIn.get();
  return mMidiOut.get();
}

bool StandaloneHost::CreateMidiPorts() {
  // Without I/O no MIDI objects are made, yet the start goes on: ProbeMidiPorts then does nothing,
  // and SelectMidiPort returns false.
  if (IsNoIo()) return true;
  mMidiIn = mDevices->MakeMidiInput();
  if (!mMidiIn) return false;
  mMidiOut = mDevices->MakeMidiOutput();
  if (!mMidiOut) return false;
  // MidiInputCallback casts this user data back to the host.
  mMidiIn->SetCallback(&MidiInputCallback, this);
  mMidiIn->IgnoreTypes(false, true, false);
  return true;
}

void StandaloneHost::ProbeMidiPorts() {
  if (!mMidiIn || !mMidiOut) return;
  const auto list = [](IMidiPorts& ports, std::vector<std::string>& names) {
    const unsigned int count = ports.PortCount();
    // "off" leads each list, so entry 0 is no port and entry i+1 is device port i, matching
    // FindMidiPort.
    names.emplace_back(kOff);
    for (unsigned int i = 0; i < count; ++i) names.push_back(ports.PortName(i));
  };
  list(*mMidiIn, mMidiInputPorts);
  list(*mMidiOut, mMidiOutputPorts);
}

int StandaloneHost::FindMidiPort(int direction, std::string_view name) {
  // Returns 0 for "off", the device index plus one for a name found (the first of duplicates), and
  // -1 otherwise. For example, a name at device index 2 gives 3.
  if (name == kOff) return 0;
  IMidiPorts* ports = MidiPorts(direction);
  if (!ports) return -1;
  for (unsigned int i = 0; i < ports->PortCount(); ++i)
    if (ports->PortName(i) == name) return static_cast<int>(i) + 1;
  return -1;
}

bool StandaloneHost::SelectMidiPort(int direction, std::string name) {
  IMidiPorts* ports = MidiPorts(direction);
  if (!ports) return false;
  int port = FindMidiPort(direction, name);
  // A name no longer found is stored as "off" and saved. The port then closes, and the call
  // returns true.
  if (port < 0) {
    (direction == kMidiInput ? mSettings.mMidiInputDevice : mSettings.mMidiOutputDevice) = kOff;
    SaveSettings();
    port = 0;
  }
  // ClosePort is called in every case, before another port opens and also when the choice is
  // "off".
  ports->ClosePort();
  if (port == 0) return true;
  // port - 1 undoes FindMidiPort's plus one: 3 opens device port 2.
  if (ports->OpenPort(static_cast<unsigned int>(port - 1), direction == kMidiInput ? "RtMidi Input" : "RtMidi Output"))
    return true;
  std::cerr << "The MIDI port \"" << name << "\" could not be opened\n";
  return false;
}

void StandaloneHost::MidiInputCallback(double /*timeStamp*/, std::span<const unsigned char> message,
                                       void* userData) noexcept {
  auto* host = static_cast<StandaloneHost*>(userData);
  // Once the host is exiting (read with acquire ordering), arriving messages are ignored, as are
  // empty ones.
  if (message.empty() || host->mExiting.load(std::memory_order_acquire)) return;
  if (message.size() <= kMaxShortBytes) {
    iplug::IMidiMsg msg;
    msg.mStatus = message[0];
    // Missing data bytes become 0. For example, C0 05 gives status C0, data1 5 and data2 0.
    msg.mData1 = message.size() > 1 ? message[1] : 0;
    msg.mData2 = message.size() > 2 ? message[2] : 0;
    host->mPlug->PushMidiMsg(msg);
  } else {
    host->mPlug->PushSysEx(message);  // longer than a SysEx record holds: dropped
  }
}
