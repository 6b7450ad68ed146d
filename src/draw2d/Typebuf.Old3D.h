// The small 3D wireframe of the older drawings: a furniture panel seen
// turned (not in its own plane) is drawn as the projection of a prism made
// of its contour at both faces, the edges between them and cylinders for
// holes and curved edges.
//
// The elements live only while a drawing is made: built, turned once,
// drawn into the current structure list TekStructur and freed. A 3D point
// (x, y, z) is drawn at the 2D point (z, y). Every point is made through
// TPoint3D's constructor, which negates y and turns the point by the 3D
// point rotation of the drawing state (Povorot3, PovorotPnt3), so the
// whole wireframe is built in the frame that DrawPanelPrism sets.
//
// These types are not the legacy 3D frame's (orv::karkas3d, whose prism is
// another class): they stay in their own namespace.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "draw2d/Typebuf.h"

namespace orv {
class TBlockM;
}

namespace orv::old3d {

// Element kinds.
enum : int32_t {
  Kind3DPrizma = 0,
  Kind3DPoint = 1,
  Kind3DLine = 2,
  Kind3DDuga = 3,
  Kind3DCilindr = 4,
  Kind3DDugaCil = 5
};

// The cosines and sines of the three angles of a turn.
struct TTurn3 {
  double cx = 1, sx = 0, cy = 1, sy = 0, cz = 1, sz = 0;
  static TTurn3 Of(double fix, double fiy, double fiz);
};

class TElement3D {
public:
  TElement3D(int32_t kind, const TPColor& col);
  virtual ~TElement3D() = default;
  TElement3D(const TElement3D&) = delete;
  TElement3D& operator=(const TElement3D&) = delete;

  int32_t tip = 0;
  TPColor cl; // the by-layer flag always cleared
  int32_t inkont = 0;
  double DlosiBlock = 0; // overhang of the centre lines of an end-on cylinder

  // Turns the element (the three shifts are accepted and not used).
  void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz) {
    (void)dx, (void)dy, (void)dz;
    Turn(TTurn3::Of(fix, fiy, fiz));
  }
  // The turn itself, its cosines and sines worked out once for all the
  // element's points.
  virtual void Turn(const TTurn3& t) { (void)t; }
  // Projects the element into TekStructur with line type TekTl.
  virtual void Draw(int32_t TekTl) { (void)TekTl; }
};

class TPoint3D : public TElement3D {
public:
  // (x, -y, z) turned by PovorotPnt3; colour TablColor entry 2.
  TPoint3D(double x, double y, double z);
  Pnt3 tp{};
  void Turn(const TTurn3& t) override;
  // The inverse turn of Affin3D with the same angles.
  void DeAffin3D(double fix, double fiy, double fiz);
};

class TLine3DD : public TElement3D {
public:
  TLine3DD(const TPColor& col, const Pnt3& p1, const Pnt3& p2);
  TPoint3D BegL, EndL; // its own, held in place
  double GetDlina() const;
  void Turn(const TTurn3& t) override;
  void Draw(int32_t TekTl) override;
};

// The chord step of an arc of radius R: arctan(sqrt(1 - k^2)) with
// k = 1 - 0.5 / R (45 degrees below a radius of 0.5).
double ChordStep(double R);

// An arc of plane code os (1 or 9, 2 or 8, 3 or 7; any other code gives no
// chords) from Fi1 to Fi2 about pc, approximated by chords marked Pov.
class TDuga3D : public TElement3D {
public:
  TDuga3D(const TPColor& col, const Pnt3& pc, double R, double Fi1, double Fi2, int32_t os, int32_t Pov);
  std::vector<std::unique_ptr<TLine3DD>> ml;
  void Turn(const TTurn3& t) override;
  void Draw(int32_t TekTl) override;
};

// A cylinder: its near end (a circle about pc, chords marked 1) and far end
// (pc moved by Dl along the axis of the plane code, chords marked 2).
class TCilindr : public TElement3D {
public:
  TCilindr(const TPColor& col, const Pnt3& pc, double R, double Dl, int32_t os);
  std::unique_ptr<TDuga3D> Duga3DN, Duga3DK;
  std::unique_ptr<TPoint3D> PcN, PcK;
  double Rc = 0;
  void Turn(const TTurn3& t) override;
  void Draw(int32_t TekTl) override;

protected:
  TCilindr(int32_t kind, const TPColor& col, const Pnt3& pc, double R, double Fi1, double Fi2, double Dl, int32_t os);
};

// The part of a cylinder over an arc.
class TDugaCilindra : public TCilindr {
public:
  TDugaCilindra(const TPColor& col, const Pnt3& pc, double R, double Fi1, double Fi2, double Dl, int32_t os);
  void Draw(int32_t TekTl) override;
};

// The prism of a panel contour: RObl is the contour layer, Tip the panel
// type, Z the offset of the near face and S the thickness.
class TPrizma : public TElement3D {
public:
  TPrizma(const TPColor& col, const TOblBufer* RObl, int32_t Tip, double Z, double S);
  double Ffix = 0, Ffiy = 0, Ffiz = 0;
  std::vector<std::unique_ptr<TElement3D>> ml;
  // Remembers the angles and hands its centre-line overhang to the
  // cylinders before turning every element.
  void Affin3D(double dx, double dy, double dz, double fix, double fiy, double fiz);
  void Turn(const TTurn3& t) override;
  void Draw(int32_t TekTl) override;

private:
  void Build(const TOblBufer* layer, int32_t Tip, double Z, double S, int32_t depth);
};

void InitPnt3(Pnt3& p, double x, double y, double z);

// Draws the panel and each of its facings (each in a block "~$PL" + its
// index) as prisms into layer, which is emptied first, turned by the three
// view angles, with line type tl.
void DrawPanelPrism(TOblBufer* layer, TBlockM& panel, int32_t tl, double fx, double fy, double fz);

} // namespace orv::old3d
