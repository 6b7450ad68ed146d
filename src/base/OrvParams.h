// The settings object of the programs: one process-wide TOvParams, stored as
// "Settings.xml" in the settings folder. Its groups are the sections of the
// file; sections of other programs sharing the file are kept on saving.
//
// "Settings.xml": root "Settings", indented, every value written on every
// save. Sections are written in the order "Main", "Furniture", "Paths",
// "Set3D", "Colors", "Lines", "Text", "Drawings", "FurnPositions",
// "Dialogs", "ClipboardPasteParams", "SaveToLinesParams",
// "PrintModelParams", "ModelTree", "FormData", and read in the order "Main",
// "Paths", "Set3D", "Colors", "Furniture", "Lines", ... (the rest as
// written). A missing or unreadable file reads as every default; on the
// next save an unreadable one is kept as "Settings.xml.bak" first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/FurnOptions.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.GL.h"
#include "base/OrvParams.Mebel.h"
#include "base/OrvParams.Paths.h"
#include "formats/NativeXml.h"

namespace orv {

// The "Main" section.
class TOvParamsMain {
public:
  std::string ActiveLanguage;
  int32_t ListFilesMaxCount = 0;
  std::vector<std::string> ListOpenFiles;
  int32_t ListBLFMaxCount = 0;
  std::vector<std::string> ListOpenBLF;
  std::vector<std::string> ListLibraryWork;
  bool LibraryPreviewFile = false;
  int32_t LibraryPreviewFileAlign = 0;
  bool LibraryCopyFile = false;
  bool ActivateDockWindow = false;
  bool ClickOnMouseUp = false;
  int32_t AutoSaveTime = 0;
  bool MaterialNameWithArticul = false;
  bool DeleteAutoSaveFiles = false;
  bool CreateCopyLibraryOnRead = false; // in memory only
  uint8_t DigitsCount = 0;
  int32_t ExplorerViewStyle = 0;
  bool ModelTreePreview = false;
  int32_t ModelTreePreviewAlign = 0;
  bool OpenDialogPreview = false;
  int32_t CursorSize = 0;
  uint32_t CursorColor = 0;
  bool CheckForUpdates = false;

  void LoadFromXml(TXmlNode node);
  void SaveToXml(TXmlNode node) const;

  // Nothing for an empty name. With maxCount above 0 the name goes to the
  // top (an entry equal but for case is removed first); then the list is
  // cut to maxCount entries (0 or less empties it).
  static void AddFileToListExt(const std::string& fileName, std::vector<std::string>& list, int32_t maxCount);
  void AddFileToList(const std::string& fileName) { AddFileToListExt(fileName, ListOpenFiles, ListFilesMaxCount); }
  void AddBLFtoList(const std::string& fileName) { AddFileToListExt(fileName, ListOpenBLF, ListBLFMaxCount); }
  // Removes the first entry equal to the name but for case.
  bool DeleteFileInList(const std::string& fileName);
};

// Column widths of a grid: the first FixedCols columns are not stored.
struct TGridColumns {
  int32_t FixedCols = 0;
  std::vector<int32_t> Widths; // one per column
};

class TOvParams {
public:
  // Binds the object to the file (empty: to none) without reading it; the
  // creator calls Reload at once.
  TOvParams(const std::string& fileName, bool saveOnDestroy);
  // Saves when SaveOnDestroy is set and a file is bound (failures are
  // reported, never thrown).
  ~TOvParams();
  TOvParams(const TOvParams&) = delete;
  TOvParams& operator=(const TOvParams&) = delete;

  const std::string& FileName() const { return FFileName; }

  TOvParamsColors& Colors() { return *FColors; }
  TOvParamsGL& GLPar() { return *FParamsGL; }
  TOvParamsPaths& Paths() { return *FPaths; }
  std::shared_ptr<TOvParamsPaths> PathsInterface() const { return FPaths; }
  TOvParamsMebel& Mebel() { return *FMebel; }
  TOvParamsLines& Lines() { return *FLines; }
  TOvParamsText& Text() { return *FText; }
  TOvParamsMain& Main() { return *FMain; }
  TOvParamsDrawing& Drawing() { return *FDrawing; }
  TOvModelViewParams& ClipboardPasteParams() { return *FClipboardPasteParams; }
  TOvModelViewParams& SaveToLinesParams() { return *FSaveToLinesParams; }
  TOvModelViewParams& PrintModelParams() { return *FPrintModelParams; }
  TOvModelTreeOptions& ModelTree() { return *FModelTreeOptions; }
  TFurnPositionOptions& FurnPositions() { return FFurnPositions; }
  void SetFurnPositions(const TFurnPositionOptions& v) { FFurnPositions = v; }
  // The cut and edging document, created (and loaded from "CutEdge.xml"
  // beside the settings file) on first use.
  TCutEdgeDocument& CutEdgeDoc();
  bool HasCutEdgeDoc() const { return FCutEdgeDoc != nullptr; }

  // Reads the file (and reloads the cut and edging document when it exists).
  void Reload();
  // Writes the file, keeping the sections of other programs, then the cut
  // and edging document. A failed save keeps the old file and is reported
  // once per object; false then.
  bool SaveToIni();

  // The remembered forms and grids ("FormData").
  TXmlNode FormData() { return FFormData.Root(); }
  TXmlNode GetFormParams(const std::string& formClassName);
  void SaveWindowSize(const std::string& formClassName, const TFormPlacement& form);
  void LoadWindowSize(const std::string& formClassName, TFormPlacement& form);
  void SaveGridColumns(const TGridColumns& grid, const std::string& name);
  void LoadGridColumns(TGridColumns& grid, const std::string& name);

  // Starts a program (a bare name is looked for in the program folder) with
  // the file as one argument and the parameters after it, in the program
  // folder; a failure is shown as "Ошибка запуска файла %s: %s" and gives
  // false.
  bool RunApplication(const std::string& exeName, const std::string& fileName, const std::string& params);

  // The local notice by which running programs of the same user tell each
  // other that the settings changed: "Orvel8OptionsChanged-" + user id.
  const std::string& SettingsNotificationMessage() const { return FSettingsNotificationMessage; }

  // "CutEdge.xml" in the folder of the settings file; empty without a file.
  std::string CutEdgeFileName() const;

private:
  void LoadSettingsFile();
  void ReportSaveFailure(const std::string& reason);

  std::string FFileName;
  bool FSaveOnDestroy;
  std::unique_ptr<TOvParamsColors> FColors;
  std::unique_ptr<TOvParamsGL> FParamsGL;
  std::shared_ptr<TOvParamsPaths> FPaths;
  std::unique_ptr<TOvParamsMebel> FMebel;
  std::unique_ptr<TOvParamsLines> FLines;
  std::unique_ptr<TOvParamsText> FText;
  std::unique_ptr<TOvParamsMain> FMain;
  std::unique_ptr<TOvParamsDrawing> FDrawing;
  std::unique_ptr<TOvModelViewParams> FClipboardPasteParams, FSaveToLinesParams, FPrintModelParams;
  std::unique_ptr<TOvModelTreeOptions> FModelTreeOptions;
  TFurnPositionOptions FFurnPositions;
  TNativeXml FFormData{"FormData"};
  std::string FSettingsNotificationMessage;
  std::unique_ptr<TCutEdgeDocument> FCutEdgeDoc;
  bool FSaveFailureReported = false;
};

// The process-wide settings object (empty until a program part creates it).
TOvParams* OvParams();
// Creates the object for SettingsFolder() + "Settings.xml" with
// SaveOnDestroy, reads it and returns it, unless one exists; the returned
// holder frees (and so saves) it only when it created it.
class TOvParamsHolder {
public:
  TOvParamsHolder();
  ~TOvParamsHolder();
  TOvParamsHolder(const TOvParamsHolder&) = delete;
  TOvParamsHolder& operator=(const TOvParamsHolder&) = delete;
  TOvParams& Params() const { return *OvParams(); }
  bool Creator() const { return FOwned != nullptr; }

private:
  std::unique_ptr<TOvParams> FOwned;
};
// Sets the process-wide object (not owned); returns the previous one.
TOvParams* SetOvParams(TOvParams* params);

} // namespace orv
