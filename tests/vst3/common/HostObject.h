#pragma once
// Host-side objects of the tests: queryInterface over the listed interfaces, and reference
// counts for objects that the test owns (counted, never deleted), so a test can check that
// the plug-in released every reference it took.
#include <atomic>

#include "pluginterfaces/base/funknown.h"

namespace vst3test {

// COM-style interfaces have no virtual destructor; these objects are never deleted through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <class First, class... Rest>
class HostObject : public First, public Rest... {
 public:
  HostObject() = default;
  HostObject(const HostObject&) = delete;
  HostObject& operator=(const HostObject&) = delete;
  virtual ~HostObject() = default;

  Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) override {
    if (!obj) return Steinberg::kInvalidArgument;
    using Steinberg::FUnknownPrivate::iidEqual;
    *obj = nullptr;
    if (iidEqual(interfaceId, Steinberg::FUnknown::iid)) *obj = static_cast<Steinberg::FUnknown*>(static_cast<First*>(this));
    if (!*obj && iidEqual(interfaceId, First::iid)) *obj = static_cast<First*>(this);
    ((!*obj && iidEqual(interfaceId, Rest::iid) ? (*obj = static_cast<Rest*>(this), true) : false), ...);
    if (!*obj) return Steinberg::kNoInterface;
    addRef();
    return Steinberg::kResultOk;
  }
  Steinberg::uint32 PLUGIN_API addRef() override { return static_cast<Steinberg::uint32>(++mReferences); }
  Steinberg::uint32 PLUGIN_API release() override { return static_cast<Steinberg::uint32>(--mReferences); }

  // References the plug-in holds now.
  int References() const { return mReferences.load(); }

 private:
  std::atomic<int> mReferences{0};
};
#pragma GCC diagnostic pop

}  // namespace vst3test
