// The estimate's exchange text: read, written and its numbers.
#include "drawings/Drawings.Specific.PartnerSoft.Inter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw2d/gprdat.Helpers.h"
#include "formats/NativeXml.h"

namespace orv {
namespace {

TEST(PartnerSoftNumbers, ThreeDecimalsAtMostAndTheSeparatorOfTheSettings) {
  // Values are rounded to three decimals and trailing zeros are dropped. -0.0004 rounds to zero
  // and must lose its sign as well, and 1e9 must come out without an exponent.
  const std::pair<double, const char*> cases[] = {{12.34567, "12.346"}, {0.0004, "0"},      {1.5, "1.5"},
                                                  {604.0, "604"},       {-0.0004, "0"},     {-2.25, "-2.25"},
                                                  {0.0005, "0.001"},    {1e9, "1000000000"}};
  for (const auto& [value, text] : cases)
    EXPECT_EQ(PSFloatToText(value), text) << value;
  // The separator is a program-wide setting, so it is put back at the end, or later tests would
  // print commas.
  const char old = DecimalSeparator();
  SetDecimalSeparator(',');
  EXPECT_EQ(PSFloatToText(1.5), "1,5");
  EXPECT_EQ(PSFloatToText(604), "604");
  SetDecimalSeparator(old);
}

TEST(PartnerSoftExchange, ReadAnyChildrenAndWriteTheFixedForm) {
  TPSDataExchange x;
  // Children of Opers count whatever their tags are, here a and b, and the amount "2,5" is read
  // with a comma.
  x.LoadFromWideString(u"<PSDataExchange><Opers><a><Наименование>Раскрой</Наименование><Количество>2,5</Количество>"
                       u"</a><b/></Opers><Material><Наименование>ЛДСП</Наименование><Длина>600</Длина>"
                       u"<Ширина>400</Ширина></Material></PSDataExchange>");
  ASSERT_EQ(x.Opers().Count(), 2);
  EXPECT_EQ(x.Opers().Items[0]->Name, "Раскрой");
  EXPECT_DOUBLE_EQ(x.Opers().Items[0]->Count, 2.5);
  EXPECT_EQ(x.Material().ID, 0);
  EXPECT_DOUBLE_EQ(x.Material().Length, 600);
  EXPECT_EQ(x.Materials().Count(), 0);

  // The written text is parsed again, so the checks concern its structure and not its spacing.
  TNativeXml back;
  back.ReadFromString(x.WriteToString());
  TXmlNode root = back.Root();
  EXPECT_EQ(root.Name(), "PSDataExchange");
  std::vector<std::string> parts;
  for (const TXmlNode& n : root.Children())
    parts.push_back(n.Name());
  // The order is fixed by the writer: Material comes first although the source text began with
  // Opers.
  EXPECT_EQ(parts, (std::vector<std::string>{"Material", "Opers", "Materials"}));
  const TXmlNode opers = root.NodeByName("Opers");
  ASSERT_EQ(opers.NodeCount(), 2);
  std::vector<std::string> fields;
  for (const TXmlNode& n : opers.Nodes(0).Children())
    fields.push_back(n.Name() + "=" + n.ValueAsString());
  EXPECT_EQ(opers.Nodes(1).Name(), "СдельнаяОперация");
  // Fields the source did not give are still written, texts as empty and numbers as 0. The amount
  // read as "2,5" comes out with a point.
  EXPECT_EQ(fields, (std::vector<std::string>{"Наименование=Раскрой", "Код=", "Количество=2.5", "ЕдИзм=", "Стоимость=0",
                                              "Трудоемкость=0"}));
  std::vector<std::string> material;
  for (const TXmlNode& n : root.NodeByName("Material").Children())
    material.push_back(n.Name());
  // Length and width are read, not written; no thickness but for a panel.
  EXPECT_EQ(material, (std::vector<std::string>{"ID", "Наименование", "Код", "Тип", "Количество", "ЕдИзм"}));
  // isPanel brings the thickness element in; the material above was written without it.
  x.Material().isPanel = true;
  x.Material().Thickness = 18;
  back.ReadFromString(x.WriteToString());
  EXPECT_EQ(back.Root().NodeByName("Material").ReadString("Толщина"), "18");

  // An attendant material is written as "СопутствующийМатериал".
  x.LoadFromString("<PSDataExchange><Materials><m><ID>7</ID><Наименование>Кромка</Наименование></m></Materials>"
                   "</PSDataExchange>");
  back.ReadFromString(x.WriteToString());
  EXPECT_EQ(back.Root().NodeByName("Materials").Nodes(0).Name(), "СопутствующийМатериал");
  EXPECT_EQ(back.Root().NodeByName("Materials").Nodes(0).ReadString("ID"), "7");
  EXPECT_EQ(x.Opers().Count(), 0); // a missing part reads as empty
}

TEST(PartnerSoftExchange, EmptyAndMalformedTextsLeaveTheObject) {
  TPSDataExchange x;
  x.LoadFromString("<PSDataExchange><Opers><a/></Opers></PSDataExchange>");
  // The written form serves as a snapshot of the object's content.
  const std::string before = x.WriteToString();
  x.LoadFromString("");
  x.LoadFromWideString(u"");
  EXPECT_EQ(x.WriteToString(), before);
  // An unclosed element, plain text and a mismatched end tag must each throw before the object is
  // touched, so a failed load cannot leave it half filled.
  for (const char* bad : {"<PSDataExchange><Opers>", "not xml", "<a></b>"}) {
    EXPECT_THROW(x.LoadFromString(bad), EXmlError) << bad;
    EXPECT_EQ(x.WriteToString(), before) << bad;
  }
  // 17u << 20 makes a text of 17825792 blanks, which must end in the same exception type as the
  // malformed texts.
  EXPECT_THROW(x.LoadFromString(std::string(17u << 20, ' ')), EXmlError);
}

} // namespace
} // namespace orv
