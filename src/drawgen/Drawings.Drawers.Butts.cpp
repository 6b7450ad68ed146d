/*
 * Marks the edge bands of a contour element with leaders and builds two panel tables, one of
 * distinct bands and one of face coverings. TButtHelper::Draw takes each band's anchor and leader
 * end from MarkPoints and puts a sign into the buffer; band numbers and pending empty signs carry
 * over from element to element in the caller's TButtHelperData. Both tables follow one path:
 * attach the column format, clear, write the header, append rows, then draw into a new block
 * through DrawInBlock. The format belongs to the active settings and is only borrowed meanwhile;
 * without active settings nothing is drawn.
 */
#include "drawgen/Drawings.Drawers.Butts.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/OrvUtils.h"
#include "dimensions/Specznak.Symbols.h"
#include "dimensions/SpecznakLeaders.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawings/core/Drawings.Classes.Sizes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.SpecificClasses.h"
#include "furniture/FurnPanel.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
// One tolerance for two units: radians in NearAngle, drawing units in the position tests of
// LineSide.
constexpr double Eps = 0.001;

// Null when no settings set is active, so callers must test the result.
TCreateDrawingsParamsDrawingAdvanced* Adv() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Drawing().AdvParams() : nullptr;
}

Pnt P2(const T2DPoint& p) {
  return {p.x, p.y};
}

Pnt Polar(const Pnt& c, double angle, double r) {
  return {c.xp + r * std::cos(angle), c.yp + r * std::sin(angle)};
}

bool NearAngle(double a, double target) {
  return std::fabs(a - target) <= Eps;
}

// The side of the contour a line lies on, sNil for any other element.
TSizedGroup LineSide(const T2DElement& e, const TBoundRect4P& b) {
  if (!e.IsLine()) return sNil;
  const T2DLine& l = e.AsLine();
  double a = std::atan2(l.Pos2.y - l.Pos1.y, l.Pos2.x - l.Pos1.x);
  // Folds the angle into one turn. A nearly horizontal line at -0.0005 becomes about 6.2827, which
  // is why 2 * Pi is tested below as well as 0.
  if (a < 0) a += 2 * Pi;
  // Both directions of travel count. A horizontal line at neither the top nor the bottom height
  // falls through to sNil, as slanted lines do.
  if (NearAngle(a, 0) || NearAngle(a, Pi) || NearAngle(a, 2 * Pi)) {
    if (std::fabs(l.Pos1.y - b.Top.yp) <= Eps) return sTop;
    if (std::fabs(l.Pos1.y - b.Bottom.yp) <= Eps) return sBottom;
  } else if (NearAngle(a, Pi / 2) || NearAngle(a, 3 * Pi / 2)) {
    if (std::fabs(l.Pos1.x - b.Left.xp) <= Eps) return sLeft;
    if (std::fabs(l.Pos1.x - b.Right.xp) <= Eps) return sRight;
  }
  return sNil;
}

// How far the things already drawn round the contour reach beyond it on one side; 0 for sNil.
double SideGap(const TBoundRect4P& all, const TBoundRect4P& b, TSizedGroup side) {
  switch (side) {
  case sTop: return std::fabs(all.Top.yp - b.Top.yp);
  case sBottom: return std::fabs(all.Bottom.yp - b.Bottom.yp);
  case sLeft: return std::fabs(all.Left.xp - b.Left.xp);
  case sRight: return std::fabs(all.Right.xp - b.Right.xp);
  default: return 0;
  }
}

// The anchor on the element and the leader's end for band i of n.
bool MarkPoints(const TButtHelperData& data, const T2DElement& e, TSizedGroup side, int32_t i, int32_t n, Pnt& P,
                Pnt& Q) {
  // A paper distance divided by the view scale, giving drawing units like the element's
  // coordinates.
  const double gap = GetTextGap() / Gpr().TekMstb;
  if (e.IsLine()) {
    const T2DLine& l = e.AsLine();
    const Pnt a = P2(l.Pos1), b = P2(l.Pos2);
    const double len = std::hypot(b.xp - a.xp, b.yp - a.yp);
    const double A = std::atan2(b.yp - a.yp, b.xp - a.xp);
    // Splits the line into n + 1 equal parts, keeping marks off its ends: with length 100 and n =
    // 3 the anchors lie at 25, 50 and 75.
    P = Polar(a, A, (i + 1) * len / (n + 1));
    double f = GetDoubleTextGap() / Gpr().TekMstb;
    if (data.SizesList) {
      if (side != sNil) {
        // Carries the leader past everything drawn on that side and past the height of its
        // dimension group, so that the mark clears the dimensions.
        f = gap + SideGap(data.BoundsAll, data.Bounds, side) +
            data.SizesList->GetSizesGroup(side)->GetAllSizeHeight(false, true);
      } else {
        f = 2 * gap;
      }
    }
    // The leader leaves to the right of the direction from Pos1 to Pos2: a line running towards +x
    // gets its mark below. Swapping the end points flips the side.
    Q = Polar(P, A - Pi / 2, f);
    return true;
  }
  if (e.IsArc()) {
    const T2DArc& arc = e.AsArc();
    const Pnt c = P2(arc.Center);
    const double R = std::hypot(arc.Pos1.x - c.xp, arc.Pos1.y - c.yp);
    const double a0 = std::atan2(arc.Pos1.y - c.yp, arc.Pos1.x - c.xp);
    const double a1 = std::atan2(arc.Pos2.y - c.yp, arc.Pos2.x - c.xp);
    const double s = arc.ArcDir ? 1 : -1;
    // The angle travelled from Pos1 to Pos2 in the arc's own direction. Adding 4 * Pi keeps the
    // fmod argument positive: from 170 to -170 degrees with s = 1, -340 + 720 = 380 leaves 20.
    double sweep = std::fmod(s * (a1 - a0) + 4 * Pi, 2 * Pi);
    // Coinciding end points give a zero sweep, which is taken as a full circle.
    if (sweep <= 1e-12) sweep = 2 * Pi;
    const double a = a0 + sweep * s * (i + 1) / (n + 1);
    P = Polar(c, a, R);
    // The sign s also picks the side of the leader: away from the centre when ArcDir is set,
    // towards it otherwise.
    Q = Polar(c, a, R + s * 2 * gap);
    return true;
  }
  if (e.IsCircle()) {
    const T2DCircle& circle = e.AsCircle();
    // The flag works the other way round from ArcDir above: a set Dir turns the leader towards the
    // centre.
    const double s = circle.Dir ? -1 : 1;
    // A circle has no ends to keep clear, so the turn is divided by n and not n + 1, starting at
    // 60 degrees: n = 2 gives 60 and 240.
    const double a = 2 * Pi * i / n + Pi / 3;
    P = Polar(P2(circle.Center), a, circle.CirRadius);
    Q = Polar(P2(circle.Center), a, circle.CirRadius + s * 2 * gap);
    return true;
  }
  return false;
}

// A point of the element: the one nearest the middle of its box.
Pnt PlaceOf(const T2DElement& e) {
  T2DPoint lo, hi;
  e.Gabarits(lo, hi);
  return P2(e.ClosestPoint({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2}));
}

std::string Yes(bool value) {
  return value ? "Да" : "Нет";
}

// The header row: the captions of the visible columns, centred.
void Header(TStringTableMerged& table, const TOutInfoFormat& format) {
  // Bounded by both counts, because SetCells raises an error for a column the table does not have.
  for (int32_t c = 0; c < format.VisibleCount() && c < table.ColCount(); ++c) {
    table.SetCells(c, 0, format.VisibleItem(c)->Caption());
    table.AlignCell(c, 0, 5);
  }
}

// The table into a block of its buffer.
void DrawInBlock(TStringTableMerged& table, const char* heading) {
  TGprGuard<TOblBufer*> structur(Gpr().TekStructur, Gpr().TekStructur);
  TBlock* block = NewBlock(table.DrBufer(), TranslateStr(heading), false);
  if (!block) return;
  // From here the table draws into the block. The guard below gives it back its former buffer even
  // if drawing throws.
  table.SetDrBufer(block->Structur.get());
  struct TRevert {
    TCustomItemDrawer& Table;
    ~TRevert() { Table.RevertBufer(); }
  } revert{table};
  // Draw() also fits the column widths, so the column adapter must still be attached when this
  // runs.
  table.TStringTableMerged::Draw();
}

} // namespace

TButtHelperData::TButtHelperData() : ButtList(std::make_unique<TFurnButtList>()) {}
TButtHelperData::~TButtHelperData() = default;

void TButtHelper::Draw(TButtHelperData& Data, const TDrButtList& Butts) {
  // The first item's element stands for the whole list; the other items are taken to lie on it.
  if (Butts.Count() == 0 || !Butts[0]->Elem()) return;
  const T2DElement& E = *Butts[0]->Elem();
  int32_t n = Butts.Count();
  // An even n leaves no anchor at the middle: three bands on a line of length 100 use n = 4 and
  // stand at 20, 40 and 60, with 50 free. The loop still runs over the real count.
  if (Data.ForDrawing && n % 2 == 1) ++n;
  const TSizedGroup side = LineSide(E, Data.Bounds);
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  const TButtDrawType style = adv ? adv->ButtsDrawType : bdNone;
  if (style != bdFull && style != bdShort) return;
  const int32_t sign = style == bdFull ? 25 : 35;
  TGprDat& g = Gpr();
  for (int32_t i = 0; i < Butts.Count(); ++i) {
    const TFurnButt& butt = Butts[i]->Butt();
    // Short marks number the bands in the order they come, placed or not,
    // so that the numbers stay those of the band table.
    int32_t index = -1;
    if (style == bdShort) {
      // A band already in the list keeps its number, also across elements: bands A, B, A are
      // marked 1, 2, 1. The index is zero-based, the printed number one higher.
      index = Data.ButtList->FindButt(butt);
      if (index < 0) {
        Data.ButtList->Add()->Assign(butt);
        index = Data.ButtList->Count() - 1;
      }
    }
    // Scoped to one pass of the loop, so each band starts from the same TekStructur, also after a
    // continue.
    TGprGuard<TOblBufer*> structur(g.TekStructur, g.TekStructur);
    Pnt P, Q;
    if (!MarkPoints(Data, E, side, i, n, P, Q)) {
      // No room for a mark on this kind of element: its place is kept for
      // an empty sign, drawn only when a mark follows (see the header).
      Data.Unmarked.push_back(PlaceOf(E));
      continue;
    }
    // Waiting empty signs go in before this band's own sign, which keeps sign order equal to band
    // order: two unmarkable bands followed by one on a line give two empty signs, then the mark.
    for (const Pnt& place : Data.Unmarked)
      NewSpecznak(Data.AOblBufer, sign, place);
    Data.Unmarked.clear();
    if (!NewSpecznak(Data.AOblBufer, sign, P)) continue;
    if (style == bdFull) {
      const std::string t1 = butt.ClipPanel() ? "&2&" : "";
      // The cut index is stored from zero and shown from one; a negative index means no cut and
      // leaves the cell blank.
      const std::string t2 = butt.CutIndex() >= 0 ? std::to_string(butt.CutIndex() + 1) : "";
      std::string t3 = butt.Sign();
      if (butt.Overhung() > 0) t3 += "$(" + ChisloToStr(butt.Overhung()) + ")$";
      const std::string t4 = butt.Allowance() > 0 ? "&3&" + ChisloToStr(butt.Allowance()) : "";
      NewLin(g.TekStructur, g.TablColor[2], 2, 1, 0, -1, LIN::Of(P, Q));
      // The last two arguments are the leader's direction, y difference first.
      BuildRamkaCells(25, Q, t1, t2, t3, t4, Q.yp - P.yp, Q.xp - P.xp);
    } else {
      BuildPozicLeader(35, true, P, "", "", std::to_string(index + 1), Q);
    }
  }
}

// ---------------------------------------------------------------------------
// The band table

TTableButtsListDrawer::TTableButtsListDrawer() : TStringTableMerged(0, 0) {}

void TTableButtsListDrawer::Draw(const TFurnPanel& Panel) {
  TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  if (!adv) return;
  TOutInfoFormat& format = adv->OutInfoFormatButts;
  SetColumnAdapter(&format);
  // The number column is the table's own: gone again however this ends.
  format.AddNumberColumn(true);
  // Runs on every way out, and only after DrawInBlock has used the format. Otherwise the number
  // column would stay in the shared settings.
  struct TRemoveNumber {
    TOutInfoFormat& Format;
    TTableButtsListDrawer& Table;
    ~TRemoveNumber() {
      Format.DeleteNumberColumn();
      Table.SetColumnAdapter(nullptr);
    }
  } remove{format, *this};

  Clear();
  // Counted after the number column was added, so that column gets its place in the table.
  SetColCount(format.VisibleColCount());
  SetRowCount(1);
  // Reaches only the columns and the header row present now; rows appended later take the default
  // size of SetRowCount. The columns are widened to their texts on drawing.
  SetDefaultCellSize(GetTextGap() / Gpr().TekMstb);
  Header(*this, format);

  const bool all = DrawingsParams()->Mode() != dmDefault;
  // A panel without a contour still gets a table, with the header row alone.
  const int32_t elements = Panel.Contour() ? Panel.Contour()->Count() : 0;
  TFurnButtList listed;
  for (int32_t e = 0; e < elements; ++e) {
    TFurnButtList bands;
    GetPanelElemButts(Panel, bands, e, all);
    for (const TFurnButt* b : bands) {
      // Compares across all elements, so a band used on several sides is listed once, at its first
      // occurrence.
      if (listed.FindButt(*b) >= 0) continue;
      listed.Add()->Assign(*b);
      // The old row count is the index of the row about to be added; row 0 is the header.
      const int32_t row = RowCount();
      SetRowCount(row + 1);
      for (int32_t c = 0; c < format.VisibleCount() && c < ColCount(); ++c) {
        std::string text;
        switch (format.VisibleItem(c)->Column()) {
        // The band has already been added to listed, so the first one gets number 1.
        case ctNumber: text = std::to_string(listed.Count()); break;
        case bctMaterial: text = ExtractMaterialName(b->Material()); break;
        case bctSign: text = b->Sign(); break;
        case bctThickness: text = FloatToStrDigits(b->Thickness(), 15); break;
        case bctWidth: text = b->Width() < 0 ? "0" : FloatToStrDigits(b->Width(), 15); break;
        case bctOverhung: text = FloatToStrDigits(b->Overhung(), 15); break;
        case bctButtType: text = Yes(b->ButtType() == 0); break;
        case bctClipPanel: text = Yes(b->ClipPanel()); break;
        case bctCutIndex: text = b->CutIndex() >= 0 ? std::to_string(b->CutIndex() + 1) : ""; break;
        default: break;
        }
        SetCells(c, row, text);
      }
    }
  }
  DrawInBlock(*this, "Таблица используемых кромок");
}

// ---------------------------------------------------------------------------
// The facing table

TTablePlasticsListDrawer::TTablePlasticsListDrawer() : TStringTableMerged(0, 0) {}

void TTablePlasticsListDrawer::Draw(const TFurnPanel& Panel) {
  TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  if (!adv) return;
  TOutInfoFormat& format = adv->OutInfoFormatPlastics;
  SetColumnAdapter(&format);
  // Detaches the settings' format on every exit, so the table keeps no pointer to it between
  // calls.
  struct TForget {
    TTablePlasticsListDrawer& Table;
    ~TForget() { Table.SetColumnAdapter(nullptr); }
  } forget{*this};
  Clear();
  SetColCount(format.VisibleColCount());
  SetRowCount(1);
  SetDefaultCellSize(GetTextGap() / Gpr().TekMstb);
  Header(*this, format);

  TSpecifObjList spec;
  // The specification is built for this panel only to look up the position of each covering.
  spec.AddObject(&Panel, 1, false);
  std::vector<const TFurnPlastic*> first, second;
  if (const TFurnPlasticList* plastics = Panel.Plastics())
    for (int32_t i = 0; i < plastics->Count(); ++i) {
      const TFurnPlastic* p = plastics->Plastics(i);
      // With Invert off the front coverings go to first; with it on, the back ones do.
      const bool front = p->Side() == fpfFront;
      (front != Invert ? first : second).push_back(p);
    }
  // Appends one row; shared by the core and the coverings, so both fill the visible columns alike.
  auto row = [&](const std::string& position, const std::string& material, double thickness) {
    const int32_t r = RowCount();
    SetRowCount(r + 1);
    for (int32_t c = 0; c < format.VisibleCount() && c < ColCount(); ++c) {
      std::string text;
      switch (format.VisibleItem(c)->Column()) {
      case pctPosition: text = position; break;
      case pctMaterial: text = ExtractMaterialName(material); break;
      case pctArticul: text = ExtractMaterialArticle(material); break;
      case pctThickness: text = ChisloToStrRz(thickness); break;
      default: break;
      }
      SetCells(c, r, text);
    }
  };
  auto plasticRow = [&](const TFurnPlastic& p) {
    const TCustomSpecifObj* item = spec.FindPlastic(p);
    // A covering absent from the specification keeps its row, with an empty position.
    row(item ? item->Position() : std::string(), p.Material(), p.Thickness());
  };
  // The first face is walked backwards and the second forwards: lists F1, F2 and B1, B2 give the
  // rows F2, F1, core, B1, B2.
  for (auto it = first.rbegin(); it != first.rend(); ++it)
    plasticRow(**it);
  // The core row is written even when the panel has no coverings.
  row(Panel.ArtPos(), Panel.MaterialName(), Panel.Thickness());
  for (const TFurnPlastic* p : second)
    plasticRow(*p);
  DrawInBlock(*this, "Таблица облицовки пласти");
}

} // namespace orv
