/*
 * Windows for the reference lists around operations and costs: hour prices, series coefficients,
 * model parameters, holes, grooves, the operation and cost cards and the formula editor. Each one
 * works on a plain object that it does not own: grids and trees show the object's datasets, and
 * buttons call its methods. The helpers at the top build the views, bind commands and run the
 * shared closing steps. Cards and the formula editor follow one cycle: store the typed text in the
 * object, run the command, show the object's state again. accept() asks the object first and
 * closes only with its consent.
 */
#include "stoverk/forms/FormOperRefs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/forms/FieldSignals.h"
#include "base/forms/HeaderFit.h"
#include "stoverk/Un_CallFrame.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/BaseWindowCommon.h"

namespace stoverk {

namespace {
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Builds a read-only, single-row grid over a dataset. The model is a child of the grid, so it goes
// away with the view, while the dataset stays with its owner and must outlive both.
QTableView* MakeGrid(QWidget* owner, const char* name, TBaseDataSet& set, std::vector<TDataColumn> columns) {
  auto* grid = new QTableView(owner);
  grid->setObjectName(name);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // With this policy the pop-up menu consists of the actions added to the grid itself, which is
  // what Command() does.
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  orv::FitHeaderCaptions(grid->horizontalHeader());
  auto* model = new TBaseTableModel(set, std::move(columns), grid);
  // setModel gives the view a new selection model, so the binding to the current row has to follow
  // it.
  grid->setModel(model);
  BindCurrentRow(grid, model);
  return grid;
}

// The three names are dataset fields: the record's key, the key of its parent and the text to
// show. The model belongs to the tree, as in MakeGrid.
QTreeView* MakeTree(QWidget* owner, TBaseDataSet& set, const char* key, const char* parent, const char* text,
                    const char* caption) {
  auto* tree = new QTreeView(owner);
  tree->setObjectName("GroupTree");
  tree->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* model = new TBaseTreeModel(set, key, parent, text, Tr(caption), tree);
  tree->setModel(model);
  BindCurrentRow(tree, model);
  // Opens just the first root, and only if there is one; an empty dataset gives an empty tree.
  // Callers that want more open expand it themselves.
  if (model->rowCount() > 0) tree->expand(model->index(0, 0));
  return tree;
}

// An action on the toolbar and in the view's pop-up menu.
QAction* Command(QWidget* owner, QToolBar* bar, QWidget* view, const char* caption, std::function<void()> run) {
  // One action object serves toolbar and menu, so disabling it once would affect both places. It
  // belongs to the owner window, not to the bar or the view.
  auto* a = new QAction(Tr(caption), owner);
  // The lambda keeps its own copy of the function. With the owner as context the connection ends
  // together with the window.
  QObject::connect(a, &QAction::triggered, owner, [run]() { RunCommand(run); });
  bar->addAction(a);
  view->addAction(a);
  return a;
}

// A read-only text with its buttons on one row.
QLineEdit* ReadOnlyRow(QWidget* owner, QFormLayout* form, const char* caption, const char* name,
                       std::vector<std::pair<const char*, std::function<void()>>> buttons) {
  auto* row = new QHBoxLayout();
  auto* edit = new QLineEdit(owner);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  // Changed only through its buttons: it does not look like a field to type in.
  QPalette look = edit->palette();
  look.setColor(QPalette::Base, look.color(QPalette::Window));
  edit->setPalette(look);
  row->addWidget(edit);
  for (auto& [hint, run] : buttons) {
    auto* b = new QToolButton(owner);
    // The untranslated hint picks the sign, so the interface language does not matter: "Удалить
    // класс" gives a minus, "Добавить класс" and "Норма выработки" give dots. A new deleting
    // button must keep that first word.
    b->setText(QString::fromUtf8(std::string(hint).starts_with("Удалить") ? "−" : "…"));
    b->setToolTip(Tr(hint));
    // Captures a copy of the function, because the buttons vector is gone once this helper
    // returns.
    QObject::connect(b, &QToolButton::clicked, owner, [run]() { RunCommand(run); });
    row->addWidget(b);
  }
  form->addRow(Tr(caption), row);
  return edit;
}

// Runs a close test as a command. The answer is false until closeOk has returned, so a test that
// does not finish keeps the window open.
bool Closes(const std::function<bool()>& closeOk) {
  bool ok = false;
  RunCommand([&]() { ok = closeOk(); });
  return ok;
}

// The name and article rows of a card, bound to it.
template <class TCard>
void AddNameAndArticle(QWidget* owner, QFormLayout* form, TCard& card, QLineEdit*& name, QLineEdit*& article) {
  // Both pointers are results as well: they refer to the caller's members and must be set before
  // BindNameAndArticle receives them.
  name = new QLineEdit(Q(card.Name()), owner);
  name->setObjectName("NameEdit");
  article = new QLineEdit(Q(card.Article()), owner);
  article->setObjectName("ArticleEdit");
  BindNameAndArticle(owner, name, article, card);
  form->addRow(Tr("Наименование"), name);
  form->addRow(Tr("Артикул"), article);
}

// The close test of a card on OK with the fields' texts; the fields show
// what the card keeps. Closes with accept, or rejects, or stays open with
// the focus on the name when the card asks for it.
template <class TCard, class TDialog>
void CloseCard(TDialog* dialog, TCard& card, QLineEdit* name, QLineEdit* article, const std::function<void()>& accept) {
  // The texts are stored first, because CloseQuery judges the card and knows nothing of the
  // widgets.
  card.SetName(name->text().toStdString());
  card.SetArticle(article->text().toStdString());
  auto r = TCard::TCloseResult::StayOpen;
  RunCommand([&]() { r = card.CloseQuery(); });
  name->setText(Q(card.Name()));
  article->setText(Q(card.Article()));
  // accept comes in as a function that calls QDialog::accept. Calling the dialog's own accept()
  // here would enter its override, which leads back into CloseCard without end.
  if (r == TCard::TCloseResult::Ok)
    accept();
  else if (r == TCard::TCloseResult::Cancel)
    dialog->reject();
  else if (card.FocusOnName())
    name->setFocus();
}

// A card command run on the name as typed, then the card shown again.
template <class TCard>
std::function<void()> CardCommand(TCard& card, QLineEdit* name, std::function<void()> command,
                                  std::function<void()> show) {
  // The card is held by reference and the field by pointer, so both must live as long as the
  // button that runs this; only the two functions are moved in.
  return [&card, name, command = std::move(command), show = std::move(show)]() {
    // Stored before the command, since a click on a tool button need not take the focus from the
    // field, and the typed name might not have reached the card yet. The article is not stored
    // here.
    card.SetName(name->text().toStdString());
    command();
    show();
  };
}
} // namespace

// ---- price classes ----

FormHourPrice::FormHourPrice(TFrmHourPrice& prices, QWidget* parent) : QDialog(parent), FPrices(prices) {
  setObjectName("FrmHourPrice");
  setWindowTitle(Tr(TFrmHourPrice::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  // The model reads the plain object's own dataset, so changes by the commands below need no
  // copying back into the window.
  FGrid = MakeGrid(this, "PriceGrid", prices.Prices(),
                   {{Tr("Тариф"), "CUR_NUM_REC", nullptr}, {Tr("Стоимость нормо-часа"), "PRICE_HOUR_NORM", nullptr}});
  Command(this, bar, FGrid, "Добавить", [this]() { FPrices.Add(); });
  Command(this, bar, FGrid, "Редактировать", [this]() { FPrices.Edit(); });
  Command(this, bar, FGrid, "Удалить", [this]() { FPrices.Delete(); });
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    bool close = false;
    // The plain object decides whether a double click means choosing. If it does, accept() still
    // runs the CloseOk test, so this way of closing skips no check.
    RunCommand([&]() { close = FPrices.DoubleClick(); });
    if (close) accept();
  });
  layout->addWidget(bar);
  layout->addWidget(FGrid);
  layout->addWidget(OkCancelBox(this));
  resize(360, 320);
}

// Closes on the object's consent; otherwise the window stays open without further action.
void FormHourPrice::accept() {
  if (Closes([this]() { return FPrices.CloseOk(); })) QDialog::accept();
}

// ---- series coefficients ----

FormCoeffCoef::FormCoeffCoef(TFrmCoeffCoef& coef, QWidget* parent) : QDialog(parent), FCoef(coef) {
  setObjectName("FrmCoeffCoef");
  setWindowTitle(Tr(TFrmCoeffCoef::Caption));
  auto* layout = new QVBoxLayout(this);
  // Groups stand on the left and ranges on the right, each with a toolbar of its own. The order
  // comes from the addWidget calls at the end, so they must stay in this sequence.
  auto* split = new QSplitter(this);
  auto* left = new QWidget(split);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* groupBar = new QToolBar(left);
  FGroups = MakeGrid(left, "GroupGrid", coef.Groups(),
                     {{"№", "", nullptr}, {Tr("Наименование группы"), "NAME_GROUP", nullptr}});
  Command(this, groupBar, FGroups, "Добавить", [this]() { FCoef.AddGroup(); });
  Command(this, groupBar, FGroups, "Переименовать", [this]() { FCoef.RenameGroup(); });
  Command(this, groupBar, FGroups, "Удалить", [this]() { FCoef.DeleteGroup(); });
  // A true answer goes through accept() and therefore through CloseOk as well; a false one leaves
  // the window as it is.
  connect(FGroups, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    if (FCoef.DoubleClickGroup()) accept();
  });
  leftLayout->addWidget(groupBar);
  leftLayout->addWidget(FGroups);
  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* rangeBar = new QToolBar(right);
  FRanges = MakeGrid(right, "RangeGrid", coef.Ranges(),
                     {{"№", "", nullptr},
                      {Tr("Интервал (От)"), "INTERVAL_START", nullptr},
                      {Tr("Интервал (До)"), "INTERVAL_END", nullptr},
                      {Tr("Коэф-т (От)"), "COEFFIC", nullptr},
                      {Tr("Коэф-т (До)"), "COEFFIC_END", nullptr}});
  // The range commands pass no row or group: the plain object works out itself which record is
  // meant.
  Command(this, rangeBar, FRanges, "Добавить", [this]() { FCoef.AddRange(); });
  Command(this, rangeBar, FRanges, "Редактировать", [this]() { FCoef.EditRange(); });
  Command(this, rangeBar, FRanges, "Удалить", [this]() { FCoef.DeleteRange(); });
  rightLayout->addWidget(rangeBar);
  rightLayout->addWidget(FRanges);
  split->addWidget(left);
  split->addWidget(right);
  layout->addWidget(split);
  layout->addWidget(OkCancelBox(this));
  resize(720, 380);
}

void FormCoeffCoef::accept() {
  if (Closes([this]() { return FCoef.CloseOk(); })) QDialog::accept();
}

// The fields die in the base destructor, after FCard and FEdit. Without muting, a late
// editingFinished would reach the handlers that use those members.
FormCardCoef::~FormCardCoef() {
  orv::MuteFieldSignals(this);
}

FormCardCoef::FormCardCoef(TFrmCardCoef& card, QWidget* parent) : QDialog(parent), FCard(card) {
  setObjectName("FrmCardCoef");
  setWindowTitle(Tr(TFrmCardCoef::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  // Captions, object names and the card's TField values share one order, 0 to 3. Index 2, for
  // example, is "Коэффициент (От)", named "CoefFrom"; a change to one list has to be made in the
  // others.
  const char* captions[] = {"Интервал (От)", "Интервал (До)", "Коэффициент (От)", "Коэффициент (До)"};
  const char* names[] = {"IntervalFrom", "IntervalTo", "CoefFrom", "CoefTo"};
  auto* box = OkCancelBox(this);
  // Looked up by the object name OkCancelBox is expected to give; the pointer is used at once, so
  // renaming that button there would break this window.
  FOk = box->findChild<QPushButton*>("OkButton");
  // OK is neither default nor auto-default, so Enter in a field does not press it, and the focus
  // can walk from field to field.
  FOk->setDefault(false);
  FOk->setAutoDefault(false);
  for (int i = 0; i < 4; ++i) {
    const auto f = static_cast<TFrmCardCoef::TField>(i);
    FEdit[i] = new QLineEdit(Q(card.Text(f)), this);
    FEdit[i]->setObjectName(names[i]);
    form->addRow(Tr(captions[i]), FEdit[i]);
    // The order matters: the card gets the text, Leave(f) then works on that text, and the field
    // shows what the card keeps. setText does not emit editingFinished, so this cannot repeat
    // itself.
    connect(FEdit[i], &QLineEdit::editingFinished, this, [this, f]() {
      FCard.SetText(f, FEdit[f]->text().toStdString());
      FCard.Leave(f);
      FEdit[f]->setText(Q(FCard.Text(f)));
    });
  }
  for (int i = 0; i < 4; ++i) {
    const auto f = static_cast<TFrmCardCoef::TField>(i);
    InstallKeyFilter(
        FEdit[i], [this, f](char32_t k) { return FCard.FilterKey(f, k); },
        [this, f]() {
          // The card defines the path between the fields; fOk is its end and stands for the
          // button, not for an entry of FEdit, so it must be tested before indexing.
          const auto next = TFrmCardCoef::NextField(f);
          if (next == TFrmCardCoef::fOk)
            FOk->setFocus();
          else
            FEdit[next]->setFocus();
        });
  }
  layout->addLayout(form);
  layout->addWidget(box);
}

// Writes the four texts without relying on editingFinished, which may not have run yet for the
// field being typed in.
void FormCardCoef::Store() {
  for (int i = 0; i < 4; ++i)
    FCard.SetText(static_cast<TFrmCardCoef::TField>(i), FEdit[i]->text().toStdString());
}

void FormCardCoef::accept() {
  Store();
  // The fields are filled again from the card before the answer is looked at, so a refused window
  // already shows the card's texts when the focus moves.
  const auto r = FCard.CloseQuery();
  for (int i = 0; i < 4; ++i)
    FEdit[i]->setText(Q(FCard.Text(static_cast<TFrmCardCoef::TField>(i))));
  // Any other answer keeps the window open and puts the cursor into the field the card names.
  // Focus() must then give 0 to 3, as it indexes FEdit directly.
  if (r == TFrmCardCoef::TCloseResult::Ok)
    QDialog::accept();
  else
    FEdit[FCard.Focus()]->setFocus();
}

// ---- model parameters ----

FormParModel::FormParModel(TFrmParModel& params, QWidget* parent) : QDialog(parent), FParams(params) {
  setObjectName("FrmParModel");
  setWindowTitle(Tr(TFrmParModel::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* menu = new QMenuBar(this);
  auto* edit = menu->addMenu(Tr("Правка"));
  auto* settings = menu->addMenu(Tr("Настройки"));
  layout->setMenuBar(menu);
  auto* split = new QSplitter(this);
  FTree = MakeTree(split, params.Groups(), "ID_GRPM", "ENTRY", "NAME_GROUP", "Группа параметров");
  auto* model = FTree->model();
  // Opens up to two roots; with a single root the second condition ends the loop after it.
  // MakeTree has already opened the first, and expanding it again changes nothing.
  for (int i = 0; i < 2 && i < model->rowCount(); ++i)
    FTree->expand(model->index(i, 0));
  FGrid = MakeGrid(split, "ParamGrid", params.Params(),
                   {{Tr("Наименование параметра"), "ALl_NAME", nullptr}, {Tr("Ед. изм."), "NAME_MEAS", nullptr}});
  FSubGroups = new QAction(Tr(TFrmParModel::SubGroupsText), this);
  FSubGroups->setCheckable(true);
  FSubGroups->setChecked(params.ShowSubGroups());
  // triggered comes from the user's action and not from setChecked, so correcting the mark inside
  // the handler does not start it again.
  connect(FSubGroups, &QAction::triggered, this, [this]() {
    RunCommand([this]() { FParams.ToggleSubGroups(); });
    // Qt has flipped the mark by the time the handler runs. It is set again from the plain object,
    // so it shows the real state even when the command changed nothing.
    FSubGroups->setChecked(FParams.ShowSubGroups());
  });
  settings->addAction(FSubGroups);
  FTree->addAction(FSubGroups);
  // These commands go into the "Правка" menu alone, with no toolbar button or pop-up entry, which
  // is why Command() is not used.
  auto item = [this, edit](const char* caption, std::function<void()> run) {
    auto* a = edit->addAction(Tr(caption));
    connect(a, &QAction::triggered, this, [run]() { RunCommand(run); });
  };
  item("Параметр \"Количество фурнитуры\"", [this]() { FParams.EditHardware(); });
  item("Параметр \"Отверстия\"", [this]() { FParams.EditHoles(); });
  item("Параметр \"Пазы\"", [this]() { FParams.EditGrooves(); });
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    if (FParams.DoubleClickParam()) accept();
  });
  split->addWidget(FTree);
  split->addWidget(FGrid);
  layout->addWidget(split);
  layout->addWidget(OkCancelBox(this));
  resize(720, 460);
}

FormPMHole::FormPMHole(TFrmPMHole& holes, QWidget* parent) : QDialog(parent), FHoles(holes) {
  setObjectName("FrmPMHole");
  setWindowTitle(Tr(TFrmPMHole::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(this);
  // A local pointer is enough: the tree belongs to the splitter, and its binding moves the current
  // record of the group dataset without help from this window.
  auto* tree = MakeTree(split, holes.Groups(), "ID_GRPM", "ENTRY", "NAME_GROUP", "Группа параметров");
  auto* right = new QWidget(split);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(right);
  // One column is enough, as a hole is described here by its diameter; adding, renaming and
  // deleting are left to the plain object.
  FGrid = MakeGrid(right, "HoleGrid", holes.Holes(), {{Tr("Диаметр отверстия"), "VALUE_PAR", nullptr}});
  Command(this, bar, FGrid, "Добавить", [this]() { FHoles.Add(); });
  Command(this, bar, FGrid, "Переименовать", [this]() { FHoles.Rename(); });
  Command(this, bar, FGrid, "Удалить", [this]() { FHoles.Delete(); });
  rightLayout->addWidget(bar);
  rightLayout->addWidget(FGrid);
  split->addWidget(tree);
  split->addWidget(right);
  layout->addWidget(split);
  layout->addWidget(OkCancelBox(this));
  resize(560, 360);
}

void FormPMHole::accept() {
  if (Closes([this]() { return FHoles.CloseOk(); })) QDialog::accept();
}

FormGroove::FormGroove(TFrmGroove& grooves, QWidget* parent) : QDialog(parent), FGrooves(grooves) {
  setObjectName("FrmGroove");
  setWindowTitle(Tr(grooves.FormCaption().c_str()));
  auto* layout = new QVBoxLayout(this);
  FGrid = MakeGrid(this, "GrooveGrid", grooves.Kinds(), {{Tr("Наименование паза"), "NAME_GROUP", nullptr}});
  // Without the right to edit no bar and no actions are made, so the grid has no pop-up commands
  // either. The double click below is connected in both cases.
  if (grooves.CanEdit()) {
    auto* bar = new QToolBar(this);
    Command(this, bar, FGrid, "Добавить", [this]() { FGrooves.Add(); });
    Command(this, bar, FGrid, "Переименовать", [this]() { FGrooves.Rename(); });
    Command(this, bar, FGrid, "Удалить", [this]() { FGrooves.Delete(); });
    layout->addWidget(bar);
  }
  connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex&) {
    if (FGrooves.DoubleClick()) accept();
  });
  layout->addWidget(FGrid);
  layout->addWidget(OkCancelBox(this));
  resize(360, 320);
}

void FormGroove::accept() {
  if (Closes([this]() { return FGrooves.CloseOk(); })) QDialog::accept();
}

// ---- the operation card ----

FormOper::~FormOper() {
  // The name and article fields are bound to this card and outlive its members during destruction,
  // so their signals are silenced while the members still exist.
  orv::MuteFieldSignals(this);
}

FormOper::FormOper(TFrmOper& card, QWidget* parent) : QDialog(parent), FCard(card) {
  setObjectName("FrmOper");
  setWindowTitle(Tr(TFrmOper::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  AddNameAndArticle(this, form, FCard, FName, FArticle);
  // Wraps a card command for a button: store the typed name, run the command, refresh through
  // Show(). A new button that skips this wrapper would leave old texts on the screen.
  auto refresh = [this](std::function<void()> f) {
    return CardCommand(FCard, FName, std::move(f), [this]() { Show(); });
  };
  FClasses = ReadOnlyRow(this, form, "Классы операции", "ClassesEdit",
                         {{"Добавить класс", refresh([this]() { FCard.AddClass(); })},
                          {"Удалить класс", refresh([this]() { FCard.DeleteClass(); })}});
  FParam = ReadOnlyRow(this, form, "Параметр с модели", "ParamEdit",
                       {{"Добавить параметр с модели", refresh([this]() { FCard.AddParam(); })},
                        {"Удалить параметр с модели", refresh([this]() { FCard.DeleteParam(); })}});
  FMeasure = new QComboBox(this);
  FMeasure->setObjectName("MeasureBox");
  // Items are added in the card's order, so the box index equals the card's measure index; sorting
  // the box would break that.
  for (const auto& m : card.MeasureItems())
    FMeasure->addItem(Q(m));
  // activated reports the user's choice alone. Show() may therefore call setCurrentIndex without
  // writing back into the card.
  connect(FMeasure, &QComboBox::activated, this, [this](int i) { FCard.SetMeasureIndex(i); });
  form->addRow(Tr("Единица измерения"), FMeasure);
  FSeries = ReadOnlyRow(this, form, "Коэффициент серийности", "SeriesEdit",
                        {{"Добавить коэффициент серийности", refresh([this]() { FCard.AddSeries(); })},
                         {"Удалить коэффициент серийности", refresh([this]() { FCard.DeleteSeries(); })}});
  // A single button here: the norm is edited in a step of its own and has no deleting command on
  // this row.
  FNorm = ReadOnlyRow(this, form, "Норма выработки", "NormEdit",
                      {{"Норма выработки", refresh([this]() { FCard.EditNorm(); })}});
  FPrice = new QComboBox(this);
  FPrice->setObjectName("PriceBox");
  for (const auto& p : card.PriceItems())
    FPrice->addItem(Q(p));
  // As with the units, the position in the box is the card's own index, and setting it from code
  // does not come back here.
  connect(FPrice, &QComboBox::activated, this, [this](int i) { FCard.SetPriceIndex(i); });
  form->addRow(Tr("Тариф"), FPrice);
  layout->addLayout(form);
  // The long caption wraps in a label of its own beside the box.
  auto* normRow = new QHBoxLayout();
  FUpdateNorm = new QCheckBox(this);
  FUpdateNorm->setObjectName("UpdateNormCheck");
  connect(FUpdateNorm, &QCheckBox::toggled, this, [this](bool v) { FCard.SetUpdateNormChecked(v); });
  auto* normLabel = new QLabel(Tr(TFrmOper::UpdateNormText), this);
  normLabel->setWordWrap(true);
  normLabel->setBuddy(FUpdateNorm);
  normRow->addWidget(FUpdateNorm);
  normRow->addWidget(normLabel, 1);
  layout->addLayout(normRow);
  auto* round = new QGroupBox(Tr("Способ округления объема работ"), this);
  auto* roundLayout = new QVBoxLayout(round);
  FNoRound = new QRadioButton(Tr("Не округлять"), round);
  FNoRound->setObjectName("NoRound");
  FRoundUp = new QRadioButton(Tr("Всегда округлять в большую сторону до целого"), round);
  FRoundUp->setObjectName("RoundUp");
  roundLayout->addWidget(FNoRound);
  roundLayout->addWidget(FRoundUp);
  (card.RoundIndex() == 1 ? FRoundUp : FNoRound)->setChecked(true);
  // clicked, unlike toggled, is not sent by setChecked, so preparing the buttons leaves the card
  // untouched. The card's values are 0 for no rounding and 1 for rounding up.
  connect(FNoRound, &QRadioButton::clicked, this, [this]() { FCard.SetRoundIndex(0); });
  connect(FRoundUp, &QRadioButton::clicked, this, [this]() { FCard.SetRoundIndex(1); });
  layout->addWidget(round);
  layout->addWidget(OkCancelBox(this));
  setMinimumWidth(520);
  adjustSize();
  // Comes after the widgets are built, because Show() writes into each of the read-only rows and
  // both boxes.
  Show();
  FName->setFocus();
}

// Fills in what card commands can change. Name and article are left out, so text still being typed
// is not overwritten. The unit box also gets its enabled state anew, since that is the card's
// decision and may differ after a command.
void FormOper::Show() {
  FClasses->setText(Q(FCard.ClassText()));
  FParam->setText(Q(FCard.ParamText()));
  FSeries->setText(Q(FCard.SeriesText()));
  FNorm->setText(Q(FCard.NormText()));
  FMeasure->setCurrentIndex(FCard.MeasureIndex());
  FMeasure->setEnabled(FCard.MeasureEnabled());
  FPrice->setCurrentIndex(FCard.PriceIndex());
}

void FormOper::accept() {
  CloseCard(this, FCard, FName, FArticle, [this]() { QDialog::accept(); });
}

// ---- the cost card and the formula editor ----

FormCost::~FormCost() {
  // Needed for the same reason as in the other cards with bound fields: the widgets are destroyed
  // after the members their handlers use.
  orv::MuteFieldSignals(this);
}

FormCost::FormCost(TFrmCost& card, QWidget* parent) : QDialog(parent), FCard(card) {
  setObjectName("FrmCost");
  setWindowTitle(Tr(TFrmCost::Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  AddNameAndArticle(this, form, FCard, FName, FArticle);
  // Formula and class buttons run through this wrapper, so the card knows the current name before
  // a command starts, and both rows are refreshed after it.
  auto refresh = [this](std::function<void()> f) {
    return CardCommand(FCard, FName, std::move(f), [this]() { Show(); });
  };
  FFormula = ReadOnlyRow(this, form, "Формула", "FormulaEdit",
                         {{"Добавить формулу", refresh([this]() { FCard.AddFormula(); })},
                          {"Удалить формулу", refresh([this]() { FCard.DeleteFormula(); })}});
  FClasses = ReadOnlyRow(this, form, "Классы статей затрат", "ClassesEdit",
                         {{"Добавить класс", refresh([this]() { FCard.AddClass(); })},
                          {"Удалить класс", refresh([this]() { FCard.DeleteClass(); })}});
  layout->addLayout(form);
  layout->addWidget(OkCancelBox(this));
  setMinimumWidth(480);
  Show();
  FName->setFocus();
}

// Formula and classes change through their buttons alone, so these two rows are the ones to
// refresh; name and article keep what the user typed.
void FormCost::Show() {
  FFormula->setText(Q(FCard.Formula()));
  FClasses->setText(Q(FCard.ClassText()));
}

void FormCost::accept() {
  CloseCard(this, FCard, FName, FArticle, [this]() { QDialog::accept(); });
}

FormFunc::FormFunc(TFrmFunc& editor, QWidget* parent) : QDialog(parent), FEditor(editor) {
  setObjectName("FrmFunc");
  setWindowTitle(Q(editor.FormCaption()));
  auto* layout = new QVBoxLayout(this);
  FFormula = new QLineEdit(Q(editor.Formula()), this);
  FFormula->setObjectName("FormulaEdit");
  // Qt cuts longer text to this limit, also when it is set by code: of 1001 characters the last is
  // lost.
  FFormula->setMaxLength(1000);
  layout->addWidget(FFormula);
  auto* split = new QHBoxLayout();
  FTree = MakeTree(this, editor.Variables(), "ID_GR", "ENTRY", "VAR_TEXT", "Переменные");
  // Replaces the "GroupTree" name that MakeTree gives, so a lookup by object name must use this
  // one.
  FTree->setObjectName("VariableTree");
  // Opened completely and then locked, so a double click inserts a variable and does not fold a
  // branch.
  FTree->expandAll();
  FTree->setItemsExpandable(false);
  FTree->setSortingEnabled(true);
  FTree->sortByColumn(0, Qt::AscendingOrder);
  connect(FTree, &QTreeView::doubleClicked, this, [this](const QModelIndex&) {
    // The same three steps stand behind each key below: Take() gives the editor text and caret,
    // the editor changes its formula, Show() brings it back. Without Take() the change would be
    // made on an older text or at an older position.
    Take();
    // The variable is taken as the dataset's current record, not from the clicked index, so this
    // depends on the row binding made in MakeTree.
    FEditor.InsertVariable(FEditor.Variables().RecNo());
    Show();
  });
  split->addWidget(FTree);
  auto* keys = new QGridLayout();
  // Sixteen labels for a grid of four by four. The blank one at index 13 lies in row 3, column 1
  // (13 / 4 and 13 % 4), between "0" and "(", and is replaced by the separator button.
  const char* labels[] = {"7", "8", "9", "+", "4", "5", "6", "-", "1", "2", "3", "*", "0", "", "(", ")"};
  for (int i = 0; i < 16; ++i) {
    auto* b = new QPushButton(this);
    // Keeps Enter in the formula field from pressing a key of this pad.
    b->setAutoDefault(false);
    if (i == 13) {
      b->setText(Q(editor.SeparatorText()));
      b->setObjectName("SeparatorButton");
      connect(b, &QPushButton::clicked, this, [this]() {
        Take();
        FEditor.SeparatorButton();
        Show();
      });
    } else {
      const char c = labels[i][0];
      b->setText(QString(QChar(c)));
      connect(b, &QPushButton::clicked, this, [this, c]() {
        Take();
        FEditor.Button(c);
        Show();
      });
    }
    keys->addWidget(b, i / 4, i % 4);
  }
  auto* divide = new QPushButton("/", this);
  divide->setAutoDefault(false);
  connect(divide, &QPushButton::clicked, this, [this]() {
    Take();
    FEditor.Button('/');
    Show();
  });
  // The fifth row: division in the first column, Backspace over the remaining three.
  keys->addWidget(divide, 4, 0);
  auto* back = new QPushButton(Tr("Backspace"), this);
  back->setObjectName("BackspaceButton");
  back->setAutoDefault(false);
  connect(back, &QPushButton::clicked, this, [this]() {
    Take();
    FEditor.Backspace();
    Show();
  });
  keys->addWidget(back, 4, 1, 1, 3);
  split->addLayout(keys);
  layout->addLayout(split);
  layout->addWidget(OkCancelBox(this));
  resize(620, 420);
}

// Qt counts positions in UTF-16 units, the editor in bytes of UTF-8, so the text before the caret
// is converted and measured. In "Цена+1" a caret after "+" is at position 5 for Qt and 9 for the
// editor, four letters of two bytes and one sign. With "ен" selected it passes 2 and 4. The
// formula is stored first, so the caret refers to the same text.
void FormFunc::Take() {
  FEditor.SetFormula(FFormula->text().toStdString());
  const QString before =
      FFormula->text().left(FFormula->hasSelectedText() ? FFormula->selectionStart() : FFormula->cursorPosition());
  const QString selected = FFormula->selectedText();
  FEditor.SetCaret(before.toUtf8().size(), selected.toUtf8().size());
}

// Returns the focus to the field after a click elsewhere, so typing can go on at once; the caret
// then stands behind the last character and nothing is selected.
void FormFunc::Show() {
  FFormula->setText(Q(FEditor.Formula()));
  FFormula->setFocus();
  FFormula->setCursorPosition(FFormula->text().size());
}

// The caret is not needed for closing, so the text alone is stored. If the editor refuses, the
// window stays open with the formula as the editor now holds it.
void FormFunc::accept() {
  FEditor.SetFormula(FFormula->text().toStdString());
  const auto r = FEditor.CloseQuery();
  FFormula->setText(Q(FEditor.Formula()));
  if (r == TFrmFunc::TCloseResult::Ok) QDialog::accept();
}

// A new window of this group needs its line here. The two card registrations and the groove
// chooser are hooks beside the modal runners.
void RegisterOperationRefWindows() {
  RegisterModalRunner<FormHourPrice, TFrmHourPrice>();
  RegisterModalRunner<FormCoeffCoef, TFrmCoeffCoef>();
  RegisterModalRunner<FormCardCoef, TFrmCardCoef>();
  RegisterModalRunner<FormParModel, TFrmParModel>();
  RegisterModalRunner<FormPMHole, TFrmPMHole>();
  RegisterModalRunner<FormGroove, TFrmGroove>();
  RegisterModalRunner<FormOper, TFrmOper>();
  RegisterModalRunner<FormCost, TFrmCost>();
  RegisterModalRunner<FormFunc, TFrmFunc>();
  RegisterOperationCard();
  RegisterCostCard();
  // The furniture program's groove chooser: names only, nothing written.
  RegisterGrooveChooser([](TStoverkCallFrame& frame, bool) {
    // The name is returned only when the pick succeeds; a cancelled one gives an empty string,
    // even if something was already written into the variable. The second argument is ignored.
    std::string name;
    return TFrmGroove::PickGrooveName(frame.mdm(), name) ? name : std::string();
  });
}

} // namespace stoverk
