// Edge bands and face coverings on a panel drawing:
//   TButtHelper               the marks of the bands of one contour element:
//                             a leader with a framed row of cells (sign 25)
//                             or a numbered position leader (sign 35)
//   TTableButtsListDrawer     "Таблица используемых кромок", the panel's
//                             distinct bands
//   TTablePlasticsListDrawer  "Таблица облицовки пласти", the coverings
//                             stacked through the panel
// Sizes on paper are divided by the view scale TekMstb.
#pragma once

#include <memory>
#include <vector>

#include "draw2d/gprdat.h"
#include "drawgen/Drawings.Classes.StringTables.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.Rects.h"
#include "furniture/FurnButt.h"

namespace orv {

class TFurnPanel;
class TOblBufer;
class TSizesList;

// What the marks of one contour share; the caller fills it.
class TButtHelperData {
public:
  TButtHelperData();
  ~TButtHelperData();
  TButtHelperData(const TButtHelperData&) = delete;
  TButtHelperData& operator=(const TButtHelperData&) = delete;

  // The contour's extreme points, and those of everything drawn round it.
  TBoundRect4P Bounds, BoundsAll;
  TOblBufer* AOblBufer = nullptr;
  // The dimension groups of the four sides; nil without dimensions.
  TSizesList* SizesList = nullptr;
  // Marks for a drawing sheet: an odd number of bands on an element leave
  // its middle free.
  bool ForDrawing = false;
  // The distinct bands the short marks number (owned).
  std::unique_ptr<TFurnButtList> ButtList;
  // A point of the element of each band passed so far without a mark and
  // not yet given its empty sign.
  std::vector<Pnt> Unmarked;
};

class TButtHelper {
public:
  // The marks of the bands lying on one element (the first item's), in the
  // style ButtsDrawType of the active settings, one sign per band in the
  // order of Butts. Marks go on lines, arcs and circles only. Called for
  // each element in turn with the same Data, sign k of the buffer stays
  // band k's: the bands of any other element get empty signs of the style
  // (at a point of their element) in their places, drawn only when a mark
  // follows them, so that a contour whose last (or only) banded elements
  // take no marks ends with its last mark, as it always did. A short mark's
  // band is numbered whether it has a mark or not, so the numbers stay
  // those of the band table. TekStructur is as before afterwards.
  static void Draw(TButtHelperData& Data, const TDrButtList& Butts);
};

class TTableButtsListDrawer : public TStringTableMerged {
public:
  TTableButtsListDrawer();
  // One row per distinct band of the panel (all bands outside dmDefault,
  // else the marked ones), numbered. The column format of the settings
  // has a number column only while the table is made.
  void Draw(const TFurnPanel& Panel);
};

class TTablePlasticsListDrawer : public TStringTableMerged {
public:
  TTablePlasticsListDrawer();
  // The first face's coverings from the outside in, the core, the second
  // face's coverings.
  void Draw(const TFurnPanel& Panel);
  // The table starts from the back face.
  bool Invert = false;
};

} // namespace orv
