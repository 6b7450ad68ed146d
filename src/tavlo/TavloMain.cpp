/*
 * Loads tab-separated data into the grid and the parameter list, edits both together, and walks
 * the records label by label. A data column lives in three places, the grid, the parameter list
 * and FListEntries, tied by column identifier and name, so adding, renaming or removing one must
 * touch all three. Edits end in Changed, which tells the host. The walk runs dsDataFirst, then
 * dsDataCheckEOF and dsDataNext in turn, sharing the focus row, the copies left and the range in
 * NumStart and CountPrint.
 */
#include "tavlo/TavloMain.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "platform/UserFolders.h"
#include "tavlo/TavloText.h"

namespace orv::tavlo {

namespace fs = std::filesystem;

namespace {

bool AskYesNo(const std::string& msg) {
  TMessageRequest next;
  next.MessageCaption = "Вопрос";
  return TDialogs::MsgDlgYesNo(msg, mtConfirmation);
}

void ShowError(const std::string& msg) {
  TMessageRequest next;
  next.MessageCaption = "Ошибка";
  TDialogs::ErrBox(msg);
}

// Counts UTF-16 units, not bytes: a four-letter Cyrillic word gives 4 although it takes 8 bytes in
// UTF-8.
int32_t CharCount(const std::string& utf8) {
  return static_cast<int32_t>(Utf8ToUtf16(utf8).size());
}

// The text of a data file: a UTF-8 or UTF-16 byte-order mark decides, else
// the ANSI code page.
std::string DecodeDataBytes(const std::vector<uint8_t>& b) {
  const size_t n = b.size();
  if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
    return Utf16ToUtf8(Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(b.data()) + 3, n - 3)));
  if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF))) {
    const bool little = b[0] == 0xFF;
    std::u16string s;
    s.reserve((n - 2) / 2);
    // Bytes 41 00 after a little-endian mark give 0x0041, "A". An odd byte at the end has no
    // partner and is dropped.
    for (size_t i = 2; i + 1 < n; i += 2)
      s.push_back(little ? static_cast<char16_t>(b[i] | (b[i + 1] << 8))
                         : static_cast<char16_t>((b[i] << 8) | b[i + 1]));
    return Utf16ToUtf8(s);
  }
  return AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(b.data()), n));
}

// The names of the standard data columns, in their order.
std::vector<std::string> StandardParamNames() {
  std::vector<std::string> names = {
      "Номер заказа", "Наименование", "Обозначение изделия", "Номер позиции", "Позиция", "Материал",
      "Длина",        "Ширина",       "Длина детали",        "Ширина детали", "Кол-во"};
  // Gives twelve names, three for each edge in turn, such as "Кромка L1 наим.".
  for (const char* edge : {"L1", "W1", "L2", "W2"})
    for (const char* what : {"наим.", "обозн.", "толщ."})
      names.push_back(std::string("Кромка ") + edge + " " + what);
  for (const char* n :
       {"Доп. список", "Паз", "См.черт.", "Длина обрезка", "Ширина обрезка", "Код материала", "№", "Кол. бирок",
        "Кол. панелей", "Номер карты", "Повернута", "Имя модели", "Артикул модели", "Контур"})
    names.push_back(n);
  return names;
}

} // namespace

std::string TavloSettingsFolder() {
  const std::string folder = GetSpecialFolder(CSIDL_APPDATA) + "Orvel8/";
  std::error_code ec;
  // The folder is made on every call if need be; a failure is not reported here, and the path is
  // returned all the same.
  fs::create_directories(folder, ec);
  return folder;
}

// The grid and the parameter list refer to each other: the grid takes constants and composites
// from the list, and the list reads cells back through the captured this. The fixed columns have
// to exist before any data is loaded, because AddDataColumn asks for the copies column's
// identifier. Of the three, just the print date is listed as a parameter.
TTavloMain::TTavloMain(std::string exePath, std::string appData)
    : FExePath(std::move(exePath)), FAppData(std::move(appData)) {
  FParams.SetCellReader([this](int32_t column, int32_t record) { return FGrid.CellText(column, record); });
  FGrid.SetParams(&FParams);
  FGrid.CreateFixedColumns();
  AddListEntry(PrintDateName, TagFixed);
}

void TTavloMain::Changed() {
  if (OnChanged) OnChanged();
}

// The mark is the tag of the matching columns, so RemoveListEntries can drop one whole kind before
// it is built again.
void TTavloMain::AddListEntry(const std::string& name, int32_t mark) {
  FListEntries.push_back({name, mark});
}

void TTavloMain::RemoveListEntries(int32_t mark) {
  FListEntries.erase(
      std::remove_if(FListEntries.begin(), FListEntries.end(), [mark](const TListEntry& e) { return e.Mark == mark; }),
      FListEntries.end());
}

// ---- data files

void TTavloMain::ClearData() {
  // Copied lines hold fields by their place in the data list, which is about to go.
  FBufferRecord.clear();
  RemoveListEntries(TagData);
  FGrid.ClearRecords();
  // The identifiers are gathered first, as RemoveColumn erases from the very vector being looped
  // over.
  std::vector<int32_t> dataColumns;
  for (const TGridColumn& c : FGrid.Columns())
    if (c.Tag == TagData) dataColumns.push_back(c.Id);
  for (int32_t id : dataColumns)
    FGrid.RemoveColumn(id);
  FParams.ClearDataList();
  FFocusRow = 0;
}

void TTavloMain::AddDataColumn(const std::string& name) {
  // The copies name is bound to the fixed copies column, with no new grid column and no list
  // entry.
  if (name == CopiesFieldName) {
    FParams.AddParam(std::make_unique<TDataParam>(name, FGrid.CopiesColumn()));
    return;
  }
  const int32_t id = FGrid.AddColumn(name, TColumnKind::ckData, TagData, 60);
  FParams.AddParam(std::make_unique<TDataParam>(name, id));
  AddListEntry(name, TagData);
}

void TTavloMain::LoadStandardParams() {
  ClearData();
  for (const std::string& n : StandardParamNames())
    AddDataColumn(n);
  ArrangeColumns();
  Changed();
}

bool TTavloMain::LoadDataFile(const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes;
  // A ReadFile hook, when set, replaces the disk entirely; if it returns nothing, the load ends
  // without a message and the present data stays.
  if (ReadFile) {
    bytes = ReadFile(path);
  } else {
    std::error_code ec;
    if (!path.empty() && fs::is_regular_file(path, ec)) {
      try {
        bytes = ReadFileBytes(path);
      } catch (const std::exception& e) {
        ShowError("Не удалось прочитать файл данных " + path + ": " + e.what());
        return false;
      }
    }
  }
  if (!bytes) return false;
  FDataFile = path;
  try {
    LoadDataBytes(*bytes);
  } catch (const ETavloError&) {
    // LoadDataBytes had already cleared the old data before it threw, so the host must still be
    // told of the change.
    ShowError("Файл данных " + path + " пуст: в нём нет ни одной строки.");
    Changed();
    return false;
  }
  return true;
}

// Replaces all data with the lines of the file, the first of which names the columns. Throws
// ETavloError when there is no line at all, by which time the old data is gone.
void TTavloMain::LoadDataBytes(const std::vector<uint8_t>& bytes) {
  ClearData();
  const std::vector<std::string> lines = SplitLines(DecodeDataBytes(bytes));
  if (lines.empty()) throw ETavloError("no lines");
  // The header: a data parameter for every name not seen before; nullptr
  // marks a skipped position.
  const std::vector<std::string> names = SplitTabs(lines[0]);
  // Runs parallel to the header: for A, B, A the third entry is nullptr, and the fields under it
  // are passed over.
  std::vector<TDataParam*> byPosition;
  for (const std::string& name : names) {
    if (FParams.ParamByNameExists(name)) {
      byPosition.push_back(nullptr);
      continue;
    }
    AddDataColumn(name);
    byPosition.push_back(FParams.DataList().back());
  }
  std::map<int32_t, int32_t> longest; // column id -> characters
  for (size_t li = 1; li < lines.size(); ++li) {
    const std::vector<std::string> fields = SplitTabs(lines[li]);
    // A line with more fields than the header is dropped whole, which also keeps byPosition[p] in
    // range. A shorter line is accepted, and its missing fields read as empty.
    if (fields.size() > names.size()) continue;
    TGridRecord record;
    // Gathers the data texts but not the copies, so a line with nothing but a copy count is
    // skipped as blank.
    std::string joined;
    for (size_t p = 0; p < fields.size(); ++p) {
      TDataParam* param = byPosition[p];
      if (!param) continue;
      if (param->Column() == FGrid.CopiesColumn()) {
        record.Copies = StrToIntDef(fields[p], 1);
      } else {
        record.Values[param->Column()] = fields[p];
        joined += fields[p];
      }
    }
    if (Trim(joined).empty()) continue;
    const int32_t r = FGrid.AppendRecord();
    // The record is filled apart and put in only now, so a skipped line leaves no trace in the
    // grid.
    FGrid.Record(r) = std::move(record);
    for (const auto& [column, text] : FGrid.Record(r).Values)
      longest[column] = std::max(longest[column], CharCount(text));
    longest[FGrid.CopiesColumn()] =
        std::max(longest[FGrid.CopiesColumn()], CharCount(std::to_string(FGrid.Record(r).Copies)));
  }
  // The copies parameter was needed just to place its fields. It must stay until the lines are
  // read, since byPosition points to it, and go afterwards, since DataText writes the copies
  // itself. The break matters because the deletion changes the list being looped over.
  for (TDataParam* p : FParams.DataList())
    if (p->Column() == FGrid.CopiesColumn()) {
      FParams.DeleteParam(p);
      break;
    }
  for (TGridColumn& c : FGrid.Columns()) {
    const int32_t caption = CharCount(c.Caption);
    const int32_t value = longest.count(c.Id) ? longest[c.Id] : 0;
    // A caption of 10 characters over values of at most 4 gives 8 * 10 = 80; a caption of 4 over
    // values of 10 gives 66. This covers all columns, so constant and composite ones, which have
    // no entry in longest, are sized by caption.
    c.Width = value < caption ? 8 * caption : static_cast<int32_t>(value * 6.6);
  }
  ArrangeColumns();
  Changed();
}

// Every field ends in a tab, the last one too, and copies come after the data columns. Columns A
// and B with values 1 and 2 and three copies give the record line "1\t2\t3\t\r\n".
std::string TTavloMain::DataText() const {
  std::string text;
  for (const TDataParam* p : FParams.DataList())
    text += p->Name() + "\t";
  text += std::string(CopiesFieldName) + "\t\r\n";
  for (int32_t r = 0; r < FGrid.RecordCount(); ++r) {
    for (const TDataParam* p : FParams.DataList())
      text += FGrid.Value(p->Column(), r) + "\t";
    text += std::to_string(FGrid.Record(r).Copies) + "\t\r\n";
  }
  return text;
}

std::vector<uint8_t> TTavloMain::DataFileBytes() const {
  const std::string text = DataText();
  const std::string ansi = Utf8ToAnsi(text);
  // A file whose ANSI bytes begin as a byte-order mark would (a first
  // column "яю", "юя" or "п»ї") be read back as Unicode: such a file is
  // written as UTF-8 with its mark instead, which reads back the same.
  const auto b = [&](size_t i) { return i < ansi.size() ? static_cast<uint8_t>(ansi[i]) : 0; };
  const bool looksMarked = (b(0) == 0xFF && b(1) == 0xFE) || (b(0) == 0xFE && b(1) == 0xFF) ||
                           (b(0) == 0xEF && b(1) == 0xBB && b(2) == 0xBF);
  if (looksMarked) {
    std::vector<uint8_t> bytes = {0xEF, 0xBB, 0xBF};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
  }
  return std::vector<uint8_t>(ansi.begin(), ansi.end());
}

void TTavloMain::SaveDataFile(const std::string& path) const {
  const std::vector<uint8_t> bytes = DataFileBytes();
  WriteFileAtomically(path, bytes.data(), bytes.size());
}

void TTavloMain::SetMoveData(bool value) {
  FMoveData = value;
  if (OnMoveDataChanged) OnMoveDataChanged(value);
}

// ---- records

int32_t TTavloMain::AddNewRecord() {
  const int32_t r = FGrid.AppendRecord();
  Changed();
  return r;
}

// Each record becomes one line of tab-ended fields in the order of the data list. Numbers out of
// range are passed over, and error texts are not taken along.
void TTavloMain::CopyRecords(const std::vector<int32_t>& records) {
  FBufferRecord.clear();
  for (int32_t r : records) {
    if (r < 0 || r >= FGrid.RecordCount()) continue;
    std::string line;
    for (const TDataParam* p : FParams.DataList())
      line += FGrid.Value(p->Column(), r) + "\t";
    FBufferRecord.push_back(line);
  }
}

void TTavloMain::PasteRecords(int32_t position) {
  int32_t at = position;
  for (const std::string& line : FBufferRecord) {
    // Stepping the position keeps the copied order: two lines pasted at 3 become records 3 and 4.
    const int32_t r = FGrid.InsertRecord(at++);
    const std::vector<std::string> fields = SplitTabs(line);
    const auto& data = FParams.DataList();
    // Fields go to columns by place, so the shorter of the two lengths sets the limit; this covers
    // an empty field after the last tab and a data list that shrank since the copying.
    for (size_t i = 0; i < fields.size() && i < data.size(); ++i)
      FGrid.SetValue(data[i]->Column(), r, fields[i]);
  }
  // A copy can be pasted once; after that the buffer is empty and ActionStates turns pasting off.
  FBufferRecord.clear();
  Changed();
}

bool TTavloMain::DeleteRecords(std::vector<int32_t> records) {
  if (records.empty()) return false;
  if (!AskYesNo("Вы действительно хотите удалить выделенные записи?")) return false;
  // Deleting from the highest number down keeps the lower ones valid: with 2 and 5, removing 2
  // first would turn record 5 into 4. Repeats are dropped, or the second deletion of 5 would hit
  // its neighbour.
  std::sort(records.begin(), records.end());
  records.erase(std::unique(records.begin(), records.end()), records.end());
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    FGrid.DeleteRecord(*it);
  Changed();
  return true;
}

bool TTavloMain::DeleteAll() {
  if (!AskYesNo("Вы действительно хотите удалить все записи ?")) return false;
  // This takes the data columns, their parameters and the copied lines too, not just the records.
  ClearData();
  Changed();
  return true;
}

// Keeps the last record of each set of equals and sets its copies to the size of the set,
// replacing the count it had. Records A, B, a leave B with 1 copy and a with 2.
void TTavloMain::RemoveDuplicates() {
  // Records compare field by field (letter case aside), so values that only
  // join to the same text stay apart.
  using TKey = std::vector<std::string>;
  std::map<TKey, int32_t> counts;
  std::vector<TKey> keys(FGrid.RecordCount());
  for (int32_t r = FGrid.RecordCount() - 1; r >= 0; --r) {
    TKey key;
    for (const TDataParam* p : FParams.DataList())
      key.push_back(AnsiUpperCase(FGrid.Value(p->Column(), r)));
    auto it = counts.find(key);
    if (it != counts.end()) {
      ++it->second;
      FGrid.DeleteRecord(r);
      // keys runs parallel to the records, so both lose the same position. Going backwards, the
      // entries that shift down are already done, and each key stays beside its record for the
      // last loop.
      keys.erase(keys.begin() + r);
    } else {
      counts.emplace(key, 1);
      keys[r] = std::move(key);
    }
  }
  for (int32_t r = 0; r < FGrid.RecordCount(); ++r)
    FGrid.Record(r).Copies = counts[keys[r]];
  Changed();
}

// ---- parameters

bool TTavloMain::AddParameter(const std::string& name) {
  if (name.empty()) return false;
  if (FParams.ParamByNameExists(name)) {
    ShowError("Параметр с таким именем уже существует");
    return false;
  }
  AddDataColumn(name);
  // The new column was appended behind the fixed ones; this moves it in front of them.
  ArrangeColumns();
  Changed();
  return true;
}

bool TTavloMain::RenameParameter(const std::string& oldName, const std::string& newName) {
  TParamTag* p = FParams.ParamByName(oldName);
  // The type check also makes the cast to TDataParam below valid.
  if (!p || p->TypeParam() != TTypeParam::tpData || newName.empty()) return false;
  if (FParams.ParamByNameExists(newName)) {
    ShowError("Параметр с таким именем уже существует");
    return false;
  }
  // The old name is copied before SetName, as the list entry is still found under it. Stored texts
  // need no change, since they are kept by column identifier.
  const std::string was = p->Name();
  p->SetName(newName);
  FGrid.SetColumnCaption(static_cast<TDataParam*>(p)->Column(), newName);
  for (TListEntry& e : FListEntries)
    if (e.Mark == TagData && e.Name == was) {
      e.Name = newName;
      break;
    }
  Changed();
  return true;
}

bool TTavloMain::DeleteParameter(const std::string& name) {
  TParamTag* p = FParams.ParamByName(name);
  if (!p || p->TypeParam() != TTypeParam::tpData) return false;
  if (!AskYesNo("Вы действительно хотите удалить параметр " + name + "?")) return false;
  const std::string was = p->Name();
  for (auto it = FListEntries.begin(); it != FListEntries.end(); ++it)
    if (it->Mark == TagData && it->Name == was) {
      FListEntries.erase(it);
      break;
    }
  // The column has to go first, because its identifier is read from the parameter that DeleteParam
  // then removes.
  FGrid.RemoveColumn(static_cast<TDataParam*>(p)->Column());
  FParams.DeleteParam(p);
  Changed();
  return true;
}

// Replaces all constant columns with new ones from the list. They get new identifiers, so a sort
// on a constant column is lost. A column is either shown or offered in the chooser, never both.
void TTavloMain::RebuildConstantColumns(bool visible) {
  RemoveListEntries(TagConstant);
  std::vector<int32_t> old;
  for (const TGridColumn& c : FGrid.Columns())
    if (c.Tag == TagConstant) old.push_back(c.Id);
  for (int32_t id : old)
    FGrid.RemoveColumn(id);
  for (const TConstantParam* c : FParams.ConstantList()) {
    // The parameter's name becomes the caption, by which CellText finds the value.
    const int32_t id = FGrid.AddColumn(c->Name(), TColumnKind::ckConstant, TagConstant, 6 * CharCount(c->Name()));
    // This pointer leads into the column vector, so it must not be used after the next AddColumn,
    // which may move the columns.
    TGridColumn* col = FGrid.ColumnById(id);
    col->Visible = visible;
    col->InChooser = !visible;
    AddListEntry(c->Name(), TagConstant);
  }
  ArrangeColumns();
  Changed();
}

void TTavloMain::RebuildComplexColumns() {
  RemoveListEntries(TagComplex);
  std::vector<int32_t> old;
  for (const TGridColumn& c : FGrid.Columns())
    if (c.Tag == TagComplex) old.push_back(c.Id);
  for (int32_t id : old)
    FGrid.RemoveColumn(id);
  for (const TComplexParam* c : FParams.ComplexList()) {
    FGrid.AddColumn(c->Name(), TColumnKind::ckComplex, TagComplex, std::max(0, 6 * c->FullLength()));
    AddListEntry(c->Name(), TagComplex);
  }
  ArrangeColumns();
  Changed();
}

std::vector<std::string> TTavloMain::DesignerParams() const {
  std::vector<std::string> names;
  for (const TListEntry& e : FListEntries)
    names.push_back(e.Name);
  return names;
}

// ---- counters and commands

int32_t TTavloMain::VisibleRecordCount() const {
  return static_cast<int32_t>(Rows().size());
}

// Counts the rows left by the filter, whereas ActionStates below goes by all stored records: with
// every record filtered out this shows 0, yet saving stays enabled.
std::string TTavloMain::RecordsCounterText() const {
  return "Всего записей: " + std::to_string(VisibleRecordCount());
}

std::string TTavloMain::ParamsCounterText() const {
  return "Всего параметров: " + std::to_string(FListEntries.size());
}

TActionStates TTavloMain::ActionStates() const {
  TActionStates s;
  const bool any = FGrid.RecordCount() > 0;
  s.SaveData = s.DeleteRecord = s.CopyRecord = s.RemoveDuplicates = s.CheckData = s.EditData = any;
  for (const std::string& line : FBufferRecord)
    if (!Trim(line).empty()) s.PasteRecord = true;
  return s;
}

// ---- the data walk

std::vector<int32_t> TTavloMain::Rows() const {
  return DisplayOrder ? DisplayOrder() : FGrid.DisplayRows();
}

int32_t TTavloMain::RecordCopies(int32_t record) const {
  // A count of 0 or below gives one label: the walk always moves on.
  if (record < 0 || record >= FGrid.RecordCount()) return 0;
  return std::max<int32_t>(1, FGrid.Record(record).Copies);
}

void TTavloMain::Focus(int32_t displayRow, const std::vector<int32_t>& rows) {
  FFocusRow = rows.empty() ? 0 : std::clamp<int32_t>(displayRow, 0, static_cast<int32_t>(rows.size()) - 1);
  // The parameters need the record number, not the display row: with rows 4, 1, 7, display row 1
  // is record 1, and display row 9 is clamped to 2, record 7.
  FParams.SetCurrentIndex(rows.empty() ? 0 : rows[FFocusRow]);
  if (OnFocusRow) OnFocusRow(FFocusRow);
}

// Starts a walk and resets its end flags. NumStart counts display rows from 1, and 0 means from
// the top without a range. CountPrint counts rows, not labels, and -1 sets no limit; the first row
// is taken off it here.
void TTavloMain::dsDataFirst() {
  const std::vector<int32_t> rows = Rows();
  FRanPastEnd = false;
  if (NumStart != 0) {
    Focus(NumStart - 1, rows);
    if (CountPrint != -1) --CountPrint;
  } else {
    Focus(0, rows);
  }
  CopiesPrinting = rows.empty() ? 0 : RecordCopies(rows[FFocusRow]);
  FDSIsEOF = false;
}

void TTavloMain::dsDataNext() {
  if (CopiesPrinting != 0) --CopiesPrinting;
  // While copies are left, the same record stays in focus for the next label.
  if (CopiesPrinting != 0) return;
  const std::vector<int32_t> rows = Rows();
  const int32_t last = static_cast<int32_t>(rows.size()) - 1;
  if (FFocusRow >= last)
    FRanPastEnd = true;
  else
    Focus(FFocusRow + 1, rows);
  // Copies are loaded only when the walk goes on; left at 0, they let the next check report the
  // end. With NumStart 2, CountPrint 2 and single copies, rows 2 and 3 are printed, and the focus
  // rests on row 4 if there is one.
  if (!dsDataCheckEOF() && !rows.empty()) CopiesPrinting = RecordCopies(rows[FFocusRow]);
  if (CountPrint != -1 && CountPrint != 0) --CountPrint;
}

void TTavloMain::dsDataPrior() {
  FParams.SetCurrentIndex(FParams.CurrentIndex() - 1);
}

// Not a plain query: reaching the last row is remembered in FDSIsEOF, so calls must keep the order
// that ForEachLabel uses.
bool TTavloMain::dsDataCheckEOF() {
  const int32_t count = static_cast<int32_t>(Rows().size());
  const bool onLast = count == 0 || FFocusRow >= count - 1;
  bool usedUp;
  if (NumStart != 0 && CountPrint != -1)
    usedUp = CountPrint <= 0 || FRanPastEnd;
  else
    usedUp = (FDSIsEOF && onLast) || count == 0;
  // Set after usedUp is worked out, so the first check on the last row still says no and that row
  // gets its labels; the end is reported once its copies are used up.
  if (onLast) FDSIsEOF = true;
  return usedUp && CopiesPrinting == 0;
}

// Calls fn once per label, so a record with 3 copies is passed three times. A range uses up
// CountPrint, which has to be set again before the next one.
void TTavloMain::ForEachLabel(const std::function<void(int32_t record)>& fn) {
  dsDataFirst();
  while (!dsDataCheckEOF()) {
    fn(FParams.CurrentIndex());
    dsDataNext();
  }
}

} // namespace orv::tavlo
