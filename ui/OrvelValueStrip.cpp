/*
 * Shows six readout cells built from the shared MeterHistory, and turns a press on a curve cell
 * into a flip of that curve's flag in the history. Current builds the cells; Draw stores a copy in
 * mDrawn before painting, and AddChangedAreas compares that copy with a fresh one, so only what
 * differs from the screen is repainted.
 */
#include "OrvelValueStrip.h"

#include <algorithm>
#include <cmath>

#include "CurveFlags.h"
#include "EditorConstants.h"
#include "IGraphics.h"
#include "Palette.h"
#include "StripCells.h"
#include "UIText.h"
#include "UITypes.h"

namespace orvelui {
namespace {

constexpr float kGap = 4.0f;  // right of each box
const IColor kUnderlineOff(255, 51, 51, 51);

}  // namespace

OrvelValueStrip::OrvelValueStrip(const IRECT& bounds, MeterHistory& history) : IControl(bounds), mHistory(history) {}

int OrvelValueStrip::CellAt(float x, float y) const {
  if (mRECT.Empty() || !mRECT.Contains(x, y)) return -1;
  // Each cell owns an equal pitch of W/6: in a 600-wide strip at L = 0, x = 250 gives trunc(250 /
  // 100) = 2; the range check turns any result outside 0 to 5 into -1.
  const float c = std::trunc((x - mRECT.L) / (mRECT.W() / kNumCells));
  return c >= 0.0f && c < kNumCells ? static_cast<int>(c) : -1;
}

void OrvelValueStrip::OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod&) {
  const int c = CellAt(x, y);
  // Only cells below kNumCurveFlags have a flag; a press on the limiter cell or outside the cells
  // does nothing.
  if (c < 0 || c >= kNumCurveFlags) return;
  // kCurveFlags holds pointers to bool members of MeterHistory, so this flips the flag in the
  // plug-in's own history, which MakeStripCell reads for the underline.
  bool& flag = mHistory.*kCurveFlags[static_cast<std::size_t>(c)];
  flag = !flag;
  SetDirty();
  // The graph control, found by its tag, is marked dirty too, so the curve change shows without
  // waiting for the graph's own next change; with no UI or no such control only the strip redraws.
  if (iplug::igraphics::IControl* graph = GetUI() ? GetUI()->GetControlWithTag(kTagGraph) : nullptr)
    graph->SetDirty();
}

void OrvelValueStrip::OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) {
  const int c = CellAt(x, y);
  SetTooltip(c < 0 ? "" : UIStr(kStripTooltipIds[static_cast<std::size_t>(c)]));
  IControl::OnMouseOver(x, y, mod);
}

OrvelValueStrip::Cells OrvelValueStrip::Current() const {
  Cells cells{};
  for (int i = 0; i < kNumCells; ++i) cells[static_cast<std::size_t>(i)] = MakeStripCell(mHistory, i);
  return cells;
}

IRECT OrvelValueStrip::CellBox(int i) const {
  const float w = mRECT.W() / kNumCells;
  const float x = mRECT.L + static_cast<float>(i) * w;
  return IRECT(x, mRECT.T, x + w - kGap, mRECT.B);
}

IRECT OrvelValueStrip::ValueBox(int i) const {
  const IRECT box = CellBox(i);
  return IRECT(box.L, box.T + 9.0f, box.R, box.B - 3.0f);
}

void OrvelValueStrip::AddChangedAreas(std::vector<IRECT>& areas) const {
  const Cells now = Current();
  if (mDrawn == now) return;
  // Everything but the value text and value colour; if a label, label colour or switch state
  // differs, or nothing was drawn yet, the whole control repaints, otherwise only the value boxes
  // of cells whose value changed.
  const auto valueOnly = [](const StripCell& a, const StripCell& b) {
    return a.label == b.label && a.labelColor == b.labelColor && a.switchable == b.switchable && a.shown == b.shown;
  };
  if (!mDrawn || !std::equal(mDrawn->begin(), mDrawn->end(), now.begin(), valueOnly)) {
    areas.push_back(DrawingBounds());
    return;
  }
  for (std::size_t i = 0; i < now.size(); ++i)
    if (!((*mDrawn)[i] == now[i])) areas.push_back(ValueBox(static_cast<int>(i)));
}

void OrvelValueStrip::Draw(iplug::igraphics::IGraphics& g) {
  // The cells are stored before painting, so the next AddChangedAreas compares against exactly
  // what is on screen.
  const Cells& cells = mDrawn.emplace(Current());
  const float w = mRECT.W() / kNumCells;
  for (int i = 0; i < kNumCells; ++i) {
    const StripCell& cell = cells[static_cast<std::size_t>(i)];
    const float x = mRECT.L + static_cast<float>(i) * w;
    g.FillRoundRect(kColorPanel, CellBox(i), 3.0f);
    g.DrawText(IText(10.8f, cell.labelColor, kFontBold, EAlign::Near), cell.label,
               IRECT(x + 6.0f, mRECT.T + 2.0f, x + w - 6.0f, mRECT.T + 14.0f));
    g.DrawText(IText(16.8f, cell.valueColor, kFontBold, EAlign::Center), cell.value.Get(), ValueBox(i));
    if (!cell.switchable) continue;
    const IRECT underline(x + 6.0f, mRECT.B - 5.0f, x + w - 10.0f, mRECT.B - 2.5f);
    if (cell.shown) {
      g.FillRoundRect(cell.valueColor, underline, 1.0f);
    } else {
      g.DrawRoundRect(kUnderlineOff, underline, 1.0f, nullptr, 0.8f);
    }
  }
}

}  // namespace orvelui
