/*
 * Edits and picks from the list held by a TFormGetMaterial. Tool buttons and the list's keys lead
 * to the same command methods, and Run wraps them: it reports exceptions and then redraws the list
 * from the model with ShowModel. An entry is edited in a line edit laid over its row, which is
 * open while the model's EditIndex points at a row. Double click and OK finish such an edit, let
 * the model choose and accept the dialog.
 */
#include "commands2d/forms/FormGetMaterialDialog.h"

#include <QCollator>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

constexpr int BottomHeight = 41;

// Qt's own file dialog (it speaks the program's language), in the folder
// with the title as the file name.
std::string QtFileDialog(const TOpenDialogRequest& r, bool save, QWidget* parent) {
  QFileDialog dlg(parent, Q(r.Title), Q(r.InitialDir));
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The converted filter is one string with ";;" between its entries, while setNameFilters wants a
  // list.
  dlg.setNameFilters(Q(FileDialogFilterToNameFilters(r.Filter)).split(QStringLiteral(";;")));
  // A name typed without a suffix gets this one when saving: "oak" becomes "oak.stm".
  dlg.setDefaultSuffix(QStringLiteral("stm"));
  dlg.selectFile(Q(r.FileName));
  // An empty result stands for a cancelled dialog, and the commands then do nothing.
  if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
  return dlg.selectedFiles().first().toStdString();
}

} // namespace

TFormGetMaterialDialog::TFormGetMaterialDialog(TFormGetMaterial& model, QWidget* parent)
    : QDialog(parent), FModel(model) {
  setWindowTitle(Q(model.Zagolovok));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  struct TTool {
    const char* caption;
    const char* hint;
    void (TFormGetMaterialDialog::*command)();
  };
  const TTool tools[] = {
      {"Редактировать", "Редактировать (F4)", &TFormGetMaterialDialog::EditCommand},
      {"Вставить", "Добавить строку (Ins)", &TFormGetMaterialDialog::InsertCommand},
      {"Удалить", "Удалить строку (Del)", &TFormGetMaterialDialog::DeleteCommand},
      {"Сортировать", "Сортировать", &TFormGetMaterialDialog::SortCommand},
      {"Сдвинуть вверх", "Переместить вверх (Ctrl+U)", &TFormGetMaterialDialog::MoveUpCommand},
      {"Сдвинуть вниз", "Переместить вниз (Ctrl+D)", &TFormGetMaterialDialog::MoveDownCommand},
      {"Открыть файл", "Открыть (F3)", &TFormGetMaterialDialog::OpenCommand},
      {"Сохранить файл", "Сохранить (F2)", &TFormGetMaterialDialog::SaveCommand},
  };
  auto* toolbar = new QHBoxLayout;
  toolbar->setSpacing(2);
  for (const TTool& t : tools) {
    auto* b = new QToolButton(this);
    b->setText(Tr(t.caption));
    b->setToolTip(Tr(t.hint));
    // Without this a click would take the focus from the list, and the shortcut keys, which are
    // caught on the list, would stop working.
    b->setFocusPolicy(Qt::NoFocus);
    // The command pointer is copied into the lambda because t refers to a local array that is gone
    // after the constructor.
    connect(b, &QToolButton::clicked, this, [this, c = t.command] { Run([this, c] { (this->*c)(); }); });
    toolbar->addWidget(b);
    // The untranslated caption is the key, so Tool() finds a button in any program language.
    FTools.emplace_back(t.caption, b);
  }
  toolbar->addStretch();

  FHint = new QLabel(Tr(TFormGetMaterial::SeparatorHint), this);
  FHint->setVisible(model.ShowPanel);
  FList = new QListWidget(this);
  FList->setObjectName(QStringLiteral("ListBox"));
  FList->installEventFilter(this);
  FList->setMinimumSize(360, 200);
  connect(FList, &QListWidget::currentRowChanged, this, [this](int row) {
    // During an edit the model keeps its own ItemIndex, whatever row the list makes current.
    if (FModel.EditIndex < 0) FModel.ItemIndex = row;
  });
  connect(FList, &QListWidget::itemDoubleClicked, this, [this] { ChooseCommand(); });
  // As a child of the viewport the box uses the same coordinates as visualItemRect, so
  // PlaceEditBox needs no conversion.
  FEdit = new QLineEdit(FList->viewport());
  FEdit->hide();
  FEdit->installEventFilter(this);

  FBottom = new QWidget(this);
  FBottom->setFixedHeight(BottomHeight);
  FBottom->installEventFilter(this);
  FOk = new QPushButton(Tr("ОК"), FBottom);
  FCancel = new QPushButton(Tr("Отмена"), FBottom);
  FOk->setDefault(true);
  connect(FOk, &QPushButton::clicked, this, [this] { ChooseCommand(); });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* main = new QVBoxLayout(this);
  main->addLayout(toolbar);
  main->addWidget(FHint);
  main->addWidget(FList, 1);
  main->addWidget(FBottom);

  AskOpenFile = [this](const TOpenDialogRequest& r) { return QtFileDialog(r, false, this); };
  AskSaveFile = [this](const TOpenDialogRequest& r) { return QtFileDialog(r, true, this); };
  ShowModel();
  FList->setFocus();
}

QToolButton* TFormGetMaterialDialog::Tool(const std::string& caption) const {
  for (const auto& [c, b] : FTools)
    if (c == caption) return b;
  return nullptr;
}

void TFormGetMaterialDialog::ShowModel() {
  // Clearing and refilling the list changes the current row; with signals on, the handler would
  // overwrite ItemIndex before it is used below.
  FList->blockSignals(true);
  FList->clear();
  for (const std::string& s : FModel.Items)
    FList->addItem(Q(s));
  FList->setCurrentRow(FModel.ItemIndex);
  FList->blockSignals(false);
  for (const auto& [c, b] : FTools)
    b->setEnabled(FModel.ToolsEnabled());
  setWindowTitle(Q(FModel.Zagolovok));
  // This comes last because it needs the rebuilt rows to find the place of the edit box.
  PlaceEditBox();
}

void TFormGetMaterialDialog::PlaceEditBox() {
  if (FModel.EditIndex < 0 || FModel.EditIndex >= FList->count()) {
    FEdit->hide();
    return;
  }
  const QRect r = FList->visualItemRect(FList->item(FModel.EditIndex));
  // The box is at least as high as its own size hint: a row of 17 and a hint of 22 give 24.
  FEdit->setGeometry(r.x(), r.y(), r.width() + 2, std::max(r.height(), FEdit->sizeHint().height()) + 2);
  // The text is loaded only when the box opens, so a move during a resize keeps what the user has
  // typed.
  if (!FEdit->isVisible()) {
    FEdit->setText(Q(FModel.EditText));
    FEdit->show();
    FEdit->setFocus();
  }
}

void TFormGetMaterialDialog::FinishEdit() {
  // With no edit open this returns at once, so ChooseCommand can call it in any state.
  if (FModel.EditIndex < 0) return;
  FModel.EndEdit(FEdit->text().toStdString());
  FEdit->hide();
  ShowModel();
  FList->setFocus();
}

// Commands change only the model and rely on the ShowModel at the end. It runs after a failure
// too, since a command may have changed something before it threw.
void TFormGetMaterialDialog::Run(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    TDialogs::MessageDlg(e.what(), mtError, {mbOK});
  }
  ShowModel();
}

void TFormGetMaterialDialog::EditCommand() {
  // The keys reach the commands without passing the buttons, so a disabled button alone would not
  // stop them; each command therefore asks the model itself.
  if (!FModel.ToolsEnabled()) return;
  FModel.StartEdit();
}

void TFormGetMaterialDialog::InsertCommand() {
  if (!FModel.ToolsEnabled()) return;
  FModel.InsertEntry();
}

void TFormGetMaterialDialog::DeleteCommand() {
  if (FModel.ToolsEnabled()) FModel.DeleteEntry();
}

void TFormGetMaterialDialog::SortCommand() {
  if (!FModel.ToolsEnabled()) return;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The collator compares by language rules and ignores case, so "Oak" and "oak" count as equal.
  // Digits are compared one by one: "Item 10" comes before "Item 9".
  FModel.Sort([&collator](const std::string& a, const std::string& b) { return collator.compare(Q(a), Q(b)) < 0; });
}

void TFormGetMaterialDialog::MoveUpCommand() {
  if (FModel.ToolsEnabled()) FModel.MoveUp();
}

void TFormGetMaterialDialog::MoveDownCommand() {
  if (FModel.ToolsEnabled()) FModel.MoveDown();
}

void TFormGetMaterialDialog::OpenCommand() {
  if (!FModel.ToolsEnabled() || !AskOpenFile) return;
  TOpenDialogRequest r;
  r.Title = TranslateStr("Открытие файла");
  r.InitialDir = FModel.Folder;
  r.FileName = FModel.Zagolovok;
  r.Filter = FModel.Filter;
  const std::string name = AskOpenFile(r);
  if (!name.empty()) FModel.OpenFile(name);
}

void TFormGetMaterialDialog::SaveCommand() {
  if (!FModel.ToolsEnabled() || !AskSaveFile) return;
  TOpenDialogRequest r;
  r.Title = TranslateStr("Сохранение файла");
  r.InitialDir = FModel.Folder;
  r.FileName = FModel.Zagolovok;
  // Saving uses a fixed filter of the class, while opening takes the one set in this model.
  r.Filter = TFormGetMaterial::SaveFilter;
  const std::string name = AskSaveFile(r);
  if (!name.empty()) FModel.SaveFile(name);
}

void TFormGetMaterialDialog::ChooseCommand() {
  // An open edit has to be stored first, or the model would choose with the old text of the entry.
  FinishEdit();
  FModel.Choose();
  accept();
}

bool TFormGetMaterialDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == FEdit) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        FinishEdit();
        // If Enter were passed on, the dialog would press its default button, OK, and close
        // instead of just ending the edit.
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && FEdit->isVisible()) {
      FinishEdit();
    }
    return QDialog::eventFilter(watched, e);
  }
  // The strip gets its size from the layout, which need not coincide with the dialog's own
  // resizeEvent, so its resize places the buttons too.
  if (watched == FBottom && e->type() == QEvent::Resize) PlaceButtons();
  if (watched == FList && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const bool ctrl = k->modifiers() & Qt::ControlModifier;
    void (TFormGetMaterialDialog::*command)() = nullptr;
    switch (k->key()) {
    case Qt::Key_F4: command = &TFormGetMaterialDialog::EditCommand; break;
    case Qt::Key_Insert: command = &TFormGetMaterialDialog::InsertCommand; break;
    case Qt::Key_Delete: command = &TFormGetMaterialDialog::DeleteCommand; break;
    case Qt::Key_F3: command = &TFormGetMaterialDialog::OpenCommand; break;
    case Qt::Key_F2: command = &TFormGetMaterialDialog::SaveCommand; break;
    case Qt::Key_U:
      // U and D without Ctrl set no command and stay with the list, which uses letters to search
      // its entries.
      if (ctrl) command = &TFormGetMaterialDialog::MoveUpCommand;
      break;
    case Qt::Key_D:
      if (ctrl) command = &TFormGetMaterialDialog::MoveDownCommand;
      break;
    default: break;
    }
    if (command) {
      Run([this, command] { (this->*command)(); });
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TFormGetMaterialDialog::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  PlaceButtons();
  PlaceEditBox();
}

// Both buttons take the wider hint, so 75 and 90 make both 90 wide, and the model's PlaceButtons
// works out their left edges. OK's height centres them: a strip of 41 and a button of 25 give y 8.
void TFormGetMaterialDialog::PlaceButtons() {
  const QSize ok = FOk->sizeHint(), cancel = FCancel->sizeHint();
  const int w = std::max(ok.width(), cancel.width());
  const TGetMaterialButtons p = TFormGetMaterial::PlaceButtons(FBottom->width(), w, w);
  const int y = (FBottom->height() - ok.height()) / 2;
  FOk->setGeometry(p.OkLeft, y, w, ok.height());
  FCancel->setGeometry(p.CancelLeft, y, w, cancel.height());
}

} // namespace orv
