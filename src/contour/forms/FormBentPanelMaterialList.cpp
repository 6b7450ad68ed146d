/*
 * Builds a modal dialog that displays a layer-list model and turns clicks, typing, double clicks
 * and drops into calls on that model. The model, FList, decides what changes, and its OnChanged
 * callback makes UpdateView copy the new state into the widgets. FRefreshing is raised during that
 * copy so that the widgets' own change signals are not sent back to FList as user input. The
 * window class at the end owns one form and offers loading, modal showing and applying as separate
 * steps; showing only reports whether the user accepted.
 */
#include "contour/forms/FormBentPanelMaterialList.h"

#include <QApplication>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "base/MessageDialogs.h"
#include "base/OrvParams.h"
#include "base/forms/FramePlacement.h"
#include "view3d/PropertyEditors3D.h"

namespace orv {

namespace {

QString ToQ(const std::string& s) {
  return QString::fromStdString(s);
}

constexpr int kClientWidth = 664;
constexpr int kClientHeight = 362;
constexpr int kMinWidth = 500;
constexpr int kMinHeight = 300;
// This fixed strip is subtracted from the form's width before the rest is halved, see FormResize.
constexpr int kCenterWidth = 41;

// Fills the list widget with the captions, keeping items whose text is
// already right.
void ShowItems(QListWidget* list, const std::vector<std::string>& captions, const std::vector<int32_t>& objects) {
  // Surplus rows go from the end, so the rows that stay keep their indexes. takeItem hands the
  // item over to the caller, hence the delete.
  while (list->count() > static_cast<int>(captions.size()))
    delete list->takeItem(list->count() - 1);
  for (size_t i = 0; i < captions.size(); ++i) {
    const QString text = ToQ(captions[i]);
    QListWidgetItem* item = list->item(static_cast<int>(i));
    // Past the last existing row item() gives null, and constructing the item with the list as its
    // parent appends it at exactly row i.
    if (!item) {
      item = new QListWidgetItem(text, list);
    } else if (item->text() != text) {
      item->setText(text);
    }
    // The objects list may be shorter than the captions or empty, as it is for the layers; such
    // rows get no user data.
    if (i < objects.size()) item->setData(Qt::UserRole, objects[i]);
  }
}

// The normal colour is taken from the application palette, not from the edit, whose own palette
// may still hold the red of an earlier call.
void SetRed(QLineEdit* edit, bool red) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, red ? QColor(255, 0, 0) : QApplication::palette().color(QPalette::Base));
  edit->setPalette(palette);
}

// setText would move the cursor to the end, so a field that already shows the text is left alone.
// This matters when an update arrives while the user is typing in that same field.
void ShowText(QLineEdit* edit, const std::string& text) {
  const QString q = ToQ(text);
  if (edit->text() != q) edit->setText(q);
}

} // namespace

// ---------------------------------------------------------------------------
// TBentLayerListWidget

TBentLayerListWidget::TBentLayerListWidget(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragDropMode(QAbstractItemView::InternalMove);
  setDefaultDropAction(Qt::MoveAction);
}

void TBentLayerListWidget::DropAt(const QPoint& viewportPos) {
  const QModelIndex index = indexAt(viewportPos);
  if (OnDropAt) OnDropAt(index.isValid() ? index.row() : -1);
}

void TBentLayerListWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QListWidget::dragEnterEvent(event);
}

void TBentLayerListWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QListWidget::dragMoveEvent(event);
}

// The base handler is not called, because it would move the item itself. The clean-up it would
// have done, ending the auto-scroll and the dragging state and repainting the drop indicator, is
// therefore done here before DropAt reports the row.
void TBentLayerListWidget::dropEvent(QDropEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  stopAutoScroll();
  setState(NoState);
  viewport()->update();
  DropAt(event->position().toPoint());
  // The layer list has moved the layer and the items were shown anew; the
  // drag must not remove the dragged item as a moved one.
  event->setDropAction(Qt::IgnoreAction);
  event->ignore();
}

// ---------------------------------------------------------------------------
// TFrmBentPanelMtList

std::function<int(TFrmBentPanelMtList&)> TFrmBentPanelMtList::Execute = [](TFrmBentPanelMtList& form) {
  return form.exec();
};

TFrmBentPanelMtList::TFrmBentPanelMtList(QWidget* parent) : TForm(parent) {
  setWindowTitle(ToQ("Выбор материалов гнутой панели"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  // The halves and the centre panel fill the client width (see FormResize).
  layout->setContentsMargins(0, 0, 0, 0);

  auto* halves = new QHBoxLayout;
  halves->setContentsMargins(0, 0, 0, 0);
  halves->setSpacing(0);

  GroupBoxSrc = new QGroupBox(ToQ("Текущие материалы"), this);
  auto* srcLayout = new QVBoxLayout(GroupBoxSrc);
  lbMtList = new QListWidget(GroupBoxSrc);
  lbMtList->setSelectionMode(QAbstractItemView::SingleSelection);
  SetNoTranslate(lbMtList);
  srcLayout->addWidget(lbMtList, 1);
  BtnEditMaterials = new QPushButton(ToQ("Таблица материалов"), GroupBoxSrc);
  // A button without autoDefault does not become the default one when it gets the focus, so Enter
  // keeps meaning OK in this dialog.
  BtnEditMaterials->setAutoDefault(false);
  srcLayout->addWidget(BtnEditMaterials);
  halves->addWidget(GroupBoxSrc);

  PanelCenter = new QWidget(this);
  PanelCenter->setFixedWidth(kCenterWidth);
  auto* centerLayout = new QVBoxLayout(PanelCenter);
  centerLayout->setContentsMargins(4, 0, 4, 0);
  centerLayout->addStretch(1);
  BtnAdd = new QPushButton(ToQ(">"), PanelCenter);
  BtnRemove = new QPushButton(ToQ("<"), PanelCenter);
  for (QPushButton* b : {BtnAdd, BtnRemove}) {
    b->setAutoDefault(false);
    centerLayout->addWidget(b);
  }
  centerLayout->addStretch(1);
  halves->addWidget(PanelCenter);

  GroupBoxDest = new QGroupBox(ToQ("Материалы гнутой панели"), this);
  auto* destLayout = new QVBoxLayout(GroupBoxDest);
  lbBentMtList = new TBentLayerListWidget(GroupBoxDest);
  SetNoTranslate(lbBentMtList);
  destLayout->addWidget(lbBentMtList, 1);
  PanelMargin = new QWidget(GroupBoxDest);
  auto* marginLayout = new QHBoxLayout(PanelMargin);
  marginLayout->setContentsMargins(0, 0, 0, 0);
  Label1 = new QLabel(ToQ("Толщина панели"), PanelMargin);
  edMatThick = new QLineEdit(ToQ("0"), PanelMargin);
  edMatThick->setReadOnly(true);
  {
    // The read-only thickness takes the button colour as its background, to look different from
    // the two fields that can be typed in.
    QPalette palette = edMatThick->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    edMatThick->setPalette(palette);
  }
  Label2 = new QLabel(ToQ("+ зазор между слоями"), PanelMargin);
  edMargin = new QLineEdit(ToQ("0"), PanelMargin);
  Label3 = new QLabel(ToQ("="), PanelMargin);
  edThickness = new QLineEdit(ToQ("0"), PanelMargin);
  for (QLineEdit* e : {edMatThick, edMargin, edThickness})
    e->setMinimumWidth(40);
  marginLayout->addWidget(Label1);
  marginLayout->addWidget(edMatThick, 1);
  marginLayout->addWidget(Label2);
  marginLayout->addWidget(edMargin, 1);
  marginLayout->addWidget(Label3);
  marginLayout->addWidget(edThickness, 1);
  destLayout->addWidget(PanelMargin);
  halves->addWidget(GroupBoxDest, 1);
  layout->addLayout(halves, 1);

  PanelBottom = new QWidget(this);
  auto* bottomLayout = new QHBoxLayout(PanelBottom);
  bottomLayout->addStretch(1);
  BtnOK = new QPushButton(ToQ("ОК"), PanelBottom);
  BtnOK->setDefault(true);
  BtnCancel = new QPushButton(ToQ("Отмена"), PanelBottom);
  BtnHelp = new QPushButton(ToQ("Справка"), PanelBottom);
  for (QPushButton* b : {BtnOK, BtnCancel, BtnHelp})
    bottomLayout->addWidget(b);
  BtnCancel->setAutoDefault(false);
  BtnHelp->setAutoDefault(false);
  layout->addWidget(PanelBottom);

  connect(BtnOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(BtnAdd, &QPushButton::clicked, this, [this] { BtnAddClick(); });
  connect(BtnRemove, &QPushButton::clicked, this, [this] { BtnRemoveClick(); });
  connect(BtnEditMaterials, &QPushButton::clicked, this, [this] { BtnEditMaterialsClick(); });
  // Filling the list moves its current row too; without the guard each refresh would report that
  // back to FList as a choice by the user.
  connect(lbMtList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FRefreshing) FList.SetSelectedBase(row);
  });
  connect(lbBentMtList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FRefreshing) FList.SetSelectedLayer(row);
  });
  // The row is passed on explicitly before the add, so the double-clicked material is the one
  // added whatever FList had selected until then.
  connect(lbMtList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    FList.SetSelectedBase(lbMtList->row(item));
    BtnAddClick();
  });
  connect(lbBentMtList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    FList.SetSelectedLayer(lbBentMtList->row(item));
    BtnRemoveClick();
  });
  connect(edMargin, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!FRefreshing) FList.MarginChanged(text.toStdString());
  });
  connect(edThickness, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!FRefreshing) FList.ThicknessChanged(text.toStdString());
  });
  // Only the target row is passed. The dragged layer is the selected one, since the list allows a
  // single selection.
  lbBentMtList->OnDropAt = [this](int32_t row) { FList.DropSelectedAt(row); };

  setMinimumSize(kMinWidth, kMinHeight);
  // The default size comes first, so that a stored placement, when there are settings, overrides
  // it.
  resize(kClientWidth, kClientHeight);
  if (TOvParams* params = OvParams()) LoadWindowSize(params->GetFormParams(FormName));

  // The callback is connected only now because UpdateView touches nearly every widget created
  // above. The direct call that follows shows the initial state, for which no change has been
  // reported.
  FList.OnChanged = [this] { UpdateView(); };
  UpdateView();
  AfterCreate();
}

TFrmBentPanelMtList::~TFrmBentPanelMtList() {
  // The callback captures this form, so it is cut off before the members and child widgets go; no
  // later change in FList can then reach UpdateView.
  FList.OnChanged = nullptr;
  if (TOvParams* params = OvParams()) SaveWindowSize(params->GetFormParams(FormName));
}

void TFrmBentPanelMtList::LoadMaterials(TFurnPanel* panel, IMebrinerialBase* base) {
  FList.LoadMaterials(panel, base);
}

void TFrmBentPanelMtList::SaveWindowSize(TXmlNode node) const {
  SaveFramePlacement(*this, node);
}

void TFrmBentPanelMtList::LoadWindowSize(TXmlNode node) {
  LoadFramePlacement(*this, node);
}

// Copies the whole state of FList into the widgets. It may be called at any time after
// construction and repeatedly, since the helpers leave alone what is already right.
void TFrmBentPanelMtList::UpdateView() {
  // The former value is restored at the end instead of false. If one update runs inside another,
  // the inner one saves true and puts true back, so the outer one stays guarded until it has
  // finished.
  const bool was = FRefreshing;
  FRefreshing = true;
  std::vector<std::string> captions;
  std::vector<int32_t> objects;
  for (const auto& item : FList.BaseItems()) {
    captions.push_back(item.Caption);
    objects.push_back(item.Index);
  }
  ShowItems(lbMtList, captions, objects);
  // The row is set after the items, because a row that does not exist yet cannot become current.
  lbMtList->setCurrentRow(FList.SelectedBase());
  captions.clear();
  for (int32_t i = 0; i < FList.LayerCount(); ++i)
    captions.push_back(FList.LayerCaption(i));
  ShowItems(lbBentMtList, captions, {});
  lbBentMtList->setCurrentRow(FList.SelectedLayer());

  const TBentPanelNumbers& n = FList.Numbers();
  ShowText(edMatThick, n.MatThickText);
  ShowText(edMargin, n.MarginText);
  ShowText(edThickness, n.ThicknessText);
  SetRed(edMargin, n.MarginRed);
  SetRed(edThickness, n.ThicknessRed);
  BtnAdd->setEnabled(n.AddEnabled);
  BtnRemove->setEnabled(n.RemoveEnabled);
  BtnOK->setEnabled(n.OKEnabled);
  FRefreshing = was;
}

void TFrmBentPanelMtList::BtnAddClick() {
  FList.AddSelected();
}

void TFrmBentPanelMtList::BtnRemoveClick() {
  FList.RemoveSelected();
}

void TFrmBentPanelMtList::BtnEditMaterialsClick() {
  FList.EditMaterials();
}

void TFrmBentPanelMtList::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  FormResize();
}

// With the default width of 664 the left half gets (664 - 41) / 2 = 311, and the stretch of the
// right half takes the remaining 312. The lower bound of 0 keeps a negative width from being
// passed on.
void TFrmBentPanelMtList::FormResize() {
  // The form's own minimum size holds, so the fixed width does not keep the
  // form from shrinking: the next resize sets it again.
  GroupBoxSrc->setFixedWidth(std::max(0, (width() - PanelCenter->width()) / 2));
}

// ---------------------------------------------------------------------------
// Registration

namespace {

// Adapts the form to the interface through which the dialog is opened. The form lives as long as
// this object, so the layers chosen in ShowModal are still there when Apply is called afterwards.
class TBentPanelMaterialsWindow : public IBentPanelMaterialsWindow {
public:
  TBentPanelMaterialsWindow() : FForm(std::make_unique<TFrmBentPanelMtList>(QApplication::activeWindow())) {}
  void Load(TFurnPanel* panel, IMebrinerialBase* base) override { FForm->LoadMaterials(panel, base); }
  bool ShowModal(const std::string& caption) override {
    FForm->setWindowTitle(ToQ(caption));
    // Goes through the replaceable Execute, so a substitute runner also decides what counts as
    // accepted.
    return TFrmBentPanelMtList::Execute(*FForm) == QDialog::Accepted;
  }
  void Apply(TFurnPanel* panel) override {
    if (panel) FForm->List().ApplyChanges(*panel);
  }

private:
  std::unique_ptr<TFrmBentPanelMtList> FForm;
};

} // namespace

void RegisterBentPanelMaterialsWindow() {
  // The factory makes a new window for each request: its form restores the stored placement when
  // built and stores it again when destroyed.
  SetBentPanelMaterialsWindow([] { return std::make_unique<TBentPanelMaterialsWindow>(); });
}

} // namespace orv
