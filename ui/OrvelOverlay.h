#pragma once
// The base of the two full-window overlays (about, help): hidden until Show, it dims the
// window, draws a panel with an accent outline and, being attached last, takes every
// press while visible; by default any press closes it. User-interface thread.
#include "IControl.h"

namespace orvelui {

class OrvelOverlay : public iplug::igraphics::IControl {
 public:
  // bounds: what it covers (the whole window); panel: the visible panel inside.
  OrvelOverlay(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& panel);

  // Hides the overlay and redraws everything below it.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  virtual void Show();

  const iplug::igraphics::IRECT& GetPanel() const { return mPanel; }

 protected:
  void Close();
  // The dimmed window, the panel and its outline.
  void DrawBackdrop(iplug::igraphics::IGraphics& g) const;

  iplug::igraphics::IRECT mPanel;
};

}  // namespace orvelui
