/*
 * Keeps the drawing symbols for fastener holes and panel cuts, along with the parameters of the
 * assembly scheme and the fastener table, and moves them to and from XML. Hole symbols are grouped
 * by fastener name; a model and the fastener database both feed these groups through AddFastener,
 * which adds what is missing and leaves existing entries alone. Hole symbols and their groups are
 * copied by saving to a scratch document and loading it back, so the stored form also decides what
 * a copy contains. The in-model marks are not stored and are therefore carried over separately.
 */
#include "drawings/core/Drawings.Params.Symbols.h"

#include <cmath>
#include <utility>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "base/StrUtils.h"
#include "formats/NativeXml.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "view3d/FastenerCache.h"
#include "view3d/FileFormatX3D.h"

namespace orv {

// A name that starts with '/' counts as absolute and is returned unchanged. Otherwise the folder
// is put in front: "a.frw" with the folder "/lib" gives "/lib/a.frw".
std::string ResolveSymbolFragment(const std::string& name, const std::string& fragmentFolder) {
  if (name.empty()) return name;
  if (name.front() == '/' || fragmentFolder.empty()) return name;
  return IncludeTrailingPathDelimiter(fragmentFolder) + name;
}

// Without the program parameters the folder is empty, and ResolveSymbolFragment then returns names
// as they are.
std::string SymbolFragmentFolder() {
  TOvParams* params = OvParams();
  return params ? params->Paths().FRW.Path() : std::string();
}

std::string SymbolFragmentFile(const std::string& name) {
  return ResolveSymbolFragment(name, SymbolFragmentFolder());
}

namespace {

// Absorbs small rounding differences: 8 and 8.0005 count as the same size, 8 and 8.002 do not.
bool SameSize(double a, double b) {
  return std::fabs(a - b) < 0.001;
}

} // namespace

// ---- TOvHoleSymbol ----

void TOvHoleSymbol::Assign(const TOvHoleSymbol& source) {
  // A new field must be added to both SaveTo and LoadFrom, or this copy loses it. Parent is not
  // copied: the symbol stays with its own group.
  TNativeXml scratch("HoleSymbol");
  source.SaveTo(scratch.Root());
  LoadFrom(scratch.Root());
  FInModel = source.FInModel;
}

// Depth counts here even for through holes, unlike in TOvFastSymbol::FindHole.
bool TOvHoleSymbol::CompareSymbols(const TOvHoleSymbol& symbol) const {
  return SameSize(Diameter, symbol.Diameter) && SameSize(Depth, symbol.Depth) && Blind == symbol.Blind;
}

std::string TOvHoleSymbol::GetShortName(int32_t countSym) const {
  // A name that was set is returned whole; countSym limits just the one derived from the group's
  // name.
  if (!ShortName.empty()) return ShortName;
  return GetShortNameExt(Parent ? Parent->Name : std::string(), false, countSym);
}

std::string TOvHoleSymbol::GetShortNameExt(const std::string& fullFastName, bool dot, int32_t countSym) {
  const std::string name = ExtractMaterialName(fullFastName);
  // A negative count is treated as 0, which would otherwise turn into a huge unsigned number.
  const size_t n = countSym > 0 ? static_cast<size_t>(countSym) : 0;
  // Length is measured in characters, not bytes, so Cyrillic letters are not split. With a count
  // of 3, "Screw" becomes "Scr", or "Scr." with dot set, while "Pin" fits and gets no dot.
  if (Utf8Length(name) <= n) return name;
  std::string result = Utf8Left(name, n);
  if (dot) result += ".";
  return result;
}

bool TOvHoleSymbol::IsEmpty(int32_t countSym) const {
  if (!FrontFragment.empty() || !BackFragment.empty() || !TorecFragment.empty()) return false;
  // A short name equal to the derived one carries no information of its own. For a group named
  // "Screw", "Scr" is empty at a count of 3 but not at 4, where the derived name is "Scre".
  return ShortName.empty() || ShortName == GetShortNameExt(Parent ? Parent->Name : std::string(), false, countSym);
}

// Every stored field is assigned, with a default for a missing key, so no old value survives when
// an object is loaded again.
void TOvHoleSymbol::LoadFrom(TXmlNode node) {
  Diameter = ParamsReadFloat(node, "Diameter", 0);
  Depth = ParamsReadFloat(node, "Depth", 0);
  Blind = ParamsReadBool(node, "Blind", false);
  FrontFragment = ParamsReadString(node, "FrontFragment");
  BackFragment = ParamsReadString(node, "BackFragment");
  TorecFragment = ParamsReadString(node, "TorecFragment");
  ShortName = ParamsReadString(node, "ShortName");
}

void TOvHoleSymbol::SaveTo(TXmlNode node) const {
  ParamsWriteFloat(node, "Diameter", Diameter);
  ParamsWriteFloat(node, "Depth", Depth);
  ParamsWriteBool(node, "Blind", Blind);
  // Empty fragments are left out, and a missing key reads back as an empty string.
  if (!FrontFragment.empty()) ParamsWriteString(node, "FrontFragment", FrontFragment);
  if (!BackFragment.empty()) ParamsWriteString(node, "BackFragment", BackFragment);
  if (!TorecFragment.empty()) ParamsWriteString(node, "TorecFragment", TorecFragment);
  ParamsWriteString(node, "ShortName", ShortName);
}

// ---- TOvFastSymbol ----

TOvHoleSymbol* TOvFastSymbol::Add() {
  // The hole keeps a pointer to this group for its derived short name, so the group must stay at
  // its address; TOvFastSymbols holds groups by unique_ptr for that.
  FItems.push_back(std::make_unique<TOvHoleSymbol>(this));
  return FItems.back().get();
}

void TOvFastSymbol::Assign(const TOvFastSymbol& source) {
  // Loading clears the holes first, so copying an object onto itself is skipped.
  if (&source == this) return;
  TNativeXml scratch("FastSymbol");
  source.SaveTo(scratch.Root());
  LoadFrom(scratch.Root());
  FInModel = source.FInModel;
  // The reloaded holes stand in the same order as in the source, so the marks can be matched by
  // index.
  for (int32_t i = 0; i < Count() && i < source.Count(); ++i)
    Items(i)->SetInModel(source.Items(i)->InModel());
}

// Depth matters for blind holes alone: a through hole stored with depth 16 is found for depth 18,
// a blind one is not. The first match wins.
TOvHoleSymbol* TOvFastSymbol::FindHole(double diameter, double depth, bool blind) const {
  for (const auto& hole : FItems)
    if (SameSize(hole->Diameter, diameter) && hole->Blind == blind && (!blind || SameSize(hole->Depth, depth)))
      return hole.get();
  return nullptr;
}

// A group without holes counts as empty too.
bool TOvFastSymbol::IsEmpty(int32_t countSym) const {
  for (const auto& hole : FItems)
    if (!hole->IsEmpty(countSym)) return false;
  return true;
}

void TOvFastSymbol::SetInModel(bool value) {
  FInModel = value;
  // Clearing the mark clears it on the holes as well; setting it does not reach them, so
  // ImportHolesFromFasteners marks them itself.
  if (!value)
    for (auto& hole : FItems)
      hole->SetInModel(false);
}

void TOvFastSymbol::LoadFrom(TXmlNode node) {
  FItems.clear();
  Name = ParamsReadString(node, "Name");
  FragmentFileName = ParamsReadString(node, "FragmentFileName");
  for (const TXmlNode& child : node.Children())
    if (child.Name() == "HoleSymbol") Add()->LoadFrom(child);
}

void TOvFastSymbol::SaveTo(TXmlNode node) const {
  // Old content is removed first; saving twice into one node would otherwise double the holes.
  node.NodesClear();
  ParamsWriteString(node, "Name", Name);
  ParamsWriteString(node, "FragmentFileName", FragmentFileName);
  for (const auto& hole : FItems)
    hole->SaveTo(node.NodeNew("HoleSymbol"));
}

// ---- TOvFastSymbols ----

TOvFastSymbol* TOvFastSymbols::Add() {
  FItems.push_back(std::make_unique<TOvFastSymbol>());
  return FItems.back().get();
}

void TOvFastSymbols::Assign(const TOvFastSymbols& source) {
  if (&source == this) return;
  FItems.clear();
  for (const auto& group : source.FItems)
    Add()->Assign(*group);
}

TOvFastSymbol* TOvFastSymbols::FindFast(const std::string& name) const {
  for (const auto& group : FItems)
    if (group->Name == name) return group.get();
  return nullptr;
}

// Loading does not check for repeated names, so the search goes on to later groups of the same
// name when the first one lacks the hole.
TOvHoleSymbol* TOvFastSymbols::FindHole(const std::string& name, double diameter, double depth, bool blind) const {
  for (const auto& group : FItems)
    if (group->Name == name)
      if (TOvHoleSymbol* hole = group->FindHole(diameter, depth, blind)) return hole;
  return nullptr;
}

// Can be repeated for the same fastener without adding duplicates, and fragments or short names
// already set on known holes are kept.
TOvFastSymbol* TOvFastSymbols::AddFastener(const TFastener& fastener) {
  TOvFastSymbol* group = FindFast(fastener.Name());
  if (!group) {
    group = Add();
    group->Name = fastener.Name();
  }
  for (const auto& hole : fastener.Holes()) {
    // Any drill mode other than hdmBlind is entered as a through hole.
    const bool blind = hole->DrillMode() == hdmBlind;
    // Also merges equal holes within one fastener: two through holes of diameter 5 and one blind
    // hole of 8 by 12 give two symbols in a new group.
    if (group->FindHole(hole->Diameter(), hole->Depth(), blind)) continue;
    TOvHoleSymbol* symbol = group->Add();
    symbol->Diameter = hole->Diameter();
    symbol->Depth = hole->Depth();
    symbol->Blind = blind;
  }
  return group;
}

void TOvFastSymbols::ImportHolesFromFasteners(TModel3D* model) {
  // Old marks are dropped before the model is tested, so a null model leaves nothing marked.
  for (auto& group : FItems)
    group->SetInModel(false);
  if (!model) return;
  for (TObject3D* obj : model->Enumerate(&TFastener::ClassInfo)) {
    TOvFastSymbol* group = AddFastener(*static_cast<TFastener*>(obj));
    group->SetInModel(true);
    // Runs after AddFastener so that newly added holes are marked too.
    for (int32_t i = 0; i < group->Count(); ++i)
      group->Items(i)->SetInModel(true);
  }
}

namespace {

// Goes through the folder tree recursively. Subfolders, fastener files and parametric fasteners
// are handled, and other entries are skipped.
void WalkFastenerDir(const TCacheFastDir& dir, TOvFastSymbols& symbols) {
  for (const auto& entry : dir.List()) {
    if (const auto* sub = dynamic_cast<const TCacheFastDir*>(entry.get())) {
      WalkFastenerDir(*sub, symbols);
    } else if (dynamic_cast<const TCacheFastFile*>(entry.get())) {
      // Declared before the fastener so that it is destroyed after it, since locals go in reverse
      // order.
      TDesigner3D ds;
      std::unique_ptr<TFastener> fastener;
      try {
        fastener = TXBS3DFile::LoadFastener(entry->Path(), &ds);
      } catch (const Exception&) {
        // A damaged or foreign file of the folder: whatever the reader that
        // refused it, the rest of the folder is still read.
        continue;
      }
      if (fastener) symbols.AddFastener(*fastener);
    } else if (const auto* param = dynamic_cast<const TCacheFastParam*>(entry.get())) {
      if (!param->Param) continue;
      TDesigner3D ds;
      std::unique_ptr<TFastener> fastener = param->Param->MakeFastener(&ds);
      if (fastener) symbols.AddFastener(*fastener);
    }
  }
}

} // namespace

// Adds to the present symbols and removes none. Without a cache nothing changes.
void TOvFastSymbols::ImportHolesFromFastDB() {
  TFastenerCache* cache = GetFastenerCache();
  if (cache) WalkFastenerDir(*cache, *this);
}

// Takes each child element as a group whatever its name, while a group accepts nothing but
// "HoleSymbol" children.
void TOvFastSymbols::LoadFrom(TXmlNode node) {
  FItems.clear();
  for (const TXmlNode& child : node.Children())
    Add()->LoadFrom(child);
}

void TOvFastSymbols::SaveTo(TXmlNode node) const {
  node.NodesClear();
  for (const auto& group : FItems)
    group->SaveTo(node.NodeNew("FastSymbol"));
}

// ---- TOvCutSymbols ----

TOvCutSymbol* TOvCutSymbols::Add() {
  FItems.push_back(std::make_unique<TOvCutSymbol>());
  return FItems.back().get();
}

void TOvCutSymbols::Assign(const TOvCutSymbols& source) {
  if (&source == this) return;
  FItems.clear();
  for (const auto& symbol : source.FItems)
    Add()->Assign(*symbol);
}

// Collects cut names from the model's panels. A name used on three panels is entered once, and a
// symbol already in the list keeps its fragment.
void TOvCutSymbols::AddCuts(TModel3D* model) {
  if (!model) return;
  for (TObject3D* obj : model->Enumerate(&TFurnPanel::ClassInfo)) {
    const TFurnCutList* cuts = static_cast<TFurnPanel*>(obj)->Cuts();
    if (!cuts) continue;
    for (int32_t i = 0; i < cuts->Count(); ++i) {
      const std::string& name = cuts->Cuts(i)->Name();
      if (!FindSymbol(name)) Add()->Name = name;
    }
  }
}

TOvCutSymbol* TOvCutSymbols::FindSymbol(const std::string& name) const {
  for (const auto& symbol : FItems)
    if (symbol->Name == name) return symbol.get();
  return nullptr;
}

void TOvCutSymbols::LoadFrom(TXmlNode node) {
  FItems.clear();
  for (const TXmlNode& child : node.Children()) {
    TOvCutSymbol* symbol = Add();
    symbol->Name = ParamsReadString(child, "Name");
    symbol->Fragment = ParamsReadString(child, "Fragment");
  }
}

void TOvCutSymbols::SaveTo(TXmlNode node) const {
  node.NodesClear();
  for (const auto& symbol : FItems) {
    // A symbol skipped here is gone after the next load, until AddCuts meets its name in a model
    // again.
    if (!symbol->IsNeedSave()) continue;
    // The element name is part of the file format, although LoadFrom above does not check it.
    TXmlNode element = node.NodeNew("HoleSymbol");
    ParamsWriteString(element, "Name", symbol->Name);
    ParamsWriteString(element, "Fragment", symbol->Fragment);
  }
}

// ---- TSchemeAssemblyParams ----

TSchemeAssemblyParams::TSchemeAssemblyParams()
    : FFastFilter(std::make_unique<TCreateDrawingsParamsObjFilter>("Fastener", TranslateStr("Гвоздь") + "*")),
      FModelViewParams(std::make_unique<TOvModelViewParams>()) {}

// Copies field by field, so a new field has to be added here as well as in LoadFrom and SaveTo.
// The filter and the view parameters are copied into this object's own instances.
void TSchemeAssemblyParams::Assign(const TSchemeAssemblyParams& source) {
  if (&source == this) return;
  SchemeForBlocks = source.SchemeForBlocks;
  SaveToLibrary = source.SaveToLibrary;
  SpreadX = source.SpreadX;
  SpreadY = source.SpreadY;
  SpreadZ = source.SpreadZ;
  MoveBlocks = source.MoveBlocks;
  MoveExpandedBlocks = source.MoveExpandedBlocks;
  DrawLinkLines = source.DrawLinkLines;
  FFastFilter->Assign(*source.FFastFilter);
  SaveInLines = source.SaveInLines;
  SaveInLinesType = source.SaveInLinesType;
  MakeFastTable = source.MakeFastTable;
  FModelViewParams->Assign(*source.FModelViewParams);
  // Neither read nor written by the XML methods, so a copy carries it but a saved file does not.
  CreateSchemeSelected = source.CreateSchemeSelected;
}

void TSchemeAssemblyParams::LoadFrom(TXmlNode node) {
  // The values given here apply when a key is missing, so a partly filled element still sets all
  // the stored fields.
  SchemeForBlocks = ParamsReadBool(node, "SchemeForBlocks", false);
  SaveToLibrary = ParamsReadBool(node, "SaveToLibrary", false);
  SpreadX = ParamsReadFloat(node, "SpreadX", 0.5);
  SpreadY = ParamsReadFloat(node, "SpreadY", 0.3);
  SpreadZ = ParamsReadFloat(node, "SpreadZ", 1);
  MoveBlocks = ParamsReadBool(node, "MoveBlocks", false);
  MoveExpandedBlocks = ParamsReadBool(node, "MoveExpandedBlocks", true);
  DrawLinkLines = ParamsReadBool(node, "DrawLinkLines", true);
  FFastFilter->LoadFrom(node.NodeByName("FastFilter"));
  SaveInLines = ParamsReadBool(node, "SaveInLines", true);
  SaveInLinesType = ParamsReadInteger(node, "SaveInLinesType", 0);
  MakeFastTable = ParamsReadBool(node, "MakeFastTable", true);
  // A missing group reads as an empty one: all its defaults.
  TNativeXml empty("ModelViewParams");
  TXmlNode view = node.NodeByName("ModelViewParams");
  FModelViewParams->LoadFromXml(view ? view : empty.Root());
}

void TSchemeAssemblyParams::SaveTo(TXmlNode node) const {
  node.NodesClear();
  ParamsWriteBool(node, "SchemeForBlocks", SchemeForBlocks);
  ParamsWriteBool(node, "SaveToLibrary", SaveToLibrary);
  ParamsWriteFloat(node, "SpreadX", SpreadX);
  ParamsWriteFloat(node, "SpreadY", SpreadY);
  ParamsWriteFloat(node, "SpreadZ", SpreadZ);
  ParamsWriteBool(node, "MoveBlocks", MoveBlocks);
  ParamsWriteBool(node, "MoveExpandedBlocks", MoveExpandedBlocks);
  ParamsWriteBool(node, "DrawLinkLines", DrawLinkLines);
  FFastFilter->SaveTo(node.NodeNew("FastFilter"));
  ParamsWriteBool(node, "SaveInLines", SaveInLines);
  ParamsWriteInteger(node, "SaveInLinesType", SaveInLinesType);
  ParamsWriteBool(node, "MakeFastTable", MakeFastTable);
  FModelViewParams->SaveToXml(node.NodeNew("ModelViewParams"));
}

// ---- TFastenerTableParams ----

void TFastenerTableParams::LoadFrom(TXmlNode node) {
  // A missing size reads as 30, so an element without either key gives cells of 30 by 30.
  CellWidth = ParamsReadFloat(node, "CellWidth", 30);
  CellHeight = ParamsReadFloat(node, "CellHeight", 30);
}

void TFastenerTableParams::SaveTo(TXmlNode node) const {
  node.NodesClear();
  ParamsWriteFloat(node, "CellWidth", CellWidth);
  ParamsWriteFloat(node, "CellHeight", CellHeight);
}

} // namespace orv
