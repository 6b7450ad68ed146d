// Drawers of a panel's drawing:
//   TContourDrawer          one face view of a flat panel: blank and part
//                           outlines, holes, dimension chains, callouts,
//                           overall sizes, band marks, grooves, texture
//   TContourDrawers         the left, right and bottom views of one page
//   TFurnPanelButtsDrawer   the edge-band marks straight from a 3D panel
//                           (the contour editor's band view)
//   TPanelBentViewDrawer    the end view of a bent panel: its layered
//                           section with dimensions and a caption
//   TTexturDirectionDrawer  the texture direction of a face, as two arrows
//                           or as a leader text
// Sizes on paper are divided by the view scale TekMstb.
#pragma once

#include <memory>

#include "drawgen/Drawings.Drawers.Cuts.h"
#include "drawgen/Drawings.Drawers.Holes.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.Drawers.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Classes.Sizes.h"
#include "furniture/FurnPanelTypes.h"
#include "furniture/HoleDrilling.h"
#include "geometry/Geometry2D.h"

namespace orv {

class TFurnPanel;
class TOblBufer;
class TTableFGRDrawer;

class TContourDrawer : public TCustomItemDrawer {
public:
  // Dimensions are drawn from now on in the colour of line type 2.
  TContourDrawer();
  ~TContourDrawer() override;

  // The buffer, the dimension groups and the texted holes.
  void Clear() override;
  // Everything but the drawn elements; a source of another class copies
  // nothing.
  void Assign(const TCustomItemDrawer& Source) override;
  // The whole face view, rebuilt from the data.
  void Draw();
  // Mirrors about the axis (none: sNone) and turns by Angle (radians) the
  // outlines, holes, grooves and bands, the side, texture and sizing base.
  void TransformData(TSortAxis AMirrorAxis, double Angle);
  TBoundRect2P ContourGabarits() const;
  TBoundRect2P ContourCropGabarits() const;
  // The hole legend's rows of the drawer's holes.
  void GetFRGItems(TTableFGRDrawer& TableFGR, bool OnlyBlind) const;

  // The setters copy (the numbers: the same records).
  const T2DElemList& ContWithButts() const { return *FContWithButts; }
  void SetContWithButts(const T2DElemList& Value);
  const T2DElemList& ContWithOutButts() const { return *FContWithOutButts; }
  void SetContWithOutButts(const T2DElemList& Value);
  const TDrillHoleList& AllHoles() const { return FAllHoles; }
  void SetAllHoles(const TDrillHoleList& Value);
  // For each hole, at its index, the coordinate table's record of it.
  const TDrillHoleList& AllHolesNumbers() const { return FAllHolesNumbers; }
  void SetAllHolesNumbers(const TDrillHoleList& Value);
  const TDrCutList& CutList() const { return FCutList; }
  void SetCutList(const TDrCutList& Value);
  const TDrButtList& ButtList() const { return FButtList; }
  void SetButtList(const TDrButtList& Value);
  TSizedBase SizedBase() const { return FSizedBase; }
  void SetSizedBase(TSizedBase Value) { FSizedBase = Value; }
  TFurnTextureOrientation TextureOrientation() const { return FTextureOrientation; }
  void SetTextureOrientation(TFurnTextureOrientation Value) { FTextureOrientation = Value; }
  bool IsFrontSide() const { return FIsFrontSide; }
  void SetIsFrontSide(bool Value) { FIsFrontSide = Value; }
  bool IsRotated() const { return FIsRotated; }
  void SetIsRotated(bool Value) { FIsRotated = Value; }
  const TPColor& PanelLinesColor() const { return FPanelLinesColor; }
  void SetPanelLinesColor(const TPColor& Value) { FPanelLinesColor = Value; }
  TContourDrawerAddData& AdditionalData() { return FAdditionalData; }

  TSizesList& SizesList() { return FSizesList; }
  const TTextedHolesList& TextedHolesList() const { return *FTextedHolesList; }
  const TBoundRect4P& BoundsWithButts() const { return FBoundsWithButts; }
  const TBoundRect4P& BoundsWithOutButts() const { return FBoundsWithOutButts; }
  const TBoundRect4P& BoundsAll() const { return FBoundsAll; }

private:
  void DrawAndSizesHoles();

  std::unique_ptr<T2DElemList> FContWithButts, FContWithOutButts;
  TDrillHoleList FAllHoles{true};
  TDrillHoleList FAllHolesNumbers{false};
  TSizesList FSizesList;
  std::unique_ptr<TTextedHolesList> FTextedHolesList;
  TDrCutList FCutList;
  TDrButtList FButtList;
  TBoundRect4P FBoundsWithButts, FBoundsWithOutButts, FBoundsAll;
  TSizedBase FSizedBase;
  TFurnTextureOrientation FTextureOrientation = ftoNone;
  bool FIsRotated = false;
  TPColor FPanelLinesColor;
  bool FIsFrontSide = true;
  TContourDrawerAddData FAdditionalData;
};

class TContourDrawers : public TCustomItemDrawer {
public:
  // The three drawers are made (and freed) only when owned.
  explicit TContourDrawers(bool AOwnObjects);
  ~TContourDrawers() override;

  // EInvalidCast for a source of another class.
  void Assign(const TCustomItemDrawer& Src) override;
  // The buffer cleared, then copies of the views that exist.
  void Draw();

  TContourDrawer* LeftDrawer() const { return FLeftDrawer; }
  TContourDrawer* RightDrawer() const { return FRightDrawer; }
  TContourDrawer* BottomDrawer() const { return FBottomDrawer; }
  void SetLeftDrawer(TContourDrawer* Value) { FLeftDrawer = Value; }
  void SetRightDrawer(TContourDrawer* Value) { FRightDrawer = Value; }
  void SetBottomDrawer(TContourDrawer* Value) { FBottomDrawer = Value; }

private:
  bool FOwnObjects;
  TContourDrawer* FLeftDrawer = nullptr;
  TContourDrawer* FRightDrawer = nullptr;
  TContourDrawer* FBottomDrawer = nullptr;
};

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
