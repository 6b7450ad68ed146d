#include "draw2d/gprdatMater.h"

#include <cmath>
#include <filesystem>

#include "base/OrvParams.Paths.h"
#include "base/OrvParams.h"
#include "draw2d/gprdat.Helpers.h"
#include "formats/OrvIniFiles.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "platform/StrUtils.h"

namespace orv {

double TekTolMaterial = 16;
TParamPaz TekParamPaz;

void CheckCountFits(TStream* stream, int64_t count, int64_t itemSize) {
  int64_t left = stream->Remaining();
  if (count > 0 && left >= 0 && count > left / itemSize) throw EReadError("Ошибка в структуре файла");
}

// ---- TSPM ----

void TSPM::AddParamR(double value) {
  auto p = std::make_unique<TPM>();
  p->tip = 1;
  p->znar = value;
  FItems.push_back(std::move(p));
}

void TSPM::AddParamS(const std::string& value) {
  auto p = std::make_unique<TPM>();
  p->tip = 2;
  p->znas = value;
  FItems.push_back(std::move(p));
}

TVariant TSPM::GetZna(int32_t index) const {
  if (index < 0 || index >= Count()) return false;
  const TPM& p = *FItems[index];
  if (p.tip == 1) return p.znar;
  return p.znas;
}

void TSPM::SetZna(int32_t index, const TVariant& value) {
  if (index < 0 || index >= Count()) return;
  TPM& p = *FItems[index];
  if (p.tip == 1)
    p.znar = VarToFloat(value);
  else
    p.znas = VarToStr(value);
}

void TSPM::CopyP(TSPM& target) const {
  target.FItems.clear();
  for (const auto& p : FItems)
    target.FItems.push_back(std::make_unique<TPM>(*p));
}

void TSPM::SaveFile(TStream* stream) const {
  TOvStreamWrapper w(stream);
  w.WriteInteger(Count());
  for (const auto& p : FItems) {
    w.WriteInteger(p->tip);
    w.WriteDouble(p->znar);
    w.WriteString40(p->znas);
  }
}

void TSPM::LoadFile(TStream* stream) {
  TOvStreamWrapper w(stream);
  int32_t n = w.ReadInteger();
  CheckCountFits(stream, n, 53);
  for (int32_t i = 0; i < n; ++i) {
    int32_t tip = w.ReadInteger();
    double r = w.ReadDouble();
    std::string s = w.ReadString40();
    if (i >= Count()) continue;
    TPM& p = *FItems[i];
    if (p.tip != tip) continue;
    if (tip == 1)
      p.znar = r;
    else if (tip == 2)
      p.znas = s;
  }
}

// ---- TMaterial ----

draw2d::TMaterial::TMaterial(const std::string& name, int32_t type, double width, double thickness,
                             const std::string& code)
    : imjM(Trim(name)), kodM(code), tipM(type), tlM(thickness), whM(width) {
  FullImj = imjM + "[" + ChisloToStr(tlM) + "мм]";
}

bool draw2d::TMaterial::SowpalM(const TMaterial& other) const {
  return imjM == other.imjM && std::fabs(tlM - other.tlM) < MaterTol && tipM == other.tipM;
}

// ---- TTabMaterial ----

void TTabMaterial::AllClear() {
  FItems.clear();
  TekNomMaterial = -1;
}

draw2d::TMaterial& TTabMaterial::AddNew(const std::string& name, const std::string& code, int32_t type, double width,
                                        double thickness) {
  FItems.push_back(std::make_unique<draw2d::TMaterial>(name, type, width, thickness, code));
  return *FItems.back();
}

draw2d::TMaterial& TTabMaterial::AddM(const draw2d::TMaterial& m) {
  return AddNew(m.imjM, m.kodM, m.tipM, m.whM, m.tlM);
}

static bool FindIn(const std::vector<std::unique_ptr<draw2d::TMaterial>>& items, bool facing, const std::string& name,
                   int32_t type, double thickness) {
  for (const auto& m : items)
    if (m->plastik == facing && m->imjM == name && m->tipM == type && std::fabs(m->tlM - thickness) < MaterTol)
      return true;
  return false;
}

bool TTabMaterial::FindM(const std::string& name, const std::string&, int32_t type, double thickness) const {
  return FindIn(FItems, false, name, type, thickness);
}

bool TTabMaterial::FindP(const std::string& name, const std::string&, int32_t type, double thickness) const {
  return FindIn(FItems, true, name, type, thickness);
}

void TTabMaterial::AddNewVerify(const std::string& name, const std::string& code, int32_t type, double width,
                                double thickness) {
  if (!FindM(name, code, type, thickness)) AddNew(name, code, type, width, thickness);
}

void TTabMaterial::AddNewVerifyP(const std::string& name, const std::string& code, int32_t type, double width,
                                 double thickness) {
  if (!FindP(name, code, type, thickness)) AddNew(name, code, type, width, thickness).plastik = true;
}

draw2d::TMaterial* TTabMaterial::FindMat(const std::string& name) const {
  for (const auto& m : FItems)
    if (m->imjM == name) return m.get();
  return nullptr;
}

draw2d::TMaterial* TTabMaterial::GetTekMaterial() {
  if (FItems.empty()) return nullptr;
  if (TekNomMaterial < 0 || TekNomMaterial >= Count()) {
    TekNomMaterial = 0;
    for (int32_t i = 0; i < Count(); ++i)
      if (FItems[i]->tipM == 1) {
        TekNomMaterial = i;
        break;
      }
  }
  draw2d::TMaterial* m = FItems[TekNomMaterial].get();
  TekTolMaterial = m->tlM;
  return m;
}

void TTabMaterial::Copy(TTabMaterial& target) const {
  target.AllClear();
  for (const auto& m : FItems)
    target.AddM(*m);
}

std::string TTabMaterial::TableFile(bool S, const std::string& fileName) {
  if (S) return fileName;
  std::string folder;
  if (TOvParams* p = OvParams()) folder = p->Paths().DocSet();
  if (folder.empty()) return GeneralFile;
  return (std::filesystem::path(folder) / GeneralFile).string();
}

// A bad number reads as the default, as a missing one does.
static double ReadReal(TCustomIniFile& ini, const std::string& section, const std::string& key, double def) {
  try {
    double v = ini.ReadFloat(section, key, def);
    return std::isfinite(v) ? v : def;
  } catch (const EConvertError&) {
    return def;
  }
}

void TTabMaterial::LoadFromIni(TCustomIniFile& ini, const std::string& section, bool general) {
  AllClear();
  for (int32_t n = 0;; ++n) {
    std::string k = std::to_string(n);
    std::string name = ini.ReadString(section, "Материал_" + k, "");
    if (name.empty()) break;
    std::string code = ini.ReadString(section, "Код_" + k, "");
    double tl = ReadReal(ini, section, "Толщина_" + k, 16);
    double wh = ReadReal(ini, section, "Ширина_" + k, 0);
    int32_t tip = ini.ReadInteger(section, "Тип _" + k, 1);
    AddNew(name, code, tip, wh, tl);
  }
  if (general && FItems.empty()) AddNew("ДСП", "", 1, 0, 16);
}

void TTabMaterial::SaveToIni(TCustomIniFile& ini, const std::string& section) const {
  ini.EraseSection(section);
  for (int32_t n = 0; n < Count(); ++n) {
    const draw2d::TMaterial& m = *FItems[n];
    std::string k = std::to_string(n);
    ini.WriteString(section, "Материал_" + k, m.imjM);
    ini.WriteString(section, "Код_" + k, m.kodM);
    ini.WriteString(section, "Толщина_" + k, ExtToStr(m.tlM));
    ini.WriteString(section, "Ширина_" + k, ExtToStr(m.whM));
    ini.WriteInteger(section, "Тип _" + k, m.tipM);
  }
}

void TTabMaterial::LoadTabMaterial(bool S, const std::string& fileName) {
  AllClear();
  TOvIniFile ini(TableFile(S, fileName));
  LoadFromIni(ini, S ? SectionS : SectionT, !S);
}

void TTabMaterial::SaveTabMaterial(bool S, const std::string& fileName) const {
  TOvIniFile ini(TableFile(S, fileName));
  SaveToIni(ini, S ? SectionS : SectionT);
  ini.UpdateFile();
}

// ---- TParamM ----

void TParamM::LoadFrom(TStream* stream) {
  TOvStreamWrapper w(stream);
  komment = w.ReadShortString();
  imj = w.ReadShortString();
  tl = w.ReadDouble();
}

void TParamM::SaveTo(TStream* stream) const {
  TOvStreamWrapper w(stream);
  w.WriteShortString(komment);
  w.WriteShortString(imj);
  w.WriteDouble(tl);
}

// ---- TMasDl ----

TZapdl& TMasDl::AddPar(int32_t kind, const std::string& name, double tl, double s, double dl1, double dl2, double dl3,
                       double dlk1, double dlk2, int32_t edgeCount) {
  auto z = std::make_unique<TZapdl>();
  z->tipP = kind;
  z->imj = name;
  z->tl = tl;
  z->s = s;
  z->dl1 = dl1;
  z->dl2 = dl2;
  z->dl3 = dl3;
  z->dlk1 = dlk1;
  z->dlk2 = dlk2;
  z->CountKromka = edgeCount;
  z->CountPanel = 1;
  FItems.push_back(std::move(z));
  return *FItems.back();
}

void TMasDl::AddParAB(const std::string& name, double a, double b, double dl) {
  for (auto& z : FItems)
    if (z->imj == name) {
      z->a += a;
      z->b += b;
      z->dl += dl;
      return;
    }
}

void TMasDl::AddParOtw(const std::string& name, int32_t through, int32_t blind, int32_t edge) {
  for (auto& z : FItems)
    if (z->imj == name) {
      z->CountOtwSk += through;
      z->CountOtwGl += blind;
      z->CountOtwTr += edge;
      return;
    }
}

TZapdl& TMasDl::Copy(const TZapdl& src) {
  auto z = std::make_unique<TZapdl>();
  z->tipP = src.tipP;
  z->imj = src.imj;
  z->tl = src.tl;
  z->s = src.s;
  z->a = src.a;
  z->b = src.b;
  z->dl = src.dl;
  z->dl1 = src.dl1;
  z->dl2 = src.dl2;
  z->dl3 = src.dl3;
  z->dlk1 = src.dlk1;
  z->dlk2 = src.dlk2;
  z->CountOtwSk = src.CountOtwSk;
  z->CountOtwGl = src.CountOtwGl;
  z->CountOtwTr = src.CountOtwTr;
  z->CountKromka = src.CountKromka;
  FItems.push_back(std::move(z));
  return *FItems.back();
}

// Quantities of Dai_Kol:
//   0 s·1e-6 (m²)  1..3 dl1..dl3·0.001  4 (dlk1 + dlk2)·0.001  5 holes
//   6 holes of every record  8 CountDwer  12 dlk1·0.001  13 dlk2·0.001
//   22 CountKromka  23 a·0.001  25 CountOtwGl  27 b·0.001  28 CountPanel
//   30 CountOtwTr  31 CountOtwSk
double TMasDl::Dai_Kol(const std::string& name, int32_t n) const {
  double sum = 0;
  for (const auto& z : FItems) {
    double holes = double(z->CountOtwSk) + z->CountOtwGl + z->CountOtwTr;
    if (n == 6) {
      sum += holes;
      continue;
    }
    if (z->imj != name) continue;
    switch (n) {
    case 0: sum += z->s * 0.000001; break;
    case 1: sum += z->dl1 * 0.001; break;
    case 2: sum += z->dl2 * 0.001; break;
    case 3: sum += z->dl3 * 0.001; break;
    case 4: sum += (z->dlk1 + z->dlk2) * 0.001; break;
    case 5: sum += holes; break;
    case 8: sum += z->CountDwer; break;
    case 12: sum += z->dlk1 * 0.001; break;
    case 13: sum += z->dlk2 * 0.001; break;
    case 22: sum += z->CountKromka; break;
    case 23: sum += z->a * 0.001; break;
    case 25: sum += z->CountOtwGl; break;
    case 27: sum += z->b * 0.001; break;
    case 28: sum += z->CountPanel; break;
    case 30: sum += z->CountOtwTr; break;
    case 31: sum += z->CountOtwSk; break;
    default: break;
    }
  }
  return sum;
}

double TMasDl::Dai_Tol(const std::string& name) const {
  double tl = 0;
  for (const auto& z : FItems)
    if (z->imj == name) tl = z->tl;
  return tl;
}

// ---- holes ----

void WritePntOtw(TStream* stream, const TpntOtw& p) {
  TOvStreamWrapper w(stream);
  w.WriteInteger(p.tipk);
  w.WriteInteger(p.indk);
  w.WriteDouble(p.tp2.xp);
  w.WriteDouble(p.tp2.yp);
  w.WriteDouble(p.diam);
  w.WriteDouble(p.Gl);
  w.WriteDouble(p.Ugolk);
  w.WriteDouble(p.dx);
  w.WriteBoolean(p.skw);
  w.WriteBoolean(p.torec);
  w.WriteBoolean(p.speredi);
}

void ReadPntOtw(TStream* stream, TpntOtw& p) {
  TOvStreamWrapper w(stream);
  p.tipk = w.ReadInteger();
  p.indk = w.ReadInteger();
  p.tp2.xp = w.ReadDouble();
  p.tp2.yp = w.ReadDouble();
  p.diam = w.ReadDouble();
  p.Gl = w.ReadDouble();
  p.Ugolk = w.ReadDouble();
  p.dx = w.ReadDouble();
  p.skw = w.ReadBoolean();
  p.torec = w.ReadBoolean();
  p.speredi = w.ReadBoolean();
}

TpntOtw& TmaspntOtw::AddO(Pnt p, bool through, int32_t kind, int32_t index, const std::string& name, bool front,
                          bool edge, double depth, double diam) {
  auto h = std::make_unique<TpntOtw>();
  h->tp2 = p;
  h->skw = through;
  h->tipk = kind;
  h->indk = index;
  h->imjk = name;
  h->speredi = front;
  h->torec = edge;
  h->Gl = depth;
  h->diam = diam;
  FItems.push_back(std::move(h));
  return *FItems.back();
}

TpntOtw& TmaspntOtw::AddOK(Pnt p, bool through, int32_t kind, int32_t index, const std::string& name, bool front,
                           bool edge, double depth, double diam, double angle, double dx) {
  TpntOtw& h = AddO(p, through && !edge, kind, index, name, front, edge, depth, diam);
  h.Ugolk = angle;
  h.dx = dx;
  return h;
}

void TmaspntOtw::Copy(const TmaspntOtw& source) {
  // Copies first: the source may be this list.
  std::vector<TpntOtw> holes;
  for (const auto& h : source.FItems)
    holes.push_back(*h);
  for (const auto& h : holes)
    AddOK(h.tp2, h.skw, h.tipk, h.indk, h.imjk, h.speredi, h.torec, h.Gl, h.diam, h.Ugolk, h.dx);
}

static bool Near(double a, double b) {
  return std::fabs(a - b) < Gpr().EpsRawn;
}

bool TmaspntOtw::SrawniOtw(const TmaspntOtw& other, bool byName, Pnt base1, Pnt base2) const {
  if (Count() != other.Count()) return false;
  for (const auto& h : FItems) {
    bool found = false;
    for (const auto& g : other.FItems) {
      if (!Near(g->tp2.xp - base2.xp, h->tp2.xp - base1.xp) || !Near(g->tp2.yp - base2.yp, h->tp2.yp - base1.yp))
        continue;
      if (!Near(g->diam, h->diam) || !Near(g->Gl, h->Gl) || !Near(g->Ugolk, h->Ugolk) || !Near(g->dx, h->dx)) continue;
      if (!h->skw && (g->torec != h->torec || g->speredi != h->speredi)) continue;
      if (byName && g->imjk != h->imjk) continue;
      found = true;
      break;
    }
    if (!found) return false;
  }
  return true;
}

bool TmaspntOtw::FindP(Pnt p) const {
  for (const auto& h : FItems)
    if (Near(h->tp2.xp, p.xp) && Near(h->tp2.yp, p.yp)) return true;
  return false;
}

void TmaspntOtw::Delete(int32_t index) {
  if (index >= 0 && index < Count()) FItems.erase(FItems.begin() + index);
}

void TmaspntOtw::DelOtw(bool front) {
  std::erase_if(FItems, [front](const std::unique_ptr<TpntOtw>& h) { return !h->skw && h->speredi == front; });
}

void TmaspntOtw::SaveToFile(TStream* stream) const {
  TOvStreamWrapper w(stream);
  w.WriteInteger(Count());
  for (const auto& h : FItems)
    WritePntOtw(stream, *h);
}

void TmaspntOtw::LoadFile(TStream* stream, const std::string& fastenerName) {
  TOvStreamWrapper w(stream);
  int32_t n = w.ReadInteger();
  if (n <= 0) return;
  CheckCountFits(stream, n, PntOtwRecordSize);
  for (int32_t i = 0; i < n; ++i) {
    TpntOtw h;
    ReadPntOtw(stream, h);
    AddOK(h.tp2, h.skw, h.tipk, h.indk, fastenerName, h.speredi, h.torec, h.Gl, h.diam, h.Ugolk, h.dx);
  }
}

} // namespace orv
