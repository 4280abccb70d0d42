#pragma once
// The standalone host's MIDI: the input and output objects, their port lists, and the input
// callback that feeds incoming messages to the plug-in's queues (through the framework's
// standalone face). Ports are found and opened by name; "off" stands for no port.
//
// Threads: everything here runs on the user-interface thread except InputCallback (the MIDI
// thread). One flag crosses threads without a lock: mClosing (user interface to MIDI).
#include <array>
#include <atomic>
#include <memory>
#include <optional>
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
  // and drops timing clock), then the output, releasing the objects made before first (their
  // ports close). False when one could not be made: after the input failed no output is made;
  // after the output failed the input stays, without callback or filter.
  bool Create(IDeviceBackends& devices);
  // Lists "off" and the current port names for each direction afresh; empty lists unless both
  // objects exist.
  void Probe();
  // Both objects exist.
  bool Exist() const { return mIn && mOut; }
  // An object's sound server has ended since it was made (IMidiPorts::Lost): Create makes
  // new ones.
  bool Lost();
  const std::vector<std::string>& InputPorts() const { return mInputPorts; }
  const std::vector<std::string>& OutputPorts() const { return mOutputPorts; }
  // 0 for "off", n for the library's port n - 1 (the first with that exact name, as the
  // library names its ports now), -1 for none.
  int Find(int direction, std::string_view name);
  // Switches the direction to the named port, closing the one open before.
  ESelected Select(int direction, std::string_view name);
  // The direction is as a Select of the name left it (the port open, or closed for "off"),
  // and its object has not been made anew since.
  bool Holds(int direction, std::string_view name) const;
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
  // Per direction (input, output): the name of the last Select that opened its port or closed
  // it for "off"; none after any other result and for a new object.
  std::array<std::optional<std::string>, 2> mSelected;
  std::atomic<bool> mClosing{false};
};
