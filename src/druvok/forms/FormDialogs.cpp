/*
 * Holds the modal dialogs for folders, sheet numbering and program information, and a tree that
 * sorts its items. The two settings dialogs work on their own copy of the values: the Show
 * function builds the dialog from the settings, sets the help hook, runs it and applies the copy
 * only when it was accepted, so Cancel leaves the settings alone. Since the hook arrives after
 * construction, the dialogs look at it when help is asked for or the window is shown. Both run
 * Translate at the end of their constructors, when the controls exist.
 */
#include "druvok/forms/FormDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "base/FileVersion.h"
#include "druvok/DrvGlobals.h"
#include "druvok/DrvTexts.h"
#include "druvok/LcUnit.h"
#include "druvok/forms/LcUnit.Forms.h"
#include "platform/qt/QtDesktop.h"

namespace orv::druvok {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The signals are tied to QDialog's virtual accept, so a dialog that overrides it takes over its
// values there before it closes.
QDialogButtonBox* OkCancel(QDialog* d) {
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, d);
  box->button(QDialogButtonBox::Ok)->setText(Q(GetCommandText(1)));
  box->button(QDialogButtonBox::Cancel)->setText(Q(GetCommandText(2)));
  QObject::connect(box, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, d, &QDialog::reject);
  return box;
}

// Days from 30.12.1899 and back.
QDate DateOf(double days) {
  // Rounds down, so the time of day is dropped on both sides of the base day: 2.75 gives day 2 and
  // -0.25 gives day -1, where plain truncation would give 0.
  return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days)));
}
// Gives whole days, so a date that came in with a fraction goes out without it, edited or not:
// 2.75 returns as 2.
double DaysOf(const QDate& d) {
  return static_cast<double>(QDate(1899, 12, 30).daysTo(d));
}

// Registers the dialog's class and runs it through the loaded language
// (nothing for Russian, the language of the built-in texts).
void Translate(QDialog& d, const char* className) {
  // The class name is registered for Russian too; only the translation itself is skipped.
  SetFormClass(d, className);
  if (Drv().LangCode != RussianLangCode) TranslateForm(d);
}

} // namespace

// ---- working folders ----

TFormPath::TFormPath(const TDrvFolders& folders, QWidget* parent) : QDialog(parent), FFolders(folders) {
  setObjectName("FormPath");
  setWindowTitle(Q("Настройка путей к рабочим файлам"));
  auto* v = new QVBoxLayout(this);
  StringGrid1 = new QTableWidget(frCount, 2, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setHorizontalHeaderLabels({Q(GetCommandText(17)), Q(GetCommandText(18))});
  StringGrid1->setColumnWidth(0, 309);
  StringGrid1->setColumnWidth(1, 347);
  QFont bold = StringGrid1->font();
  bold.setBold(true);
  for (int32_t r = 0; r < frCount; ++r) {
    auto* name = new QTableWidgetItem(Q(FolderRowName(r)));
    name->setFont(bold);
    StringGrid1->setItem(r, 0, name);
    // The cell's item has to exist before SetFolder, which fetches it and sets its text. SetFolder
    // gets a reference to the very string it assigns to, which leaves that string unchanged.
    StringGrid1->setItem(r, 1, new QTableWidgetItem);
    SetFolder(r, FFolders.Dirs[static_cast<size_t>(r)]);
  }
  const int rowHeight = StringGrid1->verticalHeader()->defaultSectionSize();
  // Both scroll bars are off, so the table is sized to show everything: the two columns plus 2
  // pixels for the frame, and one row more than frCount for the header.
  StringGrid1->setFixedSize(309 + 347 + 2, (frCount + 1) * (rowHeight + 2));
  v->addWidget(StringGrid1);
  // A child of the viewport, so that PlaceButton can use the cell rectangles from visualRect as
  // they are.
  BitBtnO = new QToolButton(StringGrid1->viewport());
  BitBtnO->setObjectName("BitBtnO");
  BitBtnO->setText("...");
  BitBtnO->setFixedSize(rowHeight - 2, rowHeight - 2);
  CheckBoxSave = new QCheckBox(Q("Запоминать последний путь при чтении или записи файла  "), this);
  CheckBoxSave->setObjectName("CheckBoxSave");
  CheckBoxSave->setChecked(FFolders.Remember);
  v->addWidget(CheckBoxSave);
  v->addWidget(OkCancel(this));
  setFixedSize(sizeHint());
  connect(BitBtnO, &QToolButton::clicked, this, [this] { Browse(); });
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { Browse(); });
  connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int, int, int, int) { PlaceButton(); });
  StringGrid1->setCurrentCell(0, 1);
  PlaceButton();
  setProperty("helpContext", HelpContext);
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  // The hook is tested at the key press because OnHelp is still empty while the constructor runs.
  connect(help, &QShortcut::activated, this, [this] {
    if (OnHelp) OnHelp(HelpContext);
  });
  Translate(*this, "TFormPath");
}

// Stores the full path in FFolders and puts only a shortened form in the cell, so the cell text
// must not be read back as the folder. A row outside 0 to frCount - 1 is ignored.
void TFormPath::SetFolder(int32_t row, const std::string& folder) {
  if (row < 0 || row >= frCount) return;
  FFolders.Dirs[static_cast<size_t>(row)] = folder;
  const QFontMetrics fm(StringGrid1->font());
  // The shortening works on backslash separators: slashes go through it as
  // backslashes and come back.
  std::string back = folder;
  std::replace(back.begin(), back.end(), '/', '\\');
  // The width is measured in the table's own font against 339 pixels, the column's 347 less 8 for
  // the cell's margins.
  std::string shown = MinimizePathName(
      back, [&fm](const std::string& t) { return fm.horizontalAdvance(Q(t)); }, 347 - 8);
  // Turned back only if the path had slashes: "/a/b" is shortened as "\a\b" and shown with slashes
  // again, while a path with backslashes alone is left as it is.
  if (back != folder) std::replace(shown.begin(), shown.end(), '\\', '/');
  QTableWidgetItem* cell = StringGrid1->item(row, 1);
  cell->setText(Q(shown));
  cell->setToolTip(shown == folder ? QString() : Q(folder));
}

void TFormPath::PlaceButton() {
  // currentRow is -1 when no cell is current; the button then sits in the first row.
  const int row = std::max(0, StringGrid1->currentRow());
  const QRect r = StringGrid1->visualRect(StringGrid1->model()->index(row, 1));
  BitBtnO->move(r.right() - BitBtnO->width(), r.top() + 1);
  BitBtnO->raise();
}

// The chooser gets a copy of the folder as its starting point and overwrites it; the row changes
// only if the chooser returns true. A SelectDirectory handler, when set, replaces the standard
// chooser.
void TFormPath::Browse() {
  const int row = StringGrid1->currentRow();
  if (row < 0 || row >= frCount) return;
  std::string folder = FFolders.Dirs[static_cast<size_t>(row)];
  const std::string caption = windowTitle().toStdString() + " - " + FolderRowName(row);
  const bool chosen = SelectDirectory ? SelectDirectory(caption, folder) : QtSelectDirectory(caption, folder, this);
  if (chosen) SetFolder(row, folder);
}

void TFormPath::accept() {
  // The folders are already up to date in FFolders through SetFolder, so the check box is all that
  // is left to take over.
  FFolders.Remember = CheckBoxSave->isChecked();
  QDialog::accept();
}

bool ShowFolderDialog(TDrvSettings& s, uint8_t& remember, QWidget* parent, bool* fontsChanged,
                      const THelpHook& onHelp) {
  TFormPath d(FoldersOf(s, remember != 0), parent);
  d.OnHelp = onHelp;
  // On Cancel neither the settings, remember nor *fontsChanged is written, so the caller has to
  // give fontsChanged a starting value.
  if (d.exec() != QDialog::Accepted) return false;
  const bool changed = ApplyFolders(d.Folders(), s, remember);
  if (fontsChanged) *fontsChanged = changed;
  return true;
}

// ---- sheet numbering ----

TFormNomerL::TFormNomerL(const TDrvNumbering& numbering, QWidget* parent) : QDialog(parent), FResult(numbering) {
  setObjectName("FormNomerL");
  setWindowTitle(Q("Номера листов"));
  auto* v = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  ComboBox1 = new QComboBox(this);
  ComboBox1->addItems({Q("Внизу листа"), Q("Вверху листа")});
  // An index out of range goes to the nearest entry, so a stored position of 5 shows as 1; OK then
  // returns the corrected value.
  ComboBox1->setCurrentIndex(std::clamp(numbering.Position, 0, 1));
  ComboBox2 = new QComboBox(this);
  ComboBox2->addItems({Q("Слева"), Q("Справа"), Q("По центру")});
  ComboBox2->setCurrentIndex(std::clamp(numbering.Alignment, 0, 2));
  SpinEdit1 = new QSpinBox(this);
  // The range comes before the value, which the box forces into it: a first number of 0 shows as 1
  // and 250 as 100.
  SpinEdit1->setRange(1, 100);
  SpinEdit1->setValue(numbering.FirstNumber);
  FontComboBox1 = new QFontComboBox(this);
  FontComboBox1->setObjectName("FontComboBox1");
  // Scalable fonts writing Cyrillic, and of those only the ones that write
  // Latin too (the box filters by one writing system).
  FontComboBox1->setFontFilters(QFontComboBox::ScalableFonts);
  FontComboBox1->setWritingSystem(QFontDatabase::Cyrillic);
  // Runs from the last row up, because removing a row shifts the ones below it; counting upwards
  // would skip the row after each removed one.
  for (int row = FontComboBox1->count() - 1; row >= 0; --row)
    if (!IsNumberingFontFamily(FontComboBox1->itemText(row))) FontComboBox1->model()->removeRow(row);
  FontComboBox1->setCurrentFont(QFont(Q(numbering.FontName)));
  ComboBoxSize = new QComboBox(this);
  // The sizes 8 to 18 are suggestions, since other text can be typed; whatever stands there goes
  // through NumberSizeFromText before it is used.
  ComboBoxSize->setEditable(true);
  for (int s = 8; s <= 18; ++s)
    ComboBoxSize->addItem(QString::number(s));
  ComboBoxSize->setEditText(QString::number(numbering.FontSize));
  Edit1 = new QLineEdit(Q(numbering.Template), this);
  EditZ = new QLineEdit(Q(numbering.Order), this);
  EditI = new QLineEdit(Q(numbering.Product), this);
  DateEdit1 = new QDateEdit(DateOf(numbering.Date), this);
  DateEdit1->setCalendarPopup(true);
  DateEdit1->setDisplayFormat("dd.MM.yyyy");
  CheckBox1 = new QCheckBox(Q("Не нумеровать пустые листы, попадающие в габариты изображений"), this);
  CheckBox1->setChecked(numbering.SkipEmptySheets);
  // The language file names the controls.
  for (auto [w, name] : {std::pair<QWidget*, const char*>{ComboBox1, "ComboBox1"},
                         {ComboBox2, "ComboBox2"},
                         {SpinEdit1, "SpinEdit1"},
                         {ComboBoxSize, "ComboBoxSize"},
                         {Edit1, "Edit1"},
                         {EditZ, "EditZ"},
                         {EditI, "EditI"},
                         {DateEdit1, "DateEdit1"},
                         {CheckBox1, "CheckBox1"}})
    w->setObjectName(name);
  form->addRow(Q("Положение"), ComboBox1);
  form->addRow(Q("Выравнивание"), ComboBox2);
  form->addRow(Q("Нумерация с"), SpinEdit1);
  form->addRow(Q("Шрифт"), FontComboBox1);
  form->addRow(Q("Размер"), ComboBoxSize);
  form->addRow(Q("Формат надписи"), Edit1);
  form->addRow(Q("Заказ"), EditZ);
  form->addRow(Q("Изделие"), EditI);
  form->addRow(Q("Дата"), DateEdit1);
  v->addLayout(form);
  v->addWidget(CheckBox1);
  QDialogButtonBox* box = OkCancel(this);
  BitBtnHelp = box->addButton(QDialogButtonBox::Help);
  BitBtnHelp->setObjectName("BitBtnHelp");
  BitBtnHelp->setText(Q("Справка"));
  BitBtnHelp->setEnabled(false);
  connect(box, &QDialogButtonBox::helpRequested, this, [this] {
    if (OnHelp) OnHelp(HelpContext);
  });
  v->addWidget(box);
  setProperty("helpContext", HelpContext);
  connect(FontComboBox1, &QFontComboBox::currentFontChanged, this, [this](const QFont&) { ShowTemplateFont(); });
  connect(ComboBoxSize, &QComboBox::editTextChanged, this, [this](const QString&) { ShowTemplateFont(); });
  // The signals were connected after the first values were set, so the template field needs this
  // call to start in the right font.
  ShowTemplateFont();
  Translate(*this, "TFormNomerL");
}

// The earliest point where the button can be set for good: OnHelp is assigned between the
// constructor and exec.
void TFormNomerL::showEvent(QShowEvent* event) {
  BitBtnHelp->setEnabled(static_cast<bool>(OnHelp));
  QDialog::showEvent(event);
}

// Bitmap families are turned down before their writing systems are looked up. The dialog's font
// box filters by Cyrillic alone, so this test is what removes the families without Latin.
bool IsNumberingFontFamily(const QString& family) {
  if (!QFontDatabase::isScalable(family)) return false;
  const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
  return systems.contains(QFontDatabase::Latin) && systems.contains(QFontDatabase::Cyrillic);
}

// Makes the template field a live sample of the chosen font and size; it runs on each change of
// the size text, including half-typed numbers.
void TFormNomerL::ShowTemplateFont() {
  QFont f = FontComboBox1->currentFont();
  f.setPointSize(NumberSizeFromText(ComboBoxSize->currentText().toStdString()));
  Edit1->setFont(f);
}

TDrvNumbering TFormNomerL::Values() const {
  // Starts from the values passed in, so a field of TDrvNumbering that has no control here goes
  // back unchanged.
  TDrvNumbering d = FResult;
  d.Position = ComboBox1->currentIndex();
  d.Alignment = ComboBox2->currentIndex();
  d.FirstNumber = SpinEdit1->value();
  d.FontName = FontComboBox1->currentFont().family().toStdString();
  d.FontSize = NumberSizeFromText(ComboBoxSize->currentText().toStdString());
  d.Template = Edit1->text().toStdString();
  d.Order = EditZ->text().toStdString();
  d.Product = EditI->text().toStdString();
  d.Date = DaysOf(DateEdit1->date());
  d.SkipEmptySheets = CheckBox1->isChecked();
  return d;
}

void TFormNomerL::accept() {
  // Taken before the dialog closes, so Result() holds the edited values once exec returns; after
  // Cancel it still holds those passed in.
  FResult = Values();
  QDialog::accept();
}

bool ShowNumberingDialog(TSheetNumbering& n, TDrvSettings& s, QWidget* parent, const THelpHook& onHelp) {
  TFormNomerL d(NumberingOf(n), parent);
  d.OnHelp = onHelp;
  if (d.exec() != QDialog::Accepted) return false;
  ApplyNumbering(d.Result(), n, s);
  return true;
}

// ---- about box ----

namespace {

// Needs the QCoreApplication object to exist, as the path of the program file comes from it.
std::pair<std::string, std::string> ProgramVersionAndDate() {
  std::string version, date;
  GetFileVersionAndDate(ProgramVersionResource(ORV_DRUVOK_FILE_VERSION),
                        QCoreApplication::applicationFilePath().toStdString(), version, date);
  return {version, date};
}

} // namespace

// The two parts are separate arguments of the other constructor, so the lookup runs once for each.
TFormHelp::TFormHelp(QWidget* parent)
    : TFormHelp(ProgramVersionAndDate().first, ProgramVersionAndDate().second, parent) {}

// Takes both texts from the caller, so the box can be shown without looking at the program file.
// It is not passed through Translate; of its fixed captions, the OK button's comes from
// GetCommandText.
TFormHelp::TFormHelp(const std::string& version, const std::string& date, QWidget* parent) : QDialog(parent) {
  setObjectName("FormHelp");
  setWindowTitle(Q("О программе"));
  auto* v = new QVBoxLayout(this);
  auto* logo = new QLabel(Q("Орвел-Печать документов"), this);
  QFont big = logo->font();
  big.setPointSize(big.pointSize() * 2);
  big.setBold(true);
  logo->setFont(big);
  logo->setAlignment(Qt::AlignCenter);
  logo->setMinimumHeight(80);
  v->addWidget(logo);
  auto* bar = new QHBoxLayout;
  LabelVer = new QLabel(Q(AboutVersionLine(version)), this);
  LabelVer->setObjectName("LabelVer");
  LabelDate = new QLabel(Q(AboutDateLine(date)), this);
  LabelDate->setObjectName("LabelDate");
  bar->addWidget(LabelVer);
  bar->addStretch(1);
  bar->addWidget(LabelDate);
  v->addLayout(bar);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  box->button(QDialogButtonBox::Ok)->setText(Q(GetCommandText(1)));
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  v->addWidget(box);
  setFixedSize(sizeHint());
}

void ShowAboutBox(QWidget* parent) {
  TFormHelp d(parent);
  d.exec();
}

void ShowAboutBox(const std::string& version, const std::string& date, QWidget* parent) {
  TFormHelp d(version, date, parent);
  d.exec();
}

// ---- tree view ----

void THETreeView::SetSortType(TSortType type) {
  if (type == FSortType) return;
  FSortType = type;
  if (type == stText || type == stBoth || ((type == stData) && OnCompare)) SortItems();
}

// Sorts every level of the tree by itself, starting at the invisible root, so items stay under
// their parent. OnCompare, when set, is used whatever the sort type, even for stText. It must
// order items consistently (if a comes before b, b must not come before a), as std::stable_sort
// relies on that; items that compare equal keep their present order.
void THETreeView::SortItems() {
  auto less = [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
    if (OnCompare) return OnCompare(a, b) < 0;
    return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
  };
  // A lambda cannot call itself by name while its type is being deduced, so it gets itself as the
  // first argument.
  auto sortChildren = [&](auto&& self, QTreeWidgetItem* parent) -> void {
    // The children are detached for the sort and put back in the new order; the pointers in kids
    // stay valid, so the loop below can go on into each child that has children of its own.
    QList<QTreeWidgetItem*> kids = parent->takeChildren();
    std::stable_sort(kids.begin(), kids.end(), less);
    parent->addChildren(kids);
    for (QTreeWidgetItem* k : kids)
      if (k->childCount() > 0) self(self, k);
  };
  sortChildren(sortChildren, invisibleRootItem());
}

} // namespace orv::druvok
