// Frame conditions of text objects: their text form and the template's
// "FrameCondition" attribute, the label expressions that decide them, and
// the frame width each printed label gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TavloFileChecks.h"
#include "platform/CodePages.h"
#include "tavlo/LabelExpression.h"
#include "tavlo/TavloMain.h"
#include "tavlo/TavloPrint.h"

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;

// Fills the items directly, so the expected lists do not depend on Add or FromString. The third
// member of a condition holds the width's text when no number could be read from it.
TFrameConditionList List(std::vector<TFrameCondition> items) {
  TFrameConditionList l;
  l.Items = std::move(items);
  return l;
}

TEST(TavloFrameConditionText, WrittenWithPointAndSemicolonAndReadBack) {
  // Each item is the condition, "=/", the width and a closing semicolon, the last one included.
  // The third condition contains "=" itself, which is why the separator needs its second
  // character.
  const TFrameConditionList l = List({{"[Длина] > 500", 1.5, {}}, {"[Кол-во] > 1", 2, {}}, {"1 = 1", 0.75, {}}});
  EXPECT_EQ(l.ToString(), "[Длина] > 500=/1.5;[Кол-во] > 1=/2;1 = 1=/0.75;");
  TFrameConditionList back;
  back.FromString(l.ToString());
  EXPECT_EQ(back, l);
  EXPECT_EQ(TFrameConditionList().ToString(), "");
}

TEST(TavloFrameConditionText, ReadingItems) {
  struct TCase {
    const char* text;
    std::vector<TFrameCondition> want;
  };
  // A width that is no number gives 0 and keeps its text in the third member. That holds for "inf"
  // and "nan" too, though C's number parsing would accept them. Blanks around a width are ignored
  // and an exponent is read, so "1e1" is 10. In a quoted item a semicolon does not end the item,
  // and a doubled quote stands for one.
  const TCase cases[] = {
      {"", {}},
      {"x=/abc;", {{"x", 0, "abc"}}},
      {"x=/1,5;", {{"x", 0, "1,5"}}}, // the decimal separator is a point
      {"x=/;", {{"x", 0, ""}}},
      {"x=/inf;y=/nan;", {{"x", 0, "inf"}, {"y", 0, "nan"}}},
      {"без ширины;a=/2", {{"a", 2, {}}}}, // no "=/": skipped; the last item needs no ";"
      {"a = 1=/ 3 ;;b=/1e1;", {{"a = 1", 3, {}}, {"b", 10, {}}}},
      {"=/4;", {{"", 4, {}}}},
      {"a=/b=/1;", {{"a", 0, "b=/1"}}}, // split at the first "=/"
      {"\"x;y\"=/5;\"a\"\"b=/6\";", {{"x;y", 5, {}}, {"a\"b", 6, {}}}},
      {"\"[Сорт] = 'A;B'=/2\";\"open", {{"[Сорт] = 'A;B'", 2, {}}}},
  };
  for (const TCase& c : cases) {
    TFrameConditionList l;
    // A leftover item shows that FromString replaces the list, even when the text is empty.
    l.Items = {{"stale", 9, {}}};
    l.FromString(c.text);
    EXPECT_EQ(l.Items, c.want) << c.text;
  }
}

TEST(TavloFrameConditionText, ConditionsWithQuotesOrSemicolonsReadBackAsWritten) {
  // An item is quoted as a whole, with its width, when its condition starts with a quote or
  // contains a semicolon. Without that, reading would take the first quote for the item's own, or
  // split at the semicolon. A quote further inside, as in the third condition, needs nothing.
  const TFrameConditionList l =
      List({{"\"ДСП\" = \"[Материал]\"", 2, {}}, {"[Сорт] = 'A;B'", 0.5, {}}, {"'a\"b' = 'x'", 3, {}}});
  const std::string text = l.ToString();
  EXPECT_EQ(text, "\"\"\"ДСП\"\" = \"\"[Материал]\"\"=/2\";\"[Сорт] = 'A;B'=/0.5\";'a\"b' = 'x'=/3;");
  TFrameConditionList back;
  back.FromString(text);
  EXPECT_EQ(back, l);
}

// Creates the directory, so that a test may write, or remove an earlier file, straight away.
std::string OutFile(const std::string& name) {
  const std::string d = std::string(ORV_TEST_OUTPUT_DIR) + "/tavlo_frame_condition/";
  fs::create_directories(d);
  return d + name;
}

TEST(TavloFrameConditionXml, EveryTextObjectCarriesItsListBeforeItsText) {
  TTavloTemplate t;
  t.NewTemplate();
  TReportPage& page = *t.LabelPage();
  TReportObject text;
  text.Name = "Memo1";
  text.Width = 100;
  text.Height = 20;
  text.Text = "[Длина]";
  // Makes the object write the attribute WordWrap="False", which serves below as a mark for the
  // order of the attributes.
  text.WordWrap = false;
  text.FrameConditions.Add("[Длина] > 500", 1.5);
  // The condition holds all the characters that need escaping in an attribute. Its quotes are not
  // at the start, so the list form leaves them alone and they show up as &quot; in the XML.
  text.FrameConditions.Add("'<&>' <> \"x\"", 0.25);
  page.Objects.push_back(text);
  TReportObject plain;
  plain.Name = "Memo2";
  page.Objects.push_back(plain);
  TReportObject bar;
  bar.Kind = TObjectKind::okBarcode;
  bar.Name = "BarCode1";
  bar.Expression = "Код";
  page.Objects.push_back(bar);

  const std::string file = OutFile("conditions.tv");
  // A file from an earlier run could otherwise satisfy the checks if saving wrote nothing.
  fs::remove(file);
  t.SaveTemplate(file);
  EXPECT_TRUE(test::XmlWellFormed(file));
  const std::string xml = test::FileText(file);
  const std::string attr = "FrameCondition=\"[Длина] &gt; 500=/1.5;'&lt;&amp;&gt;' &lt;&gt; &quot;x&quot;=/0.25;\"";
  const size_t at = xml.find(attr);
  ASSERT_NE(at, std::string::npos) << xml;
  EXPECT_LT(xml.find("WordWrap=\"False\""), at) << "after the other properties";
  // The extra 1 is the single blank between the two attributes, so nothing else can stand between
  // them.
  EXPECT_EQ(xml.find("Text=\"[Длина]\""), at + attr.size() + 1) << "right before the text";
  EXPECT_NE(xml.find("Name=\"Memo2\" FrameCondition=\"\""), std::string::npos) << "an empty list is written too";
  // The barcode was added last, so searching from its element to the end of the file cannot meet
  // the attribute of a text object.
  const size_t barAt = xml.find("TfrxBarCodeView");
  ASSERT_NE(barAt, std::string::npos);
  EXPECT_EQ(xml.find("FrameCondition", barAt), std::string::npos) << "barcodes have no conditions";

  TTavloTemplate back;
  back.LoadTemplate(file);
  ASSERT_NE(back.LabelPage(), nullptr);
  ASSERT_EQ(back.LabelPage()->Objects.size(), 3u);
  EXPECT_EQ(back.LabelPage()->Objects[0].FrameConditions, text.FrameConditions);
  EXPECT_TRUE(back.LabelPage()->Objects[1].FrameConditions.Empty());
  // Writing the loaded template again must give the same text, which also covers what the checks
  // above do not compare.
  EXPECT_EQ(back.TemplateText(), t.TemplateText());
}

TEST(TavloFrameConditionXml, AnAttributeOfAnotherWriterIsReadAndPutInItsPlace) {
  // Attributes in another order, the conditions escaped as in any attribute.
  const std::string tv = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TavloDocumnet><TavloParam/>"
                         "<TfrxReport><TfrxReportPage Name=\"Page1\" PaperWidth=\"60\" PaperHeight=\"40\">"
                         "<TfrxMemoView Name=\"Memo1\" Text=\"[Кол-во]\" FrameCondition=\"[Кол-во] &gt; 1=/2;x=/abc;\" "
                         "Left=\"5\"/></TfrxReportPage></TfrxReport></TavloDocumnet>";
  TTavloTemplate t;
  t.LoadTemplateText(tv, "other.tv");
  const TReportObject& o = t.LabelPage()->Objects.at(0);
  EXPECT_EQ(o.FrameConditions, List({{"[Кол-во] > 1", 2, {}}, {"x", 0, "abc"}}));
  // The unreadable width "abc" is kept in memory but written as its number, so the saved form is
  // "x=/0". The attribute also moves behind "Left" and in front of "Text", whatever order it was
  // read in.
  const std::string xml = t.TemplateText();
  EXPECT_NE(xml.find("Left=\"5\" FrameCondition=\"[Кол-во] &gt; 1=/2;x=/0;\" Text=\"[Кол-во]\""), std::string::npos)
      << xml;
}

TEST(TavloLabelExpression, ComputesAndCompares) {
  struct TCase {
    const char* text;
    bool holds;
  };
  // Operators of equal rank group from the left: 10 - 4 - 3 is 3, not 9. "not" takes in the whole
  // comparison, since "not 1" alone is an error. As a result, a number holds unless it is 0, and a
  // string holds when it reads "true". "and" before "or" matters in "1 = 1 or 1 = 2 and 2 = 3":
  // grouped from the left it would be false.
  const TCase cases[] = {
      {"600 > 500", true},
      {"500 > 500", false},
      {"500 >= 500", true},
      {"499.99 >= 500", false},
      {"0.5 <= 0.5", true},
      {"0.6 < 0.5", false},
      {"1 <> 1", false},
      {"2 = 2.0", true},
      {"1.5e3 = 1500", true},
      {"2 + 3 * 4 = 14", true},
      {"(2 + 3) * 4 = 20", true},
      {"10 - 4 - 3 = 3", true},
      {"12 / 4 / 3 = 1", true},
      {"-2 * -3 = 6", true},
      {"- (1 + 2) < -2.5", true},
      {"'ДСП' = \"ДСП\"", true},
      {"'ДСП' = 'ЛДСП'", false},
      {"'a''b' = \"a'b\"", true},
      {"'ab' < 'b'", true},
      {"'Щит' + 'ок' = 'Щиток'", true},
      {"'600' > 500", true}, // a string meeting a number is read as one
      {"' 7 ' + 1 = 8", true},
      {"1 = 1 and 2 > 3", false},
      {"1 = 1 AND 2 < 3", true},
      {"1 = 2 or 2 < 3", true},
      {"1 = 2 Or 3 = 4", false},
      {"not 1 = 2", true},
      {"NOT 1 = 1", false},
      {"not not 1 = 1", true},
      {"1 = 1 or 1 = 2 and 2 = 3", true}, // "and" before "or"
      {"(1 = 2 or 1 = 1) and 2 = 2", true},
      {"(1 = 1) = (2 = 2)", true},
      {"1", true},
      {"0", false},
      {"2 - 2", false},
      {"'true'", true},
      {"'False'", false},
      {"'да'", false},
      {"  600\t>\r\n500  ", true},
  };
  for (const TCase& c : cases) {
    // LabelExpressionHolds is false for an error too, so the rows expecting false must first show
    // that the expression could be computed at all.
    EXPECT_TRUE(EvaluateLabelExpression(c.text).has_value()) << c.text;
    EXPECT_EQ(LabelExpressionHolds(c.text), c.holds) << c.text;
  }
}

TEST(TavloLabelExpression, AnythingOutsideTheLanguageIsAnError) {
  // Besides foreign syntax, these rows fix the types: logical operators take truth values and not
  // numbers, a truth value does not compare with a number, and a string meeting a number must be
  // readable as one. Division by zero and numbers that overflow are errors, not infinities. Names
  // in brackets are unknown at this level, since CalcCondition replaces them beforehand.
  const char* const errors[] = {
      "",
      "ShowMessage('x')", // calls
      "Exec('rm -rf /') = 0",
      "Report.Variables['a'] = 1", // names of the report
      "a := 1",                    // assignment
      "x = 1",
      "1 := 1",
      "1 = 1; 2 = 2",
      "True",
      "Длина > 5",
      "1 / 0 > 1",
      "1e308 * 10 > 1",
      "1e999 > 1",
      "'a' - 1 = 0",
      "'a' > 1",
      "1 and 2",
      "not 1",
      "-'x' = 1",
      "(1 = 1) > 0",
      "1 < 2 < 3",
      "(1 = 1",
      "1 = 1)",
      "'open = 'open",
      "12abc > 1",
      "1.5.2 > 1",
      ".5 > 0",
      "1. > 0",
      "2e > 1",
      "0x10 > 1",
      "$10 > 1",
      "5 mod 2 = 1",
      "1 = [Длина]",
      "[Длина] > 500",
  };
  for (const char* text : errors) {
    EXPECT_FALSE(EvaluateLabelExpression(text).has_value()) << text;
    EXPECT_FALSE(LabelExpressionHolds(text)) << text;
  }
}

TEST(TavloLabelExpression, NestingIsBoundedOnBothSidesOfTheLimit) {
  auto nested = [](int n, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += open;
    s += inner;
    for (int i = 0; i < n; ++i)
      s += close;
    return s;
  };
  // The rows that hold with "not" and "-" need this limit to be even. An odd count would turn "1 =
  // 1" into false and 1 into -1.
  const int m = LabelExpressionMaxDepth;
  EXPECT_TRUE(LabelExpressionHolds(nested(m, "(", "1 = 1", ")")));
  EXPECT_FALSE(EvaluateLabelExpression(nested(m + 1, "(", "1 = 1", ")")).has_value());
  EXPECT_TRUE(LabelExpressionHolds(nested(m, "not ", "1 = 1", "")));
  EXPECT_FALSE(EvaluateLabelExpression(nested(m + 2, "not ", "1 = 1", "")).has_value());
  EXPECT_TRUE(LabelExpressionHolds(nested(m, "- ", "1", "") + " = 1"));
  EXPECT_FALSE(EvaluateLabelExpression(nested(m + 2, "- ", "1", "") + " = 1").has_value());
  // Hostile depths end at once instead of running out of stack.
  EXPECT_FALSE(EvaluateLabelExpression(std::string(200000, '(')).has_value());
  EXPECT_FALSE(EvaluateLabelExpression(nested(100000, "not ", "1=1", "")).has_value());
}

// Values by name, as the report gives them; false for an unknown name.
TGetValue Values(std::map<std::string, std::string> values, int* asked = nullptr) {
  // The map is moved into the function, so the result can outlive the call. The counter is kept as
  // a pointer and has to live as long as the function is used. It counts failed lookups as well.
  return [values = std::move(values), asked](const std::string& name, std::string& value) {
    if (asked) ++*asked;
    const auto it = values.find(name);
    if (it == values.end()) return false;
    value = it->second;
    return true;
  };
}

TEST(TavloCalcCondition, NamesAreReplacedByTheirValues) {
  struct TCase {
    const char* condition;
    const char* width; // the value of Ширина
    bool holds;
  };
  // The values are put in as text before the expression is read. The quotes around "[Материал]"
  // therefore make it the string 'ДСП', while without them the bare word is an error. With Длина
  // at 500, "[Длина] / 1000" is 0.5, below the width of 0.6. A bracket without its partner makes
  // the condition false.
  const TCase cases[] = {
      {"[Ширина] > 0,5", "0.6", true},
      {"[Ширина] > 0,5", "0.5", false},
      {"[Ширина] > 0,5", "0,6", true}, // a comma of the value too
      {"[ Ширина ] >= 0.5", "0.5", true},
      {"[Ширина] > [Длина] / 1000", "0.6", true},
      {"[Ширина] * 2 = [Ширина] + [Ширина]", "0.25", true},
      {"'[Материал]' = 'ДСП'", "0.6", true},
      {"[Материал] = 'ДСП'", "0.6", false}, // an unquoted text is no value of the language
      {"[Нет такого] > 0", "0.6", false},
      {"[Нет такого] > 0 or 1 = 1", "0.6", false}, // an unknown name makes the whole condition false
      {"[Ширина > 0", "0.6", false},
      {"] [Ширина] > 0", "0.6", false},
      {"[Ширина]", "1", true},
      {"", "1", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(CalcCondition(c.condition, Values({{"Ширина", c.width}, {"Длина", "500"}, {"Материал", "ДСП"}})), c.holds)
        << c.condition << " with Ширина " << c.width;
  // Without a function to ask, the name cannot be replaced, so the result is false even though the
  // first half holds.
  EXPECT_FALSE(CalcCondition("1 = 1 and [x] = 1", nullptr));
}

TEST(TavloCalcCondition, BracketsInsideAValueAreNoNames) {
  int asked = 0;
  // A value naming itself would be looked up without end if values were
  // scanned again.
  const TGetValue values = Values({{"Петля", "[Петля]"}, {"Код", "[Код2]"}, {"Код2", "1"}}, &asked);
  EXPECT_FALSE(CalcCondition("[Петля] = 1", values));
  EXPECT_EQ(asked, 1);
  // If the value "[Код2]" were replaced in turn, this would become "1 = 1" and hold, so false
  // shows that values are put in once.
  EXPECT_FALSE(CalcCondition("[Код] = 1", values));
}

TEST(TavloCalcCondition, FunctionsAndAssignmentsHaveNoEffect) {
  int asked = 0;
  std::map<std::string, std::string> store = {{"Длина", "600"}};
  // Reads the store by reference, so a change made to it by a condition would be seen both by the
  // comparison below and by the last check.
  const TGetValue values = [&](const std::string& name, std::string& value) {
    ++asked;
    const auto it = store.find(name);
    if (it == store.end()) return false;
    value = it->second;
    return true;
  };
  const std::string marker = OutFile("touched");
  // A marker left by an earlier run would look like the effect of a call.
  fs::remove(marker);
  const std::string hostile[] = {
      "[Длина] > 500 and Exec('touch " + marker + "') = 0",
      "[Длина] := 1",
      "Длина := 1; [Длина] > 500",
      "Report.Variables['Длина'] := 0",
      "SaveToFile('" + marker + "') or [Длина] > 500",
  };
  for (const std::string& h : hostile)
    EXPECT_FALSE(CalcCondition(h, values)) << h;
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_EQ(store, (std::map<std::string, std::string>{{"Длина", "600"}}));
  // It also shows that the lookup works, so the false results above are not due to a missing
  // value.
  EXPECT_TRUE(CalcCondition("[Длина] > 500", values)) << "the value is as it was";
}

class TavloFrameWidths : public testing::Test {
protected:
  // The paths do not exist, so the data comes from Load alone.
  TTavloMain Main{"/nonexistent", "/nonexistent/"};
  void Load(const std::string& tvl) {
    // The test's texts are UTF-8 while the data is loaded as ANSI bytes, so they are converted
    // first. Otherwise the Cyrillic column names would not match those in the conditions.
    const std::string a = Utf8ToAnsi(tvl);
    Main.LoadDataBytes(std::vector<uint8_t>(a.begin(), a.end()));
  }
  // The frame width of each label's text object, in label order.
  std::vector<double> Widths(const TReportObject& text) {
    TReportPage label;
    label.PaperWidth = 90;
    label.PaperHeight = 40;
    label.Objects.push_back(text);
    TParamTavlo param;
    param.Page = {0, 9, 210, 297, {10, 10, 10, 10}};
    const TPreparedReport prepared = PrepareReport(BuildPrintReport(label, param), MainWalk(Main), MainValues(Main));
    std::vector<double> widths;
    for (const TPreparedPage& p : prepared.Pages)
      for (const TPreparedItem& i : p.Items)
        if (i.Object == 1) widths.push_back(i.FrameWidth.value_or(-1));
    return widths;
  }
};

TEST_F(TavloFrameWidths, TheFirstConditionThatHoldsGivesTheWidth) {
  // The first line names the columns and each further line is one label, so the expected lists
  // hold three widths.
  Load("Кол-во\tДлина\r\n3\t600\r\n1\t400\r\n2\t700\r\n");
  TReportObject text;
  text.Text = "[Кол-во]";
  text.Frame = {ftLeft | ftTop, 0.75, clBlack};
  text.FrameConditions.Add("[Кол-во] > 1", 2);
  text.FrameConditions.Add("1 = 1", 0.5);
  // Labels 1 and 3 have counts 3 and 2, so the first condition gives 2 and the second, which also
  // holds, is not used. The count 1 fails the first, and "1 = 1" gives 0.5.
  EXPECT_EQ(Widths(text), (std::vector<double>{2, 0.5, 2}));

  // Add appends, and the first condition that holds wins, so the old ones have to go first.
  text.FrameConditions.Clear();
  text.FrameConditions.Add("[Длина] > 500", 1.5);
  EXPECT_EQ(Widths(text), (std::vector<double>{1.5, 0.75, 1.5})) << "a failing condition leaves the frame's width";

  text.FrameConditions.Clear();
  text.FrameConditions.Add("[Нет такого] > 1", 3);
  text.FrameConditions.Add("Exec('x') = 0", 4);
  text.FrameConditions.Add("[Длина] = 400", 0.25);
  // A condition that fails to compute does not end the search. The third one is still tried and
  // gives 0.25 for the label with length 400, while the others fall back to the frame's 0.75.
  EXPECT_EQ(Widths(text), (std::vector<double>{0.75, 0.25, 0.75})) << "conditions that cannot be computed are false";

  text.FrameConditions.Clear();
  EXPECT_EQ(Widths(text), (std::vector<double>{0.75, 0.75, 0.75}));
}

} // namespace
} // namespace orv::tavlo
