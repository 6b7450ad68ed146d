// The hole tables of a panel drawing, both string tables drawn as a block:
//   TTableFGRDrawer         "Таблица условных обозначений отверстий", one
//                           row per distinct hole symbol: its picture, its
//                           designation, the face drilled from, the count
//   TTableHolesCoordDrawer  "Таблица координат отверстий", one row per hole
//                           with diameter, depth, coordinates from the base
//                           corner and kind, optionally in groups; its row
//                           numbers are the numbers the hole drawer writes
// Sizes on paper are divided by the view scale TekMstb.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawgen/Drawings.Classes.StringTables.h"
#include "drawgen/Drawings.Drawers.Holes.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Params.Formats.h"
#include "furniture/HoleDrilling.h"
#include "geometry/Geometry3D.Types.h"

namespace orv {

enum TTableFGRItemHoleType : uint8_t { tfhtFront, tfhtBack, tfhtSkvozn, tfhtTorec };

// One legend row; its buffer holds the symbol's picture (drawn by the
// caller).
class TTableFGRItem : public TCustomItemDrawer {
public:
  std::string FileName;
  std::string Sign;
  int32_t Count = 1;
  TTableFGRItemHoleType HoleType = tfhtFront;
};

class TTableFGRDrawer : public TStringTableMerged, public IHoleLegendTable {
public:
  TTableFGRDrawer();
  ~TTableFGRDrawer() override;

  // The table, its regions and its items; four columns again.
  void Clear() override;
  // A row for the symbol, whose item is returned for its picture; nil when
  // a row of the same file, designation (exactly) and face is there
  // already, which then counts one more.
  TTableFGRItem* Add(const std::string& FileName, const std::string& Obozn, TTableFGRItemHoleType HoleType);
  TCustomItemDrawer* AddRow(const std::string& fragment, const std::string& shortName, int32_t kind) override;
  // Rows at least as high as their pictures and column 0 as wide as the
  // widest, each with 4 paper millimetres to spare.
  void AutoSizeColumns() override;
  // The table and the pictures centred in column 0, in one block.
  void Draw() override;

  int32_t ItemCount() const { return static_cast<int32_t>(FItems.size()); }
  TTableFGRItem* Items(int32_t index) const { return FItems.at(size_t(index)).get(); }

private:
  std::vector<std::unique_ptr<TTableFGRItem>> FItems;
};

// The columns of the coordinate table: "№", "D", "H", "X", "Y", "Тип".
class TOutInfoFormatHolesCoord : public TOutInfoFormat {
public:
  void Init() override;
};

class TTableHolesCoordDrawer : public TStringTableMerged, public IHoleCoordNumbers {
public:
  TTableHolesCoordDrawer();
  ~TTableHolesCoordDrawer() override;

  // The table; as many columns as the adapter shows.
  void Clear() override;
  // Copies of the holes whose fastener hole (OldHole) is marked for
  // drawing, then the numbering order.
  void SetAllHoles(const TDrillHoleList& Value);
  const TDrillHoleList& AllHoles() const { return FAllHoles; }
  // Positions and directions through the matrix, then the numbering order.
  void MirrorHoles(const TMatrix4& Matrix3);
  // Nothing without holes. Coordinates are measured from the corner of
  // ContourGabs that Base names ((0, 0) when it names no corner).
  void Draw(const TBoundRect2P& ContourGabs, TSizedBase Base);

  // The first stored hole equal to Hole (THole::CompareHole), else nil.
  TDrilledHole* GetHoleAddr(const TDrilledHole* Hole) const;
  int32_t GetIndexByAddr(const TDrilledHole* Hole) const override;
  const std::vector<TDrilledHole*>& SortedList() const { return FSortedList; }
  const std::vector<std::string>& FastenerNames() const { return FFastenerNames; }
  TOutInfoFormatHolesCoord& Adapter() { return *FAdapter; }

private:
  // The groups of the numbering order (one group when not grouped).
  std::vector<std::vector<TDrilledHole*>> NumberingGroups() const;
  void BuildSortedList();
  void DrawBaseMarker(TSizedGroup horizontal, TSizedGroup vertical);

  std::unique_ptr<TOutInfoFormatHolesCoord> FAdapter;
  TDrillHoleList FAllHoles{true};
  std::vector<TDrilledHole*> FSortedList;
  std::vector<std::string> FFastenerNames;
};

// The hole order of the tables: diameter, depth, x, y, each compared only
// when they differ by 0.001 or more.
bool HoleTableLess(const TDrilledHole& a, const TDrilledHole& b);

} // namespace orv
