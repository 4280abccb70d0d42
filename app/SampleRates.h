#pragma once
// The sample rate a stream asks for, from the rates its devices offer. Rates in Hz.
#include <cstdint>
#include <span>
#include <vector>

// The rates of inputRates that outputRates offers too, in the input's order: a rate the
// output lists twice comes twice.
std::vector<std::uint32_t> CommonSampleRates(std::span<const std::uint32_t> inputRates,
                                             std::span<const std::uint32_t> outputRates);

// wanted when offered holds it or is empty; otherwise the offered rate nearest to it (the
// lower of two equally near).
std::uint32_t NearestSampleRate(std::uint32_t wanted, std::span<const std::uint32_t> offered);
