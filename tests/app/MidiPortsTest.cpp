// The MIDI ports alone: on fake MIDI objects, in front of a recording plug-in.
#include <gtest/gtest.h>

#include "AppTestPlugin.h"
#include "FakeDevices.h"
#include "MidiPorts.h"

namespace {

using orveltest::AppEvent;

// Each test gets a plug-in wrapped in the app, MidiPorts on that app, and fake MIDI objects
// offering the inputs "Keys" and "Pads" and the output "Synth".
class MidiPortsAlone : public ::testing::Test {
 protected:
  MidiPortsAlone() {
    auto plugin = std::make_unique<orveltest::AppTestPlugin>();
    // The raw pointer is taken before ownership moves into the app, so the tests can read the
    // events the plug-in recorded.
    plug = plugin.get();
    app = std::make_unique<iplug::IPlugAPP>(std::move(plugin));
    ports = std::make_unique<MidiPorts>(*app);
    devices->midiIn->ports = {"Keys", "Pads"};
    devices->midiOut->ports = {"Synth"};
  }

  // A message as the MIDI library delivers it; what reaches the plug-in at the next block.
  std::vector<AppEvent> Deliver(std::vector<unsigned char> message) {
    // Calls the callback that Create gave the input object, with its user data, the way the MIDI
    // library would.
    devices->midiIn->callback(0.0, message, devices->midiIn->userData);
    // Cleared first, so only what this 64-frame block delivers is returned.
    plug->events.clear();
    app->ProcessFromHost(nullptr, nullptr, 64);
    return plug->events;
  }

  // Declared before backends, which is built from it; member order decides initialization order.
  std::shared_ptr<orveltest::FakeDevices> devices = std::make_shared<orveltest::FakeDevices>();
  orveltest::FakeDeviceBackends backends{devices};
  orveltest::AppTestPlugin* plug = nullptr;
  std::unique_ptr<iplug::IPlugAPP> app;
  std::unique_ptr<MidiPorts> ports;
};

TEST_F(MidiPortsAlone, CreateMakesBothObjectsAndFeedsTheInputToThePlugIn) {
  ASSERT_TRUE(ports->Create(backends));
  EXPECT_TRUE(ports->Exist());
  EXPECT_EQ(devices->midiIn->userData, ports.get());
  EXPECT_EQ(devices->midiIn->ignored, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Deliver({0x90, 60, 100}), (std::vector<AppEvent>{{AppEvent::kMidi, 0x90, 60, 100}}));

  ports->Probe();
  // "off" comes first in both lists, ahead of the probed port names.
  EXPECT_EQ(ports->InputPorts(), (std::vector<std::string>{"off", "Keys", "Pads"}));
  EXPECT_EQ(ports->OutputPorts(), (std::vector<std::string>{"off", "Synth"}));
  devices->midiIn->ports = {"Pads"};
  ports->Probe();  // afresh: the names of an earlier probe go
  EXPECT_EQ(ports->InputPorts(), (std::vector<std::string>{"off", "Pads"}));
}

TEST_F(MidiPortsAlone, WithoutBothObjectsNothingIsListed) {
  devices->failMidiOut = true;
  EXPECT_FALSE(ports->Create(backends));
  EXPECT_FALSE(ports->Exist());
  ports->Probe();
  EXPECT_TRUE(ports->InputPorts().empty());
  EXPECT_TRUE(ports->OutputPorts().empty());
  // Without both objects, Select fails even for a name that the fake lists.
  EXPECT_EQ(ports->Select(MidiPorts::kOutput, "Synth"), MidiPorts::kFailed);
}

TEST_F(MidiPortsAlone, SelectSaysWhatItDidAndLeavesAtMostOnePortOpen) {
  ASSERT_TRUE(ports->Create(backends));
  struct Case {
    int direction;
    const char* name;
    MidiPorts::ESelected result;
    std::optional<unsigned int> open;
  };
  // Each case runs on the state the previous one left; open is the index in the fake's port list,
  // and "pads" shows that names match only in their exact case.
  const Case cases[] = {
      {MidiPorts::kInput, "Pads", MidiPorts::kOpened, 1},
      {MidiPorts::kInput, "Keys", MidiPorts::kOpened, 0},
      {MidiPorts::kInput, "off", MidiPorts::kClosed, std::nullopt},
      {MidiPorts::kInput, "Pads", MidiPorts::kOpened, 1},
      {MidiPorts::kInput, "pads", MidiPorts::kUnknownName, std::nullopt},
      {MidiPorts::kOutput, "Synth", MidiPorts::kOpened, 0},
      {MidiPorts::kOutput, "Keys", MidiPorts::kUnknownName, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto& state = c.direction == MidiPorts::kInput ? devices->midiIn : devices->midiOut;
    EXPECT_EQ(ports->Select(c.direction, c.name), c.result) << c.name;
    EXPECT_EQ(state->openPort, c.open) << c.name;
  }
  EXPECT_EQ(devices->midiIn->openedAs, "RtMidi Input");
  EXPECT_EQ(devices->midiOut->openedAs, "RtMidi Output");

  // A failed open reports the quoted name on stderr and leaves no port open, not even the "Pads"
  // that was open before.
  devices->midiIn->failOpen = true;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(ports->Select(MidiPorts::kInput, "Keys"), MidiPorts::kFailed);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("\"Keys\""), std::string::npos);
  EXPECT_FALSE(devices->midiIn->openPort);
}

TEST_F(MidiPortsAlone, CloseStopsTheInputOnceAndLetsNothingInAfterIt) {
  ASSERT_TRUE(ports->Create(backends));
  ASSERT_EQ(ports->Select(MidiPorts::kOutput, "Synth"), MidiPorts::kOpened);
  // Kept from before Close, so a message can still be delivered the way one already on its way
  // would be.
  MidiInputCallbackFunc callback = devices->midiIn->callback;
  void* userData = devices->midiIn->userData;
  int cancels = 0;
  devices->midiIn->onCancel = [&] { ++cancels; };
  ports->Close();
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(devices->midiOut->openPort);
  const std::vector<unsigned char> late = {0x90, 60, 100};
  callback(0.0, late, userData);  // one that was on its way when the input stopped
  plug->events.clear();
  app->ProcessFromHost(nullptr, nullptr, 64);
  EXPECT_TRUE(plug->events.empty());
  ports.reset();
  // Destroying the ports after Close does not cancel the input a second time.
  EXPECT_EQ(cancels, 1);
}

}  // namespace
