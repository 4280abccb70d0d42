#pragma once
// The base of the two full-window overlays (about, help): hidden until Show, it dims the
// window, draws a panel with an accent outline and, being attached last, takes every
// press while visible; by default any press closes it. Its texts are the current
// language's: it has changed when the language has. User-interface thread.
#include <optional>

#include "IControl.h"
#include "UIText.h"

namespace orvelui {

class OrvelOverlay : public iplug::igraphics::IControl {
 public:
  // bounds: what it covers (the whole window); panel: the visible panel inside.
  OrvelOverlay(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& panel);

  // Hides the overlay and redraws everything below it.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void AddChangedAreas(std::vector<iplug::igraphics::IRECT>& areas) const override {
    if (mDrawnLang != gLang.load()) areas.push_back(DrawingBounds());
  }
  virtual void Show();

  const iplug::igraphics::IRECT& GetPanel() const { return mPanel; }

 protected:
  void Close();
  // The dimmed window, the panel and its outline; notes the language the texts over it are in.
  void DrawBackdrop(iplug::igraphics::IGraphics& g);

  iplug::igraphics::IRECT mPanel;

 private:
  std::optional<ELang> mDrawnLang;
};

}  // namespace orvelui
