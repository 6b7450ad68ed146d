// The grooves of a panel drawing: a cut made by a groove tool along a path,
// or an edge band that carries a groove or a profile.
//   TDrHLLines       visible and hidden edges of a groove in the view plane
//   TDrCut           one drawing groove: its path on the face view with its
//                    edges, the cutting-plane mark and the callout
//   TDrCutList       the drawing grooves of one panel
//   TCutViewDrawer   the section across one groove (its fragment, or the
//                    panel's outline less the groove, hatched, with radii)
//   TCutsViewDrawer  the sections of a panel in a column
// Coordinates are drawing units; x of a section runs across the groove,
// y through the panel's thickness.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawings/core/Drawings.Classes.Drawers.h"
#include "drawings/core/Drawings.Classes.Rects.h"
#include "geometry/Geometry2D.h"

namespace orv {

class THLLine;
class TFurnCut;
class TFurnPanel;

class TDrHLLines {
public:
  TDrHLLines();
  ~TDrHLLines();
  TDrHLLines(const TDrHLLines&) = delete;
  TDrHLLines& operator=(const TDrHLLines&) = delete;

  void Assign(const TDrHLLines& Src);
  void Transform(const T2DMatrix& Mt);
  // Hidden edges in line type 3, then visible ones in line type 1.
  void Draw(TOblBufer* AOblBufer, const TPColor& ALinesColor) const;
  // A segment of a hidden-line model as a line of its x and y; none when
  // its ends agree within 0.001.
  void AddHLLine(const THLLine& HLLine, bool Visible);
  void OptimizeLines() {}
  T2DElemList& VisibleLines() { return *FVisibleLines; }
  T2DElemList& HiddenLines() { return *FHiddenLines; }
  const T2DElemList& VisibleLines() const { return *FVisibleLines; }
  const T2DElemList& HiddenLines() const { return *FHiddenLines; }

private:
  std::unique_ptr<T2DElemList> FVisibleLines, FHiddenLines;
};

class TDrCut : public TCustomItemDrawer {
public:
  TDrCut();
  ~TDrCut() override;

  // A deep copy of everything.
  void Assign(const TCustomItemDrawer& Src) override;
  // The groove's edges from the panel less the groove, seen from the front
  // and from the back.
  void MakeFromPanel(TFurnPanel& Panel);
  // Lines, path and panel contour by Mt; under a mirror the views swap,
  // the marks toggle and the section, profile and Z range are mirrored.
  void Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis);
  // The front edges in block "Траектория паза "<name>"", then the marks.
  void Draw(const TPColor& ALinesColor);

  TFurnCut& Cut() { return *FCut; }
  const TFurnCut& Cut() const { return *FCut; }
  TDrHLLines& FrontCut() { return *FFrontCut; }
  TDrHLLines& BackCut() { return *FBackCut; }
  int32_t Number() const { return FNumber; }
  void SetNumber(int32_t Value) { FNumber = Value; }
  T2DElemList& PanelContour() { return *FPanelContour; }
  const T2DElemList& PanelContour() const { return *FPanelContour; }
  double PanelHighZ() const { return FPanelHighZ; }
  double PanelLowZ() const { return FPanelLowZ; }
  void SetPanelZ(double Low, double High) { FPanelLowZ = Low, FPanelHighZ = High; }
  bool DrawSPC() const { return FDrawSPC; }
  void SetDrawSPC(bool Value) { FDrawSPC = Value; }
  bool NotMakeSeparateLines() const { return FNotMakeSeparateLines; }
  void SetNotMakeSeparateLines(bool Value) { FNotMakeSeparateLines = Value; }
  T2DElemList& Profile() { return *FProfile; }
  const T2DElemList& Profile() const { return *FProfile; }

  // The angle across the longest path element, in 0..2π.
  double CutAngle() const;
  // The section is seen mirrored: CutAngle above π + 0.001 or below 0.001.
  bool IsCutReversed() const;

private:
  void DrawMarks();

  std::unique_ptr<TFurnCut> FCut;
  std::unique_ptr<TDrHLLines> FFrontCut, FBackCut;
  int32_t FNumber = 0;
  std::unique_ptr<T2DElemList> FPanelContour;
  double FPanelHighZ = 0, FPanelLowZ = 0;
  bool FDrawSPC = true;
  bool FNotMakeSeparateLines = false;
  std::unique_ptr<T2DElemList> FProfile;
};

class TDrCutList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TDrCut* Items(int32_t index) const { return FItems.at(size_t(index)).get(); }
  TDrCut* operator[](int32_t index) const { return Items(index); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  void Clear() { FItems.clear(); }
  // A drawing groove of a copy of the cut, numbered after the others; nil
  // for a cut without path or section. ContWithButts may be nil.
  TDrCut* AddNew(const TFurnCut& Cut, TFurnPanel& Panel, const T2DElemList* ContWithButts);
  // The grooves and profiles of the panel's bands: bands of one groove
  // index make one groove with all their paths.
  void AddButts(TFurnPanel& Panel, const T2DElemList* ContWithButts);
  // Copies of the source's grooves.
  void AddList(const TDrCutList& Source);
  void Transform(const T2DMatrix& Mt, TSortAxis MirrorAxis);

private:
  TDrCut* Append(std::unique_ptr<TDrCut> cut);
  std::vector<std::unique_ptr<TDrCut>> FItems;
};

class TCutViewDrawer : public TCustomItemsDrawer {
public:
  TCutViewDrawer() : TCustomItemsDrawer(true) {}
  // The section of the groove and its inscription; nothing when the groove
  // has neither a section nor a profile.
  void Draw(TDrCut& ADrCut);
  // The groove's section where it meets the panel, then the panel's
  // outline there.
  static void GetSubContourForDrawings(TDrCut& ADrCut, T2DElemList& OutContourCut);
  static void GetSubContour(TFurnPanel& APanel, const TFurnCut& ACut, T2DElemList& OutContourCut);

private:
  // The groove symbol's fragment (its name found by SymbolFragmentFile)
  // in place of the section; false when there is none to read.
  bool DrawFragment(TDrCut& ADrCut);
  void DrawSection(TDrCut& ADrCut);
};

class TCutsViewDrawer : public TCustomItemsDrawer {
public:
  TCutsViewDrawer() : TCustomItemsDrawer(true) {}
  // One section per groove, each centred under the ones before it and
  // slid up towards them as far as their elements allow.
  void Draw(const TDrCutList& ACutList);
};

// The section across the groove: the groove's contour (emptied when the
// groove misses the panel) and the panel's outline beside it, combined by
// ContoursBooleanInPlace in Mode (0 the panel less the groove, 2 their
// common part). Sets the groove's NotMakeSeparateLines.
void BuildCutSection(TDrCut& ADrCut, int32_t Mode, T2DElemList& CutContour, T2DElemList& Outline);

} // namespace orv
