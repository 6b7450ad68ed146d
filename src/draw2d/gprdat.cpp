/*
 * Implements the stream forms of the drafting records, the kind and line-type tables, the shared
 * drawing state and the recording canvas. Gpr() builds the state on first use; its constructor
 * binds the stored settings to Draw2D() and then runs Reset, so both sides read and write the same
 * values. Point comparison and the line-type set depend on that state, while the record readers
 * and writers work only on the stream and the record they are given.
 */
#include "draw2d/gprdat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {

// ---- records ----

bool Pnt::Equals(const Pnt& o) const {
  // The tolerance is the shared EpsRawn, 0.001 after Reset, and the test is strict: a difference
  // of 0.0005 counts as equal, one of EpsRawn itself does not. Equality is not transitive, since
  // two points may both match a third and still differ from each other.
  double eps = Gpr().EpsRawn;
  return std::fabs(o.xp - xp) < eps && std::fabs(o.yp - yp) < eps;
}

// Every reader fills a copy first, so that a short stream leaves the
// record as it was.
void Pnt::LoadFrom(TOvStreamWrapper& s) {
  Pnt p;
  p.xp = s.ReadDouble();
  p.yp = s.ReadDouble();
  *this = p;
}
void Pnt::SaveTo(TOvStreamWrapper& s) const {
  s.WriteDouble(xp);
  s.WriteDouble(yp);
}

void Pnt3::LoadFrom(TOvStreamWrapper& s) {
  Pnt3 p;
  p.xp = s.ReadDouble();
  p.yp = s.ReadDouble();
  p.zp = s.ReadDouble();
  *this = p;
}
void Pnt3::SaveTo(TOvStreamWrapper& s) const {
  s.WriteDouble(xp);
  s.WriteDouble(yp);
  s.WriteDouble(zp);
}

void LIN::LoadFrom(TOvStreamWrapper& s) {
  LIN l;
  l.xl1 = s.ReadDouble();
  l.yl1 = s.ReadDouble();
  l.xl2 = s.ReadDouble();
  l.yl2 = s.ReadDouble();
  *this = l;
}
void LIN::SaveTo(TOvStreamWrapper& s) const {
  s.WriteDouble(xl1);
  s.WriteDouble(yl1);
  s.WriteDouble(xl2);
  s.WriteDouble(yl2);
}

void OKR::LoadFrom(TOvStreamWrapper& s) {
  OKR o;
  o.XOC = s.ReadDouble();
  o.YOC = s.ReadDouble();
  o.RO = s.ReadDouble();
  *this = o;
}
void OKR::SaveTo(TOvStreamWrapper& s) const {
  s.WriteDouble(XOC);
  s.WriteDouble(YOC);
  s.WriteDouble(RO);
}

void DUGA::LoadFrom(TOvStreamWrapper& s) {
  // Starting from the current record instead of a blank one is what carries ORN through the final
  // assignment.
  DUGA d = *this;
  d.XD1 = s.ReadDouble();
  d.YD1 = s.ReadDouble();
  d.XD2 = s.ReadDouble();
  d.YD2 = s.ReadDouble();
  d.XDC = s.ReadDouble();
  d.YDC = s.ReadDouble();
  *this = d;
}
void DUGA::SaveTo(TOvStreamWrapper& s) const {
  s.WriteDouble(XD1);
  s.WriteDouble(YD1);
  s.WriteDouble(XD2);
  s.WriteDouble(YD2);
  s.WriteDouble(XDC);
  s.WriteDouble(YDC);
}

// Fills the fields in place, so a short stream leaves them half read; callers therefore load into
// a temporary. The order and widths must match SaveFields exactly, because the stream carries no
// field names or tags.
void TStrTxtFields::LoadFields(TOvStreamWrapper& s) {
  kolsim = s.ReadWord();
  zerk = s.ReadSmallInt();
  gde_tp = s.ReadByte();
  naksim = s.ReadSmallInt();
  nakstr = s.ReadDouble();
  hsim = s.ReadDouble();
  sug = s.ReadDouble();
  tp.LoadFrom(s);
  tk.LoadFrom(s);
  dlina = s.ReadDouble();
}

void TStrTxtFields::SaveFields(TOvStreamWrapper& s) const {
  s.WriteWord(kolsim);
  s.WriteSmallInt(zerk);
  s.WriteByte(gde_tp);
  s.WriteSmallInt(naksim);
  s.WriteDouble(nakstr);
  s.WriteDouble(hsim);
  s.WriteDouble(sug);
  tp.SaveTo(s);
  tk.SaveTo(s);
  s.WriteDouble(dlina);
}

void StrTxtOld::LoadFrom(TOvStreamWrapper& s) {
  StrTxtOld t;
  t.LoadFields(s);
  t.txt = s.ReadString(TextLength);
  *this = std::move(t);
}
void StrTxtOld::SaveTo(TOvStreamWrapper& s) const {
  SaveFields(s);
  s.WriteString(txt, TextLength);
}

void StrTxtNew::LoadFrom(TOvStreamWrapper& s, bool oldText) {
  StrTxtNew t;
  t.LoadFields(s);
  // The caller has to know which form the stream holds: the fields differ by 255 - 80 = 175 bytes,
  // and the wrong choice would misplace everything read afterwards. SaveTo writes the long form,
  // so a record read with oldText grows when it is saved again.
  t.txt = s.ReadString(oldText ? StrTxtOld::TextLength : TextLength);
  *this = std::move(t);
}
void StrTxtNew::SaveTo(TOvStreamWrapper& s) const {
  SaveFields(s);
  s.WriteString(txt, TextLength);
}

void LoadFrom(TPColor& c, TOvStreamWrapper& s) {
  TPColor r;
  r.Color = s.ReadColor();
  r.PoSloy = s.ReadBoolean();
  c = r;
}
void SaveTo(const TPColor& c, TOvStreamWrapper& s) {
  s.WriteColor(c.Color);
  s.WriteBoolean(c.PoSloy);
}

// ---- counters ----

void ClearCountElems(TCountElems& counts) {
  counts.Fill(0);
}

int32_t CountElemsTip(const TCountElems& counts, const TKindSet& kinds) {
  // Two counters of 2000000000 add up to 4000000000 here and are returned as 2147483647; a 32-bit
  // sum would overflow.
  int64_t sum = 0;
  for (int k = TCountElems::Low; k <= TCountElems::High; ++k)
    if (kinds.Contains(k)) sum += counts[k];
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// ---- kinds and line types ----

const char* ElementKindClassName(int kind) {
  // Kinds 16 and 35, which the predicates below accept, have no class name and give the empty
  // string.
  switch (kind) {
  case 1: return "TLin";
  case 2: return "TOkr";
  case 3: return "TDug";
  case 4: return "TPnt";
  case 5: return "TText";
  case 6: return "TStrih";
  case 7: return "TSpecznak";
  case 8: return "TStamp";
  case 9: return "TRazmer";
  case 12: return "TTextrb";
  case 13: return "TSplain";
  case 15: return "TBlock";
  case 17: return "TRastr";
  case 19: return "TBlokTxt";
  case 20: return "TBlockM";
  case 22: return "TOvFurniture";
  case 23: return "TSmeta";
  case 30: return "TSborkaM";
  case 31: return "TOvLight";
  default: return "";
  }
}

bool IsModelKind(int kind) {
  return kind == 20 || kind == 30 || kind == 35;
}
bool IsPrimitiveCurve(int kind) {
  return kind >= 1 && kind <= 3;
}
bool HasInnerElements(int kind) {
  return kind == 13 || kind == 15 || kind == 16;
}

const char* LineTypeName(int lineType) {
  // The order is fixed by the numbering: type n is read from names[n - 1], so type 3 gives the
  // third entry.
  static const char* const names[LineTypeCount] = {"Сплошная толстая основная",
                                                   "Сплошная тонкая",
                                                   "Штриховая",
                                                   "Штрихпунктирная тонкая",
                                                   "Штрихпунктирная утолщенная",
                                                   "Сплошная волнистая",
                                                   "Штрихпунктирная с двумя точками тонкая",
                                                   "Заданной толщины",
                                                   "Сплошная тонкая с изломами",
                                                   "Вспомогательная"};
  return lineType >= 1 && lineType <= LineTypeCount ? names[lineType - 1] : "";
}

int LineTypeToListIndex(int lineType) {
  return lineType >= 1 && lineType <= LineTypeCount ? lineType - 1 : -1;
}
int ListIndexToLineType(int index) {
  return index >= 0 && index < LineTypeCount ? index + 1 : 0;
}

// ---- the state ----

TGprDat::TGprDat()
    : TekMstb(Draw2D().Scale), KfZoom(Draw2D().ZoomFactor), TablColor(Draw2D().LineTypeColors),
      ColorRazm(Draw2D().CurrentColor), NovCvetSl(Draw2D().LayerColor), TekParStrih(Draw2D().ParStrih),
      Linstr(Draw2D().HatchLineTypes),
      TekParRaz(Draw2D().ParRaz), ParRazRis{Draw2D().AdditionalTextMode, Draw2D().ArrowType, Draw2D().ArrowSize,
                                            Draw2D().RazTextHeight, Draw2D().RazCharSlope},
      EsOrto(Draw2D().Ortho), OrtoZona(Draw2D().OrthoZone), DostupSloev(Draw2D().LayersAvailable),
      ZapisWmf(Draw2D().RecordMetafiles) {
  // The plain members have no value before this call, so a new member without an initializer of
  // its own must also be set in Reset.
  Reset();
}

// Pointers are only cleared here and nothing is freed, so owners must release their objects first.
// Members that are references write through to Draw2D(), so a reset also overwrites the settings
// held there.
void TGprDat::Reset() {
  TekOkn = nullptr;
  TekWid = nullptr;
  TablSloev.Fill(nullptr);
  TekSloy = 0;
  WydBufer = nullptr;
  SpisNajd = nullptr;
  SpisMarkerov = nullptr;
  NajdPrm.fill(Primitiv{});
  TochkiPrm.Fill(Pnt{});
  TekStructur = nullptr;

  TekPaintBox = nullptr;
  TekCanvas = nullptr;
  NizOkna = 0;
  Xokno = Yokno = 0;
  KFokno = 1;
  TekMstb = 1;
  KfEd = 1;
  // Screen is not reset, so the pixel factors are worked out again from the last known display.
  ScreenToPixMM();
  mas_okno.Fill(tip_okno{});
  // The history starts with one usable entry that matches the origin and zoom set above, and
  // nom_okno points at it.
  mas_okno[1] = {1, 0, 0};
  nom_okno = 1;
  GranOkna1 = GranOkna2 = Pnt{};
  RazmOkna = TRazmOkna{};
  KfZoom = 2;
  RabZazor = 2;
  Xsk = Ysk = 0;

  EpsRawn = 0.001;
  TablColor.fill(TPColor{});
  TablColor[0].Color = 0x00FF00;
  ColorRazm = TPColor{};
  NovCvetSl = 0;
  TekParStrih = TParStrih{};
  Linstr.fill(0);
  // Type t sits in byte t / 8 at bit t % 8: types 1 and 6 make byte 0 equal to 0x42, types 8 and 9
  // make byte 1 equal to 0x03. The bits are added with OR, so the array has to be zeroed first.
  for (int t : {1, 6, 8, 9})
    Linstr[static_cast<size_t>(t / 8)] |= static_cast<uint8_t>(1u << (t % 8));
  TekParRaz = Tparraz{};
  // ParRazRis consists of references and cannot be assigned as a whole, so its fields are set one
  // by one.
  ParRazRis.SposobDop = 0;
  ParRazRis.TipStrel = 1;
  ParRazRis.RazmStrel = 5;
  ParRazRis.VysTxt = 5;
  ParRazRis.NaklSim = 75;
  TekSoobsh.clear();
  SdwigTipa = 0;
  OpornLin = LIN{};

  NeRisovat = false;
  NetSoobsh = false;
  NeOsvob = false;
  IdetPoisk = false;
  EstOpornLin = false;
  IdetAffin = false;
  EsOrto = true;
  OrtoZona = 0;
  DostupSloev = true;
  ZapisWmf = true;
  VseVokne = false;
  VvodPrinjat = false;
  FlagRazm = false;
  TipRazm = 0;
  PodtipRazm = 0;
  PdopRazm = 0;
  SchetPanelej = 0;
  NeUdalKrep = false;
  UdalSvjazKrep = false;
  SohranNomPaneli = false;
}

void TGprDat::ScreenToPixMM() {
  PixMMX = Screen.WidthPx / 275.0;
  PixMMY = Screen.HeightPx / 200.0;
  // Both millimetre sizes must be positive and finite, otherwise both axes keep the assumed 275 x
  // 200 mm. A width of 1920 pixels over 480 mm gives 4 pixels per millimetre.
  if (Screen.WidthMM > 0 && Screen.HeightMM > 0 && std::isfinite(Screen.WidthMM) && std::isfinite(Screen.HeightMM)) {
    PixMMX = Screen.WidthPx / Screen.WidthMM;
    PixMMY = Screen.HeightPx / Screen.HeightMM;
  }
}

TGprDat& Gpr() {
  // Constructed on the first call, which runs Reset. Neither the constructor nor Reset may call
  // Gpr(), since that would re-enter this initialization before it has finished.
  static TGprDat state;
  return state;
}

bool InLinstr(int lineType) {
  // The 16 bytes hold types 0..127; the check keeps the index inside the array and the shift count
  // non-negative.
  if (lineType < 0 || lineType >= 128) return false;
  return (Gpr().Linstr[static_cast<size_t>(lineType / 8)] >> (lineType % 8)) & 1;
}

// Replaces the whole set. A TKindSet can hold numbers up to 255, but members from 128 up have no
// bit here and are dropped.
void SetLinstr(const TKindSet& lineTypes) {
  auto& bytes = Gpr().Linstr;
  bytes.fill(0);
  for (int t = 0; t < 128; ++t)
    if (lineTypes.Contains(t)) bytes[static_cast<size_t>(t / 8)] |= static_cast<uint8_t>(1u << (t % 8));
}

bool TryRoundToInt32(double x, int32_t& result) {
  if (!std::isfinite(x)) return false;
  // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
  // range is tested after rounding, so 2147483647.4 is accepted and 2147483647.5 is refused. On
  // failure result keeps its old value.
  double r = std::nearbyint(x);
  if (r < -2147483648.0 || r > 2147483647.0) return false;
  result = static_cast<int32_t>(r);
  return true;
}

int32_t RoundToInt32(double x) {
  int32_t r = 0;
  if (!TryRoundToInt32(x, r)) throw ERangeError();
  return r;
}

// ---- the recording canvas ----

void TRecordingCanvas2D::LineTo(int32_t x, int32_t y) {
  // The segment is recorded before the pen moves, because its start is the old position. MoveTo
  // adds no record and shows up only as the start of the next line.
  Records.push_back({TOp::Line, FPen, FBrushColor, FBrushClear, {FPos, {x, y}}});
  FPos = {x, y};
}

void TRecordingCanvas2D::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Records.push_back({TOp::Rectangle, FPen, FBrushColor, FBrushClear, {{x1, y1}, {x2, y2}}});
}

void TRecordingCanvas2D::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Records.push_back({TOp::Ellipse, FPen, FBrushColor, FBrushClear, {{x1, y1}, {x2, y2}}});
}

void TRecordingCanvas2D::Polygon(const TPixel2D* points, int32_t count) {
  // The points are copied into the record, so the caller's array need not outlive the call.
  Records.push_back({TOp::Polygon, FPen, FBrushColor, FBrushClear, {points, points + count}});
}

void TRecordingCanvas2D::FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
  // The given colour is stored as the record's brush and marked as not clear, while the canvas
  // keeps its own brush for later figures.
  Records.push_back({TOp::Fill, FPen, color, false, {{x1, y1}, {x2, y2}}});
}

std::vector<TRecordingCanvas2D::TRecord> TRecordingCanvas2D::Of(TOp op) const {
  // Returns copies in drawing order, which stay valid when Records grows or is cleared.
  std::vector<TRecord> r;
  for (const TRecord& rec : Records)
    if (rec.Op == op) r.push_back(rec);
  return r;
}

} // namespace orv
