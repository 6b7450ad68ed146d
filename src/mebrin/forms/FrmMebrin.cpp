#include "mebrin/forms/FrmMebrin.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>
#include <map>

#include "base/Localization.h"
#include "base/MessageDialogs.h"

namespace mebrin {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The profile bitmap at the cell's left edge, 2 pixels below its top, on
// the window colour.
class TProfileDelegate : public QStyledItemDelegate {
public:
  TProfileDelegate(TUsedMaterialsWindow& model, QObject* parent) : QStyledItemDelegate(parent), FModel(model) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->fillRect(option.rect, option.palette.window());
    const TIntBaseMaterial* m = FModel.RowEntry(index.row());
    if (!m || !m->ProfileBmp || m->ProfileBmp->Width <= 0 || m->ProfileBmp->Height <= 0) return;
    const orv::TBmpImage& b = *m->ProfileBmp;
    QImage img(b.Width, b.Height, QImage::Format_RGB32);
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x) {
        const uint32_t c = b.Pixels[static_cast<size_t>(y * b.Width + x)];
        img.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      }
    p->drawImage(option.rect.left(), option.rect.top() + 2, img);
  }

private:
  TUsedMaterialsWindow& FModel;
};

bool RunPicker(TListMaterial& list, int32_t tab) {
  if (auto* butt = dynamic_cast<TListMaterialButt*>(&list)) return ShowAddButt(*butt, tab);
  if (auto* furn = dynamic_cast<TListMaterialFurn*>(&list)) return ShowAddFurn(*furn, tab);
  return false;
}

} // namespace

// ---- the used-materials window ----

TFrmUsedMaterials::TFrmUsedMaterials(TUsedMaterialsWindow& model, QWidget* parent) : QDialog(parent), FModel(model) {
  const bool edge = model.Edge();
  setWindowTitle(Q(model.Caption()));
  setObjectName(edge ? "FrmButtMat" : "FrmMebrin");
  setMinimumSize(600, 300);
  auto* layout = new QVBoxLayout(this);

  auto* bar = new QToolBar(this);
  QAction* load = bar->addAction(Tr("Загрузить"));
  load->setToolTip(Tr("Загрузить (Ctrl+O)"));
  load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QAction* save = bar->addAction(Tr("Сохранить"));
  save->setToolTip(Tr("Сохранить (Ctrl+S)"));
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  QAction* refresh = bar->addAction(Tr("Перечитать"));
  refresh->setToolTip(Tr("Перечитать параметры из базы материалов"));
  QAction* change = bar->addAction(Tr("Изменить"));
  change->setToolTip(Tr("Изменить (Ctrl+E)"));
  change->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  layout->addWidget(bar);

  auto* middle = new QHBoxLayout;
  FGrid = new QTableView(this);
  FGrid->setObjectName("Grid");
  FItems = new QStandardItemModel(this);
  FGrid->setModel(FItems);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->verticalHeader()->hide();
  FGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  FRefreshRow = new QAction(Tr("Перечитать параметры из базы материалов"), FGrid);
  FGrid->addAction(FRefreshRow);
  middle->addWidget(FGrid, 1);
  auto* side = new QVBoxLayout;
  side->addStretch(1);
  FUp = new QToolButton(this);
  FUp->setObjectName("Up");
  FUp->setArrowType(Qt::UpArrow);
  FUp->setToolTip(Tr("Переместить вверх (Ctrl + PageUp)"));
  FDown = new QToolButton(this);
  FDown->setObjectName("Down");
  FDown->setArrowType(Qt::DownArrow);
  FDown->setToolTip(Tr("Переместить вниз (Ctrl + PageDown)"));
  side->addWidget(FUp);
  side->addSpacing(10);
  side->addWidget(FDown);
  side->addSpacing(10);
  middle->addLayout(side);
  layout->addLayout(middle, 1);

  FTabs = new QTabBar(this);
  for (const std::string& t : model.TabCaptions())
    FTabs->addTab(Q(t));
  layout->addWidget(FTabs);
  if (edge) BuildPanels();
  if (FPanel) layout->addWidget(FPanel);
  if (FParams) layout->addWidget(FParams);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("OK");
  ok->setDefault(true);
  buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole)->setObjectName("Cancel");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // The layout section of the settings file.
  const TWindowLayout l =
      ReadWindowLayout(model.List().DefaultFile(), edge ? EdgeLayoutSection : SheetLayoutSection, DefaultLayout());
  if (l.WindowState != 2) resize(l.FormWidth, l.FormHeight);

  connect(load, &QAction::triggered, this, [this, edge] {
    const QString f =
        QFileDialog::getOpenFileName(this, Tr("Загрузить"), QString(), Q(ListFileFilter(edge)).split('|')[0]);
    if (f.isEmpty()) return;
    FModel.LoadList(f.toStdString());
    ShowModel();
  });
  connect(save, &QAction::triggered, this, [this, edge] {
    QFileDialog d(this, Tr("Сохранить"), QString(), Q(ListFileFilter(edge)).split('|')[0]);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(ListFileExtension);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    FModel.SaveList(d.selectedFiles().front().toStdString());
  });
  connect(refresh, &QAction::triggered, this, [this] {
    if (FModel.Refresh()) ShowModel();
  });
  connect(FRefreshRow, &QAction::triggered, this, [this] {
    if (FModel.RefreshFocused()) ShowModel();
  });
  connect(change, &QAction::triggered, this, [this] {
    if (FModel.Change(RunPicker)) ShowModel();
  });
  connect(FUp, &QToolButton::clicked, this, [this] {
    FModel.MoveUp();
    ShowModel();
  });
  connect(FDown, &QToolButton::clicked, this, [this] {
    FModel.MoveDown();
    ShowModel();
  });
  connect(FTabs, &QTabBar::currentChanged, this, [this](int tab) {
    if (FFilling) return;
    TakePanels();
    FModel.SetTab(tab);
    ShowModel();
  });
  connect(FItems, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    if (!FFilling) CellChanged(item->row(), item->column());
  });
  connect(FGrid, &QTableView::doubleClicked, this, [this] {
    if (!FModel.Rows.empty()) accept();
  });
  FGrid->horizontalHeader()->setSectionsClickable(true);
  connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    const auto& cols = UsedColumns(FModel.Edge());
    if (column < 0 || column >= static_cast<int>(cols.size()) || cols[static_cast<size_t>(column)].SortTag == 0) return;
    const int32_t tag = cols[static_cast<size_t>(column)].SortTag;
    FModel.SortBy(tag, !(FModel.SortTag == tag && FModel.SortAscending));
    ShowModel();
  });
  if (edge) FGrid->setItemDelegateForColumn(7, new TProfileDelegate(model, this));
  connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    if (FFilling) return;
    FModel.SetFocused(current.row());
    FUp->setEnabled(FModel.UpEnabled);
    FDown->setEnabled(FModel.DownEnabled);
  });
  const auto& cols = UsedColumns(edge);
  for (size_t c = 0; c < cols.size(); ++c) {
    int width = cols[c].Width;
    if (cols[c].Layout)
      if (auto it = l.ColumnWidths.find(cols[c].Layout); it != l.ColumnWidths.end()) width = it->second;
    FWidths.push_back(width);
  }
  ShowModel();
}

TFrmUsedMaterials::~TFrmUsedMaterials() {
  TWindowLayout l;
  l.WindowState = isMaximized() ? 2 : (isMinimized() ? 1 : 0);
  l.FormHeight = height();
  l.FormWidth = width();
  const auto& cols = UsedColumns(FModel.Edge());
  for (size_t c = 0; c < cols.size(); ++c)
    if (cols[c].Layout) l.ColumnWidths[cols[c].Layout] = FGrid->columnWidth(static_cast<int>(c));
  WriteWindowLayout(FModel.List().DefaultFile(), FModel.Edge() ? EdgeLayoutSection : SheetLayoutSection, l);
}

TWindowLayout TFrmUsedMaterials::DefaultLayout() const {
  TWindowLayout l;
  l.FormWidth = FModel.Edge() ? 760 : 640;
  l.FormHeight = FModel.Edge() ? 480 : 420;
  for (const TUsedColumnInfo& c : UsedColumns(FModel.Edge()))
    if (c.Layout) l.ColumnWidths[c.Layout] = c.Width;
  return l;
}

void TFrmUsedMaterials::BuildPanels() {
  // The allowance fields take digits and one "," or "." (at most 8
  // characters).
  auto allowanceField = [this](const std::string& text) {
    auto* f = new QLineEdit(Q(text), this);
    f->setMaxLength(8);
    f->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*[.,]?[0-9]*"), f));
    return f;
  };
  if (FModel.PanelShown) {
    FPanel = new QGroupBox(Tr("Панель"), this);
    FPanel->setObjectName("Panel");
    auto* g = new QHBoxLayout(FPanel);
    FClip = new QCheckBox(Tr("Подрезать"), FPanel);
    FClip->setChecked(FModel.Clip);
    FAddAllowance = new QCheckBox(Tr("добавить припуск"), FPanel);
    FAddAllowance->setChecked(FModel.AddAllowance);
    FAllowance = allowanceField(FModel.AllowanceText);
    FAllowance->setEnabled(FModel.AddAllowance);
    connect(FAddAllowance, &QCheckBox::toggled, FAllowance, &QLineEdit::setEnabled);
    auto* way = new QGroupBox(Tr("Способ облицовки кромок"), FPanel);
    auto* wl = new QVBoxLayout(way);
    FEach = new QRadioButton(Tr("каждую отдельно"), way);
    FSingle = new QRadioButton(Tr("один отрез на несколько кромок"), way);
    (FModel.SingleCut ? FSingle : FEach)->setChecked(true);
    wl->addWidget(FEach);
    wl->addWidget(FSingle);
    g->addWidget(FClip);
    g->addWidget(FAddAllowance);
    g->addWidget(FAllowance);
    g->addWidget(way);
  }
  if (FModel.ParamsShown) {
    FParams = new QGroupBox(this);
    FParams->setObjectName("Params");
    auto* g = new QHBoxLayout(FParams);
    auto* clip = new QGroupBox(Tr("Изменение параметра подрезки"), FParams);
    auto* cl = new QVBoxLayout(clip);
    const char* clips[3] = {"не изменять", "отменить подрезку", "везде подрезать"};
    for (int i = 0; i < 3; ++i) {
      FClipChoice[i] = new QRadioButton(Tr(clips[i]), clip);
      cl->addWidget(FClipChoice[i]);
    }
    FClipChoice[FModel.ClipChoice]->setChecked(true);
    auto* allowance = new QGroupBox(Tr("Изменение параметра припуска"), FParams);
    auto* al = new QVBoxLayout(allowance);
    const char* allowances[3] = {"не изменять", "отменить припуск", "везде добавить припуск"};
    for (int i = 0; i < 3; ++i) {
      FAllowanceChoice[i] = new QRadioButton(Tr(allowances[i]), allowance);
      al->addWidget(FAllowanceChoice[i]);
    }
    FAllowanceChoice[FModel.AllowanceChoice]->setChecked(true);
    FParamAllowance = allowanceField(FModel.ParamAllowanceText);
    al->addWidget(FParamAllowance);
    g->addWidget(clip);
    g->addWidget(allowance);
  }
}

TUsedColumn TFrmUsedMaterials::ColumnAt(int column) const {
  return UsedColumns(FModel.Edge())[static_cast<size_t>(column)].Column;
}

void TFrmUsedMaterials::ShowModel() {
  FFilling = true;
  const auto& cols = UsedColumns(FModel.Edge());
  // The user's column widths stay when the rows are made again.
  if (FItems->columnCount() == static_cast<int>(cols.size())) {
    FWidths.clear();
    for (size_t c = 0; c < cols.size(); ++c)
      FWidths.push_back(FGrid->isColumnHidden(static_cast<int>(c)) && c < FWidths.size()
                            ? FWidths[c]
                            : FGrid->columnWidth(static_cast<int>(c)));
  }
  FItems->clear();
  FItems->setColumnCount(static_cast<int>(cols.size()));
  for (size_t c = 0; c < cols.size(); ++c)
    FItems->setHeaderData(static_cast<int>(c), Qt::Horizontal, Tr(cols[c].Caption));
  for (int32_t r = 0; r < static_cast<int32_t>(FModel.Rows.size()); ++r) {
    QList<QStandardItem*> row;
    for (const TUsedColumnInfo& c : cols) {
      auto* item = new QStandardItem;
      if (c.Column == TUsedColumn::Tape) {
        const TIntBaseMaterial* m = FModel.RowEntry(r);
        item->setCheckable(true);
        item->setCheckState(m && m->IsTape ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(Q(FModel.CellText(r, c.Column)));
        item->setEditable(false);
      } else {
        item->setText(Q(FModel.CellText(r, c.Column)));
        item->setEditable(c.Editable);
      }
      row.append(item);
    }
    FItems->appendRow(row);
  }
  for (size_t c = 0; c < cols.size(); ++c)
    FGrid->setColumnHidden(static_cast<int>(c), !UsedColumnShown(FModel.Edge(), cols[c].Column, FModel.CurTab));
  const int h = FModel.Edge() && FModel.CurTab == 1 ? 40 : FGrid->verticalHeader()->defaultSectionSize();
  for (int r = 0; r < FItems->rowCount(); ++r)
    FGrid->setRowHeight(r, h);
  FTabs->setCurrentIndex(FModel.CurTab);
  FTabs->setVisible(FModel.TabsVisible);
  if (FModel.Focused >= 0) FGrid->selectRow(FModel.Focused);
  FUp->setEnabled(FModel.UpEnabled);
  FDown->setEnabled(FModel.DownEnabled);
  FRefreshRow->setEnabled(!FModel.Rows.empty());
  for (size_t c = 0; c < FWidths.size() && c < cols.size(); ++c)
    FGrid->setColumnWidth(static_cast<int>(c), FWidths[c]);
  FFilling = false;
}

void TFrmUsedMaterials::CellChanged(int row, int column) {
  QStandardItem* item = FItems->item(row, column);
  if (!item) return;
  const TUsedColumn c = ColumnAt(column);
  std::string shown;
  if (c == TUsedColumn::Tape) {
    FModel.SetTape(row, item->checkState() == Qt::Checked);
    shown = FModel.CellText(row, c);
    FFilling = true;
    item->setToolTip(Q(shown));
    FFilling = false;
    return;
  }
  if (c == TUsedColumn::Label)
    shown = FModel.EditLabel(row, item->text().toStdString());
  else
    shown = FModel.EditNumber(row, c, item->text().toStdString());
  FFilling = true;
  item->setText(Q(shown));
  FFilling = false;
}

void TFrmUsedMaterials::TakePanels() {
  if (FClip) FModel.Clip = FClip->isChecked();
  if (FAddAllowance) FModel.AddAllowance = FAddAllowance->isChecked();
  if (FAllowance) FModel.AllowanceText = FAllowance->text().toStdString();
  if (FSingle) FModel.SingleCut = FSingle->isChecked();
  for (int i = 0; i < 3; ++i) {
    if (FClipChoice[i] && FClipChoice[i]->isChecked()) FModel.ClipChoice = i;
    if (FAllowanceChoice[i] && FAllowanceChoice[i]->isChecked()) FModel.AllowanceChoice = i;
  }
  if (FParamAllowance) FModel.ParamAllowanceText = FParamAllowance->text().toStdString();
}

void TFrmUsedMaterials::accept() {
  TakePanels();
  if (!FModel.CanClose(true)) return;
  QDialog::accept();
}

void TFrmUsedMaterials::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!FRatios.empty()) return;
  const double grid = FGrid->viewport()->width();
  const auto& cols = UsedColumns(FModel.Edge());
  for (size_t c = 0; c < cols.size(); ++c)
    FRatios.push_back(cols[c].Layout && grid > 0 ? FGrid->columnWidth(static_cast<int>(c)) / grid : 0);
}

void TFrmUsedMaterials::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const double grid = FGrid->viewport()->width();
  for (size_t c = 0; c < FRatios.size(); ++c)
    if (FRatios[c] > 0) FGrid->setColumnWidth(static_cast<int>(c), static_cast<int>(std::lround(grid * FRatios[c])));
}

void TFrmUsedMaterials::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && event->key() == Qt::Key_PageUp) {
    FModel.MoveUp();
    ShowModel();
    FGrid->setFocus();
    return;
  }
  if (ctrl && event->key() == Qt::Key_PageDown) {
    FModel.MoveDown();
    ShowModel();
    FGrid->setFocus();
    return;
  }
  if (ctrl && event->key() == Qt::Key_Tab) {
    TakePanels();
    FModel.SwitchTab();
    ShowModel();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- the picker ----

TFrmAddMaterials::TFrmAddMaterials(TAddMaterialsPicker& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Q(model.Caption()));
  setObjectName(model.Edge() ? "FrmAddButt" : "FrmAddFurn");
  auto* layout = new QVBoxLayout(this);
  // "База" and "Настройки"; the tree's context menu holds the two show
  // options too.
  auto* menus = new QMenuBar(this);
  QMenu* baseMenu = menus->addMenu(Tr("База"));
  QAction* baseWindow = baseMenu->addAction(Tr("База материалов"));
  QMenu* settings = menus->addMenu(Tr("Настройки"));
  auto* allMaterials = new QAction(Tr("В группе показывать все материалы подгрупп"), this);
  auto* allGroups = new QAction(Tr("Показывать все группы материалов"), this);
  auto* keepSort = new QAction(Tr("Сохранять сортировку материалов в подгруппах"), this);
  for (QAction* a : {allMaterials, allGroups, keepSort})
    a->setCheckable(true);
  allMaterials->setChecked(model.Options.ShowAllMaterial);
  allGroups->setChecked(model.Options.ShowAllGroup);
  keepSort->setChecked(model.Options.SortSubGroup);
  settings->addAction(allMaterials);
  settings->addAction(allGroups);
  settings->addAction(keepSort);
  layout->setMenuBar(menus);
  auto* top = new QHBoxLayout;
  FTree = new QTreeWidget(this);
  QFont bold = FTree->font();
  bold.setBold(true);
  FTree->setFont(bold);
  FTree->setContextMenuPolicy(Qt::ActionsContextMenu);
  FTree->addAction(allMaterials);
  FTree->addAction(allGroups);
  FTree->setObjectName("Groups");
  FTree->setHeaderLabel(Tr("Группа материалов"));
  FTree->setFixedWidth(223);
  top->addWidget(FTree);
  auto* right = new QVBoxLayout;
  auto* filterBar = new QHBoxLayout;
  FFilter = new QLineEdit(this);
  FFilter->setObjectName("Filter");
  FFilter->setPlaceholderText(Tr("Фильтрация"));
  auto* filterButton = new QPushButton(Tr("Фильтровать"), this);
  FField = new QComboBox(this);
  FField->addItems({Tr("Артикул"), Tr("Наименование")});
  FField->setCurrentIndex(1);
  filterBar->addWidget(FFilter, 1);
  filterBar->addWidget(filterButton);
  filterBar->addWidget(FField);
  right->addLayout(filterBar);
  FMaterials = new QTableView(this);
  FMaterials->setObjectName("Materials");
  FMaterialItems = new QStandardItemModel(this);
  FMaterials->setModel(FMaterialItems);
  FMaterials->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FMaterials->setSelectionBehavior(QAbstractItemView::SelectRows);
  FMaterials->setSortingEnabled(true);
  right->addWidget(FMaterials, 1);
  top->addLayout(right, 1);
  layout->addLayout(top, 1);
  FAdd = new QPushButton(Tr("Добавить в таблицу"), this);
  FAdd->setObjectName("Add");
  layout->addWidget(FAdd);
  FUsed = new QTableView(this);
  FUsed->setObjectName("Used");
  FUsedItems = new QStandardItemModel(this);
  FUsed->setModel(FUsedItems);
  FUsed->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FUsed->setFixedHeight(180);
  FUsed->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* remove = new QAction(Tr("Удалить материал"), FUsed);
  remove->setShortcut(QKeySequence(Qt::Key_Delete));
  auto* removeAll = new QAction(Tr("Удалить все материалы"), FUsed);
  FUsed->addAction(remove);
  FUsed->addAction(removeAll);
  layout->addWidget(FUsed);
  FTabs = new QTabBar(this);
  if (model.Edge()) {
    FTabs->addTab(Tr("Облицовка"));
    FTabs->addTab(Tr("Кант"));
  } else {
    FTabs->addTab(Tr("Площадной"));
    FTabs->addTab(Tr("Погонный"));
  }
  layout->addWidget(FTabs);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(Tr("OK"), QDialogButtonBox::AcceptRole)->setObjectName("OK");
  buttons->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole)->setObjectName("Cancel");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto filter = [this] {
    FModel.FilterText = FFilter->text().toStdString();
    FModel.FilterField = FField->currentIndex();
    FModel.ApplyFilter();
    ShowMaterials();
  };
  connect(filterButton, &QPushButton::clicked, this, filter);
  connect(FFilter, &QLineEdit::returnPressed, this, filter);
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    FModel.FocusGroup(item->data(0, Qt::UserRole).toInt());
    FFilter->clear();
    ShowMaterials();
  });
  connect(FAdd, &QPushButton::clicked, this, [this] {
    if (FModel.AddFocused()) ShowUsed();
    FAdd->setEnabled(FModel.AddEnabled);
  });
  connect(FMaterials, &QTableView::doubleClicked, FAdd, &QPushButton::click);
  connect(remove, &QAction::triggered, this, [this] {
    FModel.UsedFocused = FUsed->currentIndex().row();
    FModel.RemoveFocused();
    ShowUsed();
  });
  connect(removeAll, &QAction::triggered, this, [this] {
    FModel.RemoveAll();
    ShowUsed();
  });
  connect(FTabs, &QTabBar::currentChanged, this, [this](int tab) {
    FModel.SetTab(tab);
    ShowUsed();
  });
  connect(allMaterials, &QAction::toggled, this, [this](bool on) {
    FModel.SetShowAllMaterial(on);
    ShowMaterials();
  });
  connect(allGroups, &QAction::toggled, this, [this](bool on) {
    FModel.SetShowAllGroup(on);
    ShowModel();
    FAdd->setEnabled(false);
  });
  connect(keepSort, &QAction::toggled, this, [this](bool on) { FModel.Options.SortSubGroup = on; });
  connect(baseWindow, &QAction::triggered, this, [this] {
    bool open = true;
    std::string error;
    try {
      open = FModel.ShowBaseWindow();
    } catch (const std::exception& e) {
      error = e.what();
    }
    ShowModel();
    if (!error.empty()) orv::TDialogs::MsgBox(error);
    if (!open) reject();
  });
  connect(FMaterials->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          [this](int column, Qt::SortOrder order) { FModel.SetSort(column, order == Qt::AscendingOrder ? 1 : 2); });
  ConnectMaterials();
  ShowModel();
}

void TFrmAddMaterials::ShowModel() {
  FTree->clear();
  std::map<int32_t, QTreeWidgetItem*> byId;
  for (size_t i = 0; i < FModel.Groups.size(); ++i) {
    const TPickerGroup& g = FModel.Groups[i];
    auto parent = byId.find(g.Entry);
    auto* item = parent != byId.end() ? new QTreeWidgetItem(parent->second) : new QTreeWidgetItem(FTree);
    item->setText(0, Q(g.Name));
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    byId[g.ID_GRM] = item;
  }
  FTree->sortItems(0, Qt::AscendingOrder);
  if (FTree->topLevelItemCount() > 0) FTree->topLevelItem(0)->setExpanded(true);
  FTabs->setCurrentIndex(FModel.Tab);
  ShowMaterials();
  ShowUsed();
}

void TFrmAddMaterials::ShowMaterials() {
  FMaterialItems->clear();
  QStringList headers = {Tr("Артикул"), Tr("Наименование материала"), Tr("Ед. изм."), Tr("Толщина"), Tr("Ширина")};
  if (FModel.Edge()) headers << Tr("Обозначение") << Tr("Сечение канта");
  FMaterialItems->setHorizontalHeaderLabels(headers);
  for (int32_t i : FModel.Visible) {
    const TPickerMaterial& m = FModel.Materials[static_cast<size_t>(i)];
    QList<QStandardItem*> row = {new QStandardItem(Q(m.Article)), new QStandardItem(Q(m.Name)),
                                 new QStandardItem(Q(m.Unit)), new QStandardItem(Q(FormatGridNumber(m.Thickness))),
                                 new QStandardItem(Q(FormatGridNumber(m.Width)))};
    if (FModel.Edge()) {
      row << new QStandardItem(Q(m.Label));
      auto* profile = new QStandardItem;
      profile->setCheckable(true);
      profile->setCheckState(m.Profile.empty() ? Qt::Unchecked : Qt::Checked);
      row << profile;
    }
    FMaterialItems->appendRow(row);
  }
  if (FModel.Options.SortColumnIndex >= 0 && FModel.Options.SortOrder != 0)
    FMaterials->sortByColumn(FModel.Options.SortColumnIndex,
                             FModel.Options.SortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
  FAdd->setEnabled(FModel.AddEnabled);
}

void TFrmAddMaterials::ConnectMaterials() {
  connect(FMaterials->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // The row shown may be sorted: find the material by its name.
            const QString name =
                FMaterialItems->item(current.row(), 1) ? FMaterialItems->item(current.row(), 1)->text() : QString();
            const QString article =
                FMaterialItems->item(current.row(), 0) ? FMaterialItems->item(current.row(), 0)->text() : QString();
            for (size_t v = 0; v < FModel.Visible.size(); ++v) {
              const TPickerMaterial& m = FModel.Materials[static_cast<size_t>(FModel.Visible[v])];
              if (Q(m.Name) == name && Q(m.Article) == article) FModel.FocusMaterial(static_cast<int32_t>(v));
            }
            FAdd->setEnabled(FModel.AddEnabled);
          });
}

void TFrmAddMaterials::ShowUsed() {
  FUsedItems->clear();
  const bool edge = FModel.Edge();
  const auto& cols = UsedColumns(edge);
  QStringList headers;
  for (const TUsedColumnInfo& c : cols)
    headers << Tr(c.Caption);
  FUsedItems->setHorizontalHeaderLabels(headers);
  TListIntBaseMaterial& all = FModel.List().ListObjectMat;
  for (int32_t i : FModel.UsedRows) {
    const TIntBaseMaterial& m = all[i];
    QList<QStandardItem*> row;
    for (const TUsedColumnInfo& c : cols) {
      QString text;
      switch (c.Column) {
      case TUsedColumn::Article: text = Q(m.Article); break;
      case TUsedColumn::Name: text = Q(m.Name); break;
      case TUsedColumn::Thickness: text = Q(FormatGridNumber(m.Thickness)); break;
      case TUsedColumn::Width: text = Q(FormatGridNumber(m.Width)); break;
      case TUsedColumn::Label: text = Q(m.LabelMaterial); break;
      case TUsedColumn::OverHang: text = Q(FormatGridNumber(m.OverHang)); break;
      case TUsedColumn::Profile: text = Q(m.Profile_Edge); break;
      case TUsedColumn::Groove: text = Q(m.GrooveName); break;
      case TUsedColumn::Tape: break;
      }
      row << new QStandardItem(text);
    }
    FUsedItems->appendRow(row);
  }
  for (size_t c = 0; c < cols.size(); ++c)
    FUsed->setColumnHidden(static_cast<int>(c),
                           cols[c].Column == TUsedColumn::Tape || !UsedColumnShown(edge, cols[c].Column, FModel.Tab));
  if (FModel.UsedFocused >= 0) FUsed->selectRow(FModel.UsedFocused);
}

// ---- the entry points ----

std::string ShowUsedMaterialsWindow(TUsedMaterialsWindow& model, TButtWindowParams* params) {
  bool ok = false;
  {
    TFrmUsedMaterials window(model);
    ok = window.exec() == QDialog::Accepted;
  }
  return model.Close(ok, params);
}

bool ShowAddMaterialsDialog(TAddMaterialsPicker& model) {
  TFrmAddMaterials dialog(model);
  return dialog.exec() == QDialog::Accepted;
}

void RegisterMebrinWindows() {
  TListWindows w;
  w.Furn = [](TListMaterialFurn& list, TFurnWindowMode mode) {
    using M = TUsedMaterialsWindow::TMode;
    TUsedMaterialsWindow model(list, mode == TFurnWindowMode::Profile  ? M::SheetProfile
                                     : mode == TFurnWindowMode::Change ? M::SheetChange
                                                                       : M::SheetChoose);
    return ShowUsedMaterialsWindow(model, nullptr);
  };
  w.Butt = [](TListMaterialButt& list, TButtWindowMode mode, bool showTabEdge, TButtWindowParams& params) {
    using M = TUsedMaterialsWindow::TMode;
    TUsedMaterialsWindow model(list,
                               mode == TButtWindowMode::Panel        ? M::EdgePanel
                               : mode == TButtWindowMode::EditParams ? M::EdgeParams
                                                                     : M::EdgeChoose,
                               showTabEdge);
    return ShowUsedMaterialsWindow(model, &params);
  };
  SetListWindows(std::move(w));
  SetPickerDialog(ShowAddMaterialsDialog);
}

} // namespace mebrin
