#pragma once
// The MIDI library as the standalone host uses it (RtMidi in the program, fakes in tests):
// one object per direction with its ports, at most one of them open. Implementations never
// throw: failures are results, and the library's messages go to the standard error stream.
// Threads: user-interface thread; the input callback runs on the library's MIDI thread.
#include <span>
#include <string>

// Receives each incoming message (its bytes) with the library's time stamp in seconds.
// Runs on the MIDI thread; must not throw.
using MidiInputCallbackFunc = void (*)(double timeStamp, std::span<const unsigned char> message, void* userData);

class IMidiPorts {
 public:
  virtual ~IMidiPorts() = default;
  // The ports there are now; 0 when the library cannot tell.
  virtual unsigned int PortCount() = 0;
  // The current name of port index; empty when there is none.
  virtual std::string PortName(unsigned int index) = 0;
  // Opens port index, naming this end of the connection portName. False when it failed.
  virtual bool OpenPort(unsigned int index, const std::string& portName) = 0;
  // Closing a port that is not open does nothing.
  virtual void ClosePort() = 0;
  // The object's sound server has ended since it was made: it lists and opens no port any
  // more, and only a new object reaches the server that may run now.
  virtual bool Lost() = 0;
};

class IMidiInput : public IMidiPorts {
 public:
  virtual void SetCallback(MidiInputCallbackFunc callback, void* userData) = 0;
  // Once it returns, the callback is no longer called.
  virtual void CancelCallback() = 0;
  // Which kinds of message the library drops before the callback (true: dropped).
  virtual void IgnoreTypes(bool sysEx, bool timing, bool activeSensing) = 0;
};

class IMidiOutput : public IMidiPorts {};
