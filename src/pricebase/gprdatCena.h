// The older file price base: three bases of one shape (materials,
// operations, costs), each a tree of named groups holding priced records.
// A record and a group can carry attendant materials and operations that
// come with it, each with a quantity per unit of its owner.
//
// Element kinds (tip): 1 group, 2 material record, 3 operation record (the
// costs base holds operation records as well).
//
// Ownership: a base owns its top groups and NilGruppa; a group owns the
// elements of Structur and its two attendant lists; a record owns its two
// attendant lists and, for materials, ParamM. MainG, InBM, InBO, Parend and
// MainBZ are references.
//
// Names and codes compare exactly unless a look-up says otherwise; "blank"
// is empty after trimming blanks at both ends. Group paths compare with the
// Latin letters a to z folded to upper case, nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/Typebuf.Smeta.h"
#include "draw2d/gprdatMater.h"

namespace orv {

class TGruppa;
class TBaza;
class TZapisMaterial;
class TZapisOperacij;
class TElGruppa;
class TKomplektOperacij;
class TDbfIII;
class TPriceTree;

inline constexpr int32_t PriceKindGroup = 1;
inline constexpr int32_t PriceKindMaterial = 2;
inline constexpr int32_t PriceKindOperation = 3;

// Non-owning and owning flat lists of elements.
using TElList = std::vector<TElGruppa*>;
using TElCopies = std::vector<std::unique_ptr<TElGruppa>>;

// Blanks trimmed at both ends.
std::string PriceTrim(const std::string& s);
// Only the Latin letters a to z change case.
std::string PriceUpper(const std::string& s);
// x rounded to 6 decimals half away from zero (1e-9 nudge against binary
// representation).
double PriceRound6(double x);

// An owned list of material entries: an attendant list or a kit.
class TKomplektMaterial {
public:
  TKomplektMaterial();
  ~TKomplektMaterial();
  TKomplektMaterial(TKomplektMaterial&&) noexcept;
  TKomplektMaterial& operator=(TKomplektMaterial&&) noexcept;

  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  TZapisMaterial* operator[](int32_t i) const { return Items[static_cast<size_t>(i)].get(); }
  TZapisMaterial* Add(std::unique_ptr<TZapisMaterial> M);

  // Trims every stored name it passes; with a non-empty kod the first
  // entry with that code, else the first with name s; -1 when none.
  int32_t FindInd(const std::string& s, const std::string& kod);
  // The first entry named s (the code is not compared).
  TZapisMaterial* FindObj(const std::string& s, const std::string& kod = {}) const;
  // Adds k and kh to the entry FindInd finds (deleting it when both end up
  // tiny) or, for k >= 0, appends a new entry.
  void AddNM(const std::string& s, const std::string& kodt, const std::string& e, double k, double kh, double c,
             double f);
  // Appends a deep copy of M (the copy's parameters are the default ones).
  TZapisMaterial* CopyM(const TZapisMaterial& M);
  void CopyK(TKomplektMaterial& K) const;
  void DeleteM(int32_t i);
  void AllClear() { Items.clear(); }

  // Adds kol of the material s (code kodt) by the look-up mode of the
  // module's materials base: a new entry when add is set or none is found;
  // nil when s is blank.
  TZapisMaterial* AddInIzo(bool add, std::string s, std::string kodt, double kol);
  TZapisMaterial* AddPoPanel(const std::string& s, const std::string& kodt, int32_t np, double kol);
  // Accumulates M's quantities into the entry of its name, or appends a
  // copy; AddSMH accumulates only the hand quantity, SetHand replaces it
  // (both append M with Kol 0 when no entry has its name).
  void AddM(const TZapisMaterial& M);
  void AddSMH(TZapisMaterial& M);
  void SetHand(TZapisMaterial& M);
  void DeleteObject(const TZapisMaterial* M);
  // Removes every entry whose name KM does not hold.
  void DeletFull(const TKomplektMaterial& KM);
  // Expands every entry into its own attendant lists and gathers entries
  // and attendants into KM and KO.
  void SoberiSmeta(TKomplektMaterial& KM, TKomplektOperacij& KO);
  // The value of the entries of class s ("M0": all).
  double GetZnaSumma(const std::string& s) const;

  std::vector<std::unique_ptr<TZapisMaterial>> Items;
};

// An owned list of operation entries.
class TKomplektOperacij {
public:
  TKomplektOperacij();
  ~TKomplektOperacij();
  TKomplektOperacij(TKomplektOperacij&&) noexcept;
  TKomplektOperacij& operator=(TKomplektOperacij&&) noexcept;

  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  TZapisOperacij* operator[](int32_t i) const { return Items[static_cast<size_t>(i)].get(); }
  TZapisOperacij* Add(std::unique_ptr<TZapisOperacij> O);

  // The first entry named s (codes are not compared); -1 / nil when none.
  int32_t FindInd(const std::string& s, const std::string& kodT = {}) const;
  TZapisOperacij* FindObj(const std::string& s, const std::string& kod = {}) const;
  // Adds k and k1 to the entry named imjO (both rounded to 6 decimals) or
  // appends a new one.
  void AddNO(const std::string& imjk, const std::string& imjO, const std::string& ed, int32_t n, double k, double k1,
             double c);
  TZapisOperacij* CopyO(const TZapisOperacij& O);
  void CopyK(TKomplektOperacij& K) const;
  void DeleteO(int32_t n);
  void AllClear() { Items.clear(); }

  // The first entry named s whose imjM is m.
  TZapisOperacij* FindO_M(const std::string& s, const std::string& kod, const std::string& m) const;
  // Adds kol of the operation s of the module's operations base (nil when
  // it has none): a new entry when add is set or none is named s.
  TZapisOperacij* AddInIzo(bool add, const std::string& s, const std::string& kodt, double kol);
  void AddSO(const TZapisOperacij& O);
  void AddSODop(const TZapisOperacij& O);
  void AddSOH(TZapisOperacij& O);
  void SetHand(TZapisOperacij& O);
  void AddN(const std::string& imj, int32_t i);
  void AddM(const std::string& imj);
  // Removes the entries without a hand quantity, zeroes Kol of the rest.
  void AllClear1();
  // Refills the kit from the attendant operations of the materials of SP.
  void Zapolni(const TKomplektMaterial& SP, const TMasDl* MM, const TMasDl* MR);
  void SoberiSmeta(TKomplektMaterial& KM, TKomplektOperacij& KO);
  // The value of the entries of class s ("O0", "S0": all).
  double GetZnaSumma(const std::string& s) const;

  std::vector<std::unique_ptr<TZapisOperacij>> Items;
};

// The base of every element of a base.
class TElGruppa : public virtual TSmetaEntryName {
public:
  explicit TElGruppa(int32_t n) : tip(n) {}
  ~TElGruppa() override = default;
  TElGruppa(const TElGruppa&) = delete;
  TElGruppa& operator=(const TElGruppa&) = delete;

  int32_t tip;
  TGruppa* MainG = nullptr;
  bool NotSoput = false;

  virtual void AllClear() {}
  virtual void SoberiZapisi(TElList& S, bool all) { (void)S, (void)all; }
  virtual void SoberiZapisiO(TElCopies& S) { (void)S; }
  virtual void SoberiZapisiCopy(TElCopies& S) { (void)S; }
  virtual bool Dai_KodT(const std::string& s, std::string& k) {
    (void)s, (void)k;
    return true;
  }
  virtual void LoadFile(TOvStreamWrapper& Stream) { (void)Stream; }
  virtual void SaveFile(TOvStreamWrapper& Stream) const { (void)Stream; }
  virtual void ZameniImjElementa(int32_t ind, const std::string& OldI, const std::string& OldK, const std::string& NewI,
                                 const std::string& NewK) {
    (void)ind, (void)OldI, (void)OldK, (void)NewI, (void)NewK;
  }
};

// A material record (kind 2).
class TZapisMaterial : public TElGruppa, public TSmetaMaterialData {
public:
  TZapisMaterial();
  ~TZapisMaterial() override;

  TZapisMaterial* InBM = nullptr;
  TElGruppa* Parend = nullptr;
  TKomplektMaterial SoputM;
  TKomplektOperacij SoputO;
  // Thickness (real), edge label (text), width (real), overhang (real).
  TSPM ParamM;
  int32_t NomPaket = 0;

  // Name, codes, unit, formula, price, quantities, coefficient, deep copies
  // of both attendant lists and of the parameters.
  std::unique_ptr<TZapisMaterial> Copy() const;
  std::unique_ptr<TSmetaMaterialData> Clone() const override;
  void SetParamBaza(const TZapisMaterial& M);
  bool Dai_KodT(const std::string& s, std::string& k) override;
  void ZameniImjElementa(int32_t ind, const std::string& OldI, const std::string& OldK, const std::string& NewI,
                         const std::string& NewK) override;
  // The attendant chain up Parend: empty, or the group of the topmost
  // ancestor, "\\" and the path of names when a name repeats.
  std::string Prowerka() const;
  void SoberiZapisi(TElList& S, bool all) override;
  void SoberiZapisiCopy(TElCopies& S) override;
  // Expands the attendant items of this entry's base record and of the
  // groups above it into M's attendant lists (an item that repeats one of
  // the chain being expanded is skipped).
  void SetParam(TZapisMaterial& M);
  // The same, used k times, straight into the kits KM and KO.
  void SetSoputstwie(double k, TKomplektMaterial& KM, TKomplektOperacij& KO);
  // A copy without attendant materials whose attendant operations are
  // copies of KO's entries followed by its own.
  void SoberiZapisiOO(TElCopies& S, const TKomplektOperacij& KO) const;
  void AllClear() override;

  // The block in layout 60 / 61 (the kind Integer already read).
  void LoadFile(TOvStreamWrapper& Stream) override;
  void LoadFile61(TOvStreamWrapper& Stream);
  // The kind Integer and the block in layout 61.
  void SaveFile(TOvStreamWrapper& Stream) const override;
};

// An operation or cost record (kind 3).
class TZapisOperacij : public TElGruppa, public TSmetaOperationData {
public:
  TZapisOperacij();
  ~TZapisOperacij() override;

  TZapisOperacij* InBO = nullptr;
  TElGruppa* Parend = nullptr;
  int32_t ParamPanel = -1;
  TKomplektMaterial SoputM;
  TKomplektOperacij SoputO;

  std::unique_ptr<TZapisOperacij> Copy() const;
  std::unique_ptr<TSmetaOperationData> Clone() const override;
  void SetParamBaza(const TZapisOperacij& M);
  bool Dai_KodT(const std::string& s, std::string& k) override;
  void ZameniImjElementa(int32_t ind, const std::string& OldI, const std::string& OldK, const std::string& NewI,
                         const std::string& NewK) override;
  std::string Prowerka() const;
  void SoberiZapisi(TElList& S, bool all) override;
  void SoberiZapisiCopy(TElCopies& S) override;
  void AllClear() override;
  void SetParam(TZapisMaterial& M);
  void SetSoputstwie(double k, TKomplektMaterial& KM, TKomplektOperacij& KO);
  // Evaluates FF into Cena (see PriceCalcFormula); false leaves Cena 0.
  bool GetZnaFormula();

  void LoadFile(TOvStreamWrapper& Stream) override;
  void LoadFile61(TOvStreamWrapper& Stream);
  void SaveFile(TOvStreamWrapper& Stream) const override;
};

// A group (kind 1). Its name is the element's imj.
class TGruppa : public TElGruppa {
public:
  explicit TGruppa(const std::string& s);
  ~TGruppa() override;

  std::string fullimj;
  int32_t kodG = 0;
  TKomplektMaterial SoputM;
  TKomplektOperacij SoputO;
  std::vector<std::unique_ptr<TElGruppa>> Structur;
  TBaza* MainBZ = nullptr;

  // A sub-group at the front of Structur.
  TGruppa* AddGruppaInGruppa(const std::string& s);
  TElGruppa* AddZapis(std::unique_ptr<TElGruppa> Z);
  void AddNOp(const std::string& imjk, const std::string& imjO, const std::string& ed, int32_t n, double k, double k1,
              double c);
  TZapisOperacij* AddNOperacij(const std::string& s, const std::string& sk);
  bool AddNMaterial(const std::string& s, const std::string& e, const std::string& kodt, double f, double c, double k);
  bool DelZapis(TElGruppa* Z);
  bool DeleteGr(TElGruppa* T);
  void ZameniPath(const std::string& s);

  bool FindGruppa(const std::string& s, TGruppa*& G);
  TGruppa* FindParendGruppa(const TGruppa* G);
  TElGruppa* Find_TowarImj(const std::string& s);
  TElGruppa* Find_Towar(const std::string& s, const std::string& k);
  TElGruppa* Find_TowarKod(const std::string& kod);
  TElGruppa* Find_OperacijImj(const std::string& s) { return Find_TowarImj(s); }
  TElGruppa* Find_OperacijKod(const std::string& kod) { return Find_TowarKod(kod); }
  bool Dai_KodT(const std::string& s, std::string& k) override;

  void SetKodG(const std::string& k);
  void ClearKod();
  void ClearSop();
  void ZameniImjElementa(int32_t ind, const std::string& OldI, const std::string& OldK, const std::string& NewI,
                         const std::string& NewK) override;
  void SoberiZapisi(TElList& S, bool all) override;
  void SoberiZapisiO(TElCopies& S) override;
  void SoberiZapisiCopy(TElCopies& S) override;
  void UstanowkaPointer(const TElList& SpisokM, const TElList& SpisokO);
  void ProwerkaSoputForMO();
  bool ProwerkaGrupp(const std::string& G) const;
  void AllClear() override;

  // The remainder after kind and name / the group from its kind on.
  void LoadFile(TOvStreamWrapper& Stream) override;
  void SaveFile(TOvStreamWrapper& Stream) const override;

  // The exports of the subtree, depth first with sub-groups in place
  // (gprdatCena.Export.cpp).
  void SaveDBF(TDbfIII& DBFIII);
  void SaveDBFCena(TDbfIII& DBFIII);
  void SaveFileSklad(TOvStreamWrapper& Stream);
};

// A base: its top groups in order.
class TBaza {
public:
  // 1 materials, 2 operations, 3 costs.
  explicit TBaza(int32_t nom);
  ~TBaza();
  TBaza(const TBaza&) = delete;
  TBaza& operator=(const TBaza&) = delete;

  std::vector<std::unique_ptr<TGruppa>> Groups;
  std::string ImjSklada, ImjBaza;
  int32_t Index;
  bool EsDrawTree = false;
  std::unique_ptr<TGruppa> NilGruppa;
  double DataNewCena = 0;
  TGruppa* TekGrupp = nullptr;
  int32_t CountZapis = 0;
  bool EsPath = false;
  bool ReadOnly = false;
  bool NewBaza = true;
  bool priorImj = true, PriorKod = false;

  int32_t Count() const { return static_cast<int32_t>(Groups.size()); }
  void ClearBaza();
  bool AddNewGruppa(const std::string& s);
  bool AddGRNMat(const std::string& imjg, const std::string& s, const std::string& e, double k, double c, double f,
                 const std::string& kodt);
  bool DelGRZapis(const std::string& imjG, TElGruppa* Z);
  void DeleteGr(TElGruppa* T);
  bool ObnowiCenaMat(const std::string& kod, const std::string& Name, double cena);

  bool FindGruppa(const std::string& s, TGruppa*& G);
  TGruppa* FindParendGruppa(const TGruppa* G);
  TElGruppa* Find_TowarImj(const std::string& s);
  TElGruppa* Find_Towar(const std::string& s, const std::string& k);
  TElGruppa* Find_TowarKod(const std::string& kod);
  TElGruppa* Find_OperacijImj(const std::string& s) { return Find_TowarImj(s); }
  TElGruppa* Find_OperacijKod(const std::string& kod) { return Find_TowarKod(kod); }
  bool Dai_KodT(const std::string& s, std::string& k);

  void SetKodG(const std::string& k);
  void ClearKod();
  void ClearSop();
  void ZameniImjElementa(const std::string& OldI, const std::string& OldK, const std::string& NewI,
                         const std::string& NewK);
  bool ProwerkaGrupp(const std::string& G) const;
  void SoberiZapisi(TElList& S);
  void SoberiZapisiO(TElCopies& S);
  void SoberiZapisiCopy(TElCopies& S);

  // Linking of records and attendant entries to the base records of the
  // same name (this base and BO), then the consistency pass.
  void UstanowkaPointerM(TBaza* BO);
  void UstanowkaPointerO(TBaza* BO);
  void ProwerkaSoputForM(TBaza* BO);
  void ProwerkaSoputForO(TBaza* BO);

  // The tree views (HETreeViev.cpp): the group tree (with nadoall also the
  // records); groups and records with what they bring along (DrawTreeBM50);
  // the same checked for repetition, stopping at the first (DrawTreeBM,
  // false then) or going on past each (DrawTreeBM1, false when any was
  // found).
  void DrawTree(TPriceTree& Tr, bool nadoall);
  bool DrawTreeBM50(TPriceTree& Tr);
  bool DrawTreeBM(TPriceTree& Tr);
  bool DrawTreeBM1(TPriceTree& Tr);

  // The goods table, the price list and the warehouse goods file of the
  // base (gprdatCena.Export.cpp).
  void SaveDBF(TDbfIII& DBFIII);
  void SaveDBFCena(TDbfIII& DBFIII);
  void SaveFileSklad(TOvStreamWrapper& Stream);

  // The body (top group count and groups) in the context's layout / in
  // layout 61.
  void LoadFile(TOvStreamWrapper& Stream);
  void SaveFile(TOvStreamWrapper& Stream) const;

private:
  void Link(TBaza* BO, bool materials);
};

// A model parameter by which an operation's quantity is taken.
struct TElSpisokParam {
  std::string imj, ed;
  int32_t nom = 0;
};

class TSpisokParam {
public:
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  const TElSpisokParam& operator[](int32_t i) const { return Items[static_cast<size_t>(i)]; }
  void Add(const std::string& s, const std::string& e, int32_t n) { Items.push_back({s, e, n}); }
  int32_t DaiParam(const std::string& s) const;
  std::string DaiStr(int32_t n) const;
  std::string DaiEdIz(int32_t n) const;
  // The 29 parameters of the model, with empty names.
  void FillDefault();

  std::vector<TElSpisokParam> Items;
};

// An output table of the price formulas: its code ("T2") and its sum.
struct TPriceFormulaTable {
  std::string Code;
  double Summa = 0;
};

// The state that the pricing, formula and export routines share: one per
// process (PriceCtx()).
struct PriceContext {
  PriceContext();

  TBaza* BazaM = nullptr; // look-ups of materials (not owned)
  TBaza* BazaO = nullptr; // look-ups of operations (not owned)
  TSpisokParam SpisokParam;
  // Formula inputs, filled by the host (not owned).
  TKomplektMaterial* FormulaM = nullptr;
  TKomplektOperacij* FormulaO = nullptr;
  TKomplektOperacij* FormulaS = nullptr;
  TMasDl* MM = nullptr;
  TMasDl* MR = nullptr;
  // The class codes and output tables the formulas know, in the host's
  // order.
  std::vector<std::string> FormulaClasses;
  std::vector<TPriceFormulaTable> FormulaTables;
  // Empties the 2D engine's last-error text (set by the host).
  std::function<void()> ClearLastError;
  // Whole-product counts by parameter number (9, 10, 11, 15 to 21, 26).
  int32_t Counts[32] = {};
  double Length24 = 0.0;
  double HourPrice = 10.0;
  double OpFactor = 1.0;
  // The group of the last successful record look-up.
  TGruppa* TekGruppa = nullptr;
  // The record layout being read, 60 or 61.
  int32_t Layout = 61;
  int32_t GroupCounter = 0;
  // The warehouse export's record counter and flags.
  int32_t RecordCounter = 0;
  bool ExportFlag1 = false, ExportFlag2 = false;

  // Back to the state at start.
  void Reset();
};
PriceContext& PriceCtx();

// The quantity of model parameter n for the material s from the panel
// tables and the module counts (x: a count given by the caller, used for
// the whole-product counts when not negative).
double Dai_KolParam(const std::string& s, int32_t n, const TMasDl* MM, const TMasDl* MR, double x);

// A price formula: class and output-table codes replaced by their sums
// until a pass changes nothing, then evaluated. False (value 0) when the
// text is no formula.
bool PriceCalcFormula(const std::string& text, double& value);

// The element as a group or record by its kind, nil for another kind (a
// cheaper test than a cast across the shared name base).
inline TGruppa* AsGroup(TElGruppa* e) {
  return e && e->tip == PriceKindGroup ? static_cast<TGruppa*>(e) : nullptr;
}
inline const TGruppa* AsGroup(const TElGruppa* e) {
  return e && e->tip == PriceKindGroup ? static_cast<const TGruppa*>(e) : nullptr;
}
inline TZapisMaterial* AsMaterial(TElGruppa* e) {
  return e && e->tip == PriceKindMaterial ? static_cast<TZapisMaterial*>(e) : nullptr;
}
inline const TZapisMaterial* AsMaterial(const TElGruppa* e) {
  return e && e->tip == PriceKindMaterial ? static_cast<const TZapisMaterial*>(e) : nullptr;
}
inline TZapisOperacij* AsOperation(TElGruppa* e) {
  return e && e->tip == PriceKindOperation ? static_cast<TZapisOperacij*>(e) : nullptr;
}
inline const TZapisOperacij* AsOperation(const TElGruppa* e) {
  return e && e->tip == PriceKindOperation ? static_cast<const TZapisOperacij*>(e) : nullptr;
}

} // namespace orv
