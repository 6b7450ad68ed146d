// Small value classes of the furniture drawings: the typed parameter list,
// the 2D material entry and material table (kept in an ini file), the
// material record of drawing files, the part summaries with their sums by
// material, the hole points with their file record and the groove
// parameters.
//
// File forms (little-endian, texts in the ANSI code page):
//   parameter list   Int32 count, then per parameter Int32 kind, Double
//                    value, text field of width 40: 53 bytes a parameter
//   material record  two text fields of width 255 (comment, name), Double
//                    thickness: 520 bytes
//   hole point       59 bytes: tipk, indk (Int32), tp2 (two Doubles), diam,
//                    Gl, Ugolk, dx (Double), skw, torec, speredi (Boolean)
//   hole list        Int32 count and that many hole points
//
// Material table in an ini file: section "Список материалаS" (a table of
// its own file) or "Список материалаT" (the general table in "OrvPar.ini"
// of the settings folder); entry n has the keys "Материал_n", "Код_n",
// "Толщина_n", "Ширина_n" and "Тип _n" (a blank before the underscore).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/gprdat.h"
#include "formats/Variants.h"

namespace orv {

class TStream;

// Tolerance of the material and hole comparisons, mm.
inline constexpr double MaterTol = 0.001;

// One parameter: kind 1 a real, kind 2 a text.
struct TPM {
  int32_t tip = 1;
  double znar = 0;
  std::string znas;
};

// A list of parameters addressed by index; the owner gives each index its
// meaning.
class TSPM {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TPM& operator[](int32_t i) const { return *FItems[i]; }
  TPM& operator[](int32_t i) { return *FItems[i]; }

  void AddParamR(double value);
  void AddParamS(const std::string& value);
  // Beyond the list: the boolean false; kind 1 the real, else the text.
  TVariant GetZna(int32_t index) const;
  // Beyond the list: nothing changes.
  void SetZna(int32_t index, const TVariant& value);
  // The target is emptied and receives copies of every parameter.
  void CopyP(TSPM& target) const;
  void SaveFile(TStream* stream) const;
  // Stored parameters update the parameters of the same index and kind;
  // the length of the list never changes. EReadError when the stream ends
  // early, "Ошибка в структуре файла" for a count that cannot fit the
  // bytes left.
  void LoadFile(TStream* stream);
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TPM>> FItems;
};

// The 2D material entry. It lives in namespace draw2d: the 3D kernel has
// a material class of the same name.
namespace draw2d {
class TMaterial {
public:
  TMaterial(const std::string& name, int32_t type, double width, double thickness, const std::string& code);

  std::string imjM;
  std::string kodM;
  int32_t tipM = 1;
  double tlM = 0;
  double whM = 0;
  TSPM ParamM;
  std::unique_ptr<TBitmap2D> BitT; // none while empty
  // The name, "[", the thickness in short form and "мм]".
  std::string FullImj;
  bool plastik = false;

  // Same name, thickness within MaterTol and the same type.
  bool SowpalM(const TMaterial& other) const;
};
} // namespace draw2d

// A list of material entries with a current one.
class TTabMaterial {
public:
  static constexpr const char* SectionS = "Список материалаS";
  static constexpr const char* SectionT = "Список материалаT";
  static constexpr const char* GeneralFile = "OrvPar.ini";

  int32_t TekNomMaterial = -1;
  int32_t KakSort = 1;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  draw2d::TMaterial& operator[](int32_t i) const { return *FItems[i]; }

  void AllClear();
  draw2d::TMaterial& AddNew(const std::string& name, const std::string& code, int32_t type, double width,
                            double thickness);
  draw2d::TMaterial& AddM(const draw2d::TMaterial& m);
  void AddNewVerify(const std::string& name, const std::string& code, int32_t type, double width, double thickness);
  void AddNewVerifyP(const std::string& name, const std::string& code, int32_t type, double width, double thickness);
  // Among entries that are not facing materials; the code is not compared.
  bool FindM(const std::string& name, const std::string& code, int32_t type, double thickness) const;
  // The same among facing materials.
  bool FindP(const std::string& name, const std::string& code, int32_t type, double thickness) const;
  draw2d::TMaterial* FindMat(const std::string& name) const;
  // Chooses the current entry when none is (the first of type 1, else
  // entry 0) and keeps its thickness in TekTolMaterial; none when empty.
  draw2d::TMaterial* GetTekMaterial();
  void Copy(TTabMaterial& target) const;
  // With S the section "Список материалаS" of the file; without it the
  // general table of the settings folder, whatever file was given. No
  // global setting changes: the ini file reads "," and "." alike.
  void LoadTabMaterial(bool S, const std::string& fileName);
  void SaveTabMaterial(bool S, const std::string& fileName) const;
  // The same over an ini object already open (used by the two above).
  void LoadFromIni(class TCustomIniFile& ini, const std::string& section, bool general);
  void SaveToIni(class TCustomIniFile& ini, const std::string& section) const;

private:
  static std::string TableFile(bool S, const std::string& fileName);
  std::vector<std::unique_ptr<draw2d::TMaterial>> FItems;
};

// The thickness of the material last made current by GetTekMaterial.
extern double TekTolMaterial;

// The material record of drawing files (520 bytes).
struct TParamM {
  std::string komment;
  std::string imj;
  double tl = 0;
  void LoadFrom(TStream* stream);
  void SaveTo(TStream* stream) const;
};

// One part summary.
struct TZapdl {
  int32_t tipP = 0;
  std::string imj, kod;
  double tl = 0, s = 0, a = 0, b = 0, dl = 0, dl1 = 0, dl2 = 0, dl3 = 0;
  double dlk1 = 0, dlk2 = 0;
  int32_t CountOtwSk = 0, CountOtwGl = 0, CountOtwTr = 0;
  int32_t CountKromka = 0, CountPanel = 0, CountKr = 0;
  void* Panel = nullptr; // not owned
  int32_t NomPaket = 0;
  int32_t ParamFFF = 0;
  int32_t CountDwer = 0;
  bool Tmp = false;
};

class TMasDl {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TZapdl& operator[](int32_t i) const { return *FItems[i]; }

  TZapdl& AddPar(int32_t kind, const std::string& name, double tl, double s, double dl1, double dl2, double dl3,
                 double dlk1, double dlk2, int32_t edgeCount);
  void AddParAB(const std::string& name, double a, double b, double dl);
  void AddParOtw(const std::string& name, int32_t through, int32_t blind, int32_t edge);
  TZapdl& Copy(const TZapdl& z);
  // The sum of quantity n over the records of that name (see the table of
  // quantities in the source); 0 for an unknown n.
  double Dai_Kol(const std::string& name, int32_t n) const;
  double Dai_Tol(const std::string& name) const;
  // Deletes the records whose Tmp is set.
  void DeleteMarked() {
    std::erase_if(FItems, [](const auto& z) { return z->Tmp; });
  }
  void AllClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TZapdl>> FItems;
};

// One hole point.
struct TpntOtw {
  int32_t tipk = 0;
  int32_t indk = 0;
  Pnt tp2{};
  double diam = 0, Gl = 0, Ugolk = 0, dx = 0;
  bool skw = false, torec = false, speredi = false;
  std::string imjk;
  bool esr = false, nador = false, esSpc = false, esuslo = false;
  double dxuslo = 0, dyuslo = 0;
  void* Dop = nullptr;
  void* OblKr = nullptr;
  TElement* B01 = nullptr; // the hole's bodies; freed by the owning fastener
  TElement* B02 = nullptr;
};

inline constexpr int32_t PntOtwRecordSize = 59;
void WritePntOtw(TStream* stream, const TpntOtw& p);
// EReadError when the stream ends early.
void ReadPntOtw(TStream* stream, TpntOtw& p);

class TmaspntOtw {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TpntOtw& operator[](int32_t i) const { return *FItems[i]; }

  TpntOtw& AddO(Pnt p, bool through, int32_t kind, int32_t index, const std::string& name, bool front, bool edge,
                double depth, double diam);
  // A hole in the edge is never a through hole.
  TpntOtw& AddOK(Pnt p, bool through, int32_t kind, int32_t index, const std::string& name, bool front, bool edge,
                 double depth, double diam, double angle, double dx);
  void Copy(const TmaspntOtw& source);
  bool SrawniOtw(const TmaspntOtw& other, bool byName, Pnt base1, Pnt base2) const;
  bool FindP(Pnt p) const;
  void Delete(int32_t index);
  void DelOtw(bool front);
  void SaveToFile(TStream* stream) const;
  // EReadError when the stream ends early, "Ошибка в структуре файла" for
  // a count that cannot fit the bytes left.
  void LoadFile(TStream* stream, const std::string& fastenerName);
  void AlClear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TpntOtw>> FItems;
};

// Groove parameters.
struct TParamPaz {
  std::string imj, Obozn;
  int32_t TipPaz = 1;
  bool DrawFrgPaz = false;
  std::string ImjFrg;
  double WidthPaz = 0, GlubinaPaz = 0, OtstupPaz = 0, UgolPaz = 0;
  std::string ImjO;
  bool AllEl = false, MultiEl = false, Filenka = false;
};

// The current groove parameters of the process; the groove profile builder
// reads them.
extern TParamPaz TekParamPaz;

// Raises the read error "Ошибка в структуре файла" unless count items of
// itemSize bytes fit into the bytes left in the stream (a count of 0 or
// less always fits).
void CheckCountFits(TStream* stream, int64_t count, int64_t itemSize);

} // namespace orv
