#pragma once
// The base of rotary controls: a drag changes the value in proportion to the pointer's
// movement, a wheel notch by a fixed amount. A drag over the full height (or width) of
// GetDragBounds() at gearing g sweeps 1/g of the range; Ctrl or Shift make it ten times
// finer. User-interface thread; editor units.
#include "IControl.h"

namespace iplug::igraphics {

enum class EDirection { Vertical, Horizontal };

constexpr double kDefaultGearing = 4.0;
constexpr double kFineGearingFactor = 10.0;  // while Ctrl or Shift is held
constexpr double kWheelStep = 0.01;          // normalised change per wheel notch
constexpr double kFineWheelStep = 0.001;     // while Ctrl or Shift is held

class IKnobControlBase : public IControl {
 public:
  explicit IKnobControlBase(const IRECT& bounds, int paramIdx = kNoParameter,
                            EDirection direction = EDirection::Vertical, double gearing = kDefaultGearing);

  // A press starts a drag from the current value and hides the cursor (when set to).
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  // Upward (or rightward) movement raises the value; clamped to 0..1 and, for a stepped
  // parameter, snapped to its steps; each movement is sent as an edit. A drag that comes
  // without a press of this base (a derived control handled the press itself) starts
  // from the current value.
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  // d notches (positive: away from the user) of kWheelStep, or of one step for a stepped
  // parameter; sent as an edit.
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d) override;

  // The rectangle whose height (width, for horizontal drags) is the drag span.
  virtual IRECT GetDragBounds() const { return mRECT; }

  void SetGearing(double gearing) { mGearing = gearing; }
  double GetGearing() const { return mGearing; }
  void SetHideCursorOnDrag(bool hide) { mHideCursorOnDrag = hide; }

 private:
  // Snapped to the steps of a stepped parameter.
  double Snap(double value) const;

  EDirection mDirection;
  double mGearing;
  bool mHideCursorOnDrag = true;
  bool mDragging = false;
  double mDragValue = 0.0;  // unsnapped value the drag has reached
};

}  // namespace iplug::igraphics
