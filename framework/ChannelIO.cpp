#include "ChannelIO.h"

#include <algorithm>
#include <charconv>

namespace iplug {
namespace {

bool ParseCount(std::string_view text, int& count) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count >= 0;
}

}  // namespace

std::vector<ChannelIO> ParseChannelIO(std::string_view text) {
  std::vector<ChannelIO> layouts;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::string_view token = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);

    const std::size_t dash = token.find('-');
    ChannelIO io;
    if (dash != std::string_view::npos && ParseCount(token.substr(0, dash), io.nInputs) &&
        ParseCount(token.substr(dash + 1), io.nOutputs))
      layouts.push_back(io);
  }
  return layouts;
}

int MaxNChannels(const std::vector<ChannelIO>& layouts, ERoute dir) {
  int most = 0;
  for (const ChannelIO& io : layouts) most = std::max(most, dir == kInput ? io.nInputs : io.nOutputs);
  return most;
}

}  // namespace iplug
