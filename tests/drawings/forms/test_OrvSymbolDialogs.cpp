// The groove and hole symbol dialogs on the screen: the grid's editor
// panel, the lists and pages, the fragment rows and their pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "../../support/FormLayoutCheck.h"
#include "../../support/WidgetTestApp.h"
#include "doc2d/forms/PaintBoxWMF.h"
#include "draw2d/gprdat.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/forms/OrvSymbolDialogs.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// Press and release are both sent, so a handler on either one sees the key.
void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
}

// One groove with a fragment and one without, so the tests meet both states of the clear button.
void Grooves(TOvCutSymbols& list) {
  TOvCutSymbol* a = list.Add();
  a->Name = "Паз 4x8";
  a->Fragment = "paz4.frw";
  list.Add()->Name = "Паз 6x10";
}

TEST(OrvCutsFRG, ThePanelLiesOverTheFragmentCellAndOkWritesTheRows) {
  test::WidgetApp();
  TOvCutSymbols list;
  Grooves(list);
  {
    // The form lives in its own block and is gone before the list is checked. The same list then
    // goes to a second form, so cancelling has to leave it as it was.
    TFormCutsFRG f(list);
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.windowTitle(), "Условные обозначения сечений пазов");
    QTableWidget* g = f.Grid();
    ASSERT_EQ(g->rowCount(), 2);
    EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Наименование паза");
    // Column 0 is the row number, counted from 1, column 1 the name and column 2 the fragment.
    EXPECT_EQ(g->item(0, 0)->text(), "1");
    EXPECT_EQ(g->item(0, 2)->text(), "paz4.frw");
    EXPECT_EQ(g->item(1, 2)->text(), "");
    EXPECT_FALSE(f.EditorPanel()->isVisible());

    // Making a fragment cell current is what brings the panel up. It is lined up with the right
    // and top edges of that cell, so it has to move with the current row.
    g->setCurrentCell(0, 2);
    ASSERT_TRUE(f.EditorPanel()->isVisible());
    const QRect cell = g->visualItemRect(g->item(0, 2));
    EXPECT_EQ(f.EditorPanel()->geometry().right(), cell.right());
    EXPECT_EQ(f.EditorPanel()->geometry().top(), cell.top());
    EXPECT_TRUE(f.ClearButton()->isVisible());
    EXPECT_EQ(f.PanelEdit()->text(), "paz4.frw");
    g->setCurrentCell(1, 2);
    EXPECT_TRUE(f.EditorPanel()->isVisible());
    // Row 1 has no fragment, so there is nothing to clear and the button is hidden while the panel
    // stays.
    EXPECT_FALSE(f.ClearButton()->isVisible());
    EXPECT_EQ(f.EditorPanel()->geometry().top(), g->visualItemRect(g->item(1, 2)).top());
    g->setCurrentCell(1, 1);
    EXPECT_FALSE(f.EditorPanel()->isVisible());
    g->setCurrentCell(0, 0); // the number column never becomes current
    // The refused move is dropped as a whole: the current cell is still (1, 1), not another column
    // of row 0.
    EXPECT_EQ(g->currentRow(), 1);
    EXPECT_EQ(g->currentColumn(), 1);

    g->setCurrentCell(0, 2);
    // Clearing empties the cell of the open form. After reject() the list must still hold
    // "paz4.frw".
    f.ClearButton()->click();
    EXPECT_EQ(g->item(0, 2)->text(), "");
    EXPECT_FALSE(f.ClearButton()->isVisible());
    f.reject();
  }
  EXPECT_EQ(list.Items(0)->Fragment, "paz4.frw");
  {
    TFormCutsFRG f(list);
    f.show();
    f.Grid()->setCurrentCell(0, 2);
    // The Delete key on the grid does the same as the clear button, and this time accept() carries
    // the empty name into the list.
    Key(f.Grid(), Qt::Key_Delete);
    EXPECT_EQ(f.Grid()->item(0, 2)->text(), "");
    f.accept();
  }
  EXPECT_EQ(list.Items(0)->Fragment, "");
}

TEST(OrvCutsFRG, ScrollingLaysThePanelOutAgainAndAnEmptyListNeverShowsIt) {
  test::WidgetApp();
  TOvCutSymbols list;
  // With forty rows, row 5 and row 39 can't both be in view, so scrolling to the last one really
  // moves the grid.
  for (int i = 0; i < 40; ++i) {
    TOvCutSymbol* s = list.Add();
    s->Name = "Паз " + std::to_string(i);
    s->Fragment = "/frag/a/b/c/paz" + std::to_string(i) + ".frw";
  }
  TFormCutsFRG f(list);
  f.show();
  QApplication::processEvents();
  QTableWidget* g = f.Grid();
  g->setCurrentCell(5, 2);
  const int top = f.EditorPanel()->geometry().top();
  g->scrollToItem(g->item(39, 2));
  QApplication::processEvents();
  const QRect cell = g->visualItemRect(g->item(5, 2));
  // Makes sure that the cell has moved, as the position check below would otherwise pass with a
  // panel that stayed put.
  EXPECT_NE(cell.top(), top);
  // The panel may be hidden once its cell has left the view; if it is visible, it has to follow
  // the cell.
  if (f.EditorPanel()->isVisible()) {
    EXPECT_EQ(f.EditorPanel()->geometry().top(), cell.top());
  }

  // A chosen file is shortened to the column's width.
  std::string chosen = "/very/long/folder/name/of/fragments/and/more/folders/groove.frw";
  // The callback takes the place of the file dialog: it fills in the name and returns true for a
  // file that was chosen.
  f.Logic().ChooseFile = [&](std::string& name) {
    name = chosen;
    return true;
  };
  g->setColumnWidth(2, 120);
  // Row 5 was scrolled away above, so it is brought back before the button beside its cell is
  // used.
  g->scrollToItem(g->item(5, 2));
  g->setCurrentCell(5, 2);
  f.ChooseButton()->click();
  // Only the text in the cell is shortened, and it keeps the file name at its end. The panel's
  // edit holds the full path.
  const QString shown = g->item(5, 2)->text();
  EXPECT_TRUE(shown.endsWith("groove.frw")) << shown.toStdString();
  EXPECT_LT(shown.size(), QString::fromStdString(chosen).size());
  EXPECT_EQ(f.PanelEdit()->text().toStdString(), chosen);

  TOvCutSymbols empty;
  TFormCutsFRG e(empty);
  e.show();
  // An empty list still gives the grid one row. No groove stands behind it, so even its fragment
  // column must not bring up the panel.
  ASSERT_EQ(e.Grid()->rowCount(), 1);
  e.Grid()->setCurrentCell(0, 2);
  EXPECT_FALSE(e.EditorPanel()->isVisible());
}

// Sets up two fasteners that share a hole size, the first in the model and the second not. Two
// settings that outlive a test are changed for it, so the old values are saved before the body
// runs and put back in the destructor.
class OrvHolesFRG : public ::testing::Test {
protected:
  OrvHolesFRG() : FOldTochn(Gpr().TekParRaz.TochnLin), FOldCountSym(CountSym()) {
    test::WidgetApp();
    Gpr().TekParRaz.TochnLin = 0;
    // The default short name takes this many letters of the fastener's name: with 5, "Конфирмат
    // 7x50" gives "Конфи".
    CountSym() = 5;
    TOvFastSymbol* konf = List.Add();
    konf->Name = "Конфирмат 7x50";
    // The through hole is stored first and the blind one second, but the dialog lists them as
    // D=5x10, D=7. Row 1 of the hole list is therefore Items(0) of the fastener.
    TOvHoleSymbol* through = konf->Add();
    through->Diameter = 7;
    TOvHoleSymbol* blind = konf->Add();
    blind->Diameter = 5;
    blind->Depth = 10;
    blind->Blind = true;
    konf->SetInModel(true);
    blind->SetInModel(true);
    TOvFastSymbol* other = List.Add();
    other->Name = "Конфирмат 7x70";
    // The same 5x10 blind hole as in the first fastener, but with a front fragment, which makes it
    // the source of the suggestion there.
    TOvHoleSymbol* h = other->Add();
    h->Diameter = 5;
    h->Depth = 10;
    h->Blind = true;
    h->FrontFragment = "konf_f.frw";
  }
  ~OrvHolesFRG() override {
    Gpr().TekParRaz.TochnLin = FOldTochn;
    CountSym() = FOldCountSym;
  }
  // Returned by reference, so assigning to the call changes the active set itself.
  static int32_t& CountSym() { return DrawingsParams()->ActiveSet()->Drawing().AdvParams().SizesHolesInfoCountSym; }
  static QStringList Texts(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
      out << list->item(i)->text();
    return out;
  }
  TOvFastSymbols List;

private:
  int32_t FOldTochn, FOldCountSym;
};

TEST_F(OrvHolesFRG, ListsHolesSuggestionsAndEnabling) {
  // The second argument picks the page: false opens the holes, true the fastener's own fragment.
  TFormHolesFRG f(List, false);
  f.show();
  QApplication::processEvents();
  EXPECT_EQ(f.windowTitle(), "Условные обозначения отверстий крепежа");
  EXPECT_EQ(f.FastCaption()->text(), "Крепеж:");
  EXPECT_EQ(f.Pages()->currentIndex(), 0);
  EXPECT_EQ(f.ListTabs()->currentIndex(), 0);
  EXPECT_EQ(Texts(f.List(THolesFRGDialog::ltModel)), QStringList{"Конфирмат 7x50"});
  EXPECT_EQ(Texts(f.List(THolesFRGDialog::ltAll)), (QStringList{"Конфирмат 7x50", "Конфирмат 7x70"}));
  EXPECT_EQ(f.FastName()->text(), "Конфирмат 7x50");
  // The model tab filters the holes as well as the fasteners. The 7 mm hole is not in the model
  // and appears only on the tab with everything.
  EXPECT_EQ(Texts(f.HoleList()), QStringList{"D=5x10"});
  EXPECT_TRUE(f.DepthEdit()->isEnabled());
  EXPECT_EQ(f.DepthEdit()->text(), "10");
  // The front row drops down with the other fastener's fragment; the back
  // row has nothing to suggest and is a plain edit.
  EXPECT_TRUE(f.SideCombo(ssFront)->isVisible());
  EXPECT_FALSE(f.SideEdit(ssFront)->isVisible());
  ASSERT_EQ(f.SideCombo(ssFront)->count(), 1);
  EXPECT_EQ(f.SideCombo(ssFront)->itemText(0), "konf_f.frw");
  EXPECT_EQ(f.SideCombo(ssFront)->currentText(), "");
  EXPECT_FALSE(f.SideCombo(ssBack)->isVisible());
  EXPECT_TRUE(f.SideEdit(ssBack)->isVisible());
  // Choosing the suggestion stores it.
  f.SideCombo(ssFront)->textActivated("konf_f.frw");
  EXPECT_EQ(f.Logic().CurHole()->FrontFragment, "konf_f.frw");
  EXPECT_EQ(f.SideEdit(ssFront)->text(), "konf_f.frw");

  f.ListTabs()->setCurrentIndex(THolesFRGDialog::ltAll);
  EXPECT_EQ(Texts(f.HoleList()), (QStringList{"D=5x10", "D=7"}));
  f.HoleList()->setCurrentRow(1);
  // Row 1 is the through hole, which has no depth to enter, while its short name can still be
  // edited.
  EXPECT_FALSE(f.DepthEdit()->isEnabled());
  EXPECT_TRUE(f.ShortNameEdit()->isEnabled());
  EXPECT_EQ(f.DiameterEdit()->text(), "7");
  // The short name: typed, and the default with its dot.
  EXPECT_EQ(f.ShortNameEdit()->text(), "Конфи");
  f.ShortNameEdit()->textEdited("Кф");
  EXPECT_EQ(f.Logic().CurHole()->ShortName, "Кф");
  // Text equal to the default with its dot is stored as an empty name, so the symbol goes on using
  // the default.
  f.ShortNameEdit()->textEdited("Конфи.");
  EXPECT_EQ(f.Logic().CurHole()->ShortName, "");
  // Enter in a plain edit stores its text.
  f.SideEdit(ssTorec)->setText("torec.frw");
  Key(f.SideEdit(ssTorec), Qt::Key_Return);
  EXPECT_EQ(f.Logic().CurHole()->TorecFragment, "torec.frw");
  f.SideClear(ssTorec)->click();
  EXPECT_EQ(f.Logic().CurHole()->TorecFragment, "");

  // An empty list of the model: nothing current, the hole rows disabled.
  f.List(THolesFRGDialog::ltAll)->setCurrentRow(-1);
  EXPECT_EQ(f.Logic().CurFast(), nullptr);
  EXPECT_FALSE(f.ShortNameEdit()->isEnabled());
  EXPECT_FALSE(f.SideEdit(ssFront)->isEnabled());
  EXPECT_FALSE(f.CopyButton()->isEnabled());
}

TEST_F(OrvHolesFRG, CopyPasteAndTheContextMenu) {
  TFormHolesFRG f(List, false);
  f.show();
  f.PasteButton()->click(); // nothing copied: nothing changes
  EXPECT_EQ(f.Logic().CurHole()->ShortName, "");
  // The copy takes in the short name and the fragments, so one of each is set on the 5x10 hole
  // before copying and looked for on the 7 mm hole after pasting.
  f.ShortNameEdit()->textEdited("Кф");
  f.SideEdit(ssBack)->setText("b.frw");
  Key(f.SideEdit(ssBack), Qt::Key_Return);
  f.CopyButton()->click();
  f.ListTabs()->setCurrentIndex(THolesFRGDialog::ltAll);
  f.HoleList()->setCurrentRow(1); // D=7
  f.PasteButton()->click();
  EXPECT_EQ(f.ShortNameEdit()->text(), "Кф");
  EXPECT_EQ(f.SideEdit(ssBack)->text(), "b.frw");

  // "Удалить" over one symbol of the model and one not deletes the second.
  QListWidget* all = f.List(THolesFRGDialog::ltAll);
  all->clearSelection();
  // The signal that precedes the menu is raised by name, which updates its actions without opening
  // a popup that would wait for input. With nothing selected, deleting is off.
  QMetaObject::invokeMethod(f.AllMenu(), "aboutToShow");
  EXPECT_FALSE(f.DeleteAction()->isEnabled());
  all->item(0)->setSelected(true);
  all->item(1)->setSelected(true);
  QMetaObject::invokeMethod(f.AllMenu(), "aboutToShow");
  EXPECT_TRUE(f.DeleteAction()->isEnabled());
  // Both rows are selected, but the one in the model is passed over, so the first fastener
  // remains.
  f.DeleteAction()->trigger();
  EXPECT_EQ(Texts(all), QStringList{"Конфирмат 7x50"});
  f.reject();
  EXPECT_EQ(List.Count(), 2); // cancelled: the settings' list as it was
  EXPECT_EQ(List.Items(0)->Items(0)->ShortName, "");
}

TEST_F(OrvHolesFRG, OkWritesTheWorkingCopy) {
  {
    TFormHolesFRG f(List, false);
    f.show();
    f.ShortNameEdit()->textEdited("Кф");
    f.accept();
  }
  ASSERT_EQ(List.Count(), 2);
  // Items(1) is the blind hole, the one that is current when the form opens on the model tab. Its
  // InModel mark has to survive the way through the working copy and back.
  EXPECT_EQ(List.Items(0)->Items(1)->ShortName, "Кф");
  EXPECT_TRUE(List.Items(0)->Items(1)->InModel());
}

// Adds a folder with one readable picture and one file that is no fragment to the symbols of the
// base fixture.
class OrvSymbolPreviews : public OrvHolesFRG {
protected:
  OrvSymbolPreviews() {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    Dir = fs::temp_directory_path() / ("orv_symbol_forms_" + std::to_string(::getpid()));
    fs::create_directories(Dir);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString((Dir / "pic.bmp").string()), "BMP");
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test opens it.
    std::ofstream(Dir / "bad.frw") << "not a fragment";
  }
  ~OrvSymbolPreviews() override {
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not let out.
    std::error_code ec;
    fs::remove_all(Dir, ec);
  }
  std::string File(const char* name) const { return (Dir / name).string(); }
  fs::path Dir;
};

TEST_F(OrvSymbolPreviews, AFailedPreviewEmptiesThePicture) {
  TFormHolesFRG f(List, false);
  f.show();
  QApplication::processEvents();
  // A good picture is loaded first, so the empty pixmap afterwards shows that the failed file
  // removed it and not that nothing was ever there.
  f.SideEdit(ssBack)->setText(QString::fromStdString(File("pic.bmp")));
  Key(f.SideEdit(ssBack), Qt::Key_Return);
  EXPECT_FALSE(f.SidePicture(ssBack)->pixmap().isNull());
  f.SideEdit(ssBack)->setText(QString::fromStdString(File("bad.frw")));
  Key(f.SideEdit(ssBack), Qt::Key_Return);
  EXPECT_TRUE(f.SidePicture(ssBack)->pixmap().isNull());
  EXPECT_EQ(f.Logic().CurHole()->BackFragment, File("bad.frw")); // the name stays
}

TEST_F(OrvSymbolPreviews, TheFastenerPageShowsItsFragment) {
  // Set before the form is built, because the form works on a copy of the list taken then.
  List.Items(0)->FragmentFileName = File("pic.bmp");
  TFormHolesFRG f(List, true);
  f.show();
  QApplication::processEvents();
  EXPECT_EQ(f.windowTitle(), "Условные обозначения крепежа");
  EXPECT_EQ(f.Pages()->currentIndex(), 1);
  EXPECT_EQ(f.FastCombo()->currentText().toStdString(), File("pic.bmp"));
  EXPECT_TRUE(f.Preview()->HasGraphic());
  // The choice returns true with a file that can't be drawn, so the preview has to drop the
  // picture it was showing.
  f.Logic().ChooseFile = [this](int32_t kind, std::string& name) {
    EXPECT_EQ(kind, FastFragmentDialogKind);
    name = File("bad.frw");
    return true;
  };
  f.FastFile()->click();
  EXPECT_FALSE(f.Preview()->HasGraphic());
  f.FastClear()->click();
  EXPECT_EQ(f.FastCombo()->currentText(), "");
  f.accept();
  // Clearing and accepting writes the empty name back, in place of both the first picture and the
  // bad file chosen after it.
  EXPECT_EQ(List.Items(0)->FragmentFileName, "");
}

TEST(OrvSymbolDialogs, LaidOutAtTheirDefaultSizes) {
  test::WidgetApp();
  TOvCutSymbols cuts;
  Grooves(cuts);
  TOvFastSymbols fast;
  TOvFastSymbol* s = fast.Add();
  s->Name = "Конфирмат 7x50";
  // The fastener and its hole are both marked as in the model, so the lists of the model tab are
  // filled when the layout is measured.
  s->Add()->Diameter = 7;
  s->SetInModel(true);
  s->Items(0)->SetInModel(true);
  TFormCutsFRG a(cuts);
  // The holes form is built twice, once for each of its pages, since one form is checked just on
  // the page it opens with.
  TFormHolesFRG b(fast, false);
  TFormHolesFRG c(fast, true);
  for (QDialog* d : std::initializer_list<QDialog*>{&a, &b, &c}) {
    d->show();
    QApplication::processEvents();
    const std::vector<std::string> faults = test::LayoutFaults(d);
    EXPECT_TRUE(faults.empty()) << d->windowTitle().toStdString() << ": " << faults.front();
  }
}

} // namespace
} // namespace orv
