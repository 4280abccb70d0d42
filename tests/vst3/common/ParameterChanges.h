#pragma once
// Host parameter changes for one block (IParameterChanges with its value queues), in fixed
// storage so that handing them to process allocates nothing.
#include <array>

#include "HostObject.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace vst3test {

class ValueQueue : public HostObject<Steinberg::Vst::IParamValueQueue> {
 public:
  Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
  Steinberg::int32 PLUGIN_API getPointCount() override { return count; }
  Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                         Steinberg::Vst::ParamValue& value) override {
    if (index < 0 || index >= count) return Steinberg::kInvalidArgument;
    sampleOffset = points[static_cast<std::size_t>(index)].offset;
    value = points[static_cast<std::size_t>(index)].value;
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset, Steinberg::Vst::ParamValue value,
                                         Steinberg::int32& index) override {
    if (count >= static_cast<Steinberg::int32>(points.size())) return Steinberg::kResultFalse;
    points[static_cast<std::size_t>(count)] = {sampleOffset, value};
    index = count++;
    return Steinberg::kResultOk;
  }

  struct Point {
    Steinberg::int32 offset = 0;
    double value = 0.0;
  };
  Steinberg::Vst::ParamID id = 0;
  Steinberg::int32 count = 0;
  std::array<Point, 8> points;
};

class ParameterChanges : public HostObject<Steinberg::Vst::IParameterChanges> {
 public:
  Steinberg::int32 PLUGIN_API getParameterCount() override { return count; }
  Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override {
    return index >= 0 && index < count ? &queues[static_cast<std::size_t>(index)] : nullptr;
  }
  Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                Steinberg::int32& index) override {
    for (index = 0; index < count; ++index)
      if (queues[static_cast<std::size_t>(index)].id == id) return &queues[static_cast<std::size_t>(index)];
    if (count >= static_cast<Steinberg::int32>(queues.size())) return nullptr;
    ValueQueue& queue = queues[static_cast<std::size_t>(count)];
    queue.id = id;
    queue.count = 0;
    index = count++;
    return &queue;
  }

  // One point of one parameter's queue.
  void Add(Steinberg::Vst::ParamID id, Steinberg::int32 offset, double value) {
    Steinberg::int32 index = 0;
    if (Steinberg::Vst::IParamValueQueue* queue = addParameterData(id, index)) queue->addPoint(offset, value, index);
  }
  void Clear() { count = 0; }

  Steinberg::int32 count = 0;
  std::array<ValueQueue, 16> queues;
};

}  // namespace vst3test
