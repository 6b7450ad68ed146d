#include <gtest/gtest.h>

#include <string>

#include "estimate/Un_MaterialFilter.h"
#include "support/EstimateTestSupport.h"

namespace estimate {
namespace {

TEST(MaterialFilter, ByNameOrArticleWithoutCase) {
  const struct {
    const char* article;
    const char* name;
  } rows[] = {{"M-19", "МДФ 19"}, {"A-16", "ЛДСП 16 Белый"}, {"A-18", "ЛДСП 18 Дуб"}};
  auto count = [&](const TMaterialFilter& f) {
    int n = 0;
    for (const auto& r : rows)
      n += f.Passes(r.article, r.name);
    return n;
  };
  TMaterialFilter f;
  EXPECT_EQ(count(f), 3);
  f.Enter("дуб");
  EXPECT_EQ(count(f), 1);
  f.SetField(TMaterialFilter::mfArticle);
  f.Enter(" a-1 ");
  EXPECT_EQ(count(f), 2);
  f.Enter("   ");
  EXPECT_FALSE(f.Active());
  EXPECT_EQ(count(f), 3);
  f.Button("m-19");
  EXPECT_EQ(count(f), 1);
  f.Reset();
  EXPECT_TRUE(f.Text().empty());
  EXPECT_EQ(count(f), 3);
}

TEST(MaterialFilter, RememberedGroupKeepsTheConnectionSettings) {
  const std::string file = orv::test::FreshTestDir("estimate/selmat") + "/BaseSettings.xml";
  EXPECT_EQ(LoadSelectedGroup(file), 0);
  test::WriteText(file, "<Settings><Base_Connect><Server>s</Server></Base_Connect>"
                        "<Table_SelectionMaterial><Old>1</Old></Table_SelectionMaterial></Settings>");
  SaveSelectedGroup(file, 7);
  EXPECT_EQ(LoadSelectedGroup(file), 7);
  EXPECT_EQ(test::PyXml(file, "t = root.find('Table_SelectionMaterial'); "
                              "print(root.find('Base_Connect').find('Server').text, len(t), t[0].tag, t[0].text)"),
            "s 1 IDActiveGroup 7\n");
  test::WriteText(file, "broken <");
  EXPECT_EQ(LoadSelectedGroup(file), 0);
  SaveSelectedGroup(file, 3);
  EXPECT_EQ(LoadSelectedGroup(file), 3);
}

} // namespace
} // namespace estimate
