// ContourElasticTools: stretching a window of the contour with connecting
// threads. Everything inside the window moves by a displacement (or turns
// about a base point) while each element crossing the window's border is
// cut there and joined to its moved part by a straight line (or an arc
// about the base point). Straight lines parallel to the displacement, and
// arcs centred on the base point when turning, are stretched instead of
// cut. The classification and the results are free functions so that they
// can be used and checked without a tool.
#pragma once

#include <memory>

#include "contour/ContourEditor.h"
#include "contour/ContourTools.h"
#include "geometry/Geometry2D.h"

namespace orv {

// ---- Geometry ----

// The stretch window spanned by two corners.
struct TElasticWindow {
  T2DPoint Min;
  T2DPoint Max;

  static TElasticWindow Of(const T2DPoint& a, const T2DPoint& b) { return {Min2D(a, b), Max2D(a, b)}; }
  // Narrower or lower than 0.001.
  bool Degenerate() const;
  // Within 0.001 of a side, between the other two sides extended by 0.001.
  bool OnBorder(const T2DPoint& p) const;
  // Inside the window widened by 0.001 on every side.
  bool Inside(const T2DPoint& p) const;
  // Outside the window itself (no tolerance).
  bool Outside(const T2DPoint& p) const;
};

// Sorts the elements of the window: source gets (without owning them) the
// contour's elements whose bounds overlap or touch the window; their pieces,
// split at the window's sides, go to staticPart (middle outside) and
// dynamicPart (middle inside or on the border). All three lists are emptied
// first; a degenerate window gives nothing.
void ClassifyElasticWindow(const T2DElemList& contour, const TElasticWindow& w, T2DElemList& source,
                           T2DElemList& staticPart, T2DElemList& dynamicPart);

// The result of shifting the window's contents by d, appended to out: the
// moved dynamic pieces, the static pieces, the source lines parallel to d
// with their inner ends moved (kept when longer than 0.001), and a thread
// from every border end of a dynamic piece to its moved position.
void ElasticThreadResult(const TElasticWindow& w, const T2DElemList& source, const T2DElemList& staticPart,
                         const T2DElemList& dynamicPart, const T2DPoint& d, T2DElemList& out);

// The result of turning the window's contents about centre from the
// direction fromDir to the direction d, appended to out. Arcs centred on
// centre are stretched instead of cut; every border end of a dynamic piece
// is joined to its turned position by an arc about centre in the turning
// direction. guide is the guide arc of the previous result (nil at first)
// and is replaced by this one's: it keeps the way the user turns.
void AngleElasticThreadResult(const TElasticWindow& w, const T2DElemList& source, const T2DElemList& staticPart,
                              const T2DElemList& dynamicPart, const T2DPoint& centre, const T2DPoint& fromDir,
                              const T2DPoint& d, std::unique_ptr<T2DArc>& guide, T2DElemList& out);

// ---- Tools ----

// The window stretch with straight threads (the editor's ElasticThread).
class TElasticThreadSubAction : public TElasticMoveSubAction {
  ORV_CONTOUR_TOOL_CLASS(TElasticThreadSubAction, ctkTool)

public:
  using TElasticMoveSubAction::TElasticMoveSubAction;

  void InitAction() override;
  void DoneAction() override;
  void AfterDrawModel(TRenderer* render) override;
  void SelectElasticElements(const T2DPoint& a, const T2DPoint& b) override;
  void MoveElastic(const T2DPoint& v) override;
  // Replaces the window's source elements by the merged result (one
  // snapshot, also when nothing changed) and waits for a new window.
  void ApplyElastic() override;

  // The working-copy elements taking part (not owned).
  const T2DElemList& SourceElems() const { return *FSourceElems; }
  const T2DElemList& StaticPart() const { return *FStaticPart; }
  const T2DElemList& DynamicPart() const { return *FDynamicPart; }
  // The preview for the current displacement.
  const T2DElemList& NewContour() const { return *FNewContour; }
  TElasticWindow Window() const { return FWindow; }

protected:
  ~TElasticThreadSubAction() override = default;

  std::unique_ptr<T2DElemList> FSourceElems;
  std::unique_ptr<T2DElemList> FStaticPart;
  std::unique_ptr<T2DElemList> FDynamicPart;
  std::unique_ptr<T2DElemList> FNewContour;
  TElasticWindow FWindow;
  // A result was computed for the current window.
  bool FMoved = false;
};

// The window turned about a base point with connecting arcs (the editor's
// AngleElasticThread).
class TAngleElasticThreadSubAction : public TElasticThreadSubAction {
  ORV_CONTOUR_TOOL_CLASS(TAngleElasticThreadSubAction, ctkTool)

public:
  using TElasticThreadSubAction::TElasticThreadSubAction;

  void InitAction() override;
  void DoneAction() override;
  void SelectElasticElements(const T2DPoint& a, const T2DPoint& b) override;
  void MoveElastic(const T2DPoint& v) override;

  const T2DArc* OldArc() const { return FOldArc.get(); }

protected:
  ~TAngleElasticThreadSubAction() override = default;

  std::unique_ptr<T2DArc> FOldArc;
};

} // namespace orv
