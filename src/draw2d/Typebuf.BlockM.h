// The furniture panel of the older drawings kept as one compound element
// (kind 20), with its grooves and facings, and the records in which
// drawing files carry a panel, its fasteners and its grooves.
//
// A panel owns its work layers, contour and scratch layers, material table,
// parameter list, edge bands, grooves, facings and its general fastener
// list. The five per-kind fastener lists only refer to fasteners. Saving a
// panel writes only its drawing (the inner layer Structur), so a sheet
// saved again holds the panel as plain drawn elements.
//
// Record forms (little-endian; offsets from the first byte of a record):
//   older panel record     357 bytes (TblockMFileO)
//   current panel record   141 bytes, with a String[255] name behind it
//                          from file version 60 (TBlockMRec)
//   fastener record        361 bytes (TKrepegFile)
//   older fastener record   77 bytes (TKrepegFileOld)
//   groove record          312 bytes (TParamPazPanel)
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Typebuf.Furniture.h"

namespace orv {

class TBlockM;

// ---- grooves ----

struct TParamPazPanel {
  static constexpr int32_t RecordSize = 312;
  int32_t tipPz = 0;
  std::string ImjP;
  std::string Obozn;
  double Dlina = 0, Width = 0, Glubina = 0, Otstup = 0, ugolPaz = 0;
  bool Speredi = true;
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

class TPazPanel {
public:
  TPazPanel();
  bool jrk = false;
  TParamPazPanel Param;
  int32_t Filenka = 0;
  std::string imjO;
  std::unique_ptr<TOblBufer> OB;    // outline in the panel view
  std::unique_ptr<TOblBufer> OBSL;  // trace in the side view
  std::unique_ptr<TOblBufer> OBLFR; // profile
  TBlockM* AdrBlock = nullptr;      // not owned

  // Erases the outline.
  void Delete();
  // Draws the outline when the panel type's plane code is 0.
  void Draw(int32_t Tip);
  void AffinP(const Pnt& C, double ms, double dy, double dx, double fi);
  void SummetP(bool izmenipered, const LIN& L);
};

class TOblPaz {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TPazPanel& operator[](int32_t i) const { return *FItems[i]; }
  TPazPanel& Add(std::unique_ptr<TPazPanel> p);
  // Appends a new groove with copies of the parameters, profile name and
  // three layers.
  TPazPanel& Copy(const TPazPanel& source);
  void Delete(int32_t i);
  void AllClear();
  void ClearObl();

private:
  std::vector<std::unique_ptr<TPazPanel>> FItems;
};

// Builds the groove's profile into P's profile layer from the current
// groove parameters TekParamPaz.
void KonturPaz(TBlockM* MB, TPazPanel& P);
// Copies the lines, circles, arcs and kind-13 elements of line type 1 of
// the list into target, descending into blocks.
void CollectPazLines(const TOblBufer& list, TOblBufer& target);

// The fragment reader the groove profile uses: reads the fragment file
// into the list and gives its base point; false when it cannot be read.
// The 2D documents library registers it; without it no fragment profile is
// built.
using TPazFragmentReader = std::function<bool(const std::string& fileName, TOblBufer* list, Pnt& base)>;
TPazFragmentReader& PazFragmentReader();

// Whether the current drafting command is the default command; the
// drafting commands library sets it (unset: the default command).
std::function<bool()>& DefaultCommandCurrentHook();

// ---- facings ----

class TPlastik {
public:
  explicit TPlastik(bool gde);
  ~TPlastik();
  bool jrk = false;
  bool Speredi = true;
  Pnt3 tp{};
  std::unique_ptr<draw2d::TMaterial> Mpl;
  std::unique_ptr<TOblBufer> OB;
  std::unique_ptr<TBlockM> MBP; // the facing as its own thin panel
  TElement* AdrBlock = nullptr; // not owned
};

class TOblPlastik {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TPlastik& operator[](int32_t i) const { return *FItems[i]; }
  TPlastik& Add(std::unique_ptr<TPlastik> p);
  TPlastik& Copy(const TPlastik& source);
  void Delete(int32_t i);
  void AllClear();
  void ClearTmpUkaz();

private:
  std::vector<std::unique_ptr<TPlastik>> FItems;
};

// ---- records ----

struct TblockMFileO {
  static constexpr int32_t RecordSize = 357;
  int32_t Nomer = 0, Tip = 0;
  Pnt3 p{};
  double X = 0, Y = 0, Z = 0;
  std::string imj;
  double tl = 0;
  bool edt = false;
  int32_t dlina0 = 0, dlina1 = 0, dlina2 = 0;
  int32_t dlOblUgol = 0, dlOblVint = 0, dlOblSkant = 0, dlOblPetli = 0, dlOblPolkoder = 0, dlOblRasklad = 0;
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

struct TBlockMRec {
  static constexpr int32_t RecordSize = 141;
  int32_t Nomer = 0, Tip = 0;
  Pnt3 p{};
  double X = 0, Y = 0, Z = 0, Rkr1 = 0, fix = 0, fiy = 0, fiz = 0, Par4 = 0;
  bool edtP = false;
  // Material entries, records of work layers 0..2, fastener counts A..E,
  // layout fasteners, one count not used.
  std::array<int32_t, 11> Counts{};
  std::string Name; // from version 60
  void LoadFrom(TOvStreamWrapper& s);
};
// The current panel record (and, from file version 60, its name).
void ReadBlockMRec(TOvStreamWrapper& s, TBlockMRec& r, int32_t version);

struct TKrepegFile {
  static constexpr int32_t RecordSize = 361;
  int32_t nom = 0;
  Pnt3 tp{};
  Pnt tp2{};
  int32_t TipIz = 0;
  bool Speredi = true;
  int32_t Tipkr = 0;
  double Dlina = 0, Diam = 0;
  std::string txt;
  double Param1 = 0, Param2 = 0, ugol = 0;
  int32_t dlOB = 0, dlOB1 = 0, dlOB2 = 0;
  void LoadFrom(TOvStreamWrapper& s);
  void SaveTo(TOvStreamWrapper& s) const;
};

struct TKrepegFileOld {
  static constexpr int32_t RecordSize = 77;
  int32_t nom = 0;
  Pnt3 tp{};
  Pnt tp2{};
  int32_t kind = 0;
  bool Speredi = true;
  double Dlina = 0, ugol = 0;
  int32_t dlOB = 0, dlOB1 = 0, dlOB2 = 0;
};
void ReadKrepegFileOld(TOvStreamWrapper& s, TKrepegFileOld& r);

// ---- the panel ----

class TBlockM : public TStructurs {
public:
  TBlockM(int32_t t, const TPColor& Col);
  ~TBlockM() override;

  int32_t Tip = 0;
  int32_t NomerPanel = 0;
  std::string imjpaneli;
  int32_t NomerPozicij = 0;
  bool FiksPozic = false;
  Pnt3 p{};
  double X = 0, Y = 0, Z = 0;
  double fix = 0, fiy = 0, fiz = 0;
  bool edtP = false;
  double Rkr1 = 0, Par4 = 0;
  TTabMaterial ParamM;
  bool dwer = false;
  Pnt tn{}, tv{};
  std::string strpozicij;
  int32_t CountVidim = -1;
  int32_t tzaxwat = 0;
  bool tsperedi = false;
  int32_t jrkPlast = 0;
  Pnt POtvKr{};
  int32_t NomPlastika = -1;
  bool InPlan = false;
  std::unique_ptr<TOblBufer> WorkObl0, WorkObl1, WorkObl2;
  std::unique_ptr<TOblBufer> KonturPanel;
  std::unique_ptr<TOblBufer> WorkOblU;
  TOblKrep OblKrepPanel;
  TOblKrep OblRasklad;
  TOblPlastik OblPlastik;
  TOblPaz OblPaz;
  // 0 package number, 1 texture orientation ("W", "H", "N"), 2 position
  // text, 3 visible count, 4 material width, 5 cabinet panel kind.
  TSPM DopParamPanel;
  int32_t Nompaket = 0;
  // Per-kind lists of older sheets: they refer to fasteners, never own.
  TOblKrep OblUgol1{false}, OblVint1{false}, OblSkant1{false}, OblPetli1{false}, OblPolkoder1{false};
  void* Ukaz3DPan = nullptr;

  // A fastener read into a per-kind list: the panel keeps it alive until
  // the list is converted (the per-kind list itself never owns).
  TKrepeg& AddKindKrep(TOblKrep& kindList, std::unique_ptr<TKrepeg> k);

  // Element operations.
  void Copy(std::unique_ptr<TElement>& p1) const override;
  void AllClear() override;
  void Delete() override;
  void Zaswet(bool es) override;
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void Gabarit(Pnt& p1, Pnt& p2) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;

  void OblAllClear();
  void DelKrep();

  bool EsKrepeg() const { return OblKrepPanel.Count() > 0; }
  bool EsPoworot() const;
  bool NotPoworot3D() const;
  int32_t GetTipB() const;
  bool GetG() const { return Tip > 6; }

  // The contour layer of the type (unchanged for any other type).
  void Dai_KonturPaneli(TOblBufer*& Obl) const;
  TOblBufer* KonturLayer() const;
  void Dai_KonturPaneliWR(TOblBufer& Obl) const;
  // The drawn elements themselves (not copies), up to the first block.
  void Dai_KonturPaneliTek(std::vector<TElement*>& Obl) const;
  void Dai_OblKr(int32_t w, TOblBufer& Obl) const;
  void Dai_OblPz(int32_t w, TOblBufer& Obl) const;
  void Dai_Gabarit(double& g1z, double& g2z, double& g1d, double& g2d);
  void Dai_HW(double& h, double& w) const;
  void Dai_GabPaneli(double& g1, double& g2, double& g11, double& g21, double& g12, double& g22);
  void Dai_ParamPaneli(double& g1, double& g2, double& s, double& dl, double& d1, double& d2, double& d3, TMasDl& MR);
  void Dai_ParamOtw(int32_t& Otw, int32_t& OtwGl, int32_t& OtwTor) const;
  void Dai_MaterialP(std::vector<std::string>& SM);
  void Dai_MaterialK(std::vector<std::string>& SK) const;
  // Texts with the first fastener of each; TmpCnt counts them.
  void Dai_Krepeg(std::vector<std::pair<std::string, TKrepeg*>>& Mas) const;
  void Dai_MasPaz(std::vector<std::string>& Mas) const;
  void Dai_PL(std::vector<std::string>& Mas) const;

  std::string GetOrient() const;
  void SetOrient(const std::string& s);
  std::string GetPozicij() const;
  void SetPozicij(const std::string& s);
  // Parameter 3 rounded; ERangeError when it is no number or beyond Int32.
  int32_t GetCountVidim() const;
  void SetCountVidim(int32_t n);
  // Parameter 5 rounded; ERangeError as above.
  int32_t GetTipPanelShkaf() const;
  void SetTipPanelShkaf(int32_t i);
  void SbrosPozicij();

  void ZaswetPlast(bool es, int32_t gde);
  void GetNewTp3() {}

  // Panel block geometry and drawing (working forms kept simple here: the
  // data is kept, no geometry is derived).
  // Appends a facing; it gets its own thin panel with the orientation.
  void AddNewPL(std::unique_ptr<TPlastik> pl, const std::string& orientation);
  // Rebuilds the edge bands from the layout list: they are kept as read.
  void NewKromka() {}
  // Builds the block of a hole point: holes are kept without blocks.
  void NewBlockOtw(TpntOtw& hole) { (void)hole; }
  // Rebuilds the drawing: copies of the contour layer's elements.
  void NewDraw();
  void NewDrawP() { NewDraw(); }
  // The contour cut by the edge bands into WorkOblU: kept uncut here.
  void Urezali(bool inside);

protected:
  std::unique_ptr<TStructurs> NewShell() const override;

private:
  // The plain box of the contour by the bent-panel rule.
  void PlainBox(Pnt& lo, Pnt& hi, bool byMain) const;
  void RemoveSharedFasteners(bool forDelete);
  TOblKrep FKindOwned;
};

inline constexpr int32_t PositionListMax = 10;

// Panel record of a drawing file into a new panel (null for a negative
// number): sizes, angles, number, edit flag and position (a coordinate
// beyond 1e20 or not finite becomes 0); an unnamed panel is named by its
// type; types 4, 5 and 6 become 3, 2 and 1. The caller appends it.
std::unique_ptr<TBlockM> ReadBlockM(const TBlockMRec& r, const TOblBufer* layer);
std::unique_ptr<TBlockM> ReadBlockMOld(const TblockMFileO& r, const TOblBufer* layer);
// The type name of an unnamed panel (translated).
std::string PanelTypeName(int32_t Tip);

} // namespace orv
