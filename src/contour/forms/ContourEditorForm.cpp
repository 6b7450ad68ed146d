/*
 * Builds the contour editor's window and the parameter panel on which tools place buttons, value
 * fields, separators and menu items. An item pairs the interface a tool holds with raw pointers to
 * the Qt widget or action that shows it; the panel owns the items, Qt's parent-child tree the
 * widgets and actions. User input travels from a Qt signal through the item's Accept or Changed to
 * the tool's handler, while values set by code reach the widget without running a handler. The
 * form hands the panel to its 3D view, starts the editor there, and pops up the panel's menu on a
 * context click.
 */
#include "contour/forms/ContourEditorForm.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QDoubleValidator>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "base/Localization.h"
#include "view3d/ActionOptions.h"
#include "view3d/qt/Control3D.h"

namespace orv {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// What every item keeps: its caption, tag, handler and widget.
template <class I> class TQtItem : public I {
public:
  // The wish is stored apart from Qt's state, so GetEnabled returns what was last set here, even
  // when a disabled parent greys the widget out. SetVisible works the same way.
  void SetEnabled(bool v) override {
    FEnabled = v;
    if (Widget) Widget->setEnabled(v);
    if (Action) Action->setEnabled(v);
  }
  bool GetEnabled() const override { return FEnabled; }
  void SetVisible(bool v) override {
    FVisible = v;
    if (Widget) Widget->setVisible(v);
    if (Action) Action->setVisible(v);
  }
  bool GetVisible() const override { return FVisible; }
  void SetCaption(const std::string& c) override {
    Caption = c;
    ShowCaption();
  }
  std::string GetCaption() const override { return Caption; }
  void SetTag(int32_t t) override { FTag = t; }
  int32_t GetTag() const override { return FTag; }
  // "Enter" means both the main and the keypad key.
  void SetShortCut(const std::string& key) override {
    // Value fields and separators have no action, so a shortcut set on them is ignored.
    if (!Action) return;
    QList<QKeySequence> keys{QKeySequence(Q(key))};
    // Qt names the main key "Return" and the keypad key "Enter": "Ctrl+Enter" becomes the list
    // Ctrl+Return, Ctrl+Enter. The first of the list is the one Qt displays.
    if (Q(key).contains("Enter")) keys.prepend(QKeySequence(Q(key).replace("Enter", "Return")));
    Action->setShortcuts(keys);
  }
  void SetOnChange(TDynChangeEvent h) override { OnChange = std::move(h); }
  void SetAutoFocus(bool v) override { AutoFocus = v; }
  virtual void ShowCaption() {}
  void Changed() {
    if (OnChange) OnChange(this);
  }

  std::string Caption;
  TDynChangeEvent OnChange;
  bool AutoFocus = false;
  QWidget* Widget = nullptr; // owned by the panel's layout
  QAction* Action = nullptr; // the button's or menu item's action
  int MenuGroup = -1;        // menu items: 0 top, 1 middle, 2 bottom

private:
  bool FEnabled = true;
  bool FVisible = true;
  int32_t FTag = 0;
};

class TQtButton : public TQtItem<IDynButton> {
public:
  void SetAutoCheck(bool v) override {
    FAutoCheck = v;
    // A grouped button stays checkable even when auto-check is turned off; otherwise it could no
    // longer show which button of its group is chosen.
    Action->setCheckable(v || FRadio);
  }
  bool GetChecked() const override { return Action->isChecked(); }
  // The handler follows clicks (triggered) only, so no handler runs here.
  void SetChecked(bool v) override {
    // QAction ignores setChecked while it is not checkable, so this comes first. The button stays
    // checkable afterwards, also after SetChecked(false).
    Action->setCheckable(true);
    Action->setChecked(v);
  }
  void SetImageIndex(int32_t i) override {
    FImage = i;
    ShowImage();
  }
  void SetDisplayMode(int32_t mode) override {
    FMode = mode;
    // A menu item has no widget: the cast gives null and the mode is just remembered.
    if (auto* b = qobject_cast<QToolButton*>(Widget))
      b->setToolButtonStyle(mode == 2   ? Qt::ToolButtonIconOnly
                            : mode == 1 ? Qt::ToolButtonTextBesideIcon
                                        : Qt::ToolButtonTextOnly);
  }
  void ShowCaption() override { Action->setText(Q(Caption)); }
  void ShowImage() {
    // A negative index, or a panel without an image source, leaves the present icon as it is.
    if (Images && FImage >= 0) Action->setIcon(Images(FImage));
  }
  void MakeRadio() {
    FRadio = true;
    Action->setCheckable(true);
  }
  // Turns this button into a twin of the other one. The handler is copied too, but Changed passes
  // the button that was clicked, so it receives the twin and not the original. A button of another
  // implementation gives only what its interface offers: caption, flags, tag and checked state.
  void Assign(const IDynButton& other) override {
    SetCaption(other.GetCaption());
    SetEnabled(other.GetEnabled());
    SetVisible(other.GetVisible());
    SetTag(other.GetTag());
    const auto* o = dynamic_cast<const TQtButton*>(&other);
    if (!o) {
      SetChecked(other.GetChecked());
      return;
    }
    FImage = o->FImage;
    ShowImage();
    FMode = o->FMode;
    FAutoCheck = o->FAutoCheck;
    FRadio = o->FRadio;
    Group = o->Group;
    // Checkable must be copied before checked, or Qt would drop the checked state.
    Action->setCheckable(o->Action->isCheckable());
    Action->setChecked(o->Action->isChecked());
    OnChange = o->OnChange;
    // JoinGroup is set on menu items alone; a panel button that is assigned to takes over the
    // group number but enters no action group.
    if (Group > 0 && JoinGroup) JoinGroup(this);
  }
  int32_t ImageIndex() const { return FImage; }
  std::function<QIcon(int32_t)> Images;
  // The radio group (0 none) and how a menu item joins the menu's group of
  // that number.
  int Group = 0;
  std::function<void(TQtButton*)> JoinGroup;

private:
  bool FAutoCheck = false;
  bool FRadio = false;
  int32_t FImage = -1;
  int32_t FMode = 0;
};

class TQtSeparator : public TQtItem<IDynSeparator> {};

// A value field: the typed mark follows the user's accepted input.
template <class I, class V> class TQtValue : public TQtItem<I> {
public:
  V GetValue() const override { return FValue; }
  void SetValue(V v) override {
    // The typed mark stays as it was, and setText does not emit editingFinished, so a value set by
    // code neither counts as typed nor runs the handler.
    FValue = v;
    if (Edit) Edit->setText(QString::number(v));
  }
  bool GetFixed() const override { return FFixed; }
  void SetFixed(bool v) override { FFixed = v; }
  void ShowCaption() override {
    if (Label) Label->setText(Q(this->Caption));
  }
  // Takes over the text of the line edit. Empty text drops the typed mark but keeps the last
  // value; text that is no number changes nothing and runs no handler. For example, " 12 " is
  // trimmed, stored as 12 and marked as typed.
  void Accept() {
    const QString text = Edit->text().trimmed();
    if (text.isEmpty()) {
      FFixed = false;
    } else {
      bool ok = false;
      const double v = text.toDouble(&ok);
      if (!ok) return;
      FValue = static_cast<V>(v);
      FFixed = true;
    }
    this->Changed();
  }
  // Delete pressed in the field.
  void DeletePressed() {
    // Runs from the event filter, before the line edit has handled the key: the handler still
    // finds the old value and the old text.
    FFixed = false;
    this->Changed();
  }
  QLabel* Label = nullptr;
  QLineEdit* Edit = nullptr;

private:
  V FValue{};
  bool FFixed = false;
};
using TQtFloat = TQtValue<IDynFloat, double>;
using TQtInteger = TQtValue<IDynInteger, int32_t>;

// Tells a value field that Delete was pressed in its line edit (the key
// still edits the text).
class TDeleteKeyFilter : public QObject {
public:
  TDeleteKeyFilter(QObject* parent, std::function<void()> pressed) : QObject(parent), FPressed(std::move(pressed)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) FPressed();
    // The base filter returns false, which lets the key go on to the line edit.
    return QObject::eventFilter(watched, e);
  }

private:
  std::function<void()> FPressed;
};

// TQtItem is a separate class for each interface, with no common base that holds Widget. The
// caller therefore has to try the interfaces one by one; a wrong guess gives nil.
template <class I> QWidget* WidgetOf(IDynControl* item) {
  auto* t = dynamic_cast<TQtItem<I>*>(item);
  return t ? t->Widget : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

TQtToolPanel::TQtToolPanel(QWidget* parent) : QWidget(parent) {
  FLayout = new QHBoxLayout(this);
  FLayout->setContentsMargins(2, 2, 2, 2);
  // The stretch stays the last entry of the row and pushes the items to the left. New items go in
  // at count() - 1, just before it: with two items the count is 3 and the third goes to index 2.
  FLayout->addStretch(1);
  FMenu = new QMenu(this);
}

TQtToolPanel::~TQtToolPanel() {
  FItems.clear();
}

// Calls may nest; painting stops at the outermost one.
void TQtToolPanel::BeginUpdate() {
  if (FUpdateLevel++ == 0) setUpdatesEnabled(false);
}

void TQtToolPanel::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored. Menu items added in between reach the menu
  // here, in a single rebuild.
  if (FUpdateLevel > 0 && --FUpdateLevel == 0) {
    setUpdatesEnabled(true);
    RebuildMenu();
  }
}

IDynButton* TQtToolPanel::AddButton(const std::string& caption) {
  auto item = std::make_unique<TQtButton>();
  TQtButton* b = item.get();
  auto* tool = new QToolButton(this);
  // The action is a child of its tool button and is deleted with it; RemoveItem relies on this.
  b->Action = new QAction(Q(caption), tool);
  b->Action->setShortcutContext(Qt::WindowShortcut);
  tool->setDefaultAction(b->Action);
  tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
  addAction(b->Action); // its shortcut works anywhere in the window
  b->Widget = tool;
  // The image source is copied when the item is made, so set ImageSource before adding items that
  // need pictures.
  b->Images = ImageSource;
  b->Caption = caption;
  QObject::connect(b->Action, &QAction::triggered, this, [b]() { b->Changed(); });
  FLayout->insertWidget(FLayout->count() - 1, tool);
  FItems.push_back(std::move(item));
  return b;
}

IDynSeparator* TQtToolPanel::AddSeparator() {
  auto item = std::make_unique<TQtSeparator>();
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::VLine);
  item->Widget = line;
  FLayout->insertWidget(FLayout->count() - 1, line);
  IDynSeparator* s = item.get();
  FItems.push_back(std::move(item));
  return s;
}

// Makes the buttons exclusive and checks the first without running its handler, so the caller has
// to bring its own state in line. The buttons must come from this panel, as the cast is unchecked.
// Numbers start at 1 because 0 means no group.
void TQtToolPanel::GroupButtons(const std::vector<IDynButton*>& buttons) {
  ++FGroups;
  auto* group = new QActionGroup(this);
  group->setExclusive(true);
  bool first = true;
  for (IDynButton* button : buttons) {
    auto* b = static_cast<TQtButton*>(button);
    b->MakeRadio();
    b->Group = FGroups;
    group->addAction(b->Action);
    b->SetChecked(first);
    first = false;
  }
}

IDynInteger* TQtToolPanel::AddInteger(const std::string& caption, int32_t value) {
  auto item = std::make_unique<TQtInteger>();
  TQtInteger* v = item.get();
  // Label and line edit share one box, so hiding, disabling or removing the item's widget takes
  // both along.
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  v->Label = new QLabel(Q(caption), box);
  v->Edit = new QLineEdit(box);
  v->Edit->setValidator(new QIntValidator(v->Edit));
  row->addWidget(v->Label);
  row->addWidget(v->Edit);
  v->Widget = box;
  v->Caption = caption;
  v->SetValue(value);
  QObject::connect(v->Edit, &QLineEdit::editingFinished, this, [v]() { v->Accept(); });
  v->Edit->installEventFilter(new TDeleteKeyFilter(v->Edit, [v]() { v->DeletePressed(); }));
  FLayout->insertWidget(FLayout->count() - 1, box);
  FItems.push_back(std::move(item));
  return v;
}

IDynFloat* TQtToolPanel::AddFloat(const std::string& caption, double value) {
  auto item = std::make_unique<TQtFloat>();
  TQtFloat* v = item.get();
  auto* box = new QWidget(this);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  v->Label = new QLabel(Q(caption), box);
  v->Edit = new QLineEdit(box);
  auto* validator = new QDoubleValidator(v->Edit);
  validator->setLocale(QLocale::c());
  v->Edit->setValidator(validator);
  row->addWidget(v->Label);
  row->addWidget(v->Edit);
  v->Widget = box;
  v->Caption = caption;
  v->SetValue(value);
  QObject::connect(v->Edit, &QLineEdit::editingFinished, this, [v]() { v->Accept(); });
  v->Edit->installEventFilter(new TDeleteKeyFilter(v->Edit, [v]() { v->DeletePressed(); }));
  FLayout->insertWidget(FLayout->count() - 1, box);
  FItems.push_back(std::move(item));
  return v;
}

IDynButton* TQtToolPanel::AddMenuItem(const std::string& caption, int group) {
  auto item = std::make_unique<TQtButton>();
  TQtButton* b = item.get();
  // With no tool button to own it, the action belongs to the panel and has to be deleted
  // separately in RemoveItem.
  b->Action = new QAction(Q(caption), this);
  b->Caption = caption;
  b->MenuGroup = group;
  b->Images = ImageSource;
  // Twins of one panel group share an action group of their own, made when the first of them
  // joins. In the panel's exclusive group a checked twin and its checked original could not exist
  // side by side.
  b->JoinGroup = [this](TQtButton* twin) {
    QActionGroup*& g = FMenuGroups[twin->Group];
    if (!g) {
      g = new QActionGroup(this);
      g->setExclusive(true);
    }
    g->addAction(twin->Action);
  };
  QObject::connect(b->Action, &QAction::triggered, this, [b]() { b->Changed(); });
  FItems.push_back(std::move(item));
  if (FUpdateLevel == 0) RebuildMenu();
  return b;
}

void TQtToolPanel::RebuildMenu() {
  // Clearing deletes the separators, which the menu owns; the items' actions belong to the panel
  // and survive to be added again.
  FMenu->clear();
  for (int group = 0; group < 3; ++group) {
    bool any = false;
    for (const auto& item : FItems)
      if (auto* b = dynamic_cast<TQtButton*>(item.get()); b && b->MenuGroup == group) {
        // The separator waits for the first item of a group, so an empty group leaves none: two
        // top items, no middle and one bottom item give a single separator. isEmpty counts visible
        // actions, so hidden items alone do not bring one either.
        if (!any && !FMenu->isEmpty()) FMenu->addSeparator();
        FMenu->addAction(b->Action);
        any = true;
      }
  }
}

void TQtToolPanel::RemoveItem(IDynControl* item) {
  // The search compares addresses without touching the item, so an item that is not in the list,
  // or nil, is simply ignored.
  auto it = std::find_if(FItems.begin(), FItems.end(), [item](const auto& p) { return p.get() == item; });
  if (it == FItems.end()) return;
  // The widget or action may be the one whose signal is running the call
  // that removes it: Qt deletes them once the signal has returned.
  QWidget* w = ItemWidget(item);
  if (auto* b = dynamic_cast<TQtButton*>(item)) {
    // The action outlives its item until the event loop runs; without this a late trigger would
    // call into the erased button.
    QObject::disconnect(b->Action, nullptr, this, nullptr);
    removeAction(b->Action);
    FMenu->removeAction(b->Action);
    // A tool button's action goes with its widget below; a menu item's action has no widget to go
    // with.
    if (!w) b->Action->deleteLater();
  }
  FItems.erase(it);
  if (w) {
    w->hide();
    w->deleteLater();
  }
  RebuildMenu();
}

// Returns the first match in the order of adding. Menu items count as buttons here, so a panel
// button and its twin with the same caption are told apart by FindMenuItem. Separators are not
// searched.
IDynControl* TQtToolPanel::Find(const std::string& caption) const {
  for (const auto& item : FItems) {
    if (auto* b = dynamic_cast<TQtButton*>(item.get()); b && b->Caption == caption) return b;
    if (auto* f = dynamic_cast<TQtFloat*>(item.get()); f && f->Caption == caption) return f;
    if (auto* i = dynamic_cast<TQtInteger*>(item.get()); i && i->Caption == caption) return i;
  }
  return nullptr;
}

IDynControl* TQtToolPanel::FindMenuItem(const std::string& caption) const {
  for (const auto& item : FItems)
    if (auto* b = dynamic_cast<TQtButton*>(item.get()); b && b->MenuGroup >= 0 && b->Caption == caption) return b;
  return nullptr;
}

QAction* TQtToolPanel::ItemAction(const IDynControl* item) const {
  auto* b = dynamic_cast<const TQtButton*>(item);
  return b ? b->Action : nullptr;
}

QLineEdit* TQtToolPanel::ItemEdit(const IDynControl* item) const {
  if (auto* f = dynamic_cast<const TQtFloat*>(item)) return f->Edit;
  if (auto* i = dynamic_cast<const TQtInteger*>(item)) return i->Edit;
  return nullptr;
}

QWidget* TQtToolPanel::ItemWidget(const IDynControl* item) const {
  // The cast drops const just to reuse WidgetOf, which reads the pointer and changes nothing.
  auto* c = const_cast<IDynControl*>(item);
  if (QWidget* w = WidgetOf<IDynButton>(c)) return w;
  if (QWidget* w = WidgetOf<IDynFloat>(c)) return w;
  if (QWidget* w = WidgetOf<IDynInteger>(c)) return w;
  return WidgetOf<IDynSeparator>(c);
}

// ---------------------------------------------------------------------------

TContourEditorForm::TContourEditorForm(QWidget* parent) : QWidget(parent) {
  setWindowTitle(Q(TranslateStr("Редактирование контура")));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  FPanel = new TQtToolPanel(this);
  FView = new TControl3D(this);
  FPrompt = new QLabel(this);
  column->addWidget(FPanel);
  // Stretch 1 gives the view all spare height; the panel and the prompt keep their own.
  column->addWidget(FView, 1);
  column->addWidget(FPrompt);
  FView->SetParams(FPanel);
  FView->ActionOptions()->OnChangeHint = [this](const std::string& text, TInfoMessageKind kind) {
    FPrompt->setText(Q(text));
    // A message of another kind resets the style, so the red of an earlier error does not stay.
    FPrompt->setStyleSheet(kind == imkError ? "color: red" : "");
  };
}

TContourEditorForm::~TContourEditorForm() = default;

TContourEditorAction* TContourEditorForm::Edit(TObject3D* object, T2DElemList* contour) {
  // The view creates the action itself; the cast below checks that an editor is really running
  // before the contour is handed to it. If not, the contour is left untouched. The contour is
  // passed on as a pointer, without a copy here.
  FView->SetActionClass(&TContourEditorAction::Class());
  auto* editor = dynamic_cast<TContourEditorAction*>(FView->CurAction());
  if (!editor) return nullptr;
  editor->Edit(object, contour);
  return editor;
}

TContourEditorAction* TContourEditorForm::Editor() const {
  return dynamic_cast<TContourEditorAction*>(FView->CurAction());
}

void TContourEditorForm::contextMenuEvent(QContextMenuEvent* event) {
  // A menu whose items are all hidden counts as empty and is not shown. popup returns at once, so
  // the chosen item's handler runs after this event has been handled.
  if (!FPanel->Menu()->isEmpty()) FPanel->Menu()->popup(event->globalPos());
}

} // namespace orv
