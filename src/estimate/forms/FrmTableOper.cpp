/*
 * Runs the operations dialog over a TTableOperWork: the work holds the products, rows and volumes,
 * and the widgets are only a view of it. Start loads the work and fills the products; Focus
 * selects a product in the work, shows its picture and calls FillOperations, which rebuilds the
 * tree from the rows. Deletes and volume edits go to the work first and the tree is then refilled,
 * so derived figures come from there. FFilling keeps the handlers silent while the code itself
 * changes the widgets.
 */
#include "estimate/forms/FrmTableOper.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPicture>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <map>

#include "base/Localization.h"
#include "base/OrvUtils.h"
#include "estimate/forms/FrmAddItems.h"

namespace estimate {

namespace {
QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}
QString Num(double v) {
  return QString::fromStdString(orv::FloatToStrDigits(v, 10));
}
} // namespace

// Searches by object name, so the names given in the constructor ("AddOpr", "DelOpr") are the
// keys; an unknown name gives null.
QAction* TFrmTableOper::Command(const std::string& name) const {
  for (QAction* a : FActions)
    if (a->objectName().toStdString() == name) return a;
  return nullptr;
}

// The work and the list are kept by reference and must outlive the dialog. mdm may be null, and
// "AddOpr" then does nothing.
TFrmTableOper::TFrmTableOper(TTableOperWork& work, stoverk::Tmdm* mdm, TListEstimate& list, QWidget* parent)
    : QDialog(parent), FWork(work), FMdm(mdm), FList(list) {
  setWindowTitle(Tr("Таблица операций"));
  resize(900, 520);
  auto* layout = new QVBoxLayout(this);
  auto* split = new QSplitter(this);
  FProducts = new QTableWidget(0, 2, split);
  FProducts->setHorizontalHeaderLabels({Tr("Поз."), Tr("Наименование панели")});
  FProducts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FProducts->setSelectionBehavior(QAbstractItemView::SelectRows);
  FProducts->verticalHeader()->setVisible(false);
  FOperations = new QTreeWidget(split);
  FOperations->setHeaderLabels(
      {Tr("Наименование операции"), Tr("Ед. изм."), Tr("Норма выработки"), Tr("Объем"), Tr("Трудоемкость")});
  FOperations->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  FOperations->setContextMenuPolicy(Qt::ActionsContextMenu);
  FPicture = new QLabel(split);
  FPicture->setMinimumSize(200, 200);
  FPicture->setAlignment(Qt::AlignCenter);
  layout->addWidget(split);
  auto* buttons = new QHBoxLayout;
  auto* exp = new QPushButton(Tr("Экспорт в DBF"), this);
  buttons->addWidget(exp);
  buttons->addStretch();
  auto* ok = new QPushButton(Tr("ОК"), this);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  // Registers a command in two places: FActions, for Command, and the tree, whose
  // ActionsContextMenu policy turns its actions into the right-click menu.
  const auto action = [this](const char* name, const char* caption, std::function<void()> f) {
    auto* a = new QAction(Tr(caption), this);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this, std::move(f));
    FActions.push_back(a);
    FOperations->addAction(a);
    return a;
  };
  action("AddOpr", "Добавить операцию", [this] {
    if (FMdm && TFrmAddOpr::ShowForm(*FMdm, FList, this)) FillOperations();
  });
  action("DelOpr", "Удалить операцию", [this] {
    QTreeWidgetItem* item = FOperations->currentItem();
    // Group rows have no parent and carry no IDs, so only the operations under them can be
    // deleted.
    if (!item || !item->parent()) return;
    if (FWork.DeleteOperation(item->data(1, Qt::UserRole).toInt(), item->data(0, Qt::UserRole).toInt()))
      FillOperations();
  });
  // A public member that the export button calls at click time, so a caller may put another
  // chooser in its place. An empty string means cancelled.
  ChooseSaveFile = [this](const std::string& proposed) {
    QFileDialog d(this, Tr("Экспорт"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilter("dBASE (*.dbf)");
    d.setDefaultSuffix("dbf");
    d.selectFile(QString::fromStdString(proposed));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::string();
    return d.selectedFiles().first().toStdString();
  };
  connect(exp, &QPushButton::clicked, this, [this] {
    if (FWork.ProductCount() <= 0) return;
    const std::string f = ChooseSaveFile(FWork.ProductName(std::max(FWork.Current(), 0)));
    if (!f.empty()) FWork.ExportDBF(f);
  });
  // Installed on the application, the filter sees events of objects outside this dialog too, and
  // the destructor has to take it off again.
  qApp->installEventFilter(this);
  connect(FProducts, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (!FFilling) Focus(row);
  });
  connect(FOperations, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int col) {
    if (FFilling || col != VolumeColumn || !item->parent()) return;
    FWork.SetVolume(item->data(1, Qt::UserRole).toInt(), item->data(0, Qt::UserRole).toInt(),
                    item->text(VolumeColumn).toStdString());
    // Refilling deletes the very item whose change is being signalled, so it is queued until
    // control is back in the event loop.
    QMetaObject::invokeMethod(
        this, [this] { FillOperations(); }, Qt::QueuedConnection);
  });
}

bool TFrmTableOper::eventFilter(QObject* watched, QEvent* event) {
  // sendEvent below passes through this same filter; FForwarding lets the copied event through
  // instead of forwarding it again without end.
  if (event->type() != QEvent::Wheel || FForwarding) return QDialog::eventFilter(watched, event);
  auto* wheel = static_cast<QWheelEvent*>(event);
  QWidget* under = QApplication::widgetAt(wheel->globalPosition().toPoint());
  // Left to normal delivery when the cursor is over no widget, over one outside this dialog, or
  // over the widget that is already receiving the event.
  if (!under || under == watched || !isAncestorOf(under)) return QDialog::eventFilter(watched, event);
  QWheelEvent copy(under->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                   wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted());
  FForwarding = true;
  QApplication::sendEvent(under, &copy);
  FForwarding = false;
  return true;
}

TFrmTableOper::~TFrmTableOper() {
  qApp->removeEventFilter(this);
  // The child widgets are destroyed later, by the base class, when this class's members are gone;
  // blocked signals keep the lambdas from running then.
  FOperations->blockSignals(true);
  FProducts->blockSignals(true);
}

void TFrmTableOper::Start(orv::TStream* stream) {
  if (!FWork.Load(stream)) {
    reject();
    return;
  }
  FFilling = true;
  FProducts->setRowCount(0);
  for (int32_t r = 0; r < FWork.ProductCount(); ++r) {
    FProducts->insertRow(r);
    FProducts->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(FWork.ProductArticle(r))));
    FProducts->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(FWork.ProductName(r))));
  }
  FFilling = false;
  FProducts->setCurrentCell(0, 0);
  // Called directly as well, because setCurrentCell signals nothing when the current cell does not
  // change, for example with no rows.
  Focus(0);
}

void TFrmTableOper::Focus(int row) {
  const std::vector<uint8_t>& bytes = FWork.FocusProduct(row);
  if (!bytes.empty()) {
    QPicture picture;
    picture.setData(reinterpret_cast<const char*>(bytes.data()), static_cast<uint>(bytes.size()));
    FPicture->setPicture(picture);
  }
  FillOperations();
}

void TFrmTableOper::FillOperations() {
  FFilling = true;
  FOperations->clear();
  std::map<std::string, QTreeWidgetItem*> groups;
  for (const TTableOperRow& r : FWork.Rows()) {
    // The reference is to the map's own slot, null at first use, so rows named A, B, A give two
    // groups with both A rows under the first.
    QTreeWidgetItem*& g = groups[r.ParentName];
    if (!g) g = new QTreeWidgetItem(FOperations, {QString::fromStdString(r.ParentName)});
    auto* item = new QTreeWidgetItem(g, {QString::fromStdString(r.Name), QString::fromStdString(r.Measure),
                                         Num(r.OutNorm), Num(r.Volume), Num(r.Labour)});
    // The operation's ID sits in column 0 and its group's ID in column 1; the delete and volume
    // handlers read them back from there.
    item->setData(0, Qt::UserRole, r.ID);
    item->setData(1, Qt::UserRole, r.ParentID);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
  }
  FOperations->expandAll();
  FFilling = false;
}

} // namespace estimate
