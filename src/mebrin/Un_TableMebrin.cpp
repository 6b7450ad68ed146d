/*
 * Holds the state and rules of the two used-materials windows without any widgets: column tables,
 * cell texts, stored layout and the user's actions. A constructor sets the application handle,
 * copies the list and calls SetUp, which ends in Fill. Fill turns the list into Rows, which are
 * plain indexes, so an action that reorders or replaces entries has to call it again before a row
 * is used. ModeEdit records that a cancel has something to undo. Close does not check anything
 * itself, so CanClose belongs before it; Close then stores or restores and saves the list.
 */
#include "mebrin/Un_TableMebrin.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/MessageDialogs.h"
#include "formats/NativeXml.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseOption.h"

namespace mebrin {

namespace {

// Sizes closer than this count as equal, and a size below it counts as zero. It matches the eight
// decimals of the grid: 16 and 16.000000004 both show as "16", so the difference is no edit.
constexpr double Tiny = 1e-8;

// A number typed with "," or "." as the decimal separator; false when the
// text is no number.
bool ParseNumber(const std::string& text, double& value) {
  // Surrounding blanks are dropped and "," becomes ".", so " 1,5 " gives 1.5. The copy is changed,
  // not the caller's text.
  std::string t = orv::Trim(text);
  for (char& c : t)
    if (c == ',') c = '.';
  if (t.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole text has to be used up: "16 mm" stops at the blank and is refused. A value too large
  // for a double comes back as infinity and is refused here too. On every refusal the caller's
  // value stays untouched.
  if (!end || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

double NumberOrZero(const std::string& text) {
  double v = 0;
  return ParseNumber(text, v) ? v : 0;
}

void Say(const char* message) {
  orv::TDialogs::MsgBox(orv::TranslateStr(message));
}

bool Ask(const char* question) {
  return orv::TDialogs::MsgDlgYesNo(orv::TranslateStr(question), orv::mtConfirmation);
}

// The document of the file (empty when it is missing or cannot be read).
void ReadDocument(const std::string& fileName, orv::TNativeXml& doc) {
  // The error code form of exists does not throw, so a path that cannot be checked is treated as a
  // missing file.
  std::error_code ec;
  if (!std::filesystem::exists(fileName, ec)) return;
  try {
    doc.LoadFromFile(fileName);
  } catch (const std::exception&) {
    // Drops whatever was read before the error, so callers see either the complete document or an
    // empty one.
    doc.Clear();
  }
}

} // namespace

// ---- columns and layout ----

const std::vector<TUsedColumnInfo>& UsedColumns(bool edge) {
  // Built on the first call and handed out by reference afterwards. The sort tags have to agree
  // with the switch in SortBy, where one tag means different fields in the two windows: tag 2 is
  // the thickness here but the sign in the edge table, and tag 3 is the width here but the
  // thickness there.
  static const std::vector<TUsedColumnInfo> sheet = {
      {TUsedColumn::Article, "Артикул", 70, false, 0, nullptr},
      {TUsedColumn::Name, "Наименование материала", 280, false, 1, "ColumnName_Width"},
      {TUsedColumn::Thickness, "Толщина", 97, true, 2, "ColumnThink_Width"},
      {TUsedColumn::Width, "Ширина", 87, true, 3, "ColumnWidth_Width"},
      {TUsedColumn::ID, "ID", 0, false, 0, nullptr},
      {TUsedColumn::ID_GR, "ID_GR", 0, false, 0, nullptr},
  };
  static const std::vector<TUsedColumnInfo> butt = {
      {TUsedColumn::Article, "Артикул", 70, false, 0, nullptr},
      {TUsedColumn::Name, "Наименование облицовки", 230, false, 1, "ColumnName_Width"},
      {TUsedColumn::Label, "Обозначение", 100, true, 2, "ColumnLab_Width"},
      {TUsedColumn::Thickness, "Толщина", 65, true, 3, "ColumnThink_Width"},
      {TUsedColumn::Width, "Ширина", 65, false, 0, "ColumnWidth_Width"},
      {TUsedColumn::OverHang, "Свес", 50, true, 0, "ColumnOver_Width"},
      {TUsedColumn::Tape, "Лента", 60, true, 0, "ColumnTape_Width"},
      {TUsedColumn::Profile, "Сечение канта", 100, false, 0, "ColumnFRW_Width"},
      {TUsedColumn::Groove, "Паз", 100, false, 0, "ColumnGroove_Width"},
      {TUsedColumn::ID, "ID", 0, false, 0, nullptr},
      {TUsedColumn::ID_GR, "ID_GR", 0, false, 0, nullptr},
  };
  return edge ? butt : sheet;
}

namespace {
bool Hidden(TUsedColumn column) {
  return column == TUsedColumn::ID || column == TUsedColumn::ID_GR || column == TUsedColumn::Kind;
}
} // namespace

bool UsedColumnShown(bool edge, TUsedColumn column, int32_t tab) {
  if (Hidden(column)) return false;
  // In the sheet window only the width depends on the tab: it appears for linear materials, the
  // same tab on which CanClose demands a width.
  if (!edge) return column != TUsedColumn::Width || tab == 1;
  switch (column) {
  case TUsedColumn::Thickness:
  case TUsedColumn::Width:
  case TUsedColumn::Tape: return tab == 0;
  case TUsedColumn::Profile:
  case TUsedColumn::Groove: return tab == 1;
  default: return true;
  }
}

const std::vector<TUsedColumnInfo>& PickerUsedColumns(bool edge) {
  static const std::vector<TUsedColumnInfo> sheet = {
      {TUsedColumn::Article, "Артикул", 100, false, 0, nullptr},
      {TUsedColumn::Name, "Наименование материала", 400, false, 0, nullptr},
      {TUsedColumn::Thickness, "Толщина", 100, false, 0, nullptr},
      {TUsedColumn::Width, "Ширина", 100, false, 0, nullptr},
      {TUsedColumn::ID, "ID", 0, false, 0, nullptr},
      {TUsedColumn::Kind, "TypeMaterial", 0, false, 0, nullptr},
  };
  static const std::vector<TUsedColumnInfo> butt = {
      {TUsedColumn::Article, "Артикул", 100, false, 0, nullptr},
      {TUsedColumn::Name, "Наименование облицовки", 300, false, 0, nullptr},
      {TUsedColumn::Label, "Обозначение", 100, false, 0, nullptr},
      {TUsedColumn::Thickness, "Толщина", 100, false, 0, nullptr},
      {TUsedColumn::Width, "Ширина", 100, false, 0, nullptr},
      {TUsedColumn::OverHang, "Свес", 100, false, 0, nullptr},
      {TUsedColumn::Profile, "Сечение канта", 100, false, 0, nullptr},
      {TUsedColumn::Groove, "Паз", 100, false, 0, nullptr},
      {TUsedColumn::ID, "ID", 0, false, 0, nullptr},
  };
  return edge ? butt : sheet;
}

bool PickerUsedColumnShown(bool edge, TUsedColumn column, int32_t tab) {
  if (Hidden(column)) return false;
  if (!edge) return column != TUsedColumn::Width || tab == 1;
  // Differs from UsedColumnShown in the overhang, which the picker shows on the profile tab only,
  // while the window shows it on both. The tape column is not in the picker's table at all.
  switch (column) {
  case TUsedColumn::Thickness:
  case TUsedColumn::Width: return tab == 0;
  case TUsedColumn::OverHang:
  case TUsedColumn::Profile:
  case TUsedColumn::Groove: return tab == 1;
  default: return true;
  }
}

std::string UsedCellText(const TIntBaseMaterial& m, TUsedColumn column) {
  switch (column) {
  case TUsedColumn::Article: return m.Article;
  case TUsedColumn::Name: return m.Name;
  case TUsedColumn::Thickness: return FormatGridNumber(m.Thickness);
  case TUsedColumn::Width: return FormatGridNumber(m.Width);
  case TUsedColumn::Label: return m.LabelMaterial;
  case TUsedColumn::OverHang: return FormatGridNumber(m.OverHang);
  case TUsedColumn::Tape: return orv::TranslateStr(m.IsTape ? "Лента" : "Лист");
  case TUsedColumn::Profile: return m.Profile_Edge;
  case TUsedColumn::Groove: return m.GrooveName;
  case TUsedColumn::ID: return std::to_string(m.ID);
  case TUsedColumn::ID_GR: return std::to_string(m.ID_GR);
  case TUsedColumn::Kind: return std::to_string(m.TypeMaterial);
  }
  // Reached only by a value outside the enumeration, since each named column returns above.
  return {};
}

namespace {
// One slot for the whole process, shared by all windows; a second window opened meanwhile would
// replace the first one's handle.
void*& AppHandleRef() {
  static void* handle = nullptr;
  return handle;
}
} // namespace

void SetLibraryAppHandle(void* handle) {
  AppHandleRef() = handle;
  // The estimate library keeps its own copy as an integer, so both are set together here and null
  // clears both.
  stoverk::BaseOption().SetAppHandle(reinterpret_cast<uintptr_t>(handle));
}

void* LibraryAppHandle() {
  return AppHandleRef();
}

TWindowLayout ReadWindowLayout(const std::string& fileName, const std::string& section, const TWindowLayout& defaults) {
  TWindowLayout layout = defaults;
  orv::TNativeXml doc;
  ReadDocument(fileName, doc);
  // A document without a root gives an empty node, which leads to the same early return as a
  // missing section: the defaults come back unchanged.
  orv::TXmlNode node = doc.Root() ? doc.Root().NodeByName(section) : orv::TXmlNode();
  if (!node) return layout;
  const int32_t state = node.ReadInteger("WindowState", defaults.WindowState);
  // Only 0 to 2 are window states; another number in the file, such as 7, opens the window
  // normally.
  layout.WindowState = state >= 0 && state <= 2 ? state : 0;
  layout.FormHeight = node.ReadInteger("FormHeight", defaults.FormHeight);
  layout.FormWidth = node.ReadInteger("FormWidth", defaults.FormWidth);
  // The keys come from the defaults, not from the file. A width stored under a key the caller did
  // not list is ignored, and a listed key missing from the file keeps its default width.
  for (auto& [key, width] : layout.ColumnWidths)
    width = node.ReadInteger(key, width);
  return layout;
}

void WriteWindowLayout(const std::string& fileName, const std::string& section, const TWindowLayout& layout) {
  orv::TNativeXml doc;
  // The existing document is loaded first because SaveToFile writes the whole file; starting from
  // a new document would lose the other sections.
  ReadDocument(fileName, doc);
  NameListFileRoot(doc);
  orv::TXmlNode node = doc.Root().NodeFindOrCreate(section);
  // The old values go first, since NodeNew adds a node each time and a second save would otherwise
  // leave every key twice.
  node.NodesClear();
  node.NodeNew("WindowState").SetValueAsString(std::to_string(layout.WindowState));
  node.NodeNew("FormHeight").SetValueAsString(std::to_string(layout.FormHeight));
  node.NodeNew("FormWidth").SetValueAsString(std::to_string(layout.FormWidth));
  for (const auto& [key, width] : layout.ColumnWidths)
    node.NodeNew(key).SetValueAsString(std::to_string(width));
  doc.SaveToFile(fileName);
}

std::string ListFileFilter(bool edge) {
  // Only the caption is translated; the part after "|" is the pattern and has to stay as it is.
  return orv::TranslateStr(edge ? "Список облицовки (*.lmt)" : "Список материалов (*.lmt)") + "|*.lmt";
}

std::string FormatGridNumber(double value) {
  // Catches values that would round to zero at eight decimals, whatever their sign.
  if (std::fabs(value) < 5e-9) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.8f", value);
  std::string s = buf;
  // Trailing zeros go first, then a bare point: 16 is printed as "16.00000000", cut to "16." and
  // then to "16". The point stops the loop, so the zeros of 100 survive, and 0.50000000 ends as
  // "0.5".
  while (!s.empty() && s.back() == '0')
    s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

// ---- the window ----

TUsedMaterialsWindow::TUsedMaterialsWindow(TListMaterialFurn& list, TMode mode)
    : FList(&list), FFurn(&list), FMode(mode) {
  SetLibraryAppHandle(list.AppHandle);
  FHandleSet = true;
  // Taken before SetUp and before any action, because edits go straight into the caller's list and
  // this copy is all that Close has to undo them with.
  FFurnCopy = list.CopyCreation();
  SetUp(true);
}

TUsedMaterialsWindow::TUsedMaterialsWindow(TListMaterialButt& list, TMode mode, bool showTabEdge)
    : FList(&list), FButt(&list), FMode(mode) {
  SetLibraryAppHandle(list.AppHandle);
  FHandleSet = true;
  FButtCopy = list.CopyCreation();
  SetUp(showTabEdge);
}

TUsedMaterialsWindow::~TUsedMaterialsWindow() {
  // Covers a window destroyed without Close, or one whose Close was left by an exception while
  // saving. After a normal Close the flag is off, so a handle set since then by another window is
  // not cleared.
  if (FHandleSet) SetLibraryAppHandle(nullptr);
}

std::string TUsedMaterialsWindow::Caption() const {
  return orv::TranslateStr(Edge() ? "Используемая облицовка" : "Используемый материал");
}

std::vector<std::string> TUsedMaterialsWindow::TabCaptions() const {
  if (Edge()) return {orv::TranslateStr("Облицовка"), orv::TranslateStr("Кант")};
  return {orv::TranslateStr("Площадной"), orv::TranslateStr("Погонный")};
}

void TUsedMaterialsWindow::SetUp(bool showTabEdge) {
  ModeEdit = false;
  if (FFurn) {
    Cur_1 = FFurn->Cur_Tape;
    Cur_2 = FFurn->Cur_NoTape;
    if (FMode == TMode::SheetProfile) {
      // Profiles are linear materials, so this mode is fixed to the second tab and the tabs are
      // hidden; the tab stored in the list is not looked at.
      CurTab = 1;
      TabsVisible = false;
    } else {
      CurTab = FFurn->CurrentTabSet == 1 ? 1 : 0;
    }
  } else if (FMode == TMode::EdgeChoose) {
    Cur_1 = FButt->ActiveItem;
    Cur_2 = {0, 0};
    CurTab = 0;
  } else {
    Cur_1 = FButt->Cur_Edge;
    Cur_2 = FButt->Cur_Prof;
    // Without the tabs the user could not leave the profile tab, so the stored tab counts only
    // when they are shown; otherwise the facing tab opens.
    CurTab = showTabEdge && FButt->CurrentTabSet == 1 ? 1 : 0;
    TabsVisible = showTabEdge;
    if (FMode == TMode::EdgePanel) {
      PanelShown = true;
      Clip = FButt->ClipPanel;
      AddAllowance = FButt->HasAllowance;
      // Kept as text while the user types; Close turns it back into a number, and text that is no
      // number becomes 0.
      AllowanceText = orv::XmlFloatToText(FButt->Allowance, 8);
      SingleCut = FButt->SingleCut;
    } else {
      ParamsShown = true;
    }
  }
  Fill();
}

TIntBaseMaterial* TUsedMaterialsWindow::RowEntry(int32_t row) {
  // Both the row and the index behind it are checked, as the list may have become shorter since
  // Rows was filled. A null result stands for "no such row", and the callers rely on it, for
  // example with Focused at -1.
  if (row < 0 || row >= static_cast<int32_t>(Rows.size())) return nullptr;
  const int32_t i = Rows[static_cast<size_t>(row)];
  return i >= 0 && i < FList->ListObjectMat.Count() ? &FList->ListObjectMat[i] : nullptr;
}

std::string TUsedMaterialsWindow::CellText(int32_t row, TUsedColumn column) {
  const TIntBaseMaterial* m = RowEntry(row);
  return m ? UsedCellText(*m, column) : std::string();
}

// Example: with entries of kinds 2, 3, 2 the first tab looks for kind 2 and Rows becomes {0, 2},
// so row 1 is list entry 2. When the remembered material is not found, the first row is focused
// and SetFocused then remembers that one instead.
void TUsedMaterialsWindow::Fill() {
  Rows.clear();
  const int32_t kind = CurTab + 2;
  int32_t match = -1;
  for (int32_t i = 0; i < FList->ListObjectMat.Count(); ++i) {
    const TIntBaseMaterial& m = FList->ListObjectMat[i];
    if (m.TypeMaterial != kind) continue;
    Rows.push_back(i);
    if (TListIntBaseMaterial::ThisMaterial(m, Remembered(CurTab))) match = static_cast<int32_t>(Rows.size()) - 1;
  }
  SetFocused(Rows.empty() ? -1 : (match >= 0 ? match : 0));
}

void TUsedMaterialsWindow::SetFocused(int32_t row) {
  Focused = row >= 0 && row < static_cast<int32_t>(Rows.size()) ? row : -1;
  // Each tab has its own remembered material, so switching away and back returns to the same row.
  // With no row to focus the old value is kept.
  if (const TIntBaseMaterial* m = RowEntry(Focused)) Remembered(CurTab) = {m->ID, m->ID_GR};
  UpEnabled = Focused > 0;
  DownEnabled = Focused >= 0 && Focused + 1 < static_cast<int32_t>(Rows.size());
}

void TUsedMaterialsWindow::SetTab(int32_t tab) {
  CurTab = tab == 1 ? 1 : 0;
  Fill();
}

void TUsedMaterialsWindow::Move(int32_t delta) {
  const TIntBaseMaterial* m = RowEntry(Focused);
  if (!m) return;
  // An order changed by hand no longer follows a column, so the sort mark is taken off.
  SortTag = 0;
  TListIntBaseMaterial& all = FList->ListObjectMat;
  // The row is translated to its place in the whole list, and the neighbour there may be an entry
  // of the other kind. The bounds are therefore those of the list and not of Rows.
  const int32_t at = Rows[static_cast<size_t>(Focused)];
  const int32_t to = at + delta;
  if (to < 0 || to >= all.Count()) return;
  // Noted before the exchange so that Fill finds the material at its new place and the focus moves
  // along with it.
  Remembered(CurTab) = {m->ID, m->ID_GR};
  all.Exchange(at, to);
  Fill();
  ModeEdit = true;
}

void TUsedMaterialsWindow::SortBy(int32_t tag, bool ascending) {
  TListIntBaseMaterial& all = FList->ListObjectMat;
  // The direction is a setting of the list that the sort methods use, so it has to be set before
  // one of them is called.
  all.SortIndex = ascending ? 1 : -1;
  switch (tag) {
  case 1: all.SortByName(); break;
  case 2: Edge() ? all.SortByLabelMaterial() : all.SortByThinkess(); break;
  case 3: Edge() ? all.SortByThinkess() : all.SortByWidth(); break;
  default: SortTag = 0; return;
  }
  SortTag = tag;
  SortAscending = ascending;
  ModeEdit = true;
  Fill();
}

// Returns the text the cell should show next, so the grid can take the result whether the edit was
// accepted, declined or refused. The question is chosen together with the field, and the stored
// value changes only after a yes.
std::string TUsedMaterialsWindow::EditNumber(int32_t row, TUsedColumn column, const std::string& text) {
  TIntBaseMaterial* m = RowEntry(row);
  if (!m) return {};
  double* field = nullptr;
  const char* question = nullptr;
  switch (column) {
  case TUsedColumn::Thickness:
    field = &m->Thickness;
    question = Edge() ? "Изменить текущую толщину облицовки?" : "Изменить текущую толщину материала?";
    break;
  case TUsedColumn::Width:
    // The width of an edge comes with its material and is not edited here; the cell gets its
    // present text back.
    if (Edge()) return CellText(row, column);
    field = &m->Width;
    question = "Изменить текущую ширину материала?";
    break;
  case TUsedColumn::OverHang:
    if (!Edge()) return {};
    field = &m->OverHang;
    question = "Изменить текущий свес облицовки?";
    break;
  default: return CellText(row, column);
  }
  double value = 0;
  if (!ParseNumber(text, value)) return FormatGridNumber(*field);
  // Sheet sizes lose their sign, so "-16" is taken as 16. Edge values keep it.
  if (!Edge()) value = std::fabs(value);
  // The question comes only for a real difference: leaving a cell of 16 as "16,0" asks nothing and
  // does not mark the list as changed.
  if (std::fabs(value - *field) >= Tiny && Ask(question)) {
    *field = value;
    ModeEdit = true;
  }
  return FormatGridNumber(*field);
}

std::string TUsedMaterialsWindow::EditLabel(int32_t row, const std::string& text) {
  TIntBaseMaterial* m = RowEntry(row);
  if (!m) return {};
  // Blanks around the sign are cut before comparing, so adding only blanks is no change. Text of
  // blanks alone becomes an empty sign, which CanClose refuses for the focused row.
  const std::string value = orv::Trim(text);
  if (value != m->LabelMaterial && Ask("Изменить текущее обозначение облицовки?")) {
    m->LabelMaterial = value;
    ModeEdit = true;
  }
  return m->LabelMaterial;
}

void TUsedMaterialsWindow::SetTape(int32_t row, bool tape) {
  if (TIntBaseMaterial* m = RowEntry(row)) {
    m->IsTape = tape;
    ModeEdit = true;
  }
}

bool TUsedMaterialsWindow::LoadList(const std::string& fileName) {
  // A file that is no list of this kind would load as an empty list, which
  // closing would then save over the user's lists.
  bool readable = false;
  try {
    orv::TNativeXml doc;
    doc.LoadFromFile(fileName);
    // Being readable XML is not enough: the section of this window's kind must exist, so a sheet
    // list is refused in the edge window and the other way round.
    readable = doc.Root() && doc.Root().NodeByName(Edge() ? "TableButtMaterial" : "TableMebrinerial");
  } catch (const std::exception&) {
    readable = false;
  }
  if (!readable) {
    orv::TDialogs::MsgBox(orv::TranslateFmt("Ошибка в структуре файла %s", {fileName}));
    return false;
  }
  // Set before loading, so that a cancel restores the copy even when LoadFromFile fails halfway.
  ModeEdit = true;
  FList->LoadFromFile(fileName);
  // The remembered rows belonged to the previous entries, so they are taken from the loaded list,
  // following the same choice by mode as SetUp.
  if (FFurn) {
    Cur_1 = FFurn->Cur_Tape;
    Cur_2 = FFurn->Cur_NoTape;
  } else if (FMode == TMode::EdgeChoose) {
    Cur_1 = FButt->ActiveItem;
  } else {
    Cur_1 = FButt->Cur_Edge;
    Cur_2 = FButt->Cur_Prof;
  }
  Fill();
  return true;
}

void TUsedMaterialsWindow::SaveList(const std::string& fileName) {
  FList->SaveToFile(fileName);
}

bool TUsedMaterialsWindow::RefreshRow(int32_t row) {
  const TIntBaseMaterial* shown = RowEntry(row);
  // Without a handler there is no base to ask, and the row counts as unchanged.
  if (!shown || !FList->OnMaterialInfo) return false;
  TIntBaseMaterial* m = FList->ListObjectMat.FindObjectByID(shown->ID);
  if (!m) return false;
  TInfoMaterial info;
  // The base is asked by name and article, not by ID. True means that the base knew the material
  // and its values were taken over, even if they were equal to the old ones.
  if (!FList->OnMaterialInfo(m->Name, m->Article, info)) return false;
  m->UpdateParameters(info);
  return true;
}

bool TUsedMaterialsWindow::Refresh() {
  bool changed = false;
  for (int32_t row = 0; row < static_cast<int32_t>(Rows.size()); ++row)
    changed = RefreshRow(row) || changed;
  if (changed) {
    if (FButt) FButt->LoadBitmapProfile();
    Fill();
  }
  return changed;
}

bool TUsedMaterialsWindow::RefreshFocused() {
  const bool changed = RefreshRow(Focused);
  if (changed) {
    if (FButt) FButt->LoadBitmapProfile();
    Fill();
  }
  return changed;
}

bool TUsedMaterialsWindow::Change(const TUsedListPicker& picker) {
  // An unset picker counts as a cancel. After OK the change is assumed without comparing, since
  // the picker works on the list itself and may have added or removed entries; Rows is therefore
  // filled again.
  if (!picker || !picker(*FList, CurTab)) return false;
  ModeEdit = true;
  if (FButt) FButt->LoadBitmapProfile();
  Fill();
  return true;
}

bool TUsedMaterialsWindow::CanClose(bool ok) {
  // A cancel is never held back by the checks.
  if (!ok) return true;
  if (!Edge()) {
    // Only the focused row is checked, as it is the one that Close returns. Other rows may still
    // have a zero thickness.
    const TIntBaseMaterial* m = RowEntry(Focused);
    if (Rows.empty() || !m) {
      Say("Не выбран материал");
      return false;
    }
    if (std::fabs(m->Thickness) < Tiny) {
      Say("Толщина материала не может быть нулевой");
      return false;
    }
    if (CurTab == 1 && std::fabs(m->Width) < Tiny) {
      Say("Ширина материала не может быть нулевой");
      return false;
    }
    return true;
  }
  // The edge window may close with an empty list, and also when the current tab has no row; the
  // sheet window needs a focused material.
  if (FList->ListObjectMat.Count() == 0) return true;
  const TIntBaseMaterial* m = RowEntry(Focused);
  if (m && m->LabelMaterial.empty()) {
    Say("Не задано обозначение облицовки");
    return false;
  }
  return true;
}

std::string TUsedMaterialsWindow::Close(bool ok, TButtWindowParams* params) {
  std::string key;
  if (ok) {
    key = orv::MakeMaterialName(CellText(Focused, TUsedColumn::Name), CellText(Focused, TUsedColumn::Article));
    const TIntBaseMaterial* m = RowEntry(Focused);
    // Without a focused row the list keeps its previous active item instead of getting a zero one.
    const TActiveItem focused = m ? TActiveItem{m->ID, m->ID_GR} : FList->ActiveItem;
    switch (FMode) {
    case TMode::SheetChange:
      FFurn->ActiveItem = focused;
      FFurn->Cur_Tape = Cur_1;
      FFurn->Cur_NoTape = Cur_2;
      FFurn->CurrentTabSet = static_cast<uint8_t>(CurTab);
      break;
    case TMode::SheetChoose:
    // These modes only return the key; the list's active item, remembered rows and tab stay as
    // they were.
    case TMode::SheetProfile: break;
    case TMode::EdgePanel:
      FButt->ActiveItem = focused;
      FButt->Cur_Edge = Cur_1;
      FButt->Cur_Prof = Cur_2;
      FButt->CurrentTabSet = static_cast<uint8_t>(CurTab);
      FButt->HasAllowance = AddAllowance;
      FButt->ClipPanel = Clip;
      FButt->Allowance = NumberOrZero(AllowanceText);
      FButt->SingleCut = SingleCut;
      break;
    case TMode::EdgeParams:
      if (params) {
        static const orv::TButtClipMode clips[3] = {orv::bcmNone, orv::bcmNotClip, orv::bcmClip};
        // The choice is an index into clips, and one outside 0 to 2 falls back to the first, "не
        // изменять".
        params->ClipPanel = clips[ClipChoice >= 0 && ClipChoice <= 2 ? ClipChoice : 0];
        // The allowance carries the choice in its value: 0 leaves it alone, -1 cancels it, and
        // otherwise it is the typed number, so choice 2 with "1,5" gives 1.5. Typed text that is
        // no number gives 0 and thus also changes nothing.
        params->Allowance = AllowanceChoice == 1 ? -1 : AllowanceChoice == 2 ? NumberOrZero(ParamAllowanceText) : 0;
      }
      break;
    case TMode::EdgeChoose:
      FButt->ActiveItem = focused;
      FButt->Cur_Edge = Cur_1;
      FButt->Cur_Prof = Cur_2;
      FButt->CurrentTabSet = static_cast<uint8_t>(CurTab);
      break;
    }
    if (key.empty() && !m) key.clear();
  } else if (ModeEdit) {
    if (FFurn && FFurnCopy) FFurnCopy->Copy(*FFurn);
    if (FButt && FButtCopy) FButtCopy->Copy(*FButt);
  }
  // Comes after storing or restoring, so the file gets the final state and never the cancelled
  // edits.
  FList->SaveToFile(FList->DefaultFile());
  if (FHandleSet) SetLibraryAppHandle(nullptr);
  FHandleSet = false;
  return key;
}

} // namespace mebrin
