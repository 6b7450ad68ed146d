/*
 * Shows a TFrmFastenerSelector as a modal dialog with a tree, a toolbar, a context menu and an
 * optional 3D preview. The selector holds the state and the rules; the window passes user actions
 * to it and redraws itself when the selector's callbacks report a changed tree, selection or file.
 * Tree rows carry the selector's item pointers as numbers, which is how a row and an item are
 * matched in both directions. FLoading marks changes the window makes to the tree itself, so that
 * they are not sent back as user selections. The selector must outlive the window, which detaches
 * its callbacks on destruction.
 */
#include "furniture/forms/FormFastenerSelector.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "furniture/ParamFasteners.h"
#include "kernel/Kernel3D.h"
#include "view3d/qt/Control3D.h"

namespace orv {

namespace {

// The key under which the window's placement is both loaded and saved; changing it loses the
// stored placements.
constexpr const char* FormClassName = "TFrmFastenerSelector";
constexpr int ItemRole = Qt::UserRole + 1;
constexpr int ImageSize = 16;
constexpr int OverlaySize = 8;

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// The offscreen platform gets no 3D view; the rest of the window works there as usual.
bool PlatformHasOpenGL() {
  return QGuiApplication::platformName() != QLatin1String("offscreen");
}

// An invalid index has no data, so the number is 0 and the result is nil; callers rely on this
// when nothing is current.
TCacheFast* ItemOf(const QModelIndex& index) {
  return reinterpret_cast<TCacheFast*>(index.data(ItemRole).value<quintptr>());
}

// One picture: a coloured plate with a short mark.
QPixmap Plate(QColor color, const QString& mark, bool folder = false) {
  QPixmap pm(ImageSize, ImageSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(color.darker(160));
  p.setBrush(color);
  if (folder) {
    p.drawRect(1, 3, 6, 3);
    p.drawRect(1, 5, 14, 9);
  } else {
    // The half-pixel offsets put the one-pixel outline on pixel centres, which keeps its straight
    // sides sharp under antialiasing.
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
  }
  if (!mark.isEmpty()) {
    QFont f = p.font();
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 1, ImageSize, ImageSize), Qt::AlignCenter, mark);
  }
  return pm;
}

} // namespace

// The position in the list is the picture number that CacheItemImage returns, so entries must not
// be reordered or removed; the plain plates at 2, 3 and 11 keep the later numbers in place.
std::vector<QPixmap> FastenerTreeImages() {
  return {
      Plate(QColor(220, 220, 220), QString()),      // 0 a file
      Plate(QColor(240, 200, 90), QString(), true), // 1 a folder, group, section
      Plate(QColor(200, 200, 200), QString()),      // 2
      Plate(QColor(200, 200, 200), QString()),      // 3
      Plate(QColor(150, 200, 240), "L"),            // 4 corner, face to face
      Plate(QColor(150, 220, 150), "E"),            // 5 screw, face to butt
      Plate(QColor(230, 170, 170), "P"),            // 6 shelf support
      Plate(QColor(210, 180, 140), "D"),            // 7 dowel
      Plate(QColor(180, 180, 240), "M"),            // 8 cam connector
      Plate(QColor(255, 255, 255), "O"),            // 9 hole
      Plate(QColor(190, 190, 210), "H"),            // 10 hinge
      Plate(QColor(200, 200, 200), QString()),      // 11
      Plate(QColor(170, 170, 230), "W"),            // 12 double cam, face to edge
      Plate(QColor(230, 210, 150), "C"),            // 13 cabinet handle, on a face
      Plate(QColor(230, 190, 120), "K"),            // 14 knob
  };
}

QPixmap FastenerOverlayImage() {
  QPixmap pm(OverlaySize, OverlaySize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(0, 110, 0));
  p.setBrush(QColor(40, 180, 40));
  // The outline adds one pixel to the given size, so 7 x 7 fills the 8 x 8 picture. Without
  // antialiasing its pixels are either opaque or fully transparent, which suits the plain copying
  // in BuildOverlayImages.
  p.drawEllipse(0, 0, OverlaySize - 1, OverlaySize - 1);
  return pm;
}

TFastenerSelectorWindow::TFastenerSelectorWindow(TFrmFastenerSelector& selector, QWidget* parent)
    : QDialog(parent), FSelector(selector) {
  setWindowTitle(Tr(TFrmFastenerSelector::Caption));
  setMinimumSize(TFrmFastenerSelector::MinWidth, TFrmFastenerSelector::MinHeight);
  setProperty("helpContext", TFrmFastenerSelector::HelpContext);
  resize(360, 520);

  auto* layout = new QVBoxLayout(this);
  FToolBar = new QToolBar(this);
  layout->addWidget(FToolBar);
  FTree = new QTreeView(this);
  FModel = new QStandardItemModel(this);
  FTree->setModel(FModel);
  // Connected only after setModel, because setting a model gives the tree a new selection model
  // and a connection to the old one would be lost.
  connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (!FLoading) FSelector.Select(ItemOf(current));
  });
  FTree->setHeaderHidden(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setSelectionMode(QAbstractItemView::SingleSelection);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(FTree, 1);
  FPreviewPanel = new QWidget(this);
  FPreviewPanel->setMinimumHeight(180);
  auto* previewLayout = new QVBoxLayout(FPreviewPanel);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  FPreviewPanel->hide();
  layout->addWidget(FPreviewPanel, 1);
  auto* buttons = new QHBoxLayout;
  FPreviewCheck = new QCheckBox(Tr("Просмотр"), this);
  buttons->addWidget(FPreviewCheck);
  buttons->addStretch(1);
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setDefault(true);
  FCancel = new QPushButton(Tr("Отмена"), this);
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  layout->addLayout(buttons);

  FParams = new QAction(Tr("Параметры"), this);
  FRenameGroup = new QAction(Tr("Переименовать"), this);
  FDeleteGroup = new QAction(Tr("Удалить"), this);
  FDeleteGroup->setToolTip(Tr("Удалить группу"));
  FNewGroup = new QAction(Tr("Создать группу по схеме крепления"), this);
  FNewGroup->setToolTip(Tr("Создать группу по схеме крепления"));
  FNewGroupMenu = new QMenu(this);
  for (const auto& item : TFrmFastenerSelector::NewGroupItems()) {
    // Copied for the lambda, which runs when the menu entry is chosen, long after the loop has
    // ended.
    const TParamFastType kind = item.Kind;
    FNewGroupMenu->addAction(Tr(item.Caption), this, [this, kind] { FSelector.NewGroup(kind); });
  }
  FNewGroup->setMenu(FNewGroupMenu);
  FToolBar->addAction(FParams);
  FToolBar->addAction(FNewGroup);
  FToolBar->addAction(FRenameGroup);
  FToolBar->addAction(FDeleteGroup);
  FPopup = new QMenu(this);
  // The popup has its own actions for parameters, renaming and deletion instead of sharing the
  // toolbar's, because UpdatePopupMenu hides them while SelectionChanged only disables the toolbar
  // ones.
  FMenuParams = FPopup->addAction(Tr("Параметры группы"), this, [this] { FSelector.Params(); });
  // The same menu also hangs on the toolbar button; the returned action is the menu's own, so
  // setting its text names the submenu.
  FMenuNewGroup = FPopup->addMenu(FNewGroupMenu);
  FMenuNewGroup->setText(Tr("Создать группу по схеме крепления"));
  FMenuRename = FPopup->addAction(FRenameGroup->text(), this, [this] { FSelector.RenameGroup(); });
  FMenuDelete = FPopup->addAction(FDeleteGroup->text(), this, [this] { FSelector.DeleteGroup(); });

  connect(FParams, &QAction::triggered, this, [this] { FSelector.Params(); });
  connect(FRenameGroup, &QAction::triggered, this, [this] { FSelector.RenameGroup(); });
  connect(FDeleteGroup, &QAction::triggered, this, [this] { FSelector.DeleteGroup(); });
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FTree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { DoubleClickItem(ItemOf(index)); });
  connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex index = FTree->indexAt(pos);
    // The clicked row becomes current first, so the menu is set up for that item; a click on empty
    // space keeps the current selection.
    if (index.isValid()) FTree->setCurrentIndex(index);
    UpdatePopupMenu();
    FPopup->popup(FTree->viewport()->mapToGlobal(pos));
  });

  // The form-creation step: the stored position, the preview as it was.
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  if (TOvParams* params = OvParams()) {
    // Filled with the centred position and default size, which serve as the starting values for
    // the load. Sizes below the minimum are raised to it afterwards.
    TFormPlacement placement{TWindowState::wsNormal, x(), y(), width(), height()};
    params->LoadWindowSize(FormClassName, placement);
    setGeometry(placement.Left, placement.Top, std::max(placement.Width, int32_t(TFrmFastenerSelector::MinWidth)),
                std::max(placement.Height, int32_t(TFrmFastenerSelector::MinHeight)));
  }
  // Set before the toggled signal is connected, so the call below is the only one that applies the
  // initial state.
  FPreviewCheck->setChecked(FSelector.PreviewVisible());
  SetPreviewVisible(FSelector.PreviewVisible());
  connect(FPreviewCheck, &QCheckBox::toggled, this, [this](bool on) { SetPreviewVisible(on); });

  // Then the construction proper.
  BuildOverlayImages();
  FOk->setEnabled(false);
  FSelector.OnTreeChanged = [this] { LoadTree(); };
  FSelector.OnSelectionChanged = [this] { SelectionChanged(); };
  FSelector.OnFileEdited = [this] { RefreshPreview(); };
  // Needs the pictures from BuildOverlayImages. Filling the tree leaves no row chosen on the
  // selector's behalf, so SelectionChanged follows to mark the selected item and set the buttons.
  LoadTree();
  SelectionChanged();
}

// Qt deletes the child widgets only after this body, so everything that could call back into the
// window or the selector is cut here first.
TFastenerSelectorWindow::~TFastenerSelectorWindow() {
  if (TOvParams* params = OvParams()) {
    TFormPlacement placement{TWindowState::wsNormal, x(), y(), width(), height()};
    params->SaveWindowSize(FormClassName, placement);
  }
  TFrmFastenerSelector::SetPreviewSwitch(FSelector.PreviewVisible());
  FSelector.OnTreeChanged = nullptr;
  FSelector.OnSelectionChanged = nullptr;
  FSelector.OnFileEdited = nullptr;
  // Removing the model also replaces the selection model; the flag keeps any change of the current
  // row from reaching the selector during teardown.
  FLoading = true;
  FTree->setModel(nullptr);
}

// Makes a second picture list parallel to FImages, each with the overlay in its lower right
// corner, so one index serves both. With 16-pixel pictures and an 8-pixel overlay, copying starts
// at (8, 8).
void TFastenerSelectorWindow::BuildOverlayImages() {
  FImages = FastenerTreeImages();
  const QImage overlay = FastenerOverlayImage().toImage().convertToFormat(QImage::Format_ARGB32);
  FOverlayImages.clear();
  for (const QPixmap& pm : FImages) {
    QImage image = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    const int left = image.width() - overlay.width(), top = image.height() - overlay.height();
    for (int y = 0; y < overlay.height(); ++y)
      for (int x = 0; x < overlay.width(); ++x) {
        const QRgb c = overlay.pixel(x, y);
        // Opaque overlay pixels replace those below without blending; transparent ones leave the
        // picture as it was.
        if (qAlpha(c) != 0) image.setPixel(left + x, top + y, c);
      }
    FOverlayImages.push_back(QPixmap::fromImage(image));
  }
}

// Adds the nodes and, by recursion, their children below the parent, which takes ownership of the
// rows. The items themselves are only referred to by address, so the tree must be reloaded before
// any of them is used after being replaced.
void TFastenerSelectorWindow::AddNodes(QStandardItem* parent, const std::vector<TFastTreeNode>& nodes) {
  for (const TFastTreeNode& node : nodes) {
    auto* item = new QStandardItem(QString::fromStdString(node.Item->Name()));
    item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(node.Item)), ItemRole);
    const TCacheImage image = CacheItemImage(node.Item);
    const auto& list = image.Overlay ? FOverlayImages : FImages;
    // A number outside the list leaves the row without an icon.
    if (image.Index >= 0 && image.Index < static_cast<int32_t>(list.size()))
      item->setIcon(QIcon(list[static_cast<size_t>(image.Index)]));
    AddNodes(item, node.Children);
    parent->appendRow(item);
  }
}

// Rebuilds all rows from the selector's roots and expands the top level only. Clearing drops the
// current row, and without FLoading that would be passed on as a selection of nothing.
void TFastenerSelectorWindow::LoadTree() {
  FLoading = true;
  FModel->clear();
  AddNodes(FModel->invisibleRootItem(), FSelector.Roots());
  for (int r = 0; r < FModel->rowCount(); ++r)
    FTree->expand(FModel->index(r, 0));
  FLoading = false;
}

QModelIndex TFastenerSelectorWindow::IndexOf(const TCacheFast* item) const {
  if (!item) return {};
  // Starts at the first top-level row because the search does not wrap round, descends into
  // children and stops at the first hit.
  const QModelIndexList found =
      FModel->match(FModel->index(0, 0), ItemRole, QVariant::fromValue(reinterpret_cast<quintptr>(item)), 1,
                    Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? QModelIndex() : found.first();
}

// Goes through the tree as a click would: the change of the current row calls FSelector.Select. A
// nil or unknown item clears the current row.
void TFastenerSelectorWindow::SelectItem(const TCacheFast* item) {
  FTree->setCurrentIndex(IndexOf(item));
}

void TFastenerSelectorWindow::DoubleClickItem(const TCacheFast* item) {
  // The selection change reaches the selector before setCurrentIndex returns, so DoubleClick below
  // already acts on the clicked item.
  if (item && item != FSelector.Selected()) SelectItem(item);
  if (FSelector.DoubleClick()) accept();
}

// Brings the window in line with the selector: the current row, the enabled buttons, then the
// preview. When the selected item is nil or has no row, the tree's current row is left alone.
void TFastenerSelectorWindow::SelectionChanged() {
  const QModelIndex index = IndexOf(FSelector.Selected());
  if (index.isValid() && FTree->currentIndex() != index) {
    // The selector already has this selection; without the flag, moving the row would call Select
    // again from inside its own notification.
    FLoading = true;
    FTree->setCurrentIndex(index);
    FTree->scrollTo(index);
    FLoading = false;
  }
  FParams->setEnabled(FSelector.ParamsEnabled());
  FNewGroup->setEnabled(FSelector.NewGroupEnabled());
  FRenameGroup->setEnabled(FSelector.RenameGroupEnabled());
  FDeleteGroup->setEnabled(FSelector.DeleteGroupEnabled());
  FOk->setEnabled(FSelector.OkEnabled());
  RefreshPreview();
}

void TFastenerSelectorWindow::UpdatePopupMenu() {
  FMenuParams->setVisible(FSelector.MenuParamsVisible());
  FMenuNewGroup->setVisible(FSelector.MenuNewGroupVisible());
  FMenuRename->setVisible(FSelector.MenuRenameDeleteVisible());
  FMenuDelete->setVisible(FSelector.MenuRenameDeleteVisible());
}

// Creates the 3D view on first showing and deletes it on hiding, so FPreview is nil whenever the
// preview is off. The selector's switch is set even where no view can be made.
void TFastenerSelectorWindow::SetPreviewVisible(bool value) {
  FSelector.SetPreviewVisible(value);
  // With the signal connected, this calls the method again with the same value. The inner call
  // does the work and the outer one then finds the view already made, or already deleted, which is
  // harmless because deleting nil does nothing.
  if (FPreviewCheck->isChecked() != value) FPreviewCheck->setChecked(value);
  if (!value) {
    FPreviewPanel->hide();
    delete FPreview;
    FPreview = nullptr;
    return;
  }
  if (FPreview || !PlatformHasOpenGL()) return;
  FPreview = new TControl3D(FPreviewPanel);
  FPreviewPanel->layout()->addWidget(FPreview);
  FPreview->SetProjection(p3dIsometric);
  TDesigner3D* ds = FPreview->DS();
  ds->SetAngleX(20);
  ds->SetAngleY(-20);
  // The selector's materials are added before RefreshPreview puts a model into the view.
  if (TMaterialList* list = FSelector.MtList()) ds->MtList()->AddList(*list);
  FPreviewPanel->show();
  RefreshPreview();
}

void TFastenerSelectorWindow::RefreshPreview() {
  if (!FPreview) return;
  TParamFastener* param = FSelector.ParamFastener();
  auto* file = dynamic_cast<TCacheFastFile*>(FSelector.Selected());
  // The cases are tried in order: no active file empties the view, a template is built into a
  // cleared model, and otherwise a selected file is opened. If none applies, the previous model
  // stays.
  if (FSelector.ActiveFile().empty()) {
    FPreview->ClearModel();
  } else if (param) {
    FPreview->ClearModel();
    TFrmFastenerSelector::BuildTemplatePreview(*param, FPreview->DS());
  } else if (file) {
    // The limits are removed only from a model that was really opened.
    if (FPreview->OpenFile(file->Path())) TFrmFastenerSelector::RemoveModelLimits(FPreview->DS());
  }
  FPreview->ViewAll();
  FPreview->update();
}

// Both accept and reject end here, so the view's DeleteRC runs before the dialog closes whichever
// way the user leaves.
void TFastenerSelectorWindow::done(int result) {
  if (FPreview) FPreview->DeleteRC();
  QDialog::done(result);
}

// Installs the function that runs the dialog for a selector. The window lives on the stack, so its
// destructor has saved the placement and detached the callbacks by the time the result is
// returned; only OK or an accepting double click gives true.
void RegisterFastenerSelectorWindow() {
  SetFastenerSelectorRunner([](TFrmFastenerSelector& selector) {
    TFastenerSelectorWindow window(selector, QApplication::activeWindow());
    return window.exec() == QDialog::Accepted;
  });
}

} // namespace orv
