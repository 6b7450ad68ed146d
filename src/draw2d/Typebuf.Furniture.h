// Furniture objects of the older drawings that stand in a layer of their
// own: hardware and furniture items (kind 22, no geometry) and furniture
// assemblies (kind 30, a structure whose inner layer holds the drawing);
// the fastener (or edge band) record that panels and contour elements
// carry; the plane codes of the panel views.
//
// Furniture item record (type 22): tipfur Word; imjf, kodf text fields of
// width 255; kolf Double; Int32 count n; n Doubles. Header length 18 + 8n.
// Files before version 61 keep the quantity as an Int32 before the count.
//
// Assembly record (type 30, header value = inner records): vers Int32; imj,
// kod text fields of width 255; s, dl Double; quantity Int32; t3 (three
// Doubles); t2 (two); fix, fiy, fiz: 600 bytes; then the inner records and
// the parameter list (from version 70 on).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Typebuf.Structures.h"
#include "draw2d/gprdatMater.h"

namespace orv {

class TBlockM;

// One fastener or edge band of a panel drawing.
class TKrepeg : public TKrepegItem {
public:
  // Number n, item kind t, no parameter record.
  TKrepeg(int32_t n, int32_t t);
  // Number n, the kind's parameter record PK (or null), item kind t. The
  // record is the legacy fastener import's (TParamKrepej): its kind TipKr,
  // its count MasCount and its values MasParam are taken over.
  template <class TParamRecord> TKrepeg(int32_t n, const TParamRecord* PK, int32_t t) : TKrepeg(n, t) {
    if (PK) {
      Tipkr = PK->TipKr;
      MasCount = PK->MasCount;
      MasParamKr.assign(PK->MasParam.begin(), PK->MasParam.end());
    }
  }
  ~TKrepeg() override;

  int32_t nom() const { return Fnom; }
  // Writes the number only when it differs.
  void SetNomK(int32_t n) {
    if (Fnom != n) Fnom = n;
  }

  bool jrk = false;
  int32_t Tipkr = 0;
  int32_t TipIz = 0;
  std::string txt;
  Pnt tp2{}, tp22{};
  double ugol = 0;
  bool Speredi = true;
  double Param1 = 0, Param2 = 0;
  Pnt3 tp{};
  double Dlina = 0, Diam = 0;
  std::vector<double> MasParamKr;
  int32_t MasCount = 0;
  std::unique_ptr<TOblBufer> OB;
  TmaspntOtw MasOtw;
  std::string Uslimj;
  double hsum = 5.0;
  TElement* AdrBlockKR = nullptr; // not owned
  std::vector<TElement*> MasP;    // the panels it joins; not owned
  bool NotOtw = false, EdtK = false;
  int32_t TmpCnt = 0;

  std::unique_ptr<TKrepegItem> Copy() const override;
  std::unique_ptr<TKrepeg> CopyK() const;
  // txt, "(", "Лента" (kind 0) or "Лист", ")".
  std::string GetFullimj() const;

  // Erases the drawing; draws it.
  void Delete();
  void Draw();
  // Highlights the fastener, its shown structure and the fasteners of the
  // same number on the panels it joins.
  void ZaswetK(bool es);
  // The affine map: turn about C by fi, scale by ms, then C lands on
  // (dx, dy). The K forms move the holes of panel MB with the fastener;
  // the O forms rebuild the mark.
  void AffinK(TBlockM* MB, const Pnt& C, double ms, double dy, double dx, double fi);
  void AffinO(TBlockM* MB, const Pnt& C, double ms, double dy, double dx, double fi);
  // Mirror about the line of L; izmenipered also changes the side.
  void SummetK(TBlockM* MB, bool izmenipered, const LIN& L);
  void SummetO(TBlockM* MB, bool izmenipered, const LIN& L);

private:
  int32_t Fnom = 0;
};

// A list of fasteners; owns them unless made as a list of references.
class TOblKrep {
public:
  explicit TOblKrep(bool owns = true) : FOwns(owns) {}
  ~TOblKrep();
  TOblKrep(const TOblKrep&) = delete;
  TOblKrep& operator=(const TOblKrep&) = delete;

  bool Owns() const { return FOwns; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TKrepeg& operator[](int32_t i) const { return *FItems[i]; }
  TKrepeg& Add(std::unique_ptr<TKrepeg> k);
  // A list of references only: the fastener stays its owner's.
  void AddRef(TKrepeg* k);
  // Erases the drawing (unless drawing is suppressed), frees the fastener
  // (unless detaching or a list of references) and removes it.
  void Delete(int32_t i);
  void AllClear();
  // Empties the list without freeing anything (a list of references).
  void Clear() { FItems.clear(); }
  // Takes fastener i out of the list; the caller owns it (null from a list
  // of references, which owns nothing).
  std::unique_ptr<TKrepeg> Release(int32_t i);
  int32_t IndexOf(const TKrepeg* k) const;
  void ClearObl();
  // Appends a copy; each copied hole point is rebuilt in panel MB.
  TKrepeg& CopyK(const TKrepeg& k, TBlockM* MB);

private:
  bool FOwns;
  std::vector<TKrepeg*> FItems;
};

// Rebuilds the mark of a fastener: the leader from tp2 and the framed row
// of cells of sign 25 (through the dimension services' BuildRamkaCells).
void DrawKrepeg(TKrepeg& k);

// A hardware or furniture item.
class TOvFurniture : public TElement {
public:
  TOvFurniture(int32_t np1, uint16_t Tip, int32_t np2);

  uint16_t tipfur = 0;
  std::string imjf, kodf;
  double kolf = 0;
  std::vector<double> MasParam; // 0 and 1: the numbers of its two panels
  TElement* El = nullptr;

  void Copy(std::unique_ptr<TElement>& p1) const override;
  // Always inside a selection window.
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void Affin(bool gde, double fi, double dx, double dy, double ms, const Pnt& tpov, bool ris) override;
  void LinRN(bool gde, double dx, double dy) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;
};

// A furniture assembly.
class TSborkaM : public TStructurs {
public:
  explicit TSborkaM(const TPColor& Col);
  ~TSborkaM() override;

  int32_t vers = 0;
  std::string imj, kod;
  double s = 0, dl = 0;
  int32_t kolS = 1;
  Pnt3 t3{};
  Pnt t2{};
  double fix = 0, fiy = 0, fiz = 0;
  int32_t NomerPozicij = 0;
  int32_t CountVidim = -1;
  // 0 real 0; 1 text; 2 text (position); 3 real -1 (visible count);
  // 4 real 0 (selection rule); 5, 6, 7 real 0.
  TSPM DopParamSborka;

  bool SborkaParam(int32_t n, double& value) const override;
  void Draw() override;
  bool NewTL_Color(int32_t tl, const TPColor& Cl) override;
  void Inokno(const Pnt& p1, const Pnt& p2, uint8_t peres, bool& us) override;
  void LinRN(bool gde, double dx, double dy) override;
  // The element mirror: nothing for an assembly holding a turned panel;
  // else a copy in its own layer (gde) or TekStructur whose inner list
  // takes the members' mirrored copies; a copy left empty is removed. The
  // list under construction is the caller's again afterwards.
  void Summet(bool gde, const LIN& l, bool ris) override;
  void SaveToFile(TOvStreamWrapper& Stream) override;

  std::string GetPozicij() const;
  // "0" counts as empty; an empty text also sets the visible count to 1.
  void SetPozicij(const std::string& text);
  void SbrosPozicij();
  // Parameter 3 rounded; ERangeError when it is no number or beyond Int32.
  int32_t GetCountVidim() const;
  void SetCountVidim(int32_t n);

protected:
  std::unique_ptr<TStructurs> NewShell() const override;
  void WriteHead(TOvStreamWrapper& Stream) override;
};

inline constexpr int32_t SborkaHeadSize = 600;

// A new assembly in the layer's colour; its inner layer becomes the list
// under construction.
TSborkaM* NewSborka(TOblBufer* Obl, const std::string& name, const std::string& code, double s, double dl);
// A new item appended to the list (drawn unless drawing is suppressed).
TOvFurniture* AddFurniture(int32_t np1, int32_t np2, TOblBufer* list, double quantity, const std::string& code,
                           const std::string& name, uint16_t kind);
// Reads an item record into the layer (intoLayer) or the selection buffer.
// version: the file's version.
TOvFurniture* ReadFurniture(TOvStreamWrapper& Stream, TOblBufer* layer, bool intoLayer, int32_t version);
// Panel number old becomes new in every item of the selection buffer,
// inside blocks and assemblies too.
void ZamenaNomPaneli(int32_t oldNom, int32_t newNom);
void ZamenaNomPaneliSpisok(TOblBufer* list, int32_t oldNom, int32_t newNom);

// Plane code of a panel type: 1 and 9 give 1, 2 and 8 give 2, others 0.
int32_t PlanePaneli(int32_t Tip);
Pnt3 Pnt2DTo3D(int32_t plane, const Pnt& p2);
Pnt Pnt3DTo2D(int32_t plane, const Pnt3& p3);
void SetPnt3DFrom2D(int32_t plane, const Pnt& p2, Pnt3& p3);

} // namespace orv
