// Position balloons of assembly views.
//
// TDrawerListPositions holds the view drawers of one drawing after they have
// drawn the same objects and decides, for every object rectangle of every
// view, whether it shows a balloon (DrawSPC): each position number once, in
// the view where it reads best (the rectangle's aspect coefficient
// KoefRect), and equal numbers or coinciding balloons settled by the view
// where their rectangles overlap least.
//
// TSPCAligner places the balloons of one view: the frame of the view is
// pushed out by four text heights and cut by its corner diagonals into four
// regions; every balloon goes to the side of the region its part's centre
// lies in, overfull sides hand their balloons nearest the shared border to
// a neighbour, and each side spreads its balloons evenly along its line in
// the order the parts are seen from it, so that leaders do not cross.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "drawgen/Drawings.Objects3D.Drawers.h"
#include "drawings/core/Drawings.Classes.Rects.h"

namespace orv {

class TSPCAlignerSidesCount {
public:
  int32_t CountH = 0, CountV = 0;
  int32_t LeftCount = 0, RightCount = 0, TopCount = 0, BottomCount = 0;

  // The fullest side by count over capacity; ties within 0.001 to the
  // first of left, right, top, bottom.
  TSizedGroup GetCurrentSide() const;
  // A vertical side above CountV or a horizontal one above CountH.
  bool NeedMove() const;
  // The less loaded side of the other orientation; ToRight for the moves
  // left to bottom, bottom to right, right to top and top to left.
  TSizedGroup GetSosedMinSide(TSizedGroup Side, bool& ToRight) const;
};

class TSPCAligner : public ISPCAligner {
public:
  TSPCAligner() = default;
  explicit TSPCAligner(TObjViewDrawer* ViewDrawer) : FViewDrawer(ViewDrawer) {}

  // Sets SPCPos of every rectangle of the drawer with DrawSPC set. Uses the
  // text height and slant of the current dimension parameters and
  // TekMstb. E3DError when the region borders do not meet; EListError
  // "Позиция не найдена в списке" when a chosen balloon has left its side.
  void AlignPositions(TObjViewDrawer& drawer) override;
  void AlignPositions() {
    if (FViewDrawer) AlignPositions(*FViewDrawer);
  }

  // The counts of the last AlignPositions.
  const TSPCAlignerSidesCount& SidesCount() const { return FCount; }

private:
  TObjViewDrawer* FViewDrawer = nullptr;
  TSPCAlignerSidesCount FCount;
};

// The aligner every view drawer of the drawing generator uses for its
// balloons.
ISPCAligner* DefaultSPCAligner();

// A non-owning list of object view drawers.
class TDrawerListPositions : public TDrawerList {
public:
  TDrawerListPositions();
  ~TDrawerListPositions();

  // The drawer at the index; EInvalidCast for a drawer of another class.
  TObjViewDrawer* Item(int32_t Index) const;

  const TOvModelViewParams& Params() const { return *FParams; }
  // A copy; with PositionsEnabled off the four position switches of the
  // copy are cleared.
  void SetParams(const TOvModelViewParams& value);
  bool DisablePositionsInBlocks() const { return FDisablePositionsInBlocks; }
  void SetDisablePositionsInBlocks(bool value) { FDisablePositionsInBlocks = value; }
  const TFormProgressEvent& OnProgress() const { return FOnProgress; }
  void SetOnProgress(TFormProgressEvent value) { FOnProgress = std::move(value); }

  // Which rectangles show a balloon: aspect coefficients, the filter of
  // objects without a balloon (removed from every view's list), the view
  // brothers, equal positions, the rest, then the duplicates of each view.
  // Reports "Расстановка позиций..." first; a cancel ends the pass and
  // skips the rest.
  void CheckNeededPositions();
  // The group settled in the view where its rectangles overlap least:
  // marked Calculated; with set, the balloons of that view (or, with
  // duplicates and PositionsDeleteDuplicates, one balloon for the whole
  // group).
  void CalculateGroupPos(const std::vector<TObjectViewRect*>& group, bool set, bool duplicates);

private:
  bool Report(double progress);
  bool Filter();
  bool MakeViewBrothers();
  bool EqualPositions();
  bool SetPositionsOnRemaining();

  std::unique_ptr<TOvModelViewParams> FParams;
  bool FDisablePositionsInBlocks = false;
  TFormProgressEvent FOnProgress;
  bool FCancel = false;
};

} // namespace orv
