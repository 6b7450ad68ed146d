// Furniture panels of sheet files drawn from their 3D prisms: the contour of
// the view side extruded by the thickness into points, lines, arcs made of
// chords, cylinders and arc cylinders, turned by the panel's and the view's
// angles and projected into line and circle elements of the output buffer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "druvok/Geom.h"

namespace orv::druvok {

class TOblBufer;

// The panel being drawn: origin (times the drawing scale) and angles.
struct TPanelPose {
  std::array<double, 3> O{};
  double ax = 0, ay = 0, az = 0;
};
TPanelPose& PanelPose();

class TPoint3D {
public:
  TPoint3D() = default;
  // Stores (x, −y, z) turned by the panel's angles.
  TPoint3D(double x, double y, double z);
  void Affin3D(double fix, double fiy, double fiz);
  Pnt Flat() const { return {p3, p2}; }
  double p1 = 0, p2 = 0, p3 = 0;
};

class TElement3D {
public:
  TElement3D(uint8_t kind, TPColor color) : Kind(kind), Color(color) {}
  virtual ~TElement3D() = default;
  virtual void Affin3D(double fix, double fiy, double fiz) = 0;
  virtual void Draw(TOblBufer& out, int16_t lineType) const = 0;
  uint8_t Kind;
  TPColor Color;
};

class TLine3DD : public TElement3D {
public:
  TLine3DD(TPColor color, TPoint3D a, TPoint3D b) : TElement3D(2, color), BegL(a), EndL(b) {}
  void Affin3D(double fix, double fiy, double fiz) override;
  void Draw(TOblBufer& out, int16_t lineType) const override;
  TPoint3D BegL, EndL;
};

// The step angle of the chords of an arc of a radius.
double ChordStepAngle(double r);

class TDuga3D : public TElement3D {
public:
  // The arc of the contour plane from angle a1 to a2 (a2 > a1) at a level,
  // placed by the view side.
  TDuga3D(TPColor color, int32_t side, Pnt centre, double r, double a1, double a2, double level);
  void Affin3D(double fix, double fiy, double fiz) override;
  void Draw(TOblBufer& out, int16_t lineType) const override;
  std::vector<TLine3DD> Chords;
};

class TCilindr : public TElement3D {
public:
  TCilindr(TPColor color, int32_t side, Pnt centre, double r, double level, double height);
  void Affin3D(double fix, double fiy, double fiz) override;
  void Draw(TOblBufer& out, int16_t lineType) const override;
  TPoint3D Bottom, Top;
  double R;
  TDuga3D BottomCircle, TopCircle;
};

class TDugaCilindra : public TElement3D {
public:
  TDugaCilindra(TPColor color, int32_t side, Pnt centre, double r, double a1, double a2, double level, double height);
  void Affin3D(double fix, double fiy, double fiz) override;
  void Draw(TOblBufer& out, int16_t lineType) const override;
  TPoint3D Bottom, Top;
  double R;
  TDuga3D BottomArc, TopArc;
};

// The 3D point of a contour point (x, y) at a level for a view side.
TPoint3D SidePoint(int32_t side, double x, double y, double level);

class TPrizma {
public:
  TPrizma(TPColor color, double thickness, double level, int32_t side, const TOblBufer& contour);
  void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz);
  void Draw(TOblBufer& out, int16_t lineType) const;
  std::vector<std::unique_ptr<TElement3D>> Items;
  double Ffix = 0, Ffiy = 0, Ffiz = 0;
};

// Draws one panel into the target (axis selector 1: a right angle about the
// first axis; 2: about the third).
void DrawPanelPrism(int32_t side, std::array<double, 3> origin, const TOblBufer& contour, double thickness, double ax,
                    double ay, double az, int32_t axisSelector, TOblBufer& target);

} // namespace orv::druvok
