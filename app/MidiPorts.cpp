/*
 * Owns the MIDI input and output objects made by the device backends, lists their ports with "off"
 * first, and opens ports by name. For each direction it remembers the name last selected
 * successfully. Incoming messages reach InputCallback on the MIDI thread, which turns short ones
 * into plug-in MIDI messages and passes longer ones on as SysEx, until Close sets mClosing. Create
 * must run before Probe, Find or Select can do anything, and each new Create clears what was
 * selected.
 */
#include "MidiPorts.h"

#include <iostream>

namespace {

constexpr std::string_view kOff = "off";
constexpr std::size_t kMaxShortBytes = 3;

// The direction's place in per-direction arrays.
std::size_t IndexOf(int direction) { return direction == MidiPorts::kInput ? 0 : 1; }

}  // namespace

MidiPorts::MidiPorts(iplug::IPlugAPP& plug) : mPlug(plug) {}

MidiPorts::~MidiPorts() { Close(); }

IMidiPorts* MidiPorts::Of(int direction) const {
  if (direction == kInput) return mIn.get();
  return mOut.get();
}

bool MidiPorts::Create(IDeviceBackends& devices) {
  mSelected = {};
  mOut.reset();
  mIn.reset();
  mIn = devices.MakeMidiInput();
  if (!mIn) return false;
  mOut = devices.MakeMidiOutput();
  if (!mOut) return false;
  mIn->SetCallback(&InputCallback, this);
  // The arguments are SysEx, timing and active sensing, so only timing clock is filtered out.
  mIn->IgnoreTypes(false, true, false);
  return true;
}

void MidiPorts::Probe() {
  mInputPorts.clear();
  mOutputPorts.clear();
  if (!Exist()) return;
  const auto list = [](IMidiPorts& ports, std::vector<std::string>& names) {
    const unsigned int count = ports.PortCount();
    // "off" sits at position 0, so library port i appears at position i + 1, matching what Find
    // returns.
    names.emplace_back(kOff);
    for (unsigned int i = 0; i < count; ++i) names.push_back(ports.PortName(i));
  };
  list(*mIn, mInputPorts);
  list(*mOut, mOutputPorts);
}

bool MidiPorts::Lost() { return (mIn && mIn->Lost()) || (mOut && mOut->Lost()); }

int MidiPorts::Find(int direction, std::string_view name) {
  if (name == kOff) return 0;
  IMidiPorts* ports = Of(direction);
  if (!ports) return -1;
  for (unsigned int i = 0; i < ports->PortCount(); ++i)
    if (ports->PortName(i) == name) return static_cast<int>(i) + 1;
  return -1;
}

MidiPorts::ESelected MidiPorts::Select(int direction, std::string_view name) {
  IMidiPorts* ports = Of(direction);
  if (!ports) return kFailed;
  std::optional<std::string>& selected = mSelected[IndexOf(direction)];
  selected.reset();
  const int port = Find(direction, name);
  // The port closes before any outcome, so an unknown name or a failed open leaves the direction
  // closed with nothing selected.
  ports->ClosePort();
  if (port < 0) return kUnknownName;
  if (port > 0 &&
      !ports->OpenPort(static_cast<unsigned int>(port - 1), direction == kInput ? "RtMidi Input" : "RtMidi Output")) {
    std::cerr << "The MIDI port \"" << name << "\" could not be opened\n";
    return kFailed;
  }
  selected = name;
  return port == 0 ? kClosed : kOpened;
}

bool MidiPorts::Holds(int direction, std::string_view name) const {
  const std::optional<std::string>& selected = mSelected[IndexOf(direction)];
  return selected && *selected == name;
}

void MidiPorts::Close() {
  // The exchange lets Close run only once, even when it is called again from the destructor.
  if (mClosing.exchange(true, std::memory_order_acq_rel)) return;
  if (mIn) mIn->CancelCallback();
  if (mOut) mOut->ClosePort();
}

void MidiPorts::InputCallback(double /*timeStamp*/, std::span<const unsigned char> message, void* userData) noexcept {
  auto* ports = static_cast<MidiPorts*>(userData);
  if (message.empty() || ports->mClosing.load(std::memory_order_acquire)) return;
  if (message.size() <= kMaxShortBytes) {
    iplug::IMidiMsg msg;
    msg.mStatus = message[0];
    // A one-byte message, such as a lone status byte, gets zero for both data bytes.
    msg.mData1 = message.size() > 1 ? message[1] : 0;
    msg.mData2 = message.size() > 2 ? message[2] : 0;
    ports->mPlug.PushMidiMsg(msg);
  } else {
    ports->mPlug.PushSysEx(message);  // longer than a SysEx record holds: dropped
  }
}
