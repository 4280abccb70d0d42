// The graph's spectrum view: the 96 cells of the output spectrum as a filled area under a
// line, and the view's title.
#include <array>

#include "EditorConstants.h"
#include "GraphParts.h"
#include "IGraphics.h"
#include "Palette.h"
#include "UIText.h"

namespace orvelui {

void DrawSpectrum(IGraphics& g, const GraphGeometry& geo, const SpectrumLevels& levels) {
  std::array<float, kSpectrumBands> y{};
  for (std::size_t j = 0; j < y.size(); ++j) y[j] = geo.Y(kSpectrumScale, levels[j]);

  const IRECT& p = geo.Plot();
  g.PathClear();
  g.PathMoveTo(p.L, p.B);
  for (int j = 0; j < kSpectrumBands; ++j) g.PathLineTo(geo.CellX(j, kSpectrumBands), y[static_cast<std::size_t>(j)]);
  g.PathLineTo(p.R, p.B);
  g.PathClose();
  g.PathFill(kColorShort.WithAlpha(56));

  g.PathMoveTo(geo.CellX(0, kSpectrumBands), y[0]);
  for (int j = 1; j < kSpectrumBands; ++j) g.PathLineTo(geo.CellX(j, kSpectrumBands), y[static_cast<std::size_t>(j)]);
  g.PathStroke(kColorShort, 1.3f);  // mitre joins (limit 10), butt caps
}

void DrawSpectrumTitle(IGraphics& g, const GraphGeometry& geo) {
  const float top = geo.Bounds().T;
  g.DrawText(IText(9.6f, kColorShort.WithAlpha(204), kFontBold, EAlign::Far), UIStr(kTextSpectrumLabel),
             IRECT(geo.Plot().R - 120.0f, top + 6.0f, geo.Plot().R - 2.0f, top + 16.0f));
}

}  // namespace orvelui
