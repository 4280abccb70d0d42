#pragma once
// Marks the handling of one event (or frame) of the user-interface context: controls
// removed meanwhile are deleted when the outermost scope ends, so no handler runs on a
// deleted control. Internal to the context. User-interface thread.
#include "IGraphics.h"

namespace iplug::igraphics {

class IGraphics::EventScope {
 public:
  explicit EventScope(IGraphics& graphics) : mGraphics(graphics) { ++mGraphics.mEventDepth; }
  ~EventScope() {
    if (--mGraphics.mEventDepth == 0) mGraphics.mRemoved.clear();
  }
  EventScope(const EventScope&) = delete;
  EventScope& operator=(const EventScope&) = delete;

 private:
  IGraphics& mGraphics;
};

}  // namespace iplug::igraphics
