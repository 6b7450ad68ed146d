// The 2D contour interfaces handed to outside hosts: an ordered list of
// lines, arcs and circles in a panel's plane. Declarations only (unit
// ContourImpl implements them).
//
// Every result interface holds one new reference for the caller. An index
// outside the contour raises ERangeError; a cast to the wrong kind raises
// E2DError "Invalid element type".
#pragma once

#include <cstdint>

#include "base/OrvInterfaces.h"
#include "geometry/Geometry2D.h"

namespace orv {

class IElem2D;

class IContour2D : public IOrvUnknown {
public:
  static constexpr const char* IID = "{287BA8D4-73E3-4900-B452-4E55B4E0CC57}";
  virtual int32_t GetCount() = 0;
  // Null for an element that is not a line, arc or circle.
  virtual IElem2D* GetElem(int32_t index) = 0;
};

class ILine2D;
class IArc2D;
class ICircle2D;

class IElem2D : public IOrvUnknown {
public:
  static constexpr const char* IID = "{9AA78FAB-106F-4E99-9D15-36546791ECF9}";
  // 1 line, 2 arc, 3 circle, 0 any other kind.
  virtual uint8_t GetElemType() = 0;
  virtual ILine2D* AsLine() = 0;
  virtual IArc2D* AsArc() = 0;
  virtual ICircle2D* AsCircle() = 0;
};

class ILine2D : public IElem2D {
public:
  virtual T2DPoint GetPos1() = 0;
  virtual T2DPoint GetPos2() = 0;
};

class IArc2D : public IElem2D {
public:
  virtual T2DPoint GetPos1() = 0;
  virtual T2DPoint GetPos2() = 0;
  virtual T2DPoint GetCenter() = 0;
  // True when the arc runs counter-clockwise from its start to its end.
  virtual bool GetArcDir() = 0;
};

class ICircle2D : public IElem2D {
public:
  virtual T2DPoint GetCenter() = 0;
  virtual double GetRadius() = 0;
};

} // namespace orv
