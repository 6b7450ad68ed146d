/*
 * Shows a specification model in an editable table and turns buttons, menu items and keys into
 * calls on that model. A command goes through Run, which executes it, reports an exception and
 * redraws the whole dialog with ShowModel; typed cell text travels the other way, from cellChanged
 * into the model's Cells. FShowing is raised during a redraw so that the table's own signals do
 * not write back. Model row 0 holds the captions, so table row r is model row r + 1 throughout. A
 * second, smaller dialog stores a start and a step once both are valid.
 */
#include "commands2d/forms/FormSpecifDialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/Localization.h"
#include "commands2d/FormGetMaterial.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Runs a modal file dialog and gives back the chosen path. An empty result means cancelled, and
// OpenCommand and SaveCommand test for exactly that.
std::string QtFileDialog(const TOpenDialogRequest& r, bool save, QWidget* parent) {
  QFileDialog dlg(parent, Q(r.Title), Q(r.InitialDir));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving may name a file that does not exist yet; opening insists on one that does.
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dlg.setNameFilters(Q(FileDialogFilterToNameFilters(r.Filter)).split(QStringLiteral(";;")));
  // When saving, a name typed without an extension gets this one: "parts" becomes "parts.spc".
  dlg.setDefaultSuffix(QStringLiteral("spc"));
  if (!r.FileName.empty()) dlg.selectFile(Q(r.FileName));
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().first().toStdString();
}

// The table, with a way to end a running cell edit keeping its text.
class TSpecTable : public QTableWidget {
public:
  using QTableWidget::QTableWidget;
  // The view's state and its commit and close calls are protected, hence the subclass. Committing
  // puts the editor's text into the item, and a changed text then fires cellChanged, which stores
  // it in the model.
  void CommitEdit() {
    if (state() != QAbstractItemView::EditingState) return;
    if (QWidget* editor = indexWidget(currentIndex())) {
      commitData(editor);
      // NoHint closes the editor without moving on to edit a neighbouring cell.
      closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
  }
};

// One button of the tool grid. A null command marks the button that opens the section menu instead
// of running something. The untranslated caption is also the key by which Tool and UpdateControls
// recognise the button, so changing its text here means changing it there.
struct TTool {
  const char* caption;
  const char* hint;
  void (TFormSpecifDialog::*command)();
};

// The buttons, four a row.
const TTool Tools[] = {
    {"Редактировать", "Редактировать (F4)", &TFormSpecifDialog::EditCommand},
    {"Добавить строку", "Добавить строку (Ins)", &TFormSpecifDialog::InsertRowCommand},
    {"Удалить строку", "Удалить строку (Del)", &TFormSpecifDialog::DeleteRowCommand},
    {"Вставить текст", "Вставить текст (Ctrl+Ins)", &TFormSpecifDialog::InsertTextCommand},
    {"Вставить раздел", "Вставить раздел", nullptr},
    {"Сортировать", "Сортировать (Ctrl+S)", &TFormSpecifDialog::SortCommand},
    {"Поставить позиции", "Поставить позиции в разделе с текущей строки (Ctrl+P)", &TFormSpecifDialog::NumberCommand},
    {"Переместить вверх", "Переместить вверх (Ctrl+U)", &TFormSpecifDialog::UpCommand},
    {"Переместить вниз", "Переместить вниз (Ctrl+D)", &TFormSpecifDialog::DownCommand},
    {"Открыть файл", "Открыть файл", &TFormSpecifDialog::OpenCommand},
    {"Сохранить в файле", "Сохранить в файле", &TFormSpecifDialog::SaveCommand},
    {"Новая спецификация", "Новая спецификация", &TFormSpecifDialog::NewCommand},
};

} // namespace

// Builds the section menu first, because a tool button and the popup menu both use it, and calls
// ShowModel near the end, because that touches the table, the height box and the tool buttons.
TFormSpecifDialog::TFormSpecifDialog(TFormSpecif& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormSpecif::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  FSections = new QMenu(Tr("Вставить раздел"), this);
  const auto& names = SpecSectionNames();
  for (size_t i = 0; i < names.size(); ++i) {
    QAction* a = FSections->addAction(Tr(names[i]));
    a->setCheckable(true);
    // Sections count from 1: the first name, at index 0, is section 1. PreparePopup relies on the
    // same shift.
    const int32_t section = static_cast<int32_t>(i) + 1;
    connect(a, &QAction::triggered, this, [this, section] { Run([this, section] { InsertSectionCommand(section); }); });
  }

  auto* tools = new QGridLayout;
  tools->setSpacing(2);
  int index = 0;
  for (const TTool& t : Tools) {
    auto* b = new QToolButton(this);
    b->setText(Tr(t.caption));
    b->setToolTip(Tr(t.hint));
    // A click on a tool must leave the focus in the table; otherwise the FocusOut branch of
    // eventFilter would report the table as left before the command runs.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (t.command)
      connect(b, &QToolButton::clicked, this, [this, c = t.command] { Run([this, c] { (this->*c)(); }); });
    else {
      b->setMenu(FSections);
      b->setPopupMode(QToolButton::InstantPopup);
      // Refreshes the check marks whenever the section menu opens, from this button or as a
      // submenu of the popup. Clicking a checkable item flips its mark, so the marks have to be
      // taken from the model again.
      connect(FSections, &QMenu::aboutToShow, this, [this] { PreparePopup(); });
    }
    // Four a row: button 5 lands in row 1, column 1.
    tools->addWidget(b, index / 4, index % 4);
    FTools.emplace_back(t.caption, b);
    ++index;
  }

  // CommitEditor casts FTable back to TSpecTable, so the table has to be created as that type.
  FTable = new TSpecTable(this);
  FTable->setObjectName(QStringLiteral("StringGrid1"));
  FTable->horizontalHeader()->setMinimumSectionSize(16);
  FTable->setColumnCount(SpecColumns);
  for (int c = 0; c < SpecColumns; ++c)
    FTable->setColumnWidth(c, TFormSpecif::ColumnWidths()[static_cast<size_t>(c)]);
  FTable->horizontalHeader()->setStretchLastSection(false);
  FTable->verticalHeader()->setDefaultSectionSize(FTable->fontMetrics().height() + 6);
  FTable->setMinimumHeight(300);
  // The row header's width, 40 spare pixels and the sum of the column widths, so that the columns
  // fit side by side at their initial widths.
  int tableWidth = FTable->verticalHeader()->sizeHint().width() + 40;
  for (int w : TFormSpecif::ColumnWidths())
    tableWidth += w;
  FTable->setMinimumWidth(tableWidth);
  FTable->setContextMenuPolicy(Qt::DefaultContextMenu);
  // Two filters are needed: keys and focus changes arrive at the table itself, mouse moves and
  // context menu requests at its viewport.
  FTable->installEventFilter(this);
  FTable->viewport()->installEventFilter(this);
  // Without tracking, moves would arrive only while a mouse button is held.
  FTable->viewport()->setMouseTracking(true);
  // Takes edited text into the model, skipping the changes ShowModel makes itself. Text typed in
  // table row 0 goes to Cells[1], below the captions.
  connect(FTable, &QTableWidget::cellChanged, this, [this](int row, int col) {
    if (FShowing) return;
    const size_t r = static_cast<size_t>(row) + 1;
    if (r < FModel.Cells.size() && col >= 0 && col < SpecColumns)
      FModel.Cells[r][static_cast<size_t>(col)] = FTable->item(row, col)->text().toStdString();
  });
  // Keeps the model's cursor in step with the table's. Row is stored counting from 1 and Col from
  // 0; a row of -1 means there is no current cell, and the model then keeps its old position.
  connect(FTable, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
    if (FShowing || row < 0) return;
    FModel.Row = row + 1;
    FModel.Col = col;
  });

  FPopup = new QMenu(this);
  FPopup->addAction(Tr("Редактировать"), this, [this] { Run([this] { EditCommand(); }); });
  FPopup->addAction(Tr("Вставить строку"), this, [this] { Run([this] { InsertRowCommand(); }); });
  FPopup->addAction(Tr("Удалить строку"), this, [this] { Run([this] { DeleteRowCommand(); }); });
  FPopup->addAction(Tr("Вставить текст"), this, [this] { Run([this] { InsertTextCommand(); }); });
  FPopup->addMenu(FSections);
  FPopup->addAction(Tr("Сортировать"), this, [this] { Run([this] { SortCommand(); }); });
  FPopup->addAction(Tr("Поставить позиции"), this, [this] { Run([this] { NumberCommand(); }); });
  FPopup->addAction(Tr("Переместить вверх"), this, [this] { Run([this] { UpCommand(); }); });
  FPopup->addAction(Tr("Переместить вниз"), this, [this] { Run([this] { DownCommand(); }); });

  auto* heightLabel = new QLabel(Tr("Высота текста"), this);
  FHeight = new TNumEdit(this);
  FHeight->setObjectName(QStringLiteral("EditHeight"));
  FHeight->SetMin(TFormSpecif::TextHeightMin);
  FHeight->SetMax(TFormSpecif::TextHeightMax);
  FHeight->setFixedWidth(FHeight->fontMetrics().horizontalAdvance(QStringLiteral("0000.0")) + 16);
  heightLabel->setBuddy(FHeight);

  FOk = new QPushButton(Tr("ОК"), this);
  FCancel = new QPushButton(Tr("Отмена"), this);
  // With auto default on, Enter pressed in the dialog could trigger one of these buttons and close
  // it.
  FOk->setAutoDefault(false);
  FCancel->setAutoDefault(false);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(heightLabel);
  bottom->addWidget(FHeight);
  bottom->addStretch();
  bottom->addWidget(FOk);
  bottom->addWidget(FCancel);

  auto* main = new QVBoxLayout(this);
  main->addLayout(tools);
  main->addWidget(FTable, 1);
  main->addLayout(bottom);

  AskOpenFile = [this](const TOpenDialogRequest& r) { return QtFileDialog(r, false, this); };
  AskSaveFile = [this](const TOpenDialogRequest& r) { return QtFileDialog(r, true, this); };
  ShowModel();
  FTable->setFocus();
}

QToolButton* TFormSpecifDialog::Tool(const std::string& caption) const {
  for (const auto& [c, b] : FTools)
    if (c == caption) return b;
  return nullptr;
}

QMenu* TFormSpecifDialog::PreparePopup() {
  // Matches actions to sections by position alone, so FSections may hold nothing but the section
  // items, in the order of SpecSectionNames.
  const QList<QAction*> items = FSections->actions();
  for (int i = 0; i < items.size(); ++i)
    items[i]->setChecked(FModel.SectionExists(i + 1));
  return FModel.PopupEnabled() ? FPopup : nullptr;
}

// Copies the model into the controls. Cells must hold at least the captions row, since Cells[0] is
// read unconditionally.
void TFormSpecifDialog::ShowModel() {
  FShowing = true;
  // The captions row is not counted: 5 model rows give 4 table rows, and a model with captions
  // only gives an empty table.
  const int rows = std::max(FModel.RowCount() - 1, 0);
  FTable->setRowCount(rows);
  QStringList captions;
  for (const std::string& c : FModel.Cells[0])
    captions << Q(c);
  FTable->setHorizontalHeaderLabels(captions);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < SpecColumns; ++c) {
      const QString text = Q(FModel.Cells[static_cast<size_t>(r) + 1][static_cast<size_t>(c)]);
      // Existing items are reused; rows just added by setRowCount have none yet and get new ones.
      if (QTableWidgetItem* item = FTable->item(r, c))
        item->setText(text);
      else
        FTable->setItem(r, c, new QTableWidgetItem(text));
    }
  // Holds the cursor inside the table: with 4 table rows, a model Row of 9 selects table row 3.
  // FShowing is still set, so the clamped position is not written back to the model.
  if (rows > 0) FTable->setCurrentCell(std::clamp(FModel.Row - 1, 0, rows - 1), std::clamp(FModel.Col, 0, 6));
  FHeight->SetValue(FModel.TextHeight);
  // Cleared before UpdateControls, which may open a cell editor whose text has to reach the model.
  FShowing = false;
  UpdateControls();
}

// Switches the dialog between its two modes. While editing, single cells are selected and any
// trigger opens an editor; otherwise whole rows are selected and typing changes nothing.
void TFormSpecifDialog::UpdateControls() {
  const bool editing = FModel.Editing;
  FTable->setEditTriggers(editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
  FTable->setSelectionBehavior(editing ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  for (const auto& [caption, b] : FTools) {
    // Stays enabled in both modes, because it is also the way to finish editing.
    if (caption == "Редактировать") {
      b->setEnabled(true);
      b->setCheckable(true);
      b->setChecked(editing);
      b->setToolTip(editing ? Tr("Закончить редактирование") : Tr("Редактировать (F4)"));
    } else if (caption == "Переместить вверх" || caption == "Переместить вниз") {
      b->setEnabled(!editing && FModel.UpDownEnabled);
    } else {
      b->setEnabled(!editing);
    }
  }
  // Opens the editor on the current cell at once, so the user can type without another click.
  if (editing && FTable->currentItem()) FTable->editItem(FTable->currentItem());
}

void TFormSpecifDialog::CommitEditor() {
  static_cast<TSpecTable*>(FTable)->CommitEdit();
}

// Runs one command for a button, menu item or key. The redraw follows even after an exception,
// since the command may have changed part of the model before it threw. Exceptions not derived
// from std::exception pass through.
void TFormSpecifDialog::Run(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    TDialogs::MessageDlg(e.what(), mtError, {mbOK});
  }
  ShowModel();
}

void TFormSpecifDialog::EditCommand() {
  // The typed text has to reach the model first: Run redraws the cells from the model afterwards,
  // and uncommitted text would be lost.
  if (FModel.Editing) CommitEditor();
  FModel.SpeedButtonEditClick();
}

void TFormSpecifDialog::InsertRowCommand() {
  FModel.SpeedButtonInsClick();
}

void TFormSpecifDialog::DeleteRowCommand() {
  FModel.SpeedButtonDelClick();
}

void TFormSpecifDialog::InsertTextCommand() {
  FModel.N16Click();
}

void TFormSpecifDialog::InsertSectionCommand(int32_t section) {
  FModel.N4Click(section);
}

void TFormSpecifDialog::SortCommand() {
  FModel.SpeedButtonSortClick();
}

void TFormSpecifDialog::NumberCommand() {
  FModel.SpeedButtonAutoPozClick();
}

void TFormSpecifDialog::UpCommand() {
  // Tested again here because Ctrl+U and the popup item reach this method without passing through
  // the disabled tool button. DownCommand does the same.
  if (FModel.UpDownEnabled) FModel.SpeedButtonUpClick();
}

void TFormSpecifDialog::DownCommand() {
  if (FModel.UpDownEnabled) FModel.SpeedButtonDownClick();
}

// Does nothing when the model's tools are disabled or no dialog function is set. An exception
// thrown while the file is loaded is shown by Run.
void TFormSpecifDialog::OpenCommand() {
  if (!FModel.ToolsEnabled() || !AskOpenFile) return;
  TOpenDialogRequest r;
  r.Title = TranslateStr("Открытие файла");
  r.InitialDir = EntryListFolder();
  r.Filter = TFormSpecif::OpenFilter;
  const std::string name = AskOpenFile(r);
  if (!name.empty()) FModel.OpenNewFile(name);
}

void TFormSpecifDialog::SaveCommand() {
  if (!FModel.ToolsEnabled() || !AskSaveFile) return;
  TOpenDialogRequest r;
  r.Title = TranslateStr("Сохранение файла");
  r.InitialDir = EntryListFolder();
  r.Filter = TFormSpecif::SaveFilter;
  const std::string name = AskSaveFile(r);
  // An empty name means the user cancelled, so nothing is written.
  if (!name.empty()) FModel.SaveToFile(name);
}

void TFormSpecifDialog::NewCommand() {
  FModel.SpeedButtonNewListClick();
}

// Both buttons end here, and returning without calling QDialog::done keeps the dialog open. The
// order matters: a running edit is finished first, so that the closing check sees the final cell
// text.
void TFormSpecifDialog::done(int r) {
  if (FModel.Editing) {
    CommitEditor();
    FModel.SpeedButtonEditClick();
  }
  // "Высота текста": one decimal within its range, refused otherwise.
  if (r == QDialog::Accepted) {
    // Checked for OK only; a wrong height does not stop Cancel.
    if (FHeight->Error()) {
      FHeight->setFocus();
      return;
    }
    // Rounds to one decimal: 3.46 becomes 34.6, then 35, and is stored as 3.5.
    FModel.TextHeight = std::round(FHeight->Value() * 10) / 10;
  }
  // On refusal the table is drawn again from the model. A height accepted above has already been
  // stored by then.
  if (!FModel.FormCloseQuery()) {
    ShowModel();
    return;
  }
  QDialog::done(r);
}

// Watches the table and its viewport. Mouse moves are only noted and still passed on, while
// context menu requests and recognised command keys are consumed.
bool TFormSpecifDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == FTable->viewport() && e->type() == QEvent::MouseMove) {
    const int col = FTable->columnAt(static_cast<QMouseEvent*>(e)->position().toPoint().x());
    // columnAt gives -1 to the right of the last column, and such positions are not reported.
    if (col >= 0) FModel.StringGrid1MouseMove(col);
  }
  if (watched == FTable->viewport() && e->type() == QEvent::ContextMenu) {
    auto* m = static_cast<QContextMenuEvent*>(e);
    const int col = FTable->columnAt(m->pos().x());
    // The column under the pointer is reported before PreparePopup asks the model whether the menu
    // may open.
    if (col >= 0) FModel.StringGrid1MouseMove(col);
    if (QMenu* popup = PreparePopup()) popup->popup(m->globalPos());
    // Consumed even when no popup opens, so the request goes no further.
    return true;
  }
  if (watched != FTable) return QDialog::eventFilter(watched, e);
  switch (e->type()) {
  case QEvent::FocusIn:
    FModel.StringGrid1Enter();
    UpdateControls();
    break;
  case QEvent::FocusOut: {
    // The cell editor is the table's own.
    QWidget* f = QApplication::focusWidget();
    // Opening a cell editor moves the focus to a child of the table. Treating that as leaving the
    // table would call StringGrid1Exit in the middle of an edit.
    if (f && FTable->isAncestorOf(f)) break;
    // An opening menu takes the focus only for a while, and its commands still concern this table.
    if (static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason) break;
    FModel.StringGrid1Exit();
    UpdateControls();
    break;
  }
  case QEvent::KeyPress: {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    void (TFormSpecifDialog::*command)() = nullptr;
    // F4 is tested before the Editing check because it must also end an edit. While editing, the
    // other keys keep their usual meaning, so Del removes text instead of a row.
    if (k->key() == Qt::Key_F4)
      command = &TFormSpecifDialog::EditCommand;
    else if (FModel.Editing)
      break;
    else if (k->key() == Qt::Key_Insert)
      command = ctrl ? &TFormSpecifDialog::InsertTextCommand : &TFormSpecifDialog::InsertRowCommand;
    else if (k->key() == Qt::Key_Delete)
      command = &TFormSpecifDialog::DeleteRowCommand;
    else if (ctrl && k->key() == Qt::Key_S)
      command = &TFormSpecifDialog::SortCommand;
    else if (ctrl && k->key() == Qt::Key_P)
      command = &TFormSpecifDialog::NumberCommand;
    else if (ctrl && k->key() == Qt::Key_U)
      command = &TFormSpecifDialog::UpCommand;
    else if (ctrl && k->key() == Qt::Key_D)
      command = &TFormSpecifDialog::DownCommand;
    // A recognised key stops here, so the table does not act on it as well. With no match the
    // event goes on as usual.
    if (command) {
      Run([this, command] { (this->*command)(); });
      return true;
    }
    break;
  }
  default: break;
  }
  return QDialog::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------
// TFormSetPosDialog

TFormSetPosDialog::TFormSetPosDialog(TFormSetPos& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormSetPos::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* startLabel = new QLabel(Tr("Начиная с"), this);
  auto* stepLabel = new QLabel(Tr("с шагом"), this);
  FStart = new TNumEdit(this);
  FStart->setObjectName(QStringLiteral("EditStart"));
  FStart->SetMin(TFormSetPos::StartMin);
  FStart->SetMax(TFormSetPos::StartMax);
  FStart->SetValue(model.Start);
  FStep = new TNumEdit(this);
  FStep->setObjectName(QStringLiteral("EditStep"));
  FStep->SetMin(TFormSetPos::StepMin);
  FStep->SetMax(TFormSetPos::StepMax);
  FStep->SetValue(model.Step);
  startLabel->setBuddy(FStart);
  stepLabel->setBuddy(FStep);
  FOk = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  // Here Enter may confirm, unlike in the specification editor, as there are no cells to edit.
  FOk->setDefault(true);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* fields = new QGridLayout;
  fields->addWidget(startLabel, 0, 0);
  fields->addWidget(FStart, 0, 1);
  fields->addWidget(stepLabel, 1, 0);
  fields->addWidget(FStep, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(fields);
  main->addLayout(buttons);
  FStart->setFocus();
}

// Tests both boxes before storing either, so a valid start beside a wrong step leaves the model
// untouched. The first wrong box gets the focus and the dialog stays open.
void TFormSetPosDialog::accept() {
  for (TNumEdit* e : {FStart, FStep})
    if (e->Error()) {
      e->setFocus();
      return;
    }
  FModel.Start = FStart->Value();
  FModel.Step = FStep->Value();
  QDialog::accept();
}

} // namespace orv
