/*
 * Moves a drawer definition between a library item and the controls of the page for its kind.
 * InitBoxes has to run first, since it builds the tabs and the adapters that CurrentAdapter
 * searches by the item's dynamic type. Loading copies the item and fills the controls from the
 * copy; applying reads the controls into that copy and assigns it back once no error is listed.
 * The number readers report through an error list that the adapter points to only while an apply
 * runs.
 */
#include "boxes/forms/FrameBoxParams.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/FiltrKlawChisla.h"
#include "base/Localization.h"
#include "base/NumberText.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/forms/BoxKernel.h"
#include "boxes/forms/BoxStringGrid.h"
#include "boxes/forms/FrameBoxGuideRails.h"
#include "boxes/forms/FrameBoxParamsBoard.h"
#include "boxes/forms/FrameBoxParamsKorob.h"
#include "boxes/forms/FrameBoxParamsStandart.h"
#include "boxes/forms/FrameBoxParamsSys.h"
#include <typeinfo>

namespace orv {

namespace {

// The frame drawn over a fastener grid's client area (its viewport) while
// its adapter edits fasteners.
class TFastGridMark : public QWidget {
public:
  // The mark is a child of the viewport, so it lies over the cells and Qt frees it with the grid.
  // It takes no mouse events, which lets clicks reach the cells beneath.
  TFastGridMark(TStringGrid* grid, const TBoxesFrameAdapter* adapter) : QWidget(grid->viewport()), FAdapter(adapter) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setObjectName("FastGridMark");
    setGeometry(parentWidget()->rect());
    parentWidget()->installEventFilter(this);
    raise();
  }

protected:
  // No layout manages the mark, so Qt would leave its size alone when the viewport grows; it
  // watches the viewport and copies its rectangle. The result is false so that the viewport still
  // handles the event itself.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
      setGeometry(static_cast<QWidget*>(watched)->rect());
      raise();
    }
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    // The mode is asked at paint time, so a change of mode becomes visible only once the viewport
    // is repainted.
    if (!FAdapter->IsEnabledFastener()) return;
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    QPen pen(QColor(0, 255, 255));
    pen.setWidth(2);
    p.setPen(pen);
    const TBoxMarkRect r = BoxFastGridMarkRect(width(), height());
    // QRect counts its second corner as inside, hence the 1 taken off: a 200 by 100 viewport gives
    // the mark 1, 1, 199, 95 and the corners (1, 1) and (198, 94).
    p.drawRect(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
  }

private:
  const TBoxesFrameAdapter* FAdapter;
};

// The cell editors of a grid get the number key filter.
class TNumberCellDelegate : public QStyledItemDelegate {
public:
  TNumberCellDelegate(TBoxNumberKeyFilter* filter, QObject* parent) : QStyledItemDelegate(parent), FFilter(filter) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Views create an editor when a cell is opened, so the filter has to be attached here for
    // every new one and cannot be attached once in advance.
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && FFilter) edit->installEventFilter(FFilter);
    return editor;
  }

private:
  // The delegate belongs to the grid and the filter to another owner; the guarded pointer turns
  // null if the filter is destroyed first.
  QPointer<TBoxNumberKeyFilter> FFilter;
};

// A control the enabling walk treats as one piece.
bool IsCompositeControl(const QWidget* w) {
  return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLabel*>(w);
}

} // namespace

// ---- key filter and colours ----

void TBoxNumberKeyFilter::Attach(QLineEdit* edit) {
  if (edit) edit->installEventFilter(this);
}

void TBoxNumberKeyFilter::Attach(TStringGrid* grid) {
  // setItemDelegate does not take ownership, so the grid is also given as the parent that frees
  // the delegate.
  if (grid) grid->setItemDelegate(new TNumberCellDelegate(this, grid));
}

// Returning true swallows the key and false lets the control handle it. Only key presses are
// examined, so text pasted from a context menu does not pass through here and the readers must
// still parse what they find.
bool TBoxNumberKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  const QString text = key->text();
  if (text.size() != 1 || !text[0].isPrint()) return false; // navigation, editing and control keys
  const char32_t typed = text[0].unicode();
  const char32_t result = FiltrKlaw(typed, true, true);
  if (result == 0) return true;
  if (result != typed) {
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
      // The replacement goes in at the cursor and overwrites a selection, as typing would; the
      // original key is then swallowed so that it does not appear as well.
      edit->insert(QString(QChar(static_cast<char16_t>(result))));
      return true;
    }
  }
  return false;
}

void SetBoxEditColor(QLineEdit* edit, uint32_t color) {
  if (!edit) return;
  if (color == clAqua) {
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Base, QColor(0, 255, 255));
    edit->setPalette(pal);
  } else {
    // A default palette carries no colours of its own, so the edit goes back to inheriting them,
    // which also undoes an earlier clAqua.
    edit->setPalette(QPalette());
  }
  // The colour is kept as a property because the palette cannot give clWindow back; BoxEditColor
  // reads this and takes an edit without it as clWindow.
  edit->setProperty("BoxColor", static_cast<uint>(color));
}

uint32_t BoxEditColor(const QLineEdit* edit) {
  if (!edit) return clWindow;
  const QVariant v = edit->property("BoxColor");
  return v.isValid() ? v.toUInt() : clWindow;
}

// ---- the adapter base ----

TBoxesFrameAdapter::TBoxesFrameAdapter() = default;
// Frees the copy only. The frames are Qt widgets that go with their parents, and the library item
// is not owned.
TBoxesFrameAdapter::~TBoxesFrameAdapter() = default;

void TBoxesFrameAdapter::ThrowInvalidCast() {
  throw std::bad_cast();
}

// Runs after the constructor because it calls virtual operations of the kind, which a base
// constructor could not reach. The order matters: InitFrame and GetRailsParent both work on
// FFrame, and the fastener grids exist only once the guide-rail frame does.
void TBoxesFrameAdapter::Construct(QWidget* parent) {
  FEnabledBox = true;
  FFrame = CreateFrame(parent);
  FFrame->setObjectName(QString::fromStdString("BoxFrame" + GetFrameClassName()));
  if (parent) {
    if (!parent->layout()) {
      auto* l = new QVBoxLayout(parent);
      l->setContentsMargins(0, 0, 0, 0);
    }
    parent->layout()->addWidget(FFrame);
  }
  InitFrame();
  QWidget* railsParent = GetRailsParent();
  FFrameBoxesGuideRails = new TFrmBoxGuideRails(railsParent);
  FFrameBoxesGuideRails->setObjectName(QString::fromStdString("FrameBoxesGuideRails" + GetFrameClassName()));
  if (railsParent) {
    // A kind may have given this page a layout already; a widget can hold only one, so a new one
    // is made just for a page without.
    if (!railsParent->layout()) {
      auto* l = new QVBoxLayout(railsParent);
      l->setContentsMargins(0, 0, 0, 0);
    }
    railsParent->layout()->addWidget(FFrameBoxesGuideRails);
  }
  ConnectFastGrid(FFrameBoxesGuideRails->StringGridRailNicheFast);
  ConnectFastGrid(FFrameBoxesGuideRails->StringGridRailBoxFast);
  LoadFixedImages();
  FEnabledFastener = false;
}

bool TBoxesFrameAdapter::IsControlExcluded(const QWidget*) const {
  return false;
}

void TBoxesFrameAdapter::LoadFrameParams() {
  FFrameBoxesGuideRails->LoadParams(FParams.get(), FEnabledBox);
}

void TBoxesFrameAdapter::SaveFrameParams(std::vector<std::string>& errorList) {
  FFrameBoxesGuideRails->SaveParams(&errorList);
}

void TBoxesFrameAdapter::UpdateControls() {}

void TBoxesFrameAdapter::SetEnabledBox(bool value) {
  // Repeating the value in force does nothing, so a caller that needs a refresh regardless must
  // call UpdateControls itself, as LoadBoxParams does.
  if (value == FEnabledBox) return;
  FEnabledBox = value;
  FFrameBoxesGuideRails->SetReadOnlyControls(!value);
  UpdateControls();
}

// Null drops the old copy and returns with the controls untouched. Otherwise the controls are
// filled while the previous enabled state is still in force, and SetEnabledBox comes last to
// switch it; when the state changes, UpdateControls therefore runs twice.
void TBoxesFrameAdapter::LoadBoxParams(TBoxParamsCustom* params, bool enabledBox) {
  FParamsAddr = params;
  FParams.reset();
  FParams = params ? params->MakeCopy() : nullptr;
  if (!FParams) return;
  LoadFixedImages();
  LoadFrameParams();
  UpdateControls();
  SetEnabledBox(enabledBox);
}

void TBoxesFrameAdapter::EnabledFastener() {
  // The flag is set before the viewports are updated below, because the marks read it when they
  // repaint.
  FEnabledFastener = true;
  FFrameBoxesGuideRails->EnabledFastener();
  TBoxKernel::EnableControlAndParent(FFrameBoxesGuideRails);
  for (QTableWidget* grid : FFrame->findChildren<QTableWidget*>())
    grid->viewport()->update();
}

// The list must arrive empty, since a line already in it blocks the assignment too. A failed apply
// leaves the library item as it was, but the copy has by then taken the values read, including the
// 0 given for text that does not parse.
bool TBoxesFrameAdapter::ApplyBoxParams(std::vector<std::string>& errorList) {
  if (!FParams) return false;
  FErrorList = &errorList;
  SaveFrameParams(errorList);
  // Cleared at once because the list belongs to the caller and may not outlive this call.
  FErrorList = nullptr;
  if (!errorList.empty()) return false;
  if (FParamsAddr) FParamsAddr->Assign(*FParams);
  return true;
}

namespace {

// The caption of the label that names the edit (its buddy), without the
// mnemonic marks; empty when none does.
std::string EditCaption(const QLineEdit* edit) {
  const QWidget* parent = edit->parentWidget();
  if (!parent) return {};
  // The whole subtree of the edit's parent is searched and the first label with this buddy wins; a
  // label reading "&Width " gives "Width".
  for (const QLabel* label : parent->findChildren<QLabel*>())
    if (label->buddy() == edit) return label->text().remove('&').trimmed().toStdString();
  return {};
}

} // namespace

// With the limits 0 and 99999, "100000" parses but is too large: the edit turns clAqua, the range
// is listed and 100000 is still returned. Callers store the result without checking it, so the
// listed error is what keeps it out of the library item.
double TBoxesFrameAdapter::ReadEditFloat(QLineEdit* edit) {
  double value = 0;
  const bool number = edit && BoxStrToFloat(edit->text().toStdString(), value);
  if (number && value >= BoxNumberMin && value <= BoxNumberMax) {
    SetBoxEditColor(edit, clWindow);
    return value;
  }
  SetBoxEditColor(edit, clAqua);
  TBoxKernel::SetFocusControl(edit);
  if (!number) {
    if (FErrorList) FErrorList->push_back(TranslateStr("Некорректный ввод параметров"));
    return 0;
  }
  if (FErrorList) {
    const std::string caption = edit ? EditCaption(edit) : std::string();
    const std::string low = ChisloToStr(BoxNumberMin), high = ChisloToStr(BoxNumberMax);
    FErrorList->push_back(caption.empty()
                              ? TranslateFmt("Значение должно быть от %s до %s", {low, high})
                              : TranslateFmt("Значение \"%s\" должно быть от %s до %s", {caption, low, high}));
  }
  return value;
}

double TBoxesFrameAdapter::ReadGridFloat(TStringGrid* grid, int col, int row) {
  double value = 0;
  // A cell is accepted as soon as it parses; the range of the edits is not applied, so -5 comes
  // back as -5.
  if (grid && BoxStrToFloat(grid->Cell(col, row), value)) return value;
  TBoxKernel::SetFocusControl(grid);
  if (FErrorList) FErrorList->push_back(TranslateStr("Некорректный ввод параметров"));
  return 0;
}

void TBoxesFrameAdapter::EnableControls(QWidget* control, bool value) {
  if (!control) return;
  std::vector<QWidget*> children;
  // Taking the pages instead of the direct children leaves out the tab bar, so the user can still
  // switch pages of a disabled tab widget passed in here.
  if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
    for (int i = 0; i < tabs->count(); ++i)
      children.push_back(tabs->widget(i));
  } else {
    for (QObject* o : control->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) children.push_back(w);
  }
  for (QWidget* child : children) {
    if (IsControlExcluded(child)) continue;
    if (!IsCompositeControl(child)) EnableControls(child, value);
    // Qt remembers an explicit disable on each widget, so enabling a parent alone would not bring
    // back children disabled earlier; every level is set.
    child->setEnabled(value);
  }
}

void TBoxesFrameAdapter::ConnectFastGrid(TStringGrid* grid) {
  if (!grid) return;
  // A second call for the same grid finds the mark by its object name and adds nothing.
  if (grid->viewport()->findChild<QWidget*>("FastGridMark", Qt::FindDirectChildrenOnly)) return;
  new TFastGridMark(grid, this);
}

// ---- the frame of a kind without its own page ----

TFrmBoxParamsRailsOnly::TFrmBoxParamsRailsOnly(QWidget* parent) : QWidget(parent) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  l->addWidget(PageControl);
  TabSheetRails = new QWidget;
  TabSheetRails->setObjectName("TabSheetRails");
  PageControl->addTab(TabSheetRails, QString::fromStdString(TranslateStr("Рассверловка боковин")));
}

namespace {

struct TSysTraits {
  static const char* ClassName() { return "TBoxesFrameAdapterSys"; }
  static const char* FrameClassName() { return "TFrmBoxParamsSys"; }
  static std::string TabName() { return TranslateStr("Система Box"); }
};
struct TBoardTraits {
  static const char* ClassName() { return "TBoxesFrameAdapterBoard"; }
  static const char* FrameClassName() { return "TFrmBoxParamsBoard"; }
  static std::string TabName() { return TranslateStr("Выдвижная полка"); }
};
struct TKorobTraits {
  static const char* ClassName() { return "TBoxesFrameAdapterKorob"; }
  static const char* FrameClassName() { return "TFrmBoxParamsKorob"; }
  static std::string TabName() { return TranslateStr("Короб"); }
};

} // namespace

// ---- the page control ----

std::vector<TBoxesFrameAdapterClass> TFrmBoxParams::AdapterClasses() {
  // The order of rows is also the search order of CurrentAdapter, so an item that fits two kinds
  // goes to the earlier one.
  return {
      TBoxesFrameAdapterClass::Of<TBoxesFrameAdapterSys>(),
      TBoxesFrameAdapterClass::Of<TBoxesFrameAdapterStandart>(),
      TBoxesFrameAdapterClass::Of<TBoxesFrameAdapterBoard>(),
      TBoxesFrameAdapterClass::Of<TBoxesFrameAdapterKorob>(),
  };
}

TFrmBoxParams::TFrmBoxParams(QWidget* parent) : QTabWidget(parent) {}

TFrmBoxParams::~TFrmBoxParams() {
  FAdapterList.clear();
}

void TFrmBoxParams::InitBoxes() {
  if (!FAdapterList.empty()) return;
  for (const TBoxesFrameAdapterClass& kind : AdapterClasses()) {
    // A page that does not fit the window scrolls: its controls keep the
    // sizes they need.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QString::fromStdString("Scroll" + kind.ClassName));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* sheet = new QWidget(scroll);
    sheet->setObjectName(QString::fromStdString("Tab" + kind.ClassName));
    scroll->setWidget(sheet);
    addTab(scroll, QString::fromStdString(kind.GetTabName()));
    // Tab, adapter and sheet are added in the same pass, so one index addresses all three;
    // LoadBoxParams relies on this when it turns an adapter's position into a tab index.
    FAdapterList.push_back(kind.Create(sheet));
    FTabSheets.push_back(sheet);
  }
  // While no item is set there is no current adapter, and this call then hides all the tabs.
  SetEnabledBox(false);
}

TBoxesFrameAdapter* TFrmBoxParams::CurrentAdapter() const {
  if (!FParamsAddr) return nullptr;
  for (const auto& adapter : FAdapterList)
    if (adapter->IsBoxParamsClass(FParamsAddr)) return adapter.get();
  return nullptr;
}

void TFrmBoxParams::LoadBoxParams(TBoxParamsCustom* params, bool readOnly) {
  FParamsAddr = params;
  TBoxesFrameAdapter* adapter = CurrentAdapter();
  // A null item or one of an unlisted kind has no adapter, so SetEnabledBox falls through to
  // hiding the tabs.
  if (!adapter) {
    SetEnabledBox(false);
    return;
  }
  adapter->LoadBoxParams(params, !readOnly);
  int index = -1;
  for (size_t i = 0; i < FAdapterList.size(); ++i)
    if (FAdapterList[i].get() == adapter) index = static_cast<int>(i);
  // The wanted tab is shown and made current before the others are hidden; hiding the current tab
  // first would make Qt move to another page.
  setTabVisible(index, true);
  setCurrentIndex(index);
  for (int i = 0; i < count(); ++i)
    if (i != index) setTabVisible(i, false);
}

bool TFrmBoxParams::ApplyBoxParams(std::vector<std::string>& errorList) {
  TBoxesFrameAdapter* adapter = CurrentAdapter();
  return adapter && adapter->ApplyBoxParams(errorList);
}

bool TFrmBoxParams::EnabledBox() const {
  TBoxesFrameAdapter* adapter = CurrentAdapter();
  return adapter && adapter->EnabledBox();
}

// Without a current adapter the value is ignored: even true hides the tabs.
void TFrmBoxParams::SetEnabledBox(bool value) {
  if (TBoxesFrameAdapter* adapter = CurrentAdapter()) {
    adapter->SetEnabledBox(value);
    return;
  }
  for (int i = 0; i < count(); ++i)
    setTabVisible(i, false);
}

void TFrmBoxParams::EnabledFastener() {
  if (TBoxesFrameAdapter* adapter = CurrentAdapter()) adapter->EnabledFastener();
}

TBoxParamsCustom* TFrmBoxParams::Params() const {
  TBoxesFrameAdapter* adapter = CurrentAdapter();
  return adapter ? adapter->ParamsCustom() : nullptr;
}

} // namespace orv
