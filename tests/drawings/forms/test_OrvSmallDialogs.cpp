// The small drawing-creation dialogs on the screen: their layout, their
// keys and what they hand back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "../../base/BaseTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "drawings/forms/OrvSmallDialogs.h"

namespace orv {
namespace {

// The event carries no text, so it suits keys such as Enter and Escape that are handled by their
// code. Typing characters needs Type further down, which passes the text too.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// Runs the show function with the first dialog that opens handed to act.
template <class Form> void WhenShown(std::function<void(Form&)> act) {
  // The timer fires inside the event loop of the show call that follows, so WhenShown comes first
  // and act has to end by closing the dialog. Returning from the loop after act keeps the failure
  // below for the case where no dialog of this type is visible.
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<Form*>(w); f && f->isVisible()) return act(*f);
    ADD_FAILURE() << "no dialog";
  });
}

TEST(OrvSmallDialogs, LaidOutAtTheirDefaultSizes) {
  test::WidgetApp();
  TCrDrawingShtamp shtamp;
  TCreateDrawingsParamsDrawing drawing;
  TShtampOptionsDialog a(shtamp, "Иванов");
  TUserShtampDialog b(shtamp);
  TSelectBaseDialog c(drawing);
  TFormShtampOptions fa(a);
  TFormUserShtamp fb(b);
  TFormSelectBase fc(c);
  // The forms are handled through their common base QDialog, and events are processed after each
  // show so that the layout is settled before it is measured.
  for (QDialog* d : std::initializer_list<QDialog*>{&fa, &fb, &fc}) {
    d->show();
    QApplication::processEvents();
    const std::vector<std::string> faults = test::LayoutFaults(d);
    EXPECT_TRUE(faults.empty()) << d->windowTitle().toStdString() << ": " << faults.front();
  }
}

TEST(OrvSmallDialogs, SignaturesComeBackOnEnterAndNotOnEscape) {
  test::WidgetApp();
  TCrDrawingShtamp shtamp;
  std::string razrab = "Иванов";
  // Edit 0 is filled from razrab and edit 1 belongs to ValFirm, so the two results land in
  // different places: one in the string, the other in the title block record.
  WhenShown<TFormShtampOptions>([](TFormShtampOptions& f) {
    EXPECT_EQ(f.Edit(0)->text(), "Иванов");
    f.Edit(0)->setText("Петров");
    f.Edit(1)->setText("Мебель-М");
    // Enter in an edit acts as OK for the whole dialog, which is why no accept() is needed here.
    Key(f.Edit(1), Qt::Key_Return);
  });
  EXPECT_TRUE(ShowFormShtampOptions(shtamp, razrab));
  EXPECT_EQ(razrab, "Петров");
  EXPECT_EQ(shtamp.ValFirm, "Мебель-М");
  // The second run starts from the values stored by the first, so a cancelled edit must leave
  // "Мебель-М" and "Петров" as they are.
  WhenShown<TFormShtampOptions>([](TFormShtampOptions& f) {
    f.Edit(1)->setText("Другая");
    Key(&f, Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowFormShtampOptions(shtamp, razrab));
  EXPECT_EQ(shtamp.ValFirm, "Мебель-М");
  EXPECT_EQ(razrab, "Петров");
}

TEST(OrvSmallDialogs, UserTitleBlockCornersTakeDigitsOnly) {
  test::WidgetApp();
  TCrDrawingShtamp shtamp;
  // The edits follow the corners' coordinates: 0 is Gab1.X, 2 is Gab2.X and 3 is Gab2.Y.
  shtamp.Gab1 = {30, 70};
  shtamp.Gab2 = {195, 270};
  WhenShown<TFormUserShtamp>([](TFormUserShtamp& f) {
    // An emptied edit keeps the old coordinate on OK, so Gab1.X is still 30 afterwards and does
    // not become 0.
    f.CornerEdit(0)->clear();
    f.CornerEdit(2)->setText("200");
    f.CornerEdit(3)->setFocus();
    // The minus is sent as a key with its text because setText would skip the filtering of typed
    // input. With the key refused, "270" stays unchanged.
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QApplication::sendEvent(f.CornerEdit(3), &minus);
    EXPECT_EQ(f.CornerEdit(3)->text(), "270");
    Key(f.CornerEdit(3), Qt::Key_Return);
  });
  EXPECT_TRUE(ShowFormUserShtamp(shtamp));
  EXPECT_EQ(shtamp.Gab1.X, 30);
  EXPECT_EQ(shtamp.Gab2.X, 200);
  EXPECT_EQ(shtamp.Gab2.Y, 270);
}

TEST(OrvSmallDialogs, BaseSelection) {
  test::WidgetApp();
  TCreateDrawingsParamsDrawing drawing;
  drawing.CurrentBase = btFrontTopRight;
  WhenShown<TFormSelectBase>([](TFormSelectBase& f) {
    // Buttons are numbered from 0 and pictures from 1, so button 7 goes with DrawingBase8.
    EXPECT_TRUE(f.BaseButton(7)->isChecked());
    const QPixmap base8 = DrawingsPicture("DrawingBase8");
    ASSERT_FALSE(base8.isNull());
    // Both images are brought to one pixel format before comparing, so a difference in format
    // alone can't fail the test.
    EXPECT_EQ(f.BaseButton(7)->icon().pixmap(base8.size()).toImage().convertToFormat(QImage::Format_ARGB32),
              base8.toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_NE(f.BaseButton(0)->icon().pixmap(base8.size()).toImage(), base8.toImage());
    // Basing button 1 opens the value for editing and button 2 closes it again. The typed number
    // is kept all the same: "12,5", with a comma, comes back as 12.5 even though the type chosen
    // last is sbtCenter.
    f.BasingButton(1)->click();
    EXPECT_TRUE(f.ValueEdit()->isEnabled());
    f.ValueEdit()->setText("12,5");
    f.BasingButton(2)->click();
    EXPECT_FALSE(f.ValueEdit()->isEnabled());
    f.BaseButton(3)->click();
    f.accept();
  });
  EXPECT_TRUE(ShowFormSelectBase(drawing));
  EXPECT_EQ(drawing.SymmetrBaseType, sbtCenter);
  EXPECT_EQ(drawing.SymmetrBaseValue, 12.5);
  EXPECT_EQ(drawing.CurrentBase, btBackTopRight);
  // Every base has its picture; a name past them has none.
  for (int tag = 0; tag < 8; ++tag)
    EXPECT_FALSE(TFormSelectBase::LoadBaseType(TBaseType(tag)).isNull()) << tag;
  // The valid bases are 0 to 7, so 8 is the first value past them.
  EXPECT_TRUE(TFormSelectBase::LoadBaseType(TBaseType(8)).isNull());
}

} // namespace
} // namespace orv

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>

#include "drawgen/Drawings.Kernel.h"

namespace orv {
namespace {

// An in-memory maker for the output dialog. It hands out references to its own members, so the
// test can look at the list after the dialog has closed, and it counts the saves instead of
// storing anything.
class TMaterialsMaker : public IDrawingsMainMaker {
public:
  TDrawingRunArticle Article;
  TDrawingMaterialList List;
  int32_t Saves = 0;
  std::string EstimateData() const override { return {}; }
  void SetEstimateData(const std::string&) override {}
  TDrawingRunArticle& FurnInfo() override { return Article; }
  TDrawingMaterialList& Materials() override { return List; }
  void SetActiveParams(TCreateDrawingsParamsSet*) override {}
  void CheckAllButts() override {}
  void SaveParams() override { ++Saves; }
};

TEST(OrvSmallDialogs, OutputTypeGridHeadersAndCancel) {
  test::WidgetApp();
  TMaterialsMaker maker;
  // Forty rows are more than the form may grow to fit, which puts the limit of 600 on its height
  // to the test.
  for (int i = 0; i < 40; ++i)
    maker.List.AllMaterialList().AddName("Материал " + std::to_string(i));
  WhenShown<TFormOutputInfo>([](TFormOutputInfo& f) {
    EXPECT_LE(f.height(), 600);
    EXPECT_EQ(f.Grid()->rowCount(), 40);
    EXPECT_TRUE(test::LayoutFaults(&f).empty()) << test::LayoutFaults(&f).front();
    f.Grid()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(f.Grid()->horizontalHeaderItem(0)->text(), "Материал (По возрастанию)");
    // The box over column 1 starts checked, and a click clears the column. Ticking one cell is
    // then enough to check the box again, although the other rows stay clear.
    f.AllBox(1)->click();
    EXPECT_FALSE(f.AllBox(1)->isChecked());
    f.Grid()->cellClicked(0, 1);
    EXPECT_TRUE(f.AllBox(1)->isChecked());
    Key(&f, Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowFormOutputInfo(maker));
  EXPECT_EQ(maker.Saves, 0);
  // Escape drops the cleared column: the dialog changed its own flags and not the maker's
  // materials, so Drawing is still set on each of them.
  for (const auto& m : maker.List.MaterialList())
    EXPECT_TRUE(m->Drawing);
  EXPECT_EQ(maker.List.MaterialList()[1]->Name, "Материал 1");

  WhenShown<TFormOutputInfo>([](TFormOutputInfo& f) {
    // Column 2 is the Specific flag, as column 1 is Drawing. Clearing it for all rows and
    // accepting must reach each material and save once.
    f.AllBox(2)->click();
    f.accept();
  });
  EXPECT_TRUE(ShowFormOutputInfo(maker));
  EXPECT_EQ(maker.Saves, 1);
  for (const auto& m : maker.List.MaterialList())
    EXPECT_FALSE(m->Specific);
}

} // namespace
} // namespace orv

#include "drawings/core/Drawings.Params.h"

namespace orv {
namespace {

TEST(OrvSmallDialogs, ScaleTableRefusesAZeroScaleAndStaysOpen) {
  test::WidgetApp();
  // The presenter is passed to nobody: constructing it is enough to collect the message boxes in
  // Shown, so it has to exist before the dialog complains.
  test::TScriptedPresenter boxes;
  TMstbList list;
  list.FillDefaults();
  const int32_t before = list.Count();
  WhenShown<TFormListMSTB>([&](TFormListMSTB& f) {
    EXPECT_TRUE(test::LayoutFaults(&f).empty()) << test::LayoutFaults(&f).front();
    EXPECT_EQ(f.Grid()->rowCount(), before);
    // Column 1 holds the scale, which comes back as Mstb. The zero makes the first accept() show
    // one message and leave the dialog open; the value 2 lets the second accept() close it.
    f.Grid()->item(0, 1)->setText("0");
    f.accept();
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].pszContent, "Масштаб и габарит должны быть больше нуля");
    f.Grid()->item(0, 1)->setText("2");
    f.accept();
  });
  EXPECT_TRUE(ShowFormListMSTB(list));
  EXPECT_EQ(list.Count(), before);
  EXPECT_EQ(list.Items(0).Mstb, 2);
}

// A line edit inserts the event's text and not its key code, so both are given.
void Type(QWidget* w, int key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
}

TEST(OrvSmallDialogs, ScaleCellsTakeANumberAndEnterGoesOnToTheScale) {
  test::WidgetApp();
  TMstbList list;
  list.FillDefaults();
  TListMstbDialog logic(list);
  TFormListMSTB f(logic);
  f.show();
  QApplication::processEvents();
  QTableWidget* g = f.Grid();
  g->setCurrentCell(0, 0);
  // The cell editor is created on demand and is reached through the focus, so the form has to be
  // shown first. It must not be mistaken for KoefEdit, which is a line edit as well.
  g->editItem(g->item(0, 0));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor, f.KoefEdit());
  editor->clear();
  // Traced key by key: "1", then the letter is refused, "1,", "1,5", then the period is refused as
  // a second separator and the minus as a sign.
  for (const auto& [key, text] : std::vector<std::pair<int, QString>>{{Qt::Key_1, "1"},
                                                                      {Qt::Key_A, "a"},
                                                                      {Qt::Key_Comma, ","},
                                                                      {Qt::Key_5, "5"},
                                                                      {Qt::Key_Period, "."},
                                                                      {Qt::Key_Minus, "-"}})
    Type(editor, key, text);
  EXPECT_EQ(editor->text(), "1,5"); // one separator, no letter or sign
  // Enter commits the text to the cell, then moves from column 0 to column 1 of the same row and
  // opens the editor there.
  Type(editor, Qt::Key_Return, "\r");
  EXPECT_EQ(g->item(0, 0)->text(), "1,5");
  EXPECT_EQ(g->currentRow(), 0);
  EXPECT_EQ(g->currentColumn(), 1);
  EXPECT_NE(g->indexWidget(g->model()->index(0, 1)), nullptr); // its editor open
}

} // namespace
} // namespace orv

#include <QListWidget>

#include "drawings/core/Drawings.Params.Formats.h"

namespace orv {
namespace {

TEST(OrvSmallDialogs, ColumnNamesAndAResetThatCancelKeeps) {
  test::WidgetApp();
  TOutInfoFormatPanel format;
  format.Init();
  // A caption unlike the default, so that the reset in the second half has something to remove.
  format.Item(1)->ShortCaption = "Другое";
  WhenShown<TFormColumnsOrder>([](TFormColumnsOrder& f) {
    EXPECT_TRUE(test::LayoutFaults(&f).empty()) << test::LayoutFaults(&f).front();
    f.List()->setCurrentRow(1);
    EXPECT_EQ(f.NameEdit()->text(), "Другое");
    f.NameEdit()->setText("Имя");
    // setText does not emit textEdited, which stands for typing by the user, so the signal is
    // emitted by hand to pass the name on to the list.
    f.NameEdit()->textEdited("Имя");
    EXPECT_EQ(f.List()->item(1)->text(), "Имя");
    f.accept();
  });
  EXPECT_TRUE(ShowFormColumnsOrder(format));
  EXPECT_EQ(format.Item(1)->ShortCaption, "Имя");

  WhenShown<TFormColumnsOrder>([](TFormColumnsOrder& f) {
    // The button is found by its caption. If the caption changes, nothing is clicked and the last
    // check fails, since the name "Имя" is then still there.
    for (QPushButton* b : f.findChildren<QPushButton*>())
      if (b->text() == "Сбросить все") b->click();
    Key(&f, Qt::Key_Escape);
  });
  EXPECT_FALSE(ShowFormColumnsOrder(format));
  // Unlike an edited name, the reset is written to the format at once, so the result is false and
  // yet the caption is gone.
  EXPECT_TRUE(format.Item(1)->ShortCaption.empty()); // the reset stays
}

} // namespace
} // namespace orv

#include <QPainter>

#include "base/OrvUtils.h"

namespace orv {
namespace {

// Names in list order, so a comparison checks the order of the rows as well as their content.
std::vector<std::string> MaterialNames(const TMaterials& list) {
  std::vector<std::string> out;
  for (const auto& m : list)
    out.push_back(m->Name);
  return out;
}

// Four materials in an order that is not alphabetical, with their flags as AddName leaves them.
struct TOutputScene {
  TOutputScene() {
    for (const char* name : {"Фанера", "ДСП", "МДФ", "дуб"})
      List.AddName(name);
  }
  TMaterials List;
};

// The 14 x 14 picture a tick cell shows, 27 right of and 4 below its corner.
QImage CellPicture(TFormOutputInfo& f, int row, int column) {
  QTableWidget* g = f.Grid();
  // visualRect is in the viewport's coordinates, so the viewport is grabbed and not the whole grid
  // with its headers. A cell at (200, 50) is read from (227, 54) to (240, 67).
  const QRect cell = g->visualRect(g->model()->index(row, column));
  const QImage shot = g->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  return shot.copy(QRect(cell.topLeft() + QPoint(27, 4), QSize(14, 14)));
}

TEST(OrvSmallDialogs, OutputTypeCellsShowTheTickPictures) {
  test::WidgetApp();
  TOutputScene s;
  // Drawing stays set and Specific is cleared, so row 1 shows both pictures side by side, ticked
  // in column 1 and empty in column 2.
  s.List[1]->Specific = false;
  TOutputInfoDialog logic(s.List);
  TFormOutputInfo f(logic);
  f.show();
  QApplication::processEvents();
  // The pictures over the cell's background.
  auto onCell = [&](const char* name) {
    QImage img(14, 14, QImage::Format_ARGB32);
    // Filling with the grid's own base colour first makes transparent parts of a picture match
    // what the cell shows.
    img.fill(f.Grid()->palette().color(QPalette::Base));
    QPainter(&img).drawPixmap(0, 0, DrawingsPicture(name));
    return img;
  };
  const QImage ticked = onCell("GH1"), empty = onCell("GH2");
  ASSERT_EQ(ticked.size(), QSize(14, 14));
  ASSERT_EQ(empty.size(), QSize(14, 14));
  // If the two pictures were the same, the comparisons below could not tell a ticked cell from an
  // empty one.
  ASSERT_NE(ticked, empty);
  EXPECT_EQ(CellPicture(f, 1, 1), ticked);
  EXPECT_EQ(CellPicture(f, 1, 2), empty);
  // The click flips the flag in the dialog's logic and repaints the cell.
  f.Grid()->cellClicked(1, 1);
  EXPECT_FALSE(logic.Flag(1, 1));
  EXPECT_TRUE(s.List[1]->Drawing); // the maker's list only on OK
  EXPECT_EQ(CellPicture(f, 1, 1), empty);
}

TEST(OrvSmallDialogs, OutputTypeRowsMoveByDragging) {
  test::WidgetApp();
  TOutputScene s;
  TOutputInfoDialog logic(s.List);
  TFormOutputInfo f(logic);
  f.show();
  QApplication::processEvents();
  QTableWidget* g = f.Grid();
  // A row dragged inside the grid onto the third row (a drop event of its
  // own reaches no widget without a drag under way).
  g->setCurrentCell(0, 0);
  // Row 0 lands at index 2 and the rows between move up: Фанера, ДСП, МДФ, дуб becomes ДСП, МДФ,
  // Фанера, дуб.
  f.Grid()->DropCurrentRowAt(g->visualRect(g->model()->index(2, 0)).center());
  ASSERT_EQ(g->rowCount(), 4);
  EXPECT_EQ(g->item(2, 0)->text().toStdString(), MaterialCaption("Фанера"));
  EXPECT_EQ(g->item(0, 0)->text().toStdString(), MaterialCaption("ДСП"));
  // The tick has to travel with the row, not just its caption.
  EXPECT_EQ(g->item(2, 1)->data(TTickCellDelegate::TickRole), true);
  // A row header dragged: the last row to the top; the header itself stays.
  g->verticalHeader()->moveSection(3, 0);
  EXPECT_EQ(g->verticalHeader()->logicalIndex(0), 0);
  EXPECT_EQ(g->item(0, 0)->text().toStdString(), MaterialCaption("дуб"));
  // Both moves have changed the dialog's copy alone. The maker's list takes the new order on
  // Accept, called here on the logic without closing the form.
  EXPECT_EQ(MaterialNames(s.List), (std::vector<std::string>{"Фанера", "ДСП", "МДФ", "дуб"}));
  logic.Accept();
  EXPECT_EQ(MaterialNames(s.List), (std::vector<std::string>{"дуб", "ДСП", "МДФ", "Фанера"}));
}

} // namespace
} // namespace orv
