/*
 * Reads, holds and writes the drawing settings and keeps one instance of them for the process. A
 * load parses the file into a scratch document and passes its root down from the settings object
 * to the set list and the sets, together with the version that selects current or former keys; a
 * save goes down the same path. ActiveSet() chooses by mode between three built-in sets and the
 * user's list, and the scale, width and short-name helpers work through it. Replacing or freeing
 * the instance invalidates pointers taken from it earlier.
 */
#include "drawings/core/Drawings.Params.Settings.h"

#include <filesystem>
#include <system_error>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "platform/Exceptions.h"

namespace orv {

// Serves twice for files below version 9: a set without "SetName" gets this name, and a file
// without "ActiveSet" searches for it, so with both keys missing the first such set becomes
// active.
const char* const DefaultSetName = "Стандартная";

// ---- one set ----

TCreateDrawingsParamsSet::TCreateDrawingsParamsSet()
    : FShtamp(std::make_unique<TCrDrawingShtamp>()), FDrawing(std::make_unique<TCreateDrawingsParamsDrawing>()),
      FAssembly(std::make_unique<TCrDrawingParAssembly>()), FSpecif(std::make_unique<TCrDrawingParSpecif>()) {}

TCreateDrawingsParamsSet::~TCreateDrawingsParamsSet() = default;

void TCreateDrawingsParamsSet::LoadFrom(TXmlNode node, int32_t readVersion) {
  SaveToLibrary = ParamsReadBool(node, "SaveToLibrary", false);
  Name = ParamsReadString(node, "Name", DefaultSetName);
  FShtamp->LoadFrom(node.NodeByName("Shtamp"));
  FDrawing->LoadFrom(node.NodeByName("Drawing"));
  FAssembly->LoadFrom(node.NodeByName("Assembly"));
  FSpecif->LoadFrom(node.NodeByName("Specification"));
  // Version 8 takes this branch, version 9 does not. The name is replaced even when "SetName" is
  // missing; it then becomes DefaultSetName, whatever "Name" held.
  if (readVersion < CreateDrawingsVersion) {
    // Older files: the name and the drawing parameters under their former
    // keys, which override what was read above.
    Name = ParamsReadString(node, "SetName", DefaultSetName);
    FDrawing->LoadFrom(node.NodeByName("MainParams"));
    // Comes after "MainParams" so that the values read here are the ones that stay.
    FDrawing->AdvParams().LoadFrom(node.NodeByName("AdvancedParams"));
  }
}

// Writes the current keys and none of the former ones, so a set read from an older file is
// converted by its next save.
void TCreateDrawingsParamsSet::SaveTo(TXmlNode node) const {
  node.NodesClear();
  ParamsWriteBool(node, "SaveToLibrary", SaveToLibrary);
  ParamsWriteString(node, "Name", Name);
  FShtamp->SaveTo(ParamsGroupForWrite(node, "Shtamp"));
  FDrawing->SaveTo(ParamsGroupForWrite(node, "Drawing"));
  FAssembly->SaveTo(ParamsGroupForWrite(node, "Assembly"));
  FSpecif->SaveTo(ParamsGroupForWrite(node, "Specification"));
}

// FAssembly takes no part and keeps the values it already has.
void TCreateDrawingsParamsSet::SetPreviewParams(TDrawingMode mode) {
  SaveToLibrary = false;
  FDrawing->SetPreviewParams(mode);
  FShtamp->SetPreviewParams(mode);
  FSpecif->SetPreviewParams(mode);
}

// ---- the set list ----

TCreateDrawingsParamsSet* TCreateDrawingsParamsSetList::Items(int32_t index) const {
  return index >= 0 && index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

// The list owns the set. The pointer survives later additions, because a growing vector moves the
// unique_ptrs and not the sets; deleting the set or reloading the list ends it.
TCreateDrawingsParamsSet* TCreateDrawingsParamsSetList::Add() {
  FItems.push_back(std::make_unique<TCreateDrawingsParamsSet>());
  return FItems.back().get();
}

TCreateDrawingsParamsSet* TCreateDrawingsParamsSetList::ActiveSet() {
  if (FItems.empty()) return nullptr;
  // Loading and SetActiveSetIndex store the index unchecked, so it is corrected here at first use:
  // with 2 sets and a stored index of 5 it becomes 0, and a later save writes 0.
  if (FActiveSetIndex < 0 || FActiveSetIndex >= Count()) FActiveSetIndex = 0;
  return FItems[static_cast<size_t>(FActiveSetIndex)].get();
}

void TCreateDrawingsParamsSetList::SetIndexByName(const std::string& setName) {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)]->Name == setName) {
      FActiveSetIndex = i;
      return;
    }
}

void TCreateDrawingsParamsSetList::GetSetList(std::vector<std::string>& list) const {
  list.clear();
  for (const auto& set : FItems)
    list.push_back(set->Name);
}

void TCreateDrawingsParamsSetList::CloneActiveParams() {
  TCreateDrawingsParamsSet* source = ActiveSet();
  if (!source) return;
  // The scratch document holds the set as the current version writes it.
  TNativeXml scratch("CreateDrawingsSet");
  source->SaveTo(scratch.Root());
  TCreateDrawingsParamsSet* copy = Add();
  FActiveSetIndex = Count() - 1;
  // The version must match what SaveTo wrote: an older one would look for "SetName", find none and
  // rename the copy to DefaultSetName.
  copy->LoadFrom(scratch.Root(), CreateDrawingsVersion);
  // Copied by hand because the scratch document does not carry it.
  copy->AddHiddenObjects = source->AddHiddenObjects;
}

void TCreateDrawingsParamsSetList::DeleteActiveParams() {
  // Besides testing for an empty list, this call brings the index into range, which the erase
  // below depends on.
  if (!ActiveSet()) return;
  FItems.erase(FItems.begin() + FActiveSetIndex);
  // With three sets, index 2 becomes 1, while index 0 stays and the former second set becomes
  // active. Deleting the sole set leaves an empty list.
  if (FActiveSetIndex > 0) --FActiveSetIndex;
}

void TCreateDrawingsParamsSetList::LoadFrom(TXmlNode node, int32_t readVersion) {
  FItems.clear();
  FActiveSetIndex = ParamsReadInteger(node, "ActiveSetIndex", 0);
  for (const TXmlNode& child : node.Children())
    if (child.Name() == "CreateDrawingsSet") Add()->LoadFrom(child, readVersion);
  // A file without sets still yields one, filled with defaults from an empty element, so
  // ActiveSet() has a set to return after a load.
  if (FItems.empty()) {
    TNativeXml empty("CreateDrawingsSet");
    Add()->LoadFrom(empty.Root(), CreateDrawingsVersion);
  }
}

// Adds to the node without clearing it, so the caller must pass a fresh element, as
// TCreateDrawingsParams::SaveTo does.
void TCreateDrawingsParamsSetList::SaveTo(TXmlNode node) const {
  for (const auto& set : FItems)
    set->SaveTo(node.NodeNew("CreateDrawingsSet"));
  ParamsWriteInteger(node, "ActiveSetIndex", FActiveSetIndex);
}

// ---- the settings object ----

namespace {

TCreateDrawingsParams* GInstance = nullptr;

void DefaultReporter(const std::string& message) {
  TDialogs::ErrBox(message);
}

// The handler is built on the first call, so it also exists for a static initialiser of another
// unit that runs before the statics here.
TDrawingsParamsReporter& Reporter() {
  static TDrawingsParamsReporter reporter = DefaultReporter;
  return reporter;
}

std::string ResolvePath(const std::string& path) {
  return path.empty() ? TCreateDrawingsParams::DefaultFileName() : path;
}

} // namespace

// An empty handler restores the default one, so Reporter() holds something callable at all times.
TDrawingsParamsReporter SetDrawingsParamsReporter(TDrawingsParamsReporter reporter) {
  TDrawingsParamsReporter previous = Reporter();
  Reporter() = reporter ? std::move(reporter) : TDrawingsParamsReporter(DefaultReporter);
  return previous;
}

TCreateDrawingsParams::TCreateDrawingsParams()
    : FFastSymbols(std::make_unique<TOvFastSymbols>()), FCutSymbols(std::make_unique<TOvCutSymbols>()),
      FSchemeAssembly(std::make_unique<TSchemeAssemblyParams>()),
      FFastenerTable(std::make_unique<TFastenerTableParams>()),
      FPreviewSet(std::make_unique<TCreateDrawingsParamsSet>()),
      FContourEditorSet(std::make_unique<TCreateDrawingsParamsSet>()),
      FSpecifProjectSet(std::make_unique<TCreateDrawingsParamsSet>()) {
  // The three built-in sets are filled here because neither LoadFrom nor SaveTo touches them.
  FPreviewSet->SetPreviewParams(dmPreview);
  FContourEditorSet->SetPreviewParams(dmContourEditor);
  FSpecifProjectSet->SetPreviewParams(dmSpecifProject);
}

TCreateDrawingsParams::~TCreateDrawingsParams() = default;

void TCreateDrawingsParams::SetMode(TDrawingMode value) {
  FMode = value;
  // The list is asked directly: FMode is already dmPreview, so this object's ActiveSet() would
  // return the preview set itself. The value is copied at the switch, and later edits of the
  // user's set reach the preview with the next SetMode(dmPreview).
  if (value == dmPreview)
    if (TCreateDrawingsParamsSet* user = FParamsSetList.ActiveSet())
      FPreviewSet->Drawing().AdvParams().ButtsLineType = user->Drawing().AdvParams().ButtsLineType;
}

TCreateDrawingsParamsSet* TCreateDrawingsParams::ActiveSet() {
  switch (FMode) {
  case dmPreview: return FPreviewSet.get();
  case dmContourEditor: return FContourEditorSet.get();
  case dmSpecifProject: return FSpecifProjectSet.get();
  default: return FParamsSetList.ActiveSet();
  }
}

std::string TCreateDrawingsParams::DefaultFileName() {
  std::string folder;
  if (TOvParams* p = OvParams()) folder = p->Paths().DocSet();
  // Without a folder the bare file name is returned, which resolves against the current directory.
  if (folder.empty()) return FileName;
  return (std::filesystem::path(folder) / FileName).string();
}

bool TCreateDrawingsParams::TryLoadFromFile(const std::string& path, std::string* error) {
  const std::string file = ResolvePath(path);
  TNativeXml doc(RootName);
  try {
    doc.LoadFromFile(file);
  } catch (const EXmlError& e) {
    if (error) *error = e.what();
    return false;
  } catch (const EStreamError& e) {
    if (error) *error = e.what();
    return false;
  }
  // Runs after the whole file has parsed, so a failed read has not touched any setting.
  LoadFrom(doc.Root());
  FDamagedFile.clear();
  return true;
}

void TCreateDrawingsParams::LoadFromFile(const std::string& path) {
  const std::string file = ResolvePath(path);
  TNativeXml doc(RootName);
  std::error_code ec;
  const bool exists = std::filesystem::exists(file, ec);
  // When the size cannot be determined, file_size returns a value other than 0, so the file goes
  // on to the read below and a failure there is reported.
  const bool empty = exists && std::filesystem::is_regular_file(file, ec) && std::filesystem::file_size(file, ec) == 0;
  FDamagedFile.clear();
  if (exists && !empty) {
    try {
      doc.LoadFromFile(file);
    } catch (const Exception& e) {
      // Read errors lead to the defaults; other exceptions pass on to the caller.
      if (!dynamic_cast<const EXmlError*>(&e) && !dynamic_cast<const EStreamError*>(&e)) throw;
      // All sets of that file would be lost with the next save: say so,
      // and keep the file for the user before anything is written over it.
      doc.Clear();
      // With an empty root again, LoadFrom below finds no keys and fills in the defaults.
      doc.SetRootName(RootName);
      FDamagedFile = file;
      Reporter()(TranslateFmt("Не удалось прочитать файл настроек %s; используются настройки по умолчанию", {file}));
    }
  }
  LoadFrom(doc.Root());
}

void TCreateDrawingsParams::SaveToFile(const std::string& path) {
  const std::string file = ResolvePath(path);
  TNativeXml doc(RootName);
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  SaveTo(doc.Root());
  if (!FDamagedFile.empty() && FDamagedFile == file) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
      std::filesystem::copy_file(file, file + ".bak", std::filesystem::copy_options::overwrite_existing, ec);
      // Thrown before anything is written, with FDamagedFile still set, so the next save tries the
      // copy again.
      if (ec) throw EXmlError(TranslateFmt("Не удалось сохранить копию файла %s", {file}));
    }
    // Cleared after the copy; otherwise a second save would replace the ".bak" with the settings
    // written by the first.
    FDamagedFile.clear();
  }
  doc.SaveToFile(file);
}

void TCreateDrawingsParams::LoadFrom(TXmlNode node) {
  // A root without "Version" counts as current, so an empty document stays out of the branches for
  // former keys.
  FReadVersion = ParamsReadInteger(node, "Version", CreateDrawingsVersion);
  FParamsSetList.LoadFrom(node.NodeByName("CreateDrawingsSets"), FReadVersion);
  // Has to follow the loading of the list, since it searches the names just read.
  if (FReadVersion < CreateDrawingsVersion)
    FParamsSetList.SetIndexByName(ParamsReadString(node, "ActiveSet", DefaultSetName));
  FFastSymbols->LoadFrom(node.NodeByName("FastSymbols"));
  FCutSymbols->LoadFrom(node.NodeByName("CutSymbols"));
  FSchemeAssembly->LoadFrom(node.NodeByName("SchemeAssembly"));
  FFastenerTable->LoadFrom(node.NodeByName("FastenerTable"));
}

// Writes the current version even if FReadVersion is older, which matches the keys the sets are
// written with.
void TCreateDrawingsParams::SaveTo(TXmlNode node) const {
  node.NodesClear();
  ParamsWriteInteger(node, "Version", CreateDrawingsVersion);
  FParamsSetList.SaveTo(node.NodeNew("CreateDrawingsSets"));
  FFastSymbols->SaveTo(node.NodeNew("FastSymbols"));
  FCutSymbols->SaveTo(node.NodeNew("CutSymbols"));
  FSchemeAssembly->SaveTo(node.NodeNew("SchemeAssembly"));
  FFastenerTable->SaveTo(node.NodeNew("FastenerTable"));
}

// The set is nil when the mode has no built-in set and the user's list is empty; the scale is then
// 1.
double TCreateDrawingsParams::GetMstbDrawing(double maxGabarit) {
  TCreateDrawingsParamsSet* set = ActiveSet();
  return set ? set->Drawing().GetMstbDrawing(maxGabarit) : 1;
}

double TCreateDrawingsParams::GetAutoWidth(double value) {
  TCreateDrawingsParamsSet* set = ActiveSet();
  return TOutInfoFormat::GetAutoWidth(value, set && set->Shtamp().NeedWriteToFormat());
}

std::string TCreateDrawingsParams::GetShortNameExt(const std::string& fullFastName, bool dot) {
  TCreateDrawingsParamsSet* set = ActiveSet();
  // Without a set, names are cut to 3 characters, the same fallback as in GetShortName.
  return TOvHoleSymbol::GetShortNameExt(fullFastName, dot, set ? set->Drawing().AdvParams().SizesHolesInfoCountSym : 3);
}

std::string TCreateDrawingsParams::GetShortName(const TOvHoleSymbol& symbol) {
  TCreateDrawingsParamsSet* set = ActiveSet();
  return symbol.GetShortName(set ? set->Drawing().AdvParams().SizesHolesInfoCountSym : 3);
}

// ---- the process-wide instance ----

TCreateDrawingsParams* DrawingsParams(const std::string& path) {
  if (!GInstance) {
    // Registered before it is loaded: readers may ask for it.
    GInstance = new TCreateDrawingsParams();
    GInstance->LoadFromFile(path);
  }
  return GInstance;
}

TCreateDrawingsParams* DrawingsParamsInstance() {
  return GInstance;
}

void FreeDrawingsParams() {
  TCreateDrawingsParams* instance = GInstance;
  // Unregistered before deletion, so code running in the destructor finds no instance. A second
  // call deletes a null pointer, which does nothing.
  GInstance = nullptr;
  delete instance;
}

bool LoadDrawingsParamsFrom(const std::string& path, std::string* error) {
  auto fresh = std::make_unique<TCreateDrawingsParams>();
  if (!fresh->TryLoadFromFile(path, error)) return false;
  if (GInstance) {
    // These two values are not in the file, so they are carried over by hand. The mode is not: the
    // new object starts in dmDefault.
    fresh->MakeForSelected = GInstance->MakeForSelected;
    fresh->CountInZakaz = GInstance->CountInZakaz;
  }
  FreeDrawingsParams();
  GInstance = fresh.release();
  return true;
}

namespace {
// Its destructor runs with the other statics at program exit and frees the instance without
// saving.
struct TDrawingsParamsFinalizer {
  ~TDrawingsParamsFinalizer() { FreeDrawingsParams(); }
} GFinalizer;
} // namespace

} // namespace orv
