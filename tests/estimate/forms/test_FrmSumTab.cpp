/*
 * Opens the summary window on one ready-made row and triggers both exports through a replaced file
 * dialog. The dialog's captions and filters are recorded, and the files are looked for on disk.
 */
#include <gtest/gtest.h>

#include <QTableWidget>
#include <filesystem>

#include "../../support/FileTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "base/FileDialogTable.h"
#include "estimate/forms/FrmSumTab.h"

namespace estimate {
namespace {

TEST(FrmSumTab, HidesTheProductSumForTheUnitedEstimateAndExportsWhatItShows) {
  orv::test::WidgetApp();
  const std::string dir = orv::test::FreshTestDir("estimate/forms/sumtab");
  std::vector<std::string> asked;
  orv::TFileDialogRunner r;
  r.Save = [&](const std::string& title, const std::string& filter, const std::string&, std::string& name, int32_t) {
    asked.push_back(title + "|" + filter);
    // The name is returned without an extension, so finding "out.txt" and "out.xls" below shows
    // that the export path adds it.
    name = dir + "/out";
    return true;
  };
  const orv::TFileDialogRunner old = orv::TFileDialogTable::SetRunner(r);
  // The row's third value, "10", falls in column 2, the product sum that the false flag hides; the
  // total of "30" stays visible.
  TFrmSumTab form({{"M2", "Плиты", "10", "30"}}, false, nullptr);
  EXPECT_EQ(form.windowTitle().toStdString(), "Сводная стоимость по таблицам");
  EXPECT_EQ(form.size(), QSize(561, 441));
  EXPECT_TRUE(form.Grid()->isColumnHidden(2));
  EXPECT_EQ(form.Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  form.ExportTxt()->trigger();
  form.ExportXls()->trigger();
  // The runner captures locals by reference, so it must not outlive this function.
  orv::TFileDialogTable::SetRunner(old);
  EXPECT_EQ(asked, (std::vector<std::string>{"Экспорт|Текстовые документы (*.txt)|*.txt",
                                             "Экспорт|Microsoft Excel (*.xls)|*.xls"}));
  EXPECT_TRUE(std::filesystem::exists(dir + "/out.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/out.xls"));
}

} // namespace
} // namespace estimate
