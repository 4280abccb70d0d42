#include "PluginFactory.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>

#include "ClassInfo.h"
#include "Editor.h"
#include "HostShield.h"
#include "IPlugVST3.h"
#include "OrvelNormalizer.h"
#include "Vst3Text.h"

namespace orvelvst3 {

namespace {

using Steinberg::int32;
using Steinberg::kInvalidArgument;
using Steinberg::kResultOk;
using Steinberg::tresult;
using Steinberg::uint32;

class PluginFactory;

// Guards the factory pointer, the creation of a factory and every factory's final release.
std::mutex gFactoryLock;
PluginFactory* gFactory = nullptr;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"  // deleted by release() only
class PluginFactory final : public Steinberg::IPluginFactory3 {
 public:
  tresult PLUGIN_API queryInterface(const Steinberg::TUID interfaceId, void** obj) noexcept override {
    if (!obj) return kInvalidArgument;
    using Steinberg::FUnknownPrivate::iidEqual;
    if (iidEqual(interfaceId, Steinberg::FUnknown::iid) || iidEqual(interfaceId, Steinberg::IPluginFactory::iid) ||
        iidEqual(interfaceId, Steinberg::IPluginFactory2::iid) || iidEqual(interfaceId, Steinberg::IPluginFactory3::iid)) {
      addRef();
      *obj = static_cast<Steinberg::IPluginFactory3*>(this);
      return kResultOk;
    }
    *obj = nullptr;
    return Steinberg::kNoInterface;
  }

  uint32 PLUGIN_API addRef() noexcept override {
    const std::lock_guard lock(gFactoryLock);
    return ++mRefCount;
  }

  uint32 PLUGIN_API release() noexcept override {
    {
      const std::lock_guard lock(gFactoryLock);
      if (--mRefCount > 0) return mRefCount;
      if (gFactory == this) gFactory = nullptr;
    }
    delete this;
    return 0;
  }

  tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* info) noexcept override {
    if (!info) return kInvalidArgument;
    *info = FactoryInfo();
    return kResultOk;
  }

  int32 PLUGIN_API countClasses() noexcept override { return 1; }

  tresult PLUGIN_API getClassInfo(int32 index, Steinberg::PClassInfo* info) noexcept override {
    if (index != 0 || !info) return kInvalidArgument;
    const Steinberg::PClassInfo2& full = ClassInfo2();
    std::copy(std::begin(full.cid), std::end(full.cid), std::begin(info->cid));
    info->cardinality = full.cardinality;
    std::copy(std::begin(full.category), std::end(full.category), std::begin(info->category));
    std::copy(std::begin(full.name), std::end(full.name), std::begin(info->name));
    return kResultOk;
  }

  tresult PLUGIN_API getClassInfo2(int32 index, Steinberg::PClassInfo2* info) noexcept override {
    if (index != 0 || !info) return kInvalidArgument;
    *info = ClassInfo2();
    return kResultOk;
  }

  tresult PLUGIN_API getClassInfoUnicode(int32 index, Steinberg::PClassInfoW* info) noexcept override {
    if (index != 0 || !info) return kInvalidArgument;
    const Steinberg::PClassInfo2& full = ClassInfo2();
    std::copy(std::begin(full.cid), std::end(full.cid), std::begin(info->cid));
    info->cardinality = full.cardinality;
    std::copy(std::begin(full.category), std::end(full.category), std::begin(info->category));
    iplug::CopyText(info->name, full.name);
    info->classFlags = full.classFlags;
    std::copy(std::begin(full.subCategories), std::end(full.subCategories), std::begin(info->subCategories));
    iplug::CopyText(info->vendor, full.vendor);
    iplug::CopyText(info->version, full.version);
    iplug::CopyText(info->sdkVersion, full.sdkVersion);
    return kResultOk;
  }

  // A new instance of the class: the single-component effect around a new plug-in, asked
  // for the interface the host wants.
  tresult PLUGIN_API createInstance(Steinberg::FIDString cid, Steinberg::FIDString interfaceId, void** obj) noexcept override {
    return iplug::Shield<tresult>(Steinberg::kInternalError, [&]() -> tresult {
      if (!obj) return kInvalidArgument;
      *obj = nullptr;
      if (!cid || !interfaceId) return kInvalidArgument;
      if (!Steinberg::FUnknownPrivate::iidEqual(cid, PluginClassId())) return Steinberg::kNoInterface;
      std::unique_ptr<OrvelNormalizer> plugin = CreatePluginInstance(iplug::InstanceInfo{});
      if (!plugin) return Steinberg::kOutOfMemory;
      orvelui::InstallEditor(*plugin);
      auto* effect = new iplug::IPlugVST3(std::move(plugin));
      const tresult result = effect->queryInterface(interfaceId, obj);
      effect->release();
      return result;
    });
  }

  tresult PLUGIN_API setHostContext(Steinberg::FUnknown*) noexcept override { return Steinberg::kNotImplemented; }

 private:
  friend Steinberg::IPluginFactory* orvelvst3::AcquireFactory() noexcept;
  ~PluginFactory() = default;

  uint32 mRefCount = 1;  // guarded by gFactoryLock
};
#pragma GCC diagnostic pop

}  // namespace

Steinberg::IPluginFactory* AcquireFactory() noexcept {
  const std::lock_guard lock(gFactoryLock);
  if (gFactory) {
    ++gFactory->mRefCount;
    return gFactory;
  }
  gFactory = new (std::nothrow) PluginFactory;
  return gFactory;
}

}  // namespace orvelvst3
