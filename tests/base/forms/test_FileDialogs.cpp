/*
 * Checks how a filter of the dialog table becomes Qt name filters and patterns, and how a point in
 * a grid becomes its current cell.
 */
#include "base/forms/FileDialogs.h"

#include <QDir>
#include <QTableWidget>
#include <gtest/gtest.h>

#include "QtFormsTestSupport.h"
#include "base/FileDialogTable.h"

namespace orv {
namespace {

TEST(FileDialogs, BoxLibrariesOfferBothPatternsInOneFilter) {
  QStringList filters = FileDialogNameFilters(TFileDialogTable::GetDialogProperty(OBBB).Filter);
  ASSERT_EQ(filters.size(), 3);
  EXPECT_TRUE(filters[0].startsWith(QString::fromUtf8("Библиотеки ящиков"))) << filters[0].toStdString();
  QStringList patterns = NameFilterPatterns(filters[0]);
  EXPECT_TRUE(QDir::match(patterns, "old.bb"));
  EXPECT_TRUE(QDir::match(patterns, "new.bbb"));
  // The pattern must cover the whole extension, so a longer one that merely begins in a similar
  // way is refused.
  EXPECT_FALSE(QDir::match(patterns, "drawer.boxx"));
  EXPECT_FALSE(QDir::match(NameFilterPatterns(filters[1]), "new.bbb"));
}

TEST(FileDialogs, GridMouseToCellSelectsOnlyDataCells) {
  test::TQtFormsEnvironment::App();
  QTableWidget grid(4, 3);
  grid.resize(400, 300);
  grid.show();
  QRect cell = grid.visualRect(grid.model()->index(2, 1));
  ASSERT_TRUE(GridMouseToCell(&grid, cell.center().x(), cell.center().y()));
  EXPECT_EQ(grid.currentRow(), 2);
  EXPECT_EQ(grid.currentColumn(), 1);
  // Row 0 of the grid plays the header: a point in it is refused, and the current row stays at 2
  // from the earlier hit.
  QRect header = grid.visualRect(grid.model()->index(0, 2));
  EXPECT_FALSE(GridMouseToCell(&grid, header.center().x(), header.center().y()));
  EXPECT_EQ(grid.currentRow(), 2);
}

} // namespace
} // namespace orv
