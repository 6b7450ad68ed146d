#include <gtest/gtest.h>

#include "../../support/WidgetTestApp.h"
#include "pricebase/forms/HETreeViev.Forms.h"

namespace orv {
namespace {

std::string Texts(const THETreeView& v) {
  return v.GetItemList().join("|").toStdString();
}

TEST(HETreeView, ItemListSortingAndBoldItems) {
  test::WidgetApp();
  THETreeView v;
  v.SetItemList({"Плиты", " МДФ", " ЛДСП", "  16 мм", "Кромки"});
  EXPECT_EQ(Texts(v), "Плиты| МДФ| ЛДСП|  16 мм|Кромки");
  // No window yet: no sort.
  EXPECT_FALSE(v.AlphaSort());
  v.show();
  EXPECT_TRUE(v.AlphaSort());
  EXPECT_EQ(Texts(v), "Кромки|Плиты| ЛДСП|  16 мм| МДФ");

  // A sort type by text sorts when it is set, and again after loading.
  v.SetItemList({"b", "a"});
  EXPECT_EQ(Texts(v), "b|a");
  v.SetSortType(THETreeView::TSortType::Text);
  EXPECT_EQ(Texts(v), "a|b");
  v.SetItemList({"d", "c"});
  EXPECT_EQ(Texts(v), "c|d");
  // By data: only with a comparison; here by reversed text.
  v.SetSortType(THETreeView::TSortType::None);
  v.OnCompare = [](QTreeWidgetItem* a, QTreeWidgetItem* b, void*) { return -a->text(0).compare(b->text(0)); };
  v.SetSortType(THETreeView::TSortType::Data);
  EXPECT_EQ(Texts(v), "d|c");

  // A level error keeps the items read and restores the sort type.
  v.SetSortType(THETreeView::TSortType::None);
  EXPECT_THROW(v.SetItemList({"A", "  B"}), ETreeLevelError);
  EXPECT_EQ(Texts(v), "A");
  EXPECT_EQ(v.SortType(), THETreeView::TSortType::None);

  QTreeWidgetItem* a = v.topLevelItem(0);
  EXPECT_FALSE(v.IsItemBold(a));
  v.SetItemBold(a, true);
  EXPECT_TRUE(v.IsItemBold(a));
  EXPECT_TRUE(a->font(0).bold());
  v.SetItemBold(nullptr, true);
  EXPECT_FALSE(v.IsItemBold(nullptr));
}

TEST(HETreeView, ShowsABaseTree) {
  test::WidgetApp();
  PriceCtx().Reset();
  TBaza b(1);
  b.ImjSklada = "Склад 1";
  b.AddNewGruppa("Плиты");
  b.Groups[0]->AddGruppaInGruppa("ЛДСП");
  TPriceTree t;
  b.DrawTree(t, false);
  THETreeView v;
  v.ShowTree(t);
  EXPECT_EQ(Texts(v), "Склад 1| Плиты|  ЛДСП");
  QTreeWidgetItem* root = v.topLevelItem(0);
  EXPECT_EQ(v.currentItem(), root);
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(root->data(0, THETreeView::ImageRole).toInt(), TreeImageRoot);
  EXPECT_EQ(root->child(0)->data(0, THETreeView::DataRole).value<quintptr>(),
            reinterpret_cast<quintptr>(b.Groups[0].get()));
  PriceCtx().Reset();
}

} // namespace
} // namespace orv
