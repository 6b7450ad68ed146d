/*
 * Tests the export, price update, import and information windows over a scratch base. Choices made
 * in a window's table have to reach the plain object behind it, and a refused OK has to leave the
 * window open with its message recorded by the presenter. The price update reads a DBF file that
 * the test writes first, while the import window is opened without a file for its layout alone.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <filesystem>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "formats/DbfIII.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/forms/FormExportBase.h"
#include "stoverk/forms/FormImportDBF.h"
#include "stoverk/forms/FormInfo.h"
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace stoverk {
namespace {

TEST(ExportWindow, TheTicksGoToTheExportAndNoneTickedStaysOpen) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  orv::test::TNotingPresenter presenter{orv::mrYes};
  // The DBF round checks the layout and the extra column, then stops at the continue; the text
  // round goes on to a real export.
  for (auto type : {TTypeExportBase::ebTXT, TTypeExportBase::ebDBF}) {
    TFrmExportBase exporter(mdm, type, 1);
    FormExportBase w(exporter);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
    // Column 3 is shown for DBF and hidden for text.
    EXPECT_EQ(w.Table()->isColumnHidden(3), type != TTypeExportBase::ebDBF);
    if (type == TTypeExportBase::ebDBF) continue;
    for (int r = 0; r < TFrmExportBase::ColumnCount; ++r)
      w.Table()->item(r, 4)->setCheckState(Qt::Unchecked);
    const std::string file = std::filesystem::path(base.FileName()).parent_path().string() + "/w.txt";
    w.FileEdit()->setText(QString::fromStdString(file));
    w.accept();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(presenter.Shown.back(), NoExportFieldsText);
    // The same window is used again after the refusal: one ticked row is enough for the second OK
    // to close it and write the file.
    w.Table()->item(1, 4)->setCheckState(Qt::Checked);
    w.accept();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(file));
  }
}

TEST(ImportWindows, TheFieldGridShowsTheFileAndTheMeaningsReachTheGrid) {
  orv::test::WidgetApp();
  orv::test::TTestMaterialBase base;
  Tmdm mdm;
  TBaseOption o;
  o.SetBaseName(base.FileName());
  ASSERT_TRUE(mdm.ConnectionBase(o, false));
  orv::test::TNotingPresenter presenter{orv::mrYes};
  const std::string file = std::filesystem::path(base.FileName()).parent_path().string() + "/p.dbf";
  {
    orv::TDbfIII dbf;
    dbf.AddDescriptor("NAME", 'C', 40, 0);
    dbf.AddDescriptor("PRICE", 'N', 12, 2);
    dbf.WriteFieldSym("NAME", 0, "Плита");
    dbf.WriteFieldNum("PRICE", 1, 3);
    ASSERT_TRUE(dbf.SaveToFile(file));
  }
  TFrmUpdatePrice update(mdm);
  FormUpdatePrice w(update);
  w.show();
  w.Panel()->Open(QString::fromStdString(file));
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
  // The grid has a row per field of the file, not per record: NAME is row 0 and PRICE row 1,
  // although the file holds one record.
  ASSERT_EQ(w.Panel()->Table()->rowCount(), 2);
  // Length and decimals are joined by a point, so the descriptor with 12 and 2 reads "12.2".
  EXPECT_EQ(w.Panel()->Table()->item(1, 2)->text(), "12.2");
  EXPECT_EQ(w.CountLabel()->text(), "Количество записей: 1");
  // The meaning is picked in a combo box set into the cell. currentIndexChanged fires for a change
  // made in code too, so no user signal has to be imitated.
  qobject_cast<QComboBox*>(w.Panel()->Table()->cellWidget(1, 3))->setCurrentIndex(3); // "Цена"
  w.accept();
  EXPECT_TRUE(w.isVisible()); // by article, without an article field
  EXPECT_EQ(presenter.Shown.back(), MissingMappingText);
  // The chosen meaning is in the plain grid even though OK was refused.
  EXPECT_EQ(update.Grid().Rows()[1].Meaning, "Цена");

  TFrmImportDBF import(mdm);
  FormImportDBF i(import);
  i.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&i), std::vector<std::string>{});

  TInfoForm info({"Импортировано 2 материала(ов)", "A-1 - Плита"});
  FormInfo f(info);
  f.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(orv::test::LayoutFaults(&f), std::vector<std::string>{});
  // A line break follows each entry, the last one included, so two entries give two breaks.
  EXPECT_EQ(f.TextView()->toPlainText(), "Импортировано 2 материала(ов)\nA-1 - Плита\n");
}

} // namespace
} // namespace stoverk
