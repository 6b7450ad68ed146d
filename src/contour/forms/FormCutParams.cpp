/*
 * Lets the user edit a list of groove parameter sets in a grid, one profile kind at a time, and
 * returns the chosen set. RunChooser copies the caller's list into the form, runs it and copies
 * the list back only on acceptance. Inside the form, Refresh is the centre: it rebuilds the rows,
 * the columns, the path choices and FActiveCuts, which maps each grid row to its set. Cell edits
 * pass from the editor through the delegate into the set, and then back into the cell as formatted
 * text. After sets are added or removed, Refresh must run before the rows are used again.
 */
#include "contour/forms/FormCutParams.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/FileDialogTable.h"
#include "base/FormulaEval.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "contour/RevetSide2DAction.h"
#include "geometry/Geometry2D.h"

namespace orv {

namespace {

QString QTr(const char* s) {
  return QString::fromStdString(TranslateStr(s));
}

// The kind shown last, preselected the next time the form opens.
TCutType& LastKind() {
  // One value is shared by all forms of the process. It stays ctNone until a form has shown a
  // kind, and the constructor then falls back to ctQuarter.
  static TCutType kind = ctNone;
  return kind;
}

// The position of a header is its column number, and that number is cast to TCutColumnTag
// throughout, so the order here must follow the tag values.
const char* const kHeaders[] = {"Название",     "Обозначение", "Ширина (H)", "Глубина (G)", "Смещение (dx)",
                                "Смещение (B)", "Угол (Fi)",   "Радиус (R)", "Фрагмент"};

// Decides which parameters a kind needs; CheckAll demands a value only in visible columns. Kind 2,
// for example, shows name, sign, width, depth and offset, while kind 7 shows name, sign and
// radius.
bool ColumnVisible(int column, int kind) {
  switch (column) {
  case cttName:
  case cttSign: return true;
  case cttWidth:
  case cttDepth: return kind >= 1 && kind <= 3;
  case cttOffset: return kind == 2 || kind == 3 || kind == 5 || kind == 6;
  case cttOffset2: return kind == 6;
  case cttAngle: return kind == 4 || kind == 5;
  case cttRadius: return kind == 7;
  case cttFragment: return kind == 8;
  default: return false;
  }
}

// Maps a numeric column to the field behind it, so reading and writing share one table. The text
// columns give null, and CellText and StoreCell dereference the result unchecked: they must handle
// name, sign and fragment before coming here.
double* NumberOf(TCutParams& cut, TCutColumnTag column) {
  switch (column) {
  case cttWidth: return &cut.FWidth;
  case cttDepth: return &cut.FDepth;
  case cttOffset: return &cut.FOffset;
  case cttOffset2: return &cut.FOffset2;
  case cttAngle: return &cut.FAngle;
  case cttRadius: return &cut.FRadius;
  default: return nullptr;
  }
}

// The picture of a profile button: the section of a sample set of the kind.
QIcon ProfileIcon(TCutType kind) {
  TCutParams sample;
  sample.FCutType = kind;
  sample.FWidth = 8;
  sample.FDepth = 10;
  sample.FOffset = 4;
  sample.FOffset2 = 6;
  sample.FAngle = 30;
  sample.FRadius = 6;
  T2DElemList profile;
  QPixmap pix(175, 125);
  pix.fill(Qt::white);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  bool drawn = false;
  if (kind != ctFreeForm && TRevetSide2DAction::MakeCutProfile(sample, nullptr, 0, profile)) {
    // Collects the drawn primitives as point strips, one per Begin, so that their extent is known
    // before anything is painted.
    struct TTarget : T2DDrawTarget {
      std::vector<std::vector<T2DPoint>> Strips;
      bool Pairs = false;
      void Begin(TPrimitive m) override {
        Pairs = m == TPrimitive::Lines;
        Strips.emplace_back();
      }
      void Vertex(const T2DPoint& pt) override { Strips.back().push_back(pt); }
      void End() override {}
    } target;
    profile.Draw(target, 0.1);
    // The limits start inverted. If no vertex arrives, x1 stays below x0 and y1 below y0, the test
    // below fails and the caption is drawn.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (auto& s : target.Strips)
      for (auto& pt : s) {
        x0 = std::min(x0, pt.x), y0 = std::min(y0, pt.y), x1 = std::max(x1, pt.x), y1 = std::max(y1, pt.y);
      }
    if (x1 > x0 || y1 > y0) {
      // The smaller factor fits both directions: a section 8 wide and 10 high gives min(150 / 8,
      // 100 / 10) = 10. The tiny lower bounds prevent a division by zero for a section that is
      // flat in one direction.
      double k = std::min(150 / std::max(x1 - x0, 1e-6), 100 / std::max(y1 - y0, 1e-6));
      p.setPen(QPen(Qt::black, 2));
      // Pixel rows grow downwards, so y is mirrored: the lowest point lands on row 112 and, with a
      // factor of 10, a point 10 units higher on row 12.
      auto map = [&](const T2DPoint& pt) { return QPointF(12 + (pt.x - x0) * k, 112 - (pt.y - y0) * k); };
      for (auto& s : target.Strips)
        for (size_t i = 0; i + 1 < s.size(); ++i)
          p.drawLine(map(s[i]), map(s[i + 1]));
      drawn = true;
    }
  }
  if (!drawn) {
    p.setPen(QPen(Qt::black, 2));
    p.drawText(pix.rect(), Qt::AlignCenter, kind == ctFreeForm ? QTr("Произвольная") : QString::number(kind));
  }
  return QIcon(pix);
}

} // namespace

std::function<int(TFrmCutParams&)> TFrmCutParams::Execute = [](TFrmCutParams& form) { return form.exec(); };
std::function<std::string()> TFrmCutParams::CutNameFromBase = [] { return GetCutNameFromBase(); };
// While this answers false, names can be typed by hand. A replacement that answers true makes the
// name field read-only, leaving the button as the way to fill it.
std::function<bool()> TFrmCutParams::CutBaseReachable = [] { return false; };

// ---- the cell editor ----

TCutCellEditor::TCutCellEditor(TFrmCutParams* form, TCutColumnTag column, QWidget* parent)
    : QWidget(parent), Column(column), FForm(form) {
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  Edit = new QLineEdit(this);
  Button = new QToolButton(this);
  Button->setText("…");
  l->addWidget(Edit, 1);
  l->addWidget(Button);
  Button->setVisible(column == cttName || column == cttFragment);
  Edit->setReadOnly(column == cttName && TFrmCutParams::CutBaseReachable && TFrmCutParams::CutBaseReachable());
  Edit->installEventFilter(this);
  // The view gives the focus to the editor widget as a whole; the proxy passes it on to the line
  // edit, so typing can start at once.
  setFocusProxy(Edit);
  connect(Button, &QToolButton::clicked, this, [this] { ButtonClick(); });
}

// Only the text of the edit changes here. The set itself is written when the editor is committed,
// so leaving with Escape drops the choice.
void TCutCellEditor::ButtonClick() {
  if (Column == cttName) {
    std::string name = TFrmCutParams::CutNameFromBase ? TFrmCutParams::CutNameFromBase() : std::string();
    // An empty name means that nothing was chosen, and the text stays as it was.
    if (name.empty()) return;
    if (FForm->CutList().Find(name)) {
      TDialogs::ErrBox(TranslateStr("Паз с таким названием уже существует"));
      return;
    }
    Edit->setText(QString::fromStdString(name));
  } else if (Column == cttFragment) {
    std::string file = Edit->text().toStdString();
    if (TFileDialogTable::ExecuteOpenDialog(OFRW, file, false)) Edit->setText(QString::fromStdString(file));
  }
}

bool TCutCellEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Tab) {
      // Accept, then edit the next column once this editor is gone.
      int next = FForm->VTCutList->currentColumn() + 1;
      TFrmCutParams* form = FForm;
      emit static_cast<QStyledItemDelegate*>(form->VTCutList->itemDelegate())->commitData(this);
      emit static_cast<QStyledItemDelegate*>(form->VTCutList->itemDelegate())->closeEditor(this);
      QMetaObject::invokeMethod(
          form, [form, next] { form->EditColumn(next); }, Qt::QueuedConnection);
      // The key is consumed, so that neither the line edit nor the view moves the focus a second
      // time.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

TCutParamsDelegate::TCutParamsDelegate(TFrmCutParams* form) : QStyledItemDelegate(form), FForm(form) {}

QWidget* TCutParamsDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const {
  int c = index.column();
  auto column = static_cast<TCutColumnTag>(c >= cttName && c <= cttFragment ? c : cttName);
  auto* editor = new TCutCellEditor(FForm, column, parent);
  // Counts editors until they are destroyed, not just until they are closed. The grid's Tab
  // handling waits for zero, while OpenEditor looks for one that is still visible.
  ++FForm->EditorCount;
  TFrmCutParams* form = FForm;
  QObject::connect(editor, &QObject::destroyed, form, [form] { --form->EditorCount; });
  return editor;
}

void TCutParamsDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* e = static_cast<TCutCellEditor*>(editor);
  e->Edit->setText(index.data(Qt::DisplayRole).toString());
  e->Edit->selectAll();
}

// Writes to the parameter set first and then fills the cell from the set, not from the typed text.
// If a formula cannot be evaluated, StoreCell leaves the number alone and the cell shows the old
// value again.
void TCutParamsDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* e = static_cast<TCutCellEditor*>(editor);
  TCutParams* cut = index.row() < static_cast<int>(FForm->ActiveCuts().size())
                        ? FForm->ActiveCuts()[static_cast<size_t>(index.row())]
                        : nullptr;
  if (!cut) return;
  const std::string text = e->Edit->text().toStdString();
  // A typed name is refused like a chosen one when another set has it.
  if (e->Column == cttName && !text.empty() && text != cut->FName && FForm->CutList().Find(text)) {
    TDialogs::ErrBox(TranslateStr("Паз с таким названием уже существует"));
    return;
  }
  TFrmCutParams::StoreCell(*cut, e->Column, text);
  model->setData(index, QString::fromStdString(TFrmCutParams::CellText(*cut, e->Column)));
}

void TCutParamsDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
  QRect r = option.rect;
  // The minimum of 30 is applied first and the parent's width last, so in a very narrow grid the
  // editor stays within the view.
  r.setWidth(std::max(r.width(), 30));
  if (auto* view = qobject_cast<QWidget*>(editor->parent())) r.setWidth(std::min(r.width(), view->width()));
  editor->setGeometry(r);
}

// ---- the form ----

TFrmCutParams::TFrmCutParams(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QTr("Параметры пазов"));
  setWindowFlags(windowFlags() | Qt::Tool);
  setMinimumSize(729, 600);
  auto* main = new QVBoxLayout(this);
  VTCutList = new QTableWidget(0, 9, this);
  QStringList headers;
  for (const char* h : kHeaders)
    headers << QTr(h);
  VTCutList->setHorizontalHeaderLabels(headers);
  VTCutList->verticalHeader()->hide();
  VTCutList->setItemDelegate(new TCutParamsDelegate(this));
  VTCutList->setSelectionBehavior(QAbstractItemView::SelectRows);
  VTCutList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // A cell is edited when it is focused, double-clicked, and also with F2 or
  // a typed key on the focused cell (a click on the cell that already has
  // the focus changes nothing).
  VTCutList->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  VTCutList->setContextMenuPolicy(Qt::ActionsContextMenu);
  for (int c = 0; c < 9; ++c)
    VTCutList->setColumnWidth(c, 150);
  main->addWidget(VTCutList, 1);

  aAddCut = new QAction(QTr("Добавить"), this);
  aAddCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  aDelete = new QAction(QTr("Удалить"), this);
  aDelete->setShortcut(QKeySequence(Qt::Key_Delete));
  VTCutList->addAction(aAddCut);
  VTCutList->addAction(aDelete);
  connect(aAddCut, &QAction::triggered, this, [this] { AddCut(); });
  connect(aDelete, &QAction::triggered, this, [this] { DeleteSelected(); });

  rgTraj = new QGroupBox(QTr("Траектория паза"), this);
  // The layout installs itself in the group box; RebuildPaths later finds it through layout() and
  // fills it with radio buttons.
  new QHBoxLayout(rgTraj);
  rgTrajButtons = new QButtonGroup(this);
  main->addWidget(rgTraj);

  gbProfile = new QGroupBox(QTr("Профиль паза"), this);
  auto* grid = new QGridLayout(gbProfile);
  BGCutType = new QButtonGroup(this);
  BGCutType->setExclusive(true);
  for (int i = 0; i < 8; ++i) {
    auto* b = new QToolButton(gbProfile);
    b->setCheckable(true);
    b->setIcon(ProfileIcon(static_cast<TCutType>(i + 1)));
    b->setIconSize(QSize(175, 125));
    // The button id is the number of the kind, from 1 to 8. Zero is never used, so ShownKind can
    // read any id that is not positive as no choice.
    BGCutType->addButton(b, i + 1);
    grid->addWidget(b, 0, i);
  }
  // idClicked comes only from the user's clicks. Code that checks a button itself, like ShowKind
  // and this constructor, has to call Refresh as well.
  connect(BGCutType, &QButtonGroup::idClicked, this, [this](int) { Refresh(); });
  main->addWidget(gbProfile);

  auto* panel = new QHBoxLayout;
  btnAdd = new QPushButton(QTr("Добавить"), this);
  BtnRemove = new QPushButton(QTr("Удалить"), this);
  BtnHelp = new QPushButton(QTr("Справка"), this);
  BtnHelp->hide(); // the program has no help system
  BtnOK = new QPushButton(QTr("ОК"), this);
  BtnOK->setDefault(true);
  BtnCancel = new QPushButton(QTr("Отмена"), this);
  for (QPushButton* b : {btnAdd, BtnRemove, BtnHelp})
    panel->addWidget(b);
  panel->addStretch(1);
  panel->addWidget(BtnOK);
  panel->addWidget(BtnCancel);
  main->addLayout(panel);
  // The push buttons trigger the same actions as the shortcuts and the context menu, so all three
  // ways end in one handler and a disabled action blocks them alike.
  connect(btnAdd, &QPushButton::clicked, aAddCut, &QAction::trigger);
  connect(BtnRemove, &QPushButton::clicked, aDelete, &QAction::trigger);
  connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(VTCutList, &QTableWidget::cellClicked, this, [this](int, int) { FitColumns(); });
  VTCutList->installEventFilter(this);

  TCutType kind = LastKind() == ctNone ? ctQuarter : LastKind();
  if (QAbstractButton* b = BGCutType->button(kind)) b->setChecked(true);
  Refresh();
}

TFrmCutParams::~TFrmCutParams() {
  // The cell editors tell the form when they go: free them (with the table)
  // while the form is still whole.
  delete VTCutList;
  VTCutList = nullptr;
}

TCutType TFrmCutParams::ShownKind() const {
  int id = BGCutType->checkedId();
  return id > 0 ? static_cast<TCutType>(id) : ctNone;
}

void TFrmCutParams::ShowKind(TCutType kind) {
  if (QAbstractButton* b = BGCutType->button(kind)) {
    b->setChecked(true);
    Refresh();
  }
}

std::vector<TCutType> TFrmCutParams::OfferedKinds() const {
  std::vector<TCutType> kinds;
  for (QAbstractButton* b : BGCutType->buttons())
    kinds.push_back(static_cast<TCutType>(BGCutType->id(b)));
  // Sorted by number, so the first entry is the lowest kind; RunChooser falls back to that one.
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

// Bit i of the mask stands for the button with id i + 1: a mask of 3 keeps kinds 1 and 2. If the
// checked button is deleted, no kind is shown until the caller picks another.
void TFrmCutParams::KeepButtons(unsigned mask) {
  for (int i = 7; i >= 0; --i) {
    if (mask & (1u << i)) continue;
    if (QAbstractButton* b = BGCutType->button(i + 1)) {
      BGCutType->removeButton(b);
      delete b;
    }
  }
}

bool TFrmCutParams::PathChoiceShown() const {
  return !rgTraj->isHidden();
}
int TFrmCutParams::PathMode() const {
  // Gives -1 while no button is checked; RunChooser turns that into 0.
  return rgTrajButtons->checkedId();
}
int TFrmCutParams::PathModeCount() const {
  return static_cast<int>(rgTrajButtons->buttons().size());
}
void TFrmCutParams::SetPathMode(int mode) {
  if (QAbstractButton* b = rgTrajButtons->button(mode)) b->setChecked(true);
}

// Makes the path buttons anew for the shown kind, as the third choice exists only for rectangular
// and free-form grooves. The previous choice survives if its button still exists.
void TFrmCutParams::RebuildPaths() {
  int old = rgTrajButtons->checkedId();
  for (QAbstractButton* b : rgTrajButtons->buttons()) {
    rgTrajButtons->removeButton(b);
    delete b;
  }
  std::vector<QString> items = {QTr("Вдоль контура панели"), QTr("На элемент контура")};
  TCutType k = ShownKind();
  if (k == ctRectangle || k == ctFreeForm) items.push_back(QTr("Произвольная"));
  for (size_t i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], rgTraj);
    rgTrajButtons->addButton(b, static_cast<int>(i));
    rgTraj->layout()->addWidget(b);
  }
  // With choice 2 active and a change to a kind that has two buttons, the test 2 < 2 fails and
  // choice 0 is checked.
  SetPathMode(old >= 0 && old < static_cast<int>(items.size()) ? old : 0);
}

std::string TFrmCutParams::CellText(const TCutParams& cut, TCutColumnTag column) {
  switch (column) {
  case cttName: return cut.FName;
  case cttSign: return cut.FSign;
  case cttFragment: return cut.FFragment;
  case cttOffset:
  case cttOffset2:
    // An offset of 0 is a groove at the edge itself: it is shown (and
    // passes OK) like any other offset.
    return FloatToStrDigits(*NumberOf(const_cast<TCutParams&>(cut), column));
  default: {
    // A size, angle or radius that is zero or negative is shown as an empty cell, and CheckAll
    // refuses empty cells. This is how an unset number keeps the dialog from being accepted.
    double v = *NumberOf(const_cast<TCutParams&>(cut), column);
    return v > 0 ? FloatToStrDigits(v) : std::string();
  }
  }
}

// An empty name or sign leaves the old value in place, whereas a fragment can be cleared. A number
// changes only when the text evaluates as a formula.
void TFrmCutParams::StoreCell(TCutParams& cut, TCutColumnTag column, const std::string& text) {
  switch (column) {
  case cttName:
    if (!text.empty()) cut.FName = text;
    break;
  case cttSign:
    if (!text.empty()) cut.FSign = text;
    break;
  case cttFragment: cut.FFragment = text; break;
  default: {
    double v = 0;
    if (EvalFormula(text, v)) *NumberOf(cut, column) = v;
  }
  }
}

// The commit runs setModelData at once, and that looks up the set by row in FActiveCuts; Refresh
// therefore calls this before it empties the list.
void TFrmCutParams::CloseEditors() {
  auto* delegate = static_cast<QStyledItemDelegate*>(VTCutList->itemDelegate());
  if (TCutCellEditor* editor = OpenEditor()) {
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void TFrmCutParams::Refresh() {
  // An open editor is accepted and closed first: the grid would otherwise
  // lose it with its row and stay in its editing state, refusing every
  // later edit.
  CloseEditors();
  FRefreshing = true;
  // Focusing a cell while the grid is being filled starts no editing.
  struct TTriggers {
    QTableWidget* Grid;
    QAbstractItemView::EditTriggers Saved;
    ~TTriggers() { Grid->setEditTriggers(Saved); }
  } triggers{VTCutList, VTCutList->editTriggers()};
  VTCutList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  const QSignalBlocker block(VTCutList);
  // The same kind shown again (a set added or deleted) keeps the grid's
  // sideways scroll position; another kind starts at its first column.
  const int scrolled = VTCutList->horizontalScrollBar()->value();
  VTCutList->setRowCount(0);
  FActiveCuts.clear();
  TCutType k = ShownKind();
  // The comparison must come before the next line, which overwrites the remembered kind;
  // afterwards the two would match for every valid kind.
  const bool sameKind = k == LastKind();
  if (k != ctNone) LastKind() = k;
  int autoSize = 0;
  for (int c = 0; c < 9; ++c) {
    bool visible = ColumnVisible(c, k);
    VTCutList->setColumnHidden(c, !visible);
    if (visible && c >= 2) autoSize = c;
  }
  VTCutList->horizontalHeader()->setStretchLastSection(false);
  (void)autoSize;
  VTCutList->setColumnWidth(0, 360);
  int visibleRest = 0;
  for (int c = 1; c < 9; ++c)
    visibleRest += VTCutList->isColumnHidden(c) ? 0 : 1;
  if (visibleRest > 0) {
    // The columns after the name share what 360 pixels leave. In a viewport 1000 wide, kind 2 has
    // four of them, so each gets (1000 - 360) / 4 = 160. FitColumns may widen them later.
    int w = std::max(0, VTCutList->viewport()->width() - 360) / visibleRest;
    for (int c = 1; c < 9; ++c)
      if (!VTCutList->isColumnHidden(c)) VTCutList->setColumnWidth(c, w);
  }
  // Collects pointers into FCutList in list order, so that row r of the grid is FActiveCuts[r].
  // They hold only until the list is changed.
  for (int i = 0; i < FCutList.Count(); ++i)
    if (FCutList.Items(i).FCutType == k) FActiveCuts.push_back(&FCutList.Items(i));
  RebuildPaths();
  VTCutList->setRowCount(static_cast<int>(FActiveCuts.size()));
  for (size_t r = 0; r < FActiveCuts.size(); ++r)
    for (int c = 0; c < 9; ++c)
      VTCutList->setItem(
          static_cast<int>(r), c,
          new QTableWidgetItem(QString::fromStdString(CellText(*FActiveCuts[r], static_cast<TCutColumnTag>(c)))));
  // Some set is focused whenever the kind has one, so OK and the delete action are off only for a
  // kind without sets.
  if (!FActiveCuts.empty()) {
    VTCutList->setCurrentCell(0, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  // Once the grid has laid out its new columns (its scroll range follows
  // them later).
  if (sameKind && scrolled > 0) {
    QPointer<QTableWidget> grid = VTCutList;
    QMetaObject::invokeMethod(
        this,
        [grid, scrolled] {
          if (grid) grid->horizontalScrollBar()->setValue(scrolled);
        },
        Qt::QueuedConnection);
  }
  bool focused = FocusedCut() != nullptr;
  BtnOK->setEnabled(focused);
  BtnRemove->setEnabled(focused);
  aDelete->setEnabled(focused);
  FRefreshing = false;
  FitColumns();
}

// Columns only grow here: the wider of the present width and the longest text plus 15 pixels is
// taken. A width set by the user is never reduced.
void TFrmCutParams::FitColumns() {
  QFontMetrics fm(VTCutList->font());
  for (int c = 0; c < 9; ++c) {
    if (VTCutList->isColumnHidden(c)) continue;
    int w = fm.horizontalAdvance(VTCutList->horizontalHeaderItem(c)->text());
    for (int r = 0; r < VTCutList->rowCount(); ++r)
      if (QTableWidgetItem* it = VTCutList->item(r, c)) w = std::max(w, fm.horizontalAdvance(it->text()));
    VTCutList->setColumnWidth(c, std::max(VTCutList->columnWidth(c), w + 15));
  }
}

TCutParams* TFrmCutParams::FocusedCut() const {
  int r = VTCutList->currentRow();
  return r >= 0 && r < static_cast<int>(FActiveCuts.size()) ? FActiveCuts[static_cast<size_t>(r)] : nullptr;
}

void TFrmCutParams::AddCut() {
  TCutParams& cut = FCutList.Add();
  cut.FCutType = ShownKind();
  // The column is remembered before Refresh, which puts the focus on the first cell. The new set
  // has the shown kind, so it appears in the rebuilt grid, and the last row is opened for editing.
  int column = std::max(VTCutList->currentColumn(), 0);
  Refresh();
  int last = VTCutList->rowCount() - 1;
  if (last < 0) return;
  VTCutList->setCurrentCell(last, column);
  EditCurrentCell();
}

TCutCellEditor* TFrmCutParams::OpenEditor() const {
  // The editors have no meta-object of their own; a closed one is hidden
  // until it is freed.
  for (QWidget* w : VTCutList->findChildren<QWidget*>())
    if (auto* editor = dynamic_cast<TCutCellEditor*>(w); editor && !editor->isHidden()) return editor;
  return nullptr;
}

void TFrmCutParams::EditCurrentCell() {
  // Focusing the cell has opened its editor already unless the grid edits
  // on no focus change; asking the grid again while one is open only makes
  // it complain ("edit: editing failed").
  if (OpenEditor()) return;
  if (QTableWidgetItem* it = VTCutList->currentItem()) VTCutList->editItem(it);
}

void TFrmCutParams::DeleteSelected() {
  // Falls back to the focused row when no whole row is selected. The sets are then remembered by
  // address, which spares any adjustment of row numbers.
  std::vector<int> rows;
  for (const QModelIndex& i : VTCutList->selectionModel()->selectedRows())
    rows.push_back(i.row());
  if (rows.empty() && VTCutList->currentRow() >= 0) rows.push_back(VTCutList->currentRow());
  std::vector<const TCutParams*> doomed;
  for (int r : rows)
    if (r >= 0 && r < static_cast<int>(FActiveCuts.size())) doomed.push_back(FActiveCuts[static_cast<size_t>(r)]);
  // The document list has no removal of its own: it is rebuilt without the
  // deleted sets.
  TCutDocument kept;
  for (int i = 0; i < FCutList.Count(); ++i) {
    // Sets of the other kinds are compared too and kept, since the doomed ones come only from the
    // shown rows.
    if (std::find(doomed.begin(), doomed.end(), &FCutList.Items(i)) != doomed.end()) continue;
    TCutParams& copy = kept.Add();
    copy.Assign(FCutList.Items(i));
  }
  FCutList.Assign(kept);
  Refresh();
}

void TFrmCutParams::EditColumn(int column) {
  int row = VTCutList->currentRow();
  // Both Tab paths call this through the event queue, so row and column are checked again here
  // against the grid as it is by then.
  if (row < 0 || column < 0 || column >= 9 || VTCutList->isColumnHidden(column)) return;
  VTCutList->setCurrentCell(row, column);
  EditCurrentCell();
}

bool TFrmCutParams::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VTCutList && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab && EditorCount == 0) {
    int next = VTCutList->currentColumn() + 1;
    // Hidden columns are passed over: for kind 7, Tab in column 1 goes straight to column 7. After
    // the last visible column nothing opens, yet the key is still consumed and the focus stays in
    // the grid.
    while (next < 9 && VTCutList->isColumnHidden(next))
      ++next;
    if (next < 9)
      QMetaObject::invokeMethod(
          this, [this, next] { EditColumn(next); }, Qt::QueuedConnection);
    return true;
  }
  if (watched == VTCutList && event->type() == QEvent::KeyPress) FitColumns();
  return QDialog::eventFilter(watched, event);
}

// Looks only at the shown rows and visible columns, so incomplete sets of another kind do not hold
// up OK. An offset of 0 passes because it has text, while a width of 0 shows as empty and fails.
bool TFrmCutParams::CheckAll() {
  for (int r = 0; r < VTCutList->rowCount(); ++r)
    for (int c = 0; c < 9; ++c) {
      if (VTCutList->isColumnHidden(c)) continue;
      QTableWidgetItem* it = VTCutList->item(r, c);
      if (!it || it->text().isEmpty()) return false;
    }
  return true;
}

void TFrmCutParams::accept() {
  if (!CheckAll()) {
    TDialogs::MsgBox(TranslateStr("Введите все параметры пазов"));
    return;
  }
  QDialog::accept();
}

namespace {

// Shared body of the choosers. A mask of 0 keeps all kinds, and a null trajMode means that the
// path choice is neither preset nor returned. The form works on its own copy, so cancelling leaves
// the caller's list as it was.
TCutParams* RunChooser(TCutDocument& cutList, unsigned mask, bool paths, TCutTrajectoryMode* trajMode) {
  TFrmCutParams form(QApplication::activeWindow());
  form.CutList().Assign(cutList);
  form.rgTraj->setVisible(paths);
  if (mask) form.KeepButtons(mask);
  // The kind remembered from an earlier form may have lost its button to the mask; the lowest kind
  // left is shown then.
  if (form.BGCutType->checkedId() <= 0) {
    std::vector<TCutType> kinds = form.OfferedKinds();
    if (!kinds.empty()) form.ShowKind(kinds.front());
  }
  if (trajMode) form.SetPathMode(*trajMode);
  form.Refresh();
  // Refresh has deleted and remade the path buttons, so the mode is set once more on the new ones.
  // A mode without a button for this kind changes nothing.
  if (trajMode) form.SetPathMode(*trajMode);
  if (TFrmCutParams::Execute(form) != QDialog::Accepted) return nullptr;
  TCutParams* focused = form.FocusedCut();
  // The focused set belongs to the form and dies with it. Its position is looked up first, and the
  // result points to the set at the same position in the caller's updated list; without a focused
  // set it is null.
  int position = -1;
  for (int i = 0; i < form.CutList().Count(); ++i)
    if (&form.CutList().Items(i) == focused) position = i;
  cutList.Assign(form.CutList());
  if (trajMode) *trajMode = static_cast<TCutTrajectoryMode>(std::max(form.PathMode(), 0));
  return position >= 0 && position < cutList.Count() ? &cutList.Items(position) : nullptr;
}

} // namespace

TCutParams* TFrmCutParams::ChooseCut(TCutDocument& cutList, TCutTrajectoryMode& trajMode) {
  return RunChooser(cutList, 0, true, &trajMode);
}
TCutParams* TFrmCutParams::ChooseCutBox(TCutDocument& cutList) {
  // Bit 1 leaves only kind 2; bits 0 and 1 in the next chooser leave kinds 1 and 2, and bit 2 in
  // the last one leaves kind 3.
  return RunChooser(cutList, 1u << 1, false, nullptr);
}
TCutParams* TFrmCutParams::ChooseCutCabinet(TCutDocument& cutList) {
  return RunChooser(cutList, (1u << 0) | (1u << 1), false, nullptr);
}
TCutParams* TFrmCutParams::ChooseEdgeCut(TCutDocument& cutList) {
  return RunChooser(cutList, 1u << 2, false, nullptr);
}

} // namespace orv
