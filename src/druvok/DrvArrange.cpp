// Arranging and editing the images of the sheet layout, and the undo and
// redo history of those changes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "druvok/DrvCut.h"
#include "druvok/DrvLayout.h"
#include "druvok/DrvTexts.h"

namespace orv::druvok {

namespace {

// π/2 radians, that is 90 degrees: the one angle besides 0 that the automatic arrangements below
// give an image.
constexpr double HalfTurn = std::numbers::pi / 2;

// Deleted images keep their place in MasIzo, so an index within range is not enough. The range is
// tested first because Deleted() reads the element.
bool Valid(const TDrvLayout& l, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(l.MasIzo.size()) && !l.MasIzo[static_cast<size_t>(index)].Deleted();
}

// The sign of a difference, 0 counting as positive.
bool NonNegative(double d) {
  return d >= 0;
}

// The grid of an arrangement: c = √n rounded, one more column when c × c
// falls short.
void ArrangementGrid(int32_t n, int32_t& columns, int32_t& rows) {
  // For n = 5, √5 ≈ 2.24 gives c = 2, and 4 < 5 adds a column: 3 × 2 = 6 cells. One extra column
  // is enough, since a root that rounds to c means n ≤ c × c + c. The max keeps a grid of at least
  // 1 × 1.
  const int32_t c = std::max(1, static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(n)))));
  columns = rows = c;
  if (c * c < n) columns = c + 1;
}

} // namespace

// Measures the image at scale 1, turned by its present angle about its lower left corner
// GabIzoMin, which stays where it is. Ugol must therefore be set before the call.
void TDrvLayout::OwnExtents(int32_t index, Pnt& min, Pnt& max) const {
  const TIzo& z = MasIzo[static_cast<size_t>(index)];
  const TPlacement own{z.Ugol, z.GabIzoMin.xp, z.GabIzoMin.yp, 1};
  ListGabarit(*MasOblIzo[static_cast<size_t>(index)], z.GabIzoMin, min, max, own);
}

// Finds the largest scale at which the turned image fits the area, and the offset that centres it
// there. Nothing is stored: the callers write the results. An image of 100 × 50 in an area of 201
// × 101 gets k = min(200 / 100, 100 / 50) = 2 and a margin of 0.5 on each side.
void TDrvLayout::FitToArea(int32_t index, double ax, double ay, double w, double h, double& x, double& y,
                           double& k) const {
  const TIzo& z = MasIzo[static_cast<size_t>(index)];
  Pnt e1, e2;
  OwnExtents(index, e1, e2);
  const double dx = e2.xp - e1.xp, dy = e2.yp - e1.yp;
  // The 1 taken off leaves half a millimetre at both ends of the tighter direction. An image with
  // no extent in one direction cannot be divided by; the size of the area stands in there, so that
  // the other direction normally decides.
  const double kx = dx == 0 ? w : (w - 1) / dx, ky = dy == 0 ? h : (h - 1) / dy;
  k = std::min(kx, ky);
  // An area less than a millimetre across gives a scale below 0, which
  // would mirror the image: it is taken as 1, like a scale of 0.
  if (k <= 0) k = 1;
  // The first term centres the extents, the last one goes from their corner to the base point
  // GabIzoMin, which the offset refers to. If a turned image begins 50 to the left of its base
  // point, the offset lies 50·k to the right of the margin.
  x = std::fabs(w - dx * k) / 2 + ax + k * (z.GabIzoMin.xp - e1.xp);
  y = std::fabs(h - dy * k) / 2 + ay + k * (z.GabIzoMin.yp - e1.yp);
}

// Height of the strip kept free for the sheet number, 0 when numbering is off or fewer than two
// images are listed. PixMMY cancels out of the size: 12 points give 12 × 25.4 / 72 ≈ 4.23 mm, and
// with the 5 mm added and the fraction cut off, 9.
double TDrvLayout::NumberRoom() const {
  const TDrvState& g = Drv();
  if (!g.SheetNumbering.On || ListEntries.size() < 2 || g.PixMMY <= 0) return 0;
  const double ppi = g.PixMMY * 25.4;
  return std::trunc(std::fabs(g.SheetNumbering.FontSize * ppi / 72 / g.PixMMY) + 5);
}

// With undo the change goes through SetPlacement, which records, recalculates and redraws. Without
// undo only the fields and corners of this image are set: the caller has to take the records
// beforehand and recalculate the layout afterwards.
void TDrvLayout::FitImageToSheet(int32_t index, int32_t sheet, bool withUndo) {
  if (!Valid(*this, index) || sheet < 0 || sheet >= static_cast<int32_t>(MasLst.size())) return;
  const TLst& l = MasLst[static_cast<size_t>(sheet)];
  const double r = NumberRoom();
  // Position 1 leaves the strip at the high y edge of the sheet; with another position the area
  // starts r higher and the strip lies below it.
  const double ay = Drv().SheetNumbering.Position == 1 ? l.Y1 : l.Y1 + r;
  double x = 0, y = 0, k = 1;
  FitToArea(index, l.X1, ay, ShirL, VysL - r, x, y, k);
  TIzo& z = MasIzo[static_cast<size_t>(index)];
  z.NomLst = sheet;
  if (withUndo) {
    // SetPlacement and its undo records work on the current image, so this one has to become
    // current first.
    if (TekIzo != index) MakeCurrent(index);
    SetPlacement(true, y, x, z.Ugol, k);
    return;
  }
  z.Mstb = k;
  z.SmX = z.SmXt = x;
  z.SmY = z.SmYt = y;
  UpdateCorners(index);
}

// The two corners may come in any order. The image keeps its angle; only its scale and offset
// follow the area.
void TDrvLayout::FitImageToArea(Pnt a, Pnt b) {
  if (!Valid(*this, TekIzo)) return;
  const double x1 = std::min(a.xp, b.xp), y1 = std::min(a.yp, b.yp);
  double x = 0, y = 0, k = 1;
  FitToArea(TekIzo, x1, y1, std::fabs(b.xp - a.xp), std::fabs(b.yp - a.yp), x, y, k);
  SetPlacement(true, y, x, MasIzo[static_cast<size_t>(TekIzo)].Ugol, k);
}

// Every change of the current image's placement that is to show at once ends here; mind that y
// comes before x. The two RecordUndo calls bracket the change: the first opens a step with the old
// values, the second adds the new ones to the same step, which gives the pair that ApplyStep
// expects. Callers that replay history pass false.
void TDrvLayout::SetPlacement(bool withUndo, double y, double x, double angle, double scale) {
  if (!Valid(*this, TekIzo)) return;
  if (withUndo) RecordUndo(MasOtkat, 2, TekIzo, true);
  TIzo& z = MasIzo[static_cast<size_t>(TekIzo)];
  z.Mstb = scale;
  z.Ugol = angle;
  z.SmX = z.SmXt = x;
  z.SmY = z.SmYt = y;
  UpdateCorners(TekIzo);
  RecalcLayout(true);
  if (withUndo) RecordUndo(MasOtkat, 2, TekIzo, false);
  if (ShowScaleAngle) ShowScaleAngle(z.Mstb, z.Ugol);
  if (RequestRedraw) RequestRedraw();
}

bool TDrvLayout::PlaceOnSheetAt(Pnt p) {
  const int32_t sheet = SheetAtPoint(p);
  if (sheet < 0 || !Valid(*this, TekIzo)) return false;
  FitImageToSheet(TekIzo, sheet, true);
  return true;
}

// Treats the whole layout as one picture: all images are scaled by one factor and keep their
// positions relative to each other, while the common extents are centred on a sheet. Angles stay
// as they are.
void TDrvLayout::ArrangeOnOneSheet() {
  if (ImageCount() == 0) return;
  bool first = true;
  std::vector<int32_t> images;
  for (size_t i = 0; i < MasIzo.size(); ++i) {
    if (MasIzo[i].Deleted()) continue;
    // The first image opens a new step and the others join it, so one undo brings them all back.
    // The values after the change are inserted at the end, when they are known.
    RecordUndo(MasOtkat, 2, static_cast<int32_t>(i), first);
    first = false;
    images.push_back(static_cast<int32_t>(i));
  }
  const double w = std::fabs(GabMax.xp - GabMin.xp), h = std::fabs(GabMax.yp - GabMin.yp);
  const double kx = w == 0 ? 1 : (ShirL - 1) / w, ky = h == 0 ? 1 : (VysL - 1) / h;
  double k = std::min(kx, ky);
  if (k == 0) k = 1;
  // A copy of the old corner, so that every image is moved from the same reference point.
  const Pnt low = GabMin;
  for (int32_t i : images) {
    TIzo& z = MasIzo[static_cast<size_t>(i)];
    z.Mstb *= k;
    // With low.xp = 300, w = 400 and ShirL = 201, k is 0.5 as far as the width decides. An image
    // at 500 then goes to 200 × 0.5 + 0.5 + 201 = 301.5, one sheet width to the right of its
    // centred position.
    z.SmX = z.SmXt = (z.SmX - low.xp) * k + std::fabs(ShirL - w * k) / 2 + ShirL;
    z.SmY = z.SmYt = (z.SmY - low.yp) * k + std::fabs(VysL - h * k) / 2 + VysL;
    UpdateCorners(i);
  }
  KolX = KolY = 1;
  RecalcLayout(true);
  BuildSheets(false);
  if (Valid(*this, TekIzo) && ShowScaleAngle)
    ShowScaleAngle(MasIzo[static_cast<size_t>(TekIzo)].Mstb, MasIzo[static_cast<size_t>(TekIzo)].Ugol);
  // Puts each after-record behind its before-record. For images A, B, C the step grows from A B C
  // to A A' B C, then A A' B B' C, then A A' B B' C C', which is why the position advances by 2.
  for (size_t n = 0; n < images.size(); ++n)
    InsertUndoAfter(MasOtkat, 2, images[n], static_cast<int32_t>(2 * n));
  if (RequestRedraw) RequestRedraw();
}

// Gives each image a sheet of its own, in the order of MasIzo. Earlier angles are dropped: an
// image ends at 0, or at 90 degrees if turning is allowed and suits the sheet better. The whole
// arrangement is one undo step.
void TDrvLayout::ArrangeEachOnSheet(bool allowTurn) {
  const int32_t n = ImageCount();
  if (n == 0) return;
  std::vector<int32_t> images;
  for (size_t i = 0; i < MasIzo.size(); ++i) {
    if (MasIzo[i].Deleted()) continue;
    RecordUndo(MasOtkat, 2, static_cast<int32_t>(i), images.empty());
    images.push_back(static_cast<int32_t>(i));
  }
  // The sheets must exist before the images are fitted, because FitImageToSheet ignores a sheet
  // number beyond MasLst.
  ArrangementGrid(n, KolX, KolY);
  BuildSheets(false);
  int32_t sheet = 0;
  for (int32_t i : images) {
    TIzo& z = MasIzo[static_cast<size_t>(i)];
    z.Ugol = 0;
    Pnt e1, e2;
    OwnExtents(i, e1, e2);
    // Turns an image whose long side runs across that of the sheet. An image of 100 × 50 gives +50
    // and a sheet of 210 × 297 gives −87: the signs differ, so it is turned. A square counts as
    // wide. The extents were measured at angle 0, set just before.
    if (allowTurn && NonNegative(e2.xp - e1.xp - (e2.yp - e1.yp)) != NonNegative(ShirL - VysL)) z.Ugol = HalfTurn;
    FitImageToSheet(i, sheet++, false);
  }
  BuildSheets(false);
  RecalcLayout(true);
  if (Valid(*this, TekIzo) && ShowScaleAngle)
    ShowScaleAngle(MasIzo[static_cast<size_t>(TekIzo)].Mstb, MasIzo[static_cast<size_t>(TekIzo)].Ugol);
  for (size_t k = 0; k < images.size(); ++k)
    InsertUndoAfter(MasOtkat, 2, images[k], static_cast<int32_t>(2 * k));
  if (RequestRedraw) RequestRedraw();
}

// Fits the images in pairs, side by side on a landscape sheet and otherwise one above the other.
// Turned images are moved to the front so that they share sheets, and this new order empties the
// history.
void TDrvLayout::ArrangeTwoPerSheet(bool landscape) {
  const int32_t n = ImageCount();
  if (n < 2) return;
  // The records of both lists address images by index, and the order
  // changes below.
  MasOtkat.Steps.clear();
  // Has to run before the images are reordered, since it finds the layers to empty by the old
  // indices.
  ClearRedo();
  const double hw = landscape ? std::trunc(ShirL / 2) : ShirL, hh = landscape ? VysL : std::trunc(VysL / 2);
  // Two images share a sheet, rounded up: 5 images need 3 sheets, for which the grid has 2 × 2.
  ArrangementGrid((n + 1) / 2, KolX, KolY);
  BuildSheets(false);
  for (size_t i = 0; i < MasIzo.size(); ++i) {
    if (MasIzo[i].Deleted()) continue;
    MasIzo[i].Ugol = 0;
    Pnt e1, e2;
    OwnExtents(static_cast<int32_t>(i), e1, e2);
    if (NonNegative(e2.xp - e1.xp - (e2.yp - e1.yp)) != NonNegative(hw - hh)) MasIzo[i].Ugol = HalfTurn;
  }
  // Every turned image in turn goes to the front, with its layer.
  for (size_t i = 0; i < MasIzo.size(); ++i) {
    // The rotation brings element i to the front and shifts those before it by one, so no later
    // element is skipped. With B and D turned, A B C D becomes B A C D and then D B A C. MasOblIzo
    // needs the same rotation, because an image and its layer are matched by index alone.
    if (MasIzo[i].Deleted() || std::fabs(MasIzo[i].Ugol - HalfTurn) > 0.001) continue;
    std::rotate(MasIzo.begin(), MasIzo.begin() + static_cast<std::ptrdiff_t>(i),
                MasIzo.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    std::rotate(MasOblIzo.begin(), MasOblIzo.begin() + static_cast<std::ptrdiff_t>(i),
                MasOblIzo.begin() + static_cast<std::ptrdiff_t>(i) + 1);
  }
  // Counts live images only, so deleted entries leave no gap: slots 0 and 1 go to sheet 0, slots 2
  // and 3 to sheet 1. The odd slot takes the right half in landscape and the upper half otherwise.
  int32_t slot = 0, first = -1;
  for (size_t i = 0; i < MasIzo.size(); ++i) {
    if (MasIzo[i].Deleted()) continue;
    if (first < 0) first = static_cast<int32_t>(i);
    const size_t sheet = static_cast<size_t>(slot / 2);
    if (sheet >= MasLst.size()) break;
    const TLst& l = MasLst[sheet];
    const bool second = slot % 2 == 1;
    const double ax = landscape && second ? l.X1 + hw : l.X1;
    const double ay = !landscape && second ? l.Y1 + hh : l.Y1;
    double x = 0, y = 0, k = 1;
    FitToArea(static_cast<int32_t>(i), ax, ay, hw, hh, x, y, k);
    TIzo& z = MasIzo[i];
    z.Mstb = k;
    z.SmX = z.SmXt = x;
    z.SmY = z.SmYt = y;
    z.NomLst = static_cast<int32_t>(sheet);
    UpdateCorners(static_cast<int32_t>(i));
    ++slot;
  }
  // The old index may now mean another image, so the current image is dropped before the list is
  // refilled, and the first live one is chosen instead.
  TekIzo = -1;
  RefillList();
  MakeCurrent(first);
  BuildSheets(false);
  RecalcLayout(true);
  if (RequestRedraw) RequestRedraw();
}

namespace {

// The kernel state of copying elements between frames: drawing scale 1,
// base point (0, 0), the given output buffer and a working buffer, put back
// afterwards.
class TCopyScope {
public:
  // OutBufer is only saved here; Placed sets it. As the destructor does the restoring, every
  // return from the copying code puts the kernel state back.
  TCopyScope() {
    TDrvState& g = Drv();
    FScale = g.TekMstb;
    FBase = g.BazaPnt;
    FOut = g.OutBufer;
    FWork = g.WorkBufer;
    g.TekMstb = 1;
    g.BazaPnt = {0, 0};
    // An existing working buffer is used as it is. The own one is lent only where there is none,
    // and it lives as long as the scope.
    if (!g.WorkBufer) g.WorkBufer = &FOwnWork;
  }
  ~TCopyScope() {
    TDrvState& g = Drv();
    g.TekMstb = FScale;
    g.BazaPnt = FBase;
    g.OutBufer = FOut;
    g.WorkBufer = FWork;
  }

private:
  double FScale = 1;
  Pnt FBase;
  TOblBufer *FOut = nullptr, *FWork = nullptr;
  TOblBufer FOwnWork;
};

// Every element of a list drawn into another under a placement.
std::unique_ptr<TOblBufer> Placed(const TOblBufer& from, Pnt base, const TPlacement& placement) {
  auto out = std::make_unique<TOblBufer>();
  Drv().OutBufer = out.get();
  for (int32_t i = 0; i < from.Count(); ++i)
    from.Item(i)->Draw(true, base, true, placement);
  return out;
}

} // namespace

// Makes a new image from the part of the current one inside the rectangle and, for a cut, removes
// that part from the source. Returns false if no image is current, the rectangle holds nothing of
// it, or AddImage refuses the fragment; the source is then unchanged.
bool TDrvLayout::CopyCutPart(Pnt a, Pnt b, bool cut) {
  if (!Valid(*this, TekIzo)) return false;
  const int32_t source = TekIzo;
  TCopyScope scope;
  TDrvState& g = Drv();
  BatchLoad = true;
  // A copy and not a reference, because AddImage appends to MasIzo and may move its elements,
  // while these values are still needed afterwards.
  const TIzo z = MasIzo[static_cast<size_t>(source)];
  TOblBufer& layer = *MasOblIzo[static_cast<size_t>(source)];
  // 1-2. The image placed, and cut to the rectangle.
  std::unique_ptr<TOblBufer> part = Placed(layer, z.GabIzoMin, z.Placement());
  const Pnt mn{std::min(a.xp, b.xp), std::min(a.yp, b.yp)}, mx{std::max(a.xp, b.xp), std::max(a.yp, b.yp)};
  g.WorkBufer->AllClear();
  // The four sides follow each other end to end and form a closed contour. It is not drawn again
  // for the second cut in step 6.
  for (LIN side : {LIN{mn.xp, mn.yp, mx.xp, mn.yp}, LIN{mx.xp, mn.yp, mx.xp, mx.yp}, LIN{mx.xp, mx.yp, mn.xp, mx.yp},
                   LIN{mn.xp, mx.yp, mn.xp, mn.yp}})
    g.WorkBufer->AddLine({}, 1, 0, 0, 0, side);
  CutByContour(*part, true);
  // 3. Back to the image's orientation and size.
  std::unique_ptr<TOblBufer> fragment = Placed(*part, g.BazaPnt, TPlacement{-z.Ugol, 0, 0, 1 / z.Mstb});
  part.reset();
  BatchLoad = false;
  Pnt fmn, fmx;
  if (fragment->Count() > 0) fragment->Gabarit(fmn, fmx);
  // Elements alone do not prove a usable fragment: extents with min above max count as empty too.
  if (fragment->Count() == 0 || fmn.xp > fmx.xp || fmn.yp > fmx.yp) {
    if (ShowError) ShowError(GetErrorText(6));
    return false;
  }
  // 5. The new image right of the layout.
  ++NomFragm;
  if (!AddImage(std::move(fragment), "Фрагмент" + std::to_string(NomFragm), GabMax.xp, GabMin.yp, z.Ugol, z.Mstb))
    return false;
  const int32_t added = static_cast<int32_t>(MasIzo.size()) - 1;
  MakeCurrent(added);
  RecalcLayout(true);
  RecordAddition(added);
  if (ShowScaleAngle) ShowScaleAngle(z.Mstb, 0);
  if (cut) {
    // 6. The rest of the source, placed, cut the other way and brought
    // back into the image's own coordinates, so that it keeps its place.
    MakeCurrent(source);
    const TIzo& s = MasIzo[static_cast<size_t>(source)];
    BatchLoad = true;
    std::unique_ptr<TOblBufer> rest = Placed(*MasOblIzo[static_cast<size_t>(source)], s.GabIzoMin, s.Placement());
    CutByContour(*rest, false);
    // Base point and target are exchanged against Placement(): the offset on the sheet goes back
    // to GabIzoMin, with the angle negated and the scale inverted.
    std::unique_ptr<TOblBufer> own =
        Placed(*rest, {s.SmX, s.SmY}, TPlacement{-s.Ugol, s.GabIzoMin.xp, s.GabIzoMin.yp, 1 / s.Mstb});
    BatchLoad = false;
    Pnt rmn, rmx;
    own->Gabarit(rmn, rmx);
    if (own->Count() == 0 || rmn.xp > rmx.xp || rmn.yp > rmx.yp) {
      // Nothing is left of the source.
      DeleteCurrentImage(false);
    } else {
      // The offset follows the new lower left corner of the elements.
      TIzo& t = MasIzo[static_cast<size_t>(source)];
      // Must be worked out before GabIzoMin is overwritten. With Mstb 2, angle 0 and a lower left
      // corner that moves from (0, 0) to (10, 0), the offset grows by 20 and the remaining
      // elements stay where they were on the sheet.
      const Pnt shift = TransformPoint(rmn, t.GabIzoMin, t.Ugol, 0, 0, t.Mstb); // Mstb·R(Ugol)·(new min − old min)
      MasOblIzo[static_cast<size_t>(source)] = std::move(own);
      t.GabIzoMin = rmn;
      t.GabIzoMax = rmx;
      SetPlacement(false, t.SmY + shift.yp, t.SmX + shift.xp, t.Ugol, t.Mstb);
    }
  }
  if (RequestRedraw) RequestRedraw();
  return true;
}

// Drops the extension of the image's name. A dot counts only after the last slash or backslash, so
// "dir.1\plan" stays whole while "dir\plan.ext" becomes "dir\plan".
std::string TDrvLayout::DosSaveName() const {
  if (!Valid(*this, TekIzo)) return {};
  const std::string& name = MasIzo[static_cast<size_t>(TekIzo)].ImjIzo;
  const size_t slash = name.find_last_of("\\/"), dot = name.find_last_of('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? name.substr(0, dot) : name;
}

void TDrvLayout::SaveImageDos(const std::string& fileName) const {
  // Texts of drawing files go out as their strokes (TStrokeText).
  if (Valid(*this, TekIzo)) SaveDosDrawing(fileName, *MasOblIzo[static_cast<size_t>(TekIzo)]);
}

// The list skips deleted images, so ListIndex is not an index into MasIzo. The current image is
// looked up by name, and the first entry with that name is marked.
void TDrvLayout::RefillList() {
  ListEntries.clear();
  ListIndex = -1;
  for (const TIzo& z : MasIzo)
    if (!z.Deleted()) AddListEntry(z.ImjIzo);
  if (Valid(*this, TekIzo)) {
    const auto it = std::find(ListEntries.begin(), ListEntries.end(), MasIzo[static_cast<size_t>(TekIzo)].ImjIzo);
    if (it != ListEntries.end()) ListIndex = static_cast<int32_t>(it - ListEntries.begin());
  }
}

// Deleting only clears the name. The entry and its elements stay, which keeps the indices in the
// history valid and lets an undo restore the image by giving its name back.
void TDrvLayout::DeleteCurrentImage(bool withUndo) {
  if (!Valid(*this, TekIzo)) return;
  if (withUndo) {
    // Both records are taken before the name is cleared, since the restoring step reads the name
    // from them. They are equal, but ApplyStep walks through pairs.
    RecordUndo(MasOtkat, 3, TekIzo, true);
    RecordUndo(MasOtkat, 3, TekIzo, false);
  }
  MasIzo[static_cast<size_t>(TekIzo)].ImjIzo.clear();
  TekIzo = -1;
  int32_t next = -1;
  for (size_t i = 0; i < MasIzo.size() && next < 0; ++i)
    if (!MasIzo[i].Deleted()) next = static_cast<int32_t>(i);
  RefillList();
  if (next >= 0) {
    MakeCurrent(next);
    RecalcLayout(true);
  } else {
    ResetLayout();
    RecalcLayout(true);
  }
  if (RequestRedraw) RequestRedraw();
}

// MasIzo, the layers and the history are left alone, so the deletion of the last image can still
// be undone. The extents are set inside out, max far below min, to stand for an empty layout.
void TDrvLayout::ResetLayout() {
  KolX = KolY = 1;
  MasLst.clear();
  ListEntries.clear();
  ListIndex = -1;
  GabMax = {-1e21, -1e21};
  GabMin = {1e21, 1e21};
  TekIzo = -1;
  if (ShowScaleAngle) ShowScaleAngle(1, 0);
}

// An undone addition stands in the redo list as kind 3 with its image deleted. Once that list
// goes, nothing there can bring the image back, so its elements are released; the emptied layer
// keeps its slot, because indices must not shift. Only the even records are looked at, as they
// alone carry the swapped kinds.
void TDrvLayout::ClearRedo() {
  for (const TElOtkat& step : MasVozwrat.Steps)
    for (size_t i = 0; i < step.size(); i += 2)
      if (step[i].VidIzm == 3 && step[i].NomIzo >= 0 && step[i].NomIzo < static_cast<int32_t>(MasOblIzo.size()) &&
          MasIzo[static_cast<size_t>(step[i].NomIzo)].Deleted())
        MasOblIzo[static_cast<size_t>(step[i].NomIzo)]->AllClear();
  MasVozwrat.Steps.clear();
}

// Stores the image's values as they are now, so the moment of the call decides whether this is a
// before- or an after-record. A new entry in the undo list makes the redo list void. Nothing is
// recorded while no image is current.
void TDrvLayout::RecordUndo(TMasOtkat& list, int32_t kind, int32_t image, bool newStep) {
  if (TekIzo < 0 || image < 0 || image >= static_cast<int32_t>(MasIzo.size())) return;
  const TIzo& z = MasIzo[static_cast<size_t>(image)];
  const TIzoRC r{kind, image, z.ImjIzo, z.Mstb, z.Ugol, z.SmX, z.SmY};
  if (&list == &MasOtkat) ClearRedo();
  if (newStep || list.Steps.empty())
    list.Steps.push_back({r});
  else
    list.Steps.back().push_back(r);
}

// Position −1 inserts at the front of the last step, and a position past the end appends.
void TDrvLayout::InsertUndoAfter(TMasOtkat& list, int32_t kind, int32_t image, int32_t position) {
  if (list.Steps.empty() || image < 0 || image >= static_cast<int32_t>(MasIzo.size())) return;
  const TIzo& z = MasIzo[static_cast<size_t>(image)];
  TElOtkat& step = list.Steps.back();
  const size_t at = std::min(step.size(), static_cast<size_t>(std::max(position, -1) + 1));
  step.insert(step.begin() + static_cast<std::ptrdiff_t>(at),
              TIzoRC{kind, image, z.ImjIzo, z.Mstb, z.Ugol, z.SmX, z.SmY});
  ClearRedo();
}

namespace {

// One step of the history applied backwards (undo: the values of the
// before-records) or forwards (redo: those of the after-records), by the
// kinds of the before-records; the copy that goes to the other list has
// the kinds of additions and deletions swapped.
void ApplyStep(TDrvLayout& l, TMasOtkat& from, TMasOtkat& to, bool undo) {
  // Kind 1 is an addition, 2 a changed placement, 3 a deletion. The step is pushed straight to the
  // other list, not through RecordUndo, which would empty the redo list.
  if (from.Steps.empty()) return;
  TElOtkat copy = from.Steps.back();
  from.Steps.pop_back();
  // Records come in pairs, before at i and after at i + 1; a single one left at the end is passed
  // over.
  for (size_t i = 0; i + 1 < copy.size(); i += 2) {
    TIzoRC& before = copy[i];
    const TIzoRC& values = undo ? copy[i] : copy[i + 1];
    const int32_t image = before.NomIzo;
    if (image < 0 || image >= static_cast<int32_t>(l.MasIzo.size())) continue;
    TIzo& z = l.MasIzo[static_cast<size_t>(image)];
    switch (before.VidIzm) {
    // Reached by undoing an addition and by redoing a deletion. The image is removed without a new
    // record, and kind 3 tells the opposite list to restore it.
    case 1:
      if (z.Deleted()) break;
      l.MakeCurrent(image);
      l.DeleteCurrentImage(false);
      before.VidIzm = 3;
      break;
    case 2:
      if (z.Deleted()) break;
      l.MakeCurrent(image);
      l.SetPlacement(false, values.SmY, values.SmX, values.Ugol, values.Mstb);
      break;
    // The elements were kept, so the name is all that is needed to bring the image back. The list
    // is refilled before the image is made current.
    case 3:
      z.ImjIzo = values.ImjIzo;
      l.RefillList();
      l.RecalcLayout(true);
      l.MakeCurrent(image);
      before.VidIzm = 1;
      break;
    default: break;
    }
  }
  to.Steps.push_back(std::move(copy));
  if (l.RequestRedraw) l.RequestRedraw();
}

} // namespace

void TDrvLayout::UndoStep() {
  ApplyStep(*this, MasOtkat, MasVozwrat, true);
}

void TDrvLayout::RedoStep() {
  ApplyStep(*this, MasVozwrat, MasOtkat, false);
}

} // namespace orv::druvok
