/*
 * Checks three parts of the estimate code: turning labour hours into day counts, remembering which
 * base material or groove answers a model's name, and choosing a groove kind from a list. The
 * correspondence tests run against a real XML file, with in-memory sets standing in for the base
 * and a lambda for the window. Questions go into a list, stored answers are loaded if the base
 * still holds them, the window fills in others, and the result is saved for the next load. Saved
 * files are read back through Python snippets, so their structure is checked apart from the
 * loader.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "../support/NotingDialogPresenter.h"
#include "estimate/Un_CorMatFile.h"
#include "support/EstimateTestSupport.h"

namespace estimate {
namespace {

using test::PyXml;
using test::ReadText;
using test::WriteText;

TEST(WorkDuration, FiguresAndTexts) {
  // Labour 36 over 3 products gives 12 each. Days are labour / (workers * hours), rounded up: the
  // order takes 36 / (2 * 8) = 2.25, so 3 at most, and 36 / (4 * 8) = 1.125, so 2 at least. The
  // smaller crew gives the maximum.
  const TWorkDuration d = CalcWorkDuration(36, 3, "2", "4", "8");
  EXPECT_EQ(d.ByProduct, "12");
  EXPECT_EQ(d.ByOrder, "36");
  EXPECT_EQ(d.ProductMax, "1");
  EXPECT_EQ(d.ProductMin, "1");
  EXPECT_EQ(d.OrderMax, "3");
  EXPECT_EQ(d.OrderMin, "2");
  // Texts that are no whole numbers: 1 worker, 8 hours.
  const TWorkDuration x = CalcWorkDuration(36, 3, "abc", "4", "x");
  // With the fallbacks, 12 / (1 * 8) = 1.5 becomes 2 days and 36 / 8 = 4.5 becomes 5.
  EXPECT_EQ(x.ProductMax, "2");
  EXPECT_EQ(x.OrderMax, "5");
  const TWorkDuration ten = CalcWorkDuration(10, 1, "1", "2", "8");
  EXPECT_EQ(ten.ByProduct, "10");
  EXPECT_EQ(ten.ProductMax, "2");
  EXPECT_EQ(ten.ProductMin, "1");
}

TEST(WorkDuration, WholeValuesStayWhole) {
  // Exact days keep their value; a value just above a whole number by
  // floating noise buys no day, one clearly above does.
  const struct {
    // 3.0000000000000004 is the next double after 3, so a bare ceiling would turn it into 4; 3.001
    // must still round up.
    double x;
    const char* shown;
  } cases[] = {{3.0, "3"}, {2.0, "2"}, {3.0000000000000004, "3"}, {3.001, "4"}, {0, "0"}, {11, "11"}, {0.1, "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(FormatDuration(c.x), c.shown);
  }
  EXPECT_EQ(CalcWorkDuration(24, 1, "1", "1", "8").ProductMax, "3");
  EXPECT_EQ(CalcWorkDuration(11, 1, "1", "1", "8").ByProduct, "11");
}

class CorrespFile : public ::testing::Test {
protected:
  void SetUp() override {
    // The running test's name is part of the directory, so tests of this fixture do not share a
    // correspondence file.
    File = orv::test::FreshTestDir("estimate/corresp/" +
                                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())) +
           "/EstCorrespMaterials.xml";
  }
  // A name and article must match as a pair; a name alone is enough only when the article is
  // empty. The lambda reads the fixture's sets at call time, so clearing them changes its later
  // answers.
  TMaterialExists Materials() {
    return [this](const std::string& n, const std::string& a) {
      return BaseMaterials.count(n + "|" + a) || (a.empty() && BaseNames.count(n));
    };
  }
  TGrooveExists Grooves() {
    return [this](const std::string& n) { return BaseGrooves.count(n) > 0; };
  }
  std::string File;
  std::set<std::string> BaseMaterials{"ЛДСП 16 Дуб|A-16"}, BaseNames{"ЛДСП 16 Дуб"}, BaseGrooves{"Паз 4 мм"};
};

TEST_F(CorrespFile, RememberedAnswersComeBackWhileTheBaseHoldsThem) {
  // Two entries answer the same question. The first names a material the base does not hold, so
  // the loader has to end up with the second, id 12. The third is a groove, marked by TypeMaterial
  // 1.
  WriteText(File, "<?xml version=\"1.0\"?><Settings><Base_Connect>x</Base_Connect><Materials>"
                  "<Material><MaterialModel>Дуб Крафт</MaterialModel><ArticleModel/>"
                  "<MaterialCorresp>Старый</MaterialCorresp><ArticleCorresp/><IDCorresp>3</IDCorresp>"
                  "<TypeMaterial>0</TypeMaterial></Material>"
                  "<Material><MaterialModel>Дуб Крафт</MaterialModel><ArticleModel/>"
                  "<MaterialCorresp>ЛДСП 16 Дуб</MaterialCorresp><ArticleCorresp>A-16</ArticleCorresp>"
                  "<IDCorresp>12</IDCorresp><TypeMaterial>0</TypeMaterial></Material>"
                  "<Material><MaterialModel>Паз Х</MaterialModel><ArticleModel/>"
                  "<MaterialCorresp>Паз 4 мм</MaterialCorresp><ArticleCorresp/><IDCorresp>-1</IDCorresp>"
                  "<TypeMaterial>1</TypeMaterial></Material></Materials></Settings>");
  const std::string before = ReadText(File);
  TListMaterCorresp list;
  list.Add("Дуб Крафт", "", TTypeMaterCorresp::tmcMaterial);
  list.Add("Паз Х", "", TTypeMaterCorresp::tmcCuts);
  LoadCorrespFromFile(list, File, Materials(), Grooves());
  EXPECT_TRUE(AllCorrespAssigned(list));
  EXPECT_EQ(list.Items(0).NameMatCor, "ЛДСП 16 Дуб");
  EXPECT_EQ(list.Items(0).ArticleMatCor, "A-16");
  EXPECT_EQ(list.Items(0).IDMatCor, 12);
  // The groove answer is checked against the groove kinds, not materials.
  EXPECT_EQ(list.Items(1).NameMatCor, "Паз 4 мм");
  // Loading only reads: the file stays the same even though it holds a stale entry.
  EXPECT_EQ(ReadText(File), before);

  // The material deleted from the base: only the groove stays answered.
  BaseMaterials.clear();
  BaseNames.clear();
  TListMaterCorresp again;
  again.Add("Дуб Крафт", "", TTypeMaterCorresp::tmcMaterial);
  again.Add("Паз Х", "", TTypeMaterCorresp::tmcCuts);
  LoadCorrespFromFile(again, File, Materials(), Grooves());
  EXPECT_FALSE(AllCorrespAssigned(again));
  EXPECT_TRUE(again.Items(0).NameMatCor.empty());
  EXPECT_EQ(again.Items(1).NameMatCor, "Паз 4 мм");

  TListMaterCorresp none;
  // A missing file is no error, and an empty list counts as fully assigned.
  LoadCorrespFromFile(none, File + ".missing", Materials(), Grooves());
  EXPECT_TRUE(AllCorrespAssigned(none));
}

TEST_F(CorrespFile, AnswersAppendedReplacedAndBounded) {
  // There is no Materials element yet, so the save has to add one while leaving Base_Connect in
  // place.
  WriteText(File, "<Settings><Base_Connect>x</Base_Connect></Settings>");
  TListMaterCorresp list;
  list.Add("Дуб Крафт", "", TTypeMaterCorresp::tmcMaterial);
  list.Items(0).NameMatCor = "ЛДСП 16 Дуб";
  list.Items(0).ArticleMatCor = "A-16";
  list.Items(0).IDMatCor = 12;
  SaveCorrespToFile(list, File);
  // Empty elements have None as text in Python, hence the "or ''". The snippet's lines start at
  // column zero because Python would reject stray indentation.
  const std::string script = R"(ms = root.find('Materials').findall('Material')
print(len(ms), root.find('Base_Connect').text)
for m in ms:
    print('|'.join((c.tag + '=' + (c.text or '')) for c in m)))";
  EXPECT_EQ(PyXml(File, script), "1 x\nMaterialModel=Дуб Крафт|ArticleModel=|MaterialCorresp=ЛДСП 16 Дуб|"
                                 "ArticleCorresp=A-16|IDCorresp=12|TypeMaterial=0\n");
  // The same question answered again replaces its entry.
  list.Items(0).IDMatCor = 13;
  SaveCorrespToFile(list, File);
  EXPECT_EQ(PyXml(File, "print(len(root.find('Materials')), root.find('Materials')[0].find('IDCorresp').text)"),
            "1 13\n");

  // 1500 entries are kept; one more drops only the oldest.
  TListMaterCorresp many;
  // The file already holds the entry for "Дуб Крафт", so these 1500 make 1501 and push that one
  // out, leaving M0 first. The single answer saved afterwards pushes out M0 in turn.
  for (int i = 0; i < MaxCorrespEntries; ++i) {
    many.Add("M" + std::to_string(i), "", TTypeMaterCorresp::tmcMaterial);
    many.Items(i).NameMatCor = "ЛДСП 16 Дуб";
  }
  SaveCorrespToFile(many, File);
  EXPECT_EQ(PyXml(File, "ms = root.find('Materials'); print(len(ms), ms[0].find('MaterialModel').text)"), "1500 M0\n");
  TListMaterCorresp one;
  one.Add("Новый", "", TTypeMaterCorresp::tmcCuts);
  one.Items(0).NameMatCor = "Паз 4 мм";
  SaveCorrespToFile(one, File);
  // The new entry goes last, and its id is -1 because the test never set one.
  EXPECT_EQ(PyXml(File, "ms = root.find('Materials'); print(len(ms), ms[0].find('MaterialModel').text, "
                        "ms[-1].find('MaterialModel').text, ms[-1].find('IDCorresp').text)"),
            "1500 M1 Новый -1\n");

  EXPECT_EQ(CorrespCaption("ЛДСП", ""), "ЛДСП");
  EXPECT_EQ(CorrespCaption("ЛДСП", "A-1"), "ЛДСП (Артикул A-1)");
}

TEST_F(CorrespFile, WindowFlow) {
  TListMaterCorresp list;
  list.Add("Паз Х", "", TTypeMaterCorresp::tmcCuts);
  list.Add("Дуб Крафт", "", TTypeMaterCorresp::tmcMaterial);
  list.Add("Бук", "", TTypeMaterCorresp::tmcMaterial);
  int shown = 0;
  // Only the middle row is answered, so one question stays open on either side of it. The indexes
  // up to 2 fit only the three-row list of the first call.
  auto window = [&](TListMaterCorresp& l) {
    ++shown;
    // Sorted: materials first, then by name.
    EXPECT_EQ(l.Items(0).NameMatMod, "Бук");
    EXPECT_EQ(l.Items(2).NameMatMod, "Паз Х");
    l.Items(1).NameMatCor = "ЛДСП 16 Дуб";
    l.Items(1).ArticleMatCor = "A-16";
    l.Items(1).IDMatCor = 12;
    return true;
  };
  // The window appears despite noVisible being true, because there are unanswered questions.
  EXPECT_TRUE(ShowCorrespForm(list, File, true, Materials(), Grooves(), window));
  EXPECT_EQ(shown, 1);
  // Accepting drops the two rows left unanswered. The check is an ASSERT since the rest relies on
  // that single saved answer.
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(PyXml(File, "print(len(root.find('Materials')), root.tag)"), "1 Settings\n");

  // The answer remembered: with noVisible nothing is shown or written.
  const std::string before = ReadText(File);
  TListMaterCorresp again;
  again.Add("Дуб Крафт", "", TTypeMaterCorresp::tmcMaterial);
  // ShowCorrespForm loads the file itself: the id 12 checked below comes from there, as the window
  // does not run again.
  EXPECT_TRUE(ShowCorrespForm(again, File, true, Materials(), Grooves(), window));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(again.Items(0).IDMatCor, 12);
  EXPECT_EQ(ReadText(File), before);

  // Cancelled: false, nothing removed, nothing written.
  TListMaterCorresp cancelled;
  cancelled.Add("Бук", "", TTypeMaterCorresp::tmcMaterial);
  EXPECT_FALSE(
      ShowCorrespForm(cancelled, File, false, Materials(), Grooves(), [](TListMaterCorresp&) { return false; }));
  // The unanswered row survives a cancel, whereas accepting would have removed it.
  EXPECT_EQ(cancelled.Count(), 1);
  EXPECT_EQ(ReadText(File), before);
}

// Answers the input form with a fixed text.
class TAnswering : public orv::test::TNotingPresenter {
public:
  explicit TAnswering(std::string answer) : FAnswer(std::move(answer)) {}
  bool ExecuteInputQuery(orv::TInputQuery& query) override {
    // The offered values are recorded before the text is set, and Accept's own result is returned,
    // so the form can still turn the answer down.
    Offered = query.ValueList();
    query.SetText(FAnswer);
    return query.Accept();
  }
  std::vector<std::string> Offered;

private:
  std::string FAnswer;
};

TEST(GrooveKinds, CheckedAndChosenAmongTheKinds) {
  TListParamModel grooves;
  grooves.Append(1003, std::string("Паз 4 мм"));
  grooves.Append(1006, std::string("Паз 8 мм"));
  const TGrooveExists exists = GrooveKindExists(grooves);
  EXPECT_TRUE(exists("Паз 8 мм"));
  EXPECT_FALSE(exists("ЛДСП 16 Дуб"));
  std::string name;
  {
    // The presenter is not passed to ChooseGrooveKind; being alive is enough for it to receive the
    // query. The braces end its life before the next one is created.
    TAnswering answer("Паз 8 мм");
    EXPECT_TRUE(ChooseGrooveKind(grooves, name));
    EXPECT_EQ(answer.Offered, (std::vector<std::string>{"Паз 4 мм", "Паз 8 мм"}));
  }
  EXPECT_EQ(name, "Паз 8 мм");
  TAnswering other("Паз 99");
  // A text outside the offered kinds is refused, and the name chosen earlier stays untouched.
  EXPECT_FALSE(ChooseGrooveKind(grooves, name));
  EXPECT_EQ(name, "Паз 8 мм");
}

} // namespace
} // namespace estimate
