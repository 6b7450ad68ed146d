/*
 * Checks the building blocks that the drawing parameters rest on: the text forms of values in XML,
 * the name filter that excludes objects by mask, and the table that picks a drawing scale from an
 * object's size. Most tests read or write small in-memory documents and compare the exact text,
 * since the saved form has to stay stable. The readers fall back to a default on missing or bad
 * input, so the tests choose defaults that differ from the value a wrong read would give. The
 * filter combines masks with the user's own choices, and the scale table depends on its rows being
 * in order of size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawings/core/Drawings.Params.Xml.h"
#include "drawings/core/Drawings.Params.h"
#include "formats/NativeXml.h"

using namespace orv;

namespace {

// The element's children as name=text pairs, in order.
std::vector<std::string> ChildTexts(TXmlNode node) {
  std::vector<std::string> out;
  for (const TXmlNode& c : node.Children())
    out.push_back(c.Name() + "=" + c.ValueAsString());
  return out;
}

} // namespace

// ---- XML conventions ----

TEST(DrawingsParamsXml, SmallSetsAreBase64OfOneByte) {
  // A set is stored as the Base64 text of one byte, which takes two characters and two padding
  // signs. The full byte 0xFF, for instance, is "/w==".
  EXPECT_EQ(ByteSetToText(TSpecifFileFormats{ffDBF, ffGOST}.Bits()), "FA==");
  uint8_t bits = 0;
  ASSERT_TRUE(TextToByteSet("EQ==", bits));
  EXPECT_EQ(TAsmViews::FromBits(bits), (TAsmViews{avFront, avTop}));

  TNativeXml doc("root");
  ParamsWriteSet(doc.Root(), "FileFormats", TSpecifFileFormats{ffDBF, ffGOST});
  EXPECT_EQ(doc.Root().ReadString("FileFormats"), "FA==");
  EXPECT_EQ(ParamsReadSet<TSpecifFileFormat>(doc.Root(), "FileFormats"), (TSpecifFileFormats{ffDBF, ffGOST}));
  // The empty set and the full byte; a text that is no Base64, or holds no
  // byte, or is missing, gives the default.
  ParamsWriteSet(doc.Root(), "Empty", TAsmViews{});
  EXPECT_EQ(doc.Root().ReadString("Empty"), "AA==");
  // A non-empty default, so that falling back to it cannot be confused with reading an empty set.
  const TAsmViews def{avFront, avLeft, avTop, avStandart};
  for (const char* text : {"", "F", "@@==", "===="}) {
    doc.Root().NodeFindOrCreate("Views").SetValueAsString(text);
    EXPECT_EQ(ParamsReadSet(doc.Root(), "Views", def), def) << text;
  }
  EXPECT_EQ(ParamsReadSet(doc.Root(), "Missing", def), def);
  // All eight bits are kept on reading, whether or not the default has them.
  doc.Root().NodeFindOrCreate("Views").SetValueAsString("/w==");
  EXPECT_EQ(ParamsReadSet(doc.Root(), "Views", def).Bits(), 0xFF);
}

TEST(DrawingsParamsXml, ValueTextForms) {
  TNativeXml doc("root");
  TXmlNode n = doc.Root();
  struct {
    double value;
    const char* text;
  } reals[] = {
      {2.0 / 3.0, ".66666667"}, {0.00025, "2.5E-4"}, {0.5, ".5"}, {0.05, ".05"}, {1.5, "1.5"}, {300, "300"}, {0, "0"},
      {0.005, "5E-3"},          {-0.25, "-.25"}};
  for (const auto& r : reals) {
    ParamsWriteFloat(n, "V", r.value);
    EXPECT_EQ(n.ReadString("V"), r.text);
    // Compared with the written text and not with the source value, because 2/3 is rounded to
    // eight digits on writing. The default 7 is not among the values, so a failed read would show.
    EXPECT_DOUBLE_EQ(ParamsReadFloat(n, "V", 7), std::stod(r.text));
  }
  // The first letter decides, in either case: t and Y give true, N and f give false. Anything
  // else, digits included, gives the default, which is why "0" and the empty text are tried with
  // both defaults.
  struct {
    const char* text;
    bool def;
    bool result;
  } bools[] = {{"t", false, true}, {"Yes", false, true}, {"No", true, false}, {"false", true, false},
               {"0", true, true},  {"0", false, false},  {"", true, true},    {"", false, false},
               {"x", true, true},  {"1", false, false}};
  for (const auto& b : bools) {
    n.NodeFindOrCreate("B").SetValueAsString(b.text);
    EXPECT_EQ(ParamsReadBool(n, "B", b.def), b.result) << b.text;
  }
  ParamsWriteBool(n, "B", true);
  EXPECT_EQ(n.ReadString("B"), "Y");
  ParamsWriteBool(n, "B", false);
  EXPECT_EQ(n.ReadString("B"), "N");
  // The whole text must be a finite number. INF and nan are rejected although the standard parsers
  // accept them, and 1e999 is beyond the range of a double.
  for (const char* text : {"abc", "", "1.5.2", "INF", "nan", "1e999"}) {
    n.NodeFindOrCreate("V").SetValueAsString(text);
    EXPECT_EQ(ParamsReadFloat(n, "V", 42), 42) << text;
    EXPECT_EQ(ParamsReadInteger(n, "V", 42), 42) << text;
  }
  // Too large for the integer, so the default is returned and not a truncated value.
  n.NodeFindOrCreate("V").SetValueAsString("99999999999");
  EXPECT_EQ(ParamsReadInteger(n, "V", 42), 42);
  n.NodeFindOrCreate("V").SetValueAsString("-17");
  EXPECT_EQ(ParamsReadInteger(n, "V", 42), -17);
}

// ---- name masks and the filter ----

TEST(DrawingsParamsFilter, MasksMatchCodePoints) {
  struct {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"шкант 6x30 [d=6x25]", "?кант*", true},
      {"шкант", "шкант*", true},
      {"шкант", "шкант?", false},
      {"шкант 8x30", "шкант ?x30*", true},
      {"шкант 10x30", "шкант ?x30*", false},
      {"", "*", true},
      {"", "?", false},
      {"abc", "a*c", true},
      {"abcbc", "a*bc", true},
      {"abcb", "a*bc", false},
      {"гвоздь", "*дь", true},
      {"ж", "??", false},
      {"ab", "a**b", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MatchesNameMask(c.name, c.mask), c.match) << c.name << " / " << c.mask;
  // A long hopeless case ends at once.
  EXPECT_FALSE(MatchesNameMask(std::string(5000, 'a'), std::string(50, '*') + "b"));
}

TEST(DrawingsParamsFilter, ReadsSortedMasksWithoutDuplicatesAndWritesThemBack) {
  TNativeXml doc("root");
  TXmlNode owner = doc.Root();
  TXmlNode ex = owner.NodeNew("FastenersExceptions");
  // The child names A, B and C do not matter on reading. The masks come back sorted, and "ГВОЗДЬ*"
  // is dropped as a repeat of "Гвоздь*" without case; the first spelling stays.
  ex.NodeNew("A").SetValueAsString("шуруп*");
  ex.NodeNew("B").SetValueAsString("Гвоздь*");
  ex.NodeNew("C").SetValueAsString("ГВОЗДЬ*");
  owner.NodeNew("FastenersUserChecked").NodeNew("X").SetValueAsString("Шуруп 4x16");
  owner.NodeNew("FastenersDrawUnChecked").SetValueAsString("n");

  TCreateDrawingsParamsObjFilter filter("Fastener", "Гвоздь*");
  filter.LoadFrom(owner);
  ASSERT_EQ(filter.Exceptions().Count(), 2);
  EXPECT_EQ(filter.Exceptions()[0], "Гвоздь*");
  EXPECT_EQ(filter.Exceptions()[1], "шуруп*");
  EXPECT_FALSE(filter.DrawUnChecked());

  TNativeXml out("root");
  filter.SaveTo(out.Root());
  // Element names are built from the object name given to the constructor, and the numbers follow
  // the sorted order, not the order of the source.
  EXPECT_EQ(ChildTexts(out.Root().NodeByName("FastenersExceptions")),
            (std::vector<std::string>{"ExceptFastener0=Гвоздь*", "ExceptFastener1=шуруп*"}));
  EXPECT_EQ(ChildTexts(out.Root().NodeByName("FastenersUserChecked")),
            (std::vector<std::string>{"UserCheckedFastener0=Шуруп 4x16"}));
  EXPECT_EQ(out.Root().NodeByName("FastenersUserUnChecked").NodeCount(), 0);
  EXPECT_EQ(out.Root().ReadString("FastenersDrawUnChecked"), "N");
  std::vector<std::string> names;
  for (const TXmlNode& c : out.Root().Children())
    names.push_back(c.Name());
  // An empty list is still written as an empty element. That keeps "no masks" apart from a missing
  // element, which would bring the default mask back on the next load.
  EXPECT_EQ(names, (std::vector<std::string>{"FastenersExceptions", "FastenersUserChecked", "FastenersUserUnChecked",
                                             "FastenersDrawUnChecked"}));

  // Saving again over the written element replaces its children.
  filter.Exceptions().Clear();
  filter.Exceptions().Add("клей*");
  filter.SaveTo(out.Root());
  EXPECT_EQ(ChildTexts(out.Root().NodeByName("FastenersExceptions")),
            (std::vector<std::string>{"ExceptFastener0=клей*"}));

  // Reading into a used filter starts afresh.
  TCreateDrawingsParamsObjFilter reread("Fastener", "Гвоздь*");
  reread.LoadFrom(out.Root());
  EXPECT_EQ(reread.Exceptions().Items(), (std::vector<std::string>{"клей*"}));
  EXPECT_EQ(reread.UserChecked().Items(), (std::vector<std::string>{"Шуруп 4x16"}));
  // The temporary document lives until the end of this statement, long enough for the load. The
  // node must not be kept afterwards.
  reread.LoadFrom(TNativeXml("root").Root());
  EXPECT_EQ(reread.UserChecked().Count(), 0);
}

TEST(DrawingsParamsFilter, MissingElementGivesTheDefaultMask) {
  TNativeXml doc("root");
  TCreateDrawingsParamsObjFilter filter("Fastener", "Гвоздь*");
  // Set to false first, to show that loading without the element restores true and does not keep
  // the old value.
  filter.SetDrawUnChecked(false);
  filter.LoadFrom(doc.Root());
  EXPECT_EQ(filter.Exceptions().Items(), (std::vector<std::string>{"Гвоздь*"}));
  EXPECT_TRUE(filter.DrawUnChecked());
  // An empty element is no missing one: no masks at all.
  doc.Root().NodeNew("FastenersExceptions");
  filter.LoadFrom(doc.Root());
  EXPECT_EQ(filter.Exceptions().Count(), 0);
  // No default mask: nothing.
  TCreateDrawingsParamsObjFilter butts("Butt", "");
  butts.LoadFrom(TNativeXml("root").Root());
  EXPECT_EQ(butts.Exceptions().Count(), 0);
}

TEST(DrawingsParamsFilter, ExclusionRule) {
  TCreateDrawingsParamsObjFilter filter("Fastener", "");
  filter.Exceptions().Add("?кант*");
  // The mask is matched without case, so a lower-case mask reaches "Шкант"; its question mark
  // stands for the first letter.
  EXPECT_TRUE(filter.IsUnChecked("Шкант 6x30 [D=6x25]"));
  EXPECT_FALSE(filter.IsUnChecked("Конфирмат 7x50"));

  filter.Exceptions().Clear();
  filter.Exceptions().Add("шкант ?x30*");
  EXPECT_TRUE(filter.IsUnChecked("ШКАНТ 8X30 [D=8]"));
  EXPECT_FALSE(filter.IsUnChecked("Шкант 10x30 [D=10]"));
  // The user's check overrides a matching mask, again without case. For masked names this list
  // alone decides, which the last step of the test confirms.
  filter.UserChecked().Add("шкант 8x30 [d=8]");
  EXPECT_FALSE(filter.IsUnChecked("ШКАНТ 8X30 [D=8]"));
  // A name matching no mask: excluded only when the user unchecked it.
  EXPECT_FALSE(filter.IsUnChecked("Евровинт 7x50"));
  filter.UserUnChecked().Add("ЕВРОВИНТ 7X50");
  EXPECT_TRUE(filter.IsUnChecked("Евровинт 7x50"));
  // UserUnChecked does not reach a masked name the user checked.
  filter.UserUnChecked().Add("Шкант 8x30 [D=8]");
  EXPECT_FALSE(filter.IsUnChecked("ШКАНТ 8X30 [D=8]"));
}

// ---- the scale table ----

TEST(DrawingsParamsMstb, DefaultRows) {
  TMstbList list;
  list.FillDefaults();
  // Sizes run from 200 to 3000 in steps of 100, so there are (3000 - 200) / 100 + 1 = 29 rows.
  // Each scale is 300 divided by the size, rounded to three decimals: 300 / 700 gives 0.429 and
  // 300 / 1600 = 0.1875 gives 0.188.
  ASSERT_EQ(list.Count(), 29);
  EXPECT_EQ(list.Koef(), 300);
  struct {
    double size, mstb;
  } rows[] = {{200, 1.5},   {300, 1},     {400, 0.75},   {500, 0.6},    {600, 0.5},  {700, 0.429},
              {800, 0.375}, {900, 0.333}, {1000, 0.3},   {1100, 0.273}, {1500, 0.2}, {1600, 0.188},
              {2000, 0.15}, {2500, 0.12}, {2900, 0.103}, {3000, 0.1}};
  for (const auto& r : rows) {
    // Turns a size into its row number: 200 is row 0 and 3000 is row 28.
    const int i = static_cast<int>(r.size / 100) - 2;
    EXPECT_EQ(list.Items(i).MaxGab, r.size);
    EXPECT_DOUBLE_EQ(list.Items(i).Mstb, r.mstb) << r.size;
  }
  for (int i = 1; i < list.Count(); ++i)
    EXPECT_LT(list.Items(i - 1).MaxGab, list.Items(i).MaxGab);
  // Row lookup: exactly on a row, between rows, beyond the last one.
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(250, true, 1), 1);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(300, true, 1), 1);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(300.0001, true, 1), 0.75);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(3500, true, 1), 0.1);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(0, true, 1), 1.5);
}

TEST(DrawingsParamsMstb, LoadSortsRowsAndKeepsKoef) {
  TNativeXml doc("root");
  TXmlNode scopes = doc.Root().NodeNew("Scopes");
  scopes.NodeNew("Koef").SetValueAsString("500");
  TXmlNode a = scopes.NodeNew("Scope");
  a.NodeNew("Dimension").SetValueAsString("900");
  a.NodeNew("Scope_mstb").SetValueAsString(".25");
  // Only elements named "Scope" are rows, so this one must not be counted. The two real rows are
  // given in falling order to make the load sort them.
  scopes.NodeNew("Other").NodeNew("Dimension").SetValueAsString("100");
  TXmlNode b = scopes.NodeNew("Scope");
  b.NodeNew("Dimension").SetValueAsString("450");
  b.NodeNew("Scope_mstb").SetValueAsString(".8");

  TMstbList list;
  list.LoadFrom(scopes);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Koef(), 500);
  EXPECT_EQ(list.Items(0).MaxGab, 450);
  EXPECT_EQ(list.Items(1).MaxGab, 900);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(450, true, 1), 0.8);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(450.0001, true, 1), 0.25);
  // The bound is the last loaded row, not the default table: 5000 gets the scale of the row for
  // 900.
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(5000, true, 1), 0.25);

  // Written form, and read back to the same rows.
  TNativeXml out("root");
  list.SaveTo(out.Root());
  EXPECT_EQ(ChildTexts(out.Root()), (std::vector<std::string>{"Koef=500", "Scope=", "Scope="}));
  EXPECT_EQ(ChildTexts(out.Root().Nodes(1)), (std::vector<std::string>{"Dimension=450", "Scope_mstb=.8"}));
  TMstbList again;
  again.LoadFrom(out.Root());
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(again.Items(1).Mstb, 0.25);

  // A row (900, 0.333) in text form.
  TMstbList one;
  one.Add(900, 0.333);
  // The element already holds the earlier table. SaveTo replaces it, so child 0 is the new Koef
  // and child 1 the only row.
  one.SaveTo(out.Root());
  EXPECT_EQ(ChildTexts(out.Root().Nodes(1)), (std::vector<std::string>{"Dimension=900", "Scope_mstb=.333"}));
}

TEST(DrawingsParamsMstb, EmptyOrMissingScopesGiveTheDefaults) {
  TNativeXml doc("root");
  TXmlNode scopes = doc.Root().NodeNew("Scopes");
  scopes.NodeNew("Koef").SetValueAsString("500");
  TMstbList list;
  // Neither this row nor the Koef of 500 may survive. Without any Scope the whole table falls back
  // to the defaults, coefficient included.
  list.Add(1, 1);
  list.LoadFrom(scopes);
  EXPECT_EQ(list.Count(), 29);
  EXPECT_EQ(list.Koef(), 300);
  list.LoadFrom(TXmlNode());
  EXPECT_EQ(list.Count(), 29);
}

TEST(DrawingsParamsMstb, SortKeepsOrderOfNearlyEqualSizes) {
  TMstbList list;
  list.Add(1000, 1);
  list.Add(500, 2);
  // The three sizes near 500 lie at most 0.0006 apart and count as equal, so they keep the order
  // in which they were added. A plain comparison would put 499.9999 first.
  list.Add(500.0005, 3);
  list.Add(499.9999, 4);
  list.SortList();
  EXPECT_EQ(list.Items(0).Mstb, 2);
  EXPECT_EQ(list.Items(1).Mstb, 3);
  EXPECT_EQ(list.Items(2).Mstb, 4);
  EXPECT_EQ(list.Items(3).Mstb, 1);
}

TEST(DrawingsParamsMstb, ScaleWithoutTheTableAndItsLowerBound) {
  TMstbList list;
  list.FillDefaults();
  // With the table switched off, the given scale is used, rounded to three decimals with halves
  // going up: 0.0625 becomes 0.063. A list without rows does the same even with the table switched
  // on.
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(100, false, 0.0625), 0.063);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(100, false, 0.3333333), 0.333);
  TMstbList empty;
  EXPECT_DOUBLE_EQ(empty.GetMstbDrawing(100, true, 0.5), 0.5);
  // Never 0: a scale that rounds to 0, a row of scale 0, a negative one.
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(100, false, 0.0004), 0.001);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(100, false, 0.0005), 0.001);
  EXPECT_DOUBLE_EQ(list.GetMstbDrawing(100, false, 0.0015), 0.002);
  TMstbList zero;
  zero.Add(1000, 0);
  EXPECT_DOUBLE_EQ(zero.GetMstbDrawing(100, true, 1), 0.001);
  zero.Items(0).Mstb = -2;
  EXPECT_DOUBLE_EQ(zero.GetMstbDrawing(100, true, 1), 0.001);

  // The coefficient is divided by the size, here 300 / 600, and the result is not rounded. Sizes
  // of 0.001 or less, negative ones too, give 1, which avoids dividing by zero.
  EXPECT_DOUBLE_EQ(TMstbList::CalcMstbDrawing(600, 300), 0.5);
  EXPECT_DOUBLE_EQ(TMstbList::CalcMstbDrawing(0.0011, 300), 300 / 0.0011);
  EXPECT_DOUBLE_EQ(TMstbList::CalcMstbDrawing(0.001, 300), 1);
  EXPECT_DOUBLE_EQ(TMstbList::CalcMstbDrawing(0, 300), 1);
  EXPECT_DOUBLE_EQ(TMstbList::CalcMstbDrawing(-5, 300), 1);
}
