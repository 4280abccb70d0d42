// The standalone host on Windows' own sound APIs under Wine, whose PulseAudio driver plays
// into the null sinks of a PulseAudio server that with-pulseaudio.sh starts for the test
// program. A sink's monitor is the recording device (Wine marks no default one), so what
// the stream plays comes back as its input. (No MIDI device exists under Wine: MIDI is not
// tested here.)
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <thread>

#include "DeviceHost.h"
#include "FileContents.h"
#include "IniDocument.h"
#include "TempHome.h"
#include "TestPlugin.h"

namespace {

using namespace std::chrono_literals;

// Plays a 1 kHz sine at half scale on both outputs and keeps, for the test's thread, how many
// frames it has processed and the loudest input sample it has seen. Audio thread: no
// allocation, no lock.
class ToneLoopPlugin final : public orveltest::TestPlugin {
 public:
  static constexpr double kAmplitude = 0.5;

  using TestPlugin::ProcessBlock;
  void ProcessBlock(const iplug::sample* const* inputs, iplug::sample* const* outputs, int nFrames) noexcept override {
    const double step = 2.0 * std::numbers::pi * 1000.0 / GetSampleRate();
    double peak = 0.0;
    for (int i = 0; i < nFrames; ++i) {
      const double sample = kAmplitude * std::sin(mPhase);
      mPhase = std::fmod(mPhase + step, 2.0 * std::numbers::pi);
      for (int c = 0; c < NChannelsConnected(iplug::kOutput); ++c) outputs[c][i] = sample;
      if (NChannelsConnected(iplug::kInput) > 0) peak = std::max(peak, std::abs(inputs[0][i]));
    }
    if (peak > inputPeak.load(std::memory_order_relaxed)) inputPeak.store(peak, std::memory_order_relaxed);
    frames.fetch_add(static_cast<std::uint64_t>(nFrames), std::memory_order_relaxed);
  }

  std::atomic<std::uint64_t> frames{0};
  std::atomic<double> inputPeak{0.0};

 private:
  double mPhase = 0.0;
};

class WineSound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("PULSE_SERVER")) GTEST_SKIP() << "needs a PulseAudio server: run it through with-pulseaudio.sh";
    auto plugin = std::make_unique<ToneLoopPlugin>();
    plug = plugin.get();
    host = orveltest::MakeDeviceHost(std::move(plugin));
    host->SetMessageFunc([this](const std::string& text, const std::string&) { messages.push_back(text); });
    host->SetPostFunc([this](std::function<void()> task) { posted.Push(std::move(task)); });
  }

  // The host started as the program starts it, on the driver, recording from the sink's
  // monitor and playing to the default output.
  void StartOn(std::uint32_t driverType) {
    ASSERT_TRUE(host->Initialize());
    host->Settings().mDriverType = driverType;
    host->Settings().mAudioInputDevice = kMonitor;
    ASSERT_TRUE(host->CreateAudioDriver());
    host->ProbeAudioDevices();
  }

  static constexpr const char* kMonitor = "Monitor of Null Output";
  // with-pulseaudio.sh's second sink, "Ausgang-Größe", in UTF-8 and its monitor.
  static constexpr const char* kNonAsciiSink = "Ausgang-Gr\xC3\xB6\xC3\x9F" "e";
  static constexpr const char* kNonAsciiMonitor = "Monitor of Ausgang-Gr\xC3\xB6\xC3\x9F" "e";

  orveltest::TempHome home;
  std::vector<std::string> messages;
  orveltest::PostedTasks posted;
  ToneLoopPlugin* plug = nullptr;
  std::unique_ptr<StandaloneHost> host;  // last: gone before what it posts to
};

std::vector<std::string> DisplayNames(const StandaloneHost& host, const std::vector<std::uint32_t>& ids) {
  std::vector<std::string> names;
  for (const std::uint32_t id : ids) names.push_back(host.AudioDeviceDisplayName(id));
  return names;
}

TEST_F(WineSound, DirectSoundListsTheSinkAndItsMonitorAndTheDefaultOutputReplacesAnUnknownName) {
  StartOn(kDriverSystemSound);
  const std::vector<std::string> outputs = DisplayNames(*host, host->AudioOutputDeviceIds());
  EXPECT_NE(std::ranges::find(outputs, "Null Output"), outputs.end()) << testing::PrintToString(outputs);
  const std::vector<std::string> inputs = DisplayNames(*host, host->AudioInputDeviceIds());
  EXPECT_NE(std::ranges::find(inputs, kMonitor), inputs.end()) << testing::PrintToString(inputs);

  ASSERT_TRUE(host->ApplyAudioSettings());  // "Default Device" is no device: the default output is taken and saved
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
  EXPECT_NE(std::ranges::find(outputs, host->Settings().mAudioOutputDevice), outputs.end());
  const std::string file = orveltest::ReadAll(host->SettingsPath());
  EXPECT_NE(file.find("\r\nindev=Monitor of Null Output\r\noutdev=" + host->Settings().mAudioOutputDevice + "\r\n"),
            std::string::npos)
      << file;
}

TEST_F(WineSound, DirectSoundPlaysThePlugInsOutputAtTheStreamsRate) {
  StartOn(kDriverSystemSound);
  ASSERT_TRUE(host->ApplyAudioSettings());
  ASSERT_TRUE(host->IsAudioRunning());
  // Wine's DirectSound takes a second or two before its recording runs and the callbacks flow.
  ASSERT_TRUE(orveltest::WaitFor([&] { return plug->frames.load() > 8192; })) << "the callbacks do not flow";

  // Frames processed per second of the clock: the device's pace, not a burst or a trickle.
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t framesAtStart = plug->frames.load();
  std::this_thread::sleep_for(1s);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double rate = static_cast<double>(plug->frames.load() - framesAtStart) / seconds;
  const double streamRate = host->Settings().mSampleRate;
  EXPECT_GT(rate, 0.7 * streamRate) << "buffer " << host->StreamBufferFrames();
  EXPECT_LT(rate, 1.3 * streamRate) << "buffer " << host->StreamBufferFrames();

  // The sine went through the sink and came back through its monitor.
  EXPECT_TRUE(orveltest::WaitFor([&] { return plug->inputPeak.load() > 0.6 * ToneLoopPlugin::kAmplitude; }))
      << "loudest input " << plug->inputPeak.load();
  EXPECT_LT(plug->inputPeak.load(), 1.2 * ToneLoopPlugin::kAmplitude);

  host->CloseAudio();
  EXPECT_FALSE(host->IsAudioRunning());
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
}

TEST_F(WineSound, DirectSoundListsANonAsciiNameInUtf8PlaysOnThatDeviceAndStoresTheNameInUtf8) {
  StartOn(kDriverSystemSound);
  const std::vector<std::string> outputs = DisplayNames(*host, host->AudioOutputDeviceIds());
  EXPECT_NE(std::ranges::find(outputs, kNonAsciiSink), outputs.end()) << testing::PrintToString(outputs);
  const std::vector<std::string> inputs = DisplayNames(*host, host->AudioInputDeviceIds());
  EXPECT_NE(std::ranges::find(inputs, kNonAsciiMonitor), inputs.end()) << testing::PrintToString(inputs);

  // Chosen by those names, as the preferences choose: the sine comes back through this sink's
  // monitor, so the stream plays on it and not on the default sink.
  host->Settings().mAudioInputDevice = kNonAsciiMonitor;
  host->Settings().mAudioOutputDevice = kNonAsciiSink;
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_TRUE(orveltest::WaitFor([&] { return plug->inputPeak.load() > 0.6 * ToneLoopPlugin::kAmplitude; }))
      << "loudest input " << plug->inputPeak.load();
  ASSERT_TRUE(host->SaveConfirmedSettings());
  const std::string file = orveltest::ReadAll(host->SettingsPath());
  EXPECT_NE(file.find(std::string("\r\nindev=") + kNonAsciiMonitor + "\r\noutdev=" + kNonAsciiSink + "\r\n"),
            std::string::npos)
      << testing::PrintToString(file);
  host->CloseAudio();
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
}

// Earlier builds stored DirectSound's names in the ANSI code page: such a file still finds its
// devices, and holds their names in UTF-8 from then on.
TEST_F(WineSound, ASettingsFileWithTheNamesInTheAnsiCodePageStillFindsItsDevices) {
  if (::GetACP() != 1252) GTEST_SKIP() << "the file is written in code page 1252; this system's is " << ::GetACP();
  const std::filesystem::path file = home.ConfigHome() / "OrvelNormalizer" / "settings.ini";
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(orveltest::WriteAll(file, "[audio]\r\ndriver=0\r\nindev=Monitor of Ausgang-Gr\xF6\xDF" "e\r\n"
                                        "outdev=Ausgang-Gr\xF6\xDF" "e\r\n"));
  ASSERT_TRUE(host->Initialize());
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);  // no device was missing
  EXPECT_EQ(host->Settings().mAudioInputDevice, kNonAsciiMonitor);
  EXPECT_EQ(host->Settings().mAudioOutputDevice, kNonAsciiSink);  // not the default sink in its place
  const IniDocument written(orveltest::ReadAll(file));
  EXPECT_EQ(written.Get("audio", "indev"), kNonAsciiMonitor);
  EXPECT_EQ(written.Get("audio", "outdev"), kNonAsciiSink);
  host->CloseAudio();
}

// WASAPI fails under Wine 8 on the stream's own thread ("Unable to initialize render audio
// client"); wherever it fails, the user is told once and the program goes on. Where it runs,
// it must play.
TEST_F(WineSound, AWasapiStreamThatFailsEndsInTheMessageAndTheProgramGoesOn) {
  StartOn(kDriverLowLatency);
  ASSERT_FALSE(host->AudioOutputDeviceIds().empty());
  const bool started = host->ApplyAudioSettings();
  orveltest::WaitFor([&] { return posted.Size() > 0 || plug->frames.load() > 4096; });
  std::this_thread::sleep_for(200ms);  // a second report would come now
  posted.Run();
  if (started && host->IsAudioRunning()) {
    EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
    EXPECT_GT(plug->frames.load(), 4096u);
  } else {
    EXPECT_EQ(messages, std::vector<std::string>{"Please check the audio settings"});
  }
  host->CloseAudio();  // closing after the end is harmless

  // The host goes on: DirectSound plays afterwards.
  messages.clear();
  host->Settings().mDriverType = kDriverSystemSound;
  host->Settings().mAudioInputDevice = kMonitor;  // WASAPI's fallback named its own default
  ASSERT_TRUE(host->CreateAudioDriver());
  host->ProbeAudioDevices();
  ASSERT_TRUE(host->ApplyAudioSettings());
  const std::uint64_t frames = plug->frames.load();
  EXPECT_TRUE(orveltest::WaitFor([&] { return plug->frames.load() > frames + 4096; }));
  EXPECT_TRUE(messages.empty()) << testing::PrintToString(messages);
}

}  // namespace
