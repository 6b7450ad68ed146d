/*
 * Checks the text forms that native XML values take and how nodes and whole documents behave
 * around them. The cases move from single floats, through typed reads and writes on a root node,
 * to complete documents sent through a string and a stream. Each test builds its own documents, so
 * none depends on another having run.
 */
#include <gtest/gtest.h>

#include "formats/NativeXml.h"
#include "platform/Classes.h"

using namespace orv;

// Eight significant digits are kept, so 123456789 rounds to 1.2345679E8 while 600 stays in plain
// notation.
TEST(NativeXml, FloatTexts) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0.0, "0"},         {0.5, "0.5"},   {1.0 / 3.0, "0.33333333"}, {600.0, "600"},
      {-12.25, "-12.25"}, {1e20, "1E20"}, {1.5e-7, "1.5E-7"},        {123456789.0, "1.2345679E8"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(XmlFloatToText(c.v), c.text) << c.v;
  double v = 0;
  // Parsing takes a comma as well as a point, and reports bad or empty text by returning false.
  EXPECT_TRUE(XmlTextToFloat("1,25", v));
  EXPECT_EQ(v, 1.25);
  EXPECT_TRUE(XmlTextToFloat(".5", v));
  EXPECT_EQ(v, 0.5);
  EXPECT_FALSE(XmlTextToFloat("abc", v));
  EXPECT_FALSE(XmlTextToFloat("", v));
}

TEST(NativeXml, ValuesAreChildElementsAndReadersApplyDefaults) {
  TNativeXml doc("Settings");
  TXmlNode r = doc.Root();
  r.WriteInteger("Width", 600, 0);
  r.WriteBool("Visible", true, false);
  r.WriteFloat("Ratio", 1.0 / 3.0, 0);
  r.WriteString("Name", "Ящик", "");
  r.WriteColor("Color", 0x00FF8000, 0);
  EXPECT_EQ(r.ReadInteger("Width", 1), 600);
  EXPECT_EQ(r.ReadString("Visible"), "Y");
  EXPECT_TRUE(r.ReadBool("Visible", false));
  // The element holds the rounded text, so the read gives 0.33333333 and not the 1/3 that was
  // written.
  EXPECT_DOUBLE_EQ(r.ReadFloat("Ratio", 0), 0.33333333);
  EXPECT_EQ(r.ReadString("Name"), "Ящик");
  EXPECT_EQ(r.ReadString("Color"), "$00FF8000");
  EXPECT_EQ(r.ReadColor("Color", 0), 0x00FF8000u);
  EXPECT_EQ(r.ReadInteger("Missing", 17), 17);
  EXPECT_TRUE(r.ReadBool("Missing", true));
  // Writing again reuses the element.
  r.WriteInteger("Width", 700, 0);
  // Five distinct names were written; the reads of "Missing" above added no element.
  EXPECT_EQ(r.NodeCount(), 5);
  EXPECT_EQ(r.ReadInteger("Width", 0), 700);
}

TEST(NativeXml, BooleanReadingTakesTheFirstLetter) {
  TNativeXml doc;
  TXmlNode r = doc.Root();
  const char* texts[] = {"Y", "yes", "True", "t", "N", "false", "F", "x", ""};
  // The last two texts, "x" and "", match no known letter, so their true is the default passed to
  // ReadBool.
  bool expected[] = {true, true, true, true, false, false, false, true, true};
  for (size_t i = 0; i < std::size(texts); ++i) {
    r.NodeFindOrCreate("B").SetValueAsString(texts[i]);
    EXPECT_EQ(r.ReadBool("B", true), expected[i]) << texts[i];
  }
}

TEST(NativeXml, WriteOnDefaultOffOmitsDefaults) {
  TNativeXml doc("M");
  doc.SetWriteOnDefault(false);
  TXmlNode r = doc.Root();
  r.WriteInteger("A", 0, 0);
  r.WriteFloat("B", 1.0, 1.0);
  r.WriteBool("C", false, false);
  r.WriteColor("D", 0, 5); // the hex writer's own default 0 is omitted too
  r.WriteInteger("E", 3, 0);
  EXPECT_EQ(r.NodeCount(), 1);
  EXPECT_TRUE(r.NodeByName("E"));
}

TEST(NativeXml, TextStartsWithBomAndDeclarationAndRoundTrips) {
  TNativeXml doc("Document");
  doc.Root().NodeNew("Model").WriteString("Name", "a<b&c");
  std::string text = doc.WriteToString();
  ASSERT_GE(text.size(), 8u);
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  // The declaration is 38 characters long and follows the three bytes of the mark.
  EXPECT_EQ(text.substr(3, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  TNativeXml back;
  back.ReadFromString(text);
  EXPECT_EQ(back.RootName(), "Document");
  EXPECT_EQ(back.Root().NodeByName("Model").ReadString("Name"), "a<b&c");
  TMemoryStream s;
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  doc.SaveToStream(s);
  // Rewinds the stream so that loading starts at the first byte saved.
  s.SetPosition(0);
  back.LoadFromStream(s);
  EXPECT_EQ(back.Root().NodeByName("Model").ReadString("Name"), "a<b&c");
}

TEST(NativeXml, MalformedTextRaisesXmlError) {
  TNativeXml doc;
  EXPECT_THROW(doc.ReadFromString("<a><b></a>"), EXmlError);
  EXPECT_THROW(doc.ReadFromString(""), EXmlError);
  // Failed reads leave a usable root with no children, not the half-read elements.
  EXPECT_EQ(doc.Root().NodeCount(), 0);
}
