// Drawing-creation settings as a whole: the settings sets, the set list,
// the process-wide settings object with its modes, and the file
// "CreateDrawings.xml" in the document-settings folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawings/core/Drawings.Params.Groups.h"
#include "drawings/core/Drawings.Params.Symbols.h"
#include "drawings/core/Drawings.Params.Xml.h"

namespace orv {

// The version the settings file is written with.
constexpr int32_t CreateDrawingsVersion = 9;
// The name of a set read without one.
extern const char* const DefaultSetName; // "Стандартная"

// One named settings set: element "CreateDrawingsSet".
class TCreateDrawingsParamsSet {
public:
  TCreateDrawingsParamsSet();
  ~TCreateDrawingsParamsSet();
  TCreateDrawingsParamsSet(const TCreateDrawingsParamsSet&) = delete;
  TCreateDrawingsParamsSet& operator=(const TCreateDrawingsParamsSet&) = delete;

  TCrDrawingShtamp& Shtamp() { return *FShtamp; }
  const TCrDrawingShtamp& Shtamp() const { return *FShtamp; }
  TCreateDrawingsParamsDrawing& Drawing() { return *FDrawing; }
  const TCreateDrawingsParamsDrawing& Drawing() const { return *FDrawing; }
  TCrDrawingParAssembly& Assembly() { return *FAssembly; }
  const TCrDrawingParAssembly& Assembly() const { return *FAssembly; }
  TCrDrawingParSpecif& Specif() { return *FSpecif; }
  const TCrDrawingParSpecif& Specif() const { return *FSpecif; }

  std::string Name;
  bool SaveToLibrary = false;
  bool AddHiddenObjects = false; // run-time, never stored

  // readVersion is the "Version" of the settings file being read: below 9
  // the name comes from "SetName" and the drawing group again from
  // "MainParams", its advanced part from the set's own "AdvancedParams".
  void LoadFrom(TXmlNode node, int32_t readVersion = CreateDrawingsVersion);
  void SaveTo(TXmlNode node) const;
  void SetPreviewParams(TDrawingMode mode);

private:
  std::unique_ptr<TCrDrawingShtamp> FShtamp;
  std::unique_ptr<TCreateDrawingsParamsDrawing> FDrawing;
  std::unique_ptr<TCrDrawingParAssembly> FAssembly;
  std::unique_ptr<TCrDrawingParSpecif> FSpecif;
};

// The named sets, element "CreateDrawingsSets".
class TCreateDrawingsParamsSetList {
public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TCreateDrawingsParamsSet* Items(int32_t index) const;
  TCreateDrawingsParamsSet* Add();
  void Clear() { FItems.clear(); }

  int32_t ActiveSetIndex() const { return FActiveSetIndex; }
  void SetActiveSetIndex(int32_t value) { FActiveSetIndex = value; }
  // The set in use; an index outside the list is reset to 0 first. Nil
  // only for an empty list.
  TCreateDrawingsParamsSet* ActiveSet();
  // The first set of exactly that name becomes active; no match changes
  // nothing.
  void SetIndexByName(const std::string& setName);
  // Every set's name in list order (list is cleared first).
  void GetSetList(std::vector<std::string>& list) const;
  // Appends an exact copy of the active set (name included) and makes it
  // active.
  void CloneActiveParams();
  // Deletes the active set; the index moves back by one, not below 0.
  void DeleteActiveParams();

  void LoadFrom(TXmlNode node, int32_t readVersion = CreateDrawingsVersion);
  void SaveTo(TXmlNode node) const;

private:
  std::vector<std::unique_ptr<TCreateDrawingsParamsSet>> FItems;
  int32_t FActiveSetIndex = 0;
};

// Everything the user sets about making drawings and specifications.
class TCreateDrawingsParams {
public:
  static constexpr const char* RootName = "Orvel_Create_Drawings";
  static constexpr const char* FileName = "CreateDrawings.xml";

  TCreateDrawingsParams();
  ~TCreateDrawingsParams();
  TCreateDrawingsParams(const TCreateDrawingsParams&) = delete;
  TCreateDrawingsParams& operator=(const TCreateDrawingsParams&) = delete;

  int32_t ReadVersion() const { return FReadVersion; }
  TCreateDrawingsParamsSetList& ParamsSetList() { return FParamsSetList; }
  TOvFastSymbols& FastSymbols() { return *FFastSymbols; }
  TOvCutSymbols& CutSymbols() { return *FCutSymbols; }
  TSchemeAssemblyParams& SchemeAssembly() { return *FSchemeAssembly; }
  TFastenerTableParams& FastenerTable() { return *FFastenerTable; }
  TCreateDrawingsParamsSet& PreviewSet() { return *FPreviewSet; }
  TCreateDrawingsParamsSet& ContourEditorSet() { return *FContourEditorSet; }
  TCreateDrawingsParamsSet& SpecifProjectSet() { return *FSpecifProjectSet; }

  TDrawingMode Mode() const { return FMode; }
  // dmPreview takes the edge-band line type of the user's active set into
  // the preview set.
  void SetMode(TDrawingMode value);
  // The preset set of the mode, else the list's active set.
  TCreateDrawingsParamsSet* ActiveSet();

  // The default file "CreateDrawings.xml" of the document-settings folder.
  static std::string DefaultFileName();
  // Path empty: the default file. A missing or empty file gives every
  // default silently; a file that does not read (malformed, cut off,
  // unreadable) gives them with one message, and the next save over it
  // first keeps it as "<file>.bak".
  void LoadFromFile(const std::string& path = std::string());
  // Strict: false (and the reason in error) when the file is missing or
  // does not read; the object is then unchanged.
  bool TryLoadFromFile(const std::string& path, std::string* error = nullptr);
  // Written atomically in readable form; errors reach the caller.
  void SaveToFile(const std::string& path = std::string());
  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

  // The active set's forms of the building blocks.
  double GetMstbDrawing(double maxGabarit);
  double GetAutoWidth(double value);
  std::string GetShortNameExt(const std::string& fullFastName, bool dot);
  std::string GetShortName(const TOvHoleSymbol& symbol);

  bool MakeForSelected = false;
  // Products in the order; 1 unless the delivery list says otherwise.
  int32_t CountInZakaz = 1;

private:
  int32_t FReadVersion = CreateDrawingsVersion;
  TCreateDrawingsParamsSetList FParamsSetList;
  std::unique_ptr<TOvFastSymbols> FFastSymbols;
  std::unique_ptr<TOvCutSymbols> FCutSymbols;
  std::unique_ptr<TSchemeAssemblyParams> FSchemeAssembly;
  std::unique_ptr<TFastenerTableParams> FFastenerTable;
  TDrawingMode FMode = dmDefault;
  std::unique_ptr<TCreateDrawingsParamsSet> FPreviewSet;
  std::unique_ptr<TCreateDrawingsParamsSet> FContourEditorSet;
  std::unique_ptr<TCreateDrawingsParamsSet> FSpecifProjectSet;
  // A file that did not read, kept as ".bak" before the first save over it.
  std::string FDamagedFile;
};

// The process-wide settings: made, registered and then loaded from path
// (the default file when empty) on the first call; a path given later is
// ignored.
TCreateDrawingsParams* DrawingsParams(const std::string& path = std::string());
// The registered instance, nil when there is none (made by nobody).
TCreateDrawingsParams* DrawingsParamsInstance();
// Frees the process-wide settings without saving them.
void FreeDrawingsParams();
// Loads a chosen settings file (a ".pdrw") into a fresh object and makes it
// the process-wide settings only when it read; false (with the reason in
// error) leaves the settings in use as they were.
bool LoadDrawingsParamsFrom(const std::string& path, std::string* error = nullptr);

// Where the message about a settings file that did not read goes; the
// default shows it in a message box. Returns the previous handler.
using TDrawingsParamsReporter = std::function<void(const std::string& message)>;
TDrawingsParamsReporter SetDrawingsParamsReporter(TDrawingsParamsReporter reporter);

} // namespace orv
