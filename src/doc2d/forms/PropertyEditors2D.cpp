/*
 * Supplies the grid editors for 2D properties: name lists for spline and hatch types, an editor
 * for spline points, and a line type list that shows pictures. Each editor has one constant info
 * object, which registration ties to a property class and which can also supply the text or
 * picture of the value cell. For line types the editor prepares a TEditorControl,
 * BuildLineTypeWidget puts a Qt combo box in front of it, and choices and grid keys travel from
 * the box back to the control, whose change handler writes the property.
 */
#include "doc2d/forms/PropertyEditors2D.h"

#include <array>

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "base/Draw2DState.h"
#include "base/Localization.h"
#include "doc2d/PropertyClasses2D.Drawing.h"
#include "draw2d/forms/LineTypeLists.h"
#include "draw2d/gprdat.Helpers.h"
#include "draw2d/gprdat.h"
#include "view3d/PropertyEditors3D.h"
#include "view3d/forms/PropertyEditorDelegate.h"

namespace orv {

namespace {

// The position in this table is the property's value, so reordering the names would relabel
// existing values: value 3 shows the fourth name.
const std::array<const char*, 5> kSplineTypes{"Интерполир.", "Сглажив.", "Напряженный", "Кривая Безье", "В-сплайн"};

// Asked before PropToInt, so that a null, empty or text value leaves the cell blank, or the list
// without a selection, instead of being converted to a number.
bool HasValue(const TPropValue& v) {
  return !PropIsNull(v) && !PropIsEmpty(v) && !std::holds_alternative<std::string>(v);
}

// A list editor class whose value cell shows the item of the value.
template <class E> class TListEditorClass : public TEditorClassOf<E> {
public:
  TListEditorClass(const char* name, std::string (*text)(int)) : TEditorClassOf<E>(name), FText(text) {}
  std::string GetItemText(const TCustomObjectProperty& prop) const override {
    TPropValue v = prop.Value();
    if (!HasValue(v)) return std::string();
    return FText(PropToInt(v));
  }

private:
  std::string (*FText)(int);
};

// The value cell of the line type: the picture of the common line type.
class TLineTypeEditorClass : public TEditorClassOf<TVTEditorLineType> {
public:
  using TEditorClassOf::TEditorClassOf;
  void DrawItem(IEditorCanvas& canvas, const TEditRect& r, const TCustomObjectProperty& prop) const override {
    TPropValue v = prop.Value();
    if (!HasValue(v)) return;
    // PaintLineTypeItem needs a QPainter, so on a canvas of another kind, or one without a
    // painter, the cell stays undrawn.
    auto* qt = dynamic_cast<TPainterEditorCanvas*>(&canvas);
    if (!qt || !qt->Painter()) return;
    QPainter& p = *qt->Painter();
    p.save();
    p.setBrush(QColor(Qt::white));
    PaintLineTypeItem(p, PropToInt(v), QRect(r.Left, r.Top, r.Width(), r.Height()), false);
    p.restore();
  }
};

// The ClassInfo references and the editor registry refer to these objects themselves, so they must
// live as long as the program runs.
const TListEditorClass<TVTEditorSplineType> kSplineTypeEditor{"TVTEditorSplineType", GetSplineTypeText};
const TEditorClassOf<TVTEditorSplinePoint> kSplinePointEditor{"TVTEditorSplinePoint"};
const TListEditorClass<TVTEditorShtrihType> kShtrihTypeEditor{"TVTEditorShtrihType", GetShtrihTypeText};
const TLineTypeEditorClass kLineTypeEditor{"TVTEditorLineType"};

// Hands the grid keys of the line-type list to its control.
class TLineTypeKeys : public QObject {
public:
  // The box is the parent, so the filter is deleted together with it. The control is not owned and
  // must stay alive while the box can receive keys.
  TLineTypeKeys(QComboBox* box, TEditorControl* control) : QObject(box), FBox(box), FControl(control) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    int key = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: key = VK_RETURN; break;
    case Qt::Key_Escape: key = VK_ESCAPE; break;
    case Qt::Key_Up: key = VK_UP; break;
    case Qt::Key_Down: key = VK_DOWN; break;
    // Keys outside this set keep their normal combo box handling.
    default: return QObject::eventFilter(watched, event);
    }
    TShiftState shift;
    const Qt::KeyboardModifiers m = static_cast<QKeyEvent*>(event)->modifiers();
    if (m & Qt::ShiftModifier) shift.Include(ssShift);
    if (m & Qt::ControlModifier) shift.Include(ssCtrl);
    if (m & Qt::AltModifier) shift.Include(ssAlt);
    // Box and control each have their own index. The control takes over the box's one before its
    // key handler runs, so that the handler works with the line shown on screen.
    FControl->ItemIndex = FBox->currentIndex();
    // True swallows the key; false lets the combo box handle it, for example to move the selection
    // with an arrow.
    return FControl->KeyDown(key, shift);
  }

private:
  QComboBox* FBox;
  TEditorControl* FControl;
};

} // namespace

// ---------------------------------------------------------------------------
// Texts

std::string GetSplineTypeText(int index) {
  // With five names, indexes 0 to 4 give a text; -1 and 5 give an empty string.
  if (index < 0 || index >= static_cast<int>(kSplineTypes.size())) return std::string();
  return TranslateStr(kSplineTypes[static_cast<size_t>(index)]);
}

// Appends without clearing: items already in the vector stay in front, and the names then no
// longer start at index 0.
void FillSplineTypeItems(std::vector<std::string>& items) {
  for (int i = 0; i < static_cast<int>(kSplineTypes.size()); ++i)
    items.push_back(GetSplineTypeText(i));
}

std::string GetShtrihTypeText(int index) {
  std::array<std::string, 9> names;
  // The array has its size of 9 before it is filled, so a bad index returns without fetching the
  // names.
  if (index < 0 || index >= static_cast<int>(names.size())) return std::string();
  GetHatchMaterialNames(names);
  return names[static_cast<size_t>(index)];
}

void FillShtrihTypeItems(std::vector<std::string>& items) {
  std::array<std::string, 9> names;
  GetHatchMaterialNames(names);
  items.insert(items.end(), names.begin(), names.end());
}

const TPropertyEditorClassInfo& TVTEditorSplineType::ClassInfo = kSplineTypeEditor;
const TPropertyEditorClassInfo& TVTEditorSplinePoint::ClassInfo = kSplinePointEditor;
const TPropertyEditorClassInfo& TVTEditorShtrihType::ClassInfo = kShtrihTypeEditor;
const TPropertyEditorClassInfo& TVTEditorLineType::ClassInfo = kLineTypeEditor;

// ---------------------------------------------------------------------------
// TVTEditorLineType

void TVTEditorLineType::CreateControl() {
  FControl = std::make_unique<TEditorControl>(TEditorControlKind::ComboBox);
  // FControl owns the control; FComboBox is a second, plain pointer to it and is valid just as
  // long.
  FComboBox = FControl.get();
  FComboBox->OwnerDraw = true;
  FComboBox->ItemHeight = ItemHeightTL();
  FComboBox->DropDownCount = 10;
  FComboBox->OnKeyDown = [this](int key, TShiftState shift) { return HandleKey(key, shift); };
}

void TVTEditorLineType::InitControl() {
  InitSpisok10(FComboBox->Items);
  // Stays -1 unless the property holds a number inside the list, so a missing or out-of-range
  // value shows no line type rather than a wrong one.
  FComboBox->ItemIndex = -1;
  TPropValue v = FProperty->Value();
  if (HasValue(v)) {
    const int i = PropToInt(v);
    if (i >= 0 && i < static_cast<int>(FComboBox->Items.size())) FComboBox->ItemIndex = i;
  }
  // Connected after the setup, so filling a fresh control and setting its start index does not
  // write the property back.
  FComboBox->OnChange = [this] { AcceptValue(); };
}

void TVTEditorLineType::AcceptValue() {
  // Without a selection (the elements' line types disagree and none was
  // chosen) there is no line type to write.
  if (FComboBox->ItemIndex < 0) return;
  FProperty->SetValue(TPropValue{static_cast<int32_t>(FComboBox->ItemIndex)});
}

// ---------------------------------------------------------------------------
// The line-type list widget

void PaintLineTypeItem(QPainter& painter, int i, const QRect& rect, bool focused) {
  DrawItemTLColor(painter, i, rect, Draw2D().LineTypeColors, false, focused);
}

TLineTypeComboBox::TLineTypeComboBox(QWidget* parent) : QComboBox(parent) {
  InitLineTypeCombo(this, false);
}

// CC_ComboBox draws the frame and the arrow but no label; the picture of the current line type
// goes into the edit field in its place. Without a selection the field stays empty.
void TLineTypeComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  if (currentIndex() < 0) return;
  p.save();
  p.setBrush(opt.palette.base());
  PaintLineTypeItem(p, currentIndex(), field, false);
  p.restore();
}

// Returns nullptr for an editor of another class, and for a line type editor whose CreateControl
// has not run yet.
QWidget* BuildLineTypeWidget(TVTPropertyEditor& editor, QWidget* parent) {
  auto* lineType = dynamic_cast<TVTEditorLineType*>(&editor);
  if (!lineType || !lineType->ComboBox()) return nullptr;
  TEditorControl* c = lineType->ComboBox();
  auto* box = new TLineTypeComboBox(parent);
  box->setMaxVisibleItems(c->DropDownCount);
  box->setCurrentIndex(c->ItemIndex);
  // activated is emitted for the user's choices, not for setCurrentIndex, so the start index above
  // does not come back as a selection. The lambda keeps a plain pointer, so the control must
  // outlive the box's signals.
  QObject::connect(box, &QComboBox::activated, box, [c](int i) { c->UserSelect(i); });
  box->installEventFilter(new TLineTypeKeys(box, c));
  return box;
}

// ---------------------------------------------------------------------------
// Registration

void RegisterPropertyEditors2D(TRegisteredEditorsList& list) {
  list.RegisterEditor(&Obj2DSplineTypePropertyClass, &kSplineTypeEditor);
  list.RegisterEditor(&Obj2DSplinePointPropertyClass, &kSplinePointEditor);
  list.RegisterEditor(&Obj2DShtrihTypePropertyClass, &kShtrihTypeEditor);
  list.RegisterEditor(&Obj2DLineTypePropertyClass, &kLineTypeEditor);
  list.RegisterEditor(&Obj2DColorPropertyClass, &TVTEditorColor::ClassInfo);
}

void RegisterPropertyEditors2D() {
  // The initialiser of a local static runs once, even with several threads, so repeated calls
  // register nothing twice. The property classes are registered ahead of the editors tied to them.
  static const bool registered = [] {
    RegisterPropertyClasses2DDrawing();
    RegisterPropertyEditors2D(RegisteredPropertyEditors());
    RegisterEditorWidgetBuilder(BuildLineTypeWidget);
    return true;
  }();
  (void)registered;
}

} // namespace orv
