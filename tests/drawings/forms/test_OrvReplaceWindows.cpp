// "Повторное создание чертежей" on the screen: its rows and tick cells, the
// clicks on cells and headers, the preview of the earlier drawing and what
// OK and Cancel hand back.
#include "drawings/forms/OrvReplaceWindows.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QTimer>

#include "../../doc2d/Doc2DTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "../ReplaceWindowsTestSupport.h"
#include "doc2d/forms/PaintBoxWMF.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "drawings/forms/OrvSmallDialogs.h"

namespace orv {
namespace {

// The zero timer waits for an event loop, here the one that runs inside the show call after it, so
// this has to be called before that call. act runs on the first visible dialog of the type and
// must close it, or the show call doesn't return.
void WhenShown(std::function<void(TFormReplaceWindows&)> act) {
  QTimer::singleShot(0, [act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = dynamic_cast<TFormReplaceWindows*>(w); f && f->isVisible()) return act(*f);
    ADD_FAILURE() << "no dialog";
  });
}

void Escape(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

// The tick is kept in the item's data under TickRole, so it is read there and not from a check
// state. The cell must have an item.
bool Tick(const QTableWidget* grid, int row, int column) {
  return grid->item(row, column)->data(TTickCellDelegate::TickRole).toBool();
}

TEST(OrvReplaceWindows, RowsTicksAndHeaderClicksThenCancelKeepsTheRecord) {
  test::WidgetApp();
  test::TReplaceScene s;
  const TReplaceWindowsData before = s.Data;
  WhenShown([&](TFormReplaceWindows& f) {
    EXPECT_EQ(f.windowTitle(), "Повторное создание чертежей");
    EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
    // gtest evaluates the streamed text only when the expectation fails, so front() isn't reached
    // on an empty list.
    EXPECT_TRUE(test::LayoutFaults(&f).empty()) << test::LayoutFaults(&f).front();
    QTableWidget* g = f.Grid();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->item(0, 0)->text(), "Дверь (поз.012) [изменен]");
    EXPECT_EQ(g->item(1, 0)->text(), "Бок (поз.003)");
    EXPECT_TRUE(Tick(g, 0, 1));
    EXPECT_FALSE(Tick(g, 0, 2));
    EXPECT_FALSE(Tick(g, 1, 1));
    EXPECT_TRUE(Tick(g, 1, 2));
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_TRUE(f.AssemblyBox()->isVisible());
    EXPECT_TRUE(f.AssemblyBox()->isChecked());

    // The signal is emitted by hand in place of a mouse click. Column 1 stands for replacing and
    // column 2 for leaving, so both objects become rwtLeave and the door's tick moves from column
    // 1 to column 2.
    g->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(s.Door->ReplaceType(), rwtLeave);
    EXPECT_EQ(s.Side->ReplaceType(), rwtLeave);
    EXPECT_FALSE(Tick(g, 0, 1));
    EXPECT_TRUE(Tick(g, 0, 2));
    // Sorting puts Бок ahead of Дверь, so row 0 now belongs to Side and the cell click below
    // changes Side, not Door.
    g->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Объект (По возрастанию)");
    EXPECT_EQ(g->item(0, 0)->text(), "Бок (поз.003)");
    EXPECT_EQ(g->currentRow(), 0);
    g->cellClicked(0, 1); // Бок to be replaced
    EXPECT_EQ(s.Side->ReplaceType(), rwtReplace);
    EXPECT_TRUE(Tick(g, 0, 1));
    f.AssemblyBox()->setChecked(false);
    Escape(&f);
  });
  EXPECT_FALSE(ShowFormReplaceWindows(s.Data));
  EXPECT_EQ(s.Data.AssemblyReplace, before.AssemblyReplace);
  // The list is compared by address: the record must still point at the same objects.
  EXPECT_EQ(s.Data.DrawingObjects, before.DrawingObjects);
  EXPECT_EQ(s.Data.ModelId, before.ModelId);
  // The ticks changed in the grid stay on the objects.
  EXPECT_EQ(s.Side->ReplaceType(), rwtReplace);
  EXPECT_EQ(s.Door->ReplaceType(), rwtLeave);
  // Shelf has no row in the grid, which lists just the door and the side.
  EXPECT_EQ(s.Shelf->ReplaceType(), rwtLeave);
}

TEST(OrvReplaceWindows, OkHandsTheAssemblyBoxBack) {
  test::WidgetApp();
  test::TReplaceScene s;
  WhenShown([](TFormReplaceWindows& f) {
    f.AssemblyBox()->setChecked(false);
    f.accept();
  });
  EXPECT_TRUE(TFormReplaceWindows::GetReplaceWindows(s.Data));
  EXPECT_FALSE(s.Data.AssemblyReplace);
  EXPECT_EQ(s.Data.DrawingObjects, &s.Objects);
}

TEST(OrvReplaceWindows, TheBoxAloneOrTheListAlone) {
  test::WidgetApp();
  {
    test::TReplaceScene s;
    // With no earlier windows on either object there is nothing to list, so the object panel is
    // hidden and the form shrinks to the box.
    s.Door->ExistWindows().clear();
    s.Side->ExistWindows().clear();
    TReplaceWindowsDialog logic(s.Data);
    TFormReplaceWindows f(logic);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.size(), QSize(320, 103));
    EXPECT_FALSE(f.ObjectPanel()->isVisible());
    EXPECT_TRUE(f.AssemblyBox()->isVisible());
    EXPECT_TRUE(test::LayoutFaults(&f).empty()) << test::LayoutFaults(&f).front();
  }
  test::TReplaceScene s;
  // With AssemblyExist off, the box goes together with its panel and the list stays.
  s.Data.AssemblyExist = false;
  TReplaceWindowsDialog logic(s.Data);
  TFormReplaceWindows f(logic);
  f.show();
  QApplication::processEvents();
  EXPECT_TRUE(f.ObjectPanel()->isVisible());
  EXPECT_FALSE(f.AssemblyBox()->isVisible());
  EXPECT_FALSE(f.BoxPanel()->isVisible());
}

class OrvReplaceWindowsPreview : public test::TDoc2DTest {};

TEST_F(OrvReplaceWindowsPreview, ShowsTheEarlierDrawingOfTheSelectedRow) {
  test::WidgetApp();
  test::TReplaceScene s;
  // doc is declared before the form and so destroyed after it, as the form gets just a raw
  // pointer. Its one line gives the preview something to draw.
  auto doc = std::make_unique<TOblOkn>("", 1);
  NewLin(doc->Items(1)->Items(1), TPColor{}, 1, 0, 0, 0, LIN{0, 0, 100, 50});
  TReplaceWindowsDialog logic(s.Data);
  TFormReplaceWindows f(logic);
  std::vector<TCustomChild*> asked;
  f.DocumentOf = [&](TCustomChild* w) {
    asked.push_back(w);
    return w == s.DoorWindow ? doc.get() : nullptr;
  };
  // DocumentOf is set after construction, so a refresh is needed for the preview to ask through
  // it. Row 0 is current, which makes one request, for the door's window.
  f.Refresh();
  EXPECT_EQ(asked, std::vector<TCustomChild*>{s.DoorWindow});
  EXPECT_TRUE(f.Preview()->HasGraphic());
  f.Grid()->setCurrentCell(1, 0);
  EXPECT_EQ(asked.back(), s.SideWindow);
  EXPECT_FALSE(f.Preview()->HasGraphic()); // cleared: that window shows no document
}

} // namespace
} // namespace orv
