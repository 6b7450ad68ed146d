/*
 * Fills the title block of a generated sheet from the active drawing settings, the drawing object
 * and the article, and places it in the drawing. The furniture and user kinds read a fragment file
 * into the shared selection buffer, rewrite its texts there at scale 1 and then copy the buffer
 * into the drawer's own with AffinWyd. The GOST kind uses no fragment: it fills the cell list
 * attached to the document window and builds the frame from it in view 0. Callers set the public
 * fields (sheet number, object, article, counts, template name) before a draw call, since the text
 * methods read them directly. A null DrawingObj marks an assembly sheet in the GOST kind, while
 * the other kinds are told so by a flag or by which method is called.
 */
#include "drawgen/Drawings.Shtamp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "base/OrvUtils.h"
#include "commands2d/Shtamp.h"
#include "doc2d/LdwFile.h"
#include "doc2d/ListStamp.h"
#include "doc2d/RWFiles.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.Mesh.h"
#include "platform/CodePages.h"

namespace orv {

namespace {

// Null when no parameter set is active, so each caller tests the pointer; the result points into
// the set and is not a copy.
TCrDrawingShtamp* ActiveShtamp() {
  TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  return set ? &set->Shtamp() : nullptr;
}

// Empties the engine's selection buffer when the scope ends, whatever way.
class TWydBuferScope {
public:
  // Clearing on entry as well drops whatever was selected before, so the template's elements are
  // not mixed with it.
  TWydBuferScope() { Clear(); }
  ~TWydBuferScope() { Clear(); }
  TWydBuferScope(const TWydBuferScope&) = delete;
  TWydBuferScope& operator=(const TWydBuferScope&) = delete;
  static void Clear() {
    if (TOblBufer* wyd = Gpr().WydBufer) wyd->AllClear();
  }
};

TObject3D* ObjOf(const TDrawingObj* d) {
  return d ? d->Obj() : nullptr;
}

std::string ObjName(const TDrawingObj* d) {
  TObject3D* obj = ObjOf(d);
  return obj ? ExtractMaterialName(obj->Name()) : std::string();
}

// The stored material name of a solid body; false for other objects.
bool SolidMaterial(const TDrawingObj* d, std::string& name) {
  // A dynamic_cast of a null pointer gives null, so a missing drawing object ends here as false
  // too, with name left untouched.
  auto* solid = dynamic_cast<TSolidBody*>(ObjOf(d));
  if (!solid) return false;
  name = solid->MaterialName();
  return true;
}

bool PanelWithFacings(const TDrawingObj* d) {
  auto* panel = dynamic_cast<TFurnPanel*>(ObjOf(d));
  return panel && panel->Plastics() && panel->Plastics()->Count() > 0;
}

std::string FacingNote() {
  return "(" + TranslateStr("облицована пласть") + ")";
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[16];
  // tm_mon counts from 0, hence the + 1, and the year is cut to its last two digits; the eight
  // characters fit the buffer with room to spare.
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year % 100);
  return buf;
}

// The length is counted in UTF-16 units, not in UTF-8 bytes: a Cyrillic letter takes two bytes but
// counts as one. It is capped at 65535 because kolsim is a 16-bit field.
void SetText(TText& t, const std::string& text) {
  t.Tte.txt = text;
  t.Tte.kolsim = static_cast<uint16_t>(std::min<size_t>(Utf8ToUtf16(text).size(), UINT16_MAX));
}

// The cell's text at its own slant, width factor and height.
double Measure(const TText& t) {
  return GetTextLength(t.Tte.naksim, t.Tte.txt, t.Tte.sug, t.Tte.hsim);
}

// A field "%N-W": true with the code and the limit.
bool ParseField(const std::string& text, int32_t& code, double& limit) {
  // "%5-18" gives code 5 and limit 18, and "%5-0" a field without a limit. On false, code and
  // limit may already have been written, so the caller must not use them.
  if (text.size() < 2 || text[0] != '%') return false;
  const std::string rest = text.substr(1);
  const size_t dash = rest.find('-');
  // At most nine digits may precede the dash, so the largest value, 999999999, still fits the
  // int32_t that atoi fills.
  if (dash == std::string::npos || dash == 0 || dash > 9) return false;
  for (size_t i = 0; i < dash; ++i)
    if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return false;
  code = std::atoi(rest.substr(0, dash).c_str());
  if (code <= 0 || code > 17) return false;
  const std::string w = rest.substr(dash + 1);
  if (w.empty()) return false;
  char* end = nullptr;
  limit = std::strtod(w.c_str(), &end);
  // The test of end refuses trailing text such as "18mm", and isfinite refuses "inf" and "nan",
  // which strtod accepts as numbers.
  if (!end || *end != 0 || !std::isfinite(limit) || limit < 0) return false;
  return true;
}

// Walks depth first, so texts inside nested blocks are reached as well. The cast relies on nom
// alone, and visit may edit the text in place.
template <class F> void ForEachText(TOblBufer& layer, const F& visit) {
  for (int32_t i = 0; i < layer.Count(); ++i) {
    TElement* e = layer.Items(i);
    if (e->nom == KindText) visit(static_cast<TText&>(*e));
    if (TOblBufer* inner = e->InnerLayer()) ForEachText(*inner, visit);
  }
}

std::string SizePair(double a, double b, bool exchange) {
  const int32_t digits = Gpr().TekParRaz.TochnLin;
  if (exchange) std::swap(a, b);
  return ChisloToStrN(digits, a) + "x" + ChisloToStrN(digits, b);
}

} // namespace

// ---------------------------------------------------------------------------
// The working field

void TShtampDrawer::InitGabarits(TShtampType) {
  const TCrDrawingShtamp* s = ActiveShtamp();
  const TShtampType kind = s ? s->ShtampType : shtNone;
  // Both GOST fields end at the same top line: 60 + 218 and 20 + 258 are 278. The following sheets
  // gain 40 mm at the bottom.
  if (kind == shtA4) {
    Width = 185;
    OffsetX = 20;
    if (ListIndex <= 1) {
      Height = 218;
      OffsetY = 60;
    } else {
      Height = 258;
      OffsetY = 20;
    }
  } else if (kind == shtUser && s->WriteToGabarits) {
    Width = s->Gab2.X - s->Gab1.X;
    Height = s->Gab2.Y - s->Gab1.Y;
    OffsetX = s->Gab1.X;
    OffsetY = s->Gab1.Y;
  } else {
    Width = 210;
    Height = 297;
  }
}

// ---------------------------------------------------------------------------
// Texts

std::string TShtampDrawer::Designation(bool withName) const {
  // Without an active set the format is empty, and without a drawing object the position is; both
  // go to the formatter as empty strings.
  const TCreateDrawingsParamsSet* set = DrawingsParams()->ActiveSet();
  const std::string format = set ? set->Drawing().FormatNameStamp : std::string();
  const std::string pos = DrawingObj ? DrawingObj->Position() : std::string();
  return TDrawingCalc::FormatNameByFormat(format, pos, withName ? ObjName(DrawingObj) : std::string());
}

std::string TShtampDrawer::AssemblyDesignation() {
  return TDrawingCalc::FormatAssemblyName("000", TranslateStr("СБ"));
}

// Works without a drawing object: the count is then 0 and solid is false. Several codes answer a
// single space on an assembly sheet, where the part's own data do not apply.
std::string TShtampDrawer::FieldText(int32_t code, bool isAssembly) const {
  const TCrDrawingShtamp* s = ActiveShtamp();
  const int32_t count = DrawingObj ? DrawingObj->Count() : 0;
  std::string material;
  const bool solid = SolidMaterial(DrawingObj, material);
  switch (code) {
  case 1:
  case 13: return FurnInfo ? FurnInfo->OrderName() : std::string();
  case 2: return isAssembly ? AssemblyDesignation() : Designation(true);
  case 3:
    if (isAssembly) return TranslateStr("Сборочный чертеж");
    return solid ? MaterialCaption(material) : std::string();
  case 4: return isAssembly ? " " : std::to_string(count);
  // With 4 pieces per article and 3 articles in the order, a part shows 12, while the assembly
  // sheet shows 3.
  case 5: return isAssembly ? std::to_string(CountInZakaz) : std::to_string(count * CountInZakaz);
  case 6: return s ? s->ValRazrab : std::string();
  case 7: return TodayText();
  case 8: return isAssembly ? " " : ObjName(DrawingObj);
  case 9:
  case 10: {
    if (isAssembly) return " ";
    // ObjGabs holds two length and width pairs here, not two corners of one rectangle: code 9
    // prints the blank size and code 10 the part size.
    const Pnt& p = code == 9 ? ObjGabs.BottomLeft : ObjGabs.TopRight;
    // The two numbers may change places for a panel alone, depending on its texture direction;
    // other objects keep the stored order.
    const bool panel = dynamic_cast<TFurnPanel*>(ObjOf(DrawingObj)) != nullptr;
    return SizePair(p.xp, p.yp, panel && TDrawingCalc::NeedExchangeGabs(TextureOrient, p.xp, p.yp));
  }
  case 11: return !isAssembly && PanelWithFacings(DrawingObj) ? FacingNote() : " ";
  case 12: {
    const TGprDat& g = Gpr();
    // The scale is taken from the current view because DrawShtampUser holds TekMstb at 1.0 while
    // fields are filled, so TekMstb would print 1 there. It serves when no document window is
    // current.
    const double scale = g.TekOkn ? g.TekOkn->TekView()->MstbW : g.TekMstb;
    return ChisloToStr(scale);
  }
  case 14: return FurnInfo ? FurnInfo->Code() : std::string();
  case 15: return solid ? ExtractMaterialArticle(material) : " ";
  case 16: return FurnInfo ? FurnInfo->Name() : std::string();
  case 17: {
    TObject3D* obj = ObjOf(DrawingObj);
    return !isAssembly && obj ? obj->ArtPos() : " ";
  }
  default: return {};
  }
}

void TShtampDrawer::WriteCellText(TText& cell, const std::string& text, double limit) {
  StrTxtNew& t = cell.Tte;
  // The middle must be taken before tp and tk are overwritten. For a base line from 52 to 148 it
  // is 100; a text 120 long under a limit of 96 gets its width factor multiplied by 0.8 and again
  // runs from 52 to 148.
  const Pnt mid{(t.tp.xp + t.tk.xp) / 2, (t.tp.yp + t.tk.yp) / 2};
  SetText(cell, text);
  double len = Measure(cell);
  if (len > limit && len > 0) {
    t.sug *= limit / len;
    len = limit;
  }
  t.dlina = len;
  t.tp = {mid.xp - len / 2, mid.yp};
  // Both ends take the same y, so the base line comes out horizontal.
  t.tk = {t.tp.xp + len, t.tp.yp};
  cell.Touch();
}

void TShtampDrawer::WriteFieldText(TText& field, const std::string& text, double limit) {
  StrTxtNew& t = field.Tte;
  const Pnt mid{(t.tp.xp + t.tk.xp) / 2, (t.tp.yp + t.tk.yp) / 2};
  SetText(field, text);
  double len = Measure(field);
  // A limit of 0 must be tested first, or the factor would be multiplied by 0 and the text would
  // vanish.
  if (limit != 0 && len > limit && len > 0) {
    t.sug *= limit / len;
    len = limit;
  }
  t.dlina = len;
  // The start is settled before the end, which is measured from it. With a base line from 10 to 50
  // and a text squeezed to 30, a centred field runs from 15 to 45 and any other from 10 to 40.
  if (t.gde_tp == 1) t.tp = {mid.xp - len / 2, mid.yp};
  t.tk = {t.tp.xp + len, t.tp.yp};
  field.Touch();
}

// ---------------------------------------------------------------------------
// Templates

std::string TShtampDrawer::ResolveTemplate(const std::string& fileName) const {
  namespace fs = std::filesystem;
  if (fileName.empty()) return {};
  fs::path path(fileName);
  // A relative name is joined to the program folder, so the result does not depend on the
  // process's current directory.
  if (path.is_relative()) {
    TOvParams* params = OvParams();
    if (!params || params->Paths().EXEDir().empty()) return {};
    path = fs::path(params->Paths().EXEDir()) / path;
  }
  // The error_code overloads turn a missing path into an empty answer instead of an exception. A
  // path that exists but names a folder is refused by the regular-file test.
  std::error_code ec;
  const fs::path canonical = fs::canonical(path, ec);
  if (ec || !fs::is_regular_file(canonical, ec) || ec) return {};
  return canonical.string();
}

// Leaves the filled fragment in the selection buffer for the caller to place. For a part the
// caller must have checked DrawingObj, which is used here without a test; after false the buffer
// may hold a half-read fragment, which the caller's TWydBuferScope removes.
bool TShtampDrawer::FillMebStamp(bool assembly) {
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd || !g.TekOkn) return false;
  const std::string file = ResolveTemplate(ShtampFile);
  if (file.empty()) return false;
  if (!TRWFiles::ReadFrgFromFile(file, wyd)) return false;
  // The count is tested after this call, so a fragment left with no elements is refused before
  // Items(0) is read.
  wyd->DeleteMebelElems();
  if (wyd->Count() == 0) return false;
  TElement* first = wyd->Items(0);
  if (first->nom != KindBlock || AnsiLowerCase(first->BlockHeading()) != "mebstamp") return false;
  TOblBufer* cells = first->InnerLayer();
  if (!cells) return false;
  auto cell = [&](int32_t index, const std::string& text, double limit) {
    // A template with fewer cells, or with another kind of element in a cell's place, is filled as
    // far as it goes without failing.
    if (index >= cells->Count()) return;
    TElement* e = cells->Items(index);
    if (e->nom == KindText) WriteCellText(static_cast<TText&>(*e), text, limit);
  };
  const TCrDrawingShtamp* s = ActiveShtamp();
  const std::string developer = s ? s->ValRazrab : std::string();
  if (assembly) {
    // Cells 1, 2 and 4 are not written for an assembly and keep the template's own text.
    cell(0, AssemblyDesignation(), WideCellLimit);
    cell(3, TranslateStr("Сборочный чертеж"), WideCellLimit);
    cell(5, std::to_string(CountInZakaz), CountCellLimit);
  } else {
    const int32_t count = DrawingObj->Count();
    std::string material;
    const bool solid = SolidMaterial(DrawingObj, material);
    cell(0, Designation(true), WideCellLimit);
    cell(1, ObjName(DrawingObj), WideCellLimit);
    // Without facings cell 2 keeps the template's text, unlike field code 11, which writes a
    // space.
    if (PanelWithFacings(DrawingObj)) cell(2, FacingNote(), WideCellLimit);
    cell(3, solid ? MaterialCaption(material) : std::string(), WideCellLimit);
    cell(4, std::to_string(count), CountCellLimit);
    cell(5, std::to_string(count * CountInZakaz), CountCellLimit);
  }
  cell(6, developer, DeveloperCellLimit);
  return true;
}

bool TShtampDrawer::DrawShtampMebel() {
  if (!DrawingObj || !FurnInfo) return false;
  TGprDat& g = Gpr();
  TWydBuferScope wyd;
  {
    TGprGuard<double> scale(g.TekMstb, 1.0);
    if (!FillMebStamp(false)) return false;
  }
  // This is not TWydBuferScope::Clear, so the filled fragment is still in the selection buffer for
  // AffinWyd. It runs after the fill has succeeded, so a failed fill returns before it.
  Clear();
  g.IdetAffin = true;
  AffinWyd(Pnt{}, FragmentInsertionPoint(), true, 0, 1, true, DrBufer());
  return true;
}

bool TShtampDrawer::DrawShtampMebelAssembly() {
  if (!FurnInfo) return false;
  TGprDat& g = Gpr();
  TWydBuferScope wyd;
  {
    // The guard's block must end before AffinWyd: the factor 1 / TekMstb needs the real drawing
    // scale. At scale 0.1 the block is enlarged 10 times; with the guard still active the factor
    // would be 1.
    TGprGuard<double> scale(g.TekMstb, 1.0);
    if (!FillMebStamp(true)) return false;
  }
  g.IdetAffin = true;
  AffinWyd(Pnt{}, FragmentInsertionPoint(), true, 0, 1 / g.TekMstb, true, DrBufer());
  return true;
}

bool TShtampDrawer::DrawShtampUser(bool isAssembly) {
  if (!FurnInfo) return false;
  TGprDat& g = Gpr();
  TOblBufer* wyd = g.WydBufer;
  if (!wyd || !g.TekOkn) return false;
  TWydBuferScope scope;
  TGprGuard<double> scale(g.TekMstb, 1.0);
  const std::string file = ResolveTemplate(ShtampFile);
  if (file.empty()) return false;
  if (!TRWFiles::ReadFrgFromFile(file, wyd)) return false;
  wyd->DeleteMebelElems();
  if (wyd->Count() == 0) return false;
  ForEachText(*wyd, [&](TText& t) {
    int32_t code = 0;
    double limit = 0;
    if (!ParseField(t.Tte.txt, code, limit)) return;
    WriteFieldText(t, FieldText(code, isAssembly), limit);
  });
  // The bounds are taken after the fields are written, since new texts change the extent. Their
  // first corner stands where the furniture kinds pass FragmentInsertionPoint.
  Pnt lo, hi;
  wyd->Gabarit(lo, hi);
  g.IdetAffin = true;
  AffinWyd(Pnt{}, lo, true, 0, 1, true, DrBufer());
  return true;
}

// ---------------------------------------------------------------------------
// The GOST frame

bool TShtampDrawer::DrawShtampA4(TOblOkn* oblOkn, uint8_t nomFG, double& width, double& height) {
  // Every false return comes before width and height are assigned, so the caller's values then
  // stay as they were.
  if (!oblOkn || oblOkn->Count() == 0) return false;
  auto* list = dynamic_cast<TListStamp*>(oblOkn->ListStampOkn.get());
  if (!list) return false;
  // The current view comes back on every exit.
  struct TViewScope {
    TOblOkn* Okn;
    uint16_t Old;
    ~TViewScope() {
      if (Old < Okn->Count()) Okn->SetTekwid(Old);
    }
  } view{oblOkn, oblOkn->Vtekwid};
  oblOkn->SetTekwid(0);
  TGprGuard<TOblBufer*> structure(Gpr().TekStructur);

  // Any index up to 1, 0 included, counts as the first sheet.
  const bool first = ListIndex <= 1;
  if (!list->InitSt(first ? 1 : 2)) return false;
  list->Nomf = nomFG;
  list->Kratf = 1;
  list->wsp_graf = false;
  list->Orienf = 1;

  // The two sheet forms number their cells differently: cell 5 is the firm on the first sheet but
  // the designation on the following ones, so an index has meaning only together with its form.
  auto cell = [&](int32_t index) -> tGrafa* { return index < list->Count() ? &list->Items(index)->Grafa : nullptr; };
  auto line = [&](int32_t index, const std::string& text) {
    if (tGrafa* c = cell(index)) c->s[0] = text;
  };
  const TCrDrawingShtamp* s = ActiveShtamp();
  if (first) {
    // The caption goes into fics_txt, while the values below go into the cell's first line, s[0].
    if (tGrafa* c = cell(14)) c->fics_txt = TranslateStr("Т.контр");
    if (s) {
      line(33, s->ValRazrab);
      line(24, s->ValProveril);
      line(15, s->ValT_Kontr);
      line(7, s->ValN_Kontr);
      line(1, s->ValUtv);
    }
    if (DrawingObj) {
      std::string material;
      if (SolidMaterial(DrawingObj, material)) line(4, MaterialCaption(material));
      line(18, ObjName(DrawingObj));
      line(54, Designation(false));
    } else {
      line(54, AssemblyDesignation());
    }
    if (s) line(5, s->ValFirm);
    line(20, std::to_string(ListIndex));
    line(22, std::to_string(ListCount));
  } else {
    line(5, DrawingObj ? Designation(false) : AssemblyDesignation());
    line(6, std::to_string(ListIndex));
  }

  TOblWid* view0 = oblOkn->Items(0);
  // The frame goes into layer 1 of view 0; a view with a single layer gives false, although the
  // cells have been filled by then.
  TOblBufer* layer = view0->Count() > 1 ? view0->Items(1) : nullptr;
  if (!layer) return false;
  TStampFormat format;
  format.Nomf = list->Nomf;
  format.Kratf = list->Kratf;
  format.Orienf = list->Orienf;
  format.WspGraf = list->wsp_graf;
  TStamp* stamp = NewStamp(layer, format);
  if (!stamp) return false;
  width = stamp->Width;
  height = stamp->Height;
  BuildShtamp(*list, width, height);
  return true;
}

} // namespace orv
