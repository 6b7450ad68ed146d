/*
 * Sorts drilled holes into kinds, decides how a panel is turned and mirrored in its drawing, and
 * writes the texts and file names that go with it. Kinds follow from a hole's direction in panel
 * coordinates and its drill mode, so holes have to be in those coordinates before they are
 * classified, counted or named. PanelDrawingOrientation derives a turn and a mirroring from the
 * panel's placement and hands them to a callback, while PanelSizedBase looks up the sides
 * dimensions start from. Names take their values from the shared DrawingRunArticle record and
 * their formats from the active parameter set.
 */
#include "drawings/core/Drawings.Classes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

#include "base/FileNameRepair.h"
#include "base/Localization.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawings/core/Drawings.Classes.Cuts.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "furniture/Fasteners.h"
#include "furniture/HoleDrilling.h"
#include "geometry/GeomAlgorithm2d.h"
#include "geometry/Geometry3D.Matrix.h"
#include "geometry/Geometry3D.Vectors.h"
#include "kernel/Kernel3D.Object.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double HoleTolerance = 0.001;
constexpr double AngleTolerance = 0.001;
constexpr double SortTolerance = 1e-10;
constexpr double InvalidLength = 1e-10;

bool Near(double a, double b, double eps = HoleTolerance) {
  return std::fabs(a - b) <= eps;
}

bool NearVector(const TVector3d& a, const TVector3d& b) {
  return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z);
}

// The four kinds a hole is counted in; -1 for none of them.
int32_t HoleKind(const TDrilledHole& h) {
  // The numbers 0 to 3 index the counters in GetHolesEqualsType, so they must stay below its array
  // size.
  if (THoleType::IsFrontHole(h)) return 0;
  if (THoleType::IsBackHole(h)) return 1;
  if (THoleType::IsSkvoznHole(h)) return 2;
  if (THoleType::IsTorecHole(h)) return 3;
  return -1;
}

// Flips the coordinate of the named axis: sAxisX turns (3, 5) into (-3, 5). Without an axis it is
// a default-constructed matrix.
T2DMatrix MirrorMatrix(TSortAxis axis) {
  if (axis == sAxisX) return Create2DScaleMatrix(-1, 1);
  if (axis == sAxisY) return Create2DScaleMatrix(1, -1);
  return T2DMatrix{};
}

// "%" and the letter in either case; the value goes in once.
std::string ReplaceKey(const std::string& text, char letter, const std::string& value) {
  // The letter must be passed in upper case, as the lower one is computed from it. With 'P' and
  // "007", "%p-%P" becomes "007-007"; a lone "%" at the end and other keys are copied as they are.
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() &&
        (text[i + 1] == letter || text[i + 1] == static_cast<char>(letter - 'A' + 'a'))) {
      out += value;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

TCreateDrawingsParamsDrawing* ActiveDrawingGroup() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Drawing() : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Hole kinds

bool THoleType::IsSkvoznFrontHole(const TDrilledHole& h) {
  // Looks at the direction alone, in spite of its name: z below -0.001 is drilled in from the
  // front. The drill mode is tested by the callers that need it.
  return h.Direction().z < -HoleTolerance;
}
bool THoleType::IsSkvoznBackHole(const TDrilledHole& h) {
  return h.Direction().z > HoleTolerance;
}
bool THoleType::IsSkvoznTorecHole(const TDrilledHole& h) {
  return Near(h.Direction().z, 0);
}
bool THoleType::IsSkvoznHole(const TDrilledHole& h) {
  // Depends on the mode only, so a through hole in any direction counts here and never as front,
  // back or edge.
  return h.DrillMode() == hdmThrough;
}
bool THoleType::IsFrontHole(const TDrilledHole& h) {
  return IsSkvoznFrontHole(h) && h.DrillMode() == hdmBlind;
}
bool THoleType::IsBackHole(const TDrilledHole& h) {
  return IsSkvoznBackHole(h) && h.DrillMode() == hdmBlind;
}
bool THoleType::IsTorecHole(const TDrilledHole& h) {
  // The three direction tests share one tolerance and leave no gap, so every blind hole with a
  // valid direction is exactly one of front, back and edge.
  return IsSkvoznTorecHole(h) && h.DrillMode() == hdmBlind;
}

// Opposite directions differ, so a front and a back hole of the same size are not equal.
bool THoleType::CompareHolesWithoutPos(const TDrilledHole& a, const TDrilledHole& b) {
  return NearVector(a.Direction(), b.Direction()) && Near(a.Radius(), b.Radius()) && Near(a.Diameter(), b.Diameter()) &&
         Near(a.Depth(), b.Depth()) && a.DrillMode() == b.DrillMode();
}

bool THoleType::CompareHoles(const TDrilledHole& a, const TDrilledHole& b) {
  return NearVector(a.Position(), b.Position()) && CompareHolesWithoutPos(a, b);
}

// Appends to the list without clearing it. The same hole objects are added, not copies.
void THoleType::GetHolesType(const TDrillHoleList& all, TDrillHoleList& list, const THoleTypeCheck& check) {
  for (TDrilledHole* h : all)
    if (check(*h)) list.Add(h);
}

// The name ends with a period; a hole that is neither blind nor through gets an empty string.
std::string THoleType::GetHoleStringName(const TDrilledHole& h) {
  const char* name = IsFrontHole(h)    ? "лиц"
                     : IsBackHole(h)   ? "обр"
                     : IsSkvoznHole(h) ? "скв"
                     : IsTorecHole(h)  ? "торц"
                                       : nullptr;
  return name ? TranslateStr(name) + "." : std::string();
}

// ---------------------------------------------------------------------------
// Calculations

TDrawingRunArticle& DrawingRunArticle() {
  // One record for the whole program, created at the first call. Whoever fills it must do so
  // before names are formatted.
  static TDrawingRunArticle article;
  return article;
}

double TDrawingCalc::AngleNormalize(double angle) {
  // One reduction for every size of angle (adding a turn once would leave
  // angles below -2π negative).
  double a = std::fmod(angle, 2 * Pi);
  // The remainder keeps the sign of the angle, so -5π/2 gives -π/2 and then 3π/2.
  if (a < 0) a += 2 * Pi;
  // An angle just short of a full turn becomes 0, so that callers comparing with 0 see no turn in
  // it.
  if (Near(a, 2 * Pi, AngleTolerance)) a = 0;
  return a;
}

// Lies between -π and π and is not normalised. A hole straight into the face has no direction in
// the plane and gives 0.
double TDrawingCalc::HoleAngle(const TDrilledHole& h) {
  return std::atan2(h.Direction().y, h.Direction().x);
}

// Only edge holes parallel to an axis have one: direction (1, 0, 0) gives sAxisX, a slanted (0.7,
// 0.7, 0) gives sNone.
TSortAxis TDrawingCalc::TorecHoleAxis(const TDrilledHole& h) {
  if (!THoleType::IsTorecHole(h)) return sNone;
  if (Near(h.Direction().y, 0)) return sAxisX;
  if (Near(h.Direction().x, 0)) return sAxisY;
  return sNone;
}

bool TDrawingCalc::BlindHolesOnBothSides(const TDrillHoleList& holes) {
  bool front = false, back = false;
  for (const TDrilledHole* h : holes) {
    front = front || THoleType::IsFrontHole(*h);
    back = back || THoleType::IsBackHole(*h);
  }
  return front && back;
}

// Also true for an empty list, and holes of none of the four kinds are ignored.
bool TDrawingCalc::GetHolesEqualsType(const TDrillHoleList& holes) {
  std::array<int32_t, 4> counts{};
  for (const TDrilledHole* h : holes)
    if (int32_t k = HoleKind(*h); k >= 0) ++counts[size_t(k)];
  return std::count_if(counts.begin(), counts.end(), [](int32_t c) { return c > 0; }) <= 1;
}

// Decides by strict majority, so equal counts leave the panel as it is, except that a tie in cuts
// is settled by the blind holes: 2 front and 2 back cuts with 1 front and 3 back blind holes give
// true.
bool TDrawingCalc::NeedMirrorPanel(TFirstViewMirror mirrorType, const TDrillHoleList& holes,
                                   const std::vector<const TDrCutType*>& cuts) {
  auto moreBackBlind = [&] {
    int32_t front = 0, back = 0;
    for (const TDrilledHole* h : holes) {
      front += THoleType::IsFrontHole(*h);
      back += THoleType::IsBackHole(*h);
    }
    return back > front;
  };
  switch (mirrorType) {
  case fvmMaxBackHoles: return moreBackBlind();
  case fvmMaxSkvoznHoles: {
    int32_t front = 0, back = 0;
    for (const TDrilledHole* h : holes)
      if (THoleType::IsSkvoznHole(*h)) {
        // Through holes are split by direction; those lying in the plane of the panel count for
        // neither side.
        front += THoleType::IsSkvoznFrontHole(*h);
        back += THoleType::IsSkvoznBackHole(*h);
      }
    return back > front;
  }
  case fvmMaxCuts: {
    int32_t front = 0, back = 0;
    for (const TDrCutType* c : cuts) {
      const TDrCutType::TTypeCut t = c->GetCutType();
      front += t == TDrCutType::tcFront;
      back += t == TDrCutType::tcBack;
    }
    return back != front ? back > front : moreBackBlind();
  }
  default: return false;
  }
}

bool TDrawingCalc::NeedExchangeGabs(TFurnTextureOrientation texture, double width, double height) {
  // Without a texture direction the larger dimension decides: 600 by 800 is exchanged, 800 by 800
  // is not. Any other orientation except vertical never exchanges.
  return texture == ftoVertical || (texture == ftoNone && height > width);
}

// Joins count, size, name and face. Four blind round holes of diameter 8 and depth 12, written
// without decimals, start with "4отв ", then the \29 mark and "8x12".
std::string TDrawingCalc::GetHolesText(const TDrilledHole& hole, int32_t realCount, bool withName, bool withType) {
  const THole& own = hole.OldHole() ? *hole.OldHole() : static_cast<const THole&>(hole);
  const std::string fastName = hole.Fastener() ? hole.Fastener()->Name() : std::string();
  TCreateDrawingsParams* params = DrawingsParams();
  const TOvHoleSymbol* symbol =
      params->FastSymbols().FindHole(fastName, hole.Diameter(), own.Depth(), own.DrillMode() == hdmBlind);
  const int32_t decimals = Gpr().TekParRaz.TochnLin;
  std::string text;
  if (realCount > 1) text = ChisloToStr(realCount) + TranslateStr("отв") + " ";
  std::string depth;
  if (hole.DrillMode() == hdmBlind) depth = "x" + ChisloToStrN(decimals, std::fabs(hole.Depth()));
  std::string diameter;
  // A hole with a contour has no diameter to show, so a word takes its place. The count above has
  // already written that word for several holes, hence it is added only for a single one.
  if (!hole.Contour()) {
    diameter = "\\29" + ChisloToStrN(decimals, std::fabs(hole.Diameter()));
    text += diameter;
  } else {
    if (realCount == 1) text += TranslateStr("отв");
    if (hole.DrillMode() == hdmBlind) text += " " + TranslateStr("гл.");
  }
  text += depth;
  diameter += depth;
  if (withName) {
    const std::string name = symbol ? params->GetShortName(*symbol) : params->GetShortNameExt(fastName, false);
    // A short name that merely repeats the size would be written twice, so it is compared with the
    // size text first.
    if (!name.empty() && name != diameter) text += " " + name;
  }
  if (withType) {
    const char* face = THoleType::IsFrontHole(hole)   ? "лиц"
                       : THoleType::IsBackHole(hole)  ? "обр"
                       : THoleType::IsTorecHole(hole) ? "торц"
                                                      : nullptr;
    if (face) text += " " + TranslateStr(face);
  }
  return text;
}

Pnt TDrawingCalc::MaxPnt(const Pnt& p1, const Pnt& p2, TSortAxis axis) {
  // Any axis other than sAxisX compares y, and equal coordinates return p2. MinPnt follows the
  // same rules.
  if (axis == sAxisX) return p1.xp > p2.xp ? p1 : p2;
  return p1.yp > p2.yp ? p1 : p2;
}

Pnt TDrawingCalc::MinPnt(const Pnt& p1, const Pnt& p2, TSortAxis axis) {
  if (axis == sAxisX) return p1.xp < p2.xp ? p1 : p2;
  return p1.yp < p2.yp ? p1 : p2;
}

// The angle is normalised first, so a full turn counts as no turn. The order of the factors
// matters, as a mirroring and a turn do not commute.
T2DMatrix TDrawingCalc::GetMirror2DMatrixNorm(TSortAxis axis, double angle) {
  const double a = AngleNormalize(angle);
  const T2DMatrix turn = Near(a, 0, AngleTolerance) ? T2DMatrix{} : Create2DRotationMatrix(a);
  return Multiply2DMatrix(MirrorMatrix(axis), turn);
}

// Has the factors the other way round. Given the opposite angle it undoes GetMirror2DMatrixNorm,
// since a mirroring is its own inverse. The angle is used as it comes, without normalising.
T2DMatrix TDrawingCalc::GetMirror2DMatrixObr(TSortAxis axis, double angle) {
  const T2DMatrix turn = Near(angle, 0, AngleTolerance) ? T2DMatrix{} : Create2DRotationMatrix(angle);
  return Multiply2DMatrix(turn, MirrorMatrix(axis));
}

TMatrix4 TDrawingCalc::GetMirror3DMatrix(TSortAxis axis, double angle) {
  // Turns the panel over by half a turn instead of reflecting it. For sAxisX the half turn about Y
  // negates x, as the 2D mirroring does, and also z, so front and back holes change places.
  const TMatrix4 mirror = axis == sAxisX   ? CreateRotationMatrixY(Pi)
                          : axis == sAxisY ? CreateRotationMatrixX(Pi)
                                           : IdentityMatrix;
  return MatrixMultiply(CreateRotationMatrixZ(angle), mirror);
}

void TDrawingCalc::TransformHoles(const TMatrix4& matrix, TDrillHoleList& holes) {
  // Works in place on the holes the list points to, so other lists sharing them see the change.
  for (TDrilledHole* h : holes) {
    h->SetPosition(VectorTransform(h->Position(), matrix));
    h->SetDirection(VectorTransformDir(h->Direction(), matrix));
  }
}

// Pads whole numbers to three digits: "7" and "+7" give "007", "-5" gives "-005", "1234" stays.
// Text that is not entirely a number, such as "12a", or a number too large for 32 bits, comes back
// unchanged.
std::string TDrawingCalc::FormatArtPos(const std::string& artPos) {
  const char* first = artPos.data();
  const char* last = first + artPos.size();
  // from_chars accepts no plus sign, so one is skipped by hand; a second one is rejected below.
  if (first != last && *first == '+') ++first;
  int32_t value = 0;
  const auto r = std::from_chars(first, last, value);
  if (first == last || *first == '+' || r.ec != std::errc() || r.ptr != last) return artPos;
  char text[16];
  std::snprintf(text, sizeof text, "%.3d", static_cast<int>(value));
  return text;
}

std::string TDrawingCalc::GetObjArtPosFormat(const TObject3D* obj) {
  return obj ? FormatArtPos(obj->ArtPos()) : std::string();
}

void TDrawingCalc::EkvidistContour(T2DElemList& list, double offs) {
  if (list.Count() == 0) return;
  // A negative distance means the other side. Reversing the contour swaps its sides, so this must
  // happen before the side point is taken from the first element.
  if (offs < 0) {
    list.InvertDirection();
    offs = -offs;
  }
  const T2DPoint side = ElementSidePoint(*list.Objects(0), 0.1);
  T2DElemList offset;
  OffsetContour(list, offset, side, offs, true, 0);
  // The contour may be emptied only now, because OffsetContour reads from it.
  list.Clear();
  list.AddList(offset, true);
}

// The first of several equally long elements wins. The result points into the contour and is null
// when that is empty.
T2DElement* TDrawingCalc::GetMaxLengthElem(const T2DElemList& contour) {
  T2DElement* best = nullptr;
  double length = 0;
  for (int i = 0; i < contour.Count(); ++i) {
    T2DElement* e = contour.Objects(i);
    if (!best || e->ObjLength() > length) {
      best = e;
      length = e->ObjLength();
    }
  }
  return best;
}

void TDrawingCalc::DeleteInvalidsElemsInContour(T2DElemList& list) {
  // Runs from the end, since a deletion shifts the elements behind it.
  for (int i = list.Count() - 1; i >= 0; --i)
    if (list.Objects(i)->ObjLength() <= InvalidLength) list.Delete(i);
}

// Numbers start at 1. The 26 letters are used up first, then a round number follows the letter: 1
// is "А", 26 is "Я", 27 is "А1" and 53 is "А2".
std::string TDrawingCalc::GetSymbolAlfavit(int32_t value, bool upperCase) {
  static const char* const upper[] = {"А", "Б", "В", "Г", "Д", "Е", "Ж", "И", "К", "Л", "М", "Н", "П",
                                      "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Э", "Ю", "Я"};
  static const char* const lower[] = {"а", "б", "в", "г", "д", "е", "ж", "и", "к", "л", "м", "н", "п",
                                      "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ", "э", "ю", "я"};
  // Must match the length of both tables.
  constexpr int32_t n = 26;
  if (value < 1) throw ERangeError(Format("Letter number %d is below 1", value));
  const int32_t a = (value - 1) / n;
  std::string s = (upperCase ? upper : lower)[value - a * n - 1];
  if (a > 0) s += std::to_string(a);
  return s;
}

std::string TDrawingCalc::FormatName(const std::string& format, const std::string& zakaz, const std::string& izdelie,
                                     const std::string& artIzdelie, const std::string& artPos,
                                     const std::string& name) {
  // The keys are replaced one after another, each pass running over the result of the one before.
  // The file name repair comes last so that it covers the inserted values too.
  std::string s = ReplaceKey(format, 'Z', zakaz);
  s = ReplaceKey(s, 'I', izdelie);
  s = ReplaceKey(s, 'A', artIzdelie);
  s = ReplaceKey(s, 'P', artPos);
  s = ReplaceKey(s, 'N', name);
  return IspravImjFaila(s, false);
}

std::string TDrawingCalc::FormatNameByFormat(const std::string& format, const std::string& artPos,
                                             const std::string& name) {
  const TDrawingRunArticle& a = DrawingRunArticle();
  return FormatName(format, a.OrderName, a.Name, a.Code, artPos, name);
}

std::string TDrawingCalc::FormatDrawingName(const std::string& artPos, const std::string& name) {
  TCreateDrawingsParamsDrawing* d = ActiveDrawingGroup();
  // Without an active parameter set the format is empty, and neither position nor name gets into
  // the result.
  return FormatNameByFormat(d ? d->FormatNameDrawing : std::string(), artPos, name);
}

std::string TDrawingCalc::FormatAssemblyName(const std::string& artPos, const std::string& name) {
  TCreateDrawingsParamsDrawing* d = ActiveDrawingGroup();
  return FormatNameByFormat(d ? d->FormatNameAssembly : std::string(), artPos, name);
}

std::string TDrawingCalc::FormatSpecifName(const std::string& artPos, const std::string& name) {
  TCreateDrawingsParamsDrawing* d = ActiveDrawingGroup();
  return FormatNameByFormat(d ? d->FormatNameSpecif : std::string(), artPos, name);
}

// ---------------------------------------------------------------------------
// Sorting holes

namespace {
double SortValue(const TDrilledHole& h, TSortAxis axis) {
  return axis == sAxisX ? h.Position().x : h.Position().y;
}
} // namespace

// Treats values within 1e-10 as equal; Sort does not use it.
int TSorterHoles::Compare(const TDrilledHole& left, const TDrilledHole& right) const {
  const double a = SortValue(left, FSortAxis), b = SortValue(right, FSortAxis);
  if (std::fabs(a - b) <= SortTolerance) return 0;
  return a < b ? -1 : 1;
}

void TSorterHoles::Sort(std::vector<TDrilledHole*>& holes) const {
  // The tolerant comparison is no strict weak order; sorting by the exact
  // value is, and keeps equal holes in their order.
  const TSortAxis axis = FSortAxis;
  std::stable_sort(holes.begin(), holes.end(), [axis](const TDrilledHole* a, const TDrilledHole* b) {
    return SortValue(*a, axis) < SortValue(*b, axis);
  });
}

// ---------------------------------------------------------------------------
// Panels

int32_t PanelNormalKind(const TObject3D* panel) {
  // The panel's own z axis in global coordinates decides: mostly along X gives 1, along Z gives 2,
  // and along Y gives 0.
  const TVector3d z = panel->NObjectToGlobal(TVector3d{0, 0, 1});
  switch (DominantAxis(z)) {
  case 0: return 1;
  case 2: return 2;
  default: return 0;
  }
}

// The base indexes the rows directly, so they must keep the order of TBaseType. btBackBottomRight
// with kind 1 gives {sLeft, sBottom}; values outside the table give an empty set.
TSizedBase SizedBaseFor(TBaseType base, int32_t kind) {
  using G = TSizedGroup;
  // Rows by base, columns by normal kind 0, 1, 2.
  static const std::array<std::array<std::array<G, 2>, 3>, 8> table{{
      {{{sLeft, sTop}, {sLeft, sBottom}, {sLeft, sBottom}}},       // btBackBottomLeft
      {{{sRight, sTop}, {sLeft, sBottom}, {sRight, sBottom}}},     // btBackBottomRight
      {{{sLeft, sTop}, {sLeft, sTop}, {sLeft, sTop}}},             // btBackTopLeft
      {{{sRight, sTop}, {sLeft, sTop}, {sRight, sTop}}},           // btBackTopRight
      {{{sLeft, sBottom}, {sRight, sBottom}, {sLeft, sBottom}}},   // btFrontBottomLeft
      {{{sRight, sBottom}, {sRight, sBottom}, {sRight, sBottom}}}, // btFrontBottomRight
      {{{sLeft, sBottom}, {sRight, sTop}, {sLeft, sTop}}},         // btFrontTopLeft
      {{{sRight, sBottom}, {sRight, sTop}, {sRight, sTop}}},       // btFrontTopRight
  }};
  if (base > btFrontTopRight || kind < 0 || kind > 2) return {};
  const auto& cell = table[base][size_t(kind)];
  return TSizedBase{cell[0], cell[1]};
}

TSizedBase PanelSizedBase(const TObject3D* panel) {
  TCreateDrawingsParamsDrawing* d = ActiveDrawingGroup();
  return SizedBaseFor(d ? d->CurrentBase : btBackBottomLeft, PanelNormalKind(panel));
}

// Keeps the sign of the largest component: (0.2, -0.9, 0.1) becomes (0, -1, 0).
TVector3d NearestAxis(const TVector3d& v) {
  switch (DominantAxis(v)) {
  case 0: return {v.x < 0 ? -1.0 : 1.0, 0, 0};
  case 1: return {0, v.y < 0 ? -1.0 : 1.0, 0};
  default: return {0, 0, v.z < 0 ? -1.0 : 1.0};
  }
}

// Brings three global directions into panel coordinates and reads the turn and the side from them.
// For kind 2 with the panel's axes equal to the global ones, l2 is (0, 1, 0) and l3 is (0, 0, -1),
// so view stays (0, 0, 1), c is (1, 0, 0), the angle is 0 and nothing is mirrored. With up at (1,
// 0, 0) instead, c is (0, -1, 0) and the angle is π/2.
bool PanelDrawingOrientation(const TObject3D* panel, const TTransformProc& transform) {
  TVector3d v1, v2, v3;
  switch (PanelNormalKind(panel)) {
  // In each row v3 is opposite to the cross product of v1 and v2, a relation the mirroring test
  // depends on.
  case 0: v1 = {1, 0, 0}, v2 = {0, 0, -1}, v3 = {0, -1, 0}; break;
  case 1: v1 = {0, 0, 1}, v2 = {0, 1, 0}, v3 = {1, 0, 0}; break;
  default: v1 = {1, 0, 0}, v2 = {0, 1, 0}, v3 = {0, 0, -1}; break;
  }
  const TVector3d l1 = panel->NGlobalToObject(v1), l2 = panel->NGlobalToObject(v2), l3 = panel->NGlobalToObject(v3);
  TVector3d up = NearestAxis(l2);
  // The up direction has to lie in the plane of the panel. If the nearest axis is the panel's
  // normal, the other two directions are tried in turn.
  if (!Near(up.z, 0, AngleTolerance)) up = NearestAxis(l3);
  if (!Near(up.z, 0, AngleTolerance)) up = NearestAxis(l1);
  TVector3d view{0, 0, 1};
  const double d = VectorDotProduct(view, l3);
  // With l3 lying in the plane of the panel its sign says nothing about the side, so l1 decides.
  if (std::fabs(d) <= 1e-12) {
    if (VectorDotProduct(view, l1) > 0) view = {0, 0, -1};
  } else if (d > 0) {
    view = {0, 0, -1};
  }
  const bool mirrored = view.z < 0;
  const TVector3d c = VectorCrossProduct(up, view);
  double angle;
  if (std::fabs(c.x) > std::fabs(c.y))
    angle = c.x < 0 ? -Pi : 0;
  else
    angle = c.y > 0 ? -Pi / 2 : Pi / 2;
  // Maps -π to π and -π/2 to 3π/2, so the callback gets no negative angle.
  angle = TDrawingCalc::AngleNormalize(angle);
  if (transform) {
    // The turn is passed on before the mirroring, and swapping the two calls would give another
    // position. Without a callback only the return value tells the result.
    if (!Near(angle, 0, AngleTolerance)) transform(sNone, angle);
    if (mirrored) transform(sAxisY, 0);
  }
  return mirrored;
}

} // namespace orv
