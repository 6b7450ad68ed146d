/*
 * Draws one drilled hole of a panel view together with its number from the hole table. Draw first
 * tries a fragment file assigned to the hole's symbol; if none can be used it draws the hole from
 * its own geometry, as a side outline or as a circle or contour seen from the face. The number
 * comes last, since beside a fragment it is placed by the extents of what has been drawn. Sizes
 * set on paper are divided by the scale Gpr().TekMstb, and scope objects bring back the drawer's
 * buffer and TekStructur.
 */
#include "drawgen/Drawings.Drawers.Holes.h"

#include <cmath>
#include <numbers>
#include <string>

#include "base/Localization.h"
#include "doc2d/LdwFile.h"
#include "doc2d/Obl2DConvert.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/Typebuf.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawgen/Drawings.Drawers.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "furniture/Fasteners.h"
#include "furniture/HoleDrilling.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;

// Null when no parameter set is active; each caller then does without the optional parts.
const TCreateDrawingsParamsDrawingAdvanced* Adv() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Drawing().AdvParams() : nullptr;
}

// The hole this one was made from, if it is recorded, otherwise the drilled hole itself. The
// symbol search takes depth and drilling mode from it.
const THole& OwnHole(const TDrilledHole& h) {
  return h.OldHole() ? *h.OldHole() : static_cast<const THole&>(h);
}

std::string FastenerName(const TDrilledHole& h) {
  return h.Fastener() ? h.Fastener()->Name() : std::string();
}

// The heading with its "%s" replaced by the text.
std::string Heading(const char* pattern, const std::string& text) {
  // Only the first "%s" is replaced. If a translation has none, the heading is returned without
  // the text.
  std::string s = TranslateStr(pattern);
  const size_t at = s.find("%s");
  if (at != std::string::npos) s.replace(at, 2, text);
  return s;
}

Pnt Towards(const Pnt& p, double angle, double dist) {
  return {p.xp + std::cos(angle) * dist, p.yp + std::sin(angle) * dist};
}

void LineOfType(TOblBufer* list, uint16_t type, const Pnt& a, const Pnt& b) {
  NewLin(list, Gpr().TablColor[type], type, 0, 0, -1, LIN::Of(a, b));
}

// TekStructur comes back at the end of the scope.
class TStructurKeep {
public:
  TStructurKeep() : FSaved(Gpr().TekStructur) {}
  ~TStructurKeep() { Gpr().TekStructur = FSaved; }
  TStructurKeep(const TStructurKeep&) = delete;
  TStructurKeep& operator=(const TStructurKeep&) = delete;

private:
  TOblBufer* FSaved;
};

// Draws into a new block of the drawer's buffer until the scope ends.
class TBlockScope {
public:
  // FStructur is a member, so it saves TekStructur before NewBlock runs and restores it after the
  // destructor body has reverted the buffer. When no block is made nothing is switched, and
  // callers must check Open().
  TBlockScope(TCustomItemDrawer& drawer, const std::string& heading) : FDrawer(drawer) {
    TBlock* block = NewBlock(drawer.DrBufer(), heading, false);
    if (!block) return;
    drawer.SetDrBufer(block->Structur.get());
    FSwitched = true;
  }
  ~TBlockScope() {
    if (FSwitched) FDrawer.RevertBufer();
  }
  TBlockScope(const TBlockScope&) = delete;
  TBlockScope& operator=(const TBlockScope&) = delete;
  bool Open() const { return FSwitched; }

private:
  TCustomItemDrawer& FDrawer;
  TStructurKeep FStructur;
  bool FSwitched = false;
};

// Empties the selection buffer when the scope ends, however it ends.
class TWydClear {
public:
  explicit TWydClear(TOblBufer* buffer) : FBuffer(buffer) {}
  ~TWydClear() {
    if (FBuffer) FBuffer->AllClear();
  }
  TWydClear(const TWydClear&) = delete;
  TWydClear& operator=(const TWydClear&) = delete;

private:
  TOblBufer* FBuffer;
};

} // namespace

double THoleDrawer::GetHoleAxisLength() const {
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  return adv ? adv->HoleAxisLength : 0;
}

Pnt THoleDrawer::HolePoint() const {
  return {FHole->Position().x, FHole->Position().y};
}

void THoleDrawer::Draw() {
  if (!FHole) return;
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  // A false result from DrawHoleFragment falls through to the plain drawing, so a hole without a
  // usable symbol still appears.
  if (adv && adv->HolesFRGDraw && DrawHoleFragment()) {
    DrawHoleNumber(true);
    return;
  }
  if (THoleType::IsTorecHole(*FHole))
    DrawTorecHole();
  else
    DrawFaceHole();
  DrawHoleNumber(false);
}

void THoleDrawer::DrawFaceHole() {
  const int32_t decimals = Gpr().TekParRaz.TochnLin;
  std::string text = "D=" + ChisloToStrN(decimals, 2 * FHole->Radius());
  // Radius 4 and depth 12 read as "D=8x12", with the decimals set for linear sizes; a hole that
  // goes through shows no depth.
  if (!THoleType::IsSkvoznHole(*FHole)) text += "x" + ChisloToStrN(decimals, FHole->Depth());
  text += " (" + FastenerName(*FHole) + ")";
  TBlockScope block(*this, Heading("Отверстие %s", text));
  if (!block.Open()) return;
  // Holes from the back face are hidden.
  const uint16_t type = THoleType::IsFrontHole(*FHole) || FHole->DrillMode() == hdmThrough ? 1 : 3;
  if (FHole->Contour())
    DrawShapedHole(type);
  else
    DrawRoundHole(type);
}

void THoleDrawer::DrawShapedHole(uint16_t LineType) {
  TOblBufer* list = DrBufer();
  Add2DElemListToObl(list, *FHole->Contour(), LineType, LineTypeColorValue);
  const Pnt P = HolePoint();
  // The contour is stored relative to the hole's position, so it is moved there after being added.
  // Shifting from index 0 is right only because the list is the block just opened and holds
  // nothing else.
  for (int32_t i = 0; i < list->Count(); ++i)
    list->Items(i)->Sdwig(P.xp, P.yp);
}

void THoleDrawer::DrawRoundHole(uint16_t LineType) {
  TGprDat& g = Gpr();
  TOblBufer* list = DrBufer();
  const Pnt P = HolePoint();
  const double R = FHole->Radius();
  NewOkr(list, g.TablColor[LineType], LineType, -1, OKR{P.xp, P.yp, R});
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  if (!adv || !adv->HoleAxisDraw) return;
  // The axis length is a paper size added beyond the rim: radius 4, length 3 and scale 0.5 give
  // arms of 4 + 6 = 10 from the centre.
  const double e = R + GetHoleAxisLength() / g.TekMstb;
  LineOfType(list, 4, {P.xp - e, P.yp}, {P.xp + e, P.yp});
  LineOfType(list, 4, {P.xp, P.yp - e}, {P.xp, P.yp + e});
}

// The hole is seen from the side as a rectangle that starts at its position and runs along
// HoleAngle, in hidden line type 3. With angle 0, position (0, 0), R 4 and D 30 its corners are
// (0, -4), (0, 4), (30, -4) and (30, 4).
void THoleDrawer::DrawTorecHole() {
  TGprDat& g = Gpr();
  const double a = TDrawingCalc::HoleAngle(*FHole);
  TBlockScope block(*this, TranslateStr("Торцевое отверстие"));
  if (!block.Open()) return;
  TOblBufer* list = DrBufer();
  const Pnt P = HolePoint();
  const double R = FHole->Radius(), D = FHole->Depth();
  const double L = GetHoleAxisLength() / g.TekMstb;
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  // The axis sticks out by L at both ends, hence the start at -L and the end at D + L.
  if (adv && adv->HoleAxisDraw) LineOfType(list, 4, Towards(P, a, -L), Towards(P, a, D + L));
  const Pnt m1 = Towards(P, a - Pi / 2, R), m2 = Towards(P, a + Pi / 2, R);
  const Pnt b1 = Towards(m1, a, D), b2 = Towards(m2, a, D);
  LineOfType(list, 3, m1, m2);
  LineOfType(list, 3, b1, b2);
  LineOfType(list, 3, m1, b1);
  LineOfType(list, 3, m2, b2);
}

bool THoleDrawer::DrawHoleFragment() {
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd) return false;
  // Nothing read is left behind for the next reader, whatever happens.
  TWydClear clear(wyd);
  const THole& own = OwnHole(*FHole);
  TCreateDrawingsParams* params = DrawingsParams();
  const TOvHoleSymbol* symbol =
      params->FastSymbols().FindHole(FastenerName(*FHole), FHole->Diameter(), own.Depth(), own.DrillMode() == hdmBlind);
  if (!symbol) return false;
  std::string file;
  double angle = 0;
  // A through hole takes the front fragment whichever side it belongs to. Only the last kind is
  // turned, by the hole's angle; the others are inserted at angle 0.
  if (THoleType::IsFrontHole(*FHole) || THoleType::IsSkvoznHole(*FHole)) {
    file = symbol->FrontFragment;
  } else if (THoleType::IsBackHole(*FHole)) {
    file = symbol->BackFragment;
  } else if (THoleType::IsTorecHole(*FHole)) {
    file = symbol->TorecFragment;
    angle = TDrawingCalc::HoleAngle(*FHole);
  }
  if (file.empty()) return false;
  double scale = 1;
  if (!TRWFiles::ReadFrgFromFileMstb(SymbolFragmentFile(file), wyd, scale)) return false;
  const Pnt base = FragmentInsertionPoint();
  wyd->DeleteMebelElems();
  // Done only after the file has been read, so a failed search or read leaves the drawer's
  // contents alone.
  Clear();
  TBlockScope block(*this, TranslateStr("Фрагмент отверстия"));
  if (!block.Open()) return false;
  TGprGuard<bool> affin(g.IdetAffin, true);
  AffinWyd(HolePoint(), base, true, angle, scale / g.TekMstb, true, DrBufer());
  return true;
}

void THoleDrawer::DrawHoleNumber(bool Fragment) {
  const TCreateDrawingsParamsDrawingAdvanced* adv = Adv();
  if (!adv || !adv->TableHolesCoordDraw || !adv->TableHolesCoordDrawHoleNumbers) return;
  if (!FData || !FData->TableCoord) return;
  // The index counts from 0, with -1 for a hole that is not in the table; the drawn number is the
  // index plus 1, to match counting from 1.
  const int32_t n = FData->TableCoord->GetIndexByAddr(FData->HoleAddrInTableCoord);
  if (n == -1) return;
  TGprDat& g = Gpr();
  const Pnt P = HolePoint();
  const Pnt& C = FData->ContourCenter;
  const bool above = P.yp > C.yp, right = P.xp > C.xp;
  const TAlign vert = above ? alTop : alBottom;
  const TAlignment horiz = right ? taRightJustify : taLeftJustify;
  // The direction from the hole back towards the contour's centre: a hole above and to the right
  // gets 225 degrees. The comparisons are strict, so a hole exactly at the centre counts as below
  // and to the left and gets 45.
  const double angle = (above ? (right ? 225 : 315) : (right ? 135 : 45)) * Pi / 180;

  bool rect = Fragment;
  TBoundRect2P r;
  if (Fragment) {
    // A fragment's size is known only from what was drawn, so the extents are taken here, before
    // the number itself is added.
    r = Gabarits();
  } else if (FHole->Contour()) {
    T2DPoint lo, hi;
    FHole->Contour()->Gabarits(lo, hi);
    r = {{lo.x + P.xp, lo.y + P.yp}, {hi.x + P.xp, hi.y + P.yp}};
    rect = true;
  }
  Pnt anchor;
  if (rect) {
    // The corner that faces the contour's middle.
    anchor = {right ? r.BottomLeft.xp : r.TopRight.xp, above ? r.BottomLeft.yp : r.TopRight.yp};
  } else {
    // A round hole has its number 1.5 paper units off the rim: with radius 4 and scale 1 the
    // anchor lies 5.5 from the centre, at about (-3.89, -3.89) for 225 degrees.
    anchor = Towards(P, angle, FHole->Radius() + 1.5 / g.TekMstb);
  }
  TTextDrawer::DrawText(DrBufer(), std::to_string(n + 1), PntTo2DPoint(anchor), g.ParRazRis.VysTxt * 2 / 3, horiz,
                        vert);
}

} // namespace orv
