/*
 * Builds the option pages of drawing creation and keeps their controls in step with plain models
 * held by reference. The constructors only create and wire the controls, so a frame shows its
 * model's values once Refresh has been called. From then on user actions write straight into the
 * model, and Refresh or ShowStates copies the model back to the screen. Setting check marks from
 * code raises the same signals as a click, so FUpdating marks those phases and the handlers that
 * must not react return early. The two list frames embed a TMaskPanel, which edits the mask list
 * and calls back to its frame when a mask has been added.
 */
#include "drawings/forms/OrvDrawingsFrames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The lowest byte is red, then green, then blue; the top byte is ignored. For example 0xFF8000
// gives red 0, green 128, blue 255.
QColor ToQColor(uint32_t c) {
  return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A label that answers a click.
class TClickLabel : public QLabel {
public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    // An unset OnClick is skipped. The callback must not delete the label, because the base
    // handler still runs on it afterwards.
    if (e->button() == Qt::LeftButton && OnClick) OnClick();
    QLabel::mouseReleaseEvent(e);
  }
};

constexpr int LineStyleIconWidth = 32;
constexpr int LineStyleIconHeight = 12;

// The picture of a hidden-line button: a solid or a dotted line.
QIcon LineStyleIcon(bool dotted) {
  QPixmap p(LineStyleIconWidth, LineStyleIconHeight);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  // The flat cap stops the line exactly at its end points, here x 2 to 30 at y 6, leaving a margin
  // of two pixels on both sides.
  painter.setPen(QPen(Qt::black, 2, dotted ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(2, LineStyleIconHeight / 2, LineStyleIconWidth - 2, LineStyleIconHeight / 2);
  return QIcon(p);
}

QLineEdit* ScaleEdit(QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setMaxLength(6);
  // Accepts digits with at most one point or comma, so "2", "1,5", ".5" and an empty field pass,
  // while "-1" and "1:2" cannot be typed. The comma is not converted, so whoever reads the text
  // must cope with both separators.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*([.,]\\d*)?"), e));
  return e;
}

} // namespace

// ---- model view ----

TFrameModelViewParams::TFrameModelViewParams(TModelViewParamsModel& model, QWidget* parent)
    : QWidget(parent), FModel(model) {
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  FTabs = new QTabWidget(this);
  root->addWidget(FTabs);

  auto* modelPage = new QWidget;
  auto* mv = new QGridLayout(modelPage);
  auto* styleGroup = new QGroupBox(Tr("Вид отображения"), modelPage);
  auto* sh = new QHBoxLayout(styleGroup);
  // Left to right as the hints read; each button's id is its ViewStyle.
  const std::pair<int, const char*> styleButtons[] = {{2, "Без невидимых"}, {3, "Невидимые тонкие"}, {1, "Каркас"}};
  auto* styles = new QButtonGroup(this);
  for (const auto& [style, hint] : styleButtons) {
    auto* b = new QToolButton(styleGroup);
    b->setText(Tr(hint));
    b->setToolTip(Tr(hint));
    b->setCheckable(true);
    styles->addButton(b, style);
    sh->addWidget(b);
    // Slots follow the style number, not the position on screen: the leftmost button has style 2
    // and goes into slot 1, where ViewStyleButton(2) looks for it.
    FViewStyle[style - 1] = b;
  }
  // idClicked comes only from a click, not from setChecked, so Refresh can set the buttons without
  // writing to the model.
  connect(styles, &QButtonGroup::idClicked, this, [this](int id) { FModel.ViewStyle = id; });
  auto* hideGroup = new QGroupBox(Tr("Тип невидимых линий"), modelPage);
  auto* hh = new QHBoxLayout(hideGroup);
  auto* hides = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* b = new QToolButton(hideGroup);
    b->setObjectName(i == 0 ? "HideLinesSolid" : "HideLinesDotted");
    b->setIcon(LineStyleIcon(i == 1));
    b->setIconSize(QSize(LineStyleIconWidth, LineStyleIconHeight));
    b->setCheckable(true);
    hides->addButton(b, i);
    hh->addWidget(b);
    FHideStyle[i] = b;
  }
  auto* colour = new TClickLabel(hideGroup);
  colour->setFixedSize(24, 16);
  // Without this the label would not paint its Window palette colour, which is how Refresh shows
  // the chosen colour.
  colour->setAutoFillBackground(true);
  auto* colourLabel = new TClickLabel(Tr("Цвет"), hideGroup);
  // The dialog works on a copy, so the model keeps its colour unless ColorDialog returns true.
  auto pick = [this] {
    uint32_t c = FModel.HideLinesColor;
    if (TDialogs::ColorDialog(c)) FModel.HideLinesColor = c;
    Refresh();
  };
  colour->OnClick = pick;
  colourLabel->OnClick = pick;
  FColour = colour;
  hh->addWidget(colour);
  hh->addWidget(colourLabel);
  connect(hides, &QButtonGroup::idClicked, this, [this](int id) { FModel.HideLinesStyle = id; });
  FGabarit = new QCheckBox(Tr("Габаритные размеры"), modelPage);
  FBlocks = new QCheckBox(Tr("Записывать блоками"), modelPage);
  // Needs no FUpdating guard: when Refresh sets the box, the signal just writes back the value
  // that was read from the model.
  connect(FGabarit, &QCheckBox::toggled, this, [this](bool on) { FModel.ShowGabaritSizes = on; });
  connect(FBlocks, &QCheckBox::toggled, this, [this](bool on) { FModel.MakeObjectsBlocks = on; });
  FMstbGroup = new QGroupBox(Tr("Масштаб листа"), modelPage);
  auto* mg = new QHBoxLayout(FMstbGroup);
  FMstb = ScaleEdit(FMstbGroup);
  mg->addWidget(FMstb);
  // textEdited fires for typing but not for setText, so Refresh does not come back through here.
  // The model gets the text as typed, even when it is empty or half finished.
  connect(FMstb, &QLineEdit::textEdited, this, [this](const QString& t) { FModel.DrawMstb = t.toStdString(); });
  mv->addWidget(styleGroup, 0, 0);
  mv->addWidget(hideGroup, 0, 1);
  mv->addWidget(FGabarit, 1, 0);
  mv->addWidget(FBlocks, 1, 1);
  mv->addWidget(FMstbGroup, 2, 0);
  mv->setRowStretch(3, 1);
  FTabs->addTab(modelPage, Tr("Модель"));

  auto* fastPage = new QWidget;
  auto* fv = new QVBoxLayout(fastPage);
  auto* styleRow = new QFormLayout;
  FFastStyle = new QComboBox(fastPage);
  // Sizes the box by a minimum of 12 characters instead of its longest entry; otherwise the long
  // second entry would force the whole page wide.
  FFastStyle->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  FFastStyle->setMinimumContentsLength(12);
  FFastStyle->addItems({Tr("Отверстия и тело"), Tr("Только тело, если есть (иначе только отверстия)")});
  styleRow->addRow(new QLabel(Tr("Способ отрисовки"), fastPage), FFastStyle);
  fv->addLayout(styleRow);
  // activated reports only the user's choice; setCurrentIndex in Refresh does not raise it.
  connect(FFastStyle, &QComboBox::activated, this, [this](int i) { FModel.FastDrawStyle = i; });
  FMstbFastGroup = new QGroupBox(Tr("Масштаб крепежа"), fastPage);
  auto* fg = new QHBoxLayout(FMstbFastGroup);
  FFastMstb = ScaleEdit(FMstbFastGroup);
  fg->addWidget(FFastMstb);
  connect(FFastMstb, &QLineEdit::textEdited, this,
          [this](const QString& t) { FModel.FastenerScale = t.toStdString(); });
  fv->addWidget(FMstbFastGroup);
  fv->addStretch(1);
  FTabs->addTab(fastPage, Tr("Крепеж, фурнитура"));

  auto* posPage = new QWidget;
  auto* pv = new QVBoxLayout(posPage);
  FPositions = new QCheckBox(Tr("Ставить позиции"), posPage);
  pv->addWidget(FPositions);
  // One container for everything that depends on the positions box, so Refresh can enable or
  // disable the lot with a single call.
  FPositionControls = new QWidget(posPage);
  auto* pc = new QVBoxLayout(FPositionControls);
  pc->setContentsMargins(0, 0, 0, 0);
  auto* typeRow = new QFormLayout;
  FPositionsType = new QComboBox(FPositionControls);
  FPositionsType->addItems({Tr("спецзнак"), Tr("текст в окружности"), Tr("текст в окружности с выноской")});
  typeRow->addRow(new QLabel(Tr("Вид позиций"), FPositionControls), FPositionsType);
  pc->addLayout(typeRow);
  auto* forGroup = new QGroupBox(Tr("Ставить позиции"), FPositionControls);
  auto* fgl = new QHBoxLayout(forGroup);
  FForFast = new QCheckBox(Tr("для крепежа"), forGroup);
  FForDetails = new QCheckBox(Tr("для деталей"), forGroup);
  FForAsm = new QCheckBox(Tr("для сборок"), forGroup);
  for (QCheckBox* b : {FForFast, FForDetails, FForAsm})
    fgl->addWidget(b);
  pc->addWidget(forGroup);
  FDeleteDuplicates = new QCheckBox(Tr("Убирать одинаковые позиции на видах"), FPositionControls);
  pc->addWidget(FDeleteDuplicates);
  pv->addWidget(FPositionControls);
  pv->addStretch(1);
  FTabs->addTab(posPage, Tr("Позиции"));
  connect(FPositions, &QCheckBox::toggled, this, [this](bool on) {
    // Refresh sets this box too. Without the guard its toggle would start a nested Refresh, which
    // would clear FUpdating while the outer one is still running.
    if (FUpdating) return;
    FModel.PositionsEnabled = on;
    // Needed because the enabled state of the controls below comes from PositionControlsEnabled(),
    // which must be asked again after the switch.
    Refresh();
  });
  connect(FPositionsType, &QComboBox::activated, this, [this](int i) { FModel.PositionsType = i; });
  connect(FForFast, &QCheckBox::toggled, this, [this](bool on) { FModel.PositionsForFast = on; });
  connect(FForDetails, &QCheckBox::toggled, this, [this](bool on) { FModel.PositionsForDetails = on; });
  connect(FForAsm, &QCheckBox::toggled, this, [this](bool on) { FModel.PositionsForAsm = on; });
  connect(FDeleteDuplicates, &QCheckBox::toggled, this, [this](bool on) { FModel.PositionsDeleteDuplicates = on; });
  FTabs->setCurrentIndex(0);
}

void TFrameModelViewParams::Refresh() {
  FUpdating = true;
  const TModelViewParamsModel& m = FModel;
  // The button group is exclusive, so checking the new button releases the old one. A ViewStyle
  // outside 1 to 3 checks none and leaves the earlier button down.
  for (int i = 0; i < 3; ++i)
    FViewStyle[i]->setChecked(m.ViewStyle == i + 1);
  for (int i = 0; i < 2; ++i)
    FHideStyle[i]->setChecked(m.HideLinesStyle == i);
  // Changes only the Window role on a copy of the label's palette, so its other colours stay as
  // they are.
  QPalette pal = FColour->palette();
  pal.setColor(QPalette::Window, ToQColor(m.HideLinesColor));
  FColour->setPalette(pal);
  FGabarit->setChecked(m.ShowGabaritSizes);
  FBlocks->setChecked(m.MakeObjectsBlocks);
  // Hiding a box does not touch its value: the model keeps the flag even when the user cannot see
  // it.
  FGabarit->setVisible(m.GabaritSizesVisible);
  FBlocks->setVisible(m.ObjectsBlocksVisible);
  FMstbGroup->setVisible(m.MstbViewVisible);
  FMstbFastGroup->setVisible(m.MstbFastVisible);
  // Index 2 is the positions page by the order of the addTab calls in the constructor; a page
  // inserted before it would shift this number.
  FTabs->setTabVisible(2, m.PositionsPageVisible);
  FMstb->setText(Q(m.DrawMstb));
  FFastMstb->setText(Q(m.FastenerScale));
  FFastStyle->setCurrentIndex(m.FastDrawStyle);
  FPositions->setChecked(m.PositionsEnabled);
  FPositionControls->setEnabled(m.PositionControlsEnabled());
  FPositionsType->setCurrentIndex(m.PositionsType);
  FForFast->setChecked(m.PositionsForFast);
  FForDetails->setChecked(m.PositionsForDetails);
  FForAsm->setChecked(m.PositionsForAsm);
  FDeleteDuplicates->setChecked(m.PositionsDeleteDuplicates);
  FUpdating = false;
}

// ---- masks ----

TMaskPanel::TMaskPanel(TMaskList& masks, std::function<void()> apply, QWidget* parent)
    : QWidget(parent), FMasks(masks), FApply(std::move(apply)) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(Tr("Исключать по маске"), this);
  auto* g = new QGridLayout(group);
  FList = new QListWidget(group);
  FEdit = new QLineEdit(group);
  // The line ends are replaced after translation, so TranslateStr still receives the text with its
  // \r\n.
  FEdit->setToolTip(Tr("Маска\r\n* замена нескольких символов\r\n? замена одного символа\r\n\r\nПример: Гвозд?1*")
                        .replace("\r\n", "\n"));
  FAdd = new QPushButton("+", group);
  FDelete = new QPushButton("-", group);
  g->addWidget(FList, 0, 0, 1, 3);
  g->addWidget(FEdit, 1, 0);
  g->addWidget(FAdd, 1, 1);
  g->addWidget(FDelete, 1, 2);
  v->addWidget(group);
  connect(FEdit, &QLineEdit::textEdited, this, [this](const QString& t) { FMasks.Edit = t.toStdString(); });
  connect(FAdd, &QPushButton::clicked, this, [this] {
    // The owner's callback runs only if Add() reports success, but the panel is redrawn either
    // way. Focus then returns to the field for the next mask.
    if (FMasks.Add() && FApply) FApply();
    Refresh();
    FEdit->setFocus();
  });
  connect(FDelete, &QPushButton::clicked, this, [this] {
    // FApply is not called here, unlike after adding, so the owner's tree is left as it stands.
    FMasks.Delete();
    Refresh();
  });
  connect(FList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    FMasks.Click(FList->row(item));
    Refresh();
  });
  connect(FEdit, &QLineEdit::returnPressed, this, [this] {
    // Enter() decides whether the key counts as adding a mask. If not, nothing is applied and the
    // focus just moves to the "+" button.
    if (FMasks.Enter()) {
      if (FApply) FApply();
      Refresh();
    } else {
      FAdd->setFocus();
    }
  });
}

void TMaskPanel::Refresh() {
  // Silences the list's own signals while its rows are cleared and refilled; the blocker releases
  // them on return.
  QSignalBlocker block(FList);
  FList->clear();
  for (const std::string& m : FMasks.Masks)
    FList->addItem(Q(m));
  // Must follow the filling, since clear() drops the current row and Selected is a row number in
  // the new list.
  FList->setCurrentRow(FMasks.Selected);
  // Writes only a differing text, because setText would throw the cursor to the end of the field.
  if (FEdit->text().toStdString() != FMasks.Edit) FEdit->setText(Q(FMasks.Edit));
}

// ---- fastener holes ----

TFrameFastHolesVisible::TFrameFastHolesVisible(TFastHolesVisibleModel& model, QWidget* parent)
    : QWidget(parent), FModel(model) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(Tr("Ставить размеры до отверстий под крепеж"), this);
  auto* gv = new QVBoxLayout(group);
  FTree = new QTreeWidget(group);
  FTree->setHeaderHidden(true);
  gv->addWidget(FTree);
  v->addWidget(group, 1);
  // After a new mask only the check marks are redrawn, not the rows, so branches the user has
  // opened stay open.
  FMasks = new TMaskPanel(
      FModel.MaskList,
      [this] {
        FModel.ApplyMasks();
        ShowStates();
      },
      this);
  v->addWidget(FMasks);
  connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (FUpdating) return;
    // For a root, anything but unchecked counts as on. Depth tells the two kinds apart: an item
    // with a parent is a hole, one without is a root.
    const bool on = item->checkState(0) == Qt::Checked;
    if (QTreeWidgetItem* parent = item->parent())
      FModel.SetHoleChecked(FTree->indexOfTopLevelItem(parent), parent->indexOfChild(item), on);
    else
      FModel.SetRootChecked(FTree->indexOfTopLevelItem(item), item->checkState(0) != Qt::Unchecked);
    // Both levels are read again from the model, since a change on one level can alter the marks
    // on the other.
    ShowStates();
  });
}

void TFrameFastHolesVisible::Refresh() {
  // Rows are created in model order, and this must stay so: the change handler turns row positions
  // straight into root and hole indices.
  FUpdating = true;
  FTree->clear();
  for (int32_t r = 0; r < FModel.RootCount(); ++r) {
    const auto& root = FModel.Root(r);
    auto* item = new QTreeWidgetItem(FTree, {Q(FModel.RootCaption(r))});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    for (const auto& h : root.Holes) {
      auto* child = new QTreeWidgetItem(item, {Q(h.Hole->ShortName)});
      child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
    }
  }
  // Cleared before ShowStates, which sets and clears the flag itself. It is a plain bool, not a
  // counter, so nested use would end the protection early.
  FUpdating = false;
  ShowStates();
  FMasks->Refresh();
}

void TFrameFastHolesVisible::ShowStates() {
  FUpdating = true;
  // Stops at the shorter of model and tree, so a tree filled before the model changed is not read
  // past its end.
  for (int32_t r = 0; r < FModel.RootCount() && r < FTree->topLevelItemCount(); ++r) {
    QTreeWidgetItem* item = FTree->topLevelItem(r);
    const TFastRootState s = FModel.RootState(r);
    item->setCheckState(0, s == frsChecked ? Qt::Checked : s == frsMixed ? Qt::PartiallyChecked : Qt::Unchecked);
    const auto& holes = FModel.Root(r).Holes;
    for (int i = 0; i < item->childCount() && size_t(i) < holes.size(); ++i)
      item->child(i)->setCheckState(0, holes[size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
  }
  FUpdating = false;
}

// ---- edge bands ----

TFrameButtsVisible::TFrameButtsVisible(TButtsVisibleModel& model, QWidget* parent) : QWidget(parent), FModel(model) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox(Tr("Ставить обозначения облицовок кромок"), this);
  auto* gv = new QVBoxLayout(group);
  FTree = new QTreeWidget(group);
  FTree->setHeaderHidden(true);
  // The list is flat, so the space for expand arrows is dropped.
  FTree->setRootIsDecorated(false);
  gv->addWidget(FTree);
  v->addWidget(group, 1);
  // Here a new mask rebuilds the whole tree; the list is flat, so no opened branches are lost.
  FMasks = new TMaskPanel(
      FModel.MaskList,
      [this] {
        FModel.ApplyMasks();
        Refresh();
      },
      this);
  v->addWidget(FMasks);
  connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (FUpdating) return;
    const int i = FTree->indexOfTopLevelItem(item);
    // The row number is the index in Nodes, so row 2 changes Nodes[2]. The check also covers -1,
    // which Qt returns for an item that is not at top level.
    if (i >= 0 && size_t(i) < FModel.Nodes.size()) FModel.Nodes[size_t(i)].State = item->checkState(0) == Qt::Checked;
  });
}

void TFrameButtsVisible::Refresh() {
  FUpdating = true;
  FTree->clear();
  for (const auto& n : FModel.Nodes) {
    auto* item = new QTreeWidgetItem(FTree, {Q(n.Name)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Raises itemChanged, which is why FUpdating stays set until the loop has ended.
    item->setCheckState(0, n.State ? Qt::Checked : Qt::Unchecked);
  }
  FUpdating = false;
  FMasks->Refresh();
}

// ---- blocks ----

TFrameBlockSpecific::TFrameBlockSpecific(TBlockSpecificModel& model, QWidget* parent) : QWidget(parent), FModel(model) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(Tr("Выделить все"), this);
  all->setToolTip(Tr("Выделить все"));
  auto* none = new QPushButton(Tr("Снять все"), this);
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch(1);
  v->addLayout(buttons);
  FTree = new QTreeWidget(this);
  FTree->setHeaderHidden(true);
  v->addWidget(FTree, 1);
  connect(all, &QPushButton::clicked, this, [this] {
    FModel.SelectAll(true);
    Refresh();
  });
  connect(none, &QPushButton::clicked, this, [this] {
    FModel.SelectAll(false);
    Refresh();
  });
  connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
    if (FUpdating) return;
    // Rows in a nested tree do not match node numbers, so Refresh stores the index of the node in
    // the item and it is read back here.
    FModel.SetChecked(item->data(0, Qt::UserRole).toInt(), item->checkState(0) == Qt::Checked);
  });
}

// The top block has no node of its own: its blocks are the tree's roots.
void TFrameBlockSpecific::Refresh() {
  FUpdating = true;
  FTree->clear();
  const auto& nodes = FModel.Nodes();
  // Maps node index to tree item while building. Slot 0 stays null, and the vector is dropped at
  // the end because the tree owns the items.
  std::vector<QTreeWidgetItem*> items(nodes.size(), nullptr);
  for (size_t i = 1; i < nodes.size(); ++i) {
    // Parents must come before their children in Nodes. With node 1 under 0 and node 2 under 1,
    // node 1 becomes a root and node 2 its child; a child listed before its parent would find a
    // null slot and land at the root.
    const int32_t parent = nodes[i].Parent;
    QTreeWidgetItem* item =
        parent > 0 && items[size_t(parent)] ? new QTreeWidgetItem(items[size_t(parent)]) : new QTreeWidgetItem(FTree);
    item->setText(0, Q(nodes[i].Name));
    item->setData(0, Qt::UserRole, int(i));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, nodes[i].Checked ? Qt::Checked : Qt::Unchecked);
    items[i] = item;
  }
  // clear() also lost the expansion state, so the rebuilt tree is opened completely.
  FTree->expandAll();
  FUpdating = false;
}

} // namespace orv
