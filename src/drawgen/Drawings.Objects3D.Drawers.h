// The views of 3D objects on generated drawings.
//
// TObjViewDrawer makes one view of a list of objects of one model: it turns
// the designer's camera to the view's direction (and back afterwards: the
// user's 3D view stays as it was), projects the objects into a hidden-line
// model, removes or thins the hidden lines by the view style, hands every
// resulting segment to the node of the object that owns it, merges them and
// draws them into its buffer, one named block per object ("Дверца
// (поз.014)") when asked, then adds the overall sizes and the position
// balloons.
//
// TObjectViewRect is that node: the tree of nodes mirrors the object tree
// (the root holds the model); each node collects its object's segments,
// merges them per colour, draws them and knows its 2D bounds, centre and
// balloon position. TRectList is the drawer's flat list of the nodes, in
// the order they were made, and owns the root.
//
// Segments and bounds are in view coordinates: the model origin maps to
// (0, 0), x to the right and y up, in model millimetres.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/OrvParams.Mebel.h"
#include "drawgen/Drawings.Objects3D.HLOptimizer.h"
#include "drawgen/HiddenLineRemoval.h"
#include "drawgen/OrvProgress.h"
#include "drawings/core/Drawings.Classes.Drawers.h"
#include "drawings/core/Drawings.Params.Xml.h"
#include "geometry/Geometry2D.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv {

class TDesigner3D;
class TObjViewDrawer;
class TObject3D;
class TOblBufer;
class T3DObjectList;

class TObjectViewRect {
public:
  TObjectViewRect(TObjectViewRect* owner, TObject3D* obj);
  ~TObjectViewRect();
  TObjectViewRect(const TObjectViewRect&) = delete;
  TObjectViewRect& operator=(const TObjectViewRect&) = delete;

  // Builds the subtree for the objects: hidden objects only when the
  // active settings add them; limits boxes, auxiliary lines, lights and
  // empty groups get no node; 3D dimensions go to the root's Sizes.
  void AddObjects(const TList3D& list);
  // Loads the subtree, children first: with onlyEdges the objects' edges
  // (a fastener's unless only its body is drawn and it has one; no edges of
  // extrusions and Boolean results), else the objects with their faces and
  // the outlines of swept, extruded and Boolean bodies.
  void AddObjectsToHL(THLModel& hl, const THLProgressEvent& onProgress, bool onlyEdges);
  // A segment whose ends agree within 0.001 in x and in y is ignored.
  void AddHLLine(THLLine* line, bool visible);
  // The subtree's segments, elements and dimensions handed to the owner.
  void MoveLinesToOwner();
  // Merges the node's segments per colour (and those of the children
  // first, with optimizeInBlocks); hidden ones covered by visible ones go.
  void OptimizeLines(const THLProgressEvent& onProgress, bool optimizeInBlocks);
  // The children into their blocks (or this node's buffer), then the
  // hidden lines, the visible lines per colour and the dimensions.
  void DrawLines(const THLProgressEvent& onProgress, const TMatrix4& transformationMatrix);
  // The bounds of what the node and its children hold; false when nothing.
  bool CalcRect();
  double AreaRect() const;
  void CalcRectKoef();

  TObjViewDrawer* ViewDrawer() const { return FViewDrawer; }
  void SetViewDrawer(TObjViewDrawer* value) { FViewDrawer = value; }
  TObjectViewRect* Owner() const { return FOwner; }
  bool NotDrawSPC() const { return FNotDrawSPC; }
  const std::vector<std::unique_ptr<TObjectViewRect>>& RectList() const { return FRectList; }

  TObject3D* Obj;
  T2DPoint Min, Max, Center;
  T2DPoint SPCPos;
  // Null when the node's block was left empty and deleted.
  TOblBufer* BlockBufer = nullptr;
  THLLines VisibleLines, HiddenLines;
  T2DElemList VisibleArcs, HiddenArcs;
  TList3D Sizes;
  bool DrawSPC = false;
  double KoefRect = 0;
  std::vector<TObjectViewRect*> ViewBrothers;
  bool Calculated = false;

private:
  void AddObjectsOf(const std::vector<TObject3D*>& objects);
  void AddSilhouette(THLModel& hl, TObject3D* obj);
  void DrawHiddenLines();
  void DrawVisibleLines();
  void DrawSizes(const TMatrix4& m);
  // The subtree's nodes that draw into layer draw nowhere from now on.
  void ForgetBuffer(const TOblBufer* layer);
  TObjectViewRect* Root();

  TObjViewDrawer* FViewDrawer = nullptr;
  TObjectViewRect* FOwner;
  bool FNotDrawSPC = true;
  std::vector<std::unique_ptr<TObjectViewRect>> FRectList;
};

// The drawer's flat list (not owning) and the root it owns.
class TRectList : public std::vector<TObjectViewRect*> {
public:
  TObjectViewRect* ModelRect() const { return FModelRect.get(); }
  void SetModelRect(std::unique_ptr<TObjectViewRect> value);
  // EListError for an object without a node.
  TObjectViewRect* RectByObj(const TObject3D* obj) const;
  int32_t RectIndexByObj(const TObject3D* obj) const;
  void CalcRectsKoefs();
  // A later node with the article position text and the centre of an
  // earlier one leaves the list (its lines stay drawn).
  void UnCheckDuplicates();

private:
  std::unique_ptr<TObjectViewRect> FModelRect;
};

// Places the balloons of a drawn view: sets SPCPos of every node that shows
// one.
class ISPCAligner {
public:
  virtual ~ISPCAligner() = default;
  virtual void AlignPositions(TObjViewDrawer& drawer) = 0;
};

class TObjViewDrawer : public TCustomItemDrawer {
public:
  // Angles of the view kind: front (0, 0), back (0, 180), left (0, 90),
  // right (0, -90), top (90, 0), bottom (-90, 0), standard (20, -20); the
  // camera view keeps 0 and 0 and draws with the camera as it stands.
  explicit TObjViewDrawer(TAssemblyViewType viewType);
  ~TObjViewDrawer() override;

  // Draws the objects (of the model of ds) as this view into the buffer,
  // which is not cleared first, and returns the projection from model to
  // view coordinates. The designer's camera and projection are as before
  // afterwards and its renderer unlocked, on every path; a cancelled view
  // draws nothing.
  TMatrix4 Draw(TDesigner3D* ds, const TList3D& list3D);
  TMatrix4 Draw(TObject3D* obj);
  // The balloons of the last view (through the aligner), then its overall
  // sizes; nothing without positions.
  void AlignAndDrawSPC();
  // The overall width below and height left of the view.
  void DrawGabaritSizes(TOblBufer* buffer);

  TAssemblyViewType ViewType() const { return FViewType; }
  const TOvModelViewParams& Params() const { return *FParams; }
  // A copy through the stored form, and the merging switch, which that
  // form does not carry.
  void SetParams(const TOvModelViewParams& value);
  const TBoundRect2P& ViewGabarits() const { return FViewGabarits; }
  const TBoundRect4P& ViewGabarits4P() const { return FViewGabarits4P; }
  TRectList& RectList() { return FRectList; }
  const TFormProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TFormProgressEvent value) { FOnProgress = std::move(value); }
  double AngleX() const { return FAngleX; }
  void SetAngleX(double value) { FAngleX = value; }
  double AngleY() const { return FAngleY; }
  void SetAngleY(double value) { FAngleY = value; }
  // The balloon aligner (not owned); none places nothing.
  ISPCAligner* SPCAligner() const { return FSPCAligner; }
  void SetSPCAligner(ISPCAligner* value) { FSPCAligner = value; }
  TDesigner3D* Designer() const { return FDesigner; }

  // The line type of hidden lines by HideLinesStyle: 3 for 1, else 2.
  int32_t HiddenLineType() const;

private:
  void InitViewAngles();
  void AddHLLinesToRects(THLModel& hl, const TMatrix4& m);

  TBoundRect4P FViewGabarits4P;
  TRectList FRectList;
  TAssemblyViewType FViewType;
  std::unique_ptr<TOvModelViewParams> FParams;
  TBoundRect2P FViewGabarits;
  TFormProgressEvent FOnProgress;
  double FAngleX = 0, FAngleY = 0;
  ISPCAligner* FSPCAligner = nullptr;
  TDesigner3D* FDesigner = nullptr;
};

// Drawgen's start-up: fills the view drawer of the 3D paste of the drafting
// commands and enters drawgen's item drawer classes of the sheet layouts.
// Calling it again does nothing.
void RegisterDrawgen();

} // namespace orv
