#include <gtest/gtest.h>

#include "DisplayText.h"
#include "FakePreferencesView.h"
#include "FileContents.h"
#include "HostFixture.h"
#include "IniDocument.h"
#include "PreferencesModel.h"

namespace {

using orveltest::Device;
using orveltest::FakeAudioState;
using orveltest::ReadAll;
using Items = std::vector<std::string>;

// The drivers as the driver list names them on this platform.
#ifdef _WIN32
const std::string kSystemSound = "DirectSound";
const std::string kLowLatency = "WASAPI";
#else
const std::string kSystemSound = "PulseAudio";
const std::string kLowLatency = "JACK";
#endif

// A PulseAudio driver with two devices and a JACK driver with one; two MIDI inputs, one output.
class Preferences : public ::testing::Test, public orveltest::HostFixture {
 protected:
  Preferences() {
    pulse = devices->Driver(kDriverSystemSound);
    pulse->devices = {{10, Device("card0:Built-in", 2, 2, true)}, {11, Device("card1:USB Box", 8, 8)}};
    jack = devices->Driver(kDriverLowLatency);
    jack->devices = {{20, Device("system", 2, 2, true)}, {21, Device("looper", 4, 6)}};
    devices->midiIn->ports = {"Keys", "Pads"};
    devices->midiOut->ports = {"Synth"};
  }

  // Starts the host as the program does: settings (changed by edit before the stream
  // starts), driver, devices, MIDI ports, stream.
  template <class Edit>
  void Start(Edit&& edit) {
    ASSERT_TRUE(host->Initialize());
    edit(host->Settings());
    host->SaveSettings();
    ASSERT_TRUE(host->ApplyAudioSettings());
  }
  void Start() {
    Start([](DeviceSettings&) {});
  }

  // Opens a new dialog on the host.
  void Open() {
    view = {};
    model = std::make_unique<PreferencesModel>(*host, view);
    view.Connect(*model);
    model->Open();
  }

  DeviceSettings& Settings() { return host->Settings(); }
  std::string Stored(const char* section, const char* key) const {
    return IniDocument(ReadAll(SettingsFile())).Get(section, key).value_or("(absent)");
  }

  std::shared_ptr<FakeAudioState> pulse;
  std::shared_ptr<FakeAudioState> jack;
  orveltest::FakePreferencesView view;
  std::unique_ptr<PreferencesModel> model;
};

TEST_F(Preferences, OpeningFillsEveryListAndSelectsTheCurrentSettings) {
  Start([](DeviceSettings& s) {
    s.mAudioInputDevice = s.mAudioOutputDevice = "USB Box";
    s.mMidiInputDevice = "Pads";
    s.mMidiOutputChannel = 16;
    s.mSampleRate = 48000;
    s.mBufferSize = 256;
  });
  Open();
  EXPECT_EQ(view[kDriverList].items, (Items{kSystemSound, kLowLatency}));
  EXPECT_EQ(view[kDriverList].selected, 0);
  EXPECT_EQ(view[kInputDeviceList].items, (Items{"Built-in", "USB Box"}));
  EXPECT_EQ(view[kInputDeviceList].selected, 1);
  EXPECT_TRUE(view[kInputDeviceList].enabled);
  EXPECT_FALSE(view.configEnabled);
  EXPECT_EQ(view[kOutputDeviceList].SelectedText(), "USB Box");
  EXPECT_EQ(view[kBufferSizeList].items,
            (Items{"32", "64", "96", "128", "192", "256", "512", "1024", "2048", "4096", "8192"}));
  EXPECT_EQ(view[kBufferSizeList].SelectedText(), "256");
  EXPECT_EQ(view[kSampleRateList].items, (Items{"44100", "48000"}));
  EXPECT_EQ(view[kSampleRateList].SelectedText(), "48000");
  EXPECT_EQ(view[kMidiInputList].items, (Items{"off", "Keys", "Pads"}));
  EXPECT_EQ(view[kMidiInputList].SelectedText(), "Pads");
  EXPECT_EQ(view[kMidiOutputList].items, (Items{"off", "Synth"}));
  EXPECT_EQ(view[kMidiOutputList].SelectedText(), "off");
  Items channels{"all"};
  for (int k = 1; k <= 16; ++k) channels.push_back(std::to_string(k));
  EXPECT_EQ(view[kMidiInputChannelList].items, channels);
  EXPECT_EQ(view[kMidiInputChannelList].SelectedText(), "all");
  EXPECT_EQ(view[kMidiOutputChannelList].SelectedText(), "16");
  EXPECT_EQ(host->SettingsBeforeDialog(), Settings());
}

TEST_F(Preferences, ChannelListsOfferOneLeftChannelFewerThanRightChannels) {
  struct Case {
    std::uint32_t channels;
    Items left, right;
  };
  const Case cases[] = {
      {0, {}, {}},
      {1, {}, {"1"}},
      {8, {"1", "2", "3", "4", "5", "6", "7"}, {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  for (const Case& c : cases) {
    MakeHost();
    // A device with only inputs of that count beside one with only outputs of that count.
    pulse->devices = {{1, Device("in", c.channels, 0)}, {2, Device("out", 0, c.channels)}};
    pulse->devices[0].second.isDefaultInput = pulse->devices[1].second.isDefaultOutput = true;
    ASSERT_TRUE(host->Initialize());
    Settings().mAudioInputDevice = "in";
    Settings().mAudioOutputDevice = "out";
    Open();
    EXPECT_EQ(view[kInputLeftList].items, c.left) << c.channels;
    EXPECT_EQ(view[kInputRightList].items, c.right) << c.channels;
    EXPECT_EQ(view[kOutputLeftList].items, c.left) << c.channels;
    EXPECT_EQ(view[kOutputRightList].items, c.right) << c.channels;
    // Stored channels 1 and 2: selected where the lists offer them.
    EXPECT_EQ(view[kInputLeftList].SelectedText(), c.left.empty() ? "" : "1") << c.channels;
    EXPECT_EQ(view[kInputRightList].SelectedText(), c.right.size() < 2 ? "" : "2") << c.channels;
  }
}

TEST_F(Preferences, ALeftChannelPickMovesTheRightChannelAndARightPickSnapsBack) {
  Start([](DeviceSettings& s) { s.mAudioInputDevice = s.mAudioOutputDevice = "USB Box"; });
  Open();
  const struct {
    EPreferencesList left, right;
    std::uint32_t DeviceSettings::*leftChannel;
    std::uint32_t DeviceSettings::*rightChannel;
  } pairs[] = {
      {kInputLeftList, kInputRightList, &DeviceSettings::mInputLeftChannel, &DeviceSettings::mInputRightChannel},
      {kOutputLeftList, kOutputRightList, &DeviceSettings::mOutputLeftChannel, &DeviceSettings::mOutputRightChannel},
  };
  for (const auto& pair : pairs) {
    view.Pick(pair.left, "3");
    EXPECT_EQ(Settings().*pair.leftChannel, 3u);
    EXPECT_EQ(Settings().*pair.rightChannel, 4u);
    EXPECT_EQ(view[pair.right].SelectedText(), "4");
    view.Pick(pair.right, "8");
    EXPECT_EQ(view[pair.right].SelectedText(), "4");
    EXPECT_EQ(Settings().*pair.rightChannel, 4u);
    view.lists[pair.right].Clear();  // nothing selected: the pick cannot be put back, nothing changes
    EXPECT_EQ(Settings().*pair.rightChannel, 4u);
  }
}

TEST_F(Preferences, TheSampleRatesAreThoseBothDevicesOffer) {
  pulse->devices[0].second.sampleRates = {44100, 48000};
  pulse->devices[1].second.sampleRates = {48000, 96000};
  Start([](DeviceSettings& s) { s.mAudioOutputDevice = "USB Box"; });
  EXPECT_EQ(Settings().mSampleRate, 48000u);  // the stream runs at the one rate both offer
  Settings().mSampleRate = 44100;
  Open();
  EXPECT_EQ(view[kSampleRateList].items, Items{"48000"});
  EXPECT_EQ(view[kSampleRateList].selected, -1);  // 44100 is not offered: opening leaves the setting
  EXPECT_EQ(Settings().mSampleRate, 44100u);
  view.Pick(kSampleRateList, "48000");
  EXPECT_EQ(Settings().mSampleRate, 48000u);

  // No input device: no common rate, and the input channel lists are left as they were.
  pulse->devices = {{11, Device("card1:USB Box", 0, 8)}};
  view.Pick(kDriverList, kLowLatency);
  view.Pick(kDriverList, kSystemSound);
  EXPECT_TRUE(view[kInputDeviceList].items.empty());
  EXPECT_TRUE(view[kSampleRateList].items.empty());
  EXPECT_EQ(view[kInputRightList].items, (Items{"1", "2"}));  // those of JACK's "system"
}

TEST_F(Preferences, ADriverSwitchRemakesTheDriverAndRefillsTheListsWithTheFirstDevices) {
  Start([](DeviceSettings& s) {
    s.mAudioInputDevice = s.mAudioOutputDevice = "USB Box";
    s.mInputLeftChannel = 5;
    s.mInputRightChannel = 6;
    s.mOutputLeftChannel = 7;
    s.mOutputRightChannel = 8;
    s.mBufferSize = 1024;
  });
  ASSERT_TRUE(pulse->running);
  Open();
  view.Pick(kDriverList, kLowLatency);
  EXPECT_FALSE(pulse->open);  // the stream closed with the old driver
  EXPECT_FALSE(host->IsAudioRunning());
  EXPECT_EQ(Settings().mDriverType, kDriverLowLatency);
  EXPECT_EQ(Settings().mAudioInputDevice, "system");
  EXPECT_EQ(Settings().mAudioOutputDevice, "system");
  EXPECT_EQ(Settings().mOutputLeftChannel, 1u);
  EXPECT_EQ(Settings().mOutputRightChannel, 2u);
  EXPECT_EQ(Settings().mInputLeftChannel, 5u);  // the input channels stay
  EXPECT_EQ(view[kInputDeviceList].items, (Items{"system", "looper"}));
  EXPECT_EQ(view[kBufferSizeList].items.size(), 11u);
  EXPECT_EQ(view[kBufferSizeList].SelectedText(), "1024");
  EXPECT_FALSE(view[kInputDeviceList].enabled);
  EXPECT_TRUE(view.configEnabled);

  // Under JACK the input list shows the output choice and cannot be changed itself.
  view.Pick(kOutputDeviceList, "looper");
  EXPECT_EQ(Settings().mAudioOutputDevice, "looper");
  EXPECT_EQ(view[kInputDeviceList].SelectedText(), "looper");
  EXPECT_EQ(view[kOutputRightList].items.size(), 6u);
  EXPECT_EQ(Settings().mAudioInputDevice, "system");  // JACK finds its input by the output's name

  view.Pick(kDriverList, kSystemSound);
  EXPECT_TRUE(view[kInputDeviceList].enabled);
  EXPECT_FALSE(view.configEnabled);
  EXPECT_EQ(Settings().mAudioOutputDevice, "Built-in");
}

TEST_F(Preferences, ADriverOrDevicePickWhoseDevicesLackTheStoredRateTakesTheNearestOfferedOne) {
  for (auto& device : jack->devices) device.second.sampleRates = {48000};  // a server at 48 kHz
  pulse->devices[1].second.sampleRates = {32000, 44100};
  Start();
  ASSERT_EQ(Settings().mSampleRate, 44100u);
  Open();
  view.Pick(kDriverList, kLowLatency);
  EXPECT_EQ(Settings().mSampleRate, 48000u);
  EXPECT_EQ(view[kSampleRateList].SelectedText(), "48000");
  model->Ok();
  EXPECT_TRUE(host->IsAudioRunning());
  EXPECT_EQ(jack->opened.back().sampleRate, 48000u);

  // A rate the devices offer stands.
  Open();
  view.Pick(kDriverList, kSystemSound);
  EXPECT_EQ(Settings().mSampleRate, 48000u);  // "Built-in" offers 44100 and 48000
  EXPECT_EQ(view[kSampleRateList].SelectedText(), "48000");
  view.Pick(kOutputDeviceList, "USB Box");  // with the input "Built-in", only 44100 is common
  EXPECT_EQ(Settings().mSampleRate, 44100u);
  EXPECT_EQ(view[kSampleRateList].SelectedText(), "44100");
}

TEST_F(Preferences, ADeviceIsSelectedByItsLastMatchingNameAndAPickResetsItsChannels) {
  pulse->devices.push_back({12, Device("card2:USB Box", 4, 0)});
  Start([](DeviceSettings& s) {
    s.mAudioInputDevice = "USB Box";
    s.mInputLeftChannel = 3;
    s.mInputRightChannel = 4;
  });
  Open();
  EXPECT_EQ(view[kInputDeviceList].items, (Items{"Built-in", "USB Box", "USB Box"}));
  EXPECT_EQ(view[kInputDeviceList].selected, 2);
  EXPECT_EQ(view[kInputRightList].items.size(), 4u);  // the later device's channels
  view.Pick(kInputDeviceList, "Built-in");
  EXPECT_EQ(Settings().mAudioInputDevice, "Built-in");
  EXPECT_EQ(Settings().mInputLeftChannel, 1u);
  EXPECT_EQ(Settings().mInputRightChannel, 2u);
  EXPECT_EQ(view[kInputRightList].items.size(), 2u);
}

TEST_F(Preferences, BufferSizeAndMidiChannelPicksGoIntoTheSettings) {
  Start();
  Open();
  view.Pick(kBufferSizeList, "96");
  view.Pick(kMidiInputChannelList, "1");
  view.Pick(kMidiOutputChannelList, "16");
  EXPECT_EQ(Settings().mBufferSize, 96u);
  EXPECT_EQ(Settings().mMidiInputChannel, 1u);
  EXPECT_EQ(Settings().mMidiOutputChannel, 16u);
}

TEST_F(Preferences, MidiPortsSwitchAtOnceAndAChosenPortThatIsNotThereStaysTheChoice) {
  // A port unplugged since it was chosen, and a name in another case than the port's.
  Start([](DeviceSettings& s) {
    s.mMidiInputDevice = "Old Keys";
    s.mMidiOutputDevice = "synth";
  });
  Open();
  EXPECT_EQ(view[kMidiInputList].items, (Items{"off", "Keys", "Pads", "Old Keys (not found)"}));
  EXPECT_EQ(view[kMidiInputList].SelectedText(), "Old Keys (not found)");
  EXPECT_EQ(view[kMidiOutputList].items, (Items{"off", "Synth", "synth (not found)"}));
  EXPECT_EQ(view[kMidiOutputList].SelectedText(), "synth (not found)");
  model->Ok();
  EXPECT_EQ(Settings().mMidiInputDevice, "Old Keys");
  EXPECT_EQ(Settings().mMidiOutputDevice, "synth");
  EXPECT_EQ(Stored("midi", "indev"), "Old Keys");
  EXPECT_EQ(Stored("midi", "outdev"), "synth");

  Open();
  view.Pick(kMidiInputList, "Pads");
  EXPECT_EQ(Settings().mMidiInputDevice, "Pads");
  EXPECT_EQ(devices->midiIn->openPort, 1u);
  view.Pick(kMidiOutputList, "Synth");
  EXPECT_EQ(devices->midiOut->openPort, 0u);

  // A port gone since the dialog listed it: the pick stands, closed, and nothing is saved.
  view.Pick(kMidiInputList, "off");
  devices->midiIn->ports = {"Keys"};
  const std::uint64_t saves = host->SettingsSaves();
  ::testing::internal::CaptureStderr();
  view.Pick(kMidiInputList, "Pads");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("\"Pads\""), std::string::npos);
  EXPECT_EQ(Settings().mMidiInputDevice, "Pads");
  EXPECT_EQ(host->SettingsSaves(), saves);
  EXPECT_FALSE(devices->midiIn->openPort);
  EXPECT_EQ(view[kMidiInputList].SelectedText(), "Pads");

  // Back before OK: OK opens it.
  devices->midiIn->ports = {"Keys", "Pads"};
  model->Ok();
  EXPECT_EQ(devices->midiIn->openPort, 1u);
}

TEST_F(Preferences, AfterTheMidiServerRestartsTheChosenPortsOpenAgainAtOpeningApplyOrOk) {
  enum { kOpening, kApply, kOk };
  for (const int occasion : {kOpening, kApply, kOk}) {
    MakeHost();
    devices->midiIn->ports = {"Keys", "Pads"};
    Start([](DeviceSettings& s) {
      s.mMidiInputDevice = "Keys";
      s.mMidiOutputDevice = "Synth";
    });
    Open();
    ASSERT_EQ(devices->midiIn->openPort, 0u);
    ASSERT_EQ(devices->midiOut->openPort, 0u);
    const int made = devices->midiObjectsMade;

    // The server ends and comes back with one more port: the MIDI objects are lost.
    devices->midiIn->EndServer();
    devices->midiOut->EndServer();
    devices->midiIn->ports = {"Drums", "Keys", "Pads"};
    if (occasion == kOpening) Open();
    if (occasion == kApply) model->Apply();
    if (occasion == kOk) model->Ok();
    EXPECT_EQ(devices->midiObjectsMade, made + 2) << occasion;
    EXPECT_EQ(devices->midiIn->openPort, 1u) << occasion;
    EXPECT_EQ(devices->midiOut->openPort, 0u) << occasion;
    EXPECT_EQ(devices->midiIn->callback, StandaloneHost::MidiInputCallback) << occasion;
    EXPECT_EQ(Settings().mMidiInputDevice, "Keys") << occasion;
    EXPECT_EQ(Stored("midi", "indev"), "Keys") << occasion;
  }

  // The lists of the dialog opened after the restart hold the ports there now, and a pick
  // among them opens it and is kept.
  Open();
  EXPECT_EQ(view[kMidiInputList].items, (Items{"off", "Drums", "Keys", "Pads"}));
  view.Pick(kMidiInputList, "Pads");
  EXPECT_EQ(Settings().mMidiInputDevice, "Pads");
  EXPECT_EQ(devices->midiIn->openPort, 2u);

  // Another opening with nothing changed makes nothing anew and leaves the open ports alone.
  const int made = devices->midiObjectsMade;
  const int closes = devices->midiIn->closes;
  Open();
  EXPECT_EQ(devices->midiObjectsMade, made);
  EXPECT_EQ(devices->midiIn->closes, closes);
}

TEST_F(Preferences, NamesShowAsValidUtf8ButAreStoredAndMatchedAsTheDeviceGaveThem) {
  const std::string latin1 = "card2:Caf\xE9";  // not UTF-8
  pulse->devices.push_back({12, Device(latin1, 2, 2)});
  devices->midiIn->ports = {"Keys", "M\xFC" "ller"};
  Start([&](DeviceSettings& s) { s.mAudioOutputDevice = "Caf\xE9"; });
  Open();
  EXPECT_EQ(view[kOutputDeviceList].items.back(), "Caf\xEF\xBF\xBD");
  EXPECT_EQ(view[kOutputDeviceList].selected, 2);
  view.Pick(kInputDeviceList, "Caf\xEF\xBF\xBD");
  EXPECT_EQ(Settings().mAudioInputDevice, "Caf\xE9");
  view.Pick(kMidiInputList, "M\xEF\xBF\xBDller");
  EXPECT_EQ(Settings().mMidiInputDevice, "M\xFCller");
  EXPECT_EQ(devices->midiIn->openPort, 1u);
}

TEST_F(Preferences, DisplayTextReplacesEveryIllFormedByteAndKeepsValidUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},         // é t é
      {"\xF0\x9F\x8E\xB9", "\xF0\x9F\x8E\xB9"},           // a four-byte sequence
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},                 // a byte that never starts one
      {"\xC3", "\xEF\xBF\xBD"},                           // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},           // overlong
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {std::string("a\0b", 3), "a\xEF\xBF\xBD" "b"},
  };
  for (const auto& [bytes, shown] : cases) EXPECT_EQ(DisplayText(bytes), shown);
}

TEST_F(Preferences, NoHandlerRunsWhileTheModelFillsOrPutsBackAList) {
  // Stored values that a handler run by the fills would overwrite: a device the list does not
  // hold (position 0 is shown), channels that differ from 1 and 2, a MIDI port.
  Start([](DeviceSettings& s) {
    s.mAudioOutputDevice = "USB Box";
    s.mOutputLeftChannel = 3;
    s.mOutputRightChannel = 4;
    s.mMidiInputDevice = "Keys";
  });
  Settings().mAudioInputDevice = "Gone";
  ASSERT_TRUE(host->SelectMidiPort(StandaloneHost::kMidiInput, "Keys"));  // open, as after a start with it
  const DeviceSettings before = Settings();
  const int midiCloses = devices->midiIn->closes;
  const std::uint64_t saves = host->SettingsSaves();
  const int audioObjects = devices->audioObjectsMade;
  Open();
  EXPECT_GT(view[kInputDeviceList].changes + view[kOutputLeftList].changes + view[kMidiInputList].changes, 0);
  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(devices->midiIn->closes, midiCloses);
  EXPECT_EQ(host->SettingsSaves(), saves);
  EXPECT_EQ(devices->audioObjectsMade, audioObjects);
  EXPECT_TRUE(host->IsAudioRunning());
}

TEST_F(Preferences, AChangeReportWithNothingSelectedChangesNothing) {
  Start();
  Open();
  view.Pick(kMidiInputList, "Keys");
  const DeviceSettings before = Settings();
  for (int list = 0; list < kNumPreferencesLists; ++list) {
    view.lists[static_cast<std::size_t>(list)].selected = -1;
    model->OnSelectionChanged(static_cast<EPreferencesList>(list));
  }
  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(devices->midiIn->openPort, 0u);
  EXPECT_TRUE(host->IsAudioRunning());
}

TEST_F(Preferences, AStoredDriverOfNeitherKindSelectsNoDriverAndLeavesTheInputListEnabled) {
  std::filesystem::create_directories(SettingsFile().parent_path());
  ASSERT_TRUE(orveltest::WriteAll(SettingsFile(), "[audio]\r\ndriver=2\r\n"));
  ASSERT_TRUE(host->Initialize());
  Open();
  EXPECT_EQ(view[kDriverList].selected, -1);
  EXPECT_TRUE(view[kInputDeviceList].enabled);
  EXPECT_FALSE(view.configEnabled);
  EXPECT_TRUE(view[kOutputDeviceList].items.empty());
  view.Pick(kDriverList, kSystemSound);
  EXPECT_EQ(Settings().mDriverType, kDriverSystemSound);
  EXPECT_EQ(view[kOutputDeviceList].items, (Items{"Built-in", "USB Box"}));
}

TEST_F(Preferences, WithoutMidiObjectsTheMidiListsStayEmptyAndTheDialogStillWorks) {
  devices->failMidiOut = true;
  Start([](DeviceSettings& s) { s.mMidiInputDevice = "Keys"; });
  Open();
  EXPECT_FALSE(model->FillMidiControls());
  for (const EPreferencesList list : {kMidiInputList, kMidiOutputList, kMidiInputChannelList, kMidiOutputChannelList})
    EXPECT_TRUE(view[list].items.empty()) << list;
  EXPECT_EQ(Settings().mMidiInputDevice, "Keys");  // nothing to check it against: it stays
  view.Pick(kBufferSizeList, "64");
  model->Ok();
  EXPECT_EQ(pulse->opened.size(), 2u);
}

// --- OK, Apply and Cancel ---

TEST_F(Preferences, OkRestartsTheStreamOnlyWhenTheSettingsDifferFromThoseItRunsWith) {
  Start();
  Open();
  model->Ok();
  EXPECT_EQ(pulse->opened.size(), 1u);

  Open();
  view.Pick(kMidiInputChannelList, "3");  // no audio field, but the settings differ
  model->Ok();
  EXPECT_EQ(pulse->opened.size(), 2u);
  EXPECT_EQ(host->RunningSettings(), Settings());

  Open();
  view.Pick(kBufferSizeList, "128");
  model->Apply();
  EXPECT_EQ(pulse->opened.size(), 3u);
  model->Ok();  // Apply ran these settings already
  EXPECT_EQ(pulse->opened.size(), 3u);
  EXPECT_EQ(host->RunningSettings().mBufferSize, 128u);
}

TEST_F(Preferences, OkStartsAStreamThatHasEndedEvenWithTheSettingsItRanWith) {
  Start();
  Open();
  model->Ok();  // unchanged, running: nothing to do
  EXPECT_EQ(pulse->opened.size(), 1u);

  pulse->ended(pulse->userData);  // the sound server went away
  posted.Run();
  ASSERT_FALSE(host->IsAudioRunning());
  ASSERT_EQ(Settings(), host->RunningSettings());
  Open();
  model->Ok();
  EXPECT_EQ(pulse->opened.size(), 2u);
  EXPECT_TRUE(host->IsAudioRunning());
}

TEST_F(Preferences, WithNoStreamRunningOpeningApplyAndOkFindTheDevicesAsTheyAreNow) {
  using Devices = std::vector<std::pair<std::uint32_t, AudioDeviceInfo>>;
  const auto server = [](std::uint32_t rate) {
    AudioDeviceInfo device = Device("system", 2, 2, true);
    device.sampleRates = {rate};
    return device;
  };
  const Devices twoCards = {{10, Device("card0:Built-in", 2, 2, true)}, {11, Device("card1:USB Box", 8, 8)}};
  struct Case {
    const char* what;
    Devices atStart, later;
    const char* storedOutput;
    Items listed;                // the output list of a dialog opened later
    bool plays;                  // after Apply or OK
    std::uint32_t output, rate;  // what the stream then runs on, and what the settings hold
    const char* outputName;
  };
  const Case cases[] = {
      {"a server started after the program", {}, {{30, server(48000)}}, "Default Device", {"system"}, true, 30, 48000,
       "system"},
      {"a server back at another rate", {{30, server(48000)}}, {{30, server(96000)}}, "Default Device", {"system"}, true,
       30, 96000, "system"},
      {"a server back without the stored output", twoCards, {twoCards[0]}, "USB Box", {"Built-in"}, true, 10, 48000,
       "Built-in"},
      {"still no server", {}, {}, "Default Device", {}, false, 0, 48000, "Default Device"},
  };
  for (const bool apply : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (apply ? ", Apply" : ", OK");
      MakeHost();
      std::vector<std::string> messages;
      host->SetMessageFunc([&](const std::string& text, const std::string&) { messages.push_back(text); });
      pulse->devices = c.atStart;
      ASSERT_TRUE(host->Initialize());
      Settings().mSampleRate = 48000;
      Settings().mAudioInputDevice = "Default Device";
      Settings().mAudioOutputDevice = c.storedOutput;
      if (host->ApplyAudioSettings()) {
        pulse->ended(pulse->userData);  // the server goes away
        posted.Run();
      }
      ASSERT_FALSE(host->IsAudioRunning()) << what;
      ASSERT_EQ(messages.size(), 1u) << what;

      pulse->devices = c.later;
      Open();
      EXPECT_EQ(view[kOutputDeviceList].items, c.listed) << what;
      const std::size_t opened = pulse->opened.size();
      if (apply)
        model->Apply();
      else
        model->Ok();
      EXPECT_EQ(host->IsAudioRunning(), c.plays) << what;
      EXPECT_EQ(messages.size(), c.plays ? 1u : 2u) << what;  // the box only when no stream opens
      if (c.plays) {
        ASSERT_EQ(pulse->opened.size(), opened + 1) << what;
        EXPECT_EQ(pulse->opened.back().outputDevice, c.output) << what;
        EXPECT_EQ(pulse->opened.back().sampleRate, c.rate) << what;
      }
      EXPECT_EQ(Settings().mAudioOutputDevice, c.outputName) << what;
      EXPECT_EQ(Settings().mSampleRate, c.rate) << what;
      if (c.plays) {
        EXPECT_EQ(Stored("audio", "outdev"), c.outputName) << what;
        EXPECT_EQ(Stored("audio", "sr"), std::to_string(c.rate)) << what;
      }
      if (apply && c.plays) {  // the dialog shows what runs
        EXPECT_EQ(view[kOutputDeviceList].SelectedText(), c.outputName) << what;
        EXPECT_EQ(view[kSampleRateList].SelectedText(), std::to_string(c.rate)) << what;
      }
    }
  }
}

TEST_F(Preferences, ADriverSwitchedAwayAndBackLeavesTheAudioRunningAfterOkOrCancel) {
  for (const bool ok : {true, false}) {
    MakeHost();
    Start();
    Open();
    view.Pick(kDriverList, kLowLatency);
    view.Pick(kDriverList, kSystemSound);
    ASSERT_EQ(Settings(), host->RunningSettings());  // every field as at the last start
    ASSERT_FALSE(host->IsAudioRunning());
    if (ok)
      model->Ok();
    else
      model->Cancel();
    EXPECT_TRUE(host->IsAudioRunning()) << (ok ? "OK" : "Cancel");
    EXPECT_TRUE(pulse->running);
  }
}

TEST_F(Preferences, CancelPutsTheOpeningSettingsBackAndRestartsTheAudioWithThem) {
  Start([](DeviceSettings& s) { s.mBufferSize = 256; });
  const std::string file = ReadAll(SettingsFile());
  const DeviceSettings opening = Settings();
  Open();
  view.Pick(kBufferSizeList, "2048");
  view.Pick(kOutputDeviceList, "USB Box");
  model->Apply();
  ASSERT_EQ(pulse->opened.back().outputDevice, 11u);
  const int objects = devices->audioObjectsMade;
  model->Cancel();
  EXPECT_EQ(Settings(), opening);
  EXPECT_EQ(devices->audioObjectsMade, objects + 1);  // the driver was made anew
  EXPECT_TRUE(host->IsAudioRunning());
  EXPECT_EQ(pulse->opened.back().outputDevice, 10u);
  EXPECT_EQ(host->RunningSettings(), opening);
  EXPECT_EQ(ReadAll(SettingsFile()), file);  // Cancel writes nothing of its own

  // Nothing changed: nothing is remade or restarted.
  Open();
  const std::size_t starts = pulse->opened.size();
  model->Cancel();
  EXPECT_EQ(devices->audioObjectsMade, objects + 1);
  EXPECT_EQ(pulse->opened.size(), starts);
}

TEST_F(Preferences, CancelAfterApplyAndAChangeUndoneRestartsWithTheOpeningSettings) {
  Start();
  Open();
  view.Pick(kBufferSizeList, "64");
  model->Apply();
  view.Pick(kBufferSizeList, "512");
  model->Cancel();
  EXPECT_EQ(host->RunningSettings().mBufferSize, 512u);
  EXPECT_TRUE(host->IsAudioRunning());
}

TEST_F(Preferences, CancelWritesTheRestoredSettingsBackWhenTheFileWasWrittenMeanwhile) {
  Start();
  Open();
  view.Pick(kBufferSizeList, "4096");
  view.Pick(kOutputDeviceList, "USB Box");
  // The server goes away and comes back without "USB Box": Apply falls back to the default
  // output and saves that with the buffer size of the moment.
  pulse->ended(pulse->userData);
  posted.Run();
  pulse->devices.pop_back();
  model->Apply();
  ASSERT_EQ(Stored("audio", "buffer"), "4096");
  ASSERT_EQ(Stored("audio", "outdev"), "Built-in");
  model->Cancel();
  EXPECT_EQ(Stored("audio", "buffer"), "512");
  EXPECT_EQ(Stored("audio", "outdev"), "Built-in");
  EXPECT_TRUE(host->IsAudioRunning());
}

TEST_F(Preferences, WithoutAStreamAtOpeningCancelLeavesTheAudioAloneAndOkOrApplyTryAgain) {
  pulse->failStart = true;
  ASSERT_TRUE(host->Initialize());
  ASSERT_FALSE(host->ApplyAudioSettings());
  Open();
  model->Cancel();
  EXPECT_EQ(pulse->opened.size(), 1u);

  pulse->failStart = false;
  Open();
  model->Ok();  // the settings differ from those of a stream that never ran
  EXPECT_TRUE(host->IsAudioRunning());

  host->CloseAudio();  // no stream at opening
  Open();
  model->Apply();
  EXPECT_TRUE(host->IsAudioRunning());
}

}  // namespace
