// Bent panels. A panel with a bent contour (a chain of lines and arcs in
// the panel's X-Z plane) is built flat first; the mesh and its edges are
// then refined along X and wrapped onto the curve (TFurnPanel::BendMesh,
// BentVNTransform and the unbending V3DGlobalToObject live in
// FurnPanelBent.cpp).
//
// TObsoleteBentPanel is the older stored form of a bent board: an
// extrusion body whose contour is the cross-section ring of the board, with
// its layers. It is read and written, never turned into a TFurnPanel.
// Stored form after the extrusion body's keys:
//   XBS: "MatThick" float, always (read default 0); "BentMaterials" node of
//        "Plastic" nodes, when there are layers.
//   XML: "BentMaterials" only, when there are layers.
#pragma once

#include <memory>

#include "furniture/FurnButt.h"
#include "kernel/ContourExtrusion.h"

namespace orv {

class TObsoleteBentPanel : public TExtrusionBody {
  ORV_OBJECT3D_CLASS(TObsoleteBentPanel)

public:
  ~TObsoleteBentPanel() override;

  void SaveToXml(TXmlNode node) const override;
  void LoadFromXml(TXmlNode node) override;
  void SaveToXBS(TXBSNode* node) const override;
  void LoadFromXBS(TXBSNode* node) override;

  // The bent layers (owned).
  TFurnPlasticList* BentMaterials() const { return FBentMaterials.get(); }
  double MaterialThickness() const { return FMaterialThickness; }
  void SetMaterialThickness(double value) { FMaterialThickness = value; }

protected:
  explicit TObsoleteBentPanel(const TObject3DInit& init);

private:
  std::unique_ptr<TFurnPlasticList> FBentMaterials;
  double FMaterialThickness = 0;
};

} // namespace orv
