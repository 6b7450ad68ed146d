/*
 * Shows the state of the layout designer, FLogic, in a modal dialog and sends the user's actions
 * back to it. A handler passes the action to FLogic, inside Guarded where the step may throw, and
 * Refresh then fills the tree and the controls from the state FLogic is left in. Previews travel
 * separately: FLogic draws into FPicture and calls OnPreview, which puts the picture on the paint
 * box. FUpdating keeps a refresh from being taken for user input. The caller's models receive the
 * result through AssignToModels, and only after OK.
 */
#include "drawings/forms/OrvLayoutDesigner.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/FiltrKlawChisla.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "doc2d/forms/PaintBoxWMF.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/forms/OrvDrawingsMain.h"
#include "drawings/forms/OrvDrawingsPages.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Under this role a tree node keeps its index in FLogic->Tree(). The index holds only until that
// list changes, which is why the nodes are rebuilt after each step.
constexpr int ItemRole = Qt::UserRole + 1;

// The hints and glyphs of the buttons of "Выравнивание" and "Привязка", in
// the order of their enumerations.
struct TButtonLook {
  const char* Hint;
  QStyle::StandardPixmap Icon;
};
// The position here becomes the button's id, which the click handler casts back to the
// enumeration: a click on entry 2, "По левому краю", arrives as TDesignerJustify(2). Reordering
// the table alone would make buttons run each other's action.
const TButtonLook JustifyLooks[DesignerJustifyCount] = {
    {"По нижнему краю", QStyle::SP_ArrowDown}, {"По центру", QStyle::SP_TitleBarNormalButton},
    {"По левому краю", QStyle::SP_ArrowLeft},  {"По правому краю", QStyle::SP_ArrowRight},
    {"По верхнему краю", QStyle::SP_ArrowUp},
};
const TButtonLook AnchorLooks[DesignerAnchorCount] = {
    {"К нижнему краю", QStyle::SP_ArrowDown},      {"К левому краю", QStyle::SP_ArrowLeft},
    {"К правому краю", QStyle::SP_ArrowRight},     {"К верхнему краю", QStyle::SP_ArrowUp},
    {"В центре", QStyle::SP_TitleBarNormalButton},
};

// Runs a step of the designer; an error of the 2D engine on the way (the
// preview) is shown, and the window shows the state it left.
template <class F> void Guarded(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    // The error stops here, so the caller still reaches its Refresh. Exceptions of other types
    // pass through.
    TDialogs::ErrBox(e.what());
  }
}

} // namespace

// ---- the tree ----

TDesignerTreeView::TDesignerTreeView(TFrmDrawingDesigner& form, QWidget* parent) : QTreeWidget(parent), FForm(form) {
  setHeaderHidden(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // With a move action Qt would delete the dragged rows from the view after the drop, although the
  // designer has already rearranged the items itself.
  setDefaultDropAction(Qt::CopyAction);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TDesignerTreeView::dragEnterEvent(QDragEnterEvent* e) {
  if (e->source() == this)
    e->acceptProposedAction();
  else
    e->ignore();
}

void TDesignerTreeView::dragMoveEvent(QDragMoveEvent* e) {
  // Null over the empty area below the nodes; it reaches the designer as a null item, and the
  // designer decides whether that is a target.
  QTreeWidgetItem* node = itemAt(e->position().toPoint());
  if (FForm.DragOverNode(node, e->source() == this)) {
    // The designer moves the item; the view is rebuilt, nothing is taken
    // out of it by the drag.
    e->setDropAction(Qt::CopyAction);
    e->accept();
  } else {
    e->ignore();
  }
}

void TDesignerTreeView::dropEvent(QDropEvent* e) {
  QTreeWidgetItem* node = itemAt(e->position().toPoint());
  // Asked again for the final position, since the answer depends on the node under the cursor.
  if (e->source() == this && FForm.DragOverNode(node, true)) {
    e->setDropAction(Qt::CopyAction);
    e->accept();
    // The base class is not called, so Qt inserts no nodes of its own. DropOnNode rebuilds the
    // tree and deletes the old nodes, so node must not be used after it.
    FForm.DropOnNode(node);
  } else {
    e->ignore();
  }
}

// ---- the form ----

TFrmDrawingDesigner::TFrmDrawingDesigner(QWidget* parent)
    : QDialog(parent), FLogic(std::make_unique<TDrawingDesigner>()) {
  setObjectName("FrmDrawingDesigner");
  setWindowTitle(Tr("Редактор расположения элементов чертежа"));
  // Comes first, because both Refresh and ShowPreview use the widgets made here.
  Build();
  // FLogic keeps a plain pointer to the picture, which therefore has to stay in place until the
  // destructor takes it back.
  FLogic->SetPreviewTarget(&FPicture);
  FLogic->OnPreview = [this] { ShowPreview(); };
  Refresh();
}

TFrmDrawingDesigner::~TFrmDrawingDesigner() {
  // The designer's callbacks point into the window.
  FLogic->OnPreview = nullptr;
  FLogic->SetPreviewTarget(nullptr);
}

void TFrmDrawingDesigner::Build() {
  resize(900, 620);
  auto* root = new QVBoxLayout(this);
  auto* middle = new QHBoxLayout;
  root->addLayout(middle, 1);

  auto* left = new QVBoxLayout;
  FTabs = new QTabBar(this);
  FTabs->setObjectName("TabControlSheets");
  FTabs->setVisible(false);
  left->addWidget(FTabs);
  FPaintBox = new TPaintBoxWMF(this);
  FPaintBox->setObjectName("PaintBoxWMF");
  left->addWidget(FPaintBox, 1);
  middle->addLayout(left, 1);

  auto* right = new QVBoxLayout;
  FTree = new TDesignerTreeView(*this, this);
  FTree->setObjectName("TreeView");
  FTree->setMinimumWidth(260);
  right->addWidget(FTree, 1);
  auto* moves = new QHBoxLayout;
  FDown = new QPushButton(Tr("Вниз"), this);
  FDown->setToolTip(Tr("Переместить вниз"));
  FUp = new QPushButton(Tr("Вверх"), this);
  FUp->setToolTip(Tr("Переместить вверх"));
  FDeleteGroup = new QToolButton(this);
  FDeleteGroup->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
  FDeleteGroup->setToolTip(Tr("Удалить группу"));
  FAddGroup = new QToolButton(this);
  FAddGroup->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
  FAddGroup->setToolTip(Tr("Добавить группу"));
  moves->addWidget(FDown);
  moves->addWidget(FUp);
  moves->addStretch(1);
  moves->addWidget(FDeleteGroup);
  moves->addWidget(FAddGroup);
  right->addLayout(moves);

  auto* sheetRow = new QHBoxLayout;
  FSheetLabel = new QLabel(Tr("Лист"), this);
  FSheetList = new QComboBox(this);
  FSheetList->setObjectName("ComboBoxSheet");
  FSheetLabel->setBuddy(FSheetList);
  sheetRow->addWidget(FSheetLabel);
  sheetRow->addWidget(FSheetList, 1);
  right->addLayout(sheetRow);

  // Builds one exclusive row of picture buttons and hands the buttons, their group and their box
  // back through the reference parameters. The looks table must have at least as many entries as
  // the buttons array, whose size drives the loop.
  auto buttonRow = [this](const char* caption, const TButtonLook* looks, auto& buttons, QButtonGroup*& group,
                          QGroupBox*& box) {
    box = new QGroupBox(Tr(caption), this);
    auto* h = new QHBoxLayout(box);
    group = new QButtonGroup(box);
    group->setExclusive(true);
    for (size_t i = 0; i < buttons.size(); ++i) {
      auto* b = new QToolButton(box);
      b->setCheckable(true);
      b->setIcon(style()->standardIcon(looks[i].Icon));
      b->setToolTip(Tr(looks[i].Hint));
      b->setAccessibleName(Tr(looks[i].Hint));
      group->addButton(b, int(i));
      h->addWidget(b);
      buttons[i] = b;
    }
    h->addStretch(1);
  };
  buttonRow("Выравнивание", JustifyLooks, FJustify, FJustifyGroup, FJustifyBox);
  buttonRow("Привязка", AnchorLooks, FAnchor, FAnchorGroup, FAnchorBox);
  FJustify[djCenter]->setChecked(true);
  FAnchor[daClient]->setChecked(true);
  right->addWidget(FJustifyBox);
  right->addWidget(FAnchorBox);

  auto* gapRow = new QHBoxLayout;
  FGapLabel = new QLabel(Tr("Зазор между элементами"), this);
  FGap = new QLineEdit("0", this);
  FGap->setObjectName("EditOffset");
  FGapLabel->setBuddy(FGap);
  // Lets eventFilter see the keys before the field does, to apply the gap on Enter and to filter
  // typed characters.
  FGap->installEventFilter(this);
  gapRow->addWidget(FGapLabel);
  gapRow->addWidget(FGap, 1);
  right->addLayout(gapRow);
  middle->addLayout(right);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  FOk = new QPushButton(Tr("ОК"), this);
  FOk->setObjectName("ButtonOk");
  FCancel = new QPushButton(Tr("Отмена"), this);
  FCancel->setObjectName("ButtonCancel");
  FReset = new QPushButton(Tr("Сбросить"), this);
  FReset->setObjectName("ButtonReset");
  for (QPushButton* b : {FOk, FCancel, FReset}) {
    // Push buttons in a dialog are auto-default unless told otherwise; without this, Enter could
    // press one of these and close or reset the dialog.
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  root->addLayout(bottom);

  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(FReset, &QPushButton::clicked, this, [this] {
    Guarded([this] { FLogic->Reset(); });
    Refresh();
  });
  connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
    // Qt reports -1 when the last tab goes away, which is no sheet to show.
    if (FUpdating || index < 0) return;
    Guarded([this, index] { FLogic->ShowSheet(index); });
    Refresh();
  });
  connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node, QTreeWidgetItem*) {
    if (FUpdating || !node) return;
    // The item is looked up before Refresh, which deletes the node.
    Guarded([this, node] { FLogic->Select(ItemOf(node)); });
    Refresh();
  });
  // idClicked comes from a click and not from setChecked, so Refresh can check buttons without
  // starting a step.
  connect(FJustifyGroup, &QButtonGroup::idClicked, this, [this](int id) {
    if (FUpdating) return;
    // Handed over before the step, so the designer has the field's current text when the button
    // takes effect.
    FLogic->SetGapText(FGap->text().toStdString());
    Guarded([this, id] { FLogic->PressJustify(TDesignerJustify(id)); });
    Refresh();
  });
  connect(FAnchorGroup, &QButtonGroup::idClicked, this, [this](int id) {
    if (FUpdating) return;
    FLogic->SetGapText(FGap->text().toStdString());
    Guarded([this, id] { FLogic->PressAnchor(TDesignerAnchor(id)); });
    Refresh();
  });
  // activated is sent for a choice by the user, not for the setCurrentIndex in Refresh.
  connect(FSheetList, &QComboBox::activated, this, [this](int index) {
    if (FUpdating) return;
    FLogic->SetGapText(FGap->text().toStdString());
    Guarded([this, index] { FLogic->ChooseSheet(index); });
    Refresh();
  });
  // Only stores the text: typing neither applies the gap nor rebuilds the tree. Enter applies it.
  connect(FGap, &QLineEdit::textEdited, this, [this](const QString& text) { FLogic->SetGapText(text.toStdString()); });
  connect(FAddGroup, &QToolButton::clicked, this, [this] {
    Guarded([this] { FLogic->AddGroup(); });
    Refresh();
  });
  connect(FDeleteGroup, &QToolButton::clicked, this, [this] {
    Guarded([this] { FLogic->DeleteGroup(); });
    Refresh();
  });
  connect(FUp, &QPushButton::clicked, this, [this] {
    Guarded([this] { FLogic->MoveUp(); });
    Refresh();
  });
  connect(FDown, &QPushButton::clicked, this, [this] {
    Guarded([this] { FLogic->MoveDown(); });
    Refresh();
  });
}

bool TFrmDrawingDesigner::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FGap && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      FLogic->SetGapText(FGap->text().toStdString());
      Guarded([this] { FLogic->ApplyGap(); });
      // Returning true afterwards consumes the key, so the dialog does not handle Enter as well.
      Refresh();
      return true;
    }
    const QString text = k->text();
    // Keys without a single printable character, such as Backspace or the arrows, skip the filter
    // and reach the field as usual.
    if (text.size() == 1 && text[0].isPrint()) {
      // Three outcomes: 0 swallows the key, the same character goes on to the field, and a
      // different one is inserted in place of the typed one.
      const char32_t key = FiltrKlaw(char32_t(text[0].unicode()), false, true);
      if (key == 0) return true;
      if (key != char32_t(text[0].unicode())) {
        FGap->insert(QString(QChar(char16_t(key))));
        FLogic->SetGapText(FGap->text().toStdString());
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmDrawingDesigner::AddModels(TAlignViewsModels& models) {
  for (int32_t i = 0; i < models.Count(); ++i)
    AddModel(models.Items(i));
}

void TFrmDrawingDesigner::AddModel(TAlignViewsModel& model) {
  // Called outside Guarded, so an error while adding a model reaches the caller of the dialog.
  FLogic->AddModel(model);
  Refresh();
}

void TFrmDrawingDesigner::ShowFirstSheet() {
  Guarded([this] { FLogic->ShowSheet(0); });
  Refresh();
}

QTreeWidgetItem* TFrmDrawingDesigner::NodeOf(const TCustomAlignObject* item) const {
  const int32_t i = FLogic->NodeOf(item);
  // A negative index means the designer has no node for the item, so there is nothing to search
  // for in the view.
  if (i < 0) return nullptr;
  for (QTreeWidgetItemIterator it(FTree); *it; ++it)
    if ((*it)->data(0, ItemRole).toInt() == i) return *it;
  return nullptr;
}

TCustomAlignObject* TFrmDrawingDesigner::ItemOf(const QTreeWidgetItem* node) const {
  if (!node) return nullptr;
  const int i = node->data(0, ItemRole).toInt();
  const auto& tree = FLogic->Tree();
  // The range check also covers a null node's counterpart, a node whose index no longer fits the
  // list: both give a null item.
  return i >= 0 && size_t(i) < tree.size() ? tree[size_t(i)].Item : nullptr;
}

bool TFrmDrawingDesigner::DragOverNode(QTreeWidgetItem* node, bool fromThisTree) {
  return FLogic->DragOver(ItemOf(node), fromThisTree);
}

bool TFrmDrawingDesigner::DropOnNode(QTreeWidgetItem* node) {
  bool dropped = false;
  // dropped stays false if the step throws, so a failed drop is reported like a refused one.
  Guarded([&] { dropped = FLogic->Drop(ItemOf(node)); });
  Refresh();
  return dropped;
}

void TFrmDrawingDesigner::RefreshTree() {
  // Deletes all nodes, so QTreeWidgetItem pointers taken earlier are invalid from here on. The
  // caller blocks the tree's signals, or clearing and reselecting would run the selection handler.
  FTree->clear();
  const auto& tree = FLogic->Tree();
  std::vector<QTreeWidgetItem*> nodes(tree.size(), nullptr);
  for (size_t i = 0; i < tree.size(); ++i) {
    const TDesignerNode& n = tree[i];
    // A parent has to come before its children in the list. Node 3 with Parent 1 goes under
    // nodes[1]; with Parent -1, or with 3 or more, it goes to the top level, as nodes[] is not
    // filled that far yet.
    QTreeWidgetItem* node = n.Parent >= 0 && size_t(n.Parent) < i ? new QTreeWidgetItem(nodes[size_t(n.Parent)])
                                                                  : new QTreeWidgetItem(FTree);
    node->setText(0, Q(n.Name));
    node->setData(0, ItemRole, int(i));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Only items that hold a list get the drop flag; during a drag the answer itself comes from
    // DragOverNode.
    if (n.Item->List()) flags |= Qt::ItemIsDropEnabled;
    node->setFlags(flags);
    nodes[i] = node;
  }
  FTree->expandAll();
  // Clearing lost the current node, so it is found again through the designer's last item.
  if (QTreeWidgetItem* current = NodeOf(FLogic->LastItem())) FTree->setCurrentItem(current);
}

void TFrmDrawingDesigner::Refresh() {
  // Stops a nested call, should one of the changes below lead back here.
  if (FUpdating) return;
  FUpdating = true;
  const TDrawingDesigner& l = *FLogic;
  const TDesignerControls& c = l.Controls();
  {
    // Adding, removing or selecting tabs emits currentChanged, which would otherwise ask the
    // designer to show a sheet.
    QSignalBlocker block(FTabs);
    // Tabs are reused where possible. With 5 tabs and 3 captions, tabs 4 and 3 go and 0 to 2 get
    // new texts; with 2 tabs and 3 captions, 0 and 1 get new texts and one is added.
    while (FTabs->count() > int(l.SheetCaptions().size()))
      FTabs->removeTab(FTabs->count() - 1);
    for (size_t i = 0; i < l.SheetCaptions().size(); ++i) {
      if (int(i) < FTabs->count())
        FTabs->setTabText(int(i), Q(l.SheetCaptions()[i]));
      else
        FTabs->addTab(Q(l.SheetCaptions()[i]));
    }
    if (l.SheetIndex() >= 0) FTabs->setCurrentIndex(l.SheetIndex());
    FTabs->setVisible(l.TabsVisible());
  }
  {
    QSignalBlocker block(FSheetList);
    if (FSheetList->count() != int(l.SheetCaptions().size())) {
      FSheetList->clear();
      for (const std::string& s : l.SheetCaptions())
        FSheetList->addItem(Q(s));
    }
    // An index of -1 leaves the list with nothing selected.
    FSheetList->setCurrentIndex(c.SheetEntry);
    FSheetList->setVisible(l.SheetListVisible());
    FSheetLabel->setVisible(l.SheetListVisible());
    FSheetList->setEnabled(c.EditorsEnabled && c.SheetListEnabled);
    FSheetLabel->setEnabled(c.EditorsEnabled && c.SheetListEnabled);
  }
  {
    QSignalBlocker block(FTree);
    RefreshTree();
  }
  for (int i = 0; i < DesignerJustifyCount; ++i)
    FJustify[size_t(i)]->setEnabled(c.EditorsEnabled && c.JustifyEnabled[size_t(i)]);
  // EditorsEnabled is not tested here, but still counts: disabling FAnchorBox below disables the
  // buttons in it.
  for (int i = 0; i < DesignerAnchorCount; ++i)
    FAnchor[size_t(i)]->setEnabled(c.AnchorEnabled[size_t(i)]);
  // The group is exclusive, so checking one button releases the others.
  FJustify[size_t(c.Justify)]->setChecked(true);
  FAnchor[size_t(c.Anchor)]->setChecked(true);
  FJustifyBox->setEnabled(c.EditorsEnabled);
  FAnchorBox->setEnabled(c.EditorsEnabled);
  FGap->setEnabled(c.EditorsEnabled);
  FGapLabel->setEnabled(c.EditorsEnabled);
  // Set only when it differs, because setText moves the cursor to the end and would disturb
  // someone typing.
  if (FGap->text().toStdString() != c.GapText) FGap->setText(Q(c.GapText));
  FAddGroup->setEnabled(c.AddGroupEnabled);
  FDeleteGroup->setEnabled(c.DeleteGroupEnabled);
  FUp->setEnabled(c.UpEnabled);
  FDown->setEnabled(c.DownEnabled);
  FUpdating = false;
}

void TFrmDrawingDesigner::ShowPreview() {
  // An empty picture clears the box, so the preview of an earlier sheet does not stay on screen.
  if (FPicture.Width() <= 0 || FPicture.Height() <= 0) {
    FPaintBox->ClearImage();
    return;
  }
  FPaintBox->SetPicture(FPicture.Picture(), QSize(FPicture.Width(), FPicture.Height()));
  FPaintBox->ShowAll();
}

bool TFrmDrawingDesigner::ShowEditorList(TAlignViewsModels& AAlignModels) {
  TFrmDrawingDesigner form;
  // FLogic works on these models up to AssignToModels, which takes no arguments, so they must
  // outlive the dialog. They are added before the first sheet is shown.
  form.AddModels(AAlignModels);
  form.ShowFirstSheet();
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  // After Cancel or closing the window nothing is assigned, and the false result tells the caller
  // so.
  if (ok) form.Logic().AssignToModels();
  return ok;
}

bool TFrmDrawingDesigner::ShowEditor(TAlignViewsModel& AAlignModel) {
  TFrmDrawingDesigner form;
  form.AddModel(AAlignModel);
  // The same sequence as for a list, with a single model.
  form.ShowFirstSheet();
  const bool ok = form.exec() == QDialog::Accepted;
  form.hide();
  if (ok) form.Logic().AssignToModels();
  return ok;
}

// The entry point for the settings pages, which know the designer only through its interface.
bool TDrawingLayoutDesigner::ShowEditorList(TAlignModelsPanel& models) {
  return TFrmDrawingDesigner::ShowEditorList(models);
}

void RegisterDrawingLayoutDesigner() {
  // Static because the pages are given a plain pointer that must stay valid after this function
  // returns. A repeated call passes the same object again.
  static TDrawingLayoutDesigner designer;
  SetDrawingsPagesDesigner(&designer);
  RegisterDrawingsPages();
}

} // namespace orv
