// The hole drawer of a panel's face view: one drilled hole as its symbol
// fragment (when the settings have one and fragments are on; a relative
// name lies in the fragment folder, see SymbolFragmentFile) or as its
// geometry (a circle with centre axes, a shaped outline, a dashed bore
// for a hole drilled into the edge), each in a named block, then the
// hole's number from the hole-coordinate table beside it. Sizes that keep
// their size on paper are divided by the view scale TekMstb.
#pragma once

#include <cstdint>

#include "draw2d/gprdat.h"
#include "drawings/core/Drawings.Classes.Drawers.h"

namespace orv {

class TDrawingObj;
class TDrilledHole;
class TTableFGRDrawer;

// The numbering of the holes in the hole-coordinate table.
class IHoleCoordNumbers {
public:
  virtual ~IHoleCoordNumbers() = default;
  // The index of the table's own copy of a hole in its numbering, -1 when
  // the table does not number it.
  virtual int32_t GetIndexByAddr(const TDrilledHole* Hole) const = 0;
};

// What every hole of one contour shares; it owns none of it.
class TContourDrawerAddData {
public:
  TTableFGRDrawer* TableFGR = nullptr;
  IHoleCoordNumbers* TableCoord = nullptr;
  TDrawingObj* DrawingObj = nullptr;
  // The table's copy of the hole being drawn (set for each hole).
  const TDrilledHole* HoleAddrInTableCoord = nullptr;
  // The middle of the contour's box: a number stands on the side of its
  // hole that faces it.
  Pnt ContourCenter;

  void Assign(const TContourDrawerAddData& Src) { *this = Src; }
};

class THoleDrawer : public TCustomItemDrawer {
public:
  const TDrilledHole* Hole() const { return FHole; }
  void SetHole(const TDrilledHole* Value) { FHole = Value; }
  const TContourDrawerAddData* Data() const { return FData; }
  void SetData(const TContourDrawerAddData* Value) { FData = Value; }

  // Draws Hole into the buffer (cleared by the caller before each hole).
  // Nothing without a hole. The selection buffer WydBufer is empty
  // afterwards.
  void Draw();

private:
  double GetHoleAxisLength() const;
  Pnt HolePoint() const;
  void DrawFaceHole();
  void DrawShapedHole(uint16_t LineType);
  void DrawRoundHole(uint16_t LineType);
  void DrawTorecHole();
  bool DrawHoleFragment();
  void DrawHoleNumber(bool Fragment);

  const TDrilledHole* FHole = nullptr;
  const TContourDrawerAddData* FData = nullptr;
};

} // namespace orv
