// Label parameters: transliteration, fitting, composites over a small
// grid, the name rule of the list and both XML forms.
#include <gtest/gtest.h>

#include "formats/NativeXml.h"
#include "tavlo/TavloMain.h"
#include "tavlo/UN_TavloClass.h"

namespace orv::tavlo {
namespace {

// Checks how a label's text is put together from named parameters. Text goes through Transliterate
// and FitToLength, first as bare functions and then inside composites, whose "Name=width" lines
// are looked up in the parameter list of a TTavloMain and read from one grid record. Later tests
// cover the list itself: name comparison, constants given as text, deletion. The last two cover
// the two stored forms, which differ: the settings form holds fill and replacement characters as
// decimal codes, the file form as the characters themselves.
TEST(TavloTransliterate, TheTableForCapitalsAndSmallLetters) {
  EXPECT_EQ(Transliterate("Жёлтый Щит"), "Gjoltij SCHit");
  EXPECT_EQ(Transliterate("Щётка-Ъ"), "SCHjotka-");
  // The table cannot be reversed: Г and Ж both give G, И and Ы both give I, Е and Э both give E,
  // and Ь and Ъ give nothing.
  EXPECT_EQ(Transliterate("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЬЫЪЭЮЯ"), "ABVGDEJOGZIJKLMNOPRSTUFHCCHSHSCHIEJUJA");
  EXPECT_EQ(Transliterate("абвгдеёжзийклмнопрстуфхцчшщьыъэюя"), "abvgdejogzijklmnoprstufhcchshschiejuja");
  // Characters outside the Cyrillic table pass through unchanged, ß included.
  EXPECT_EQ(Transliterate("Code 12/ß"), "Code 12/ß");
}

// Fill goes on the left and the cut keeps the beginning. Transliteration comes before the cut, so
// "Щ" grows to "SCH" and width 2 leaves "SC". A zero or negative width gives an empty text.
TEST(TavloFitToLength, PadsCutsAndReplacesSpaces) {
  struct TCase {
    const char* Text;
    int32_t Length;
    bool Translate;
    const char* Want;
  } cases[] = {
      {"12", 5, false, "00012"},     {"A B C D", 3, false, "A_B"}, {"12345", 5, false, "12345"},
      {"123456", 5, false, "12345"}, {"", 2, false, "00"},         {"Щ", 3, true, "SCH"},
      {"Щ", 2, true, "SC"},          {"abc", 0, false, ""},        {"abc", -2, false, ""},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FitToLength(c.Text, c.Length, U'0', c.Translate, U'_'), c.Want) << c.Text << " " << c.Length;
}

// A grid with data columns over the main state, as the program has it.
struct TGridFixture {
  // Tests count on an empty grid at the start: the first row they add is record 0.
  TTavloMain M{"/nonexistent", "/nonexistent/"};
  // Every name given must already be a data column, since its parameter is cast and used directly.
  // The result is the record index that GetRecordValue takes.
  int32_t Row(std::initializer_list<std::pair<const char*, const char*>> values) {
    const int32_t r = M.Grid().AppendRecord();
    for (const auto& [name, value] : values) {
      auto* p = static_cast<TDataParam*>(M.Params().ParamByName(name));
      M.Grid().SetValue(p->Column(), r, value);
    }
    return r;
  }
  // The parameter list takes ownership; the returned pointer is for use while the fixture lives.
  TComplexParam* Complex(const char* name, std::vector<std::string> lines, char32_t add, char32_t space) {
    auto c = std::make_unique<TComplexParam>(name);
    c->ParamList() = std::move(lines);
    c->SetAddChar(add);
    c->SetReplaceChar(space);
    return static_cast<TComplexParam*>(M.Params().AddParam(std::move(c)));
  }
};

TEST(TavloComplexParam, ComposesFittedComponentsPerRecord) {
  TGridFixture f;
  f.M.AddDataColumn("Артикул");
  f.M.AddDataColumn("Цвет");
  f.Row({{"Артикул", "12345"}, {"Цвет", "X"}});
  const int32_t r = f.Row({{"Артикул", "7"}, {"Цвет", "Б Е"}});
  TComplexParam* c = f.Complex("Код", {"Артикул=4", "Цвет=2"}, U'0', U'-');
  // "7" is filled to "0007"; "Б Е" becomes "Б-Е" and is cut to "Б-".
  EXPECT_EQ(c->GetRecordValue(r), "0007Б-");
  EXPECT_EQ(c->GetRecordValueTranslate(r), "0007B-");
  EXPECT_EQ(c->FullLength(), 6);
  // The first record shows the opposite cases: "12345" is cut to "1234" and "X" is filled to "0X".
  EXPECT_EQ(c->GetRecordValue(0), "12340X");
  // GetValue and GetValueTranslate take no record, they read the one set here.
  f.M.Params().SetCurrentIndex(r);
  EXPECT_EQ(c->GetValue(), "0007Б-");
  EXPECT_EQ(c->GetValueTranslate(), "0007B-");
}

TEST(TavloComplexParam, MissingComponentsContributeNothingAndBadCharactersAreReplaced) {
  TGridFixture f;
  f.M.AddDataColumn("Номер заказа");
  f.M.AddDataColumn("Путь");
  const int32_t r = f.Row({{"Номер заказа", "A 12"}, {"Путь", "a/b"}});
  TComplexParam* c = f.Complex("Штрих", {"Номер заказа=6", "Позиция=3", "Дата печати=4"}, U'0', U'_');
  EXPECT_EQ(c->GetRecordValue(r), "00A_12");
  // The full length adds the stated widths, 6+3+4, so it also counts the two components that do
  // not exist and can exceed the length of the value.
  EXPECT_EQ(c->FullLength(), 13);
  TComplexParam* bad = f.Complex("Имя", {"Путь=3"}, U'0', U'_');
  EXPECT_EQ(bad->GetRecordValue(r), "a/b");
  bad->SetIsReplaceBadChar(true);
  EXPECT_EQ(bad->GetRecordValue(r), "a_b");
  bad->ParamList() = {"Путь=12"};
  f.M.Grid().SetValue(static_cast<TDataParam*>(f.M.Params().ParamByName("Путь"))->Column(), r, "\"*/:<>?\\|");
  // Nine characters are replaced one for one, then three zeros fill the width of 12.
  EXPECT_EQ(bad->GetRecordValue(r), "000_________");
}

TEST(TavloComplexParam, AReferenceToItselfContributesNothing) {
  TGridFixture f;
  f.M.AddDataColumn("A");
  const int32_t r = f.Row({{"A", "1"}});
  TComplexParam* self = f.Complex("Сам", {"A=2", "Сам=3"}, U'0', U'_');
  // The self-reference yields not even fill: "A=2" gives "01" and nothing follows it.
  EXPECT_EQ(self->GetRecordValue(r), "01");
  // Through another composite: X takes Y, Y takes X.
  TComplexParam* x = f.Complex("X", {"A=1", "Y=4"}, U'0', U'_');
  // Y is added after X has named it, so components are looked up when the value is read.
  f.Complex("Y", {"X=3", "A=2"}, U'0', U'_');
  // Y inside X: its reference back to X gives nothing, its A gives "01".
  EXPECT_EQ(x->GetRecordValue(r), "1" + std::string("0001"));
  EXPECT_EQ(x->GetRecordValueTranslate(r), "10001");
}

TEST(TavloParamList, NamesFoldOnlyLatinLettersAndConstantsSkipExistingNames) {
  TTavloMain m("/nonexistent", "/nonexistent/");
  m.AddDataColumn("Длина");
  m.AddDataColumn("Code");
  TParamList& l = m.Params();
  EXPECT_FALSE(l.ParamByNameExists("длина"));
  EXPECT_TRUE(l.ParamByNameExists("Длина"));
  EXPECT_EQ(l.ParamByName("CODE"), l.ParamByName("Code"));
  EXPECT_NE(l.ParamByName("code"), nullptr);
  // Two of the four lines are dropped: "Длина" is already a data column, and the second "Цех"
  // meets the first. "Формула=a=b" is split at its first equals sign.
  l.SetConstantParamAsText("Цех=Сборка\r\nДлина=5\r\nФормула=a=b\r\nЦех=Другой\r\n");
  ASSERT_EQ(l.ConstantList().size(), 2u);
  EXPECT_EQ(l.ConstantParamAsText(), "Цех=Сборка\r\nФормула=a=b\r\n");
  const TParamTag* c = l.ParamByName("Цех");
  // A constant gives its value for whatever record is asked, even though this grid has no rows.
  EXPECT_EQ(c->GetRecordValue(7), "Сборка");
  EXPECT_EQ(c->GetValueTranslate(), "Sborka");
  l.ClearDataList();
  EXPECT_TRUE(l.DataList().empty());
  EXPECT_EQ(l.Count(), 2);
  l.DeleteParamByName("ЦЕХ"); // Cyrillic case differs: not found
  EXPECT_EQ(l.Count(), 2);
  l.DeleteParamByName("Цех");
  EXPECT_EQ(l.Count(), 1);
}

TEST(TavloParamList, SettingsFormOfComposites) {
  TParamList l;
  TNativeXml doc;
  // The element name "RelpaceChar" is part of the stored form and is also expected on saving. The
  // line ends are character references because an XML parser would turn a literal CR LF into a
  // single LF.
  doc.ReadFromString("<ComplexParams><ComplexParam><Name>Штрих</Name><RelpaceChar>95</RelpaceChar>"
                     "<AddChar>48</AddChar><ParamList>A=2&#13;&#10;B=3&#13;&#10;</ParamList></ComplexParam>"
                     "<ComplexParam/><Other/><ComplexParam><Name>Штрих</Name><AddChar>x</AddChar></ComplexParam>"
                     "</ComplexParams>");
  l.LoadComplexParamFromXML(doc.Root());
  // The empty ComplexParam counts as a composite, while the element with another name is passed
  // over.
  ASSERT_EQ(l.ComplexList().size(), 3u);
  const TComplexParam* a = l.ComplexList()[0];
  EXPECT_EQ(a->Name(), "Штрих");
  EXPECT_EQ(a->ReplaceChar(), U'_');
  EXPECT_EQ(a->AddChar(), U'0');
  EXPECT_EQ(a->ParamList(), (std::vector<std::string>{"A=2", "B=3"}));
  EXPECT_EQ(l.ComplexList()[1]->Name(), "Noname2");
  EXPECT_EQ(l.ComplexList()[1]->ReplaceChar(), U'\0');
  EXPECT_EQ(l.ComplexList()[2]->Name(), "Штрих"); // no check of existing names
  // "x" is not a decimal code and reads as the zero character, just as a missing element does.
  EXPECT_EQ(l.ComplexList()[2]->AddChar(), U'\0');
  TNativeXml out("ComplexParams");
  l.SaveComplexParamToXML(out.Root());
  TXmlNode first = out.Root().NodeByName("ComplexParam");
  EXPECT_EQ(first.ReadString("RelpaceChar"), "95");
  EXPECT_EQ(first.ReadString("AddChar"), "48");
  EXPECT_EQ(first.ReadString("ParamList"), "A=2\r\nB=3\r\n");
}

TEST(TavloComplexParam, FileFormKeepsTheCharactersAndTheBadCharacterChoice) {
  TComplexParam c("Штрих");
  c.ParamList() = {"A=2", "Б=3"};
  c.SetReplaceChar(U'Ж');
  c.SetAddChar(U'#');
  c.SetIsReplaceBadChar(true);
  TNativeXml doc("ComplexParam");
  c.SaveToXML(doc.Root());
  EXPECT_EQ(doc.Root().ReadString("ReplaceChar"), "Ж");
  EXPECT_EQ(doc.Root().ReadString("IsReplaceBadChar"), "True");
  TComplexParam back;
  back.LoadFromXML(doc.Root());
  EXPECT_EQ(back.Name(), "Штрих");
  EXPECT_EQ(back.ParamList(), c.ParamList());
  EXPECT_EQ(back.ReplaceChar(), U'Ж');
  EXPECT_EQ(back.AddChar(), U'#');
  EXPECT_TRUE(back.IsReplaceBadChar());
  // Empty or missing characters read nothing past the empty text.
  TNativeXml bare;
  bare.ReadFromString("<ComplexParam><Name>N</Name><ReplaceChar/></ComplexParam>");
  TComplexParam d;
  d.LoadFromXML(bare.Root());
  // Unlike the settings form, an empty or missing character here ends as '_' or '0', not as the
  // zero character.
  EXPECT_EQ(d.ReplaceChar(), U'_');
  EXPECT_EQ(d.AddChar(), U'0');
  EXPECT_FALSE(d.IsReplaceBadChar());
  TComplexParam copy("Копия");
  copy.ParamList() = {"Z=1"};
  copy.CopyProperty(c);
  EXPECT_EQ(copy.Name(), "Штрих");
  // CopyProperty overwrites the name and the choice but appends the component lines to those
  // already present.
  EXPECT_EQ(copy.ParamList(), (std::vector<std::string>{"Z=1", "A=2", "Б=3"}));
  EXPECT_TRUE(copy.IsReplaceBadChar());
}

} // namespace
} // namespace orv::tavlo
