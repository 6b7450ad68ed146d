// Views and documents of the drafting engine and the routines of the
// current document (TekOkn).
//
// View 0 of a document is the base view at scale 1, drawing views count
// from 1; layer 0 of a view ("0") holds the auxiliary construction lines,
// working layers count from 1. A view or layer index outside its list
// raises EListError, except in GetBufer, FindView, FindLayer, FindLayerObj
// and IsBuferPusto, which answer null, -1 or false; a layer index above 255
// put into TablSloev raises ERangeError.
//
// Destroying the current view empties TablSloev and sets TekWid to null;
// destroying the current document also sets TekOkn to null. Destroying any
// other view or document leaves the current state alone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Typebuf.h"

namespace orv {

// The title-block list of a document; the title-block unit gives the real
// one through ListStampFactory().
class TListStampSlot {
public:
  virtual ~TListStampSlot() = default;
  virtual void Clear() {}
  // CopyListStamp: this list becomes a copy of Source.
  virtual void CopyFrom(const TListStampSlot& Source) { (void)Source; }
};
// Makes the title-block list of a new document (a do-nothing list when
// empty).
std::function<std::unique_ptr<TListStampSlot>()>& ListStampFactory();

class TOblWid {
public:
  std::string ImjW;
  uint8_t SostW = 2;
  double MstbW = 1;
  double XskW = 0, YskW = 0;
  bool New = false;
  bool WidimV = true;

  // Layer 0 ("0", colour of TablColor[0]) and layer 1 (translated "Слой"
  // and 1, current, colour NovCvetSl).
  TOblWid(const std::string& imj, double ms);
  ~TOblWid();
  TOblWid(const TOblWid&) = delete;
  TOblWid& operator=(const TOblWid&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOblBufer* Items(int32_t i) const;

  void CopyOut(const TOblWid& OldW);
  void SetParamWid(double M, double X, double Y, const std::string& k, uint8_t sw);
  TOblBufer* AddS(int32_t ns, const std::string& s, bool AActive);
  TOblBufer* AddActiveLayer(int32_t ns, const std::string& s);
  TOblBufer* AddNS(int32_t ns, const std::string& s);
  void DelS(int32_t ns);
  void AllClear();
  void ClrOblW();
  static bool PustoW(const TOblWid* view);
  void ReplaceText(TReplaceTextData& Data, bool Replace);
  void MoveElements(const Pnt& P);
  void GetCountElems(TCountElems& counts) const;
  int32_t FindLayer(const std::string& LayerName) const;
  TOblBufer* FindLayerObj(const std::string& ALayerName) const;

private:
  TOblBufer* Append(std::unique_ptr<TOblBufer> layer, bool intoTable);
  std::vector<std::unique_ptr<TOblBufer>> FItems;
};

class TOblOkn {
public:
  std::string SaveNameIzdelie, SaveNameZakaz, SaveKodIsdelie;
  int32_t CountPaket = 0;
  double GabX = 0, GabY = 0, GabZ = 0, GabS = 0;
  int32_t NomPa = 0;
  bool EditP = false, GnutP = false, NakatP = false, PazP = false, PazKP = false, OtTorecP = false, PoTr = false;
  bool EsRamka = false;
  bool ModelPlan = false;
  std::unique_ptr<TListStampSlot> ListStampOkn;
  double Oldkf = 0, oldxo = 0, oldyo = 0;
  TOtkat OblOtkat{true};
  TOtkat OblVozwrat{false};
  uint16_t Vtekwid = 1;
  void* ParentForm = nullptr;
  TParCanvas* AdrParamCanvas = nullptr; // not owned
  void* AdresMain = nullptr;

  // The new document becomes TekOkn with view 1 current.
  TOblOkn(const std::string& Name, double Mstb);
  ~TOblOkn();
  TOblOkn(const TOblOkn&) = delete;
  TOblOkn& operator=(const TOblOkn&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOblWid* Items(int32_t i) const;

  void Assign(const TOblOkn& Source);
  // Exchanges the drawing with Source (views, names, frame flag, title-block
  // list, current view index); the undo and redo lists of both are
  // emptied, the window links stay. A current document gets its current
  // view again.
  void SwapContent(TOblOkn& Source);
  // A copy (with view 1 current) that becomes TekOkn.
  std::unique_ptr<TOblOkn> CreateCopy() const;
  void AllClear();
  TOblWid* AddWid(double mm);
  TOblWid* TekView() const { return Items(Vtekwid); }
  TOblBufer* TekBufer() const;
  TOblBufer* GetBufer(int32_t n) const;
  int32_t FindView(const std::string& ViewName) const;

  void SetTekwid(uint16_t w);
  void Activate();
  void Draw(int32_t n);
  void DrawAll(bool ShowLsk);
  void Draw_NotVsp(bool esv);
  void SetNewMstb(double Value);
  void SetNewLsk();
  void Gabarit(bool& es, Pnt& p1, Pnt& p2) const;
  void MstbPoGabarit();
  void DrawPoGabarit();
  void MoveAllToNilPoint();

  void MoveElements(const Pnt& P, bool WithMstb);
  void SaveParamOkn();
  void LoadParamOkn() {}
  TCountElems CountElems() const;
  bool IsDrawing() const;
  bool IsModel() const;
  bool Pusto() const;
  bool AllOblSelect() const;
  void DeleteMebelElems();
  void SetEditOkn(bool es);
  bool GetEditOkn() const;
  void ReplaceText(TReplaceTextData& Data, bool Replace);

private:
  // The fit of the drawing box into the paint box (no restart, no save).
  bool FitToBox();
  std::vector<std::unique_ptr<TOblWid>> FItems;
};

// A new document (no name, scale 1), current, with no open undo or redo
// record.
std::unique_ptr<TOblOkn> NewOknObl();
TOtkat* GetTekOtkat();
TOtkat* GetTekVozwrat();
bool IsBuferPusto(int16_t n);
bool GetTekModelPlan();
// The view history: 0 restarts, 1 pushes, other positive values store into
// the current entry, -1 steps back, -11 goes to entry 1 (negative values
// then apply the entry); then the window corners are recomputed.
void MstbHistory(int32_t a);

} // namespace orv
