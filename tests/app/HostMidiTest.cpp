// The host's MIDI face: the ports at start-up, their names in the settings, the input
// callback's way into the plug-in and its end with the host.
#include <gtest/gtest.h>

#include <numeric>

#include "AllocationCounter.h"
#include "FileContents.h"
#include "HostFixture.h"
#include "IniDocument.h"

namespace {

using orveltest::AppEvent;
using orveltest::HostFixture;

// Each test gets a new host from the HostFixture constructor, on fake device libraries shared
// through devices, so flags and port lists set on devices also reach any host made later by
// MakeHost.
class HostMidi : public ::testing::Test, public HostFixture {
 protected:
  // Delivers the message as the MIDI library would (the ports made), then runs one block to
  // drain the queues.
  void Receive(std::vector<unsigned char> message) {
    // The user data is whatever the host gave the fake input when it made its ports, so
    // CreateMidiPorts or Initialize must have run first; nothing is drained here, and messages
    // stay queued until Drained runs a block.
    StandaloneHost::MidiInputCallback(0.0, message, devices->midiIn->userData);
  }
  // Clears the plug-in's record, runs one 64-frame block without buffers and returns what the
  // plug-in recorded during it: the queued MIDI and SysEx, plus a kBlock event only once
  // processing was prepared.
  std::vector<AppEvent> Drained() {
    plug->events.clear();
    host->Plug().ProcessFromHost(nullptr, nullptr, 64);
    return plug->events;
  }
  // Reads the file on disk rather than the host's settings, so a test sees what was saved;
  // "(absent)" keeps a missing key apart from an empty value.
  std::string StoredMidi(const char* key) const {
    return IniDocument(orveltest::ReadAll(SettingsFile())).Get("midi", key).value_or("(absent)");
  }
};

TEST_F(HostMidi, CreationInstallsTheCallbackAndPassesSysExAndActiveSensingButNotTimingClock) {
  EXPECT_TRUE(host->CreateMidiPorts());
  EXPECT_EQ(devices->midiIn->callback, StandaloneHost::MidiInputCallback);
  EXPECT_NE(devices->midiIn->userData, nullptr);
  // In RtMidi's ignoreTypes order (SysEx, timing clock, active sensing): only timing clock is
  // ignored.
  EXPECT_EQ(devices->midiIn->ignored, (std::vector<bool>{false, true, false}));
}

// A failed input object stops port creation before any output object is made, and both directions
// then refuse every name, "off" included.
TEST_F(HostMidi, AnObjectThatCannotBeMadeLeavesItsDirectionsWithoutMidi) {
  devices->failMidiIn = true;
  host->LoadSettings();
  host->Settings().mMidiInputDevice = "Keyboard";
  EXPECT_FALSE(host->CreateMidiPorts());
  EXPECT_EQ(devices->midiObjectsMade, 0);  // no output after the input failed
  host->ProbeMidiPorts();
  EXPECT_TRUE(host->MidiInputPorts().empty());
  EXPECT_FALSE(host->SelectMidiPort(StandaloneHost::kMidiInput, "Keyboard"));
  EXPECT_FALSE(host->SelectMidiPort(StandaloneHost::kMidiOutput, "off"));
  EXPECT_EQ(host->Settings().mMidiInputDevice, "Keyboard");

  // The new host shares the same fakes, so the failure flags are switched after it is made but
  // before its ports are created.
  MakeHost();
  devices->failMidiIn = false;
  devices->failMidiOut = true;
  EXPECT_FALSE(host->CreateMidiPorts());
  EXPECT_EQ(devices->midiIn->callback, nullptr);  // the input stays, without callback or filter
  EXPECT_FALSE(devices->midiIn->ignored);
}

// "off" takes index 0, so a library port at index n appears at list index n + 1.
TEST_F(HostMidi, ThePortListsHoldOffAndTheNamesInTheLibrarysOrder) {
  devices->midiIn->ports = {"Keys", "Pads"};
  ASSERT_TRUE(host->CreateMidiPorts());
  host->ProbeMidiPorts();
  EXPECT_EQ(host->MidiInputPorts(), (std::vector<std::string>{"off", "Keys", "Pads"}));
  EXPECT_EQ(host->MidiOutputPorts(), std::vector<std::string>{"off"});
}

// Names match exactly and case-sensitively, and the first match wins: "A" is library port 0, so it
// is found at 1, while "b" only matches the fourth port, at 4; the output has no ports, so only
// "off" is found there.
TEST_F(HostMidi, APortIsFoundByItsExactNameFirstOneFirst) {
  devices->midiIn->ports = {"A", "B", "A", "b"};
  ASSERT_TRUE(host->CreateMidiPorts());
  const std::pair<const char*, int> cases[] = {{"off", 0}, {"A", 1}, {"B", 2}, {"b", 4}, {"a", -1}, {"C", -1}, {"", -1}};
  for (const auto& [name, port] : cases) EXPECT_EQ(host->FindMidiPort(StandaloneHost::kMidiInput, name), port) << name;
  EXPECT_EQ(host->FindMidiPort(StandaloneHost::kMidiOutput, "A"), -1);
  EXPECT_EQ(host->FindMidiPort(StandaloneHost::kMidiOutput, "off"), 0);
}

// Initialize loads the file, makes the ports and opens the stored input, then saves; the missing
// output key becomes "off" both in memory and in the file.
TEST_F(HostMidi, StartUpOpensTheStoredPortsAndTurnsUnknownNamesOffAndSavesThem) {
  devices->midiIn->ports = {"Keys"};
  devices->midiOut->ports = {"Synth"};
  std::filesystem::create_directories(SettingsFile().parent_path());
  orveltest::WriteAll(SettingsFile(), "[midi]\r\nindev=Keys\r\n");  // no output key: "no output"
  ASSERT_TRUE(host->Initialize());
  EXPECT_EQ(devices->midiIn->openPort, 0u);
  EXPECT_EQ(devices->midiIn->openedAs, "RtMidi Input");
  EXPECT_FALSE(devices->midiOut->openPort);
  EXPECT_EQ(host->Settings().mMidiOutputDevice, "off");
  EXPECT_EQ(StoredMidi("indev"), "Keys");
  EXPECT_EQ(StoredMidi("outdev"), "off");

  EXPECT_TRUE(host->SelectMidiPort(StandaloneHost::kMidiOutput, "Synth"));
  EXPECT_EQ(devices->midiOut->openPort, 0u);
  EXPECT_EQ(devices->midiOut->openedAs, "RtMidi Output");
  EXPECT_TRUE(host->SelectMidiPort(StandaloneHost::kMidiOutput, "off"));
  EXPECT_FALSE(devices->midiOut->openPort);
}

// An unplugged name is kept and reported on stderr, while an empty or missing name becomes "off";
// RefreshMidiPorts later opens the kept names once their ports return.
TEST_F(HostMidi, AChosenPortThatIsNotThereKeepsItsNameAndOpensOnceItIsBackWhileNoPortNamesBecomeOff) {
  struct Case {
    const char* midiSection;  // of settings.ini
    const char* in;           // the names after start-up
    const char* out;
  };
  const Case cases[] = {
      {"indev=Keys\r\noutdev=Synth\r\n", "Keys", "Synth"},  // both unplugged
      {"", "off", "off"},                                       // the keys' defaults: "no input", "no output"
      {"indev=\r\noutdev=Synth\r\n", "off", "Synth"},
  };
  std::filesystem::create_directories(SettingsFile().parent_path());
  for (const Case& c : cases) {
    devices->midiIn->ports.clear();
    devices->midiOut->ports.clear();
    ASSERT_TRUE(orveltest::WriteAll(SettingsFile(), std::string("[midi]\r\n") + c.midiSection));
    // The file is written before the host is made, so Initialize on the new host reads this case's
    // section.
    MakeHost();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(host->Initialize());
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(host->Settings().mMidiInputDevice, c.in) << c.midiSection;
    EXPECT_EQ(host->Settings().mMidiOutputDevice, c.out) << c.midiSection;
    EXPECT_EQ(StoredMidi("indev"), c.in) << c.midiSection;
    EXPECT_EQ(StoredMidi("outdev"), c.out) << c.midiSection;
    // The quoted name appears on stderr only in the case where "Keys" was kept while its port was
    // missing.
    EXPECT_EQ(errors.find("\"Keys\"") != std::string::npos, c.in == std::string("Keys")) << errors;
    EXPECT_FALSE(devices->midiIn->openPort);
    EXPECT_FALSE(devices->midiOut->openPort);

    devices->midiIn->ports = {"Pads", "Keys"};
    devices->midiOut->ports = {"Synth"};
    host->RefreshMidiPorts();
    // "Keys" is now second after "Pads", so it opens as library port 1, not port 0.
    EXPECT_EQ(devices->midiIn->openPort, c.in == std::string("Keys") ? std::optional<unsigned int>(1) : std::nullopt);
    EXPECT_EQ(devices->midiOut->openPort, c.out == std::string("Synth") ? std::optional<unsigned int>(0) : std::nullopt);
    EXPECT_EQ(host->MidiInputPorts(), (std::vector<std::string>{"off", "Pads", "Keys"}));
  }
}

// The first refresh finds nothing changed and keeps both objects, one input and one output; after
// the server ends, a refresh makes both anew, so the count goes from 2 to 4.
TEST_F(HostMidi, AfterTheirServerEndedRefreshingMakesTheObjectsAnewAndTheStoredPortsDeliverAgain) {
  devices->midiIn->ports = {"Keys"};
  devices->midiOut->ports = {"Synth"};
  std::filesystem::create_directories(SettingsFile().parent_path());
  ASSERT_TRUE(orveltest::WriteAll(SettingsFile(), "[midi]\r\nindev=Keys\r\noutdev=Synth\r\n"));
  ASSERT_TRUE(host->Initialize());
  ASSERT_EQ(devices->midiIn->openPort, 0u);

  // Nothing changed: nothing is made anew or closed.
  const int closes = devices->midiIn->closes;
  host->RefreshMidiPorts();
  EXPECT_EQ(devices->midiObjectsMade, 2);
  EXPECT_EQ(devices->midiIn->closes, closes);

  devices->midiIn->EndServer();
  devices->midiOut->EndServer();
  // Clearing these lets the expectations below show that the host installed the callback and
  // filter again, not that the old values remained.
  devices->midiIn->callback = nullptr;  // what the new input must be given again
  devices->midiIn->ignored.reset();
  host->RefreshMidiPorts();  // the server is back with the same ports
  EXPECT_EQ(devices->midiObjectsMade, 4);
  EXPECT_EQ(devices->midiIn->openPort, 0u);
  EXPECT_EQ(devices->midiOut->openPort, 0u);
  EXPECT_EQ(host->Settings().mMidiInputDevice, "Keys");
  EXPECT_EQ(host->Settings().mMidiOutputDevice, "Synth");
  EXPECT_EQ(devices->midiIn->ignored, (std::vector<bool>{false, true, false}));
  // Goes through the user data the new input object was given.
  Receive({0x90, 60, 100});
  EXPECT_EQ(Drained(), (std::vector<AppEvent>{{AppEvent::kMidi, 0x90, 60, 100}}));
}

// The open fails even though the port is listed, so SelectMidiPort returns false, writes the
// port's name to stderr and keeps the stored choice.
TEST_F(HostMidi, APortThatCannotBeOpenedIsReportedAndLeftClosed) {
  devices->midiIn->ports = {"Busy"};
  devices->midiIn->failOpen = true;
  host->LoadSettings();
  host->Settings().mMidiInputDevice = "Busy";
  ASSERT_TRUE(host->CreateMidiPorts());
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(host->SelectMidiPort(StandaloneHost::kMidiInput, "Busy"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Busy"), std::string::npos);
  EXPECT_FALSE(devices->midiIn->openPort);
  EXPECT_EQ(host->Settings().mMidiInputDevice, "Busy");  // the port exists: the choice stays
}

// SaveSettings before Initialize puts "Keys" in the file, so the test checks that start-up without
// I/O neither drops nor rewrites it.
TEST_F(HostMidi, NoIoModeMakesNoMidiAndKeepsTheStoredNames) {
  host->SetNoIo(true);
  host->LoadSettings();
  host->Settings().mMidiInputDevice = "Keys";
  host->SaveSettings();
  ASSERT_TRUE(host->Initialize());
  EXPECT_EQ(devices->midiObjectsMade, 0);
  EXPECT_EQ(host->Settings().mMidiInputDevice, "Keys");
  EXPECT_EQ(StoredMidi("indev"), "Keys");
}

// For each parameter, in index order, a kChange reset comes first and then a kChangeUI reset,
// followed by a single activation.
TEST_F(HostMidi, InitialisationTellsThePlugInItsHostResetsItsParametersAndActivatesIt) {
  ASSERT_TRUE(host->Initialize());
  EXPECT_EQ(plug->GetHostName(), "standalone");
  EXPECT_EQ(plug->GetHostVersion(), plug->GetConfig().vendorVersion);
  std::vector<orveltest::Notification> expected;
  for (int i = 0; i < plug->NParams(); ++i) {
    expected.push_back({orveltest::Notification::kChange, i, iplug::kReset});
    expected.push_back({orveltest::Notification::kChangeUI, i, iplug::kReset});
  }
  EXPECT_EQ(plug->notifications, expected);
  EXPECT_EQ(plug->activations, std::vector<bool>{true});
}

// Messages of 1 to 3 bytes become short messages with missing data bytes read as 0 (2 bytes: 0xC0,
// 1 gives 0xC0 1 0). Messages of 4 to 512 bytes become SysEx records of their size, first byte and
// last byte. Empty messages and 513-byte messages deliver nothing.
TEST_F(HostMidi, TheInputCallbackSortsMessagesByLength) {
  ASSERT_TRUE(host->CreateMidiPorts());
  struct Case {
    std::size_t size;
    std::vector<AppEvent> delivered;
  };
  const Case cases[] = {
      {0, {}},
      {1, {{AppEvent::kMidi, 0xFE, 0, 0}}},
      {2, {{AppEvent::kMidi, 0xC0, 1, 0}}},
      {3, {{AppEvent::kMidi, 0x90, 1, 2}}},
      {4, {{AppEvent::kSysEx, 4, 0xF0, 0xF7}}},
      {512, {{AppEvent::kSysEx, 512, 0xF0, 0xF7}}},
      {513, {}},
  };
  const unsigned char statusOfLength[] = {0, 0xFE, 0xC0, 0x90};
  for (const Case& c : cases) {
    std::vector<unsigned char> message(c.size);
    // Fills the bytes with 0, 1, 2 and so on; the status byte, or the SysEx framing bytes, then
    // overwrite the ends.
    std::iota(message.begin(), message.end(), static_cast<unsigned char>(0));
    if (c.size > 0 && c.size <= 3) message[0] = statusOfLength[c.size];
    if (c.size > 3) message.front() = 0xF0, message.back() = 0xF7;
    Receive(message);
    EXPECT_EQ(Drained(), c.delivered) << c.size << " bytes";
  }
}

// The test expects room for 32 short messages and 4 SysEx: of 40 notes only the first 32 arrive,
// and of SysEx sized 5 to 10 only sizes 5 to 8 arrive. All of them come before the block's own
// kBlock event, and once drained the queue takes messages again.
TEST_F(HostMidi, WhatArrivesWhileTheQueuesAreFullIsDroppedAndTheQueuesDrainBeforeTheBlock) {
  ASSERT_TRUE(host->CreateMidiPorts());
  for (int i = 0; i < 40; ++i) Receive({0x90, static_cast<unsigned char>(i), 100});
  for (int i = 0; i < 6; ++i) Receive(std::vector<unsigned char>(5 + i, 0xF0));
  // Only after this does a block record itself as kBlock, which the earlier tests never prepare.
  ASSERT_TRUE(host->Plug().PrepareProcessing(48000.0, 64));
  const std::vector<AppEvent> events = Drained();
  ASSERT_EQ(events.size(), 32u + 4u + 1u);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(events[static_cast<std::size_t>(i)], (AppEvent{AppEvent::kMidi, 0x90, i, 100}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(events[32u + static_cast<std::size_t>(i)].value, 5 + i);
  EXPECT_EQ(events.back(), (AppEvent{AppEvent::kBlock, 64}));
  Receive({0xB0, 7, 1});
  EXPECT_EQ(Drained().front(), (AppEvent{AppEvent::kMidi, 0xB0, 7, 1}));
}

TEST_F(HostMidi, TheCallbackTakesNothingOnceTheHostIsExiting) {
  ASSERT_TRUE(host->CreateMidiPorts());
  bool checked = false;
  // unique_ptr::reset clears its pointer before deleting the old object, so host.get() inside the
  // hook would return null; the raw pointer and user data are captured beforehand.
  StandaloneHost* exiting = host.get();
  void* ports = devices->midiIn->userData;
  devices->midiIn->onCancel = [this, exiting, ports, &checked] {  // the destructor, after it raised the flag
    const std::vector<unsigned char> note = {0x90, 60, 100}, sysEx(8, 0xF0);
    StandaloneHost::MidiInputCallback(0.0, note, ports);
    StandaloneHost::MidiInputCallback(0.0, sysEx, ports);
    plug->events.clear();
    exiting->Plug().ProcessFromHost(nullptr, nullptr, 64);
    EXPECT_TRUE(plug->events.empty());
    // Shows that the hook actually ran during destruction, so the empty check inside it was not
    // skipped.
    checked = true;
  };
  host.reset();
  EXPECT_TRUE(checked);
}

// The messages are built before the scope starts counting, and 40 rounds without a block overfill
// both queues, so the dropping path must also avoid allocating.
TEST_F(HostMidi, TheInputCallbackDoesNotAllocate) {
  ASSERT_TRUE(host->CreateMidiPorts());
  const std::vector<unsigned char> note = {0x90, 60, 100};
  const std::vector<unsigned char> sysEx(512, 0xF0);
  const orveltest::AllocationScope scope;
  for (int i = 0; i < 40; ++i) {
    StandaloneHost::MidiInputCallback(0.0, note, devices->midiIn->userData);
    StandaloneHost::MidiInputCallback(0.0, sysEx, devices->midiIn->userData);
  }
  EXPECT_EQ(scope.Count(), 0);
}

}  // namespace
