#pragma once
// The small square button beside COMP that opens and closes the compressor panel; its
// triangle points up while the panel is open. Any mouse button presses it; the click
// function switches the panel, which sets the open state back here. User-interface thread.
#include <functional>

#include "IControl.h"

namespace orvelui {

class OrvelChevron : public iplug::igraphics::IControl {
 public:
  OrvelChevron(const iplug::igraphics::IRECT& bounds, bool open, std::function<void()> clickFunc);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  bool IsOpen() const { return mOpen; }
  void SetOpen(bool open) { mOpen = open; }

 private:
  bool mOpen;
  std::function<void()> mClickFunc;
};

}  // namespace orvelui
