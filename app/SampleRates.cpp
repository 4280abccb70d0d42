/*
 * Picks sample rates in Hz: the rates two device lists share, found by plain nested scans, and the
 * offered rate closest to a wanted one.
 */
#include "SampleRates.h"

#include <algorithm>

std::vector<std::uint32_t> CommonSampleRates(std::span<const std::uint32_t> inputRates,
                                             std::span<const std::uint32_t> outputRates) {
  std::vector<std::uint32_t> common;
  for (const std::uint32_t rate : inputRates)
    for (const std::uint32_t outputRate : outputRates)
      if (outputRate == rate) common.push_back(rate);
  return common;
}

std::uint32_t NearestSampleRate(std::uint32_t wanted, std::span<const std::uint32_t> offered) {
  if (offered.empty() || std::ranges::find(offered, wanted) != offered.end()) return wanted;
  // Subtracting the smaller from the larger keeps the unsigned difference from wrapping.
  const auto distance = [wanted](std::uint32_t rate) { return rate > wanted ? rate - wanted : wanted - rate; };
  std::uint32_t nearest = offered.front();
  for (const std::uint32_t rate : offered)
    if (distance(rate) < distance(nearest) || (distance(rate) == distance(nearest) && rate < nearest)) nearest = rate;
  return nearest;
}
