/*
 * Builds the dialog in which a user picks items from a group tree and a filtered list and gathers
 * them in an attendant list below. One class serves both materials and operations, and the
 * chooser's Operations() flag selects the columns, the filter field box and the editable cells.
 * The window keeps no data of its own: its models show the chooser's data sets, and its button,
 * double clicks and menu call the chooser's methods. Focus entering the tree or a grid decides
 * whether items can be added, and OK closes the window only if the chooser agrees.
 */
#include "stoverk/forms/FormAttChooser.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

#include "stoverk/forms/BaseDataModels.h"

namespace stoverk {

namespace {
// Both grids are read-only and select one whole row at a time, so a value changes through the
// double-click handlers and not by typing in a cell.
QTableView* Grid(QWidget* parent, const char* name) {
  auto* g = new QTableView(parent);
  g->setObjectName(name);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->verticalHeader()->hide();
  g->horizontalHeader()->setStretchLastSection(true);
  return g;
}
} // namespace

FormAttChooser::FormAttChooser(TFrmAttChooser& chooser, QWidget* parent) : QDialog(parent), FChooser(chooser) {
  setObjectName("FrmAttChooser");
  setWindowTitle(QString::fromStdString(chooser.Caption()));
  const bool opr = chooser.Operations();
  auto* layout = new QVBoxLayout(this);
  auto* top = new QSplitter(this);
  FTree = new QTreeView(top);
  FTree->setObjectName("GroupTree");
  auto* tree = new TBaseTreeModel(chooser.Groups(), "ID_GR", "ENTRY", "NAME_GROUP",
                                  Tr(opr ? "Группа операций" : "Группа материалов"), FTree);
  FTree->setModel(tree);
  BindCurrentRow(FTree, tree);
  // An empty tree has no first row to expand, hence the test.
  if (tree->rowCount() > 0) FTree->expand(tree->index(0, 0));
  auto* right = new QWidget(top);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* filterRow = new QHBoxLayout();
  auto* filter = new QLineEdit(right);
  filter->setObjectName("FilterEdit");
  filter->setPlaceholderText(Tr("Фильтрация"));
  auto* run = new QPushButton(Tr("Фильтровать"), right);
  run->setObjectName("FilterButton");
  filterRow->addWidget(filter, 1);
  filterRow->addWidget(run);
  // Stays null for operations, which offer no choice of field; the filter lambda tests it before
  // use.
  QComboBox* field = nullptr;
  if (!opr) {
    field = new QComboBox(right);
    field->setObjectName("FilterField");
    field->addItems({Tr("Артикул"), Tr("Наименование")});
    // The index goes to the chooser as a bare number, 0 for the article and 1 for the name, so the
    // order of the entries above matters. The name is the starting choice.
    field->setCurrentIndex(1);
    filterRow->addWidget(field);
  }
  // Typing alone filters nothing: the text, and for materials the field, reach the chooser on
  // Enter or on a click of the button. Both are set before ApplyFilter() so that it works with the
  // new values.
  auto applyFilter = [this, filter, field] {
    FChooser.SetFilterText(filter->text().toStdString());
    if (field) FChooser.SetFilterField(field->currentIndex());
    FChooser.ApplyFilter();
  };
  connect(filter, &QLineEdit::returnPressed, this, applyFilter);
  connect(run, &QPushButton::clicked, this, applyFilter);
  FItems = Grid(right, "ItemGrid");
  std::vector<TDataColumn> itemCols =
      opr ? std::vector<TDataColumn>{{Tr("Наименование операции"), "NAME_OPER", nullptr},
                                     {Tr("Параметр с модели"), "ALL_NAME_PAR", nullptr},
                                     {Tr("Ед. изм."), "NAME_MEAS", nullptr},
                                     {Tr("Норма выработки"), "OUTPUT_NORM", nullptr}}
          : std::vector<TDataColumn>{{Tr("Артикул"), "ARTICLE", nullptr},
                                     {Tr("Наименование материала"), "NAME_MAT", nullptr},
                                     {Tr("Ед. изм."), "NAME_MEAS", nullptr},
                                     {Tr("Цена"), "PRICE", nullptr},
                                     {Tr("Коэф-т"), "COEF_EXC", nullptr}};
  auto* items = new TBaseTableModel(chooser.Items(), itemCols, FItems);
  FItems->setModel(items);
  BindCurrentRow(FItems, items);
  rightLayout->addLayout(filterRow);
  rightLayout->addWidget(FItems);
  top->addWidget(FTree);
  top->addWidget(right);
  // The stretch of 3 here and 2 for the attendant grid share out the spare height, so 500 extra
  // pixels go roughly 300 to the top and 200 to the bottom.
  layout->addWidget(top, 3);

  FAdd = new QPushButton(Tr("Добавить в таблицу"), this);
  FAdd->setObjectName("AddButton");
  // The button and a double click in the item list share this command. It passes no row, so which
  // item is added is left to the chooser.
  auto add = [this] { RunCommand([this] { FChooser.AddItem(); }); };
  connect(FAdd, &QPushButton::clicked, this, add);
  connect(FItems, &QTableView::doubleClicked, this, add);
  layout->addWidget(FAdd, 0, Qt::AlignLeft);
  // Enabled by the focus entering the source list.
  FAdd->setEnabled(false);
  // eventFilter() hears of focus only from the widgets registered with it: these two and the
  // attendant grid below.
  FTree->installEventFilter(this);
  FItems->installEventFilter(this);

  FAttendants = Grid(this, "AttendantGrid");
  // COUNT_ATT has to stay at index 3 in both lists, and ATT_OUT_NORM at index 4 for operations,
  // because the double-click handler goes by column number.
  std::vector<TDataColumn> attCols = opr ? std::vector<TDataColumn>{{Tr("Наименование операции"), "NAME_OPER", nullptr},
                                                                    {Tr("Параметр с модели"), "ALL_NAME_PAR", nullptr},
                                                                    {Tr("Ед. изм."), "NAME_MEAS", nullptr},
                                                                    {Tr("Кол-во"), "COUNT_ATT", nullptr},
                                                                    {Tr("Норма выработки"), "ATT_OUT_NORM", nullptr}}
                                         : std::vector<TDataColumn>{{Tr("Артикул"), "ARTICLE", nullptr},
                                                                    {Tr("Наименование материала"), "NAME_MAT", nullptr},
                                                                    {Tr("Ед. изм."), "NAME_MEAS", nullptr},
                                                                    {Tr("Кол-во"), "COUNT_ATT", nullptr}};
  auto* atts = new TBaseTableModel(chooser.Attendants(), attCols, FAttendants);
  FAttendants->setModel(atts);
  BindCurrentRow(FAttendants, atts);
  FAttendants->setContextMenuPolicy(Qt::ActionsContextMenu);
  FAttendants->installEventFilter(this);
  auto* del = new QAction(Tr("Удалить"), FAttendants);
  connect(del, &QAction::triggered, this, [this] { RunCommand([this] { FChooser.DeleteItem(); }); });
  FAttendants->addAction(del);
  // The column decides what is edited. For operations, a double click in column 3 edits the count
  // and in column 4 the norm; for materials only column 3 reacts, and a click in columns 0 to 2
  // does nothing in either mode.
  connect(FAttendants, &QTableView::doubleClicked, this, [this, opr](const QModelIndex& i) {
    if (i.column() == 3) RunCommand([this] { FChooser.EditCount(); });
    if (opr && i.column() == 4) RunCommand([this] { FChooser.EditNorm(); });
  });
  layout->addWidget(FAttendants, 2);
  layout->addWidget(OkCancelBox(this));
  resize(820, 560);
}

bool FormAttChooser::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    using F = TFrmAttChooser::TFocus;
    // A watched widget that is neither the item grid nor the tree is taken for the attendant grid,
    // so a further widget given this filter would need its own case. The button itself is not
    // watched, so focus moving to it on a click leaves its state alone.
    const F focus = watched == FItems ? F::Items : watched == FTree ? F::Tree : F::Attendants;
    FAdd->setEnabled(FChooser.AddEnabledOnFocus(focus));
  }
  return QDialog::eventFilter(watched, event);
}

// The flag starts as false, so the window stays open unless CloseQuery() has run and returned
// true. Cancelling does not pass through here and asks nothing.
void FormAttChooser::accept() {
  bool ok = false;
  RunCommand([&] { ok = FChooser.CloseQuery(); });
  if (ok) QDialog::accept();
}

void RegisterAttendChoosers() {
  RegisterModalRunner<FormAttChooser, TFrmAttChooser>();
}

} // namespace stoverk
