/*
 * Runs the export window from a snapshot of the grid to the written file. The model copies the
 * columns and cell texts once, the proxy decides which rows remain and in what order, and the
 * table's header holds the order and visibility of the columns. ExportLines combines these three,
 * but takes the values from the main object by record number, not from the copied texts.
 * FIsSettingChange records unsaved changes to the layout or delimiter, and FLoading keeps column
 * moves made by the code from raising it.
 */
#include "tavlo/forms/FormExportToCSV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>

#include "base/MessageDialogs.h"
#include "platform/FileUtils.h"
#include "tavlo/forms/FormFieldPositionEditor.h"

namespace orv::tavlo {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

constexpr const char* SettingsFilter = "Файл настроек CSV экспорта|*.xml";

void ShowError(const std::string& msg) {
  TMessageRequest next;
  next.MessageCaption = "Ошибка";
  TDialogs::ErrBox(msg);
}

} // namespace

// ---- the copy of the grid

TExportGridModel::TExportGridModel(const TTavloMain& main, QObject* parent) : QAbstractTableModel(parent) {
  // Row r of FCells and entry r of FRecords describe the same record, and the cells of a row
  // follow the order of FColumns, so a model column number indexes both. ExportLines later uses
  // the stored record numbers on the main object, so its records must keep their numbers while the
  // window is open.
  const TTavloGrid& grid = main.Grid();
  for (const TGridColumn& c : grid.Columns())
    FColumns.push_back({c.Caption, c.Width, c.Visible});
  for (int32_t r = 0; r < grid.RecordCount(); ++r) {
    FRecords.push_back(r);
    std::vector<QString> cells;
    for (const TGridColumn& c : grid.Columns())
      cells.push_back(Q(grid.CellText(c.Id, r)));
    FCells.push_back(std::move(cells));
  }
}

// A table has no child rows, so a valid parent gets 0; columnCount follows the same rule.
int TExportGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FRecords.size());
}

int TExportGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

QVariant TExportGridModel::data(const QModelIndex& index, int role) const {
  // Only the display text is served. The proxy filters and sorts by this same role, so both work
  // on the text as shown, and numbers sort as text: "10" comes before "9".
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return FCells[index.row()][index.column()];
}

QVariant TExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return Q(FColumns[section].Caption);
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
  return {};
}

// ---- the window

TfrmExportToCSV::TfrmExportToCSV(TTavloMain& main, QWidget* parent) : QDialog(parent), FMain(main) {
  setObjectName("frmExportToCSV");
  setWindowTitle("Экспорт данных в CSV");
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto* fileRow = new QHBoxLayout;
  EditFile = new QLineEdit(this);
  EditFile->setObjectName("EditFile");
  EditFile->setReadOnly(true);
  ButtonFile = new QPushButton("...", this);
  ButtonFile->setObjectName("ButtonFile");
  fileRow->addWidget(EditFile, 1);
  fileRow->addWidget(ButtonFile);
  form->addRow("Файл для экспорта", fileRow);
  EditDelimiter = new QLineEdit(";", this);
  EditDelimiter->setObjectName("EditDelimiter");
  // One character at most, which also cuts a longer delimiter coming from a settings file. An
  // empty field is possible and is turned down in accept.
  EditDelimiter->setMaxLength(1);
  EditDelimiter->setMaximumWidth(40);
  form->addRow("Разделитель столбцов", EditDelimiter);
  v->addLayout(form);
  CheckHeaders = new QCheckBox("Экспортировать заголовки столбцов", this);
  CheckTranslate = new QCheckBox("Транслитерировать данные", this);
  v->addWidget(CheckHeaders);
  v->addWidget(CheckTranslate);

  auto* settings = new QHBoxLayout;
  ButtonLoadSettings = new QPushButton("Загрузить настройки", this);
  ButtonSaveSettings = new QPushButton("Сохранить настройки", this);
  ButtonArrange = new QPushButton("Настроить таблицу", this);
  settings->addWidget(ButtonLoadSettings);
  settings->addWidget(ButtonSaveSettings);
  settings->addWidget(ButtonArrange);
  settings->addStretch(1);
  v->addLayout(settings);

  v->addWidget(new QLabel("Данные для экспорта", this));
  auto* filter = new QHBoxLayout;
  filter->addWidget(new QLabel("Фильтр", this));
  ComboFilterColumn = new QComboBox(this);
  ComboFilterColumn->setObjectName("ComboFilterColumn");
  EditFilter = new QLineEdit(this);
  EditFilter->setObjectName("EditFilter");
  filter->addWidget(ComboFilterColumn);
  filter->addWidget(EditFilter, 1);
  v->addLayout(filter);

  // The model must exist before the loop over its columns and before LoadSettings at the end, and
  // the table needs the proxy before widths and hidden states can be set on its columns.
  Model = new TExportGridModel(main, this);
  Proxy = new QSortFilterProxyModel(this);
  Proxy->setSourceModel(Model);
  Proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
  Grid = new QTableView(this);
  Grid->setObjectName("GridExport");
  Grid->setModel(Proxy);
  Grid->setContextMenuPolicy(Qt::NoContextMenu);
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->setSortingEnabled(true);
  // Turning sorting on sorts at once by the header's current section. Column -1 undoes that, so
  // the rows start in the order of the grid until a header is clicked.
  Grid->sortByColumn(-1, Qt::AscendingOrder);
  QHeaderView* header = Grid->horizontalHeader();
  header->setSectionsMovable(true);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  const auto& columns = Model->Columns();
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    // A width under 20 is raised to 20, so a column stored with width 0 can still be seen and
    // grabbed once it is shown.
    Grid->setColumnWidth(i, std::max(columns[i].Width, 20));
    Grid->setColumnHidden(i, !columns[i].Visible);
    // The item carries the model column, because skipped captions make the list position differ
    // from it: with captions "A", "" and "B", the entry "B" is at position 1 but stands for column
    // 2.
    if (!columns[i].Caption.empty()) ComboFilterColumn->addItem(Q(columns[i].Caption), i);
  }
  v->addWidget(Grid, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonExport = new QPushButton("Экспорт", this);
  ButtonCancel = new QPushButton("Отмена", this);
  buttons->addWidget(ButtonExport);
  buttons->addWidget(ButtonCancel);
  v->addLayout(buttons);
  // Otherwise Enter in the filter or delimiter field would press one of these buttons, since push
  // buttons in a dialog are auto-default.
  for (QPushButton* b : {ButtonFile, ButtonLoadSettings, ButtonSaveSettings, ButtonArrange, ButtonExport, ButtonCancel})
    b->setAutoDefault(false);

  connect(ButtonFile, &QPushButton::clicked, this, [this] { ChooseFileCommand(); });
  connect(ButtonLoadSettings, &QPushButton::clicked, this, [this] { LoadSettingsCommand(); });
  connect(ButtonSaveSettings, &QPushButton::clicked, this, [this] { SaveSettingsCommand(); });
  connect(ButtonArrange, &QPushButton::clicked, this, [this] { ArrangeCommand(); });
  connect(ButtonExport, &QPushButton::clicked, this, &TfrmExportToCSV::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // textEdited reports typing but not setText, so a delimiter filled in by LoadSettings does not
  // count as a change.
  connect(EditDelimiter, &QLineEdit::textEdited, this, [this] { FIsSettingChange = true; });
  connect(header, &QHeaderView::sectionMoved, this, [this] {
    if (!FLoading) FIsSettingChange = true;
  });
  connect(header, &QWidget::customContextMenuRequested, this,
          [this, header](const QPoint& at) { ColumnChooser()->popup(header->mapToGlobal(at)); });
  // Column 0 is the fallback when no column has a caption and the list is empty. The fixed string
  // makes characters such as "*" or "." match literally, and an empty filter lets every row
  // through.
  auto applyFilter = [this] {
    Proxy->setFilterKeyColumn(ComboFilterColumn->currentData().isValid() ? ComboFilterColumn->currentData().toInt()
                                                                         : 0);
    Proxy->setFilterFixedString(EditFilter->text());
  };
  connect(EditFilter, &QLineEdit::textChanged, this, applyFilter);
  connect(ComboFilterColumn, &QComboBox::currentIndexChanged, this, applyFilter);

  const std::string& file = main.Design().ExportCSVSetting;
  std::error_code ec;
  // The error_code form gives false for a missing file instead of throwing, so the window then
  // opens with the layout of the grid and no message.
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) LoadSettings(file);
  FIsSettingChange = false;
  resize(800, 560);
}

// The column is unhidden first because a hidden one reports width 0. A column still narrower than
// 20 gets its copied width, at least 20: dragged down to 10 with a copied width of 60, it comes
// back at 60.
void TfrmExportToCSV::SetColumnVisible(int column, bool visible) {
  Grid->setColumnHidden(column, !visible);
  if (visible && Grid->columnWidth(column) < 20)
    Grid->setColumnWidth(column, std::max(Model->Columns()[column].Width, 20));
}

// Builds a new menu at each call, listing the columns in their current visual order. The menu
// deletes itself on closing, so a caller must not keep the pointer.
QMenu* TfrmExportToCSV::ColumnChooser() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QHeaderView* header = Grid->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    const std::string& caption = Model->Columns()[column].Caption;
    if (caption.empty()) continue;
    QAction* a = menu->addAction(Q(caption));
    a->setCheckable(true);
    // Set before the connect below, so showing the present state neither toggles a column nor
    // marks the settings as changed.
    a->setChecked(!Grid->isColumnHidden(column));
    connect(a, &QAction::toggled, this, [this, column](bool on) {
      SetColumnVisible(column, on);
      FIsSettingChange = true;
    });
  }
  return menu;
}

// Walks visual positions and maps each to its model column, since moving a section changes the
// former and not the latter. If column 2 was dragged to the front, its caption comes first.
std::vector<std::string> TfrmExportToCSV::VisibleCaptions() const {
  std::vector<std::string> captions;
  QHeaderView* header = Grid->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (!header->isSectionHidden(column)) captions.push_back(Model->Columns()[column].Caption);
  }
  return captions;
}

std::vector<std::vector<std::string>> TfrmExportToCSV::ExportLines() const {
  const bool translate = CheckTranslate->isChecked();
  const std::vector<std::string> captions = VisibleCaptions();
  std::vector<std::vector<std::string>> lines;
  if (CheckHeaders->isChecked()) {
    std::vector<std::string> head;
    for (const std::string& c : captions)
      head.push_back(translate ? Transliterate(c) : c);
    lines.push_back(std::move(head));
  }
  // Taken once, so all lines carry the same date even if midnight passes during the loop.
  const std::string date = TodayShortDate();
  for (int row = 0; row < Proxy->rowCount(); ++row) {
    // A proxy row is a position after filtering and sorting. If sorting puts source row 5 on top,
    // proxy row 0 maps to 5, and the record stored for that row is exported.
    const int32_t record = Model->RecordOf(Proxy->mapToSource(Proxy->index(row, 0)).row());
    std::vector<std::string> fields;
    for (const std::string& c : captions)
      fields.push_back(CsvExportValue(FMain, c, record, translate, date));
    lines.push_back(std::move(fields));
  }
  return lines;
}

// Hidden columns are included with their visual position, so a column shown again after a reload
// returns to its place.
TCsvExportSettings TfrmExportToCSV::Settings() const {
  TCsvExportSettings s;
  s.FieldDelimeter = EditDelimiter->text().toStdString();
  s.ExportFile = EditFile->text().toStdString();
  QHeaderView* header = Grid->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    s.Fields.push_back({Model->Columns()[column].Caption, !header->isSectionHidden(column), visual});
  }
  return s;
}

// The file is read completely before any widget is touched, so a failed load leaves the window as
// it was.
bool TfrmExportToCSV::LoadSettings(const std::string& path) {
  TCsvExportSettings s;
  try {
    s = LoadCsvExportSettings(path);
  } catch (const ETavloError& e) {
    ShowError(e.what());
    return false;
  } catch (const std::exception& e) {
    ShowError("Не удалось прочитать файл настроек " + path + ": " + e.what());
    return false;
  }
  FLoading = true;
  QHeaderView* header = Grid->horizontalHeader();
  // Everything is hidden first, so a column the file does not name, or names without a visibility,
  // stays hidden.
  for (int c = 0; c < Model->columnCount(); ++c)
    Grid->setColumnHidden(c, true);
  EditDelimiter->setText(Q(s.FieldDelimeter));
  if (s.ExportFile) EditFile->setText(Q(*s.ExportFile));
  // A name that matches no column is skipped, and among equal captions the first column is taken.
  // Fields in rising Index order, as Settings lists them, do not disturb each other: each move
  // shifts only columns to the right of those already placed. An Index outside the header is
  // clamped, so 9 with five columns becomes 4.
  for (const TCsvFieldSetting& f : s.Fields) {
    int column = -1;
    for (int c = 0; c < Model->columnCount() && column < 0; ++c)
      if (Model->Columns()[c].Caption == f.Name) column = c;
    if (column < 0) continue;
    if (f.Index) header->moveSection(header->visualIndex(column), std::clamp(*f.Index, 0, header->count() - 1));
    if (f.Visible) SetColumnVisible(column, *f.Visible);
  }
  FLoading = false;
  FIsSettingChange = false;
  return true;
}

void TfrmExportToCSV::ChooseFileCommand() {
  const std::string file = AskTavloFile(AskFile, {true, "CSV file|*.csv", "csv", EditFile->text().toStdString()}, this);
  if (!file.empty()) EditFile->setText(Q(file));
}

void TfrmExportToCSV::LoadSettingsCommand() {
  const std::string file = AskTavloFile(AskFile, {false, SettingsFilter, "xml", {}}, this);
  if (!file.empty()) LoadSettings(file);
}

void TfrmExportToCSV::SaveSettingsCommand() {
  const std::string file = AskTavloFile(AskFile, {true, SettingsFilter, "xml", "CSVExportSetting"}, this);
  if (file.empty()) return;
  try {
    SaveCsvExportSettings(file, Settings());
  } catch (const std::exception& e) {
    ShowError("Не удалось сохранить файл настроек " + file + ": " + e.what());
    return;
  }
  // The path is remembered only after a successful save, so the next window opens with a file that
  // was written.
  FMain.Design().ExportCSVSetting = file;
  FIsSettingChange = false;
}

void TfrmExportToCSV::ArrangeCommand() {
  // Entry i of columns is the model column behind entry i of fields. The editor knows only the
  // positions i, both in its visibility callback and in the order it returns.
  std::vector<int> columns;
  std::vector<TFieldPosition> fields;
  QHeaderView* header = Grid->horizontalHeader();
  for (int visual = 0; visual < header->count(); ++visual) {
    const int column = header->logicalIndex(visual);
    if (Model->Columns()[column].Caption.empty()) continue;
    columns.push_back(column);
    fields.push_back({Model->Columns()[column].Caption, !header->isSectionHidden(column)});
  }
  std::vector<int> order;
  // The callback changes the table while the editor is still open. Capturing columns by reference
  // is fine because Execute is modal and its dialog is gone before this method returns.
  const bool ok = TfrmFieldPositionEditor::Execute(
      fields, [this, &columns](int i, bool visible) { SetColumnVisible(columns[i], visible); }, order, this);
  if (!ok) return;
  // The arranged columns take the places the captioned columns had, in
  // their new order; a column without caption keeps its place.
  std::vector<int> places;
  for (int visual = 0; visual < header->count(); ++visual)
    if (!Model->Columns()[header->logicalIndex(visual)].Caption.empty()) places.push_back(visual);
  FLoading = true;
  // Take A, a blank column, B and C at positions 0 to 3, arranged as C, A, B. The places are 0, 2
  // and 3. C moves to 0, giving C, A, blank, B; A moves to 2, giving C, blank, A, B; B is already
  // at 3, and the blank one is back at 1.
  for (size_t k = 0; k < order.size() && k < places.size(); ++k)
    header->moveSection(header->visualIndex(columns[order[k]]), places[k]);
  FLoading = false;
  FIsSettingChange = true;
}

// A missing file name or delimiter, or a failed write, returns without closing, so the user can
// correct it and try again. The dialog closes only after the file is written.
void TfrmExportToCSV::accept() {
  const std::string path = EditFile->text().toStdString();
  if (path.empty()) return ShowError("Выберите файл для экспорта");
  const std::string delimiter = EditDelimiter->text().toStdString();
  if (delimiter.empty()) return ShowError("Введите разделитель столбцов");
  // Also asks when no settings file is known yet, even if nothing was changed. Answering no, or
  // leaving the file dialog empty, does not stop the export.
  if (FMain.Design().ExportCSVSetting.empty() || FIsSettingChange) {
    if (TDialogs::MessageDlg("Сохранить настройки экспорта в файл?", mtInformation, {mbYes, mbNo}) == mrYes)
      SaveSettingsCommand();
  }
  const TCsvOutput out = WriteCsv(ExportLines(), delimiter);
  try {
    WriteFileAtomically(path, out.Bytes.data(), out.Bytes.size());
  } catch (const std::exception& e) {
    return ShowError("Не удалось записать файл " + path + ": " + e.what());
  }
  if (out.BadLines.empty()) {
    TDialogs::MessageDlg("Данные успешно экспортированы в файл " + path, mtInformation, {mbOK});
  } else {
    std::string lines;
    for (int32_t n : out.BadLines)
      lines += (lines.empty() ? "" : ", ") + std::to_string(n);
    TDialogs::MessageDlg("Данные экспортированы в файл " + path + ", но в строках файла " + lines +
                             " есть символы, которых нет в кодировке Windows-1251: они записаны как \"?\".",
                         mtWarning, {mbOK});
  }
  QDialog::accept();
}

void TfrmExportToCSV::Execute(TTavloMain& main, QWidget* parent) {
  TfrmExportToCSV d(main, parent);
  d.exec();
}

} // namespace orv::tavlo
