// What the main window of the label program keeps and does, without the
// window: the parameter list and the record grid, the label data files
// ".tvl", the record and parameter commands, the settings file
// "TavloSettings.xml", the command texts a host hands over (and their log
// "BarcodeParamsLog.txt") and the data walk that turns the grid's rows and
// copy counts into the labels the print report consumes.
//
// ".tvl": lines ended by CR LF in the ANSI code page (read: a UTF-8 or
// UTF-16 byte-order mark decides, else the ANSI code page). Line 1 holds the
// data parameters' names, each followed by TAB, then "TVLCopies" and TAB;
// every further line one record: its values and its copy count, each
// followed by TAB. On reading the names may come in any order, "TVLCopies"
// anywhere or not at all.
//
// The window fills the seams: loading a template, the print action,
// ending the program, following the walk's focus, the display order of its
// sorted and filtered view.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "tavlo/TavloGrid.h"
#include "tavlo/UN_TavloClass.h"

namespace orv::tavlo {

class ETavloError : public Exception {
public:
  using Exception::Exception;
};

constexpr const char* SettingsFileName = "TavloSettings.xml";
constexpr const char* HandOverLogName = "BarcodeParamsLog.txt";
constexpr const char* DefaultTemplateName = "TavliShab.tv";
constexpr const char* CopiesFieldName = "TVLCopies";
constexpr const char* PrintDateName = "Дата печати";
constexpr int HandOverLogMaxLines = 1000;

// An entry of the list "Параметры": the mark is the kind (TagData,
// TagConstant, TagComplex, TagFixed for the print date).
struct TListEntry {
  std::string Name;
  int32_t Mark = TagData;
};

// The "DesignParam" values of the settings.
struct TDesignParams {
  int32_t ScaleIndex = 2;
  int32_t GridStepIndex = 2;
  int32_t Width = 0; // 0: the window keeps its size
  int32_t Height = 0;
  int32_t WindowState = 0; // 0 normal, 1 minimised, 2 maximised
  std::string ExportCSVSetting;
};

// Which commands are enabled.
struct TActionStates {
  bool SaveData = false;
  bool DeleteRecord = false;
  bool CopyRecord = false;
  bool PasteRecord = false;
  bool RemoveDuplicates = false;
  bool CheckData = false;
  bool EditData = false;
};

// The settings folder: the user's application-data folder + "Orvel8/",
// created when missing.
std::string TavloSettingsFolder();

class TTavloMain {
public:
  // exePath: the program folder (no trailing separator); appData: the
  // settings folder (with one).
  TTavloMain(std::string exePath, std::string appData);
  TTavloMain(const TTavloMain&) = delete;
  TTavloMain& operator=(const TTavloMain&) = delete;

  TParamList& Params() { return FParams; }
  TTavloGrid& Grid() { return FGrid; }
  const TTavloGrid& Grid() const { return FGrid; }
  const std::vector<TListEntry>& ListEntries() const { return FListEntries; }
  const std::string& ExePath() const { return FExePath; }
  const std::string& AppData() const { return FAppData; }
  const std::string& DataFile() const { return FDataFile; }
  std::string& ShablonFile() { return FShablonFile; }
  TDesignParams& Design() { return FDesign; }

  // ---- seams the window fills
  std::function<bool(const std::string& path)> OnLoadTemplate;
  std::function<void()> OnNewTemplate;
  std::function<void()> OnPrint; // the print action
  std::function<void()> OnTerminate;
  std::function<void()> OnChanged; // records or columns changed
  std::function<void(bool)> OnMoveDataChanged;
  std::function<void(int32_t displayRow)> OnFocusRow;
  std::function<void()> OnFilterChanged;
  // The records in the order the user sees them; empty: the grid's own.
  std::function<std::vector<int32_t>()> DisplayOrder;
  // Reads a file; nullopt when it does not exist. Empty: from the disk.
  std::function<std::optional<std::vector<uint8_t>>(const std::string&)> ReadFile;

  // ---- data files
  // Nothing happens (false) when the file does not exist; a file without
  // any line leaves the grid empty and says so.
  bool LoadDataFile(const std::string& path);
  // Raises ETavloError for a file without any line.
  void LoadDataBytes(const std::vector<uint8_t>& bytes);
  std::string DataText() const;               // UTF-8
  std::vector<uint8_t> DataFileBytes() const; // ANSI code page, CR LF
  void SaveDataFile(const std::string& path) const;
  void ClearData();
  void AddDataColumn(const std::string& name);
  void LoadStandardParams();
  void SetMoveData(bool value);
  bool MoveData() const { return FMoveData; }

  // ---- records (record indexes)
  int32_t AddNewRecord();
  void CopyRecords(const std::vector<int32_t>& records);
  void PasteRecords(int32_t position);
  const std::vector<std::string>& BufferRecord() const { return FBufferRecord; }
  // Ask first ("Вопрос", Yes/No); true when deleted.
  bool DeleteRecords(std::vector<int32_t> records);
  bool DeleteAll();
  void RemoveDuplicates();
  bool EditData() const { return FEditData; }
  void SetEditData(bool v) { FEditData = v; }

  // ---- the data parameters of the list "Параметры"
  bool AddParameter(const std::string& name);
  bool RenameParameter(const std::string& oldName, const std::string& newName);
  bool DeleteParameter(const std::string& name); // asks first
  // The constant (visible or as from the settings) and composite columns
  // and entries made again from the parameter list.
  void RebuildConstantColumns(bool visible);
  void RebuildComplexColumns();
  void ArrangeColumns() { FGrid.ArrangeColumns(); }
  // The names the designer offers: the entries of "Параметры" in order.
  std::vector<std::string> DesignerParams() const;

  // ---- counters and commands
  int32_t VisibleRecordCount() const;
  std::string RecordsCounterText() const;
  std::string ParamsCounterText() const;
  TActionStates ActionStates() const;

  // ---- settings
  std::string SettingsFile() const { return FAppData + SettingsFileName; }
  // A file that does not parse is kept as "TavloSettings.xml.bak", the user
  // is told, and the defaults stay.
  void ReadSettings();
  // Raises EXmlError when the text does not parse.
  void ReadSettingsText(const std::string& xml);
  std::string SettingsText() const;
  void WriteSettings() const;

  // ---- command texts
  void ProcessCommandText(const std::string& text);
  void ApplyFilterText(const std::string& text);
  void WriteHandOverLog(const std::string& text) const;
  std::string HandOverLogFile() const { return FAppData + HandOverLogName; }
  int32_t NumStart = 0;
  int32_t CountPrint = 0;
  bool SilentMode = false;

  // ---- the data walk of the label data set "Параметры"
  void dsDataFirst();
  void dsDataNext();
  void dsDataPrior();
  bool dsDataCheckEOF();
  int32_t CopiesPrinting = 0;
  bool FDSIsEOF = false;
  int32_t FocusRow() const { return FFocusRow; }
  // The whole walk: fn for every label, with its record.
  void ForEachLabel(const std::function<void(int32_t record)>& fn);

private:
  std::vector<int32_t> Rows() const;
  void Focus(int32_t displayRow, const std::vector<int32_t>& rows);
  int32_t RecordCopies(int32_t record) const;
  void Changed();
  void AddListEntry(const std::string& name, int32_t mark);
  void RemoveListEntries(int32_t mark);
  void ReadRange(std::string s);

  std::string FExePath;
  std::string FAppData;
  TParamList FParams;
  TTavloGrid FGrid;
  std::vector<TListEntry> FListEntries;
  std::vector<std::string> FBufferRecord;
  std::string FDataFile;
  std::string FShablonFile;
  TDesignParams FDesign;
  bool FMoveData = true;
  bool FEditData = false;
  int32_t FFocusRow = 0;
  bool FRanPastEnd = false;
};

} // namespace orv::tavlo
