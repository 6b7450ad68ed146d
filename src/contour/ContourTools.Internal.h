// What the sources of the contour tools share inside: the largest size a
// tool accepts typed, the unit vectors of the working frame, the ends of
// elements, and the panel items a tool keeps itself when the host has no
// tool panel.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "contour/DynToolParameters.h"
#include "geometry/Geometry2D.h"

namespace orv::contour_internal {

// The largest size or radius a typed value may give.
constexpr double MaxTypedSize = 2147483647;

// v of length 1; the zero vector for a vector of (nearly) no length.
inline T2DPoint Unit(const T2DPoint& v) {
  const double l = v.Length();
  return l > 1e-10 ? v * (1 / l) : T2DPoint{0, 0};
}

// The unit vector at an angle (radians) to the x axis.
inline T2DPoint Dir(double angle) {
  return {std::cos(angle), std::sin(angle)};
}

// How near two points lie to count as one.
constexpr double PointTolerance = 0.001;

inline bool NearPoint(const T2DPoint& a, const T2DPoint& b) {
  return Distance2D(a, b) < PointTolerance;
}

// The start and the end of a line or an arc; false for other kinds.
inline bool EndPoints(const T2DElement& e, T2DPoint& start, T2DPoint& end) {
  if (e.IsLine()) {
    start = e.AsLine().Pos1;
    end = e.AsLine().Pos2;
    return true;
  }
  if (e.IsArc()) {
    start = e.AsArc().Pos1;
    end = e.AsArc().Pos2;
    return true;
  }
  return false;
}

// A panel item kept by a tool when the host has no tool panel: it keeps
// its visibility and tag and ignores the rest.
template <class I> class TDetachedItem : public I {
public:
  void SetEnabled(bool v) override { FEnabled = v; }
  bool GetEnabled() const override { return FEnabled; }
  void SetVisible(bool v) override { FVisible = v; }
  bool GetVisible() const override { return FVisible; }
  void SetCaption(const std::string& c) override { FCaption = c; }
  std::string GetCaption() const override { return FCaption; }
  void SetTag(int32_t t) override { FTag = t; }
  int32_t GetTag() const override { return FTag; }
  void SetShortCut(const std::string&) override {}
  void SetOnChange(TDynChangeEvent) override {}
  void SetAutoFocus(bool) override {}

private:
  bool FEnabled = true;
  bool FVisible = true;
  int32_t FTag = 0;
  std::string FCaption;
};

// A number field of that kind (IDynFloat, IDynInteger): it keeps its value
// and whether it is fixed, too.
template <class I, class T> class TDetachedValue : public TDetachedItem<I> {
public:
  T GetValue() const override { return FValue; }
  void SetValue(T v) override { FValue = v; }
  bool GetFixed() const override { return FFixed; }
  void SetFixed(bool v) override { FFixed = v; }

private:
  T FValue = 0;
  bool FFixed = false;
};

using TDetachedFloat = TDetachedValue<IDynFloat, double>;
using TDetachedInteger = TDetachedValue<IDynInteger, int32_t>;

// A button or menu item: it keeps whether it is checked, too.
class TDetachedButton : public TDetachedItem<IDynButton> {
public:
  void SetAutoCheck(bool) override {}
  bool GetChecked() const override { return FChecked; }
  void SetChecked(bool v) override { FChecked = v; }
  void SetImageIndex(int32_t) override {}
  void SetDisplayMode(int32_t) override {}
  void Assign(const IDynButton& other) override {
    SetCaption(other.GetCaption());
    SetChecked(other.GetChecked());
    SetVisible(other.GetVisible());
    SetEnabled(other.GetEnabled());
    SetTag(other.GetTag());
  }

private:
  bool FChecked = false;
};

// The circle of an arc or a circle element; false for any other element.
inline bool CircleOf(const T2DElement& elem, T2DPoint& centre, double& radius) {
  if (elem.IsArc()) {
    centre = elem.AsArc().Center;
    radius = elem.AsArc().ArcRadius();
    return true;
  }
  if (elem.IsCircle()) {
    centre = elem.AsCircle().Center;
    radius = elem.AsCircle().CirRadius;
    return true;
  }
  return false;
}

} // namespace orv::contour_internal
