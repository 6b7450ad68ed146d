/*
 * Runs the dialog in which a composite parameter is put together from existing parameters, each
 * with a length. Names move between the left list and the component table, so a name taken to one
 * side leaves the other, and the order of the table's rows becomes the order of the components.
 * The constructor fills the widgets from the parameter being edited or with defaults for a new
 * one. The table and the edit fields hold the working state until OK, when accept checks them and
 * writes them into the parameter in one go; Cancel leaves it as it was. The two static functions
 * at the end run the dialog modally.
 */
#include "tavlo/forms/FormEditComplParam.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/MessageDialogs.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"
#include "tavlo/TavloMain.h"
#include "tavlo/TavloText.h"
#include "tavlo/forms/TavloDialogButtons.h"

namespace orv::tavlo {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The editor of the length cells lets through the digits 0 to 9,
// Backspace and Enter; every other key that types a character is dropped.
class TDigitsFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      const int key = k->key();
      // False lets the key go on to the editor, true swallows it.
      if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter) return false;
      const QString text = k->text();
      // Keys without printable text, such as the arrows, Tab or Delete, fall through to the base
      // class and keep working. Typing 7 yields false and reaches the cell; typing a yields true
      // and is dropped.
      if (!text.isEmpty() && text.at(0).isPrint()) return !(text.size() == 1 && text.at(0) >= '0' && text.at(0) <= '9');
    }
    return QObject::eventFilter(watched, event);
  }
};

// Puts the digit filter on the editor that the standard delegate makes. The filter is a child of
// that editor, so each editing session gets its own and it is destroyed together with the editor.
class TLengthDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (editor) editor->installEventFilter(new TDigitsFilter(editor));
    return editor;
  }
};

// Code 0 stands for no character and shows as an empty field. On OK an empty field takes its
// default, so a stored 0 does not survive a save.
QString CharField(char32_t c) {
  if (c == 0) return {};
  return QString::fromUcs4(&c, 1);
}

// Goes through UCS-4 so that the result is a whole code point and not half of a surrogate pair.
// The empty check must come first, because front() on an empty vector is undefined.
char32_t FirstChar(const QString& text, char32_t def) {
  if (text.isEmpty()) return def;
  return text.toUcs4().front();
}

} // namespace

TfrmEditComplParam::TfrmEditComplParam(TTavloMain& main, TComplexParam* param, QWidget* parent)
    : QDialog(parent), FMain(main), FParam(param) {
  setObjectName("frmEditComplParam");
  setWindowTitle("Редактирование составного параметра");
  auto* grid = new QGridLayout(this);

  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel("Все параметры", this));
  ListAll = new QListWidget(this);
  ListAll->setObjectName("ListAll");
  // Several names can be selected at once; MoveRight takes them all over in one step.
  ListAll->setSelectionMode(QAbstractItemView::ExtendedSelection);
  left->addWidget(ListAll, 1);
  grid->addLayout(left, 0, 0);

  auto* arrows = new QVBoxLayout;
  arrows->addStretch(1);
  ButtonRight = new QPushButton("→", this);
  ButtonRight->setObjectName("ButtonRight");
  ButtonLeft = new QPushButton("←", this);
  ButtonLeft->setObjectName("ButtonLeft");
  arrows->addWidget(ButtonRight);
  arrows->addWidget(ButtonLeft);
  arrows->addStretch(1);
  grid->addLayout(arrows, 0, 1);

  auto* right = new QVBoxLayout;
  auto* form = new QFormLayout;
  EditName = new QLineEdit(this);
  EditName->setObjectName("EditName");
  EditAddChar = new QLineEdit(this);
  EditAddChar->setObjectName("EditAddChar");
  EditAddChar->setMaxLength(1);
  EditReplaceChar = new QLineEdit(this);
  EditReplaceChar->setObjectName("EditReplaceChar");
  EditReplaceChar->setMaxLength(1);
  form->addRow("Название", EditName);
  form->addRow("Добавлять символ", EditAddChar);
  form->addRow("Заменять пробел на ", EditReplaceChar);
  right->addLayout(form);
  CheckReplaceBadChar = new QCheckBox("Заменять служебные символы на знак подчеркивания", this);
  right->addWidget(CheckReplaceBadChar);
  auto* comp = new QHBoxLayout;
  ListComponents = new QTableWidget(0, 2, this);
  ListComponents->setObjectName("ListComponents");
  ListComponents->setHorizontalHeaderLabels({"Название", "Длина"});
  ListComponents->horizontalHeader()->setStretchLastSection(true);
  ListComponents->verticalHeader()->hide();
  ListComponents->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListComponents->setSelectionMode(QAbstractItemView::SingleSelection);
  // The table does not take ownership of a column delegate, so the table is given as its parent to
  // have it freed.
  ListComponents->setItemDelegateForColumn(1, new TLengthDelegate(ListComponents));
  // Lets this dialog see the table's key presses before the table does, for the Alt shortcuts in
  // eventFilter.
  ListComponents->installEventFilter(this);
  comp->addWidget(ListComponents, 1);
  // The helper sets ButtonUp and ButtonDown, as OkCancelRow does for the OK and Cancel buttons;
  // both must run before the loop and the connections below use those pointers.
  comp->addLayout(UpDownColumn(this, ButtonUp, ButtonDown));
  right->addLayout(comp, 1);
  grid->addLayout(right, 0, 2);

  grid->addLayout(OkCancelRow(this, ButtonOK, ButtonCancel), 1, 0, 1, 3);
  // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them
  // instead of just ending the input.
  for (QPushButton* b : {ButtonRight, ButtonLeft, ButtonUp, ButtonDown, ButtonOK, ButtonCancel})
    b->setAutoDefault(false);

  connect(ButtonRight, &QPushButton::clicked, this, [this] { MoveRight(); });
  connect(ButtonLeft, &QPushButton::clicked, this, [this] { MoveLeft(); });
  connect(ButtonUp, &QPushButton::clicked, this, [this] { MoveUp(); });
  connect(ButtonDown, &QPushButton::clicked, this, [this] { MoveDown(); });
  connect(ButtonOK, &QPushButton::clicked, this, &TfrmEditComplParam::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListComponents, &QTableWidget::currentCellChanged, this, [this] { UpdateButtons(); });
  connect(ListAll, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });

  // The left list: every parameter, then the print date; for a composite
  // being edited, without the names that are its components already.
  std::vector<std::string> components;
  if (FParam) {
    EditName->setText(Q(FParam->Name()));
    EditAddChar->setText(CharField(FParam->AddChar()));
    EditReplaceChar->setText(CharField(FParam->ReplaceChar()));
    CheckReplaceBadChar->setChecked(FParam->IsReplaceBadChar());
    for (const std::string& line : FParam->ParamList()) {
      // A component is stored as name=length and is split at the first equals sign: "Size=8" gives
      // the name "Size" and the length "8". A line without the sign is all name and gets an empty
      // length cell.
      const size_t eq = line.find('=');
      const std::string name = eq == std::string::npos ? line : line.substr(0, eq);
      InsertComponent(ListComponents->rowCount(), name, eq == std::string::npos ? std::string() : line.substr(eq + 1));
      components.push_back(name);
    }
  } else {
    EditAddChar->setText("0");
    EditReplaceChar->setText("_");
  }
  std::vector<std::string> names;
  for (int32_t i = 0; i < FMain.Params().Count(); ++i)
    names.push_back(FMain.Params().Items(i)->Name());
  // The print date is not among the parameters of FMain, so its name is added by hand, and it too
  // is left out below when it is already a component.
  names.push_back(PrintDateName);
  for (const std::string& n : names)
    if (std::find(components.begin(), components.end(), n) == components.end()) ListAll->addItem(Q(n));
  if (ListComponents->rowCount() > 0) ListComponents->setCurrentCell(0, 0);
  UpdateButtons();
  resize(640, 420);
}

// The row must exist before its cells are set. The name cell is made read-only because the name
// identifies the parameter; the length stays editable text.
void TfrmEditComplParam::InsertComponent(int row, const std::string& name, const std::string& length) {
  ListComponents->insertRow(row);
  auto* n = new QTableWidgetItem(Q(name));
  n->setFlags(n->flags() & ~Qt::ItemIsEditable);
  ListComponents->setItem(row, 0, n);
  ListComponents->setItem(row, 1, new QTableWidgetItem(Q(length)));
}

// Brings the buttons in line with the two lists. It runs on selection signals, yet the methods
// that move rows also call it at the end, since the row count can change without a signal, or a
// signal can arrive while a row is still being removed. With three rows and row 2 current, Up is
// enabled and Down is not.
void TfrmEditComplParam::UpdateButtons() {
  const int count = ListComponents->rowCount();
  const int row = ListComponents->currentRow();
  ButtonUp->setEnabled(count > 0 && row > 0);
  ButtonDown->setEnabled(count > 0 && row >= 0 && row < count - 1);
  ButtonLeft->setEnabled(count > 0);
  ButtonRight->setEnabled(!ListAll->selectedItems().isEmpty());
  ListComponents->setEditTriggers(count > 0 ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::NoEditTriggers);
}

void TfrmEditComplParam::MoveRight() {
  // From the last selected to the first, each to the top: the names arrive
  // in their list order.
  for (int i = ListAll->count() - 1; i >= 0; --i) {
    QListWidgetItem* item = ListAll->item(i);
    if (!item->isSelected()) continue;
    InsertComponent(0, item->text().toStdString(), "1");
    // takeItem hands the item over to the caller, hence the delete. Going backwards also keeps the
    // indexes still to be visited valid. With A, B, C listed and A and C selected, C goes to the
    // top first and then A above it, so the table begins A, C and B stays on the left.
    delete ListAll->takeItem(i);
  }
  if (ListComponents->rowCount() > 0) ListComponents->setCurrentCell(0, 0);
  UpdateButtons();
}

// The name goes to the end of the left list, not back to its old place, and its length is dropped;
// moving it right again starts with "1". The text is read before removeRow, which destroys the
// row's items.
void TfrmEditComplParam::MoveLeft() {
  const int row = ListComponents->currentRow();
  if (row < 0 || row >= ListComponents->rowCount()) return;
  ListAll->addItem(ListComponents->item(row, 0)->text());
  ListComponents->removeRow(row);
  // The row that slid into the gap becomes current, or the new last one: removing row 2 of three
  // gives min(2, 1) = 1.
  if (ListComponents->rowCount() > 0) ListComponents->setCurrentCell(std::min(row, ListComponents->rowCount() - 1), 0);
  UpdateButtons();
}

// Both items are taken out before either is put back, because setItem deletes an item still in the
// cell. takeItem and setItem pass ownership along, so nothing is copied and the lengths travel
// with their names.
void TfrmEditComplParam::SwapComponents(int a, int b) {
  for (int c = 0; c < 2; ++c) {
    QTableWidgetItem* x = ListComponents->takeItem(a, c);
    QTableWidgetItem* y = ListComponents->takeItem(b, c);
    ListComponents->setItem(a, c, y);
    ListComponents->setItem(b, c, x);
  }
  // The current cell follows the moved row to b, so pressing Up or Down repeatedly carries the
  // same component further.
  ListComponents->setCurrentCell(b, ListComponents->currentColumn() < 0 ? 0 : ListComponents->currentColumn());
  UpdateButtons();
}

void TfrmEditComplParam::MoveUp() {
  const int row = ListComponents->currentRow();
  if (row > 0) SwapComponents(row, row - 1);
}

void TfrmEditComplParam::MoveDown() {
  const int row = ListComponents->currentRow();
  if (row >= 0 && row < ListComponents->rowCount() - 1) SwapComponents(row, row + 1);
}

// Alt with Up, Down or Delete on the table works as the matching button.
bool TfrmEditComplParam::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ListComponents && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->modifiers() & Qt::AltModifier) {
      QPushButton* button = k->key() == Qt::Key_Up       ? ButtonUp
                            : k->key() == Qt::Key_Down   ? ButtonDown
                            : k->key() == Qt::Key_Delete ? ButtonLeft
                                                         : nullptr;
      if (button) {
        if (button->isEnabled()) button->click();
        // The key is consumed even when the button is disabled; otherwise the table would handle
        // it itself, for example by moving the current row.
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// All checks come before the first write, so a refused OK leaves the parameter untouched. A
// refusal shows the message, puts the focus on the field concerned and returns without calling
// QDialog::accept, which keeps the dialog open.
void TfrmEditComplParam::accept() {
  const std::string name = Trim(EditName->text().toStdString());
  auto refuse = [this](const char* msg, QWidget* field) {
    TMessageRequest next;
    next.MessageCaption = "Ошибка";
    TDialogs::ErrBox(msg);
    field->setFocus();
  };
  if (!FParam) {
    for (const TListEntry& e : FMain.ListEntries())
      if (SameText(e.Name, name)) return refuse("Параметр с таким именем уже существует", EditName);
  }
  if (name.empty()) return refuse("Введите название составного параметра", EditName);
  if (ListComponents->rowCount() == 0) return refuse("Выберите составляющие параметры", ListComponents);
  // Empty character fields are no error: they are filled with the same defaults a new composite
  // starts with.
  if (EditReplaceChar->text().isEmpty()) EditReplaceChar->setText("_");
  if (EditAddChar->text().isEmpty()) EditAddChar->setText("0");
  TComplexParam* p = FParam;
  // A new parameter is created only once the input has passed, and FCreated owns it until
  // EditNewParam takes it. An existing one is changed in place.
  if (!p) {
    FCreated = std::make_unique<TComplexParam>();
    p = FCreated.get();
  }
  p->SetName(name);
  p->SetAddChar(FirstChar(EditAddChar->text(), U'0'));
  p->SetReplaceChar(FirstChar(EditReplaceChar->text(), U'_'));
  p->SetIsReplaceBadChar(CheckReplaceBadChar->isChecked());
  std::vector<std::string> lines;
  for (int r = 0; r < ListComponents->rowCount(); ++r) {
    const QTableWidgetItem* length = ListComponents->item(r, 1);
    // The equals sign is written even when the length is empty, so a line read as "Size" is saved
    // as "Size=".
    lines.push_back(ListComponents->item(r, 0)->text().toStdString() + "=" +
                    (length ? length->text().toStdString() : std::string()));
  }
  // Replaces the whole component list, which is how removals and reordering reach the parameter.
  p->ParamList() = lines;
  QDialog::accept();
}

// True means that param already holds the new values; on false it is unchanged.
bool TfrmEditComplParam::EditParam(TTavloMain& main, TComplexParam& param, QWidget* parent) {
  TfrmEditComplParam d(main, &param, parent);
  return d.exec() == QDialog::Accepted;
}

// Returns null on cancel. Otherwise the caller owns the result, which has not been added to main
// here.
std::unique_ptr<TComplexParam> TfrmEditComplParam::EditNewParam(TTavloMain& main, QWidget* parent) {
  TfrmEditComplParam d(main, nullptr, parent);
  if (d.exec() != QDialog::Accepted) return nullptr;
  return d.TakeCreated();
}

} // namespace orv::tavlo
