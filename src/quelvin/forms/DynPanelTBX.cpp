/*
 * Builds a parameter toolbar and its popup menu from controls that callers reach through the IDyn
 * interfaces. Each Add method creates an item, hands it to FControls, which owns it, and for
 * toolbar items records its actions in FItems, whose order decides the shortcut numbers. User
 * input arrives as Qt signals, is checked by the item and reported through its change handlers.
 * Changes to an item's state end in ItemsChanged, which rebuilds the hints unless BeginUpdate
 * holds it back. Key commands pass a snapshot from RuleItems to the rule functions and act on the
 * item they choose.
 */
#include "quelvin/forms/DynPanelTBX.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/FormulaEval.h"
#include "base/MaterialDB.h"

namespace orv::quelvin {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

std::string S(const QString& s) {
  return s.toStdString();
}

// The locale's decimal point, when it is a single ASCII character, otherwise a full stop. Showing
// and reading numbers both use it, so a shown value can be typed back in the same form.
char DecimalPoint() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point[0].unicode() < 128 ? static_cast<char>(point[0].unicode()) : '.';
}

// Calls a handler on Delete or Enter pressed in a widget (the key still
// goes on to the widget).
class TKeyWatch : public QObject {
public:
  TKeyWatch(QObject* parent, int key, std::function<void()> pressed)
      : QObject(parent), FKey(key), FPressed(std::move(pressed)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter; a watch for the
      // first answers to both.
      if (key == FKey || (FKey == Qt::Key_Return && key == Qt::Key_Enter)) FPressed();
    }
    return QObject::eventFilter(watched, e);
  }

private:
  int FKey;
  std::function<void()> FPressed;
};

// The frame around the field typing goes to: a child of the field that
// follows its size, paints the palette's highlight colour and lets the
// mouse through.
class THighlightFrame : public QWidget {
public:
  explicit THighlightFrame(QWidget* field) : QWidget(field) {
    setObjectName("HighlightFrame");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The frame watches its own parent, so the filter ends with the field and needs no separate
    // removal.
    field->installEventFilter(this);
    setGeometry(field->rect());
    show();
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Resize) setGeometry(static_cast<QWidget*>(watched)->rect());
    return QWidget::eventFilter(watched, e);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Highlight));
    p.setBrush(Qt::NoBrush);
    // An outline is drawn one pixel past the rectangle's width and height. For a field 80 wide the
    // adjusted width is 79, which paints columns 0 to 79 and keeps the right edge visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

} // namespace

// ---------------------------------------------------------------------------
// The items

// What every item keeps. The panel owns its items; an item refers to its
// panel without owning it.
class TDynTBXControl {
public:
  explicit TDynTBXControl(TDynTBXParameters* panel) : FPanel(panel) {}
  virtual ~TDynTBXControl() = default;
  // The same object seen as the interface that callers hold. Lookups and removal compare this
  // pointer, since the panel itself stores items by this base class.
  virtual IDynControl* Intf() = 0;
  // The toolbar or menu item the control stands for.
  virtual QAction* MainAction() const = 0;
  virtual QLabel* Label() const { return nullptr; }
  virtual QLineEdit* Edit() const { return nullptr; }
  virtual QComboBox* Combo() const { return nullptr; }
  virtual bool IsNumber() const { return false; }
  virtual bool IsFixed() const { return false; }
  virtual void ClearFixed() {}
  virtual void ShowHint(const std::string& key) = 0;
  // -1 marks a toolbar item; zero or more is the group of a popup menu item. Activate and
  // ItemsChanged tell the two kinds apart by it.
  virtual int32_t MenuGroup() const { return -1; }
  virtual void OnTriggered() {}

  bool Visible = true;
  bool AutoFocus = false;
  std::string ShortCut;
  std::string Hint;
  std::string Caption;
  int32_t Tag = 0;
  // Stays 0 for toolbar items. RemoveItem takes any other value as a sign that the popup menu has
  // to be rebuilt.
  int32_t MenuId = 0;
  TDynChangeEvent OnChange;
  TDynChangeEvent OnBeforeChange;

  void DoChange() {
    if (OnChange) OnChange(Intf());
  }
  void DoBeforeChange() {
    if (OnBeforeChange) OnBeforeChange(Intf());
  }

protected:
  TDynTBXParameters* FPanel;
};

namespace {

// The IDynControl operations over a control's state.
template <class I> class TItem : public I, public TDynTBXControl {
public:
  using TDynTBXControl::TDynTBXControl;
  IDynControl* Intf() override { return this; }
  void SetEnabled(bool v) override {
    if (QAction* a = MainAction()) a->setEnabled(v);
    if (QComboBox* c = Combo()) c->setEnabled(v);
  }
  bool GetEnabled() const override { return MainAction() && MainAction()->isEnabled(); }
  // The wish is kept in Visible apart from the action's own state, because Activate hides the
  // actions and then restores them from it. The refresh is needed as visibility is part of what
  // the shortcut rules look at.
  void SetVisible(bool v) override {
    Visible = v;
    ApplyVisible(v);
    FPanel->ItemsChanged();
  }
  bool GetVisible() const override { return Visible; }
  void SetCaption(const std::string& c) override {
    Caption = c;
    ShowCaption();
    FPanel->ItemsChanged();
  }
  std::string GetCaption() const override { return Caption; }
  void SetTag(int32_t t) override { Tag = t; }
  int32_t GetTag() const override { return Tag; }
  void SetShortCut(const std::string& key) override {
    ShortCut = key;
    if (QAction* a = MainAction()) a->setShortcut(QKeySequence(Q(key)));
    FPanel->ItemsChanged();
  }
  std::string GetShortCut() const override { return ShortCut; }
  // The handler is called with this item's interface, and only for input from the user; the
  // setters of values and texts do not call it.
  void SetOnChange(TDynChangeEvent h) override { OnChange = std::move(h); }
  void SetBeforeChange(TDynChangeEvent h) override { OnBeforeChange = std::move(h); }
  void SetAutoFocus(bool v) override { AutoFocus = v; }
  bool GetAutoFocus() const override { return AutoFocus; }
  void SetHint(const std::string& h) override {
    Hint = h;
    FPanel->ItemsChanged();
  }
  std::string GetHint() const override { return Hint; }

  virtual void ApplyVisible(bool v) {
    if (QAction* a = MainAction()) a->setVisible(v);
  }
  virtual void ShowCaption() {}
};

// A push, check or radio button over one QAction, used on the toolbar and in the popup menu alike.
// The action's own checked flag is the only place where the state is kept.
class TButton : public TItem<IDynButton> {
public:
  TButton(TDynTBXParameters* panel, QAction* action, int32_t menuGroup)
      : TItem(panel), FAction(action), FMenuGroup(menuGroup) {}
  // Deleting the action also takes it off the toolbar or menu that shows it.
  ~TButton() override { delete FAction; }
  QAction* MainAction() const override { return FAction; }
  int32_t MenuGroup() const override { return FMenuGroup; }
  void ShowCaption() override { FAction->setText(Q(Caption)); }
  void ShowHint(const std::string& key) override {
    const QString tip = Q(HintText(Hint, Caption, key));
    FAction->setToolTip(tip);
    FAction->setStatusTip(Q(Hint.empty() ? Caption : Hint));
  }

  void SetAutoCheck(bool v) override {
    FAutoCheck = v;
    // A radio button stays checkable even when auto-check is turned off.
    FAction->setCheckable(v || FRadio);
  }
  bool GetChecked() const override { return FAction->isChecked(); }
  void SetChecked(bool v) override {
    // Only a checkable action can be checked, so this comes first.
    FAction->setCheckable(true);
    FAction->setChecked(v);
    // Checking a radio button clears the rest of its group; unchecking one from code touches no
    // other, so a group can be left with none checked.
    if (v && FRadio) FPanel->CheckRadio(this);
  }
  void SetImageIndex(int32_t i) override { FImage = i; }
  void SetDisplayMode(int32_t mode) override { FMode = mode; }
  // Takes over what the interface offers from any button, and the remaining state only from
  // another TButton. A copied radio button joins the group of its source. The shortcut and the
  // hint are not copied.
  void Assign(const IDynButton& other) override {
    SetCaption(other.GetCaption());
    SetEnabled(other.GetEnabled());
    SetTag(other.GetTag());
    if (const auto* o = dynamic_cast<const TButton*>(&other)) {
      FImage = o->FImage;
      FMode = o->FMode;
      FAutoCheck = o->FAutoCheck;
      FRadio = o->FRadio;
      Group = o->Group;
      FAction->setCheckable(o->FAction->isCheckable());
      OnChange = o->OnChange;
      OnBeforeChange = o->OnBeforeChange;
    }
    // Follows the copy of the checkable flag, without which the check could not be taken over.
    FAction->setChecked(other.GetChecked());
    SetVisible(other.GetVisible());
  }
  void MakeRadio(int32_t group) {
    FRadio = true;
    FAutoCheck = true;
    Group = group;
    FAction->setCheckable(true);
  }
  bool Radio() const { return FRadio; }

  // A click: the check toggled already (auto-check); a radio button never
  // ends unchecked; then the handlers.
  void OnTriggered() override {
    // Qt has toggled a checkable action before this runs, so a click on the checked radio button
    // arrives here unchecked and is checked again.
    if (FRadio) {
      if (!FAction->isChecked()) FAction->setChecked(true);
      FPanel->CheckRadio(this);
    } else if (!FAutoCheck && FAction->isCheckable()) {
      // Checked only from code: a click leaves the state as it was.
      FAction->setChecked(!FAction->isChecked());
    }
    // Runs for a click on a radio button that was already checked too, so a handler can't take the
    // call as proof of a changed choice.
    DoChange();
  }

  // Means something only for radio buttons; GroupButtons gives the same number to the buttons that
  // exclude each other.
  int32_t Group = 0;

private:
  QAction* FAction;
  int32_t FMenuGroup;
  bool FAutoCheck = false;
  bool FRadio = false;
  int32_t FImage = -1;
  int32_t FMode = 0;
};

// A dividing line on the toolbar or in the menu; it has no hint, so ShowHint does nothing.
class TSeparator : public TItem<IDynSeparator> {
public:
  TSeparator(TDynTBXParameters* panel, QAction* action, int32_t menuGroup)
      : TItem(panel), FAction(action), FMenuGroup(menuGroup) {}
  ~TSeparator() override { delete FAction; }
  QAction* MainAction() const override { return FAction; }
  int32_t MenuGroup() const override { return FMenuGroup; }
  void ShowHint(const std::string&) override {}

private:
  QAction* FAction;
  int32_t FMenuGroup;
};

// A label and a line edit on the toolbar.
template <class I> class TField : public TItem<I> {
public:
  TField(TDynTBXParameters* panel, QToolBar* bar, int width) : TItem<I>(panel) {
    FLabel = new QLabel(bar);
    FEdit = new QLineEdit(bar);
    FEdit->setFixedWidth(width);
    FLabelAction = bar->addWidget(FLabel);
    FEditAction = bar->addWidget(FEdit);
  }
  ~TField() override {
    delete FEditAction; // the toolbar frees the widgets with their actions
    delete FLabelAction;
  }
  QAction* MainAction() const override { return FEditAction; }
  QAction* LabelAction() const { return FLabelAction; }
  QLabel* Label() const override { return FLabel; }
  QLineEdit* Edit() const override { return FEdit; }
  void ApplyVisible(bool v) override {
    FEditAction->setVisible(v);
    // An empty label is hidden even when its field is shown, so that it takes no room on the
    // toolbar.
    FLabelAction->setVisible(v && !FLabel->text().isEmpty());
  }
  void ShowCaption() override {
    FLabel->setText(Q(this->Caption));
    // A caption that becomes empty, or stops being empty, changes whether the label may show.
    ApplyVisible(this->Visible);
  }
  void ShowHint(const std::string& key) override {
    const QString tip = Q(HintText(this->Hint, this->Caption, key));
    FEdit->setToolTip(tip);
    FLabel->setToolTip(tip);
    FEditAction->setToolTip(tip);
  }
  bool GetReadOnly() const override { return FEdit->isReadOnly(); }
  void SetReadOnly(bool v) override { FEdit->setReadOnly(v); }

  // The text the field shows now (a refused edit goes back to it).
  QString Shown;

protected:
  QLabel* FLabel;
  QLineEdit* FEdit;
  QAction* FLabelAction;
  QAction* FEditAction;
};

// A free text field. FText holds the last accepted text, so GetText does not return what is still
// being typed.
class TTextField : public TField<IDynEdit> {
public:
  TTextField(TDynTBXParameters* panel, QToolBar* bar) : TField(panel, bar, 120) {
    QObject::connect(FEdit, &QLineEdit::editingFinished, FEdit, [this] {
      // editingFinished comes on Enter and again when the focus leaves. The modified flag, set by
      // typing and cleared here, lets one edit be reported once and a mere visit not at all.
      if (!FEdit->isModified()) return;
      FEdit->setModified(false);
      // Called while FText is still the old text, so the handler can read the value about to be
      // replaced.
      DoBeforeChange();
      FText = S(FEdit->text());
      DoChange();
    });
  }
  std::string GetText() const override { return FText; }
  // Setting the text from code clears the edit's modified flag, so it is not reported as a user's
  // change afterwards.
  void SetText(const std::string& text) override {
    FText = text;
    FEdit->setText(Q(text));
  }

private:
  std::string FText;
};

// A value field: a typed formula is taken over on Enter (or when the field
// is left changed); emptied it is no longer fixed.
template <class I, class V> class TNumberField : public TField<I> {
public:
  TNumberField(TDynTBXParameters* panel, QToolBar* bar, bool integer) : TField<I>(panel, bar, 80), FInteger(integer) {
    this->AutoFocus = true;
    // Matches the zero that FValue starts with, so a refused first edit has a text to go back to.
    this->Shown = "0";
    this->FEdit->setText(this->Shown);
    QObject::connect(this->FEdit, &QLineEdit::editingFinished, this->FEdit, [this] {
      if (!this->FEdit->isModified()) return;
      this->FEdit->setModified(false);
      Accept(S(this->FEdit->text()));
    });
    // Delete releases the value at once, before the edit is finished; the number itself stays in
    // FValue. The watcher is a child of the edit and is freed with it.
    this->FEdit->installEventFilter(new TKeyWatch(this->FEdit, Qt::Key_Delete, [this] { FFixed = false; }));
  }
  bool IsNumber() const override { return true; }
  bool IsFixed() const override { return FFixed; }
  void ClearFixed() override { FFixed = false; }
  V GetValue() const override { return FValue; }
  // Changes the value and its text only: the fixed flag stays as it was and no handler runs.
  // FValue keeps the number as given, while a float's text is formatted with the panel's
  // precision.
  void SetValue(V v) override {
    FValue = v;
    Show(FInteger ? QString::number(static_cast<int32_t>(v)) : this->FPanel->FormatValue(static_cast<double>(v)));
  }
  bool GetFixed() const override { return FFixed; }
  void SetFixed(bool v) override { FFixed = v; }

  // Takes over what was typed. AcceptNumberText decides between three outcomes: emptied, refused
  // or a value; only the last one changes FValue and calls the handlers.
  void Accept(const std::string& text) {
    const TNumberAccept a = AcceptNumberText(text, FInteger, this->FPanel->GetPrecisionDigitsCount(), DecimalPoint());
    switch (a.Kind) {
    case TNumberAccept::Cleared:
      FFixed = false;
      // With the shown text emptied as well, a later refused edit goes back to the empty field and
      // not to the old number.
      this->Shown.clear();
      return;
    // Putting the text back through setText also leaves the edit unmodified, so the refusal is not
    // repeated when the focus leaves.
    case TNumberAccept::Refused: this->FEdit->setText(this->Shown); return;
    case TNumberAccept::Accepted:
      // The handler before the change still reads the old value. The one after it finds the new
      // value, the fixed flag and the text all in place.
      this->DoBeforeChange();
      FValue = static_cast<V>(a.Value);
      FFixed = true;
      Show(FInteger ? Q(a.Shown) : this->FPanel->FormatValue(a.Value));
      this->DoChange();
      return;
    }
  }

private:
  void Show(const QString& text) {
    this->Shown = text;
    this->FEdit->setText(text);
  }
  bool FInteger;
  V FValue{};
  bool FFixed = false;
};
using TFloatField = TNumberField<IDynFloat, double>;
using TIntegerField = TNumberField<IDynInteger, int32_t>;

// A label and a combo box on the toolbar.
template <class I> class TComboItem : public TItem<I> {
public:
  TComboItem(TDynTBXParameters* panel, QToolBar* bar) : TItem<I>(panel) {
    FLabel = new QLabel(bar);
    FCombo = new QComboBox(bar);
    FCombo->setMaxVisibleItems(12);
    FCombo->setEditable(false);
    FLabelAction = bar->addWidget(FLabel);
    FComboAction = bar->addWidget(FCombo);
    // activated comes only from a user's choice, also when the same entry is picked again;
    // setCurrentIndex from code does not raise it.
    QObject::connect(FCombo, &QComboBox::activated, FCombo, [this](int) { Changed(); });
    // Enter reports the current entry again without a new pick. Changed is virtual, so a derived
    // chooser reacts in its own way to both.
    FCombo->installEventFilter(new TKeyWatch(FCombo, Qt::Key_Return, [this] { Changed(); }));
  }
  ~TComboItem() override {
    delete FComboAction;
    delete FLabelAction;
  }
  QAction* MainAction() const override { return FComboAction; }
  QAction* LabelAction() const { return FLabelAction; }
  QLabel* Label() const override { return FLabel; }
  QComboBox* Combo() const override { return FCombo; }
  void ApplyVisible(bool v) override {
    FComboAction->setVisible(v);
    FLabelAction->setVisible(v && !FLabel->text().isEmpty());
  }
  void ShowCaption() override {
    FLabel->setText(Q(this->Caption));
    ApplyVisible(this->Visible);
  }
  void ShowHint(const std::string&) override {
    const QString tip = Q(this->Hint.empty() ? this->Caption : this->Hint);
    FLabel->setToolTip(tip);
    FCombo->setToolTip(tip);
  }
  int32_t GetWidth() const override { return FCombo->width(); }
  void SetWidth(int32_t w) override { FCombo->setFixedWidth(w); }

  // -1 when no entry is chosen, as in an empty list.
  int32_t GetItemIndex() const override { return FCombo->currentIndex(); }
  void SetItemIndex(int32_t i) override { FCombo->setCurrentIndex(i); }
  std::string GetText() const override { return S(FCombo->currentText()); }
  // Chooses the entry with exactly this text. When there is none, an editable combo shows the text
  // as typed, and a plain list keeps its present choice.
  void SetText(const std::string& t) override {
    const int i = FCombo->findText(Q(t));
    if (i >= 0)
      FCombo->setCurrentIndex(i);
    else if (FCombo->isEditable())
      FCombo->setEditText(Q(t));
  }
  bool GetDropDownList() const override { return !FCombo->isEditable(); }
  void SetDropDownList(bool v) override { FCombo->setEditable(!v); }
  std::vector<std::string> GetItems() const override {
    std::vector<std::string> out;
    for (int i = 0; i < FCombo->count(); ++i)
      out.push_back(S(FCombo->itemText(i)));
    return out;
  }
  // Returns the index of the new entry: added to a list of three, it is entry 3.
  int32_t AddItem(const std::string& t) override {
    FCombo->addItem(Q(t));
    return FCombo->count() - 1;
  }
  void DeleteItem(int32_t i) override {
    if (i >= 0 && i < FCombo->count()) FCombo->removeItem(i);
  }

  // A choice: reported, then the keys go back to the view.
  virtual void Changed() {
    this->DoChange();
    this->FPanel->LeaveFocus();
  }

protected:
  QLabel* FLabel;
  QComboBox* FCombo;
  QAction* FLabelAction;
  QAction* FComboAction;
};

class TCombo : public TComboItem<IDynCombo> {
public:
  using TComboItem::TComboItem;
};

// A combo filled once, at construction, from the material base. Each entry shows the name and the
// thickness, and the active material's entry is preselected. Without a base the list stays empty
// and there is no material.
class TMaterialEdit : public TComboItem<IDynMaterial> {
public:
  TMaterialEdit(TDynTBXParameters* panel, QToolBar* bar, IMebrinerialBase* materials) : TComboItem(panel, bar) {
    if (!materials) return;
    FActive = materials->GetActiveMaterial();
    const std::string active = FActive ? FActive->Name() : std::string();
    for (int32_t i = 0; i < materials->MtCount(); ++i) {
      TIntf<IMebrinerial> m = materials->GetMebrinerial(i);
      if (!m) continue;
      char thickness[32];
      // %g drops needless zeros, so a thickness of 16.0 reads "(16)" and 0.5 reads "(0.5)".
      std::snprintf(thickness, sizeof thickness, "%g", m->GetThickness());
      FCombo->addItem(Q(m->Name() + " (" + thickness + ")"));
      // The index comes from the combo's count and not from i, because skipped null materials make
      // the two differ: if material 0 is null, material 1 is entry 0.
      if (FActive && m->Name() == active) FCombo->setCurrentIndex(FCombo->count() - 1);
    }
  }
  TIntf<IMebrinerial> GetMaterial() const override { return FActive; }
  // The chooser keeps the focus after a pick.
  void Changed() override { DoChange(); }

private:
  TIntf<IMebrinerial> FActive;
};

} // namespace

// ---------------------------------------------------------------------------
// The position editor

TDynTBXPos::TDynTBXPos(QLineEdit* x, QLineEdit* y, QLineEdit* z) : FEdits{x, y, z} {
  for (int i = 0; i < 3; ++i) {
    SetAxis(i, 0);
    QObject::connect(FEdits[i], &QLineEdit::editingFinished, this, [this, i] {
      if (!FEdits[i]->isModified()) return;
      FEdits[i]->setModified(false);
      Accept(i);
    });
  }
}

// Setting the point from code does not call FOnChange; only an accepted edit does.
void TDynTBXPos::SetValue(const TVector3d& value) {
  SetAxis(0, value.x);
  SetAxis(1, value.y);
  SetAxis(2, value.z);
}

// Keeps the value, the text to go back to and the text in the field in step.
void TDynTBXPos::SetAxis(int axis, double value) {
  FPos[axis] = value;
  FShown[axis] = Q(FormatReal(value, FPrecision, DecimalPoint()));
  FEdits[axis]->setText(FShown[axis]);
}

void TDynTBXPos::Accept(int axis) {
  double value = 0;
  const QString text = FEdits[axis]->text();
  // A text that can't be evaluated, or that gives infinity or NaN, is refused: the field returns
  // to its last good text and the axis keeps its value.
  if (!EvalFormula(S(text), value) || !std::isfinite(value)) {
    FEdits[axis]->setText(FShown[axis]);
    return;
  }
  FPos[axis] = value;
  FShown[axis] = text; // the text stays as typed
  // Called once for the edited axis; the other two still hold their earlier values.
  if (FOnChange) FOnChange(this);
}

// ---------------------------------------------------------------------------
// The panel

TDynTBXParameters::TDynTBXParameters(QToolBar* bar, TDynTBXPos* pos) : FBar(bar), FPos(pos), FMenu(new QMenu(bar)) {
  FMenu->setObjectName("ParamPopupMenu");
  FGroupIndex = FirstGroupIndex(FRandom);
  if (FPos) FPos->SetPrecisionDigitsCount(FPrecision);
  RebuildMenu();
}

TDynTBXParameters::~TDynTBXParameters() {
  // The order matters: the frame is a child of one of the edits, and FItems points at the controls
  // and their actions. Both go before the controls delete their widgets.
  Highlight(nullptr);
  FItems.clear();
  FControls.clear();
}

// Puts the control under the panel's ownership. The returned pointer is good until RemoveItem or
// the panel's end.
template <class T> T* TDynTBXParameters::Own(std::unique_ptr<T> control) {
  T* raw = control.get();
  FControls.push_back(std::move(control));
  return raw;
}

// A field or combo is recorded twice, as a label and as its edit or combo, with the same control.
// The order of the calls is the order the shortcut rules see.
void TDynTBXParameters::Register(QAction* action, TDynItemKind kind, TDynTBXControl* control) {
  FItems.push_back({action, kind, control});
}

void TDynTBXParameters::BeginUpdate() {
  // Calls nest, and only the outermost pair acts: after two BeginUpdate calls, the second
  // EndUpdate does the refresh.
  if (FLockUpdateCount++ == 0) FBar->setUpdatesEnabled(false);
}

void TDynTBXParameters::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, so the count can't become negative.
  if (FLockUpdateCount == 0) return;
  if (--FLockUpdateCount == 0) {
    FBar->setUpdatesEnabled(true);
    ItemsChanged();
  }
}

IDynButton* TDynTBXParameters::AddButton(const std::string& caption) {
  auto* action = new QAction(Q(caption), this);
  FBar->addAction(action);
  TButton* b = Own(std::make_unique<TButton>(this, action, -1));
  // Set directly, since the action already has the text; SetCaption would refresh the hints before
  // the button is registered.
  b->Caption = caption;
  QObject::connect(action, &QAction::triggered, action, [b] { b->OnTriggered(); });
  Register(action, TDynItemKind::Button, b);
  ItemsChanged();
  return b;
}

IDynSeparator* TDynTBXParameters::AddSeparator() {
  QAction* action = FBar->addSeparator();
  TSeparator* s = Own(std::make_unique<TSeparator>(this, action, -1));
  Register(action, TDynItemKind::Separator, s);
  return s;
}

// Makes the buttons one radio group under a new number. The first button made by this panel starts
// checked and the others unchecked; foreign or null entries are passed over. No change handler
// runs, since setting the check does not trigger the action.
void TDynTBXParameters::GroupButtons(const std::vector<IDynButton*>& buttons) {
  ++FGroupIndex;
  bool first = true;
  for (IDynButton* button : buttons) {
    auto* b = dynamic_cast<TButton*>(button);
    if (!b) continue;
    b->MakeRadio(FGroupIndex);
    b->MainAction()->setChecked(first);
    first = false;
  }
}

IDynInteger* TDynTBXParameters::AddInteger(const std::string& caption, int32_t value) {
  TIntegerField* f = Own(std::make_unique<TIntegerField>(this, FBar, true));
  // Registered before the caption is set, because SetCaption refreshes the hints and the new field
  // has to be counted by then.
  Register(f->LabelAction(), TDynItemKind::Label, f);
  Register(f->MainAction(), TDynItemKind::Edit, f);
  f->SetCaption(caption);
  f->SetValue(value);
  return f;
}

IDynFloat* TDynTBXParameters::AddFloat(const std::string& caption, double value) {
  TFloatField* f = Own(std::make_unique<TFloatField>(this, FBar, false));
  Register(f->LabelAction(), TDynItemKind::Label, f);
  Register(f->MainAction(), TDynItemKind::Edit, f);
  f->SetCaption(caption);
  f->SetValue(value);
  return f;
}

IDynEdit* TDynTBXParameters::AddEdit(const std::string& caption) {
  TTextField* f = Own(std::make_unique<TTextField>(this, FBar));
  Register(f->LabelAction(), TDynItemKind::Label, f);
  Register(f->MainAction(), TDynItemKind::Edit, f);
  f->SetCaption(caption);
  return f;
}

IDynCombo* TDynTBXParameters::AddCombo() {
  TCombo* c = Own(std::make_unique<TCombo>(this, FBar));
  Register(c->LabelAction(), TDynItemKind::Label, c);
  Register(c->MainAction(), TDynItemKind::Wrapper, c);
  // The caption is still empty, so this hides the label until SetCaption gives it a text.
  c->ApplyVisible(true);
  ItemsChanged();
  return c;
}

IDynMaterial* TDynTBXParameters::AddMaterialEdit(IMebrinerialBase* materials) {
  TMaterialEdit* c = Own(std::make_unique<TMaterialEdit>(this, FBar, materials));
  Register(c->LabelAction(), TDynItemKind::Label, c);
  Register(c->MainAction(), TDynItemKind::Wrapper, c);
  c->ApplyVisible(true);
  ItemsChanged();
  return c;
}

// Group 0 goes to the top of the menu, 1 to the middle and any other to the bottom. Menu items are
// not entered in FItems, so they get no numbered shortcut and only show their own.
IDynButton* TDynTBXParameters::AddMenuItem(const std::string& caption, int group) {
  auto* action = new QAction(Q(caption), this);
  TButton* b = Own(std::make_unique<TButton>(this, action, group));
  b->Caption = caption;
  // Numbers only count up, so an id is not used again after its item is removed.
  b->MenuId = FNextMenuId++;
  QObject::connect(action, &QAction::triggered, action, [b] { b->OnTriggered(); });
  if (group == 0)
    FPopup.AddTop(b->MenuId);
  else if (group == 1)
    FPopup.AddMiddle(b->MenuId);
  else
    FPopup.AddBottom(b->MenuId);
  RebuildMenu();
  return b;
}

IDynSeparator* TDynTBXParameters::AddMenuSeparator(int group) {
  auto* action = new QAction(this);
  action->setSeparator(true);
  TSeparator* s = Own(std::make_unique<TSeparator>(this, action, group));
  s->MenuId = FNextMenuId++;
  if (group == 1)
    FPopup.AddMiddle(s->MenuId);
  else
    FPopup.AddBottom(s->MenuId);
  RebuildMenu();
  return s;
}

void TDynTBXParameters::RebuildMenu() {
  // Taking an action out does not delete it; the items' actions live on in their controls and are
  // added again below.
  for (QAction* a : FMenu->actions())
    FMenu->removeAction(a);
  // FPopup holds the order as ids; a negative one stands for the divider between two groups.
  for (const int32_t id : FPopup.Order()) {
    if (id < 0) {
      FMenu->addSeparator(); // the menu owns its group separators
      continue;
    }
    for (const auto& c : FControls)
      if (c->MenuId == id) FMenu->addAction(c->MainAction());
  }
}

void TDynTBXParameters::RemoveItem(IDynControl* item) {
  auto it = std::find_if(FControls.begin(), FControls.end(), [item](const auto& c) { return c->Intf() == item; });
  // A null pointer or an item that is not, or no longer, on this panel changes nothing.
  if (it == FControls.end()) return;
  TDynTBXControl* control = it->get();
  // The frame is a child of the edit that is about to be deleted, so the highlight is dropped
  // while both exist.
  if (QLineEdit* edit = control->Edit(); edit && edit == FHighlighted) Highlight(nullptr);
  std::erase_if(FItems, [control](const TRegistered& r) { return r.Control == control; });
  // Read now, because the control is gone by the time the menu is rebuilt.
  const int32_t menuId = control->MenuId;
  // Moved out first, so that FControls no longer lists the control while its destructor deletes
  // actions and widgets.
  std::unique_ptr<TDynTBXControl> gone = std::move(*it);
  FControls.erase(it);
  gone.reset(); // frees its actions and widgets
  if (menuId) {
    FPopup.Remove(menuId);
    RebuildMenu();
  }
  ItemsChanged();
}

void TDynTBXParameters::PopupMenu(int32_t x, int32_t y) {
  FMenu->popup(QPoint(x, y));
}

void TDynTBXParameters::Activate() {
  // Each SetVisible below asks for a refresh; held back here, they end in a single one.
  BeginUpdate();
  const QList<QAction*> actions = FBar->actions();
  for (int i = 1; i < actions.size(); ++i)
    actions[i]->setVisible(false);
  // Every registered item, the first included, shows as its control says.
  for (const auto& c : FControls)
    if (c->MenuGroup() < 0) {
      // Setting the visibility to its own value looks idle, but it brings the action's state back
      // from the stored wish. Actions after the first that belong to no control stay hidden.
      auto* intf = c->Intf();
      intf->SetVisible(intf->GetVisible());
    }
  EndUpdate();
}

// Describes FItems for the rule functions. There is one entry per record in the same order, so an
// index they return can be used on FItems directly.
std::vector<TDynRegItem> TDynTBXParameters::RuleItems() const {
  std::vector<TDynRegItem> items;
  items.reserve(FItems.size());
  for (const TRegistered& r : FItems) {
    TDynRegItem item;
    item.Kind = r.Kind;
    item.Visible = r.Control->Visible && r.Action->isVisible();
    // A label can be hidden for its empty caption while its field shows, so only its own action
    // counts.
    if (r.Kind == TDynItemKind::Label) item.Visible = r.Action->isVisible();
    item.OwnShortCut = !r.Control->ShortCut.empty();
    item.Number = r.Control->IsNumber();
    item.Combo = r.Control->Combo() != nullptr;
    item.AutoFocus = r.Control->AutoFocus;
    item.Fixed = r.Control->IsFixed();
    items.push_back(item);
  }
  return items;
}

void TDynTBXParameters::ItemsChanged() {
  // EndUpdate calls this again once the last lock is released, so nothing is lost by returning.
  if (FLockUpdateCount > 0) return;
  const std::vector<TDynRegItem> items = RuleItems();
  for (size_t i = 0; i < FItems.size(); ++i) {
    const TRegistered& r = FItems[i];
    // The control's edit or combo record sets the hint for the label as well.
    if (r.Kind == TDynItemKind::Label) continue;
    std::string key = r.Control->ShortCut;
    // A shortcut of its own comes first; otherwise the text is made from the number the rules give
    // this position.
    if (key.empty()) key = ShortCutText(r.Kind, ShortCutNumber(items, i));
    if (key.empty() && r.Kind == TDynItemKind::Wrapper) key.clear();
    r.Control->ShowHint(key);
  }
  // Menu items: their own keys only.
  for (const auto& c : FControls)
    if (c->MenuGroup() >= 0) c->ShowHint(c->ShortCut);
}

bool TDynTBXParameters::ClickButton(int32_t index) {
  const std::optional<size_t> i = ButtonToClick(RuleItems(), index);
  if (!i) return false;
  // Triggering takes the same way as a mouse click: the check toggles, then OnTriggered runs.
  FItems[*i].Action->trigger();
  return true;
}

bool TDynTBXParameters::ActivateEditControl(int32_t index, char32_t first) {
  return SearchEdit(index, first, true);
}

bool TDynTBXParameters::HighlightNextEditControl() {
  return SearchEdit(-1, 0, false);
}

// Finds the field the rules choose and frames it; with activate it also gets the keyboard. A first
// character other than zero starts a new entry. False when the rules find no field.
bool TDynTBXParameters::SearchEdit(int32_t index, char32_t first, bool activate) {
  const TEditTarget target = FindEditTarget(RuleItems(), index);
  if (!target.Item) return false;
  if (target.ClearFixed)
    for (const TRegistered& r : FItems)
      if (r.Kind == TDynItemKind::Edit && r.Control->IsNumber() && r.Control->Visible) r.Control->ClearFixed();
  TDynTBXControl* control = FItems[*target.Item].Control;
  if (QComboBox* combo = control->Combo()) {
    // A combo gets no frame. Without activate it only counts as found.
    if (activate) {
      combo->setFocus();
      if (!combo->isEditable())
        combo->showPopup();
      else if (combo->lineEdit())
        combo->lineEdit()->selectAll();
    }
    return true;
  }
  QLineEdit* edit = control->Edit();
  if (!edit) return false;
  Highlight(edit);
  if (activate) {
    edit->setFocus();
    // The typed character replaces the old text and the cursor goes behind it: with "120" in the
    // field, the keys 5 and 0 give "50".
    if (first) {
      edit->setText(QString::fromUcs4(&first, 1));
      edit->setCursorPosition(edit->text().size());
      // setText clears the modified flag; without setting it again the finished edit would be
      // ignored.
      edit->setModified(true);
    } else {
      // With everything selected, the next key typed replaces the old value.
      edit->selectAll();
    }
  }
  return true;
}

void TDynTBXParameters::Highlight(QLineEdit* edit) {
  // FFrame becomes null when its field is deleted, so a repeated call for the same field builds a
  // frame only if none is left.
  if (edit == FHighlighted && (edit == nullptr || FFrame)) return;
  delete FFrame.data();
  FHighlighted = edit;
  if (edit) FFrame = new THighlightFrame(edit);
  FBar->update();
}

void TDynTBXParameters::CheckRadio(TDynTBXControl* button) {
  auto* b = dynamic_cast<TButton*>(button);
  // Acts only for a checked radio button, so a group never loses its last check through this call.
  if (!b || !b->Radio() || !b->MainAction()->isChecked()) return;
  for (const auto& c : FControls)
    if (auto* other = dynamic_cast<TButton*>(c.get());
        other && other != b && other->Radio() && other->Group == b->Group)
      other->MainAction()->setChecked(false);
}

QString TDynTBXParameters::FormatValue(double value) const {
  return Q(FormatReal(value, FPrecision, DecimalPoint()));
}

void TDynTBXParameters::LeaveFocus() {
  // Takes the focus from whichever widget of the application has it, not only from one on this
  // toolbar.
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

void TDynTBXParameters::SetPrecisionDigitsCount(int32_t value) {
  // Number fields keep their present text; the new precision shows the next time a value is set or
  // typed.
  FPrecision = value;
  if (FPos) FPos->SetPrecisionDigitsCount(value);
}

// For a field or combo this is the action of the edit or combo, not of the label. Null for an item
// that is not on the panel.
QAction* TDynTBXParameters::ItemAction(const IDynControl* item) const {
  for (const auto& c : FControls)
    if (c->Intf() == item) return c->MainAction();
  return nullptr;
}

// Null both for an unknown item and for one without a line edit, such as a button or a combo.
QLineEdit* TDynTBXParameters::ItemEdit(const IDynControl* item) const {
  for (const auto& c : FControls)
    if (c->Intf() == item) return c->Edit();
  return nullptr;
}

QComboBox* TDynTBXParameters::ItemCombo(const IDynControl* item) const {
  for (const auto& c : FControls)
    if (c->Intf() == item) return c->Combo();
  return nullptr;
}

QLabel* TDynTBXParameters::ItemLabel(const IDynControl* item) const {
  for (const auto& c : FControls)
    if (c->Intf() == item) return c->Label();
  return nullptr;
}

} // namespace orv::quelvin
