/*
 * These tests drive the parameter toolbar as a user would, through key events, triggered actions
 * and combo signals, then compare the controls' values with what the widgets show. The fixture
 * puts three position edits on a toolbar, wraps them in a position object and gives both to the
 * panel under test. Controls come back as interface pointers, and the panel's Item functions lead
 * from them to the Qt widgets. The default locale is process-wide and affects number texts, so it
 * is set before each test and restored after it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <memory>

#include "../../support/WidgetTestApp.h"
#include "base/MaterialDB.h"
#include "quelvin/forms/DynPanelTBX.h"

namespace orv::quelvin {
namespace {

// sendEvent delivers straight to the widget before returning, so the target needs no focus and its
// handlers have run by the next line.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
}

// Replaces the field's text by typing and presses Enter.
void TypeAndEnter(QLineEdit* edit, const QString& text) {
  // With everything selected, one Backspace empties the field; an empty text then types nothing
  // and Enter confirms the empty field.
  edit->selectAll();
  Key(edit, Qt::Key_Backspace);
  for (QChar c : text) {
    // The key code is 0 because the line edit inserts the event's text, which works for any
    // character.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(edit, &press);
  }
  Key(edit, Qt::Key_Return);
}

// A window with the parameter toolbar and the X/Y/Z edits on it, as the
// viewer has them.
class DynPanel : public ::testing::Test {
protected:
  void SetUp() override {
    orv::test::WidgetApp();
    // The C locale fixes the decimal point, so expected texts such as "0.33" hold on any machine.
    QLocale::setDefault(QLocale::c());
    Window = std::make_unique<QMainWindow>();
    Bar = new QToolBar("Панель параметров", Window.get());
    Window->addToolBar(Bar);
    for (QLineEdit** e : {&X, &Y, &Z}) {
      *e = new QLineEdit(Bar);
      Bar->addWidget(*e);
    }
    Pos = std::make_unique<TDynTBXPos>(X, Y, Z);
    Panel = std::make_unique<TDynTBXParameters>(Bar, Pos.get());
    Window->resize(900, 200);
    Window->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    // The panel was given raw pointers to the toolbar and the position, so it goes first; the
    // window goes last, as it owns the toolbar and its edits.
    Panel.reset(); // before its toolbar
    Pos.reset();
    Window.reset();
    QLocale::setDefault(QLocale::system());
  }
  std::string Tip(IDynControl* item) { return Panel->ItemAction(item)->toolTip().toStdString(); }
  std::string EditTip(IDynControl* item) { return Panel->ItemEdit(item)->toolTip().toStdString(); }

  std::unique_ptr<QMainWindow> Window;
  QToolBar* Bar = nullptr;
  QLineEdit *X = nullptr, *Y = nullptr, *Z = nullptr;
  std::unique_ptr<TDynTBXPos> Pos;
  std::unique_ptr<TDynTBXParameters> Panel;
};

TEST_F(DynPanel, NumberFieldsTakeFormulasAndKeepTheirValue) {
  Panel->SetPrecisionDigitsCount(2);
  IDynFloat* f = Panel->AddFloat("Длина", 10);
  std::vector<std::string> events;
  // Records the value at the moment of the call: "before 10.000000" proves that the handler runs
  // while the old value is still in place.
  f->SetBeforeChange([&](IDynControl*) { events.push_back("before " + std::to_string(f->GetValue())); });
  f->SetOnChange([&](IDynControl*) { events.push_back("change"); });
  QLineEdit* edit = Panel->ItemEdit(f);
  EXPECT_EQ(edit->text().toStdString(), "10");
  EXPECT_EQ(Panel->ItemLabel(f)->text().toStdString(), "Длина");

  TypeAndEnter(edit, "1/3");
  EXPECT_EQ(edit->text().toStdString(), "0.33");
  // Precision limits only the shown text: the field displays 0.33 while the value stays the full
  // 1/3.
  EXPECT_DOUBLE_EQ(f->GetValue(), 1.0 / 3);
  EXPECT_TRUE(f->GetFixed());
  EXPECT_EQ(events, (std::vector<std::string>{"before 10.000000", "change"}));

  // No formula: the field goes back, nothing fires.
  events.clear();
  TypeAndEnter(edit, "abc");
  EXPECT_EQ(edit->text().toStdString(), "0.33");
  EXPECT_TRUE(events.empty());
  // Emptied: no longer fixed, the value stays; Delete does the same.
  TypeAndEnter(edit, "");
  EXPECT_FALSE(f->GetFixed());
  EXPECT_DOUBLE_EQ(f->GetValue(), 1.0 / 3);
  f->SetFixed(true);
  Key(edit, Qt::Key_Delete);
  EXPECT_FALSE(f->GetFixed());

  IDynInteger* n = Panel->AddInteger("Число");
  // Both inputs end in an exact half: -2.5 gives -2 and 9/2 = 4.5 gives 4, so rounding halves away
  // from zero would fail here.
  for (const auto& [text, value, shown] : {std::tuple{"-2.5", -2, "-2"}, {"9/2", 4, "4"}}) {
    TypeAndEnter(Panel->ItemEdit(n), text);
    EXPECT_EQ(n->GetValue(), value) << text;
    EXPECT_EQ(Panel->ItemEdit(n)->text().toStdString(), shown);
  }
  // A comma locale shows its own separator.
  QLocale::setDefault(QLocale(QLocale::Russian));
  Panel->SetPrecisionDigitsCount(3);
  TypeAndEnter(edit, "2*PI");
  EXPECT_EQ(edit->text().toStdString(), "6,283");
}

// Buttons and fields are numbered separately. A button with its own shortcut takes no number, so
// B3 follows B1 as Shift+2. A drop-down list does take one, though it shows no hint, so F2 gets
// Alt+3.
TEST_F(DynPanel, HintsNumberButtonsAndFieldsForTheKeyboard) {
  IDynButton* b1 = Panel->AddButton("B1");
  IDynButton* b2 = Panel->AddButton("B2");
  b2->SetShortCut("Ctrl+K");
  IDynButton* b3 = Panel->AddButton("B3");
  bool clicked3 = false;
  b3->SetOnChange([&](IDynControl*) { clicked3 = true; });
  EXPECT_EQ(Tip(b1), "B1 (Shift+1)");
  EXPECT_EQ(Tip(b2), "B2 (Ctrl+K)");
  EXPECT_EQ(Tip(b3), "B3 (Shift+2)");
  b1->SetHint("Первая");
  EXPECT_EQ(Tip(b1), "Первая (Shift+1)");
  // The index counts from 0 over numbered buttons only: 1 reaches B3, and 2 is already past the
  // end.
  EXPECT_TRUE(Panel->ClickButton(1));
  EXPECT_TRUE(clicked3);
  EXPECT_FALSE(Panel->ClickButton(2));

  IDynFloat* f1 = Panel->AddFloat("F1");
  IDynCombo* c = Panel->AddCombo();
  c->AddItem("один");
  IDynFloat* f2 = Panel->AddFloat("F2");
  EXPECT_EQ(EditTip(f1), "F1 (Alt+1)");
  EXPECT_EQ(EditTip(f2), "F2 (Alt+3)");
  EXPECT_EQ(Panel->ItemCombo(c)->toolTip().toStdString(), "");
  // Hiding B1 moves the others up.
  b1->SetVisible(false);
  EXPECT_EQ(Tip(b3), "B3 (Shift+1)");

  // Keyboard focus needs an active window, and the popup below takes activation away, so this is
  // repeated after the list closes.
  Window->activateWindow();
  QCoreApplication::processEvents();
  // A drop-down list opens its list.
  EXPECT_TRUE(Panel->ActivateEditControl(1, U'5'));
  EXPECT_TRUE(Panel->ItemCombo(c)->view()->isVisible());
  Panel->ItemCombo(c)->hidePopup();
  Window->activateWindow();
  QCoreApplication::processEvents();
  // The character that activates the field also becomes its first input: it replaces the old text
  // and the cursor stands behind it, ready for the next digit.
  EXPECT_TRUE(Panel->ActivateEditControl(2, U'5'));
  EXPECT_TRUE(Panel->ItemEdit(f2)->hasFocus());
  EXPECT_EQ(Panel->ItemEdit(f2)->text().toStdString(), "5");
  EXPECT_EQ(Panel->ItemEdit(f2)->cursorPosition(), 1);
  EXPECT_FALSE(Panel->ActivateEditControl(3, U'5'));
}

TEST_F(DynPanel, TheNextFieldIsFramedAndAnEmptyPanelReachesNothing) {
  EXPECT_FALSE(Panel->HighlightNextEditControl());
  EXPECT_FALSE(Panel->ClickButton(0));
  EXPECT_FALSE(Panel->ActivateEditControl(0, U'1'));
  IDynFloat* f1 = Panel->AddFloat("F1");
  IDynFloat* f2 = Panel->AddFloat("F2");
  f1->SetFixed(true);
  // F1 counts as filled in because it is fixed, so the frame goes to the first field that is not.
  EXPECT_TRUE(Panel->HighlightNextEditControl());
  EXPECT_EQ(Panel->HighlightedEdit(), Panel->ItemEdit(f2));
  EXPECT_NE(Panel->ItemEdit(f2)->findChild<QWidget*>("HighlightFrame"), nullptr);
  // Both typed in: the marks go and the first is framed.
  f2->SetFixed(true);
  EXPECT_TRUE(Panel->HighlightNextEditControl());
  EXPECT_EQ(Panel->HighlightedEdit(), Panel->ItemEdit(f1));
  EXPECT_FALSE(f1->GetFixed());
  EXPECT_FALSE(f2->GetFixed());
  EXPECT_EQ(Panel->ItemEdit(f2)->findChild<QWidget*>("HighlightFrame"), nullptr);
  // The tool ends while its field is framed: no frame, no stale field.
  Panel->RemoveItem(f1);
  EXPECT_EQ(Panel->HighlightedEdit(), nullptr);
  EXPECT_TRUE(Panel->HighlightNextEditControl());
  EXPECT_EQ(Panel->HighlightedEdit(), Panel->ItemEdit(f2));
}

// Top items are inserted in front of earlier ones, so y precedes x, while the middle and bottom
// groups append. The groups keep their places although the middle one was filled first.
TEST_F(DynPanel, TheMenuGroupsKeepTheirOrder) {
  Panel->AddMenuItemMiddle("a");
  Panel->AddMenuItemMiddle("b");
  Panel->AddMenuItemBottom("c");
  Panel->AddMenuItemTop("x");
  IDynButton* y = Panel->AddMenuItemTop("y");
  std::vector<std::string> texts;
  for (QAction* a : Panel->Menu()->actions())
    texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"y", "x", "-", "a", "b", "-", "c"}));
  bool picked = false;
  y->SetOnChange([&](IDynControl*) { picked = true; });
  Panel->Menu()->actions()[0]->trigger();
  EXPECT_TRUE(picked);
  Panel->RemoveItem(y);
  EXPECT_EQ(Panel->Menu()->actions()[0]->text().toStdString(), "x");
}

TEST_F(DynPanel, RadioGroupsAndCombos) {
  const int32_t group = Panel->GroupIndex();
  EXPECT_GE(group, 65535);
  EXPECT_LE(group, 131069);
  std::vector<IDynButton*> buttons{Panel->AddButton("1"), Panel->AddButton("2"), Panel->AddButton("3")};
  Panel->GroupButtons(buttons);
  // Grouping uses up one index, so the next group cannot share it.
  EXPECT_EQ(Panel->GroupIndex(), group + 1);
  auto checked = [&] {
    std::vector<bool> out;
    for (IDynButton* b : buttons)
      out.push_back(b->GetChecked());
    return out;
  };
  // Grouping checks the first button by itself, so that a group starts with a choice made.
  EXPECT_EQ(checked(), (std::vector<bool>{true, false, false}));
  Panel->ItemAction(buttons[2])->trigger();
  EXPECT_EQ(checked(), (std::vector<bool>{false, false, true}));
  // Triggering the checked button again must not uncheck it, or the group would be left without a
  // choice.
  Panel->ItemAction(buttons[2])->trigger();
  EXPECT_EQ(checked(), (std::vector<bool>{false, false, true}));

  IDynCombo* c = Panel->AddCombo();
  c->SetCaption("Вид");
  c->AddItem("первый");
  c->AddItem("второй");
  int changes = 0;
  c->SetOnChange([&](IDynControl*) { ++changes; });
  QComboBox* box = Panel->ItemCombo(c);
  EXPECT_EQ(box->maxVisibleItems(), 12);
  Window->activateWindow();
  QCoreApplication::processEvents();
  box->setFocus();
  ASSERT_TRUE(box->hasFocus());
  box->setCurrentIndex(1);
  // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test emits it.
  // One change is expected from the two lines together, and the box gives up the focus.
  emit box->activated(1);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  // Enter reports a change even though the selected item is the same.
  Key(box, Qt::Key_Return);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(c->GetText(), "второй");

  // Gone with its label and its box.
  const int before = static_cast<int>(Bar->actions().size());
  Panel->RemoveItem(c);
  // The caption's label and the box are separate toolbar actions, hence two fewer.
  EXPECT_EQ(static_cast<int>(Bar->actions().size()), before - 2);
  EXPECT_EQ(Bar->findChildren<QComboBox*>().size(), 0);
}

// Looks the active material up by name on each call, so the list must hold "МДФ" before the
// chooser is built.
class TActiveList : public TTempMebrinerials {
public:
  TIntf<IMebrinerial> GetActiveMaterial() override { return GetMebrinerialByName("МДФ"); }
};

TEST_F(DynPanel, TheMaterialChooserListsTheMaterialsWithTheActiveOneSelected) {
  TIntf<TActiveList> list = MakeIntf<TActiveList>();
  list->Add("ДСП бук", 16, 0);
  list->Add("МДФ", 18.5, 0);
  IDynMaterial* m = Panel->AddMaterialEdit(list.Get());
  // Each item is the name with the second argument of Add in brackets, without trailing zeros: 16
  // and 18.5.
  EXPECT_EQ(m->GetItems(), (std::vector<std::string>{"ДСП бук (16)", "МДФ (18.5)"}));
  EXPECT_EQ(m->GetItemIndex(), 1);
  ASSERT_TRUE(m->GetMaterial());
  EXPECT_EQ(m->GetMaterial()->Name(), "МДФ");
}

TEST_F(DynPanel, ThePositionTakesTypedFormulasAndShowsSetValues) {
  int changes = 0;
  Pos->SetOnChange([&](TDynTBXPos*) { ++changes; });
  EXPECT_EQ(X->text().toStdString(), "0");
  TypeAndEnter(X, "100+5");
  EXPECT_DOUBLE_EQ(Pos->GetX(), 105);
  // Unlike the panel's number fields, a position edit keeps the typed formula on show while GetX
  // returns its result.
  EXPECT_EQ(X->text().toStdString(), "100+5");
  EXPECT_EQ(changes, 1);
  // Setting a value from code refreshes the text, to three decimals here, but does not call the
  // change handler.
  Pos->SetX(1.0 / 3);
  EXPECT_EQ(X->text().toStdString(), "0.333");
  EXPECT_EQ(changes, 1);
  // An unfinished formula is rejected: the text returns to the current value and no change is
  // reported.
  TypeAndEnter(Y, "x+");
  EXPECT_EQ(Y->text().toStdString(), "0");
  EXPECT_EQ(changes, 1);
  // The panel passes its precision on to the position it was given, so 1.26 is shown as "1.3".
  Panel->SetPrecisionDigitsCount(1);
  Pos->SetValue({1.26, 2, 3});
  EXPECT_EQ(X->text().toStdString(), "1.3");
  EXPECT_EQ(Panel->Pos3(), Pos.get());
}

TEST_F(DynPanel, ActivateShowsThisPanelsItemsOnASharedToolbar) {
  IDynButton* b = Panel->AddButton("B");
  IDynFloat* f = Panel->AddFloat("F");
  // Hidden before Activate, to check that activation respects each control's own visibility
  // instead of showing everything.
  f->SetVisible(false);
  Panel->Activate();
  // The toolbar's own first item stays; the others hide; the panel's
  // items follow their controls, the first of them included.
  EXPECT_TRUE(Bar->actions()[0]->isVisible());
  EXPECT_FALSE(Bar->actions()[1]->isVisible());
  EXPECT_TRUE(Panel->ItemAction(b)->isVisible());
  EXPECT_FALSE(Panel->ItemAction(f)->isVisible());
}

} // namespace
} // namespace orv::quelvin
