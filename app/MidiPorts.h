#pragma once
// The standalone host's MIDI: the input and output objects, their port lists, and the input
// callback that feeds incoming messages to the plug-in's queues (through the framework's
// standalone face). Ports are found and opened by name; "off" stands for no port.
//
// Threads: everything here runs on the user-interface thread except InputCallback (the MIDI
// thread). One flag crosses threads without a lock: mClosing (user interface to MIDI).
#include <atomic>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "DeviceBackends.h"
#include "IPlugAPP.h"

class MidiPorts {
 public:
  // Directions.
  static constexpr int kInput = 0;
  static constexpr int kOutput = 1;  // any value other than kInput

  // What Select did.
  enum ESelected {
    kOpened,       // the named port is open
    kClosed,       // "off": the direction is closed
    kUnknownName,  // no port has the name: the direction is closed
    kFailed,       // no object for the direction, or the port did not open (reported on the standard error stream)
  };

  // The plug-in must outlive the ports.
  explicit MidiPorts(iplug::IPlugAPP& plug);
  // Closes as Close does.
  ~MidiPorts();
  MidiPorts(const MidiPorts&) = delete;
  MidiPorts& operator=(const MidiPorts&) = delete;

  // Makes the input (with the callback and a filter that passes SysEx and active sensing
  // and drops timing clock), then the output. False when one could not be made: after the
  // input failed no output is made; after the output failed the input stays, without callback
  // or filter.
  bool Create(IDeviceBackends& devices);
  // Appends "off" and the current port names to each direction's list; nothing unless both
  // objects exist.
  void Probe();
  // Both objects exist.
  bool Exist() const { return mIn && mOut; }
  const std::vector<std::string>& InputPorts() const { return mInputPorts; }
  const std::vector<std::string>& OutputPorts() const { return mOutputPorts; }
  // 0 for "off", n for the library's port n - 1 (the first with that exact name, as the
  // library names its ports now), -1 for none.
  int Find(int direction, std::string_view name);
  // Switches the direction to the named port, closing the one open before.
  ESelected Select(int direction, std::string_view name);
  // From now on the callback drops everything; stops the input's callback and closes the
  // output's port, once. The objects stay until the ports go (which closes the input's port).
  void Close();

  // The MIDI library's input callback (MIDI thread), user data the ports: 1 to 3 bytes become
  // a short message, 4 to 512 bytes a SysEx message for the plug-in's queues; anything else,
  // a message that does not fit in its queue, and everything once closing are dropped. No
  // allocation, no lock.
  static void InputCallback(double timeStamp, std::span<const unsigned char> message, void* userData) noexcept;

 private:
  IMidiPorts* Of(int direction) const;

  iplug::IPlugAPP& mPlug;
  std::unique_ptr<IMidiInput> mIn;
  std::unique_ptr<IMidiOutput> mOut;
  std::vector<std::string> mInputPorts;
  std::vector<std::string> mOutputPorts;
  std::atomic<bool> mClosing{false};
};
