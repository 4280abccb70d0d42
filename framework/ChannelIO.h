#pragma once
// The channel layouts a plug-in declares ("1-1 2-2": mono to mono or stereo to stereo) and
// the two sides of the audio path. Parsed once at construction.
#include <string_view>
#include <vector>

namespace iplug {

enum ERoute : int { kInput = 0, kOutput = 1 };

struct ChannelIO {
  int nInputs = 0;
  int nOutputs = 0;
};

// Space-separated "inputs-outputs" pairs of whole numbers; malformed pairs are skipped.
std::vector<ChannelIO> ParseChannelIO(std::string_view text);

// The largest channel count of one side over all layouts; 0 for none.
int MaxNChannels(const std::vector<ChannelIO>& layouts, ERoute dir);

}  // namespace iplug
