// The drawing-creation dialog's window: its layout at the default size, the
// page lists, the controls bound to the dialog's logic and its keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "../../base/BaseTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/forms/OrvDrawingsFrames.h"
#include "drawings/forms/OrvDrawingsMain.h"
#include "drawings/forms/OrvDrawingsPages.h"
#include "furniture/Fasteners.h"
#include "kernel/Kernel3D.h"
#include <QTreeWidget>

namespace orv {
namespace {

// Drives a real TFormDrawingsMain through its widgets and checks both what the window shows and
// what reaches the active settings set. The settings live in the global DrawingsParams(), which
// the fixture frees and refills before each test and frees again afterwards; tests put further
// data in place before they build the form. The maker double plays the program around the dialog:
// it keeps the estimate text and the article in plain members, ignores the notifications and hands
// out the fastener list a test gives it. Edits reach the dialog's logic first, and only OK carries
// them to the set and the article.
class TMakerDouble : public IDrawingsMainMaker {
public:
  std::string Estimate;
  TDrawingRunArticle Article{"Заказ 5", "Тумба", "T-2"};
  TDrawingMaterialList MaterialsList;

  std::string EstimateData() const override { return Estimate; }
  void SetEstimateData(const std::string& text) override { Estimate = text; }
  TDrawingRunArticle& FurnInfo() override { return Article; }
  TDrawingMaterialList& Materials() override { return MaterialsList; }
  void SetActiveParams(TCreateDrawingsParamsSet*) override {}
  void CheckAllButts() override {}
  TFastenerList* Fasteners() override { return FastenerList; }
  // Borrowed, not owned: a test points it at a list on its own stack, which is gone before the
  // fixture is. Null unless a test sets it, so the other tests run the dialog without fasteners.
  TFastenerList* FastenerList = nullptr;
};

class OrvDrawingsMainTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::WidgetApp();
    // Freed first so that settings from an earlier test cannot show through; the sets below are
    // then added to a cleared list.
    FreeDrawingsParams();
    TCreateDrawingsParamsSetList& list = DrawingsParams()->ParamsSetList();
    list.Clear();
    list.Add()->Name = "Стандартная";
    list.Add()->Name = "Кухни";
    // Index 1 is the second set added, "Кухни", which the window title is expected to name. It
    // must be chosen before ActiveSet() is used, or the template would go to another set.
    list.SetActiveSetIndex(1);
    list.ActiveSet()->Drawing().FormatNameDrawing = "%I.%P";
    RegisterDrawingsPages();
  }
  // Clears process-wide hooks and settings so that the next test starts without them. The runner
  // is among them although SetUp does not register it: the test of the modal run calls
  // RegisterDrawingsForms() itself.
  void TearDown() override {
    SetDrawingsMainPagesMaker(nullptr);
    SetDrawingsSmallDialogsMaker(nullptr);
    SetDrawingsMainRunner(nullptr);
    FreeDrawingsParams();
  }

  // Sends the press straight to the widget, so its handler has finished when Key returns and no
  // event loop is needed. A line edit inserts the event's text, not its key code, so typed
  // characters must pass text as well.
  static void Key(QWidget* w, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }

  TMakerDouble Maker;
  test::TScriptedPresenter Boxes;
};

TEST_F(OrvDrawingsMainTest, EveryPageIsLaidOutAtTheDefaultSize) {
  TFormDrawingsMain form(Maker);
  // Minimum, current and maximum size agree, which makes the window fixed: a control that does not
  // fit cannot be reached by resizing.
  EXPECT_EQ(form.size(), form.minimumSize());
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.property("helpTopic").toInt(), 521);
  EXPECT_EQ(form.windowTitle(), "Создание чертежей и таблиц - [Кухни]");
  form.show();
  QApplication::processEvents();
  EXPECT_EQ(form.PageControlMain()->currentIndex(), 0);
  for (int tab = 0; tab < form.PageControlMain()->count(); ++tab) {
    form.PageControlMain()->setCurrentIndex(tab);
    // Only tabs 0 and 2 have a list that switches inner pages. For another tab the pointer is null
    // and the loop below runs once, on the page as it stands.
    QListWidget* list = tab == 0 ? form.ListBoxDrawing() : tab == 2 ? form.ListBoxSpecif() : nullptr;
    for (int item = 0; item < (list ? list->count() : 1); ++item) {
      if (list) list->setCurrentRow(item);
      // Lets the pending layout work of the newly shown page finish; the check would otherwise
      // measure old geometry.
      QApplication::processEvents();
      const std::vector<std::string> faults = test::LayoutFaults(&form);
      // The streamed operands are evaluated only when the expectation fails, so front() is not
      // called on an empty vector.
      EXPECT_TRUE(faults.empty()) << "page " << tab << "." << item << ": " << faults.front();
    }
  }
}

TEST_F(OrvDrawingsMainTest, PageListsLeaveTheHiddenPageOut) {
  TFormDrawingsMain form(Maker);
  form.show();
  QApplication::processEvents();
  QListWidget* drawing = form.ListBoxDrawing();
  // Fatal on a mismatch because item(10) below would be null in a shorter list.
  ASSERT_EQ(drawing->count(), 11);
  EXPECT_EQ(drawing->item(0)->text(), "Общие");
  EXPECT_EQ(drawing->item(10)->text(), "Второй лист");
  EXPECT_TRUE(drawing->findItems("Разметка", Qt::MatchExactly).isEmpty());
  ASSERT_EQ(form.ListBoxSpecif()->count(), 6);
  EXPECT_EQ(form.ListBoxSpecif()->currentRow(), 0);
  int widest = 0;
  for (int i = 0; i < drawing->count(); ++i)
    widest = std::max(widest, drawing->fontMetrics().horizontalAdvance(drawing->item(i)->text()));
  // The list is as wide as its longest caption plus 40 pixels: a caption of 90 pixels gives a
  // width of 130. A longer page name therefore widens the list.
  EXPECT_EQ(drawing->width(), widest + 40);
  // Laid out, the items share the list's height: at most 30 pixels, at
  // least a line of text, so the captions never overlap.
  for (QListWidget* list : {drawing, form.ListBoxSpecif()}) {
    const int h = list->item(0)->sizeHint().height();
    EXPECT_LE(h, 30);
    EXPECT_GE(h, list->fontMetrics().height());
    // The share of the viewport is capped at 30 and then raised to a text line plus 4. With a 16
    // pixel line and 11 items, a 400 pixel viewport gives 36, cut to 30, while 200 pixels give 18,
    // raised to 20.
    EXPECT_EQ(h, std::max(list->fontMetrics().height() + 4, std::min(30, list->viewport()->height() / list->count())));
  }
  drawing->setCurrentRow(2);
  auto* stack = form.InnerPage("Размеры")->parentWidget();
  // Fatal so that the unchecked static_cast on the next line is reached only with a real stacked
  // widget.
  ASSERT_NE(qobject_cast<QStackedWidget*>(stack), nullptr);
  EXPECT_EQ(static_cast<QStackedWidget*>(stack)->currentWidget(), form.InnerPage("Размеры"));
}

TEST_F(OrvDrawingsMainTest, ControlsFollowTheTitleBlockAndTheTemplates) {
  TFormDrawingsMain form(Maker);
  form.show();
  EXPECT_FALSE(form.findChild<QGroupBox*>("RadioGroupPanel")->isEnabled()); // nothing selected
  EXPECT_TRUE(form.PanelButton(0)->isChecked());
  form.ShtampButton(shtNone)->click();
  EXPECT_FALSE(form.EditDeveloper()->isEnabled());
  form.ShtampButton(shtUser)->click();
  EXPECT_TRUE(form.EditDeveloper()->isEnabled());
  EXPECT_TRUE(form.WriteToGabaritsBox()->isEnabled());
  // With the scale going to the dimensions box, the logic turns the scale controls off. The next
  // title block choice, shtA4, disables the box itself.
  form.WriteToGabaritsBox()->click();
  EXPECT_FALSE(form.Logic().ScaleControlsEnabled());
  form.ShtampButton(shtA4)->click();
  EXPECT_FALSE(form.WriteToGabaritsBox()->isEnabled());
  EXPECT_TRUE(form.findChild<QPushButton*>("ButtonShtampFields")->isEnabled());

  // The preview expands the fixture's "%I.%P" with sample values: "Изделие" for %I, the dot as it
  // is, "001" for %P.
  EXPECT_EQ(form.TemplatePreview(trDrawing)->text(), "Изделие.001");
  QLineEdit* edit = form.TemplateEdit(trDrawing);
  edit->setFocus();
  // Typing starts before the existing text, so "%" and "Z" turn "%I.%P" into "%Z%I.%P" and leave
  // the cursor at 2. Each key has to reach the logic and the preview at once, without leaving the
  // field.
  edit->setCursorPosition(0);
  Key(edit, Qt::Key_Percent, "%");
  Key(edit, Qt::Key_Z, "Z");
  EXPECT_EQ(form.Logic().Template(trDrawing), "%Z%I.%P");
  EXPECT_EQ(form.TemplatePreview(trDrawing)->text(), "ЗаказИзделие.001");
  EXPECT_EQ(edit->cursorPosition(), 2);

  // The menu is prepared for one template row, passed as its value plus one. The action triggered
  // later writes to that row's edit, here trSpecif, and not to the focused one.
  form.PrepareTemplateMenu(trSpecif + 1);
  EXPECT_EQ(form.TemplateMenu()->actions()[1]->text(), "%I.%P [Изделие.Позиция]");
  form.TemplateMenu()->actions()[2]->trigger();
  EXPECT_EQ(form.TemplateEdit(trSpecif)->text(), "%Z.%A.%P");

  // Position 2 lies between "%Z" and "%I.%P". The placeholder goes in there, giving "%Z%N%I.%P",
  // and the cursor moves behind it to 4.
  edit->setCursorPosition(2);
  form.PreparePlaceholderMenu(trDrawing + 1);
  form.PlaceholderMenu()->actions()[4]->trigger();
  EXPECT_EQ(edit->text(), "%Z%N%I.%P");
  EXPECT_EQ(edit->cursorPosition(), 4);
}

TEST_F(OrvDrawingsMainTest, EscapeClosesWithoutSavingAndEnterPressesOk) {
  {
    TFormDrawingsMain form(Maker);
    form.show();
    form.TemplateEdit(trDrawing)->setText("%N");
    // setText() from code does not emit textEdited, so the logic is told separately. Without this
    // line there would be no pending change for Escape to drop.
    form.Logic().SetTemplate(trDrawing, "%N");
    Key(&form, Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(DrawingsParams()->ParamsSetList().ActiveSet()->Drawing().FormatNameDrawing, "%I.%P");
  }
  TFormDrawingsMain form(Maker);
  form.show();
  form.EditIzdelie()->setText("");
  // Emitted by hand for the same reason: the logic learns of the emptied name through this signal,
  // not through setText().
  form.EditIzdelie()->textEdited("");
  form.EditZakaz()->setFocus();
  // Return is pressed in a different field from the empty one, which shows that OK works from
  // there and that the refusal moves the focus to the field to be filled in.
  Key(form.EditZakaz(), Qt::Key_Return);
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].pszContent, "Введите название изделия");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.focusWidget(), form.EditIzdelie());
  form.EditIzdelie()->setText("Шкаф");
  form.EditIzdelie()->textEdited("Шкаф");
  Key(form.EditIzdelie(), Qt::Key_Return);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Maker.Article.Name, "Шкаф");
}

TEST_F(OrvDrawingsMainTest, TheRunnerShowsTheDialogModally) {
  RegisterDrawingsForms();
  // Queued before the dialog runs, because RunDrawingsMain() returns only after the dialog closes;
  // the timer fires inside the dialog's own event loop. The visibility test passes over forms that
  // are not on the screen.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TFormDrawingsMain*>(w); form && form->isVisible()) form->ButtonOk()->click();
  });
  EXPECT_TRUE(RunDrawingsMain(Maker));
  // A single-shot timer fires once, so the second run needs its own.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = dynamic_cast<TFormDrawingsMain*>(w); form && form->isVisible()) form->ButtonCancel()->click();
  });
  EXPECT_FALSE(RunDrawingsMain(Maker));
  SetDrawingsMainRunner(nullptr);
  // Without a runner the call returns false, which a caller cannot tell from "Cancel".
  EXPECT_FALSE(RunDrawingsMain(Maker));
}

TEST_F(OrvDrawingsMainTest, PagesShowTheSetAndForwardTheirEdits) {
  TCreateDrawingsParamsSet& set = *DrawingsParams()->ParamsSetList().ActiveSet();
  set.Drawing().AdvParams().ButtsLineType = 5;
  set.Assembly().AsmViews = TAsmViews{avTop};
  set.Specif().FileFormats = TSpecifFileFormats{ffXLS};
  set.Specif().OutPutXLSinOneSheet = true;
  TFormDrawingsMain form(Maker);
  auto* pages = dynamic_cast<TDrawingsPagesView*>(&form.Pages());
  ASSERT_NE(pages, nullptr);
  auto* lineTypes = pages->Widget(pcButtsLineType)->findChild<QComboBox*>();
  ASSERT_NE(lineTypes, nullptr);
  EXPECT_EQ(lineTypes->count(), 9);
  // The stored line type counts from 1 and the combo box from 0, so 5 shows as index 4. OK must
  // add the one again, which the last expectation checks.
  EXPECT_EQ(lineTypes->currentIndex(), 4);
  auto* front = qobject_cast<QToolButton*>(pages->Widget(pcViewFront));
  auto* top = qobject_cast<QToolButton*>(pages->Widget(pcViewTop));
  ASSERT_TRUE(front && top);
  // The set names only avTop, yet the front view shows as pressed, and clicking it does not
  // release it: the front view cannot be switched off.
  EXPECT_TRUE(front->isChecked());
  EXPECT_TRUE(top->isChecked());
  front->click();
  EXPECT_TRUE(front->isChecked());
  auto* xls = qobject_cast<QCheckBox*>(pages->Widget(pcFfXLS));
  auto* oneSheet = qobject_cast<QCheckBox*>(pages->Widget(pcXLSOneSheet));
  ASSERT_TRUE(xls && oneSheet);
  EXPECT_TRUE(oneSheet->isEnabled());
  // One sheet makes sense only with XLS output, so clearing XLS both disables the dependent box
  // and unticks it. Since XLS was the only format, OK then writes an empty set.
  xls->click();
  EXPECT_FALSE(oneSheet->isEnabled());
  EXPECT_FALSE(oneSheet->isChecked());
  // The title block settles the scale controls of "Общие".
  form.ShtampButton(shtA4)->click();
  EXPECT_FALSE(pages->Widget(pcMstb)->isEnabled());
  form.ShtampButton(shtNone)->click();
  // Compares the two states with each other: exactly one of the scale control and its setup button
  // is enabled, whichever it is.
  EXPECT_TRUE(pages->Widget(pcMstb)->isEnabled() != pages->MstbSetupButton()->isEnabled());
  form.ButtonOk()->click();
  EXPECT_EQ(set.Specif().FileFormats, TSpecifFileFormats{});
  EXPECT_EQ(set.Drawing().AdvParams().ButtsLineType, 5);
}

TEST_F(OrvDrawingsMainTest, FramesShowTheFastenerHolesAndTheModelView) {
  TCreateDrawingsParamsSet& set = *DrawingsParams()->ParamsSetList().ActiveSet();
  TCreateDrawingsParamsObjFilter& filter = set.Drawing().AdvParams().FastFilter;
  filter.Exceptions().Clear();
  // An unchecked hole is stored as the fastener's name, a space and the hole caption. "[D=8x10]"
  // is diameter 8 and depth 10, so this entry matches the last of the three holes made below.
  filter.UserUnChecked().Add("Конфирмат 7x50 [D=8x10]");
  // Declared before the fastener list and the form, which are destroyed first and so never outlive
  // the model they were filled from.
  TDesigner3D ds;
  TFastener* f = TFastener::CreateOwned(ds.Model());
  f->SetName("Конфирмат 7x50");
  for (double d : {5.0, 7.0, 8.0}) {
    THole* h = f->AddHole();
    h->SetDiameter(d);
    h->SetDepth(10);
    h->SetDrillMode(hdmBlind);
  }
  TFastenerList fasteners;
  fasteners.SetFastFilter(&filter);
  fasteners.AddFasteners(ds.Model());
  Maker.FastenerList = &fasteners;
  set.Assembly().ModelViewParams().ViewStyle = 2;

  TFormDrawingsMain form(Maker);
  auto* pages = dynamic_cast<TDrawingsPagesView*>(&form.Pages());
  ASSERT_NE(pages, nullptr);
  QTreeWidget* tree = pages->FastHolesFrame()->Tree();
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 3);
  EXPECT_EQ(root->child(2)->text(0), "[D=8x10]");
  // One of the three holes is unchecked by the stored entry, which leaves the root half checked.
  // Checking the root then checks all three children.
  EXPECT_EQ(root->checkState(0), Qt::PartiallyChecked);
  root->setCheckState(0, Qt::Checked);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(root->child(i)->checkState(0), Qt::Checked);
  TMaskPanel* masks = pages->FastHolesFrame()->Masks();
  masks->Edit()->setText("конф*");
  // The mask edit also gets its signal by hand, as setText() does not send it.
  masks->Edit()->textEdited("конф*");
  masks->AddButton()->click();
  // "конф*" matches "Конфирмат 7x50" in spite of the capital letter, so the new exception unchecks
  // the whole fastener.
  EXPECT_EQ(root->checkState(0), Qt::Unchecked);
  EXPECT_EQ(masks->List()->count(), 1);

  TFrameModelViewParams* view = pages->ModelViewFrame();
  EXPECT_TRUE(view->ViewStyleButton(2)->isChecked());
  // The form is not shown here, so isVisible() would be false for everything in it; isHidden() is
  // true only for a widget hidden on purpose.
  EXPECT_TRUE(view->MstbFastGroup()->isHidden());
  view->ViewStyleButton(1)->click();
  view->PositionsBox()->setChecked(false);
  EXPECT_FALSE(view->PositionControls()->isEnabled());
  form.ButtonOk()->click();
  EXPECT_EQ(set.Assembly().ModelViewParams().ViewStyle, 1);
  EXPECT_EQ(set.Assembly().ModelViewParams().FastenerScale, 1);
  EXPECT_EQ(filter.Exceptions().Items(), (std::vector<std::string>{"конф*"}));
  // The list began with one entry; after the mask all three holes are unchecked and stored one by
  // one.
  EXPECT_EQ(filter.UserUnChecked().Count(), 3);
}

} // namespace
} // namespace orv
