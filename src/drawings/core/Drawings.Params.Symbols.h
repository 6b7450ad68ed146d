// Drawing-creation settings: the symbol fragments and short names of
// fastener holes and grooves, and the groups of the assembly-scheme and
// fastener-table commands.
//
// "FastSymbols": one child "FastSymbol" per fastener group holding "Name",
// "FragmentFileName", then one "HoleSymbol" per hole symbol holding
// "Diameter", "Depth", "Blind", the fragments "FrontFragment",
// "BackFragment", "TorecFragment" (each only when not empty) and
// "ShortName". "CutSymbols": one child "HoleSymbol" per groove symbol with
// a fragment, holding "Name" and "Fragment".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/OrvParams.Mebel.h"
#include "drawings/core/Drawings.Params.Xml.h"
#include "drawings/core/Drawings.Params.h"

namespace orv {

class TFastener;
class TModel3D;
class TOvFastSymbol;

// The file a stored fragment name stands for: a relative name lies in the
// fragment folder, an absolute one (from "/") is the file itself, and so is
// any name when there is no folder. Empty when the name is empty. The
// drawers and the symbol dialogs' previews all find fragments this way.
std::string ResolveSymbolFragment(const std::string& name, const std::string& fragmentFolder);
// The fragment folder of the settings (empty without settings).
std::string SymbolFragmentFolder();
// The file the drawers read for a stored fragment name: the name resolved
// against the settings' fragment folder.
std::string SymbolFragmentFile(const std::string& name);

class TOvHoleSymbol {
public:
  explicit TOvHoleSymbol(TOvFastSymbol* parent = nullptr) : Parent(parent) {}

  // Copies through a save and a load (reals through their text form), then
  // the in-model flag; Parent stays.
  void Assign(const TOvHoleSymbol& source);
  // Diameters and depths each within 0.001, the same blind flag.
  bool CompareSymbols(const TOvHoleSymbol& symbol) const;
  // ShortName, or the one derived from the group's name.
  std::string GetShortName(int32_t countSym) const;
  // The display part of a fastener name (before the first CR, trimmed) cut
  // to its first countSym code points, with "." when dot is set and the
  // name was longer.
  static std::string GetShortNameExt(const std::string& fullFastName, bool dot, int32_t countSym);
  // No fragment, and no short name other than the derived one.
  bool IsEmpty(int32_t countSym) const;

  bool InModel() const { return FInModel; }
  void SetInModel(bool value) { FInModel = value; }

  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

  TOvFastSymbol* Parent = nullptr; // not owned
  double Diameter = 0;
  double Depth = 0;
  bool Blind = false;
  std::string FrontFragment;
  std::string BackFragment;
  std::string TorecFragment;
  std::string ShortName;

private:
  bool FInModel = false;
};

// The hole symbols of one fastener, by its name.
class TOvFastSymbol {
public:
  TOvFastSymbol() = default;
  TOvFastSymbol(const TOvFastSymbol&) = delete;
  TOvFastSymbol& operator=(const TOvFastSymbol&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOvHoleSymbol* Items(int32_t index) const { return FItems[static_cast<size_t>(index)].get(); }
  TOvHoleSymbol* Add();
  void Clear() { FItems.clear(); }

  // Through a save and a load, then the in-model flags of the group and, by
  // position, of its hole symbols.
  void Assign(const TOvFastSymbol& source);
  bool CompareSymbols(const TOvFastSymbol& symbol) const { return Name == symbol.Name; }
  // The first hole symbol of that diameter (within 0.001) and blind flag;
  // a blind one also of that depth (within 0.001).
  TOvHoleSymbol* FindHole(double diameter, double depth, bool blind) const;
  // Every hole symbol is empty (also when there is none).
  bool IsEmpty(int32_t countSym) const;

  bool InModel() const { return FInModel; }
  // Clearing the flag clears it on every hole symbol too.
  void SetInModel(bool value);

  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

  std::string Name;
  std::string FragmentFileName;

private:
  bool FInModel = false;
  std::vector<std::unique_ptr<TOvHoleSymbol>> FItems;
};

class TOvFastSymbols {
public:
  TOvFastSymbols() = default;
  TOvFastSymbols(const TOvFastSymbols&) = delete;
  TOvFastSymbols& operator=(const TOvFastSymbols&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOvFastSymbol* Items(int32_t index) const { return FItems[static_cast<size_t>(index)].get(); }
  TOvFastSymbol* Add();
  void Clear() { FItems.clear(); }
  void Assign(const TOvFastSymbols& source);

  // The first group of exactly that name, else nil.
  TOvFastSymbol* FindFast(const std::string& name) const;
  // The first hole symbol found in the groups of that name, in list order.
  TOvHoleSymbol* FindHole(const std::string& name, double diameter, double depth, bool blind) const;
  // The group of the fastener's name (appended when missing), with a hole
  // symbol for every hole of the fastener that has none yet.
  TOvFastSymbol* AddFastener(const TFastener& fastener);
  // Marks every group not in the model, then adds every fastener of the
  // model and marks its group and hole symbols in the model.
  void ImportHolesFromFasteners(TModel3D* model);
  // Adds every fastener of the fastener folder (the process-wide fastener
  // cache), walked depth first in cache order; a fastener file that cannot
  // be read is skipped.
  void ImportHolesFromFastDB();

  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

private:
  std::vector<std::unique_ptr<TOvFastSymbol>> FItems;
};

class TOvCutSymbol {
public:
  void Assign(const TOvCutSymbol& source) {
    Name = source.Name;
    Fragment = source.Fragment;
  }
  bool IsNeedSave() const { return !Fragment.empty(); }

  std::string Name;
  std::string Fragment;
};

class TOvCutSymbols {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOvCutSymbol* Items(int32_t index) const { return FItems[static_cast<size_t>(index)].get(); }
  TOvCutSymbol* Add();
  void Clear() { FItems.clear(); }
  void Assign(const TOvCutSymbols& source);

  // A symbol (without fragment) for every groove name of the model's panels
  // that has none.
  void AddCuts(TModel3D* model);
  TOvCutSymbol* FindSymbol(const std::string& name) const;

  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

private:
  std::vector<std::unique_ptr<TOvCutSymbol>> FItems;
};

// Element "SchemeAssembly".
class TSchemeAssemblyParams {
public:
  TSchemeAssemblyParams();
  TSchemeAssemblyParams(const TSchemeAssemblyParams&) = delete;
  TSchemeAssemblyParams& operator=(const TSchemeAssemblyParams&) = delete;

  bool DisablePositionsInBlocks() const { return SchemeForBlocks; }
  bool SaveInLinesAllInOne() const { return SaveInLinesType == 1; }
  TOvModelViewParams& ModelViewParams() { return *FModelViewParams; }
  const TOvModelViewParams& ModelViewParams() const { return *FModelViewParams; }
  TCreateDrawingsParamsObjFilter& FastFilter() { return *FFastFilter; }
  const TCreateDrawingsParamsObjFilter& FastFilter() const { return *FFastFilter; }

  void Assign(const TSchemeAssemblyParams& source);
  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

  // A fresh group is zero-valued; the documented defaults come with
  // reading (a missing element reads as an empty one).
  bool SchemeForBlocks = false;
  bool SaveToLibrary = false;
  double SpreadX = 0;
  double SpreadY = 0;
  double SpreadZ = 0;
  bool MoveBlocks = false;
  bool MoveExpandedBlocks = false;
  bool DrawLinkLines = false;
  bool SaveInLines = false;
  int32_t SaveInLinesType = 0;
  bool MakeFastTable = false;
  bool CreateSchemeSelected = false; // run-time only

private:
  std::unique_ptr<TCreateDrawingsParamsObjFilter> FFastFilter;
  std::unique_ptr<TOvModelViewParams> FModelViewParams;
};

// Element "FastenerTable": the cell size of the fastener table, mm. A fresh
// object is zero until loaded.
class TFastenerTableParams {
public:
  void Assign(const TFastenerTableParams& source) {
    CellWidth = source.CellWidth;
    CellHeight = source.CellHeight;
  }
  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

  double CellWidth = 0;
  double CellHeight = 0;
};

} // namespace orv
