#include "StateCodec.h"

#include <bit>
#include <cmath>

namespace iplug {

namespace {

template <class Word>
void PutLittleEndian(std::vector<std::uint8_t>& bytes, Word word) {
  for (std::size_t i = 0; i < sizeof(Word); ++i) bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

template <class Word>
Word GetLittleEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
  Word word = 0;
  for (std::size_t i = 0; i < sizeof(Word); ++i) word |= static_cast<Word>(static_cast<Word>(bytes[at + i]) << (8 * i));
  return word;
}

}  // namespace

std::vector<std::uint8_t> EncodeState(std::span<const double> values, bool bypass) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(StateSize(static_cast<int>(values.size())));
  for (double value : values) PutLittleEndian(bytes, std::bit_cast<std::uint64_t>(value));
  PutLittleEndian(bytes, static_cast<std::uint32_t>(bypass ? 1 : 0));
  return bytes;
}

std::optional<PluginState> DecodeState(std::span<const std::uint8_t> bytes, int nParams) {
  if (nParams < 0 || bytes.size() < StateSize(nParams)) return std::nullopt;
  PluginState state;
  state.values.reserve(static_cast<std::size_t>(nParams));
  for (std::size_t i = 0; i < static_cast<std::size_t>(nParams); ++i) {
    const double value = std::bit_cast<double>(GetLittleEndian<std::uint64_t>(bytes, i * 8));
    if (!std::isfinite(value)) return std::nullopt;
    state.values.push_back(value);
  }
  state.bypass = GetLittleEndian<std::uint32_t>(bytes, static_cast<std::size_t>(nParams) * 8) != 0;
  return state;
}

}  // namespace iplug
