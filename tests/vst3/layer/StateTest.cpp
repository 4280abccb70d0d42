#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "LayerFixture.h"
#include "MemoryStream.h"

namespace vst3test {
namespace {

using State = LayerFixture;

// The bytes of a value, least significant first, written out by hand.
std::vector<std::uint8_t> Bytes(std::initializer_list<std::uint8_t> bytes) { return bytes; }

void Append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// -6.0, 1.0, 3.0 as IEEE doubles, little-endian.
const std::vector<std::uint8_t> kMinus6 = Bytes({0, 0, 0, 0, 0, 0, 0x18, 0xC0});
const std::vector<std::uint8_t> kOne = Bytes({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
const std::vector<std::uint8_t> kThree = Bytes({0, 0, 0, 0, 0, 0, 0x08, 0x40});

std::vector<std::uint8_t> StateBytes(const std::vector<std::uint8_t>& gain, const std::vector<std::uint8_t>& sw,
                                     const std::vector<std::uint8_t>& choice, std::uint8_t bypass) {
  std::vector<std::uint8_t> bytes;
  Append(bytes, gain);
  Append(bytes, sw);
  Append(bytes, choice);
  Append(bytes, Bytes({bypass, 0, 0, 0}));
  return bytes;
}

std::vector<std::uint8_t> DoubleBytes(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  return bytes;
}

TEST_F(State, HoldsEveryPlainValueAsALittleEndianDoubleThenTheBypassFlag) {
  plug->GetParam(kLayerGain)->Set(-6.0);
  plug->GetParam(kLayerSwitch)->Set(1.0);
  plug->GetParam(kLayerChoice)->Set(3.0);
  effect->setParamNormalized(iplug::kBypassParamId, 1.0);
  MemoryStream stream;
  stream.chunk = 5;  // a host stream that takes a few bytes at a time
  ASSERT_EQ(effect->getState(&stream), Steinberg::kResultOk);
  EXPECT_EQ(stream.bytes, StateBytes(kMinus6, kOne, kThree, 1));
}

TEST_F(State, ARestoreSetsEveryValueAsARecallThenUpdatesTheControlsAndLinksNothing) {
  MemoryStream stream(StateBytes(kMinus6, kOne, kThree, 1));
  stream.chunk = 3;
  ASSERT_EQ(effect->setState(&stream), Steinberg::kResultOk);
  EXPECT_EQ(plug->GetParam(kLayerGain)->Value(), -6.0);
  EXPECT_EQ(plug->GetParam(kLayerSwitch)->Value(), 1.0);
  EXPECT_EQ(plug->GetParam(kLayerChoice)->Value(), 3.0);
  EXPECT_EQ(effect->getParamNormalized(iplug::kBypassParamId), 1.0);

  std::vector<LayerNotification> expected;
  for (int i = 0; i < kNumLayerParams; ++i) expected.push_back({LayerNotification::kChange, i, iplug::kPresetRecall});
  for (int i = 0; i < kNumLayerParams; ++i) expected.push_back({LayerNotification::kChangeUI, i, iplug::kDelegate});
  EXPECT_EQ(plug->notifications, expected);
  EXPECT_TRUE(handler.events.empty());  // a restore is no edit: nothing goes back to the host
}

TEST_F(State, TheControllerFaceServesTheSameState) {
  MemoryStream stream(StateBytes(kMinus6, kOne, kThree, 0));
  ASSERT_EQ(effect->setComponentState(&stream), Steinberg::kResultOk);
  EXPECT_EQ(plug->GetParam(kLayerGain)->Value(), -6.0);
  MemoryStream written;
  ASSERT_EQ(static_cast<Steinberg::Vst::IEditController*>(effect)->getState(&written), Steinberg::kResultOk);
  EXPECT_EQ(written.bytes, StateBytes(kMinus6, kOne, kThree, 0));
}

TEST_F(State, AShortOrNonFiniteStateIsRefusedWithNothingApplied) {
  const std::vector<std::uint8_t> full = StateBytes(kMinus6, kOne, kThree, 1);
  const std::vector<std::uint8_t> oneShort(full.begin(), full.end() - 1);
  const std::vector<std::uint8_t> valuesOnly(full.begin(), full.end() - 4);
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } table[] = {
      {"empty", {}},
      {"one byte short", oneShort},
      {"values without the bypass flag", valuesOnly},
      {"not a number", StateBytes(kMinus6, DoubleBytes(std::numeric_limits<double>::quiet_NaN()), kThree, 1)},
      {"infinite", StateBytes(kMinus6, kOne, DoubleBytes(-std::numeric_limits<double>::infinity()), 1)},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    MemoryStream stream(c.bytes);
    EXPECT_EQ(effect->setState(&stream), Steinberg::kResultFalse);
    EXPECT_EQ(plug->GetParam(kLayerGain)->Value(), 0.0);
    EXPECT_EQ(plug->GetParam(kLayerSwitch)->Value(), 0.0);
    EXPECT_EQ(plug->GetParam(kLayerChoice)->Value(), 1.0);
    EXPECT_EQ(effect->getParamNormalized(iplug::kBypassParamId), 0.0);
    EXPECT_TRUE(plug->notifications.empty());
  }
  EXPECT_EQ(effect->setState(nullptr), Steinberg::kInvalidArgument);
}

TEST_F(State, OutOfRangeValuesAreClampedAndTrailingBytesIgnored) {
  std::vector<std::uint8_t> bytes = StateBytes(DoubleBytes(99.0), DoubleBytes(0.4), DoubleBytes(-3.0), 7);
  Append(bytes, Bytes({1, 2, 3}));
  MemoryStream stream(bytes);
  ASSERT_EQ(effect->setState(&stream), Steinberg::kResultOk);
  EXPECT_EQ(plug->GetParam(kLayerGain)->Value(), 24.0);
  EXPECT_EQ(plug->GetParam(kLayerSwitch)->Value(), 0.0);
  EXPECT_EQ(plug->GetParam(kLayerChoice)->Value(), 0.0);
  EXPECT_EQ(effect->getParamNormalized(iplug::kBypassParamId), 1.0);
}

}  // namespace
}  // namespace vst3test
