// Documents read and written back keep one declaration and their exact bytes,
// however often they go through a read and a save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "formats/NativeXml.h"
#include "platform/FileUtils.h"

using namespace orv;

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
    ++n;
  return n;
}

std::string Rewrite(const std::string& text, TXmlFormat format) {
  TNativeXml doc;
  doc.SetXmlFormat(format);
  doc.ReadFromString(text);
  return doc.WriteToString();
}

} // namespace

TEST(NativeXmlRoundTrip, TheShortDocumentKeepsOneDeclarationOverThreeSaves) {
  const std::string source = "<?xml version=\"1.0\"?><r/>";
  ASSERT_EQ(source.size(), 25u);
  for (TXmlFormat format : {TXmlFormat::xfCompact, TXmlFormat::xfReadable}) {
    const std::string first = Rewrite(source, format);
    EXPECT_EQ(Count(first, "<?xml"), 1) << first;
    EXPECT_EQ(first.substr(0, kBom.size() + kDeclaration.size()), kBom + kDeclaration);
    std::string text = first;
    for (int i = 0; i < 3; ++i) {
      text = Rewrite(text, format);
      EXPECT_EQ(text, first) << "save " << i + 2;
    }
  }
}

TEST(NativeXmlRoundTrip, WrittenDocumentsReadBackToTheSameBytes) {
  TNativeXml doc("Document");
  TXmlNode r = doc.Root();
  r.WriteInteger("VersionMajor", 8);
  r.WriteString("Name", "Шкаф <2> & \"полка\"");
  r.WriteString("Blank", "  "); // a value of blanks only stays a value
  r.WriteString("Lines", "a\nb\tc");
  TXmlNode m = r.NodeNew("Model");
  m.NodeNew("Obj").WriteFloat("X", 1.0 / 3.0);
  m.NodeNew("Obj").AttributeAdd("kind", "a<'b'>");
  m.NodeNew("Empty");
  for (TXmlFormat format : {TXmlFormat::xfCompact, TXmlFormat::xfReadable}) {
    doc.SetXmlFormat(format);
    const std::string first = doc.WriteToString();
    EXPECT_EQ(Count(first, "<?xml"), 1);
    EXPECT_EQ(Rewrite(first, format), first);
    TNativeXml back;
    back.ReadFromString(first);
    EXPECT_EQ(back.Root().ReadString("Blank"), "  ");
    EXPECT_EQ(back.Root().ReadString("Lines"), "a\nb\tc");
    EXPECT_EQ(back.Root().ReadString("Name"), "Шкаф <2> & \"полка\"");
  }
}

// Blanks beside other nodes that a reference kept for the reader (" &#32;")
// are a value; the writer gives them as references too, so every later read
// keeps them, and a blank text that is an element's whole content stays as
// it is.
TEST(NativeXmlRoundTrip, BlanksBesideNodesStayThroughEverySave) {
  const struct {
    const char* Text;
    const char* Saved; // compact form, after the declaration
  } cases[] = {
      {"<r><b> &#0;<c/></b></r>", "<r><b>&#32;<c/></b></r>"},
      {"<r><b><c/>\t&#0;<![CDATA[x]]></b></r>", "<r><b><c/>&#9;<![CDATA[x]]></b></r>"},
      {"<r><b>&#32;&#10;<c/></b></r>", "<r><b>&#32;&#10;<c/></b></r>"},
      {"<r><b> &#0;</b></r>", "<r><b> </b></r>"},
      {"<r><b> <c/> </b></r>", "<r><b><c/></b></r>"}, // layout: dropped by the reader
      // Texts on both sides of a skipped node read back as one text.
      {"<r><c/>x<?p?> &#0;</r>", "<r><c/>x </r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const std::string first = Rewrite(c.Text, TXmlFormat::xfCompact);
    EXPECT_EQ(first, kBom + kDeclaration + c.Saved);
    EXPECT_EQ(Rewrite(first, TXmlFormat::xfCompact), first);
    const std::string readable = Rewrite(c.Text, TXmlFormat::xfReadable);
    EXPECT_EQ(Rewrite(readable, TXmlFormat::xfReadable), readable);
  }
}

TEST(NativeXmlRoundTrip, DeclarationsInOtherFormsAreReplacedByOurs) {
  // Another encoding name, a standalone flag, a BOM of its own, blanks before
  // the root: the saved text always starts with our one declaration.
  const char* sources[] = {
      "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<r><a>1</a></r>",
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>",
      "<r><a>1</a></r>",
      "<?xml version=\"1.0\"?>\n<!-- note -->\n<r/>\n",
  };
  for (const char* source : sources) {
    const std::string text = Rewrite(source, TXmlFormat::xfCompact);
    EXPECT_EQ(Count(text, "<?xml"), 1) << source;
    EXPECT_TRUE(text.starts_with(kBom + kDeclaration)) << source;
    EXPECT_EQ(Rewrite(text, TXmlFormat::xfCompact), text) << source;
  }
}

TEST(NativeXmlRoundTrip, FilesLoadedAndSavedAgainStayWellFormed) {
  char tmpl[] = "/tmp/orvxmlXXXXXX";
  const std::string dir = mkdtemp(tmpl);
  const std::string file = dir + "/settings.xml";
  WriteFileAtomically(file, "<?xml version=\"1.0\"?><r/>", 25);
  std::string first;
  for (int i = 0; i < 3; ++i) {
    TNativeXml doc;
    doc.LoadFromFile(file);
    doc.Root().WriteInteger("Saves", i + 1);
    doc.SaveToFile(file);
    const auto bytes = ReadFileBytes(file);
    EXPECT_EQ(Count(std::string(bytes.begin(), bytes.end()), "<?xml"), 1);
  }
  TNativeXml doc;
  doc.LoadFromFile(file);
  EXPECT_EQ(doc.Root().ReadInteger("Saves"), 3);
  std::system(("rm -rf '" + dir + "'").c_str());
}

// A carriage return in a value is written as a character reference (the
// reader would make a raw one a line feed), inside CDATA by closing the
// section around it; the document reads back to the same values and bytes.
TEST(NativeXmlRoundTrip, CarriageReturnsInValuesComeBackAsTheyWere) {
  const struct {
    const char* Text;     // the document read first
    const char* Expected; // the value of <b> it gives
  } cases[] = {
      {"<r><b>+t;&#13;</b></r>", "+t;\r"},
      {"<r><b>a&#13;&#10;b</b></r>", "a\r\nb"},
      {"<r><b>a&#13;\r\nb&#13;</b></r>", "a\r\nb\r"},
      {"<r><b>a&#13;&#13;&#10;b</b></r>", "a\r\r\nb"},
      {"<r><b>&#13;</b></r>", "\r"},
      {"<r><b>no return</b></r>", "no return"},
      {"<r><b>&#00;</b></r>", ""}, // a text that character 0 emptied is none
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    for (TXmlFormat format : {TXmlFormat::xfCompact, TXmlFormat::xfReadable}) {
      TNativeXml doc;
      doc.SetXmlFormat(format);
      doc.ReadFromString(c.Text);
      ASSERT_EQ(doc.Root().ReadString("b", ""), c.Expected);
      const std::string first = doc.WriteToString();
      EXPECT_EQ(first.find('\r'), std::string::npos);
      TNativeXml back;
      back.SetXmlFormat(format);
      back.ReadFromString(first);
      EXPECT_EQ(back.Root().ReadString("b", ""), c.Expected);
      EXPECT_EQ(back.WriteToString(), first);
    }
  }
  // Set by the program, in an element and in an attribute.
  TNativeXml doc;
  doc.Root().WriteString("b", "x\ry");
  doc.Root().AttributeAdd("a", "1\r2");
  TNativeXml back;
  back.ReadFromString(doc.WriteToString());
  EXPECT_EQ(back.Root().ReadString("b", ""), "x\ry");
  EXPECT_EQ(back.Root().AttributeByName("a"), "1\r2");
  // A second top-level element is written like the first.
  const std::string roots = Rewrite("<r>a</r><r>b&#13;\r\nc</r>", TXmlFormat::xfCompact);
  EXPECT_EQ(Rewrite(roots, TXmlFormat::xfCompact), roots);
  // CDATA keeps its text; the return between its two halves reads back.
  const std::string cdata = Rewrite("<r><b><![CDATA[p&#13;q]]></b><c>&#13;</c></r>", TXmlFormat::xfCompact);
  EXPECT_EQ(Rewrite(cdata, TXmlFormat::xfCompact), cdata);
}
