#pragma once
// Where a parameter change came from, passed to the plug-in's change notifications.
// Stored as a 32-bit signed integer; the values are fixed.
#include <cstdint>

namespace iplug {

enum EParamSource : std::int32_t {
  kReset = 0,         // the framework reset every parameter
  kHost = 1,          // host automation or a host edit
  kPresetRecall = 2,  // a saved state or preset was restored
  kUI = 3,            // an edit made in the editor (or sent as one by the plug-in)
  kDelegate = 4,      // the framework forwarding values to the editor's controls
  kUnknown = 5
};

}  // namespace iplug
