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
  // The conversion of the per-kind lists: a converted fastener moves into
  // the general list (it stays in its per-kind list as a reference); the
  // general list gives such fasteners back before it is emptied, so a
  // second conversion finds them alive.
  void MoveKindKrepToGeneral(TKrepeg* k);
  void ReturnKindKrepFromGeneral();
  bool IsKindKrep(const TKrepeg* k) const;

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
  // Drops the fasteners' marks in the drawing before the drawing is rebuilt.
  void ForgetFastenerMarks();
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

  // ---- geometry (Typebuf.BlockM.Geometry.cpp) ----
  // The element transform: turn by fi about tpov, scale ms, then tpov goes
  // to (dx, dy). Without ris a rubber band; with ris a transformed copy in
  // the panel's own layer (gde) or in TekStructur. A turn that moves the
  // panel into another plane changes its type and rebuilds its contour.
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  // The linear stretch by the stretch window (TochkiPrm 1 and 2): without
  // gde a rubber band, with it a stretched copy in TekStructur. A kind-2
  // material narrower than the stretched panel refuses the stretch (a
  // plain copy is made).
  void LinRN(bool gde, double dx, double dy) override;
  // Moves the panel so that its reference corner becomes (px, py, pz).
  void NewPnt(double px, double py, double pz);
  // A mirrored copy (not in any layer) for the drawing of the other side.
  std::unique_ptr<TBlockM> SummetForIzo() const;
  // A flattened copy for a cutting layout: frontal, no angles, orientation
  // "N", its cut contour at the origin in work layer 0, no edge bands.
  void AffinKolj(std::unique_ptr<TBlockM>& PB) const;
  // The cut contour of the elements of Obl into OblN: kak 1 takes the
  // inner bands off and adds the allowances, 0 puts the outer bands and
  // their allowances outside, 3 takes the inner bands off only.
  void UrezaliNew(const TOblBufer& Obl, TOblBufer& OblN, int32_t kak) const;
  void Urezali(const TOblBufer& Obl, TOblBufer& OblN, bool wnutri) const;
  // The contour cut by the edge bands into WorkOblU.
  void Urezali(bool inside);
  // Edge-band marks of the contour elements from the band list (a band
  // farther than 1.0 from every contour curve is left out), and back.
  void NewKromka();
  void OldKromka();
  // Facings. AddNewPL places the facing on its side, gives it its own thin
  // panel (with its own copy of the material) and appends it; an empty
  // orientation takes the panel's.
  void AddNewPL(std::unique_ptr<TPlastik> pl, const std::string& orientation = {});
  void AddPlastik(bool gde, const draw2d::TMaterial& MM);
  void NewPlastik(bool izmenigde);
  void GetTp3Plastik(TPlastik& PL, double dl);
  // The 3D point of a 2D point of the panel (at depth dx from the drawn
  // face for GetTp31); a coordinate beyond 1e20 becomes 0.
  Pnt3 GetTp3(const Pnt& tp2);
  Pnt3 GetTp31(const Pnt& tp2, double dx);
  // Adds a hole point to a fastener and builds its hole block.
  void AddMBKr(TKrepeg& NU, const Pnt& p2k, double dk, double gk, double uk, double dxk, bool skk, bool tork, bool perk,
               const std::string& imjk, int32_t indk, int32_t tipk);
  // Builds the hole block of one hole point (the point's earlier blocks
  // are freed).
  void NewBlockOtw(TpntOtw& hole);
  // The contour as the rectangle of the panel's sizes (a and b: the line
  // types' colours and the type of the rectangle's sides are 0 and 1 as
  // the readers give them).
  void NewKonturRect(int32_t a, int32_t b);

  // ---- drawing (Typebuf.BlockM.Draw.cpp) ----
  // Rebuilds the drawing after a change (a panel of line type 10 keeps it).
  void NewDraw();
  // Rebuilds the drawing as the prism projection with the facings.
  void NewDrawP();
  // The panel as seen in view w (0 front, 1 side, 2 top) into Obl.
  void DrawPoworot(int32_t w, TOblBufer& Obl, bool eskr, bool smenat);
  // The in-plane drawing of a panel turned only within its plane; false
  // (nothing added) for any other panel.
  bool Dai_KonturPaneliWRAff(TOblBufer& Obl);
  // The plain drawing of the panel's own plane appended to OOO.
  void GetIzoPaneli(TOblBufer& OOO) const;
  // The panel as a block "Panel$" + its position text for view w in the
  // current structure list (sb) or the selection buffer, optionally with
  // its position leader.
  void IzoForSB(int32_t w, bool poz, bool sb);
  // The position leader for view w: a special sign 19 in the selection
  // buffer (none for the views in which the panel shows only its edge).
  void PozicijLeader(int32_t w, bool sb);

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

// Rebuilds the drawing of every panel of the document that is not hidden
// (views and layers from 1 on, blocks and assemblies walked); the panels
// of its working layers get their layer and index there.
void NewDrawBlockMOkn(TOblOkn* okn);
void NewDrawBlockMSloy(TOblBufer& layer);
// The letter that follows the position text of facing i: "а" + i (the
// byte 0xE0 + i of the sheets' code page).
std::string PositionLetter(int32_t i);

// The standard name of a panel type (translated; empty for other types):
// the door name with door.
std::string StandardPanelName(int32_t tipB, bool door);

} // namespace orv
