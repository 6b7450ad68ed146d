/*
 * Fills and draws the symbol legend and the coordinate table of a panel's holes. For the legend,
 * Add counts a symbol or opens a row, the caller draws the picture into the returned item, and
 * AutoSizeColumns must come after that and before Draw, since it measures the pictures. For the
 * coordinates, SetAllHoles stores copies of the marked holes, and NumberingGroups supplies one
 * order to both BuildSortedList and Draw, which keeps the printed numbers in line with
 * GetIndexByAddr. That lookup works by address, so an outside hole first goes through GetHoleAddr.
 */
#include "drawgen/Drawings.Drawers.Tables.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/Fasteners.h"

namespace orv {

namespace {

constexpr double SizeTolerance = 0.001;

const TCreateDrawingsParamsDrawingAdvanced* Adv() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Drawing().AdvParams() : nullptr;
}

// The drawing mark is read from the fastener's hole when there is one, else from the hole itself.
const THole& OwnHole(const TDrilledHole& h) {
  return h.OldHole() ? *h.OldHole() : static_cast<const THole&>(h);
}

// Draws into a new block of the table's buffer until the scope ends;
// TekStructur comes back too.
class TTableBlock {
public:
  TTableBlock(TCustomItemDrawer& drawer, const std::string& heading)
      : FDrawer(drawer), FStructur(Gpr().TekStructur, Gpr().TekStructur) {
    // Without a block the drawer keeps its buffer, and the destructor must not revert it; callers
    // test Block() and leave. The guard member is destroyed after the destructor's body, so
    // TekStructur is restored last.
    FBlock = NewBlock(drawer.DrBufer(), heading, false);
    if (FBlock) drawer.SetDrBufer(FBlock->Structur.get());
  }
  ~TTableBlock() {
    if (FBlock) FDrawer.RevertBufer();
  }
  TTableBlock(const TTableBlock&) = delete;
  TTableBlock& operator=(const TTableBlock&) = delete;
  TBlock* Block() const { return FBlock; }

private:
  TCustomItemDrawer& FDrawer;
  TGprGuard<TOblBufer*> FStructur;
  TBlock* FBlock = nullptr;
};

// Stable for any comparison, also one with a tolerance.
void SortHoles(std::vector<TDrilledHole*>& holes) {
  // An insertion sort by neighbours, because equality within a tolerance is not transitive: 10
  // ties with 10.0006 and that with 10.0012, yet 10 is less than 10.0012. std::sort requires a
  // strict weak ordering, which this breaks.
  for (size_t i = 1; i < holes.size(); ++i)
    for (size_t j = i; j > 0 && HoleTableLess(*holes[j], *holes[j - 1]); --j)
      std::swap(holes[j], holes[j - 1]);
}

std::vector<TDrilledHole*> Pointers(const TDrillHoleList& list) {
  return {list.begin(), list.end()};
}

} // namespace

bool HoleTableLess(const TDrilledHole& a, const TDrilledHole& b) {
  const double keys[4][2] = {{a.Diameter(), b.Diameter()},
                             {a.Depth(), b.Depth()},
                             {a.Position().x, b.Position().x},
                             {a.Position().y, b.Position().y}};
  // The first key that differs enough decides: diameters 5 and 5.0004 tie, so depths 10 and 12
  // settle the order.
  for (const auto& k : keys)
    if (std::fabs(k[0] - k[1]) >= SizeTolerance) return k[0] < k[1];
  return false;
}

// ---------------------------------------------------------------------------
// The legend

TTableFGRDrawer::TTableFGRDrawer() : TStringTableMerged(4, 0) {}
TTableFGRDrawer::~TTableFGRDrawer() = default;

void TTableFGRDrawer::Clear() {
  TStringTableMerged::Clear();
  FItems.clear();
  SetColCount(4);
}

TTableFGRItem* TTableFGRDrawer::Add(const std::string& FileName, const std::string& Obozn,
                                    TTableFGRItemHoleType HoleType) {
  // Item i and table row i belong together; the count is written straight to that row, so the two
  // must stay in step.
  for (size_t i = 0; i < FItems.size(); ++i) {
    TTableFGRItem& item = *FItems[i];
    if (item.FileName != FileName || item.Sign != Obozn || item.HoleType != HoleType) continue;
    ++item.Count;
    SetCells(3, static_cast<int32_t>(i), std::to_string(item.Count));
    return nullptr;
  }
  auto item = std::make_unique<TTableFGRItem>();
  item->FileName = FileName;
  item->Sign = Obozn;
  item->HoleType = HoleType;
  FItems.push_back(std::move(item));
  // The row must exist before its cells are set. Column 0 gets no text, as the picture goes there.
  const int32_t row = ItemCount() - 1;
  SetRowCount(ItemCount());
  static const char* const faces[] = {"лиц", "обр", "скв", "торц"};
  SetCells(1, row, Obozn);
  // The words follow the order of TTableFGRItemHoleType; a new face needs a word here and a new
  // upper limit. The full stop is added after translation, so it is not part of the translated
  // key.
  SetCells(2, row, TranslateStr(faces[HoleType <= tfhtTorec ? HoleType : 0]) + ".");
  SetCells(3, row, "1");
  // FItems owns the item; the pointer survives later additions, which move only the unique_ptr,
  // and ends with Clear.
  return FItems.back().get();
}

TCustomItemDrawer* TTableFGRDrawer::AddRow(const std::string& fragment, const std::string& shortName, int32_t kind) {
  // The range is tested on the integer before the cast, so no value outside the enumeration
  // reaches Add.
  if (kind < tfhtFront || kind > tfhtTorec) return nullptr;
  return Add(fragment, shortName, static_cast<TTableFGRItemHoleType>(kind));
}

void TTableFGRDrawer::AutoSizeColumns() {
  TStringTableMerged::AutoSizeColumns();
  const double room = 4 / Gpr().TekMstb;
  double widest = 1.0;
  for (int32_t i = 0; i < ItemCount() && i < RowCount(); ++i) {
    const TBoundRect2P r = FItems[size_t(i)]->Gabarits();
    // Rows only grow. At a scale of 0.1 the room is 40, so a picture 30 high needs a row of 70.
    SetRowHeights(i, std::max(RowHeights(i), r.Height() + room));
    widest = std::max(widest, r.Width());
  }
  SetColWidths(0, room + widest);
}

void TTableFGRDrawer::Draw() {
  // The qualified call bypasses this class's own Clear, which would drop the rows and items about
  // to be drawn.
  TCustomItemDrawer::Clear();
  TTableBlock block(*this, TranslateStr("Таблица условных обозначений отверстий"));
  if (!block.Block()) return;
  TStringTableMerged::Draw();
  double above = 0;
  for (int32_t i = 0; i < ItemCount() && i < RowCount(); ++i) {
    const TTableFGRItem& item = *FItems[size_t(i)];
    const double h = RowHeights(i);
    TOblBufer scratch(ScratchLayerNumber);
    scratch.CopyObl(*item.DrBufer());
    if (scratch.Count() > 0) {
      const Pnt c = item.Gabarits().Center();
      // Rows run down from y = 0. In a column 70 wide, with 80 above and a row height of 50, a
      // picture centred on (15, 0) moves by (20, -105).
      const double dx = ColWidths(0) / 2 - c.xp, dy = -(above + h / 2) - c.yp;
      for (int32_t k = 0; k < scratch.Count(); ++k)
        scratch.Items(k)->Sdwig(dx, dy);
      DrBufer()->CopyObl(scratch);
    }
    // Added for rows without a picture too, otherwise the later pictures would slip upwards.
    above += h;
  }
}

// ---------------------------------------------------------------------------
// The coordinate table

void TOutInfoFormatHolesCoord::Init() {
  TOutInfoFormat::Init();
  // The column order is tied to Draw, which writes number, diameter, depth, x, y and kind to
  // columns 0 to 5 by index.
  AddNumberColumn(true);
  TCreateDrawingsParams* params = DrawingsParams();
  AddColumn("D", gctNil, true, params->GetAutoWidth(8));
  AddColumn("H", gctNil, true, params->GetAutoWidth(8));
  AddColumn("X", gctNil, true, params->GetAutoWidth(16));
  AddColumn("Y", gctNil, true, params->GetAutoWidth(16));
  AddColumn("Тип", gctNil, true, params->GetAutoWidth(12));
}

TTableHolesCoordDrawer::TTableHolesCoordDrawer()
    : TStringTableMerged(6, 0), FAdapter(std::make_unique<TOutInfoFormatHolesCoord>()) {
  FAdapter->Init();
  SetColumnAdapter(FAdapter.get());
}

TTableHolesCoordDrawer::~TTableHolesCoordDrawer() {
  // Members are destroyed before the base class, so the table lets go of the adapter while it
  // still exists.
  SetColumnAdapter(nullptr);
}

void TTableHolesCoordDrawer::Clear() {
  TStringTableMerged::Clear();
  SetColCount(FAdapter->VisibleColCount());
}

void TTableHolesCoordDrawer::SetAllHoles(const TDrillHoleList& Value) {
  // The sorted list points into FAllHoles, so it is emptied before the holes it points to are.
  FSortedList.clear();
  FAllHoles.Clear();
  FFastenerNames.clear();
  for (const TDrilledHole* h : Value) {
    if (!IsHoleChecked(OwnHole(*h))) continue;
    auto copy = std::make_unique<TDrilledHole>(h->Body(), h->Fastener());
    copy->Assign(*h);
    FAllHoles.Add(std::move(copy));
    if (h->Fastener()) FFastenerNames.push_back(h->Fastener()->Name());
  }
  // std::unique drops only neighbouring duplicates, hence the sort: B, A, B becomes A, B. The
  // names then go to the grouping in NumberingGroups.
  std::sort(FFastenerNames.begin(), FFastenerNames.end());
  FFastenerNames.erase(std::unique(FFastenerNames.begin(), FFastenerNames.end()), FFastenerNames.end());
  BuildSortedList();
}

void TTableHolesCoordDrawer::MirrorHoles(const TMatrix4& Matrix3) {
  TDrawingCalc::TransformHoles(Matrix3, FAllHoles);
  // The order depends on x and y, which the matrix has just changed.
  BuildSortedList();
}

// Four layouts from two settings: grouped by diameter and depth or not, and within that split by
// kind or simply sorted. Ungrouped, the result is a single group, which is empty when there are no
// holes. The pointers refer to FAllHoles.
std::vector<std::vector<TDrilledHole*>> TTableHolesCoordDrawer::NumberingGroups() const {
  std::vector<TDrilledHole*> sorted = Pointers(FAllHoles);
  SortHoles(sorted);
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  const bool group = adv && adv->TableHolesCoordGroup;
  const bool byType = adv && adv->TableHolesCoordSortByType;
  std::vector<std::vector<TDrilledHole*>> groups;
  // The holes of the list split by kind (through, front, back, edge), each
  // kind sorted, one after the other.
  auto byKind = [](const TDrillHoleList& list) {
    std::vector<TDrilledHole*> out;
    GroupByHoleTypeAction(list, [&out](TDrillHoleList& kind) {
      std::vector<TDrilledHole*> part = Pointers(kind);
      SortHoles(part);
      out.insert(out.end(), part.begin(), part.end());
    });
    return out;
  };
  TDrillHoleList all(false);
  for (TDrilledHole* h : sorted)
    all.Add(h);
  if (group) {
    GroupBy_Diam_Depth_Fast(
        all,
        [&](TDrillHoleList& g) {
          std::vector<TDrilledHole*> part;
          if (byType) {
            part = byKind(g);
          } else {
            part = Pointers(g);
            SortHoles(part);
          }
          groups.push_back(std::move(part));
        },
        &FFastenerNames);
  } else if (byType) {
    groups.push_back(byKind(all));
  } else {
    groups.push_back(std::move(sorted));
  }
  return groups;
}

void TTableHolesCoordDrawer::BuildSortedList() {
  FSortedList.clear();
  // Flattens the groups, so the index runs on from one group to the next.
  for (const auto& g : NumberingGroups())
    FSortedList.insert(FSortedList.end(), g.begin(), g.end());
}

void TTableHolesCoordDrawer::Draw(const TBoundRect2P& ContourGabs, TSizedBase Base) {
  if (FAllHoles.Count() == 0) return;
  TGprDat& g = Gpr();
  // Clears the table only; the stored holes and their order stay.
  Clear();
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  const bool grouped = adv && adv->TableHolesCoordGroup;

  // The corner the coordinates are measured from.
  Pnt B{0, 0};
  TSizedGroup horizontal = sNil, vertical = sNil;
  const std::pair<TSizedGroup, TSizedGroup> corners[] = {
      {sLeft, sBottom}, {sRight, sBottom}, {sRight, sTop}, {sLeft, sTop}};
  // Base must name both a horizontal and a vertical side; the first matching corner wins.
  // Otherwise both sides stay sNil and no marker is drawn.
  for (const auto& [h, v] : corners)
    if (Base.Contains(h) && Base.Contains(v)) {
      horizontal = h, vertical = v;
      B = {h == sLeft ? ContourGabs.BottomLeft.xp : ContourGabs.TopRight.xp,
           v == sBottom ? ContourGabs.BottomLeft.yp : ContourGabs.TopRight.yp};
      break;
    }

  const auto groups = NumberingGroups();
  // One row for the captions, then the same conditions as in the filling loop below; change both
  // together. Two groups with 2 and 3 marked holes give 1 + 3 + 4 = 8 rows when grouped.
  int32_t rows = 1;
  for (const auto& group : groups) {
    TDrillHoleList list(false);
    for (TDrilledHole* h : group)
      list.Add(h);
    if (grouped && !AllHolesUnchecked(list)) ++rows;
    for (const TDrilledHole* h : group)
      rows += IsHoleChecked(OwnHole(*h)) ? 1 : 0;
  }
  SetRowCount(rows);
  SetDefaultCellSize(GetTextGap() / g.TekMstb);

  TTableBlock block(*this, TranslateStr("Таблица координат отверстий"));
  if (!block.Block()) return;
  for (int32_t c = 0; c < FAdapter->VisibleCount() && c < ColCount(); ++c) {
    SetCells(c, 0, FAdapter->VisibleItem(c)->Caption());
    AlignCell(c, 0, 5);
  }
  const int32_t decimals = g.TekParRaz.TochnLin;
  // Text for a column the adapter does not show is dropped instead of being written outside the
  // table.
  auto cell = [this](int32_t col, int32_t row, const std::string& text) {
    if (col < ColCount()) SetCells(col, row, text);
  };
  int32_t row = 1, counter = 0;
  for (const auto& group : groups) {
    TDrillHoleList list(false);
    for (TDrilledHole* h : group)
      list.Add(h);
    if (grouped && !AllHolesUnchecked(list)) {
      MergeCells(0, row, ColCount() - 1, row, 0);
      cell(0, row, TDrawingCalc::GetHolesText(*group.front(), list.Count(), true, false));
      ++row;
    }
    for (const TDrilledHole* h : group) {
      if (!IsHoleChecked(OwnHole(*h))) continue;
      // Runs on across groups and counts from 1, so it is the index in FSortedList plus one as
      // long as no hole is skipped above.
      ++counter;
      cell(0, row, std::to_string(counter));
      AlignCell(0, row, 5);
      cell(1, row, ChisloToStrN(decimals, std::fabs(h->Diameter())));
      // A through hole has no depth of its own to state, so its cell stays blank.
      cell(2, row, THoleType::IsSkvoznHole(*h) ? std::string() : ChisloToStrN(decimals, std::fabs(h->Depth())));
      // Distances from the corner are shown without a sign: with the base at x = 600, a hole at
      // 550 reads 50.
      cell(3, row, ChisloToStrN(decimals, std::fabs(h->Position().x - B.xp)));
      cell(4, row, ChisloToStrN(decimals, std::fabs(h->Position().y - B.yp)));
      cell(5, row, THoleType::GetHoleStringName(*h));
      ++row;
    }
  }
  TStringTableMerged::Draw();
  // Comes after the table, whose width and height place it, and while the block is still open, so
  // both end up in it.
  if (horizontal != sNil) DrawBaseMarker(horizontal, vertical);
}

void TTableHolesCoordDrawer::DrawBaseMarker(TSizedGroup horizontal, TSizedGroup vertical) {
  TGprDat& g = Gpr();
  const double q = 3 / g.TekMstb;
  const double r = 2 * RowHeights(0) + q;
  const double W = Width(), H = Height();
  const bool left = horizontal == sLeft, bottom = vertical == sBottom;
  // The table spans 0 to W across and 0 down to -H, and the mark sits q outside the base corner.
  // At scale 1 with a first row of 8, q is 3 and both arms are 19 long, pointing back along the
  // table's edges.
  const Pnt M{left ? -q : W + q, bottom ? -H - q : q};
  TOblBufer* list = DrBufer();
  const TPColor& color = g.TablColor[1];
  NewOkr(list, color, 1, -1, OKR{M.xp, M.yp, q / 2});
  NewLin(list, color, 1, 0, 1, -1, LIN::Of(M, Pnt{M.xp + (left ? r : -r), M.yp}));
  NewLin(list, color, 1, 0, 1, -1, LIN::Of(M, Pnt{M.xp, M.yp + (bottom ? r : -r)}));
}

TDrilledHole* TTableHolesCoordDrawer::GetHoleAddr(const TDrilledHole* Hole) const {
  if (!Hole) return nullptr;
  for (TDrilledHole* h : FAllHoles)
    if (h->CompareHole(*Hole)) return h;
  return nullptr;
}

int32_t TTableHolesCoordDrawer::GetIndexByAddr(const TDrilledHole* Hole) const {
  // Compares addresses, not contents: a hole that is not the table's own copy, or a null pointer,
  // gives -1.
  auto it = std::find(FSortedList.begin(), FSortedList.end(), Hole);
  return it == FSortedList.end() ? -1 : static_cast<int32_t>(it - FSortedList.begin());
}

} // namespace orv
