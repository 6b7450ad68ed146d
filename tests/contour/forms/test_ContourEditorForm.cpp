/*
 * Checks that a TQtToolPanel turns its abstract items into working Qt widgets and menu actions,
 * and that user input comes back through the items' change handlers. The fixture gives a test a
 * fresh panel and a list, Changes, which the Note handler appends to, so a test can tell how many
 * calls were made and for which item. Input is simulated by clicking a widget, emitting a line
 * edit's signal or sending a key event. A QApplication has to exist before the panel, which the
 * fixture's second base sees to.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <string>
#include <vector>

#include "contour/forms/ContourEditorForm.h"

namespace orv {
namespace {

// Reuses an application already made in this process, since Qt allows just one at a time. argc and
// argv are static because QApplication keeps references to them as long as it lives; the object
// itself is not deleted.
QApplication& PanelApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "test_contour_forms";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Makes the application before the panel of the fixture.
struct TWithApp {
  TWithApp() { PanelApp(); }
};

// Base classes are constructed before members, so TWithApp has made the application by the time
// Panel is constructed.
class ToolPanelTest : public ::testing::Test, private TWithApp {
protected:
  TQtToolPanel Panel;
  std::vector<IDynControl*> Changes;
  TDynChangeEvent Note = [this](IDynControl* c) { Changes.push_back(c); };
};

TEST_F(ToolPanelTest, ButtonClickCallsTheHandlerWithTheItem) {
  IDynButton* b = Panel.AddButton("Закончить редактирование");
  b->SetOnChange(Note);
  b->SetDisplayMode(1);
  b->SetShortCut("Ctrl+Enter");
  auto* tool = qobject_cast<QToolButton*>(Panel.ItemWidget(b));
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->text().toStdString(), "Закончить редактирование");
  // Ctrl+Enter is registered for both keys that Qt tells apart, the main Return and the keypad
  // Enter, with Return first.
  EXPECT_EQ(tool->defaultAction()->shortcuts(),
            (QList<QKeySequence>{QKeySequence("Ctrl+Return"), QKeySequence("Ctrl+Enter")}));
  tool->click();
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0], b);
  b->SetCaption("Другое");
  EXPECT_EQ(tool->text().toStdString(), "Другое");
  EXPECT_EQ(Panel.Find("Другое"), b);
}

TEST_F(ToolPanelTest, TypedValueSetsTheMarkAndAnEmptyFieldClearsIt) {
  IDynFloat* f = Panel.AddFloat("L", 12.5);
  f->SetOnChange(Note);
  auto* edit = Panel.ItemWidget(f)->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), "12.5");
  EXPECT_FALSE(f->GetFixed());
  edit->setText("40.25");
  // setText does not emit editingFinished, so the signal is emitted by hand to mark the end of
  // typing.
  emit edit->editingFinished();
  EXPECT_TRUE(f->GetFixed());
  EXPECT_DOUBLE_EQ(f->GetValue(), 40.25);
  ASSERT_EQ(Changes.size(), 1u);
  // Showing a value keeps the mark and calls no handler.
  f->SetValue(7);
  EXPECT_TRUE(f->GetFixed());
  EXPECT_EQ(Changes.size(), 1u);
  EXPECT_EQ(edit->text().toStdString(), "7");
  edit->clear();
  // Ending the edit on an empty field counts as a user change, so the handler runs a second time.
  emit edit->editingFinished();
  EXPECT_FALSE(f->GetFixed());
  EXPECT_EQ(Changes.size(), 2u);

  IDynInteger* n = Panel.AddInteger("N", 3);
  auto* nEdit = Panel.ItemWidget(n)->findChild<QLineEdit*>();
  nEdit->setText("8");
  emit nEdit->editingFinished();
  EXPECT_EQ(n->GetValue(), 8);
  EXPECT_TRUE(n->GetFixed());
}

TEST_F(ToolPanelTest, MenuItemsComeInTheirGroups) {
  Panel.AddMenuItemBottom("Закончить редактирование");
  IDynButton* middle = Panel.AddMenuItemMiddle("Средний");
  Panel.AddMenuItemTop("Верхний");
  middle->SetOnChange(Note);
  std::vector<std::string> texts;
  for (QAction* a : Panel.Menu()->actions())
    texts.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  // The order follows the groups, not the calls: the items were added bottom, middle, top.
  // Separators stand between the groups.
  EXPECT_EQ(texts, (std::vector<std::string>{"Верхний", "-", "Средний", "-", "Закончить редактирование"}));
  // Index 2 is the middle item: 0 is the top one and 1 the separator.
  Panel.Menu()->actions()[2]->trigger();
  ASSERT_EQ(Changes.size(), 1u);
  EXPECT_EQ(Changes[0], middle);
  Panel.RemoveItem(middle);
  // Five actions become three, as the emptied middle group takes one separator with it.
  EXPECT_EQ(Panel.Menu()->actions().size(), 3);
}

TEST_F(ToolPanelTest, GroupedButtonsAreOneRadioGroup) {
  IDynButton* a = Panel.AddButton("A");
  IDynButton* b = Panel.AddButton("B");
  Panel.GroupButtons({a, b});
  // Grouping checks the first button, although the test has pressed none.
  EXPECT_TRUE(a->GetChecked());
  EXPECT_FALSE(b->GetChecked());
  qobject_cast<QToolButton*>(Panel.ItemWidget(b))->click();
  EXPECT_TRUE(b->GetChecked());
  EXPECT_FALSE(a->GetChecked());
  b->SetVisible(false);
  EXPECT_FALSE(b->GetVisible());
}

TEST_F(ToolPanelTest, AMenuTwinCopiesItsButtonAndDeleteClearsTheTypedMark) {
  // Two grouped buttons, the second pressed, hidden, disabled and tagged.
  IDynButton* a = Panel.AddButton("A");
  IDynButton* b = Panel.AddButton("Закончить");
  Panel.GroupButtons({a, b});
  b->SetChecked(true);
  b->SetImageIndex(265);
  b->SetTag(7);
  b->SetVisible(false);
  b->SetEnabled(false);
  b->SetOnChange(Note);
  EXPECT_EQ(b->GetCaption(), "Закончить");
  EXPECT_FALSE(b->GetEnabled());
  IDynButton* twin = Panel.AddMenuItemTop("");
  // Assign copies the caption, the checked, visible and enabled states, the tag and the handler as
  // they are now, so it comes after the setters on b.
  twin->Assign(*b);
  EXPECT_EQ(twin->GetCaption(), "Закончить");
  EXPECT_TRUE(twin->GetChecked());
  EXPECT_FALSE(twin->GetVisible());
  EXPECT_FALSE(twin->GetEnabled());
  EXPECT_EQ(twin->GetTag(), 7);
  EXPECT_EQ(Panel.FindMenuItem("Закончить"), twin);
  QAction* action = Panel.ItemAction(twin);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text().toStdString(), "Закончить");
  EXPECT_TRUE(action->isChecked());
  EXPECT_FALSE(action->isVisible());
  EXPECT_NE(action->actionGroup(), nullptr);
  EXPECT_NE(action->actionGroup(), Panel.ItemAction(b)->actionGroup()); // the menu's own group
  // The twin runs the button's handler.
  action->setEnabled(true);
  action->trigger();
  ASSERT_EQ(Changes.size(), 1u);
  // The handler came from b, but it is told of the twin, the item that was triggered.
  EXPECT_EQ(Changes[0], twin);

  IDynInteger* n = Panel.AddInteger("&N", 3);
  n->SetOnChange(Note);
  QLineEdit* edit = Panel.ItemEdit(n);
  ASSERT_NE(edit, nullptr);
  edit->setText("5");
  emit edit->editingFinished();
  EXPECT_TRUE(n->GetFixed());
  EXPECT_EQ(n->GetValue(), 5);
  // Delete in the field clears the typed mark and reports a change without the end of an edit. The
  // event is sent straight to the edit, so no focus is needed.
  QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
  QApplication::sendEvent(edit, &del);
  EXPECT_FALSE(n->GetFixed());
  EXPECT_EQ(Changes.back(), n);

  // A removed item's widget goes once the event loop runs.
  Panel.RemoveItem(b);
  // With the button gone from the panel, the same caption finds the menu twin, even before the
  // button's widget is deleted.
  EXPECT_EQ(Panel.Find("Закончить"), twin);
  // Objects released with deleteLater wait for this event type, which is delivered by hand because
  // no event loop runs in the test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Panel.RemoveItem(twin);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Panel.Find("Закончить"), nullptr);
}

} // namespace
} // namespace orv
