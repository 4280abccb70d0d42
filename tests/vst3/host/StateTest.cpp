#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FileContents.h"
#include "HostFixture.h"
#include "MemoryStream.h"

namespace vst3test {
namespace {

using Steinberg::kResultOk;

constexpr std::size_t kStateBytes = 14 * 8 + 4;

// A state written out by hand: 14 plain values as little-endian doubles, then the flag.
std::vector<std::uint8_t> HandMadeState(const std::vector<double>& values, std::uint32_t bypass) {
  std::vector<std::uint8_t> bytes;
  for (double value : values) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(bypass >> (8 * i)));
  return bytes;
}

const std::vector<double> kDefaults = {-14.0, 300.0, 80.0, 1000.0, -0.3, 0.0, 1.0, 2.0, 0.0, -20.0, 3.0, 10.0, 150.0, 1.0};

using State = HostFixture;

TEST_F(State, IsTheFourteenValuesAndTheBypassFlag) {
  std::unique_ptr<Effect> effect = CreateEffect();
  ASSERT_TRUE(effect->component);
  MemoryStream stream;
  ASSERT_EQ(effect->component->getState(&stream), kResultOk);
  EXPECT_EQ(stream.bytes, HandMadeState(kDefaults, 0));
}

TEST_F(State, RoundTripsIntoAFreshInstance) {
  std::unique_ptr<Effect> first = CreateEffect();
  ASSERT_TRUE(first->component);
  const std::vector<std::pair<int, double>> edits = {
      {kTargetLufs, -23.0}, {kCustomMs, 2500.0}, {kCeiling, -1.0}, {kNormalize, 0.0},
      {kMode, 5.0},         {kCompOn, 1.0},      {kCompRatio, 4.5}, {kOutputVol, 0.75}};
  for (const auto& [id, plain] : edits) first->SetPlain(static_cast<Steinberg::Vst::ParamID>(id), plain);
  first->SetPlain(kBypassId, 1.0);
  MemoryStream stream;
  ASSERT_EQ(first->component->getState(&stream), kResultOk);
  ASSERT_EQ(stream.bytes.size(), kStateBytes);

  std::unique_ptr<Effect> second = CreateEffect();
  ASSERT_TRUE(second->component);
  stream.Rewind();
  ASSERT_EQ(second->component->setState(&stream), kResultOk);
  stream.Rewind();
  ASSERT_EQ(second->controller->setComponentState(&stream), kResultOk);  // hosts pass it on to the controller
  for (int i = 0; i < 14; ++i)
    EXPECT_DOUBLE_EQ(second->controller->getParamNormalized(i), first->controller->getParamNormalized(i)) << i;
  EXPECT_EQ(second->controller->getParamNormalized(kBypassId), 1.0);
  for (const auto& [id, plain] : edits) EXPECT_NEAR(second->Plain(static_cast<Steinberg::Vst::ParamID>(id)), plain, 1e-9) << id;

  MemoryStream again;
  ASSERT_EQ(second->component->getState(&again), kResultOk);
  EXPECT_EQ(again.bytes, stream.bytes);
}

TEST_F(State, ATruncatedStateIsRejectedAndChangesNothing) {
  std::vector<double> values = kDefaults;
  values[kTargetLufs] = -30.0;
  std::vector<std::uint8_t> bytes = HandMadeState(values, 1);
  bytes.pop_back();
  std::unique_ptr<Effect> effect = CreateEffect();
  ASSERT_TRUE(effect->component);
  MemoryStream stream(bytes);
  EXPECT_EQ(effect->component->setState(&stream), Steinberg::kResultFalse);
  EXPECT_DOUBLE_EQ(effect->Plain(kTargetLufs), -14.0);
  EXPECT_EQ(effect->controller->getParamNormalized(kBypassId), 0.0);
}

// Restoring links nothing: whatever the mode, the stored window and speeds stay (an edit of
// the mode in the editor would set them for Momentary and Short).
TEST_F(State, AStateKeepsItsWindowAndSpeedsWhateverItsMode) {
  const struct {
    const char* name;
    double mode;
  } table[] = {{"Custom C", 7.0}, {"Momentary", 0.0}, {"Short C", 5.0}};
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    std::vector<double> values = kDefaults;
    values[kMode] = c.mode;
    values[kCustomMs] = 2500.0;
    values[kReleaseMs] = 1234.0;
    values[kAttackMs] = 567.0;
    const std::vector<std::uint8_t> bytes = HandMadeState(values, 0);
    std::unique_ptr<Effect> effect = CreateEffect();
    ASSERT_TRUE(effect->component);
    MemoryStream stream(bytes);
    ASSERT_EQ(effect->component->setState(&stream), kResultOk);
    for (int tick = 0; tick < 5; ++tick) host.FireTimers();  // the idle side has run since

    EXPECT_EQ(effect->Plain(kMode), c.mode);
    EXPECT_NEAR(effect->Plain(kCustomMs), 2500.0, 1e-9);
    EXPECT_NEAR(effect->Plain(kReleaseMs), 1234.0, 1e-9);
    EXPECT_NEAR(effect->Plain(kAttackMs), 567.0, 1e-9);
    MemoryStream again;
    ASSERT_EQ(effect->component->getState(&again), kResultOk);
    EXPECT_EQ(again.bytes, bytes);
    EXPECT_TRUE(handler.events.empty());  // nothing was edited
  }
}

// A session's state travels between platforms: the fixture was saved by the Linux build with
// these edits (ORVEL_UPDATE_FIXTURES=1 writes it again), opens with its values on every
// platform, and every platform writes the same bytes for the same edits.
TEST_F(State, AStateSavedByTheLinuxBuildOpensWithItsValuesAndEveryBuildWritesItAlike) {
  const std::string path = std::string(ORVEL_VST3_FIXTURE_DIR) + "/LinuxState.bin";
  const std::vector<std::pair<int, double>> edits = {
      {kTargetLufs, -18.5}, {kReleaseMs, 700.0}, {kCustomMs, 4321.0}, {kCeiling, -2.0}, {kInputGain, 3.5},
      {kMode, 6.0},         {kCompOn, 1.0},      {kCompThresh, -31.0}, {kOutputVol, 0.5}};
  std::unique_ptr<Effect> writer = CreateEffect();
  ASSERT_TRUE(writer->component);
  for (const auto& [id, plain] : edits) writer->SetPlain(static_cast<Steinberg::Vst::ParamID>(id), plain);
  writer->SetPlain(kBypassId, 1.0);
  MemoryStream written;
  ASSERT_EQ(writer->component->getState(&written), kResultOk);
  if (std::getenv("ORVEL_UPDATE_FIXTURES")) {
    ASSERT_TRUE(orveltest::WriteAll(path, std::string(written.bytes.begin(), written.bytes.end())));
  }

  const std::string file = orveltest::ReadAll(path);
  const std::vector<std::uint8_t> saved(file.begin(), file.end());
  ASSERT_EQ(saved.size(), kStateBytes) << path;
  EXPECT_EQ(written.bytes, saved);

  std::unique_ptr<Effect> reader = CreateEffect();
  ASSERT_TRUE(reader->component);
  MemoryStream stream(saved);
  ASSERT_EQ(reader->component->setState(&stream), kResultOk);
  for (const auto& [id, plain] : edits) EXPECT_NEAR(reader->Plain(static_cast<Steinberg::Vst::ParamID>(id)), plain, 1e-9) << id;
  EXPECT_EQ(reader->controller->getParamNormalized(kBypassId), 1.0);
  EXPECT_NEAR(reader->Plain(kAttackMs), 80.0, 1e-9);  // untouched: the default
}

}  // namespace
}  // namespace vst3test
