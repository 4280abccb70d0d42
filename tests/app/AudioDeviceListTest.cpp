// What a probe of an audio driver object finds, on a fake driver.
#include <gtest/gtest.h>

#include "AudioDeviceList.h"
#include "FakeDevices.h"

namespace {

using orveltest::Device;
using orveltest::FakeAudioBackend;
using orveltest::FakeAudioState;
using Ids = std::vector<std::uint32_t>;

// A device with one direction only, marked as that direction's default or not.
AudioDeviceInfo OneWay(std::string name, bool input, bool isDefault = false) {
  return Device(std::move(name), input ? 2 : 0, input ? 0 : 2, isDefault);
}

TEST(AudioDeviceList, SortsTheDevicesByDirectionInTheDriversOrderAndTakesTheLastMarkedDefaults) {
  auto state = std::make_shared<FakeAudioState>();
  state->devices = {{7, OneWay("mic", true, true)},
                    {3, Device("duplex", 2, 2, true)},
                    {9, OneWay("speakers", false)},
                    {1, OneWay("line in", true)}};
  FakeAudioBackend driver(state);
  AudioDeviceList list;
  list.Probe(&driver);
  EXPECT_EQ(list.InputIds(), (Ids{7, 3, 1}));
  EXPECT_EQ(list.OutputIds(), (Ids{3, 9}));
  EXPECT_EQ(list.DefaultInput(), 3u);
  EXPECT_EQ(list.DefaultOutput(), 3u);
  ASSERT_NE(list.Device(9), nullptr);
  EXPECT_EQ(list.Device(9)->name, "speakers");
  EXPECT_EQ(list.Device(4), nullptr);
}

TEST(AudioDeviceList, EveryProbeStartsAfreshAndWithoutADriverFindsNothing) {
  auto state = std::make_shared<FakeAudioState>();
  state->devices = {{0, Device("old", 2, 2, true)}};
  FakeAudioBackend driver(state);
  AudioDeviceList list;
  list.Probe(&driver);
  ASSERT_EQ(list.DefaultOutput(), 0u);

  state->devices = {{5, Device("new", 2, 2, false)}};  // no default marked any more
  list.Probe(&driver);
  EXPECT_EQ(list.InputIds(), Ids{5});
  EXPECT_EQ(list.DefaultInput(), std::nullopt);
  EXPECT_EQ(list.DefaultOutput(), std::nullopt);
  EXPECT_EQ(list.Device(0), nullptr);
  EXPECT_EQ(list.Find("old"), std::nullopt);

  list.Probe(nullptr);
  EXPECT_TRUE(list.InputIds().empty());
  EXPECT_TRUE(list.OutputIds().empty());
  EXPECT_EQ(list.Find("new"), std::nullopt);
}

TEST(AudioDeviceList, ADeviceTheDriverCannotDescribeIsLeftOut) {
  // The fake describes only the devices it lists: an id without a description stands for a
  // device that went away between the two questions.
  class LosingDriver final : public IAudioBackend {
   public:
    std::vector<std::uint32_t> DeviceIds() override { return {0, 1}; }
    std::optional<AudioDeviceInfo> DeviceInfo(std::uint32_t id) override {
      if (id == 0) return std::nullopt;
      return Device("kept", 2, 2, true);
    }
    bool OpenStream(const AudioStreamRequest&, std::uint32_t&, AudioStreamCallback, AudioStreamEndCallback,
                    void*) override {
      return false;
    }
    bool StartStream() override { return false; }
    void AbortStream() override {}
    void CloseStream() override {}
    bool IsStreamOpen() override { return false; }
    bool IsStreamRunning() override { return false; }
  } driver;
  AudioDeviceList list;
  list.Probe(&driver);
  EXPECT_EQ(list.InputIds(), Ids{1});
  EXPECT_EQ(list.OutputIds(), Ids{1});
  EXPECT_EQ(list.Device(0), nullptr);
}

TEST(AudioDeviceList, DisplayNamesDropEverythingUpToTheFirstColonAndFindTheFirstOfEqualNames) {
  auto state = std::make_shared<FakeAudioState>();
  state->devices = {{0, Device("hw:0: Analog: Stereo", 2, 2)}, {1, Device("system", 2, 2)},
                    {2, Device(":x", 2, 2)},                  {3, OneWay("card:Twin", false)},
                    {4, OneWay("Twin", true)},                 {5, Device("", 2, 2)}};
  FakeAudioBackend driver(state);
  AudioDeviceList list;
  list.Probe(&driver);
  const std::pair<std::uint32_t, const char*> names[] = {{0, "0: Analog: Stereo"}, {1, "system"}, {2, "x"},
                                                         {3, "Twin"},              {4, "Twin"},   {5, ""},
                                                         {9, ""}};
  for (const auto& [id, name] : names) EXPECT_EQ(list.DisplayName(id), name) << id;
  const std::pair<const char*, std::optional<std::uint32_t>> found[] = {
      {"0: Analog: Stereo", 0}, {" Analog: Stereo", std::nullopt}, {"SYSTEM", std::nullopt},
      {"Twin", 3},              {"x", 2},                          {"", 5}};
  for (const auto& [name, id] : found) EXPECT_EQ(list.Find(name), id) << name;
}

}  // namespace
