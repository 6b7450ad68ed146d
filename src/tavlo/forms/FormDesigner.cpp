#include "tavlo/forms/FormDesigner.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <map>

#include "base/MessageDialogs.h"
#include "tavlo/forms/FormMemoEditor.h"
#include "tavlo/forms/TavloLabelRender.h"

namespace orv::tavlo {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QColor Rgb(uint32_t rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
QColor ColorOf(uint32_t c) {
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

const char* const PictureFilter = "Рисунки (*.bmp *.png *.jpg *.jpeg)";

// The free space around the label page in the workspace, pixels.
constexpr double WorkspaceMargin = 40;
// The handles at the first selected object's corners, pixels.
constexpr double HandleSize = 6;

// A corner of an object: 0 left top, 1 right top, 2 right bottom, 3 left
// bottom; units.
QPointF CornerOf(const TReportObject& o, int32_t corner) {
  const double x = corner == 1 || corner == 2 ? o.Left + o.Width : o.Left;
  const double y = corner >= 2 ? o.Top + o.Height : o.Top;
  return {x, y};
}

// The size an object gets when it is inserted with a click, units.
QSizeF DefaultSize(TObjectKind kind) {
  switch (kind) {
  case TObjectKind::okBarcode: return {150, 60};
  case TObjectKind::okPicture: return {75, 75};
  case TObjectKind::okShape: return {75, 75};
  case TObjectKind::okLine: return {75, 0};
  default: return {100, 19};
  }
}

} // namespace

// ---- the workspace

class TWorkspaceScene : public QGraphicsScene {
public:
  TWorkspaceScene(TLabelDesigner& d, QObject* parent) : QGraphicsScene(parent), D(d) {}

protected:
  // The grid over the whole workspace: a line at every step, a lighter one
  // halfway between two, both at the scale.
  void drawBackground(QPainter* p, const QRectF& rect) override {
    p->fillRect(rect, Qt::white);
    const double step = D.Grid() * D.Scale();
    if (!(step > 0.5)) return;
    auto lines = [&](double offset, const QColor& color) {
      QPen pen(color);
      pen.setCosmetic(true);
      pen.setWidth(1);
      p->setPen(pen);
      const double x0 = std::floor((rect.left() - offset) / step) * step + offset;
      for (double x = x0; x <= rect.right(); x += step)
        p->drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
      const double y0 = std::floor((rect.top() - offset) / step) * step + offset;
      for (double y = y0; y <= rect.bottom(); y += step)
        p->drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    };
    p->setRenderHint(QPainter::Antialiasing, false);
    lines(step / 2, Rgb(GridHalfLineRgb));
    lines(0, Rgb(GridLineRgb));
  }

private:
  TLabelDesigner& D;
};

// The label page with its objects, as the label prints, and the marks of
// the selection and of the frame being inserted.
class TPageItem : public QGraphicsItem {
public:
  explicit TPageItem(TLabelDesigner& d) : D(d) {}
  QRectF boundingRect() const override {
    const TReportPage* page = D.Page();
    if (!page) return {};
    const double s = D.Scale();
    return QRectF(-WorkspaceMargin, -WorkspaceMargin, page->WidthUnits() * s + 2 * WorkspaceMargin,
                  page->HeightUnits() * s + 2 * WorkspaceMargin);
  }
  void Changed() {
    prepareGeometryChange();
    update();
  }
  void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
    const TReportPage* page = D.Page();
    if (!page) return;
    const double s = D.Scale();
    const QRectF r(0, 0, page->WidthUnits() * s, page->HeightUnits() * s);
    p->setRenderHint(QPainter::Antialiasing);
    if (page->Color != clNone) p->fillRect(r, ColorOf(page->Color));
    for (const TReportObject& o : page->Objects) {
      std::string text = o.Text;
      TBarcodeBars bars;
      if (o.Kind == TObjectKind::okBarcode) {
        bars = EncodeBarcode(o.BarType, o.Text, o.CalcCheckSum);
        if (text.empty()) text = o.Expression;
      }
      p->save();
      DrawReportObject(*p, o, 0, 0, s, text, &bars);
      p->restore();
      if (o.Kind == TObjectKind::okBarcode && !bars.Error.empty()) {
        // Why the barcode cannot be drawn, where it stands.
        p->save();
        QFont f("Arial");
        f.setPixelSize(std::max(1, static_cast<int>(10 * s)));
        p->setFont(f);
        p->setPen(Qt::red);
        p->drawText(QRectF(o.Left * s, o.Top * s, o.Width * s, o.Height * s), Qt::AlignCenter | Qt::TextWordWrap,
                    Q(bars.Error));
        p->restore();
      }
    }
    // The label's edge, and its frame where it has one.
    QPen edge(QColor(0x80, 0x80, 0x80));
    edge.setCosmetic(true);
    edge.setStyle(Qt::DotLine);
    p->setPen(edge);
    p->setBrush(Qt::NoBrush);
    p->drawRect(r);
    if (page->Frame.Typ) {
      QPen pen(ColorOf(page->Frame.Color));
      pen.setWidthF(std::max(0.1, page->Frame.Width) * s);
      p->setPen(pen);
      if (page->Frame.Typ & ftLeft) p->drawLine(r.topLeft(), r.bottomLeft());
      if (page->Frame.Typ & ftRight) p->drawLine(r.topRight(), r.bottomRight());
      if (page->Frame.Typ & ftTop) p->drawLine(r.topLeft(), r.topRight());
      if (page->Frame.Typ & ftBottom) p->drawLine(r.bottomLeft(), r.bottomRight());
    }
    QPen sel(QColor(0x20, 0x60, 0xE0));
    sel.setCosmetic(true);
    sel.setStyle(Qt::DashLine);
    for (int32_t i : D.Selection()) {
      const TReportObject& o = page->Objects[static_cast<size_t>(i)];
      const QRectF b(o.Left * s, o.Top * s, o.Width * s, o.Height * s);
      p->setPen(sel);
      p->setBrush(Qt::NoBrush);
      p->drawRect(b);
      if (i == D.Selection().front()) {
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0x20, 0x60, 0xE0));
        for (int32_t c = 0; c < 4; ++c) {
          const QPointF at = CornerOf(o, c) * s;
          p->drawRect(QRectF(at.x() - HandleSize / 2, at.y() - HandleSize / 2, HandleSize, HandleSize));
        }
      }
    }
    if (!Insert.isNull()) {
      QPen frame(Qt::black);
      frame.setCosmetic(true);
      frame.setStyle(Qt::DashLine);
      p->setPen(frame);
      p->setBrush(Qt::NoBrush);
      p->drawRect(QRectF(Insert.left() * s, Insert.top() * s, Insert.width() * s, Insert.height() * s));
    }
  }
  // The frame of an insertion or of a dragged name, units; null: none.
  QRectF Insert;

private:
  TLabelDesigner& D;
};

class TWorkspaceView : public QGraphicsView {
public:
  TWorkspaceView(TFormDesigner& form, TLabelDesigner& d, QWidget* parent)
      : QGraphicsView(parent), Form(form), D(d), Scene(new TWorkspaceScene(d, this)), Page(new TPageItem(d)) {
    setObjectName("Workspace");
    Scene->addItem(Page);
    setScene(Scene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  }

  void Changed() {
    Page->Changed();
    Scene->setSceneRect(Page->boundingRect());
    Scene->update();
  }
  QRectF InsertFrame() const { return Page->Insert; }
  void SetInsertFrame(const QRectF& r) {
    Page->Insert = r;
    Page->update();
  }
  // A viewport point as a point of the label page, units.
  QPointF PagePoint(const QPoint& at) const {
    const QPointF s = mapToScene(at);
    return s / D.Scale();
  }

protected:
  void mousePressEvent(QMouseEvent* e) override {
    setFocus(Qt::MouseFocusReason);
    const QPointF at = PagePoint(e->position().toPoint());
    Start = at;
    PressPos = e->position().toPoint();
    Dragged = false;
    if (e->button() == Qt::RightButton) {
      const int32_t hit = D.ObjectAt(at.x(), at.y());
      const auto& sel = D.Selection();
      if (hit >= 0 && std::find(sel.begin(), sel.end(), hit) == sel.end()) D.Select({hit});
      e->accept();
      return;
    }
    if (e->button() != Qt::LeftButton) return;
    if (Form.InsertKind() != TObjectKind::okOther) {
      Mode = TMode::Insert;
      SetInsertFrame(QRectF(at, QSizeF(0, 0)).normalized());
      return;
    }
    if (const TReportObject* first = D.FirstSelected()) {
      const double s = D.Scale();
      const QPointF p = mapToScene(e->position().toPoint());
      for (int32_t c = 0; c < 4; ++c) {
        const QPointF corner = CornerOf(*first, c);
        if (std::abs(p.x() - corner.x() * s) <= HandleSize && std::abs(p.y() - corner.y() * s) <= HandleSize) {
          Mode = TMode::Resize;
          Corner = c;
          Origin = corner;
          return;
        }
      }
    }
    const int32_t hit = D.ObjectAt(at.x(), at.y());
    if (hit < 0) {
      // A press on the free page: the page selected, and a drag draws the
      // frame of the objects to select.
      D.ClearSelection();
      Mode = TMode::Band;
      return;
    }
    std::vector<int32_t> sel = D.Selection();
    const auto in = std::find(sel.begin(), sel.end(), hit);
    if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
      if (in == sel.end())
        sel.push_back(hit);
      else
        sel.erase(in);
      D.Select(sel);
      Mode = TMode::None;
      return;
    }
    if (in == sel.end()) {
      D.Select({hit});
    } else if (in != sel.begin()) {
      // The object pressed leads the move.
      sel.erase(in);
      sel.insert(sel.begin(), hit);
      D.Select(sel);
    }
    const TReportObject* first = D.FirstSelected();
    Origin = QPointF(first->Left, first->Top);
    Mode = TMode::Move;
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    const QPointF at = PagePoint(e->position().toPoint());
    const QPointF delta = at - Start;
    const TReportObject* first = D.FirstSelected();
    // A hand that shakes on a click moves nothing: objects off the grid
    // stay where they are until really dragged.
    if (!Dragged && (e->position().toPoint() - PressPos).manhattanLength() < QApplication::startDragDistance()) return;
    Dragged = true;
    switch (Mode) {
    case TMode::Move:
      if (first) D.MoveSelection(Origin.x() + delta.x() - first->Left, Origin.y() + delta.y() - first->Top);
      break;
    case TMode::Resize:
      if (first) D.MoveCorner(Corner, Origin.x() + delta.x(), Origin.y() + delta.y());
      break;
    case TMode::Insert:
    case TMode::Band: SetInsertFrame(QRectF(Start, at).normalized()); break;
    case TMode::None: break;
    }
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (Mode == TMode::Insert && e->button() == Qt::LeftButton) {
      QRectF r = QRectF(Start, PagePoint(e->position().toPoint())).normalized();
      const TObjectKind kind = Form.InsertKind();
      if (r.width() < 2 && r.height() < 2) r.setSize(DefaultSize(kind));
      SetInsertFrame({});
      Form.EndInsert();
      D.InsertObject(kind, r.left(), r.top(), r.width(), r.height());
    }
    if (Mode == TMode::Band) {
      const QRectF r = QRectF(Start, PagePoint(e->position().toPoint())).normalized();
      SetInsertFrame({});
      if (r.width() >= 1 || r.height() >= 1) D.Select(D.ObjectsIn(r.left(), r.top(), r.right(), r.bottom()));
    }
    Mode = TMode::None;
  }

  void mouseDoubleClickEvent(QMouseEvent* e) override {
    const QPointF at = PagePoint(e->position().toPoint());
    const int32_t hit = D.ObjectAt(at.x(), at.y());
    TReportPage* page = D.Page();
    if (hit < 0 || !page) return;
    TReportObject& o = page->Objects[static_cast<size_t>(hit)];
    if (o.Kind == TObjectKind::okPicture) {
      D.Select({hit});
      const std::string file = Form.AskPictureFile
                                   ? Form.AskPictureFile()
                                   : QFileDialog::getOpenFileName(&Form, {}, {}, PictureFilter).toStdString();
      if (!file.empty() && Form.LoadPicture(o, file)) {
        D.SetModified(true);
        Form.Changed();
      }
      return;
    }
    if (o.Kind != TObjectKind::okText) return;
    D.Select({hit});
    if (Form.OnEditText && Form.OnEditText(o, &Form)) {
      D.SetModified(true);
      Form.Changed();
    }
  }

  void keyPressEvent(QKeyEvent* e) override {
    const double step = D.Grid();
    switch (e->key()) {
    case Qt::Key_Delete: D.DeleteSelection(); break;
    case Qt::Key_C:
      if (!(e->modifiers() & Qt::ControlModifier)) return QGraphicsView::keyPressEvent(e);
      D.CopySelection();
      Form.Changed();
      break;
    case Qt::Key_V:
      if (!(e->modifiers() & Qt::ControlModifier)) return QGraphicsView::keyPressEvent(e);
      D.Paste();
      break;
    case Qt::Key_Left: D.MoveSelection(-step, 0); break;
    case Qt::Key_Right: D.MoveSelection(step, 0); break;
    case Qt::Key_Up: D.MoveSelection(0, -step); break;
    case Qt::Key_Down: D.MoveSelection(0, step); break;
    case Qt::Key_Escape:
      Form.EndInsert();
      D.ClearSelection();
      break;
    default: QGraphicsView::keyPressEvent(e); return;
    }
    Form.UpdateParamMarks();
  }

  void contextMenuEvent(QContextMenuEvent* e) override { Form.ShowContextMenu(e->globalPos()); }

private:
  enum class TMode { None, Move, Resize, Insert, Band };
  TFormDesigner& Form;
  TLabelDesigner& D;
  TWorkspaceScene* Scene;
  TPageItem* Page;
  TMode Mode = TMode::None;
  QPointF Start, Origin;
  QPoint PressPos;
  bool Dragged = false;
  int32_t Corner = 2;
};

// ---- the inspector

class TInspectorModel : public QAbstractTableModel {
public:
  TInspectorModel(TLabelDesigner& d, QObject* parent) : QAbstractTableModel(parent), D(d) { Rows = D.InspectorRows(); }

  void Refresh() {
    std::vector<TInspectorRow> rows = D.InspectorRows();
    bool same = rows.size() == Rows.size();
    for (size_t i = 0; same && i < rows.size(); ++i)
      same = rows[i].Path == Rows[i].Path;
    if (same) {
      Rows = std::move(rows);
      if (!Rows.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, 1));
      return;
    }
    if (InSetData) {
      // Never under the editor that is committing.
      QTimer::singleShot(0, this, [this] { Refresh(); });
      return;
    }
    beginResetModel();
    Rows = std::move(rows);
    endResetModel();
  }
  const std::vector<TInspectorRow>& AllRows() const { return Rows; }
  int RowOf(const std::string& path) const {
    for (size_t i = 0; i < Rows.size(); ++i)
      if (Rows[i].Path == path) return static_cast<int>(i);
    return -1;
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(Rows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == 0 ? QString("Свойство") : QString("Значение");
  }
  QVariant data(const QModelIndex& i, int role) const override {
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const TInspectorRow& r = Rows[static_cast<size_t>(i.row())];
    if (i.column() == 0) {
      if (role == Qt::DisplayRole) return QString(r.Level * 3, ' ') + Q(r.Caption);
      if (role == Qt::FontRole && r.Type == TPropType::Group) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    }
    if (r.Type == TPropType::Boolean) {
      if (role == Qt::CheckStateRole) return r.Value == "True" ? Qt::Checked : Qt::Unchecked;
      return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole) return Q(r.Value);
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex& i) const override {
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const TInspectorRow& r = Rows[static_cast<size_t>(i.row())];
    if (i.column() == 1 && !r.ReadOnly)
      f |= r.Type == TPropType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
  }
  bool setData(const QModelIndex& i, const QVariant& value, int role) override {
    if (!i.isValid() || i.column() != 1) return false;
    const TInspectorRow r = Rows[static_cast<size_t>(i.row())];
    std::string text;
    if (r.Type == TPropType::Boolean && role == Qt::CheckStateRole)
      text = value.toInt() == Qt::Checked ? "True" : "False";
    else if (role == Qt::EditRole)
      text = value.toString().toStdString();
    else
      return false;
    if (text == r.Value) return true;
    InSetData = true;
    const bool ok = D.SetProperty(r.Path, text);
    InSetData = false;
    if (!ok) {
      // Said once the editor has closed, so that no focus change of the
      // message commits the value again.
      const std::string msg = "Недопустимое значение свойства " + r.Caption + ": " + text;
      QTimer::singleShot(0, this, [msg] {
        TMessageRequest req;
        req.MessageCaption = "Ошибка";
        TDialogs::MessageDlg(msg, mtError, {mbOK});
      });
    }
    return ok;
  }

private:
  TLabelDesigner& D;
  std::vector<TInspectorRow> Rows;
  bool InSetData = false;
};

// A list of a property's values to choose from, where it has one.
class TInspectorDelegate : public QStyledItemDelegate {
public:
  TInspectorDelegate(TInspectorModel& m, QObject* parent) : QStyledItemDelegate(parent), M(m) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& i) const override {
    const TInspectorRow& r = M.AllRows()[static_cast<size_t>(i.row())];
    if (r.Choices.empty()) return QStyledItemDelegate::createEditor(parent, option, i);
    auto* box = new QComboBox(parent);
    for (const std::string& c : r.Choices)
      box->addItem(Q(c));
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& i) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      box->setCurrentText(i.data(Qt::EditRole).toString());
      return;
    }
    QStyledItemDelegate::setEditorData(editor, i);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& i) const override {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
      model->setData(i, box->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, i);
  }

private:
  TInspectorModel& M;
};

// ---- the window

TFormDesigner::TFormDesigner(TTavloTemplate& tmpl, QWidget* parent) : QWidget(parent), FDesigner(tmpl) {
  setObjectName("Designer");
  setWindowTitle(DesignerCaption);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Caption = new QLabel(DesignerCaption, this);
  Caption->setObjectName("DesignerCaption");
  Caption->setContentsMargins(6, 3, 6, 3);
  QFont bold = Caption->font();
  bold.setBold(true);
  Caption->setFont(bold);
  layout->addWidget(Caption);

  FView = new TWorkspaceView(*this, FDesigner, this);
  CreateToolBars();
  layout->addWidget(StandardBar);
  CreateFormatBars();
  auto* formatRow = new QWidget(this);
  auto* formatLayout = new QHBoxLayout(formatRow);
  formatLayout->setContentsMargins(0, 0, 0, 0);
  formatLayout->setSpacing(0);
  for (QToolBar* bar : {TextBar, AlignBar, FrameBar})
    formatLayout->addWidget(bar);
  formatLayout->addStretch(1);
  layout->addWidget(formatRow);

  auto* split = new QSplitter(Qt::Horizontal, this);
  auto* left = new QWidget(split);
  auto* leftLayout = new QHBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->setSpacing(0);
  leftLayout->addWidget(ObjectBar);
  FView->setParent(left);
  leftLayout->addWidget(FView, 1);

  auto* side = new QSplitter(Qt::Vertical, split);
  auto* params = new QWidget(side);
  auto* paramsLayout = new QVBoxLayout(params);
  paramsLayout->setContentsMargins(2, 2, 2, 2);
  paramsLayout->addWidget(new QLabel(ParamPanelCaption, params));
  ParamList = new QListWidget(params);
  ParamList->setObjectName("DesignerParams");
  ParamList->viewport()->installEventFilter(this);
  paramsLayout->addWidget(ParamList);

  InspectorPanel = new QWidget(side);
  auto* inspectorLayout = new QVBoxLayout(InspectorPanel);
  inspectorLayout->setContentsMargins(2, 2, 2, 2);
  inspectorLayout->addWidget(new QLabel("Инспектор объектов", InspectorPanel));
  Inspector = new QTableView(InspectorPanel);
  Inspector->setObjectName("Inspector");
  FInspector = new TInspectorModel(FDesigner, this);
  Inspector->setModel(FInspector);
  Inspector->setItemDelegate(new TInspectorDelegate(*FInspector, Inspector));
  Inspector->verticalHeader()->hide();
  Inspector->verticalHeader()->setDefaultSectionSize(Inspector->fontMetrics().height() + 6);
  Inspector->horizontalHeader()->setStretchLastSection(true);
  Inspector->setColumnWidth(0, 150);
  Inspector->setSelectionMode(QAbstractItemView::SingleSelection);
  Inspector->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  inspectorLayout->addWidget(Inspector);
  side->addWidget(params);
  side->addWidget(InspectorPanel);
  side->setStretchFactor(0, 1);
  side->setStretchFactor(1, 2);

  split->addWidget(left);
  split->addWidget(side);
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 0);
  split->setSizes({700, 280});
  layout->addWidget(split, 1);

  OnEditText = [](TReportObject& o, QWidget* parent) { return TfrxMemoEditorForm::EditMemo(o, parent); };
  FDesigner.OnChanged = [this] { Changed(); };
  FDesigner.ApplyChoices();
  Changed();
}

TFormDesigner::~TFormDesigner() {
  FDesigner.OnChanged = nullptr;
}

void TFormDesigner::CreateToolBars() {
  StandardBar = new QToolBar("Стандартная", this);
  StandardBar->setObjectName("StandardBar");
  auto act = [this](const char* text, std::function<void()>* hook) {
    QAction* a = StandardBar->addAction(QString::fromUtf8(text));
    connect(a, &QAction::triggered, this, [hook] {
      if (*hook) (*hook)();
    });
    return a;
  };
  ActionNew = act("Новый шаблон", &OnNew);
  ActionOpen = act("Открыть шаблон", &OnOpen);
  ActionSave = act("Сохранить шаблон", &OnSave);
  ActionPreview = act("Предварительный просмотр", &OnPreview);
  StandardBar->addSeparator();
  ActionCopy = StandardBar->addAction("Копировать", this, [this] {
    FDesigner.CopySelection();
    Changed();
  });
  ActionPaste = StandardBar->addAction("Вставить", this, [this] { FDesigner.Paste(); });
  ActionDelete = StandardBar->addAction("Удалить", this, [this] {
    FDesigner.DeleteSelection();
    UpdateParamMarks();
  });
  StandardBar->addSeparator();
  GridStep = new QComboBox(StandardBar);
  GridStep->setObjectName("GridStep");
  GridStep->setToolTip(GridStepHint);
  for (const std::string& c : GridStepChoices())
    GridStep->addItem(Q(c));
  StandardBar->addWidget(GridStep);
  ScaleBox = new QComboBox(StandardBar);
  ScaleBox->setObjectName("Scale");
  ScaleBox->setToolTip(ScaleHint);
  for (const std::string& c : ScaleChoices())
    ScaleBox->addItem(Q(c));
  StandardBar->addWidget(ScaleBox);
  GridStep->setCurrentIndex(FDesigner.GridStepIndex());
  ScaleBox->setCurrentIndex(FDesigner.ScaleIndex());
  connect(GridStep, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (FUpdating) return;
    FDesigner.SetGridStepIndex(i);
    if (OnChoicesChanged) OnChoicesChanged(FDesigner.GridStepIndex(), FDesigner.ScaleIndex());
  });
  connect(ScaleBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (FUpdating) return;
    FDesigner.SetScaleIndex(i);
    if (OnChoicesChanged) OnChoicesChanged(FDesigner.GridStepIndex(), FDesigner.ScaleIndex());
  });

  ObjectBar = new QToolBar("Объекты", this);
  ObjectBar->setObjectName("ObjectBar");
  ObjectBar->setOrientation(Qt::Vertical);
  ObjectBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  ActionSelect = ObjectBar->addAction("Выбор");
  ActionSelect->setToolTip("Выбор объектов");
  ActionSelect->setCheckable(true);
  ActionSelect->setChecked(true);
  group->addAction(ActionSelect);
  const char* const captions[] = {"Текст", "Штрихкод", "Рисунок", "Фигура", "Линия"};
  for (size_t i = 0; i < ToolBarKinds().size(); ++i) {
    QAction* a = ObjectBar->addAction(QString::fromUtf8(captions[i]));
    a->setToolTip(Q(ObjectHint(ToolBarKinds()[i])));
    a->setCheckable(true);
    group->addAction(a);
    ActionInsert.push_back(a);
  }
}

int TFormDesigner::InspectorRow(const std::string& path) const {
  return FInspector->RowOf(path);
}

void TFormDesigner::CreateFormatBars() {
  auto check = [this](QToolBar* bar, const char* caption, const std::string& hint, const std::string& path) {
    QAction* a = bar->addAction(QString::fromUtf8(caption));
    a->setToolTip(Q(hint));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, path](bool on) { SetSelectionProperty(path, on ? "True" : "False"); });
    FFormatChecks.emplace_back(a, path);
    return a;
  };
  auto choice = [this](QToolBar* bar, const char* caption, const std::string& hint, const std::string& path,
                       const std::string& value) {
    QAction* a = bar->addAction(QString::fromUtf8(caption));
    a->setToolTip(Q(hint));
    connect(a, &QAction::triggered, this, [this, path, value] { SetSelectionProperty(path, value); });
    return a;
  };
  TextBar = new QToolBar("Текст", this);
  TextBar->setObjectName("TextBar");
  check(TextBar, "Ж", PropertyDisplayName("fsBold"), "Font.Style.fsBold");
  check(TextBar, "К", PropertyDisplayName("fsItalic"), "Font.Style.fsItalic");
  check(TextBar, "Ч", PropertyDisplayName("fsUnderline"), "Font.Style.fsUnderline");
  FontSize = new QComboBox(TextBar);
  FontSize->setObjectName("FontSize");
  FontSize->setToolTip("Размер шрифта");
  for (int size : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72})
    FontSize->addItem(QString::number(size));
  TextBar->addWidget(FontSize);
  connect(FontSize, &QComboBox::activated, this,
          [this](int i) { SetSelectionProperty("Font.Size", FontSize->itemText(i).toStdString()); });

  AlignBar = new QToolBar("Выравнивание", this);
  AlignBar->setObjectName("AlignBar");
  choice(AlignBar, "Влево", "По левому краю", "HAlign", "haLeft");
  choice(AlignBar, "Центр", "По центру", "HAlign", "haCenter");
  choice(AlignBar, "Вправо", "По правому краю", "HAlign", "haRight");
  choice(AlignBar, "Ширина", "По ширине", "HAlign", "haBlock");
  AlignBar->addSeparator();
  choice(AlignBar, "Верх", "По верхнему краю", "VAlign", "vaTop");
  choice(AlignBar, "Середина", "По середине", "VAlign", "vaCenter");
  choice(AlignBar, "Низ", "По нижнему краю", "VAlign", "vaBottom");

  FrameBar = new QToolBar("Рамка", this);
  FrameBar->setObjectName("FrameBar");
  const char* const sides[] = {"ftLeft", "ftRight", "ftTop", "ftBottom"};
  const char* const lines[] = {"LeftLine", "RightLine", "TopLine", "BottomLine"};
  const char* const letters[] = {"Л", "П", "В", "Н"};
  for (int i = 0; i < 4; ++i)
    check(FrameBar, letters[i], PropertyDisplayName(lines[i]), std::string("Frame.Typ.") + sides[i]);
  FrameBar->addAction("Вся рамка", this, [this, sides] {
    for (const char* side : sides)
      SetSelectionProperty(std::string("Frame.Typ.") + side, "True");
  });
  FrameBar->addAction("Без рамки", this, [this, sides] {
    for (const char* side : sides)
      SetSelectionProperty(std::string("Frame.Typ.") + side, "False");
  });
  FrameWidth = new QComboBox(FrameBar);
  FrameWidth->setObjectName("FrameWidth");
  FrameWidth->setToolTip("Толщина рамки");
  for (const char* w : {"0.5", "1", "1.5", "2", "3", "4", "5"})
    FrameWidth->addItem(w);
  FrameBar->addWidget(FrameWidth);
  connect(FrameWidth, &QComboBox::activated, this,
          [this](int i) { SetSelectionProperty("Frame.Width", FrameWidth->itemText(i).toStdString()); });
}

void TFormDesigner::SetSelectionProperty(const std::string& path, const std::string& value) {
  if (FDesigner.Selection().empty()) return;
  FDesigner.SetProperty(path, value);
  UpdateFormatBars();
}

void TFormDesigner::UpdateFormatBars() {
  std::map<std::string, std::string> values;
  if (!FDesigner.Selection().empty())
    for (const TInspectorRow& r : FDesigner.InspectorRows())
      values[r.Path] = r.Value;
  for (auto& [action, path] : FFormatChecks) {
    const auto it = values.find(path);
    action->setEnabled(it != values.end());
    action->setChecked(it != values.end() && it->second == "True");
  }
  const bool text = FDesigner.FirstSelected() && FDesigner.FirstSelected()->Kind == TObjectKind::okText;
  for (QAction* a : AlignBar->actions())
    a->setEnabled(text);
  FontSize->setEnabled(values.count("Font.Size") > 0);
  if (values.count("Font.Size")) FontSize->setCurrentText(Q(values["Font.Size"]));
  FrameWidth->setEnabled(values.count("Frame.Width") > 0);
  if (values.count("Frame.Width")) FrameWidth->setCurrentText(Q(values["Frame.Width"]));
}

bool TFormDesigner::LoadPicture(TReportObject& object, const std::string& file) {
  QFile f(Q(file));
  QByteArray bytes;
  if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
  QImage image;
  if (bytes.isEmpty() || !image.loadFromData(bytes)) {
    TMessageRequest req;
    req.MessageCaption = "Ошибка";
    TDialogs::MessageDlg("Не удалось прочитать рисунок " + file, mtError, {mbOK});
    return false;
  }
  object.Picture.assign(bytes.begin(), bytes.end());
  return true;
}

QRectF TFormDesigner::InsertFrame() const {
  return FView->InsertFrame();
}

QGraphicsView* TFormDesigner::Workspace() const {
  return FView;
}

TObjectKind TFormDesigner::InsertKind() const {
  for (size_t i = 0; i < ActionInsert.size(); ++i)
    if (ActionInsert[i]->isChecked()) return ToolBarKinds()[i];
  return TObjectKind::okOther;
}

void TFormDesigner::EndInsert() {
  ActionSelect->setChecked(true);
}

void TFormDesigner::Reload() {
  FDesigner.ApplyChoices();
  FDesigner.Reloaded();
  Changed();
  // The label's left top corner in sight.
  FView->horizontalScrollBar()->setValue(FView->horizontalScrollBar()->minimum());
  FView->verticalScrollBar()->setValue(FView->verticalScrollBar()->minimum());
}

void TFormDesigner::Refresh() {
  // The selection may name objects a reload took away.
  FDesigner.Select(FDesigner.Selection());
  Changed();
}

void TFormDesigner::SetChoices(int32_t gridStepIndex, int32_t scaleIndex) {
  const int32_t grids = static_cast<int32_t>(GridStepChoices().size());
  const int32_t scales = static_cast<int32_t>(ScaleChoices().size());
  FDesigner.SetGridStepIndex(gridStepIndex >= 0 && gridStepIndex < grids ? gridStepIndex : DefaultGridStepIndex);
  FDesigner.SetScaleIndex(scaleIndex >= 0 && scaleIndex < scales ? scaleIndex : DefaultScaleIndex);
}

void TFormDesigner::Changed() {
  FUpdating = true;
  if (GridStep->currentIndex() != FDesigner.GridStepIndex()) GridStep->setCurrentIndex(FDesigner.GridStepIndex());
  if (ScaleBox->currentIndex() != FDesigner.ScaleIndex()) ScaleBox->setCurrentIndex(FDesigner.ScaleIndex());
  FUpdating = false;
  FView->Changed();
  ActionDelete->setEnabled(!FDesigner.Selection().empty());
  ActionCopy->setEnabled(!FDesigner.Selection().empty());
  ActionPaste->setEnabled(FDesigner.CanPaste());
  FInspector->Refresh();
  UpdateFormatBars();
  UpdateParamMarks();
}

void TFormDesigner::SetParams(const std::vector<std::string>& names) {
  FDesigner.SetParams(names);
  ParamList->clear();
  for (const std::string& n : names)
    new QListWidgetItem(Q(n), ParamList);
  UpdateParamMarks();
}

void TFormDesigner::UpdateParamMarks() {
  for (int i = 0; i < ParamList->count(); ++i) {
    QListWidgetItem* item = ParamList->item(i);
    QFont f = ParamList->font();
    f.setStrikeOut(FDesigner.IsParamUsed(item->text().toStdString()));
    if (item->font() != f) item->setFont(f);
    item->setForeground(Qt::black);
    item->setBackground(Qt::white);
  }
}

QPoint TFormDesigner::ViewportPoint(double x, double y) const {
  return FView->mapFromScene(QPointF(x, y) * FDesigner.Scale());
}

void TFormDesigner::ShowContextMenu(const QPoint& globalPos) {
  delete FContextMenu;
  FContextMenu = new QMenu(this);
  FContextMenu->setObjectName("WorkspaceMenu");
  QMenu* editor = FContextMenu->addMenu(EditorMenuCaption);
  editor->setObjectName("EditorMenu");
  // Filled each time from the first selected object's items, reversed.
  for (const TEditorItem& item : FDesigner.EditorItems()) {
    QAction* a = editor->addAction(Q(item.Caption));
    a->setData(item.Tag);
    a->setCheckable(item.Checkable);
    a->setChecked(item.Checked);
    if (!item.Name.empty()) a->setObjectName(Q(item.Name));
    connect(a, &QAction::triggered, this, [this, item] {
      FDesigner.RunEditorItem(item);
      UpdateParamMarks();
    });
  }
  editor->menuAction()->setVisible(!editor->isEmpty());
  FContextMenu->addAction(ActionCopy);
  FContextMenu->addAction(ActionPaste);
  QAction* del = FContextMenu->addAction("Удалить", this, [this] {
    FDesigner.DeleteSelection();
    UpdateParamMarks();
  });
  del->setEnabled(!FDesigner.Selection().empty());
  FContextMenu->popup(globalPos);
}

bool TFormDesigner::eventFilter(QObject* watched, QEvent* event) {
  if (watched != ParamList->viewport()) return QWidget::eventFilter(watched, event);
  switch (event->type()) {
  case QEvent::MouseButtonPress: {
    auto* e = static_cast<QMouseEvent*>(event);
    FDragging = false;
    FDragName.clear();
    if (e->button() == Qt::LeftButton)
      if (QListWidgetItem* item = ParamList->itemAt(e->position().toPoint())) {
        FDragName = item->text().toStdString();
        FDragStart = e->globalPosition().toPoint();
      }
    break;
  }
  case QEvent::MouseMove: {
    auto* e = static_cast<QMouseEvent*>(event);
    if (FDragName.empty() || !(e->buttons() & Qt::LeftButton)) break;
    if (!FDragging &&
        (e->globalPosition().toPoint() - FDragStart).manhattanLength() < QApplication::startDragDistance())
      break;
    FDragging = true;
    ParamDragMove(e->globalPosition().toPoint());
    return true;
  }
  case QEvent::MouseButtonRelease: {
    auto* e = static_cast<QMouseEvent*>(event);
    const bool dragging = FDragging;
    FDragging = false;
    if (dragging) {
      ParamDragEnd(e->globalPosition().toPoint());
      FDragName.clear();
      return true;
    }
    FDragName.clear();
    break;
  }
  default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void TFormDesigner::ParamDragMove(const QPoint& globalPos) {
  const QPoint at = FView->viewport()->mapFromGlobal(globalPos);
  if (!FView->viewport()->rect().contains(at) || !FDesigner.Page()) {
    FView->SetInsertFrame({});
    return;
  }
  const QPointF p = FView->PagePoint(at);
  const double grid = FDesigner.Grid();
  FView->SetInsertFrame(QRectF(FDesigner.Snap(p.x()), FDesigner.Snap(p.y()), InsertFrameWidth(FDragName, grid),
                               std::max(grid, FDesigner.Snap(18))));
}

void TFormDesigner::ParamDragEnd(const QPoint& globalPos) {
  FView->SetInsertFrame({});
  const QPoint at = FView->viewport()->mapFromGlobal(globalPos);
  if (!FView->viewport()->rect().contains(at)) return;
  const QPointF p = FView->PagePoint(at);
  FDesigner.DropParam(FDragName, p.x(), p.y());
  FView->setFocus(Qt::OtherFocusReason);
}

} // namespace orv::tavlo
