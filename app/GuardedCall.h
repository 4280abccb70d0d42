#pragma once
// Runs one call into a device library that reports failures by throwing (RtAudio 5.2,
// RtMidi 5.0): a failure is printed by the given function and gives the fallback instead.
// Any thread.
#include <exception>
#include <string_view>
#include <utility>

using ErrorPrinter = void (*)(std::string_view text) noexcept;

template <class Result, class Call>
Result GuardedCall(Result fallback, ErrorPrinter print, Call&& call) noexcept {
  try {
    return std::forward<Call>(call)();
  } catch (const std::exception& error) {
    print(error.what());
  } catch (...) {
    print("unknown error");
  }
  return fallback;
}
