#pragma once
// Which contours of a path NanoVG must fill as solid and which as holes. NanoVG forces every
// contour to one orientation and fills where the forced orientations do not cancel out;
// given each contour's own shape, this picks the orientations that give the fill rule's
// result, with every visible edge anti-aliased on its outer side. Exact for contours that
// do not cross one another (nested or apart); crossing ones are approximated.
// Editor units; any thread.
#include <span>
#include <vector>

#include "IPattern.h"

namespace iplug::igraphics {

struct ContourPoint {
  float x = 0.0f, y = 0.0f;
};

// One flag per contour (a closed polygon through its points; curves given by their control
// points): true for solid, false for a hole.
//  - Winding (non-zero): a contour is solid when it runs the same way round as the
//    outermost contour around it (itself when none contains it).
//  - EvenOdd: a contour is solid when an even number of other contours contain it.
std::vector<bool> SolidContours(std::span<const std::vector<ContourPoint>> contours, EFillRule rule);

}  // namespace iplug::igraphics
