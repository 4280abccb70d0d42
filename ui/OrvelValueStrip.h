#pragma once
// The row of six readouts under the header: momentary, short-term, integrated and custom
// loudness, the fader and the limiter's gain reduction, as the MeterHistory keeps them. The
// first five cells are the switches of the graph's curves: a press flips the curve's flag
// and redraws the graph at once; the underline shows the flag. Each cell has its own
// tooltip. It has changed when a cell's text or colours have; a new value changes only the
// value's box in its cell. User-interface thread.
#include <array>
#include <optional>

#include "IControl.h"
#include "StripCells.h"
#include "UITypes.h"

class MeterHistory;

namespace orvelui {

class OrvelValueStrip final : public iplug::igraphics::IControl {
 public:
  static constexpr int kNumCells = 6;

  // The history belongs to the plug-in, which outlives the control.
  OrvelValueStrip(const IRECT& bounds, MeterHistory& history);

  // The cell (0 to 5) under the point, found on the full pitch, so the gap right of a
  // cell's box belongs to that cell; -1 outside the rectangle (half-open) or for an empty
  // rectangle.
  int CellAt(float x, float y) const;

  // A press (any button) on one of the first five cells flips its curve.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // The cell's tooltip; none outside the cells.
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void AddChangedAreas(std::vector<IRECT>& areas) const override;
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  using Cells = std::array<StripCell, kNumCells>;
  Cells Current() const;
  // Cell i's box, and the box of its value inside it.
  IRECT CellBox(int i) const;
  IRECT ValueBox(int i) const;

  MeterHistory& mHistory;
  std::optional<Cells> mDrawn;
};

}  // namespace orvelui
