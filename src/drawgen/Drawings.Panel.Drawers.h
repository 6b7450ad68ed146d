// Drawers that complete a panel's drawing:
//   TFurnPanelButtsDrawer   the edge-band marks straight from a 3D panel
//                           (the contour editor's band view)
//   TPanelBentViewDrawer    the end view of a bent panel: its layered
//                           section with dimensions and a caption
//   TTexturDirectionDrawer  the texture direction of a face, as two arrows
//                           or as a leader text
// Sizes on paper are divided by the view scale TekMstb.
#pragma once

#include <memory>

#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.Drawers.h"
#include "furniture/FurnPanelTypes.h"
#include "geometry/Geometry2D.h"

namespace orv {

class TFurnPanel;
class TOblBufer;

class TFurnPanelButtsDrawer {
public:
  TFurnPanelButtsDrawer();
  ~TFurnPanelButtsDrawer();
  TFurnPanelButtsDrawer(const TFurnPanelButtsDrawer&) = delete;
  TFurnPanelButtsDrawer& operator=(const TFurnPanelButtsDrawer&) = delete;

  const TFurnPanel* Panel() const { return FPanel; }
  // Stores the panel (not owned) and takes copies of all its bands with
  // the contour elements they lie on.
  void SetPanel(const TFurnPanel* Value);
  // The full marks of every band, hidden ones included, into the buffer;
  // the settings' mark style is as before afterwards, however this ends.
  void DrawButtsSpecznaks(TOblBufer* AOblBufer);
  // 300 over the larger side of the contour's box.
  double GetDrawMstb() const;
  // Mirrors about the axis and turns by AngR, as the panel's drawing is.
  void Transform(TSortAxis Axis, double AngR);
  const TDrButtList& ButtList() const { return FButtList; }

private:
  const TFurnPanel* FPanel = nullptr;
  TDrButtList FButtList;
};

class TPanelBentViewDrawer : public TCustomItemDrawer {
public:
  TPanelBentViewDrawer();
  ~TPanelBentViewDrawer() override;

  void Assign(const TCustomItemDrawer& Src) override;
  const T2DElemList& BentContour() const { return *FBentContour; }
  // A copy of the list.
  void SetBentContour(const T2DElemList& Value);
  // The profile, its offsets by the panel's thickness and its facings,
  // closed at both ends, in block "Вид гнутой панели" with the radii and
  // the caption.
  void Draw(const TFurnPanel& APanel);
  // Every element mirrored and turned; under a mirror its direction is
  // inverted too.
  void Transform(TSortAxis Axis, double AngR);

private:
  std::unique_ptr<T2DElemList> FBentContour;
};

class TTexturDirectionDrawer : public TCustomItemDrawer {
public:
  // The extreme points of the face drawing.
  TBoundRect4P Rect;
  TFurnTextureOrientation TextureOrientation = ftoNone;

  // Two arrows along the texture over the middle third of the face, in
  // block "Направление текстуры".
  void DrawAsArrows();
  // A dimension over a third of the face whose only text, on a shelf, is
  // "Направление текстуры".
  void DrawAsSPC();
};

} // namespace orv
