// Simple parametric solids of the model.
//
// TPyramid3D: a four-sided pyramid on the rectangle Width (along X) by
// Height (along Y) centred on the origin in the plane z = 0, its apex at
// (0, 0, Depth). The base faces away from the apex. Persistence after the
// solid body's keys pairs the keys and the fields crosswise, as stored
// files have them: "Length" holds Width, "Width" holds Height and "Height"
// holds Depth (XBS always written, XML unless 0; default 0).
#pragma once

#include "kernel/Kernel3D.Mesh.h"

namespace orv {

class TPyramid3D : public TSolidBody {
  ORV_OBJECT3D_CLASS(TPyramid3D)

public:
  void Build() override;
  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  double Width() const { return FWidth; }
  void SetWidth(double value) { FWidth = value; }
  double Height() const { return FHeight; }
  void SetHeight(double value) { FHeight = value; }
  double Depth() const { return FDepth; }
  void SetDepth(double value) { FDepth = value; }

protected:
  explicit TPyramid3D(const TObject3DInit& init) : TSolidBody(init) {}

private:
  double FWidth = 0;
  double FHeight = 0;
  double FDepth = 0;
};

} // namespace orv
