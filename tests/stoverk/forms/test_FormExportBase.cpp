#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <filesystem>

#include "../../support/FirebirdTestSupport.h"
#include "../../support/FormLayoutCheck.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/forms/FormExportBase.h"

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
  for (auto type : {TTypeExportBase::ebTXT, TTypeExportBase::ebDBF}) {
    TFrmExportBase exporter(mdm, type, 1);
    FormExportBase w(exporter);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(orv::test::LayoutFaults(&w), std::vector<std::string>{});
    EXPECT_EQ(w.Table()->isColumnHidden(3), type != TTypeExportBase::ebDBF);
    if (type == TTypeExportBase::ebDBF) continue;
    for (int r = 0; r < TFrmExportBase::ColumnCount; ++r)
      w.Table()->item(r, 4)->setCheckState(Qt::Unchecked);
    const std::string file = std::filesystem::path(base.FileName()).parent_path().string() + "/w.txt";
    w.FileEdit()->setText(QString::fromStdString(file));
    w.accept();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(presenter.Shown.back(), NoExportFieldsText);
    w.Table()->item(1, 4)->setCheckState(Qt::Checked);
    w.accept();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(file));
  }
}

} // namespace
} // namespace stoverk
