/*
 * Opens, paints and closes the in-place editor of a property cell. createEditor looks up the
 * editor class registered for the property, creates the editor object and has BuildWidget wrap its
 * control state in Qt widgets. From then on signal handlers and TKeyForwarder carry user input
 * from the widgets into that state. FEditor, FWidget and FIndex describe the one open cell:
 * createEditor sets them and destroyEditor clears them together. The editor talks back through the
 * IPropertyEditorHost methods at the end, which close the cell, move the focus or repaint.
 */
#include "view3d/forms/PropertyEditorDelegate.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <vector>

#include "view3d/PropertyEditors3D.h"

namespace orv {

namespace {

// Red sits in the lowest byte, so 0x0000FF is pure red, not blue. Bits 24 and up are ignored.
QColor ToQColor(uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}
// The inverse of ToQColor; alpha is dropped. QColor(255, 128, 0) gives 0x0080FF.
uint32_t FromQColor(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
}

// 0 means the key has no meaning to the control state, and the forwarder then treats it as typed
// text.
int VirtualKey(int qtKey) {
  switch (qtKey) {
  case Qt::Key_Return:
  case Qt::Key_Enter: return VK_RETURN;
  case Qt::Key_Escape: return VK_ESCAPE;
  case Qt::Key_Up: return VK_UP;
  case Qt::Key_Down: return VK_DOWN;
  default: return 0;
  }
}

TShiftState ShiftOf(Qt::KeyboardModifiers m) {
  TShiftState s;
  if (m & Qt::ShiftModifier) s.Include(ssShift);
  if (m & Qt::ControlModifier) s.Include(ssCtrl);
  if (m & Qt::AltModifier) s.Include(ssAlt);
  return s;
}

// A function-local static is constructed at its first use, so a builder may register from a static
// initializer without depending on initialization order.
std::vector<TEditorWidgetBuilder>& WidgetBuilders() {
  static std::vector<TEditorWidgetBuilder> builders;
  return builders;
}

// Forwards a widget's keys to its control state; the widget shows the
// state again afterwards.
class TKeyForwarder : public QObject {
public:
  TKeyForwarder(QObject* parent, TEditorControl* control, std::function<void()> sync)
      : QObject(parent), FControl(control), FSync(std::move(sync)) {}

protected:
  // Keys known to VirtualKey go to KeyDown, single printable characters to OnKeyPress. Returning
  // true keeps the key from the widget; everything else reaches it as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* ke = static_cast<QKeyEvent*>(event);
    if (int vk = VirtualKey(ke->key())) {
      // KeyDown works on the control state, so what the widget shows is copied there first.
      if (auto* line = qobject_cast<QLineEdit*>(watched)) FControl->Text = line->text().toStdString();
      if (auto* combo = qobject_cast<QComboBox*>(watched)) {
        FControl->ItemIndex = combo->currentIndex();
        FControl->Text = combo->currentText().toStdString();
      }
      bool consumed = FControl->KeyDown(vk, ShiftOf(ke->modifiers()));
      // Runs for unconsumed keys too, since KeyDown may have changed the text either way.
      if (FSync) FSync();
      return consumed;
    }
    QString text = ke->text();
    // Text longer than one UTF-16 unit bypasses OnKeyPress and goes straight to the widget.
    if (FControl->OnKeyPress && text.size() == 1 && text[0].isPrint()) {
      char32_t c = FControl->OnKeyPress(text[0].unicode());
      if (c == 0) return true;
      // The event still carries the typed character, so a replacement is inserted by hand and the
      // event swallowed. If the handler turned ',' into '.', letting the event through would type
      // the comma.
      if (auto* line = qobject_cast<QLineEdit*>(watched); line && c != static_cast<char32_t>(text[0].unicode())) {
        line->insert(QString(QChar(static_cast<char16_t>(c))));
        FControl->Text = line->text().toStdString();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TEditorControl* FControl;
  std::function<void()> FSync;
};

// textEdited does not fire for setText, so text written back from the state is not reported as a
// user edit. The key forwarder is a child of the line edit and dies with it.
QLineEdit* MakeLineEdit(QWidget* parent, TEditorControl* c) {
  auto* line = new QLineEdit(QString::fromStdString(c->Text), parent);
  line->setReadOnly(c->ReadOnly);
  QObject::connect(line, &QLineEdit::textEdited, line, [c](const QString& t) { c->UserSetText(t.toStdString()); });
  line->installEventFilter(new TKeyForwarder(line, c, [line, c] {
    // setText moves the cursor to the end and clears the selection and undo history, so it is
    // called only when the text differs.
    if (line->text().toStdString() != c->Text) line->setText(QString::fromStdString(c->Text));
  }));
  return line;
}

} // namespace

void TPainterEditorCanvas::FillRect(const TEditRect& r, uint32_t color) {
  FPainter->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(color));
}
void TPainterEditorCanvas::FrameRect(const TEditRect& r, uint32_t color) {
  FPainter->setPen(ToQColor(color));
  // A one-pixel outline covers one pixel more than the size given to drawRect. For a 10-wide
  // rectangle at 0, width 9 paints columns 0 to 9 and stays inside.
  FPainter->drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
}
void TPainterEditorCanvas::TextOut(int x, int y, const std::string& text, uint32_t color) {
  FPainter->setPen(ToQColor(color));
  // drawText expects the baseline while y is the top of the text: y 4 with an ascent of 11 draws
  // at 15.
  FPainter->drawText(QPoint(x, y + FPainter->fontMetrics().ascent()), QString::fromStdString(text));
}
int TPainterEditorCanvas::TextHeight(const std::string&) {
  return FPainter->fontMetrics().height();
}
uint32_t TPainterEditorCanvas::BackgroundColor() {
  return FromQColor(FPalette.color(QPalette::Base));
}
uint32_t TPainterEditorCanvas::WindowTextColor() {
  return FromQColor(FPalette.color(QPalette::WindowText));
}

void RegisterEditorWidgetBuilder(TEditorWidgetBuilder builder) {
  WidgetBuilders().push_back(std::move(builder));
}

TPropertyEditorDelegate::TPropertyEditorDelegate(QAbstractItemView* view, TUndo3D* undo)
    : QStyledItemDelegate(view), FView(view), FUndo(undo) {}

TPropertyEditorDelegate::~TPropertyEditorDelegate() = default;

// The pointer travels through the model as an integer. An index without that data yields 0, hence
// nullptr, which callers must check.
TCustomObjectProperty* TPropertyEditorDelegate::PropertyOf(const QModelIndex& index) {
  return reinterpret_cast<TCustomObjectProperty*>(index.data(PropertyRole).value<quintptr>());
}

// Returning nullptr leaves the cell closed: no property, a read-only one, or no editor class
// registered for its type. Qt declares this method const, which is why the state of the open cell
// is mutable.
QWidget* TPropertyEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                               const QModelIndex& index) const {
  TCustomObjectProperty* prop = PropertyOf(index);
  if (!prop || prop->ReadOnly()) return nullptr;
  TPropertyEditorClass cls = RegisteredPropertyEditors().FindEditor(prop->ClassType());
  if (!cls) return nullptr;
  FEditor = cls->Create(prop, FUndo);
  auto* self = const_cast<TPropertyEditorDelegate*>(this);
  FEditor->PrepareEdit(static_cast<IPropertyEditorHost*>(self), index.row(), index.column());
  FEditor->BeginEdit();
  FIndex = index;
  // Comes after PrepareEdit and BeginEdit, because the widgets are filled from the control state
  // as those calls leave it.
  FWidget = BuildWidget(parent);
  return FWidget;
}

// The first match wins: registered builders, then the material editor, then the colour box, and
// only then the control's Kind. A control that needs special widgets must be caught before the
// switch.
QWidget* TPropertyEditorDelegate::BuildWidget(QWidget* parent) const {
  for (const TEditorWidgetBuilder& build : WidgetBuilders())
    if (QWidget* w = build(*FEditor, parent)) return w;
  TEditorControl* c = FEditor->Control();
  if (auto* material = dynamic_cast<TVTEditorMaterial*>(FEditor.get())) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QLineEdit* line = MakeLineEdit(box, material->EditControl());
    auto* button = new QPushButton("...", box);
    button->setFixedWidth(25);
    QObject::connect(button, &QPushButton::clicked, box, [material, line] {
      material->Button()->UserClick();
      // The click acts on the control state, which the line edit does not watch, so its text is
      // fetched again.
      line->setText(QString::fromStdString(material->EditControl()->Text));
    });
    layout->addWidget(line);
    layout->addWidget(button);
    box->setFocusProxy(line);
    return box;
  }
  if (auto* colors = dynamic_cast<TVTColorBox*>(c)) {
    auto* combo = new QComboBox(parent);
    for (size_t i = 0; i < colors->Items.size(); ++i) {
      QPixmap swatch(12, 12);
      // clDefaultColor is a marker rather than a paintable colour; its swatch is white.
      swatch.fill(ToQColor(colors->ItemColors[i] == clDefaultColor ? 0xFFFFFF : colors->ItemColors[i]));
      combo->addItem(QIcon(swatch), QString::fromStdString(colors->Items[i]));
    }
    combo->setCurrentIndex(colors->ItemIndex);
    QObject::connect(combo, &QComboBox::activated, combo, [colors, combo](int i) {
      // By now the combo already shows the new row, so a refused choice is put back to the state's
      // index. activated fires only for user choices, so this does not call the handler again.
      if (!colors->UserChooseItem(i, true)) combo->setCurrentIndex(colors->ItemIndex);
    });
    combo->installEventFilter(new TKeyForwarder(combo, c, nullptr));
    return combo;
  }
  switch (c->Kind) {
  case TEditorControlKind::ComboBox: {
    auto* combo = new QComboBox(parent);
    combo->setEditable(c->Editable);
    for (const std::string& item : c->Items)
      combo->addItem(QString::fromStdString(item));
    combo->setCurrentIndex(c->ItemIndex);
    if (c->Editable) {
      combo->setCurrentText(QString::fromStdString(c->Text));
      // Completion would extend the typed text, and the extended text would end up in the control
      // state through editTextChanged.
      combo->setCompleter(nullptr);
      QObject::connect(combo, &QComboBox::editTextChanged, combo, [c](const QString& t) { c->Text = t.toStdString(); });
    }
    combo->setMaxVisibleItems(c->DropDownCount);
    QObject::connect(combo, &QComboBox::activated, combo, [c](int i) { c->UserSelect(i); });
    combo->installEventFilter(new TKeyForwarder(combo, c, nullptr));
    return combo;
  }
  case TEditorControlKind::SpinEdit: {
    auto* spin = new QSpinBox(parent);
    // The range must be set before the value: with the default 0 to 99, a position of 150 would be
    // clamped to 99.
    spin->setRange(INT32_MIN, INT32_MAX);
    spin->setValue(c->Position);
    // Connected after setValue, so opening the cell does not count as an edit.
    QObject::connect(spin, &QSpinBox::valueChanged, spin, [c](int v) { c->UserSetText(std::to_string(v)); });
    spin->installEventFilter(new TKeyForwarder(spin, c, nullptr));
    return spin;
  }
  case TEditorControlKind::Panel: {
    // The cast is unchecked, so a control of kind Panel that gets this far must belong to a
    // TVTEditorFloat. Another editor using a panel needs its own builder or an earlier case.
    auto* fl = static_cast<TVTEditorFloat*>(FEditor.get());
    auto* panel = new QWidget(parent);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    QLineEdit* line = MakeLineEdit(panel, fl->Edit());
    line->setFixedWidth(fl->Edit()->AlignLeftWidth);
    auto* slider = new QSlider(Qt::Horizontal, panel);
    slider->setRange(fl->Track()->Min, fl->Track()->Max);
    slider->setValue(fl->Track()->Position);
    // The slider drives the track state, and the line edit then shows the text the editor holds
    // after that move.
    QObject::connect(slider, &QSlider::valueChanged, slider, [fl, line](int v) {
      fl->Track()->UserSetPosition(v);
      line->setText(QString::fromStdString(fl->Edit()->Text));
    });
    layout->addWidget(line);
    layout->addWidget(slider);
    panel->setFocusProxy(line);
    return panel;
  }
  default: return MakeLineEdit(parent, c);
  }
}

void TPropertyEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                   const QModelIndex&) const {
  editor->setGeometry(option.rect);
  if (FEditor) {
    const QRect& r = option.rect;
    // TEditRect takes exclusive right and bottom edges, while QRect::right() is one less: left 10
    // and width 100 give 110 here, not 109.
    FEditor->SetBounds({r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
  }
}

// The state is cleared only for the widget of the open cell, so destroying any other widget leaves
// the current editor alone. EndEdit must run before the editor is freed, and clearing FWidget
// makes a key still posted by PostKeyDown do nothing.
void TPropertyEditorDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  if (editor == FWidget) {
    if (FEditor) FEditor->EndEdit();
    FWidget = nullptr;
    FEditor.reset();
    FIndex = QPersistentModelIndex();
  }
  QStyledItemDelegate::destroyEditor(editor, index);
}

void TPropertyEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  TCustomObjectProperty* prop = PropertyOf(index);
  TPropertyEditorClass cls = prop ? RegisteredPropertyEditors().FindEditor(prop->ClassType()) : nullptr;
  if (!prop) return QStyledItemDelegate::paint(painter, option, index);
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  // Without a registered class the property's value is still shown, as plain text.
  opt.text = QString::fromStdString(cls ? cls->GetItemText(*prop) : PropValueText(prop->Value()));
  QStyledItemDelegate::paint(painter, opt, QModelIndex());
  if (cls) {
    TPainterEditorCanvas canvas(painter, option.palette);
    const QRect& r = option.rect;
    // Drawn after the base class, so the editor class paints over the normal cell.
    cls->DrawItem(canvas, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}, *prop);
  }
}

// Closing the cell frees the editor, whose own key handling may be what calls this, so the work is
// posted to the event loop. The captured widget is compared with FWidget there, and the key is
// dropped if its cell has closed or another has opened.
void TPropertyEditorDelegate::PostKeyDown(int key) {
  QWidget* widget = FWidget;
  QTimer::singleShot(0, FView, [this, widget, key] {
    if (!widget || widget != FWidget) return;
    // Copied first, because closing the cell clears FIndex.
    QModelIndex current = FIndex;
    emit closeEditor(widget, key == VK_ESCAPE ? RevertModelCache : NoHint);
    if (key == VK_UP || key == VK_DOWN) {
      // Up from row 5 selects row 4. Up from row 0 asks for row -1, which is invalid, and the
      // selection stays.
      QModelIndex next = current.sibling(current.row() + (key == VK_UP ? -1 : 1), current.column());
      if (next.isValid()) FView->setCurrentIndex(next);
    }
  });
}

void TPropertyEditorDelegate::FocusGrid() {
  if (FView) FView->setFocus();
}

// The row number is ignored; the open cell is repainted, and nothing happens when none is open.
void TPropertyEditorDelegate::InvalidateRow(int) {
  if (FView && FIndex.isValid()) FView->update(FIndex);
}

} // namespace orv
