/*
 * Edits one object's text and frame conditions in widgets that hold copies, so a cancelled dialog
 * leaves the object as it was. The constructor fills the memo and the grid; after OK, ApplyTo
 * reads both back, the grid through Conditions. A width that was no number travels as item data in
 * the row's width cell, which serves both as the mark and as the text to hand back. FFilling is
 * raised while the code itself writes cells, so that itemChanged is not taken for the user's
 * typing.
 */
#include "tavlo/forms/FormMemoEditor.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>

#include "base/Localization.h"
#include "tavlo/forms/TavloDialogButtons.h"

namespace orv::tavlo {

namespace {

// Lies on the item of column 1. A valid value means the row is marked, and the value is the
// unreadable width as text.
constexpr int BadWidthRole = Qt::UserRole + 1;
const QColor MarkColor(255, 190, 190);

// "######0.##": at most two decimals, no trailing zeros, a point.
QString WidthText(double v) {
  // Two decimals are always printed first, so the loop below stops at the point at the latest and
  // never eats zeros of the whole part: 100 gives "100.00", then "100.", then "100"; 1.5 gives
  // "1.50", then "1.5".
  QString s = QString::number(v, 'f', 2);
  while (s.endsWith('0'))
    s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  // A tiny negative value such as -0.001 prints as "-0.00" and is cut down to "-0".
  if (s == "-0") s = "0";
  return s;
}

// The width column: shown as "######0.##", typed as a number with a point
// or a comma; an empty cell stands for no width.
class TWidthDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QString displayText(const QVariant& value, const QLocale&) const override {
    bool ok = false;
    const double v = value.toDouble(&ok);
    // An invalid variant, the empty cell, must not show as 0, since Conditions reads it as 1.
    return value.isValid() && ok ? WidthText(v) : QString();
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    // No sign and at most nine digits before the separator. A lone "," passes as well, so
    // setModelData still has to check the conversion.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(R"(\s*\d{0,9}([.,]\d*)?\s*)"), edit));
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QVariant v = index.data(Qt::EditRole);
    // Up to 15 digits here, not the rounded text of the cell: 1.2345 is shown as "1.23" but opens
    // as "1.2345", so closing the editor without typing does not lose digits.
    static_cast<QLineEdit*>(editor)->setText(v.isValid() ? QString::number(v.toDouble(), 'g', 15) : QString());
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QString text = static_cast<QLineEdit*>(editor)->text().trimmed();
    text.replace(',', '.');
    if (text.isEmpty()) {
      // An invalid variant rather than 0 keeps "no width" apart from a typed zero.
      model->setData(index, QVariant(), Qt::EditRole);
      return;
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Text that does not convert, such as "." alone, leaves the cell at its former value.
    if (ok) model->setData(index, v, Qt::EditRole);
  }
};

} // namespace

TfrxMemoEditorForm::TfrxMemoEditorForm(const TReportObject& object, QWidget* parent) : QDialog(parent) {
  setObjectName("frxMemoEditorForm");
  setWindowTitle("Редактор текста");
  auto* v = new QVBoxLayout(this);
  Pages = new QTabWidget(this);
  v->addWidget(Pages, 1);

  FText = object.Text;
  // The memo works with bare "\n" line ends. This converted copy is kept so that ApplyTo can tell
  // whether the user changed anything.
  FShownText = QString::fromStdString(object.Text).replace("\r\n", "\n");
  Memo = new QPlainTextEdit(this);
  Memo->setObjectName("Memo");
  Memo->setPlainText(FShownText);
  Pages->addTab(Memo, "Текст");

  auto* conditions = new QWidget(this);
  auto* c = new QVBoxLayout(conditions);
  c->addLayout(CommandRow(conditions, {{&ButtonAdd, "Добавить условие"}, {&ButtonDelete, "Удалить условие"}}));
  Grid = new QTableWidget(0, 2, conditions);
  Grid->setObjectName("GridConditions");
  Grid->setHorizontalHeaderLabels({"Условие", "Толщина"});
  Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  Grid->verticalHeader()->hide();
  Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  // The view does not own its delegates; the Grid as parent frees it.
  Grid->setItemDelegateForColumn(1, new TWidthDelegate(Grid));
  c->addWidget(Grid, 1);
  Pages->addTab(conditions, "Условное форматирование рамки");
  v->addLayout(OkCancelRow(this, ButtonOK, ButtonCancel));

  for (const TFrameCondition& fc : object.FrameConditions.Items)
    AddRow(fc);
  if (Grid->rowCount() > 0) Grid->setCurrentCell(0, 0);

  connect(ButtonAdd, &QPushButton::clicked, this, [this] { AddConditionCommand(); });
  connect(ButtonDelete, &QPushButton::clicked, this, [this] { DeleteConditionCommand(); });
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Changes in the condition column are passed over: a new condition does not make a bad width
  // good.
  connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!FFilling && item->column() == 1) WidthEdited(item->row());
  });
  resize(520, 380);
}

bool TfrxMemoEditorForm::EditMemo(TReportObject& object, QWidget* parent) {
  TfrxMemoEditorForm d(object, parent);
  if (d.exec() != QDialog::Accepted) return false;
  d.ApplyTo(object);
  return true;
}

void TfrxMemoEditorForm::AddRow(const TFrameCondition& condition) {
  FFilling = true;
  const int row = Grid->rowCount();
  Grid->insertRow(row);
  Grid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(condition.Condition)));
  auto* width = new QTableWidgetItem;
  width->setData(Qt::EditRole, condition.Width);
  Grid->setItem(row, 1, width);
  FFilling = false;
  // Comes after FFilling is lowered because Mark raises and lowers the flag itself.
  if (condition.BadWidth) Mark(row, *condition.BadWidth);
}

void TfrxMemoEditorForm::Mark(int row, const std::string& badWidth) {
  FFilling = true;
  const QString tip = QString::fromStdString(TranslateFmt(
      "Толщина «%s» не является числом и прочитана как 0: рамка почти не видна. Введите толщину заново.", {badWidth}));
  for (int column = 0; column < 2; ++column) {
    QTableWidgetItem* item = Grid->item(row, column);
    item->setBackground(MarkColor);
    item->setToolTip(tip);
  }
  // Without FFilling this write would raise itemChanged for column 1, and WidthEdited would find
  // the role set and take the mark off again at once.
  Grid->item(row, 1)->setData(BadWidthRole, QString::fromStdString(badWidth));
  FFilling = false;
}

void TfrxMemoEditorForm::WidthEdited(int row) {
  QTableWidgetItem* width = Grid->item(row, 1);
  // An unmarked row has nothing to clear, so ordinary width edits end here.
  if (!width || !width->data(BadWidthRole).isValid()) return;
  FFilling = true;
  for (int column = 0; column < 2; ++column)
    if (QTableWidgetItem* item = Grid->item(row, column)) {
      item->setData(Qt::BackgroundRole, QVariant());
      item->setToolTip(QString());
    }
  // Clearing the role is what ends the mark for RowMarked and Conditions; the colour and the tool
  // tip are display only.
  width->setData(BadWidthRole, QVariant());
  FFilling = false;
}

bool TfrxMemoEditorForm::RowMarked(int row) const {
  const QTableWidgetItem* width = Grid->item(row, 1);
  return width && width->data(BadWidthRole).isValid();
}

void TfrxMemoEditorForm::AddConditionCommand() {
  AddRow({});
  // An empty width: 1 unless one is typed.
  FFilling = true;
  // AddRow has put the default number of a new TFrameCondition into the cell; it is taken out
  // again so that the cell looks empty.
  Grid->item(Grid->rowCount() - 1, 1)->setData(Qt::EditRole, QVariant());
  FFilling = false;
  Grid->setCurrentCell(Grid->rowCount() - 1, 0);
  Grid->setFocus();
}

void TfrxMemoEditorForm::DeleteConditionCommand() {
  const int row = Grid->currentRow();
  // With no focused cell currentRow is -1 and nothing is deleted.
  if (row < 0 || row >= Grid->rowCount()) return;
  Grid->removeRow(row);
}

TFrameConditionList TfrxMemoEditorForm::Conditions() const {
  TFrameConditionList list;
  for (int r = 0; r < Grid->rowCount(); ++r) {
    const QTableWidgetItem* condition = Grid->item(r, 0);
    const std::string text = condition ? condition->text().toStdString() : std::string();
    // Only a wholly empty condition drops the row, together with its width; one made of spaces is
    // kept.
    if (text.empty()) continue;
    TFrameCondition c;
    c.Condition = text;
    const QTableWidgetItem* width = Grid->item(r, 1);
    const QVariant v = width ? width->data(Qt::EditRole) : QVariant();
    c.Width = v.isValid() ? v.toDouble() : 1;
    // An untouched bad width goes back with the condition, so AddRow marks the row again the next
    // time the object is opened.
    if (RowMarked(r)) c.BadWidth = width->data(BadWidthRole).toString().toStdString();
    list.Items.push_back(std::move(c));
  }
  return list;
}

void TfrxMemoEditorForm::ApplyTo(TReportObject& object) const {
  const QString shown = Memo->toPlainText();
  if (shown != FShownText) {
    QString text = shown;
    object.Text = text.replace("\n", "\r\n").toStdString();
  } else {
    // Unchanged text goes back exactly as it came. Sending it through the conversion above would
    // turn a lone "\n" of the original into "\r\n".
    object.Text = FText;
  }
  object.FrameConditions = Conditions();
}

} // namespace orv::tavlo
