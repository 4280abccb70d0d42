#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

#include "AllocationCounter.h"
#include "AudioFade.h"
#include "FileContents.h"
#include "HostFixture.h"
#include "IniDocument.h"
#include "OrvelNormalizer.h"

namespace {

using orveltest::Device;
using orveltest::FakeAudioState;
using orveltest::HostFixture;

constexpr double kNotWritten = std::numeric_limits<double>::quiet_NaN();

// Two channels of one callback.
struct Callback {
  std::vector<double> input, output;
};

class AudioHost : public ::testing::Test, public HostFixture {
 protected:
  AudioHost() {
    driver = devices->Driver(kDriverSystemSound);
    driver->devices = {{0, Device("Built-in", 2, 2, true)}};
    host->SetMessageFunc([this](const std::string& text, const std::string& caption) {
      messages.push_back(caption + ": " + text);
    });
  }

  // Settings file, driver, devices and stream, as the program starts them.
  bool Start() {
    host->LoadSettings();
    host->CreateAudioDriver();
    host->ProbeAudioDevices();
    return host->ApplyAudioSettings();
  }

  // One callback of n frames on the open stream, the input filled with value.
  Callback Run(std::uint32_t n, double value = 0.5) {
    Callback c{std::vector<double>(2 * n, value), std::vector<double>(2 * n, kNotWritten)};
    EXPECT_EQ(driver->callback(c.output.data(), c.input.data(), n, 0.0, 0, driver->userData), 0);
    return c;
  }

  std::shared_ptr<FakeAudioState> driver;
  std::vector<std::string> messages;
};

TEST_F(AudioHost, BlocksFollowA64FrameGridWhateverTheCallbackSizeAndFillEveryFrame) {
  struct Case {
    std::uint32_t frames;
    std::vector<int> blocks;  // over three callbacks
  };
  const Case cases[] = {
      {512, std::vector<int>(24, 64)},
      {64, {64, 64, 64}},
      {32, {32, 32, 32}},
      {96, {64, 32, 32, 64, 64, 32}},
      {100, {64, 36, 28, 64, 8, 56, 44}},
  };
  for (const Case& c : cases) {
    MakeHost();
    host->Settings().mBufferSize = c.frames;
    ASSERT_TRUE(Start()) << c.frames;
    for (int i = 0; i < 3; ++i) {
      const Callback callback = Run(c.frames);
      for (std::size_t k = 0; k < callback.output.size(); ++k) {
        const std::size_t frame = k % c.frames;
        const double expected = i == 0 ? static_cast<double>(frame) / c.frames : 1.0;  // the first fades in
        ASSERT_EQ(callback.output[k], expected) << c.frames << " frames, callback " << i << ", sample " << k;
      }
    }
    EXPECT_EQ(plug->BlockFrames(), c.blocks) << c.frames;
  }
}

TEST_F(AudioHost, TheFirstCallbackFadesItsInputAndOutputInLinearly) {
  ASSERT_TRUE(Start());
  const Callback first = Run(512);
  ASSERT_EQ(plug->leftInput.size(), 512u);
  for (std::size_t i = 0; i < 512; ++i) {
    ASSERT_EQ(plug->leftInput[i], 0.5 * (static_cast<double>(i) / 512.0)) << i;
    ASSERT_EQ(first.output[i], static_cast<double>(i) / 512.0) << i;
    ASSERT_EQ(first.output[512 + i], static_cast<double>(i) / 512.0) << i;
  }
  Run(512);
  EXPECT_EQ(plug->leftInput[512], 0.5);
  EXPECT_EQ(plug->leftInput.back(), 0.5);
}

TEST(LinearFade, ExactFactorsPerChannel) {
  std::vector<double> buffer(8, 2.0);  // two channels of four frames
  ApplyLinearFade(buffer.data(), 2, 4, false);
  EXPECT_EQ(buffer, (std::vector<double>{0.0, 0.5, 1.0, 1.5, 0.0, 0.5, 1.0, 1.5}));
  buffer.assign(8, 2.0);
  ApplyLinearFade(buffer.data(), 2, 4, true);
  EXPECT_EQ(buffer, (std::vector<double>{1.5, 1.0, 0.5, 0.0, 1.5, 1.0, 0.5, 0.0}));
  ApplyLinearFade(buffer.data(), 2, 0, true);
  ApplyLinearFade(nullptr, 2, 4, true);
  EXPECT_EQ(buffer[0], 1.5);
}

TEST(LinearFade, TheCloseWaitsThreeBufferTimesWithinItsBounds) {
  struct Case {
    std::uint32_t frames;
    double rate;
    std::int64_t ms;
  };
  const Case cases[] = {
      {512, 44100.0, 100}, {4096, 44100.0, 279}, {8192, 48000.0, 512}, {8192, 8000.0, 1000}, {512, 0.0, 1000},
  };
  for (const Case& c : cases) EXPECT_EQ(FadeOutWaitLimit(c.frames, c.rate).count(), c.ms) << c.frames << " at " << c.rate;
}

TEST_F(AudioHost, ADriverThatStopsCallingBackCannotHangTheClose) {
  ASSERT_TRUE(Start());
  Run(512);
  ASSERT_TRUE(host->IsAudioRunning());
  host->CloseAudio();  // no callback comes to play the fade-out
  EXPECT_EQ(driver->aborts, 1);
  EXPECT_EQ(driver->closes, 1);
  EXPECT_FALSE(host->IsAudioRunning());
  host->CloseAudio();  // nothing open: nothing to do
  EXPECT_EQ(driver->closes, 1);
}

TEST_F(AudioHost, AStreamStartsFromAResetPlugInWithItsChannelsAndTheStoredFormat) {
  driver->chosenBufferFrames = 256;
  host->Settings().mSampleRate = 48000;
  host->Settings().mBufferSize = 100;
  ASSERT_TRUE(Start());
  ASSERT_EQ(driver->opened.size(), 1u);
  const AudioStreamRequest& request = driver->opened[0];
  EXPECT_EQ(request.outputChannels, 2u);
  EXPECT_EQ(request.inputChannels, 2u);
  EXPECT_EQ(request.sampleRate, 48000u);
  EXPECT_EQ(host->StreamBufferFrames(), 256u);
  EXPECT_EQ(plug->resets, 1);
  EXPECT_EQ(plug->resetBlockSize, 64);
  EXPECT_EQ(plug->resetSampleRate, 48000.0);
  EXPECT_EQ(host->RunningSettings(), host->Settings());
}

TEST_F(AudioHost, AFailedOpenOrStartWarnsAndLeavesTheRunningSettingsAndNoRunningStream) {
  ASSERT_TRUE(Start());
  const DeviceSettings running = host->RunningSettings();
  host->Settings().mBufferSize = 1024;
  driver->failStart = true;
  EXPECT_FALSE(host->ApplyAudioSettings());
  EXPECT_FALSE(driver->open);  // what opened is closed again at once
  EXPECT_EQ(driver->closes, 2);
  EXPECT_FALSE(host->IsAudioRunning());
  driver->failStart = false;
  driver->failOpen = true;
  EXPECT_FALSE(host->ApplyAudioSettings());
  EXPECT_FALSE(driver->open);
  EXPECT_EQ(host->RunningSettings(), running);
  EXPECT_EQ(messages, std::vector<std::string>(2, "Error: Please check the audio settings"));
}

TEST_F(AudioHost, AStreamThatEndsOnItsOwnStopsAtOnceAndIsClosedAndReportedOnceOnTheUserInterfaceThread) {
  ASSERT_TRUE(Start());
  Run(512);
  std::thread library([this] {  // a library notices the end on a thread of its own, maybe twice
    driver->ended(driver->userData);
    driver->ended(driver->userData);
  });
  library.join();
  EXPECT_FALSE(host->IsAudioRunning());
  const std::size_t processed = plug->leftInput.size();
  Callback after{std::vector<double>(1024, 0.5), std::vector<double>(1024, kNotWritten)};
  EXPECT_EQ(driver->callback(after.output.data(), after.input.data(), 512, 0.0, 0, driver->userData), kStreamAbort);
  EXPECT_EQ(after.output, std::vector<double>(1024, 0.0));
  EXPECT_EQ(plug->leftInput.size(), processed);  // the plug-in is not called any more
  EXPECT_TRUE(messages.empty());  // nothing is shown from the library's thread
  EXPECT_TRUE(driver->open);

  EXPECT_EQ(posted.Run(), 1u);
  EXPECT_FALSE(driver->open);
  EXPECT_EQ(messages, std::vector<std::string>{"Error: Please check the audio settings"});
  host->HandleStreamEnd();  // once only
  EXPECT_EQ(messages.size(), 1u);

  // "Apply" starts a new stream, whose own end is reported again.
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_TRUE(host->IsAudioRunning());
  EXPECT_EQ(Run(512).output[511], 511.0 / 512.0);  // a new stream fades in
  driver->ended(driver->userData);
  EXPECT_EQ(posted.Run(), 1u);
  EXPECT_EQ(messages.size(), 2u);
}

TEST_F(AudioHost, AnEndReportedForAStreamClosedMeanwhileOrAHostGoneChangesNothing) {
  ASSERT_TRUE(Start());
  driver->ended(driver->userData);
  host->CloseAudio();  // closed by the user before the posted task ran
  EXPECT_EQ(posted.Run(), 1u);
  EXPECT_TRUE(messages.empty());

  ASSERT_TRUE(host->ApplyAudioSettings());
  driver->ended(driver->userData);
  MakeHost();  // the old host shuts down before its task runs
  EXPECT_EQ(posted.Run(), 1u);
  EXPECT_TRUE(messages.empty());
}

TEST_F(AudioHost, TheStoredRateIsKeptWhenTheDevicesOfferItElseTheNearestOfferedRateRunsAndIsSaved) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> inputRates, outputRates;
    std::uint32_t stored, expected;
  };
  const Case cases[] = {
      {"offered", {44100, 48000}, {44100, 48000}, 44100, 44100},
      {"a JACK server at 48 kHz", {48000}, {48000}, 44100, 48000},
      {"the nearest of several", {22050, 44100, 96000}, {22050, 44100, 96000}, 88200, 96000},
      {"the lower of two equally near", {44100, 48000}, {44100, 48000}, 46050, 44100},
      {"only the rates both devices offer", {48000, 96000}, {44100, 48000}, 96000, 48000},
      {"no rates known: the stored one is tried", {}, {}, 12345, 12345},
      {"no common rate: the stored one is tried", {44100}, {48000}, 96000, 96000},
  };
  for (const Case& c : cases) {
    MakeHost();
    driver->devices = {{0, Device("In", 2, 0, true)}, {1, Device("Out", 0, 2, true)}};
    driver->devices[0].second.sampleRates = c.inputRates;
    driver->devices[1].second.sampleRates = c.outputRates;
    driver->opened.clear();
    host->LoadSettings();
    host->Settings().mAudioInputDevice = "In";
    host->Settings().mAudioOutputDevice = "Out";
    host->Settings().mSampleRate = c.stored;
    host->SaveSettings();
    const std::uint64_t saves = host->SettingsSaves();
    host->CreateAudioDriver();
    host->ProbeAudioDevices();
    ASSERT_TRUE(host->ApplyAudioSettings()) << c.what;
    ASSERT_EQ(driver->opened.size(), 1u) << c.what;
    EXPECT_EQ(driver->opened[0].sampleRate, c.expected) << c.what;
    EXPECT_EQ(host->Settings().mSampleRate, c.expected) << c.what;
    EXPECT_EQ(host->RunningSettings().mSampleRate, c.expected) << c.what;
    EXPECT_EQ(plug->resetSampleRate, static_cast<double>(c.expected)) << c.what;
    EXPECT_EQ(host->SettingsSaves(), saves + (c.expected != c.stored ? 1 : 0)) << c.what;
    EXPECT_EQ(IniDocument(orveltest::ReadAll(SettingsFile())).Get("audio", "sr"), std::to_string(c.expected))
        << c.what;
  }
}

TEST(AudioDeviceLookup, StoredDevicesFallBackToTheDefaultsAndAreSavedOnce) {
  struct Case {
    const char* what;
    std::uint32_t driverType;
    const char* input;
    const char* output;
    bool defaultsMarked;
    std::optional<std::uint32_t> openedInput, openedOutput;
    const char* inputAfter;
    const char* outputAfter;
  };
  const Case cases[] = {
      {"both found", kDriverSystemSound, " Mic", "Speakers", true, 1, 2, " Mic", "Speakers"},
      {"the first of two equal names", kDriverSystemSound, "Twin", "Twin", true, 3, 3, "Twin", "Twin"},
      {"a name after its colon, blank kept", kDriverSystemSound, "Mic", "Speakers", true, 0, 2, "Default Sink",
       "Speakers"},
      {"a missing input", kDriverSystemSound, "gone", "Speakers", true, 0, 2, "Default Sink", "Speakers"},
      {"a missing output", kDriverSystemSound, "Twin", "gone", true, 3, 0, "Twin", "Default Sink"},
      {"the input by the output's name", kDriverLowLatency, "ignored", "Twin", true, 3, 3, "ignored", "Twin"},
      {"no default to fall back to", kDriverSystemSound, "gone", "Speakers", false, {}, {}, "gone", "Speakers"},
  };
  for (const Case& c : cases) {
    HostFixture fixture;
    auto driver = fixture.devices->Driver(c.driverType);
    driver->devices = {{0, Device("pulse:Default Sink", 2, 2, c.defaultsMarked)},
                       {1, Device("USB: Mic", 2, 0)},
                       {2, Device("Speakers", 0, 2)},
                       {3, Device("Twin", 2, 2)},
                       {4, Device("Twin", 2, 2)}};
    std::vector<std::string> messages;
    fixture.host->SetMessageFunc([&](const std::string& text, const std::string&) { messages.push_back(text); });
    fixture.host->LoadSettings();
    DeviceSettings& settings = fixture.host->Settings();
    settings.mDriverType = c.driverType;
    settings.mAudioInputDevice = c.input;
    settings.mAudioOutputDevice = c.output;
    fixture.host->SaveSettings();
    const std::string before = orveltest::ReadAll(fixture.SettingsFile());
    fixture.host->CreateAudioDriver();
    fixture.host->ProbeAudioDevices();

    const bool started = fixture.host->ApplyAudioSettings();

    EXPECT_EQ(started, c.openedInput.has_value()) << c.what;
    if (c.openedInput) {
      ASSERT_EQ(driver->opened.size(), 1u) << c.what;
      EXPECT_EQ(driver->opened[0].inputDevice, *c.openedInput) << c.what;
      EXPECT_EQ(driver->opened[0].outputDevice, *c.openedOutput) << c.what;
      EXPECT_TRUE(messages.empty()) << c.what;
    } else {
      EXPECT_TRUE(driver->opened.empty()) << c.what;
      EXPECT_EQ(messages, std::vector<std::string>{"Please check the audio settings"}) << c.what;
    }
    EXPECT_EQ(settings.mAudioInputDevice, c.inputAfter) << c.what;
    EXPECT_EQ(settings.mAudioOutputDevice, c.outputAfter) << c.what;
    const IniDocument file(orveltest::ReadAll(fixture.SettingsFile()));
    EXPECT_EQ(file.Get("audio", "indev"), c.inputAfter) << c.what;
    EXPECT_EQ(file.Get("audio", "outdev"), c.outputAfter) << c.what;
    const bool renamed = std::string(c.inputAfter) != c.input || std::string(c.outputAfter) != c.output;
    EXPECT_EQ(orveltest::ReadAll(fixture.SettingsFile()) != before, renamed) << c.what;
  }
}

TEST_F(AudioHost, ADefaultDeviceOfAnotherDriverIsNeverOpened) {
  devices->Driver(kDriverLowLatency)->devices = {{0, Device("system", 2, 2, false)}};
  driver->devices = {{0, Device("a", 2, 2)}, {1, Device("b", 2, 2)}, {7, Device("default", 2, 2, true)}};
  ASSERT_TRUE(Start());
  host->Settings().mDriverType = kDriverLowLatency;
  host->Settings().mAudioOutputDevice = "gone";
  host->CreateAudioDriver();
  host->ProbeAudioDevices();
  EXPECT_FALSE(host->ApplyAudioSettings());
  EXPECT_TRUE(devices->Driver(kDriverLowLatency)->opened.empty());
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(AudioHost, ADriverTypeWithoutABackEndMakesNoDriverAndWarns) {
  host->Settings().mDriverType = 2;
  EXPECT_FALSE(host->CreateAudioDriver());
  host->ProbeAudioDevices();
  EXPECT_TRUE(host->AudioOutputDeviceIds().empty());
  EXPECT_EQ(host->FindAudioDevice("Built-in"), std::nullopt);
  EXPECT_FALSE(host->ApplyAudioSettings());
  EXPECT_EQ(messages, std::vector<std::string>{"Error: Please check the audio settings"});
}

TEST_F(AudioHost, NoIoModeOpensNothingAndSucceeds) {
  for (const bool screenshot : {false, true}) {
    MakeHost();
    if (screenshot)
      host->SetScreenshotPath("/tmp/shot.png");
    else
      host->SetNoIo(true);
    EXPECT_TRUE(host->IsNoIo());
    EXPECT_TRUE(host->CreateAudioDriver());
    host->ProbeAudioDevices();
    EXPECT_TRUE(host->ApplyAudioSettings());
    EXPECT_EQ(devices->audioObjectsMade, 0);
    EXPECT_FALSE(host->IsAudioRunning());
  }
}

TEST_F(AudioHost, TheDisplayNameDropsEverythingUpToTheFirstColon) {
  driver->devices = {{0, Device("hw:0: Analog: Stereo", 2, 2)}, {1, Device("system", 2, 2)}, {2, Device(":x", 2, 2)}};
  host->CreateAudioDriver();
  host->ProbeAudioDevices();
  EXPECT_EQ(host->AudioDeviceDisplayName(0), "0: Analog: Stereo");
  EXPECT_EQ(host->AudioDeviceDisplayName(1), "system");
  EXPECT_EQ(host->AudioDeviceDisplayName(2), "x");
  EXPECT_EQ(host->AudioDeviceDisplayName(9), "");
  EXPECT_EQ(host->FindAudioDevice("0: Analog: Stereo"), 0u);
  EXPECT_EQ(host->FindAudioDevice("SYSTEM"), std::nullopt);
}

// The product's plug-in behind the host: every callback size fills every frame with a
// finite value and allocates nothing.
TEST(AudioHostWithThePlugIn, EveryCallbackSizeFillsEveryFrameWithoutAllocating) {
  for (const std::uint32_t frames : {512u, 64u, 32u, 96u, 100u}) {
    orveltest::TempHome home;
    auto devices = std::make_shared<orveltest::FakeDevices>();
    auto driver = devices->Driver(kDriverSystemSound);
    driver->devices = {{0, Device("Built-in", 2, 2, true)}};
    auto plugin = CreatePluginInstance(iplug::InstanceInfo{});
    ASSERT_TRUE(plugin);
    StandaloneHost host(std::move(plugin), std::make_unique<orveltest::FakeDeviceBackends>(devices));
    ASSERT_TRUE(host.Initialize());
    host.Settings().mBufferSize = frames;
    ASSERT_TRUE(host.ApplyAudioSettings());

    std::vector<double> input(2 * frames), output(2 * frames);
    std::int64_t allocations = 0;
    std::size_t phase = 0;
    for (int callback = 0; callback < 40; ++callback) {
      for (std::uint32_t i = 0; i < frames; ++i, ++phase)
        input[i] = input[frames + i] = 0.25 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(phase) / 44100.0);
      std::fill(output.begin(), output.end(), kNotWritten);
      const orveltest::AllocationScope scope;
      StandaloneHost::AudioCallback(output.data(), input.data(), frames, 0.0, 0, driver->userData);
      allocations += scope.Count();
      for (const double sample : output) ASSERT_TRUE(std::isfinite(sample)) << frames << " frames, callback " << callback;
    }
    EXPECT_EQ(allocations, 0) << frames;
    double energy = 0.0;
    for (const double sample : output) energy += sample * sample;
    EXPECT_GT(energy, 0.0) << frames;
  }
}

TEST(StandaloneHostCreation, CreateInstallsTheProductsHostReplacingAnEarlierOneAndDestroyTakesItOut) {
  orveltest::TempHome home;
  StandaloneHost* first = StandaloneHost::Create();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(gStandaloneHost.get(), first);
  EXPECT_NE(dynamic_cast<OrvelNormalizer*>(&first->Plug().GetPlugin()), nullptr);
  StandaloneHost* second = StandaloneHost::Create();
  EXPECT_EQ(gStandaloneHost.get(), second);
  StandaloneHost::Destroy();
  EXPECT_EQ(gStandaloneHost, nullptr);
  StandaloneHost::Destroy();  // none left: nothing
}

}  // namespace
