/*
 * Checks how objects that list their own properties are saved to XML nodes, loaded, cloned and
 * kept in lists. The fixture classes name their members in DeclareProperties, and the tests then
 * compare the elements written and the values read back with that declaration. Around this core
 * stand tests of the value conversions for floats, Booleans, dates, Base64 and string lists, and
 * one of a document that declares entities.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "formats/NativeXml.Objects.h"
#include "platform/DateTime.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {

enum TShape { shBox, shCylinder, shSphere };

// Fixture with a property of several value kinds. Its member initialisers mostly differ from the
// values in SetDefaults, so a test can tell whether the defaults were really applied.
class TPart : public TXmlClass<TPart> {
public:
  // The qualified call makes plain that construction runs this class's version; a virtual call
  // here could not reach a descendant's override anyway.
  TPart() { TPart::SetDefaults(); }
  int32_t Count = 0;
  bool Visible = false;
  double Ratio = 0;
  std::string Name;
  TShape Shape = shBox;
  double Made = 0;
  int64_t Big = 0;
  char16_t Letter = 0;
  void SetDefaults() override {
    Count = 7;
    Visible = true;
    Ratio = 1.5;
    Name = "деталь";
    Shape = shCylinder;
    Made = 0;
    Big = 0;
  }

protected:
  // The order of these declarations is the order of loading, which the test of the first bad value
  // depends on. The defaults given for Count, Visible, Ratio and Shape repeat those in SetDefaults
  // and must change together with them.
  void DeclareProperties(TXmlProperties& l) const override {
    TXmlObject::DeclareProperties(l);
    l.Field<TPart>("Count", &TPart::Count, 7);
    l.Field<TPart>("Visible", &TPart::Visible, true);
    l.Field<TPart>("Ratio", &TPart::Ratio, 1.5);
    l.Field<TPart>("Name", &TPart::Name);
    // The names match the enumerators by position, so the list has to follow the order of TShape.
    l.Enumeration<TPart>("Shape", &TPart::Shape, {"shBox", "shCylinder", "shSphere"}, shCylinder);
    l.DateTime<TPart>("Made", &TPart::Made);
    l.Field<TPart>("Big", &TPart::Big);
    l.Field<TPart>("Letter", &TPart::Letter);
    // Has no member behind it: saving writes an empty element of this name.
    l.Other<TPart>("Tags");
  }
};

// A descendant with an object property.
class TBigPart : public TXmlClass<TBigPart, TPart> {
public:
  // Inner gets an object at once while Missing stays null, which gives the clone and save test
  // both cases.
  TBigPart() : Inner(std::make_unique<TPart>()) {}
  int32_t Extra = 0;
  std::unique_ptr<TPart> Inner;
  std::unique_ptr<TPart> Missing; // holds no object

protected:
  // Declares the inherited properties first, then adds its own.
  void DeclareProperties(TXmlProperties& l) const override {
    TPart::DeclareProperties(l);
    l.Field<TBigPart>("Extra", &TBigPart::Extra);
    l.Object<TBigPart>("Inner", &TBigPart::Inner);
    l.Object<TBigPart>("Missing", &TBigPart::Missing);
  }
};

class TNamedList : public TXmlObjList<TPart> {
public:
  const AXmlRoot* XmlRoot() const override {
    // A static local outlives every list, so the returned pointer stays valid after the call.
    static const AXmlRoot a("CutList");
    return &a;
  }
  const AXmlItem* XmlItem() const override {
    static const AXmlItem a("Cut");
    return &a;
  }
};

// The process id in the directory name keeps simultaneous runs apart. Creating a directory that
// already exists is no error, so repeated calls are fine, and the same name gives the same path
// within a run.
std::string TempFile(const char* name) {
  auto dir = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / ("xmlobj_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

} // namespace

// These texts differ from those of XmlFloatToText: the zero before the point is dropped, and
// 1234567890 is rounded to eight digits but padded to 1234567900, with the exponent appearing only
// for the eleven-digit value. Small values switch between .01 and 9.9E-3.
TEST(XmlObjects, FloatTexts) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {{0.5, ".5"},
               {1.5, "1.5"},
               {-0.25, "-.25"},
               {0, "0"},
               {1e-5, "1E-5"},
               {0.01, ".01"},
               {0.0099, "9.9E-3"},
               {1.0 / 3, ".33333333"},
               {100, "100"},
               {1234567890.0, "1234567900"},
               {12345678901.0, "1.2345679E10"},
               {2.0 / 3 * 1e3, "666.66667"}};
  for (const Case& c : cases)
    EXPECT_EQ(XmlObjFloatToText(c.v), c.text) << c.v;
  EXPECT_DOUBLE_EQ(XmlObjTextToFloat("0,5"), 0.5);
  EXPECT_DOUBLE_EQ(XmlObjTextToFloat("1E-5"), 1e-5);
  try {
    XmlObjTextToFloat("half");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot convert value to float");
  }
}

TEST(XmlObjects, BooleansByFirstCharacter) {
  for (const char* t : {"Yes", "1", "true", "T", "y"})
    EXPECT_TRUE(XmlObjTextToBool(t)) << t;
  for (const char* t : {"no", "0", "False", "f", "N"})
    EXPECT_FALSE(XmlObjTextToBool(t)) << t;
  // Unknown text throws here, where ReadBool would fall back to its default. " yes" fails because
  // the leading space counts as the first character.
  for (const char* t : {"maybe", "", "2", " yes"}) {
    try {
      XmlObjTextToBool(t);
      FAIL() << t;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), "Cannot convert value to bool");
    }
  }
}

TEST(XmlObjects, DateTimes) {
  // A value with no time part is written as the date alone.
  EXPECT_EQ(XmlObjDateTimeToText(EncodeDate(2024, 3, 9)), "2024-03-09");
  EXPECT_EQ(XmlObjDateTimeToText(EncodeDateTime(2024, 3, 9, 14, 5, 7, 250)), "2024-03-09T14:05:07.250Z");
  EXPECT_DOUBLE_EQ(XmlObjTextToDateTime("2024-03-09"), EncodeDate(2024, 3, 9));
  // Dates count in days, so 1e-9 is under a tenth of a millisecond and a lost millisecond would
  // still be noticed.
  EXPECT_NEAR(XmlObjTextToDateTime("2024-03-09T14:05:07.250Z"), EncodeDateTime(2024, 3, 9, 14, 5, 7, 250), 1e-9);
  // Seconds and milliseconds that are not numeric count as 0.
  EXPECT_NEAR(XmlObjTextToDateTime("2024-03-09T14:05:xx"), EncodeDateTime(2024, 3, 9, 14, 5, 0, 0), 1e-9);
  EXPECT_THROW(XmlObjTextToDateTime("09.03.2024"), EConvertError);
}

// Every value set below differs from the default, so a property that the load skipped would show
// up in the second object.
TEST(XmlObjects, SaveWritesEveryPropertyAndLoadReadsItBack) {
  TPart p;
  p.Count = -12;
  p.Visible = false;
  p.Ratio = 0.5;
  p.Name = "Полка <1>";
  p.Shape = shSphere;
  p.Made = EncodeDate(2023, 12, 31);
  // Needs more than 32 bits, so a narrowing on the way out or back would change it.
  p.Big = 1234567890123LL;
  p.Letter = u'Ж';
  TNativeXml doc("Part");
  p.SaveTo(doc.Root());
  TXmlNode r = doc.Root();
  EXPECT_EQ(r.ReadString("Count"), "-12");
  EXPECT_EQ(r.ReadString("Visible"), "false");
  EXPECT_EQ(r.ReadString("Ratio"), ".5");
  EXPECT_EQ(r.ReadString("Shape"), "shSphere");
  EXPECT_EQ(r.ReadString("Made"), "2023-12-31");
  EXPECT_EQ(r.ReadString("Big"), "1234567890123");
  // The character is stored as its code in decimal: U+0416 is 1046.
  EXPECT_EQ(r.ReadString("Letter"), "1046");
  ASSERT_TRUE(r.NodeByName("Tags"));
  EXPECT_EQ(r.NodeByName("Tags").ValueAsString(), "");
  // Saving again reuses the elements.
  p.SaveTo(r);
  // Eight members plus the empty "Tags" make nine.
  EXPECT_EQ(r.NodeCount(), 9);

  TPart q;
  q.LoadFrom(r);
  EXPECT_EQ(q.Count, -12);
  EXPECT_FALSE(q.Visible);
  EXPECT_DOUBLE_EQ(q.Ratio, 0.5);
  EXPECT_EQ(q.Name, "Полка <1>");
  EXPECT_EQ(q.Shape, shSphere);
  EXPECT_DOUBLE_EQ(q.Made, EncodeDate(2023, 12, 31));
  EXPECT_EQ(q.Big, 1234567890123LL);
  EXPECT_EQ(q.Letter, u'Ж');
}

TEST(XmlObjects, LoadingAppliesDefaultsAndStopsAtTheFirstBadValue) {
  TNativeXml doc;
  TPart p;
  p.Count = 99;
  p.LoadFrom(doc.Root()); // no children: every default
  EXPECT_EQ(p.Count, 7);
  EXPECT_EQ(p.Shape, shCylinder);

  // Elements in another order still read; a bad Boolean stops the load:
  // earlier properties keep the new values, later ones their defaults.
  TXmlNode r = doc.Root();
  // The elements stand in the reverse of the declared order. Loading follows the declaration:
  // Count takes 5, Visible throws on "maybe", and Ratio is never reached, so it holds 1.5 and not
  // 2.25.
  r.NodeNew("Ratio").SetValueAsString("2,25");
  r.NodeNew("Visible").SetValueAsString("maybe");
  r.NodeNew("Count").SetValueAsString("5");
  try {
    p.LoadFrom(r);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Cannot convert value to bool");
  }
  EXPECT_EQ(p.Count, 5);
  EXPECT_DOUBLE_EQ(p.Ratio, 1.5);

  TNativeXml bad;
  bad.Root().NodeNew("Shape").SetValueAsString("shCone");
  EXPECT_THROW(p.LoadFrom(bad.Root()), EConvertError);
  TNativeXml badInt;
  badInt.Root().NodeNew("Count").SetValueAsString("12abc");
  EXPECT_THROW(p.LoadFrom(badInt.Root()), EConvertError);
  // This is 2 to the power 32, which would become 0 if it were cut to 32 bits instead of rejected.
  badInt.Root().NodeByName("Count").SetValueAsString("4294967296");
  EXPECT_THROW(p.LoadFrom(badInt.Root()), EConvertError);
}

TEST(XmlObjects, CloneOfADescendantKeepsItsClassAndObjects) {
  TBigPart b;
  b.Count = 3;
  b.Extra = 42;
  b.Inner->Name = "внутри";
  std::unique_ptr<TXmlObject> c = b.Clone();
  // Clone returns the base type, so the cast proves that the copy is a full TBigPart and not just
  // its TPart portion.
  auto* big = dynamic_cast<TBigPart*>(c.get());
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Count, 3);
  EXPECT_EQ(big->Extra, 42);
  EXPECT_EQ(big->Inner->Name, "внутри");
  EXPECT_EQ(big->Missing, nullptr);

  TNativeXml doc;
  b.SaveTo(doc.Root());
  EXPECT_EQ(doc.Root().NodeByName("Inner").ReadString("Name"), "внутри");
  // A null object writes no element at all, unlike "Tags", which leaves an empty one.
  EXPECT_FALSE(doc.Root().NodeByName("Missing"));
  // An object element that is missing gives the object its defaults.
  doc.Root().NodeByName("Inner").Delete();
  // The clone's Inner still holds the copied name, so finding the default afterwards shows that
  // the load reset it.
  big->LoadFrom(doc.Root());
  EXPECT_EQ(big->Inner->Name, "деталь");
}

TEST(XmlObjects, ListsUseTheirAttributeNames) {
  // With no attribute overrides the names fall back to "List" and "Item".
  TXmlObjList<TPart> plain;
  plain.Add().Count = 1;
  plain.Add().Count = 2;
  std::string file = TempFile("plain.xml");
  plain.SaveToFile(file);
  TNativeXml doc;
  doc.LoadFromFile(file);
  EXPECT_EQ(doc.RootName(), "List");
  ASSERT_EQ(doc.Root().NodeCount(), 2);
  EXPECT_EQ(doc.Root().Nodes(0).Name(), "Item");
  EXPECT_EQ(doc.Root().Nodes(1).Name(), "Item");

  // Items of any name load; the list is cleared first.
  TNamedList named;
  named.Add();
  doc.Root().Nodes(1).SetName("Whatever");
  named.LoadFrom(doc.Root());
  ASSERT_EQ(named.Count(), 2);
  EXPECT_EQ(named.Items(1).Count, 2);
  // Overwrites the first file. The names now come from the saving list's own attributes, not from
  // the document it was loaded from.
  named.SaveToFile(file);
  TNativeXml doc2;
  doc2.LoadFromFile(file);
  EXPECT_EQ(doc2.RootName(), "CutList");
  EXPECT_EQ(doc2.Root().Nodes(0).Name(), "Cut");

  TXmlObjList<TPart> copy;
  copy.Assign(named);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Items(0).Count, 1);
}

TEST(XmlObjects, Base64AndStringLists) {
  const std::vector<uint8_t> data = {0x1E, 0x04, 0, 0, 0xFF};
  // Five bytes make one full group of three and a rest of two, hence the single padding sign.
  EXPECT_EQ(EncodeBase64(data), "HgQAAP8=");
  std::vector<uint8_t> back;
  // Line breaks inside the text are skipped.
  ASSERT_TRUE(DecodeBase64("HgQA\r\nAP8=", back));
  EXPECT_EQ(back, data);
  EXPECT_FALSE(DecodeBase64("H*QA", back));
  EXPECT_FALSE(DecodeBase64("HgQAA", back)); // a lone sixth of a byte
  EXPECT_EQ(EncodeBase64(std::vector<uint8_t>{'a', 'b'}), "YWI=");

  // Every entry ends with CR LF, the last included, so the empty one in the middle survives the
  // way back.
  EXPECT_EQ(StringListToText({"a", "", "б"}), "a\r\n\r\nб\r\n");
  EXPECT_EQ(TextToStringList("a\r\n\r\nб\r\n"), (std::vector<std::string>{"a", "", "б"}));
  // A bare line feed also separates, and a last line without an ending still counts.
  EXPECT_EQ(TextToStringList("x\ny"), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(TextToStringList("").empty());

  TNativeXml doc;
  XmlWriteStrings(doc.Root(), "L", {"1", "2"});
  EXPECT_EQ(XmlReadStrings(doc.Root(), "L"), (std::vector<std::string>{"1", "2"}));
  // The file holds CR LF after every line, the CR as a character reference
  // (a raw one would read as a line feed); older files with raw CR LF read
  // as the same list.
  EXPECT_NE(doc.WriteToString().find("1&#13;\n2&#13;\n"), std::string::npos);
  TNativeXml older;
  older.ReadFromString("<root><L>1\r\n2\r\n</L></root>");
  EXPECT_EQ(XmlReadStrings(older.Root(), "L"), (std::vector<std::string>{"1", "2"}));
  TNativeXml again;
  // Goes through the written text, since the first read above only saw the tree in memory.
  again.ReadFromString(doc.WriteToString());
  EXPECT_EQ(XmlReadStrings(again.Root(), "L"), (std::vector<std::string>{"1", "2"}));
}

TEST(XmlObjects, DocumentTypeEntitiesAreNotExpanded) {
  TNativeXml doc;
  // One entity stands for an inline string and the other for a file on disk. The load has to
  // finish without throwing, and the replacement text of neither may turn up in Name.
  doc.ReadFromString("<!DOCTYPE Part [<!ENTITY big \"BOOM\"><!ENTITY ext SYSTEM \"file:///etc/passwd\">]>"
                     "<Part><Name>&big;&ext;</Name></Part>");
  TPart p;
  p.LoadFrom(doc.Root());
  EXPECT_EQ(p.Name.find("BOOM"), std::string::npos);
  EXPECT_EQ(p.Name.find("root:"), std::string::npos);
}
