// Label templates ".tv" and ".tsb", the print report's columns and values,
// and the checks made before printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <tuple>

#include "NotingDialogPresenter.h"
#include "platform/CodePages.h"
#include "tavlo/TavloMain.h"
#include "tavlo/TavloPrint.h"

namespace orv::tavlo {
namespace {

namespace fs = std::filesystem;

// Copies the characters one by one, so zero bytes inside the string survive and the length is
// taken from the string, not from a terminator.
std::vector<uint8_t> Bytes(const std::string& s) {
  return std::vector<uint8_t>(s.begin(), s.end());
}

// The folder may already exist: create_directories reports no error then, so callers can run in
// any order. The path ends in a slash, and callers append a bare file name.
std::string OutDir() {
  const std::string d = std::string(ORV_TEST_OUTPUT_DIR) + "/tavlo_template/";
  fs::create_directories(d);
  return d;
}

// xmllint's verdict on a file: 0 when it is well-formed XML.
int XmlLint(const std::string& file) {
  // The status from std::system is platform-defined, so compare it with 0 and read nothing else
  // into it. The quotes let the path contain spaces, but not a single quote.
  return std::system(("xmllint --noout '" + file + "'").c_str());
}

// Puts the given fragment before the report element, where a saved file has its parameters. An
// empty fragment gives a document with no TavloParam at all. The root name's spelling is part of
// the format: the round-trip test looks for the same spelling in saved text.
std::string Tv(const std::string& param) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TavloDocumnet>" + param +
         "<TfrxReport Version=\"4.9\"><TfrxReportPage Name=\"Page1\" PaperWidth=\"60\" PaperHeight=\"40\"/>"
         "</TfrxReport></TavloDocumnet>";
}

// Both callbacks share one string through the shared_ptr, so a name set by SelectPrinter is what
// Current returns next. That link holds after this function returns and when the template is moved
// or copied.
TTavloTemplate WithPrinters(std::vector<std::string> names, std::string current) {
  TTavloTemplate t;
  auto cur = std::make_shared<std::string>(std::move(current));
  t.Printers.Current = [cur] { return *cur; };
  t.Printers.SelectPrinter = [cur, names](const std::string& n) {
    // An unlisted name leaves the current printer as it was and raises nothing; a caller finds out
    // by asking Current again.
    if (std::find(names.begin(), names.end(), n) != names.end()) *cur = n;
  };
  return t;
}

// Missing offsets and margins read as 1 here, while NewTemplate sets offsets of 0 and margins of
// 5. The two sets of defaults are separate and must not be merged.
TEST(TavloTemplateFile, DefaultsOfMissingValues) {
  struct TCase {
    const char* What;
    std::string Param;
    double Dx, Dy;
    int32_t Size;
  };
  // Each case leaves out different elements. "only DX" gives 2.5 for dx while dy falls back to 1,
  // and an absent Size reads as 9. A stored 281 comes back as 256, but 8 is kept as it is.
  const TCase cases[] = {
      {"only DX", "<TavloParam><DX>2.5</DX></TavloParam>", 2.5, 1, 9},
      {"empty elements", "<TavloParam><PageParam/></TavloParam>", 1, 1, 9},
      {"no TavloParam", "", 1, 1, 9},
      {"281 reads as 256", "<TavloParam><PageParam><Size>281</Size></PageParam></TavloParam>", 1, 1, 256},
      {"a size of its own", "<TavloParam><DY>3</DY><PageParam><Size>8</Size></PageParam></TavloParam>", 1, 3, 8},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TTavloTemplate t = WithPrinters({"P1"}, "P1");
    t.LoadTemplateText(Tv(c.Param), "x.tv");
    EXPECT_DOUBLE_EQ(t.Param.dx, c.Dx);
    EXPECT_DOUBLE_EQ(t.Param.dy, c.Dy);
    EXPECT_EQ(t.Param.Page.Orient, 0);
    EXPECT_EQ(t.Param.Page.Size, c.Size);
    EXPECT_EQ(t.Param.Page.Width, 210);
    EXPECT_EQ(t.Param.Page.Height, 297);
    EXPECT_EQ(t.Param.Page.Margin, (std::array<int32_t, 4>{1, 1, 1, 1}));
    // The text names no printer, so the name comes from the Current callback.
    EXPECT_EQ(t.Param.PrinterName, "P1");
    ASSERT_NE(t.LabelPage(), nullptr);
    // The text calls the page "Page1"; loading renames it to LabelPageName.
    EXPECT_EQ(t.LabelPage()->Name, LabelPageName);
    EXPECT_DOUBLE_EQ(t.LabelPage()->PaperWidth, 60);
  }
}

TEST(TavloTemplateFile, SavedAndOpenedAgainKeepsObjectsParamsPrinterAndUnknownXml) {
  TTavloTemplate t = WithPrinters({"Office", "Labels"}, "Office");
  t.NewTemplate();
  t.Param.dx = 2.5;
  t.Param.dy = 4;
  // The order is orientation, size, width, height, then margins as left, top, right, bottom. The
  // four margins differ, so a swapped pair shows up after reloading.
  t.Param.Page = {1, 256, 297, 210, {7, 8, 9, 11}};
  t.Printers.SelectPrinter("Labels");
  t.Param.PrinterName = "Labels";
  TReportPage& page = *t.LabelPage();
  page.Frame = {ftLeft | ftBottom, 2, 0x0000FF};
  TReportObject text;
  text.Kind = TObjectKind::okText;
  text.Name = "Memo1";
  text.Left = 3.5, text.Top = 4.25, text.Width = 100, text.Height = 20;
  // Every awkward case in one value: Cyrillic letters, characters XML reserves, and a CR LF pair.
  // A conforming XML reader normalises raw line breaks, so the pair comes back intact just when it
  // is written escaped.
  text.Text = "[Наименование] & <x>\r\nвторая";
  text.FontStyle = 1;
  text.HAlign = THAlign::haCenter;
  // Source carries the XML item behind the object. The attribute and child added below have no
  // field of their own in TReportObject, so they reach the file and return solely through Source.
  text.Source.Name = "TfrxMemoView";
  text.Source.Attrs = {{"Exotic.Prop", "keep me"}};
  TXmlItem child;
  child.Name = "Formats";
  child.Attrs = {{"x", "1"}};
  text.Source.Children.push_back(child);
  page.Objects.push_back(text);
  TReportObject bar;
  bar.Kind = TObjectKind::okBarcode;
  bar.Name = "BarCode1";
  bar.Left = 10, bar.Top = 30, bar.Width = 120, bar.Height = 50;
  bar.BarType = bcCodeEAN8;
  bar.Expression = "Код";
  bar.CalcCheckSum = true;
  bar.ShowText = false;
  bar.Rotation = 90;
  page.Objects.push_back(bar);
  TReportObject pic;
  pic.Kind = TObjectKind::okPicture;
  pic.Name = "Picture1";
  pic.Width = pic.Height = 10;
  // The zero byte in the middle and the 255 at the end show that the picture is handled as binary
  // data of a known length, not as a C string.
  pic.Picture = {'B', 'M', 0, 1, 2, 255};
  page.Objects.push_back(pic);
  TReportObject shape;
  shape.Kind = TObjectKind::okShape;
  shape.Name = "Shape1";
  shape.Shape = TShapeKind::skDiagonal2;
  page.Objects.push_back(shape);
  TReportObject line;
  line.Kind = TObjectKind::okLine;
  line.Name = "Line1";
  line.Diagonal = true;
  page.Objects.push_back(line);

  const std::string file = OutDir() + "round.tv";
  t.SaveTemplate(file);
  EXPECT_EQ(XmlLint(file), 0);
  // Saving changes the page in memory too: after SaveTemplate its name is "Page1", and code that
  // runs later must not expect LabelPageName here. Loading sets that name again.
  EXPECT_EQ(t.LabelPage()->Name, "Page1") << "the page keeps the name it was written with";
  std::ifstream in(file);
  // The empty braces build the end-of-stream iterator, so the whole file is read.
  const std::string xml((std::istreambuf_iterator<char>(in)), {});
  // Fixes both the element order, with DX first inside TavloParam, and the decimal point, which
  // must be a dot.
  EXPECT_NE(xml.find("<TavloDocumnet><TavloParam><DX>2.5</DX>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<TfrxReportPage Name=\"Page1\""), std::string::npos);

  // The second template starts with "Office" as its current printer, so finding "Labels" after the
  // load proves the name came from the file.
  TTavloTemplate u = WithPrinters({"Office", "Labels"}, "Office");
  ASSERT_TRUE(u.LoadTemplate(file));
  EXPECT_DOUBLE_EQ(u.Param.dx, 2.5);
  EXPECT_DOUBLE_EQ(u.Param.dy, 4);
  EXPECT_EQ(u.Param.Page.Orient, 1);
  EXPECT_EQ(u.Param.Page.Size, 256);
  EXPECT_EQ(u.Param.Page.Width, 297);
  EXPECT_EQ(u.Param.Page.Height, 210);
  EXPECT_EQ(u.Param.Page.Margin, (std::array<int32_t, 4>{7, 8, 9, 11}));
  EXPECT_EQ(u.Param.PrinterName, "Labels");
  const TReportPage& p = *u.LabelPage();
  EXPECT_EQ(p.Name, LabelPageName);
  EXPECT_EQ(p.Frame.Typ, ftLeft | ftBottom);
  EXPECT_EQ(p.Frame.Color, 0x0000FFu);
  ASSERT_EQ(p.Objects.size(), 5u);
  const TReportObject& m = p.Objects[0];
  EXPECT_EQ(m.Kind, TObjectKind::okText);
  // push_back copied the object, so the local still holds the original text to compare with.
  EXPECT_EQ(m.Text, text.Text);
  EXPECT_DOUBLE_EQ(m.Left, 3.5);
  EXPECT_DOUBLE_EQ(m.Top, 4.25);
  EXPECT_EQ(m.FontStyle, 1);
  EXPECT_EQ(m.HAlign, THAlign::haCenter);
  ASSERT_NE(m.Source.Attr("Exotic.Prop"), nullptr);
  EXPECT_EQ(*m.Source.Attr("Exotic.Prop"), "keep me");
  ASSERT_EQ(m.Source.Children.size(), 1u);
  EXPECT_EQ(m.Source.Children[0].Name, "Formats");
  const TReportObject& b = p.Objects[1];
  EXPECT_EQ(b.Kind, TObjectKind::okBarcode);
  EXPECT_EQ(b.BarType, bcCodeEAN8);
  EXPECT_EQ(b.Expression, "Код");
  EXPECT_TRUE(b.CalcCheckSum);
  EXPECT_FALSE(b.ShowText);
  EXPECT_EQ(b.Rotation, 90);
  EXPECT_EQ(p.Objects[2].Picture, pic.Picture);
  EXPECT_EQ(p.Objects[3].Shape, TShapeKind::skDiagonal2);
  EXPECT_TRUE(p.Objects[4].Diagonal);
  EXPECT_TRUE(u.Report.HasDataPage());
}

TEST(TavloTemplateFile, BadReportSaysSoAndKeepsThePreviousTemplate) {
  // Four ways to fail: no report element, text cut off inside a tag, no XML at all, and a report
  // without a page.
  for (const std::string& text :
       {std::string("<TavloDocumnet><TavloParam/></TavloDocumnet>"),
        std::string("<TavloDocumnet><TfrxReport><TfrxReportPage"), std::string("not xml at all"),
        std::string("<TavloDocumnet><TfrxReport/></TavloDocumnet>")}) {
    SCOPED_TRACE(text);
    TTavloTemplate t;
    t.NewTemplate();
    // 7 is neither the new-template value 0 nor the missing-value default 1. The first text has an
    // empty TavloParam, so taking over parameters before checking the report would turn dx into 1
    // and be caught.
    t.Param.dx = 7;
    try {
      // The path serves the error message; the content comes from the first argument, so no such
      // file has to exist.
      t.LoadTemplateText(text, "/x/bad.tv");
      ADD_FAILURE() << "no error";
    } catch (const ETemplateError& e) {
      EXPECT_EQ(std::string(e.what()), "Ошибка в структуре файла /x/bad.tv");
    }
    ASSERT_NE(t.LabelPage(), nullptr) << "the previous template stays";
    EXPECT_DOUBLE_EQ(t.LabelPage()->PaperWidth, 80);
    EXPECT_DOUBLE_EQ(t.Param.dx, 7);
  }
}

// XML forbids a repeated attribute, yet the reader accepts it and takes the first value: Top is
// 4.25, not 30. Saving, loading and saving again must give identical text, so the repeat cannot
// change the value at a later save.
TEST(TavloTemplateFile, AnAttributeGivenTwiceKeepsItsFirstValueThroughSaves) {
  TTavloTemplate t;
  t.LoadTemplateText("<TavloDocumnet><TfrxReport><TfrxReportPage Name=\"Page1\">"
                     "<TfrxMemoView Name=\"M\" Top=\"4.25\" Top=\"30\"/></TfrxReportPage></TfrxReport>"
                     "</TavloDocumnet>",
                     "twice.tv");
  EXPECT_DOUBLE_EQ(t.LabelPage()->Objects[0].Top, 4.25);
  const std::string first = t.TemplateText();
  TTavloTemplate u;
  u.LoadTemplateText(first, "again.tv");
  EXPECT_DOUBLE_EQ(u.LabelPage()->Objects[0].Top, 4.25);
  EXPECT_EQ(u.TemplateText(), first);
}

// All 200 tags are closed, so broken markup is not the reason for the error. The test pins that
// this depth is refused, not where the limit lies.
TEST(TavloTemplateFile, DeeplyNestedReportIsRefused) {
  std::string deep;
  for (int i = 0; i < 200; ++i)
    deep += "<a>";
  for (int i = 0; i < 200; ++i)
    deep += "</a>";
  TTavloTemplate t;
  EXPECT_THROW(t.LoadTemplateText("<TavloDocumnet><TfrxReport><TfrxReportPage>" + deep +
                                      "</TfrxReportPage></TfrxReport></TavloDocumnet>",
                                  "d.tv"),
               ETemplateError);
}

// The printer list is empty, yet the name is "Default": NewTemplate takes the current printer
// without needing it in a list.
TEST(TavloTemplateFile, NewTemplateValues) {
  TTavloTemplate t = WithPrinters({}, "Default");
  t.NewTemplate();
  EXPECT_DOUBLE_EQ(t.Param.dx, 0);
  EXPECT_DOUBLE_EQ(t.Param.dy, 0);
  EXPECT_EQ(t.Param.Page.Size, 9);
  EXPECT_EQ(t.Param.Page.Margin, (std::array<int32_t, 4>{5, 5, 5, 5}));
  EXPECT_EQ(t.Param.PrinterName, "Default");
  ASSERT_EQ(t.Report.PageCount(), 1);
  EXPECT_EQ(t.LabelPage()->Name, LabelPageName);
  EXPECT_EQ(t.LabelPage()->PaperSize, 256);
  EXPECT_DOUBLE_EQ(t.LabelPage()->PaperWidth, 80);
  EXPECT_DOUBLE_EQ(t.LabelPage()->LeftMargin, 0);
}

// ---- ".tsb"

struct TTsbElement {
  // Position and size are in millimetres; the loader turns them into report units by UnitsPerMm.
  double X = 1, Y = 2, W = 30, H = 10;
  bool Barcode = false, Line = false, Rect = false, Ellipse = false;
  // 1 gives skDiagonal1 and 2 gives skDiagonal2; it matters when Line is set.
  int32_t LineDir = 0;
  uint8_t BarType = bcCodeEAN13;
  bool CheckSum = false, ShowText = false;
  std::string DataCell, Caption;
  // A side number, not a bit mask: 3 means just the bottom side and 0 no side. The page frame in
  // the trailer does use bits.
  uint16_t Border = 0;
  double BorderWidth = 1.5;
  uint32_t BorderColor = 0x00FF00;
  bool Picture = false;
  // Written as given, without regard to the length of PictureBytes, so a test can store a count
  // that does not match. A valid element must set both.
  int32_t PictureCount = 0;
  std::string PictureBytes;
};

// The type of v decides how many bytes are written, hence the explicit Put<int32_t> where a
// literal could be misread. Bytes go in native order, memcpy copes with unaligned offsets, and the
// caller must keep at + sizeof v within the buffer.
template <class T> void Put(std::vector<uint8_t>& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof v);
}

// One length byte, then the text. The length counts ANSI bytes, not UTF-8 bytes, so conversion
// comes first. A field has 256 bytes, as 71 + 256 = 327 is where the caption starts; text over 255
// bytes would wrap the length and run into the next field.
void PutStr(std::vector<uint8_t>& b, size_t at, const std::string& utf8) {
  const std::string a = Utf8ToAnsi(utf8);
  b[at] = static_cast<uint8_t>(a.size());
  std::memcpy(b.data() + at + 1, a.data(), a.size());
}

// Builds the stream as a 4-byte element count, the records, then a trailer. The odd default for
// count means "use the real number", which leaves other negative values such as -3 free for tests.
std::vector<uint8_t> Tsb(const std::vector<TTsbElement>& elements, int32_t count = -999) {
  std::vector<uint8_t> out(4);
  Put<int32_t>(out, 0, count == -999 ? static_cast<int32_t>(elements.size()) : count);
  for (const TTsbElement& e : elements) {
    // Each record is 879 bytes and starts zeroed, so bytes not set below, including the tail after
    // the colour, stay 0.
    std::vector<uint8_t> r(879);
    Put(r, 0, e.X);
    Put(r, 8, e.Y);
    Put(r, 16, e.W);
    Put(r, 24, e.H);
    r[37] = e.Barcode;
    r[39] = e.Line;
    Put(r, 40, e.LineDir);
    r[44] = e.Rect;
    r[45] = e.Ellipse;
    r[46] = e.Picture;
    r[47] = e.CheckSum;
    r[48] = e.ShowText;
    r[50] = e.BarType;
    PutStr(r, 71, e.DataCell);
    PutStr(r, 327, e.Caption);
    Put(r, 859, e.Border);
    Put(r, 861, e.BorderWidth);
    Put(r, 869, e.BorderColor);
    out.insert(out.end(), r.begin(), r.end());
    // Picture data sits between this record and the next one. It must be present exactly when the
    // flag is set, or everything after it is read at the wrong offset.
    if (e.Picture) {
      std::vector<uint8_t> n(4);
      Put(n, 0, e.PictureCount);
      out.insert(out.end(), n.begin(), n.end());
      out.insert(out.end(), e.PictureBytes.begin(), e.PictureBytes.end());
    }
  }
  // The trailer has no marker or stored offset; a reader finds it by getting through all elements
  // correctly. Its first four values are paper width, paper height, dx and dy.
  std::vector<uint8_t> t(79);
  Put(t, 0, 70.0);
  Put(t, 8, 35.5);
  Put(t, 16, 2.5);
  Put(t, 24, 3.5);
  t[32] = 8 | 1; // top and right
  Put(t, 34, 0.5);
  Put<uint32_t>(t, 46, 0x123456);
  // The value is inverted on loading: 0 here becomes Orient 1 in the page parameters.
  t[50] = 0; // landscape
  Put<int32_t>(t, 51, 9);
  Put<int32_t>(t, 55, 297);
  Put<int32_t>(t, 59, 210);
  // The margins are stored as top, left, bottom, right, but Param keeps left, top, right, bottom.
  // So 11, 12, 13, 14 must load as 12, 11, 14, 13.
  Put<int32_t>(t, 63, 11); // top
  Put<int32_t>(t, 67, 12); // left
  Put<int32_t>(t, 71, 13); // bottom
  Put<int32_t>(t, 75, 14); // right
  out.insert(out.end(), t.begin(), t.end());
  return out;
}

// Several elements set conflicting flags on purpose, to fix which one wins: line over rectangle or
// ellipse, ellipse over rectangle, barcode over caption.
TEST(TavloLegacyTemplate, ElementsTrailerAndPageParameters) {
  TTsbElement diag2;
  diag2.Line = diag2.Rect = true;
  diag2.LineDir = 2;
  TTsbElement diag1;
  diag1.Line = diag1.Ellipse = true;
  diag1.LineDir = 1;
  diag1.X = -4;
  TTsbElement ellipse;
  ellipse.Rect = ellipse.Ellipse = true;
  TTsbElement caption;
  caption.Caption = "Щит";
  caption.Border = 3;
  TTsbElement noBorder;
  noBorder.Caption = "Б";
  TTsbElement barcode;
  barcode.Barcode = true;
  barcode.Caption = "не текст";
  barcode.DataCell = "Код материала";
  barcode.BarType = bcCodeEAN8;
  barcode.CheckSum = true;
  barcode.ShowText = true;
  TTsbElement picture;
  picture.Picture = true;
  picture.PictureBytes = "BM-bytes";
  picture.PictureCount = 8;
  // A picture does not suppress the shape: this element yields both.
  picture.Rect = true;

  TTavloTemplate t;
  t.LoadLegacyTemplate(Tsb({diag2, diag1, ellipse, caption, noBorder, barcode, picture}));
  const TReportPage& p = *t.LabelPage();
  // Seven elements give eight objects, because the last one becomes a picture at index 6 and a
  // shape at index 7.
  ASSERT_EQ(p.Objects.size(), 8u);
  EXPECT_EQ(p.Objects[0].Kind, TObjectKind::okShape);
  EXPECT_EQ(p.Objects[0].Shape, TShapeKind::skDiagonal2) << "the line wins over the rectangle";
  EXPECT_EQ(p.Objects[1].Shape, TShapeKind::skDiagonal1);
  EXPECT_DOUBLE_EQ(p.Objects[1].Left, 0) << "a negative x reads as 0";
  EXPECT_DOUBLE_EQ(p.Objects[0].Left, 1 * UnitsPerMm);
  EXPECT_DOUBLE_EQ(p.Objects[0].Top, 2 * UnitsPerMm);
  EXPECT_DOUBLE_EQ(p.Objects[0].Width, 30 * UnitsPerMm);
  EXPECT_EQ(p.Objects[2].Shape, TShapeKind::skEllipse);
  EXPECT_EQ(p.Objects[3].Kind, TObjectKind::okText);
  EXPECT_EQ(p.Objects[3].Text, "Щит");
  EXPECT_EQ(p.Objects[3].HAlign, THAlign::haCenter);
  EXPECT_EQ(p.Objects[3].Frame.Typ, ftBottom) << "border field 3: only the bottom side";
  EXPECT_DOUBLE_EQ(p.Objects[3].Frame.Width, 1.5);
  EXPECT_EQ(p.Objects[3].Frame.Color, 0x00FF00u);
  EXPECT_EQ(p.Objects[4].Frame.Typ, 0) << "border field 0: no side";
  EXPECT_EQ(p.Objects[5].Kind, TObjectKind::okBarcode) << "a barcode with a caption makes no text";
  EXPECT_EQ(p.Objects[5].Expression, "Код материала");
  EXPECT_EQ(p.Objects[5].BarType, bcCodeEAN8);
  EXPECT_TRUE(p.Objects[5].CalcCheckSum);
  EXPECT_TRUE(p.Objects[5].ShowText);
  EXPECT_EQ(p.Objects[6].Kind, TObjectKind::okPicture);
  EXPECT_EQ(std::string(p.Objects[6].Picture.begin(), p.Objects[6].Picture.end()), "BM-bytes");
  EXPECT_EQ(p.Objects[7].Kind, TObjectKind::okShape);
  std::set<std::string> names;
  for (const TReportObject& o : p.Objects)
    names.insert(o.Name);
  EXPECT_EQ(names.size(), p.Objects.size()) << "every object has a name of its own";

  EXPECT_EQ(p.Name, LabelPageName);
  EXPECT_DOUBLE_EQ(p.PaperWidth, 70);
  EXPECT_DOUBLE_EQ(p.PaperHeight, 35.5);
  EXPECT_EQ(p.PaperSize, 256);
  EXPECT_DOUBLE_EQ(p.LeftMargin, 0);
  EXPECT_EQ(p.Frame.Typ, ftTop | ftRight);
  EXPECT_EQ(p.Frame.Color, 0x123456u);
  EXPECT_DOUBLE_EQ(t.Param.dx, 2.5);
  EXPECT_DOUBLE_EQ(t.Param.dy, 3.5);
  EXPECT_EQ(t.Param.Page.Orient, 1);
  EXPECT_EQ(t.Param.Page.Width, 297);
  EXPECT_EQ(t.Param.Page.Height, 210);
  EXPECT_EQ(t.Param.Page.Margin, (std::array<int32_t, 4>{12, 11, 14, 13}));
  // Checks what is left in the working directory after the load, not whether such a file existed
  // meanwhile.
  EXPECT_FALSE(fs::exists(fs::current_path() / "OV$$$.$$$"));
}

// Unlike LoadTemplateText, which keeps the previous template on error, the legacy loader throws
// and leaves the elements read so far in the template.
TEST(TavloLegacyTemplate, CountsAndSizesBeyondTheFileEndTheReadAndKeepWhatWasRead) {
  TTsbElement first;
  first.Caption = "первый";
  TTsbElement picture;
  picture.Picture = true;
  picture.PictureBytes = "BM";
  // After this count just 81 bytes remain, 2 of picture and 79 of trailer, so the reader must
  // compare the count with what is left.
  picture.PictureCount = 1 << 30;
  TTsbElement negative = picture;
  negative.PictureCount = -5;
  // In the third stream the count promises a million records, but after the first one just the 79
  // trailer bytes remain, less than one record of 879.
  for (const auto& [what, bytes] : {std::pair{"picture count beyond the file", Tsb({first, picture})},
                                    std::pair{"negative picture count", Tsb({first, negative})},
                                    std::pair{"element count beyond the file", Tsb({first}, 1000000)}}) {
    SCOPED_TRACE(what);
    TTavloTemplate t;
    try {
      t.LoadLegacyTemplate(bytes);
      ADD_FAILURE() << "no error";
    } catch (const ETemplateError& e) {
      EXPECT_EQ(std::string(e.what()), LegacyReadError);
    }
    ASSERT_NE(t.LabelPage(), nullptr);
    ASSERT_GE(t.LabelPage()->Objects.size(), 1u);
    EXPECT_EQ(t.LabelPage()->Objects[0].Text, "первый");
  }
  TTavloTemplate t;
  // No exception here: with no elements to read, the trailer follows the count directly, and its
  // width of 70 is still applied.
  t.LoadLegacyTemplate(Tsb({}, -3));
  EXPECT_TRUE(t.LabelPage()->Objects.empty()) << "a negative count reads nothing";
  EXPECT_DOUBLE_EQ(t.LabelPage()->PaperWidth, 70);
}

// ---- the print report

TEST(TavloPrintReport, ColumnsAcrossTheSheet) {
  struct TCase {
    int32_t SheetWidth, MarginLeft, MarginRight;
    double LabelWidth, Dx;
    int32_t Columns;
  };
  // A row of n labels needs n widths plus n - 1 gaps, and must be strictly narrower than the sheet
  // without its margins. With 297 - 20 = 277, four labels of 60 with gaps of 5 take 255 and fit;
  // with gaps of 20 they take 300, so three remain. An exact fit loses a column: 2 * 80 + 40 = 200
  // in 200 gives 1, and 2 * 95 in 190 gives 1, while 94.99 gives 2.
  const TCase cases[] = {
      {297, 10, 10, 60, 5, 4}, {297, 10, 10, 60, 20, 3}, {297, 10, 10, 300, 0, 0}, {210, 5, 5, 80, 0, 2},
      {210, 5, 5, 80, 25, 2},  {210, 5, 5, 80, 40, 1},   {210, 10, 10, 95, 0, 1},  {210, 10, 10, 94.99, 0, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.SheetWidth << " " << c.LabelWidth << " dx " << c.Dx);
    TReportPage label;
    label.PaperWidth = c.LabelWidth;
    label.PaperHeight = 40;
    TParamTavlo param;
    param.dx = c.Dx;
    param.dy = 2;
    param.Page = {1, 9, c.SheetWidth, 210, {c.MarginLeft, 3, c.MarginRight, 4}};
    const TPrintReport r = BuildPrintReport(label, param);
    EXPECT_EQ(r.Columns, c.Columns);
    // The vertical gap is part of the band: 40 + 2 = 42.
    EXPECT_DOUBLE_EQ(r.BandHeight, 42 * UnitsPerMm);
    // With fewer than two columns the gap is 0 even when dx is set, as in the case with dx 40.
    EXPECT_DOUBLE_EQ(r.ColumnGap, c.Columns >= 2 ? c.Dx * UnitsPerMm : 0);
  }
}

TEST(TavloPrintReport, FrameRectangleTakesThePagesFrameAndObjectsMoveOntoTheBand) {
  TReportPage label;
  label.PaperWidth = 50;
  label.PaperHeight = 30;
  label.Frame = {ftTop, 2, 0x0000FF};
  label.Color = 0x00FFFF;
  TReportObject o;
  o.Name = "Memo1";
  o.Left = 7;
  o.Top = 9;
  label.Objects.push_back(o);
  const TPrintReport r = BuildPrintReport(label, TParamTavlo{});
  // The report puts a rectangle of the label's size at index 0, so the label's own objects are
  // shifted by one. Code that matches prepared items to objects has to allow for this.
  ASSERT_EQ(r.Objects.size(), 2u);
  EXPECT_EQ(r.Objects[0].Shape, TShapeKind::skRectangle);
  EXPECT_DOUBLE_EQ(r.Objects[0].Width, 50 * UnitsPerMm);
  EXPECT_EQ(r.Objects[0].Frame.Typ, ftTop);
  EXPECT_EQ(r.Objects[0].Color, 0x00FFFFu);
  EXPECT_DOUBLE_EQ(r.Objects[1].Left, 7);
  EXPECT_DOUBLE_EQ(r.Objects[1].Top, 9);
}

// googletest builds a new fixture for each test, so data and parameters do not leak between tests,
// though they do persist between the cases of a loop inside one test.
class TavloLabels : public testing::Test {
protected:
  TTavloMain Main{"/nonexistent", "/nonexistent/"};
  // Takes tab-separated lines ending in CR LF, with column names in the first. Loading expects
  // ANSI bytes, so the UTF-8 literal is converted first.
  void Load(const std::string& tvl) { Main.LoadDataBytes(Bytes(Utf8ToAnsi(tvl))); }
};

TEST_F(TavloLabels, ReportValues) {
  Load("Наименование\tКод\r\nЩит\t1\r\n");
  const TGetValue values = MainValues(Main);
  EXPECT_EQ(ExpandText("[Наименование]", values), "Щит");
  // The "TV:" prefix asks for the same field transliterated into Latin letters.
  EXPECT_EQ(ExpandText("[TV:Наименование]", values), "SCHit");
  EXPECT_EQ(ExpandText("[ Дата печати ]", values), TodayShortDate());
  // Unknown names stay in the text with their brackets, and so does a bracket that is never
  // closed; a known name beside them is still replaced.
  EXPECT_EQ(ExpandText("x [Нет такого] [Код]-[", values), "x [Нет такого] 1-[");
  std::string v = "kept";
  // On failure the output argument is left untouched, so a caller can preset a fallback.
  EXPECT_FALSE(ReportGetValue(Main, "TV:Нет такого", v));
  EXPECT_EQ(v, "kept");
  // Brackets, the prefix before the dot, quotes and outer spaces are all stripped, leaving the
  // bare field name.
  EXPECT_EQ(ExpressionName("<Параметры.\"Код\">"), "Код");
  EXPECT_EQ(ExpressionName(" [Код] "), "Код");
}

TEST_F(TavloLabels, FiveRecordsInTwoColumnsInRowOrder) {
  // TVLCopies gives the number of labels per record: 1 + 1 + 2 + 1 makes five, with C3 printed
  // twice in a row.
  Load("Наименование\tTVLCopies\r\nA1\t1\r\nB2\t1\r\nC3\t2\r\nD4\t1\r\n");
  TReportPage label;
  label.PaperWidth = 90;
  label.PaperHeight = 40;
  TReportObject text;
  text.Text = "[Наименование]";
  text.Left = 5;
  text.Top = 6;
  label.Objects.push_back(text);
  TParamTavlo param;
  // The usable width is 190, and two labels of 90 take 180, which gives the two columns.
  param.Page = {0, 9, 210, 297, {10, 10, 10, 10}};
  const TPrintReport r = BuildPrintReport(label, param);
  ASSERT_EQ(r.Columns, 2);
  const TPreparedReport prepared = PrepareReport(r, MainWalk(Main), MainValues(Main));
  ASSERT_EQ(prepared.Pages.size(), 1u);
  std::vector<std::tuple<std::string, double, double>> got;
  // Object 1 is the text, since index 0 is the frame rectangle. X and Y are the label's corner on
  // the sheet; the text's own offset of 5 and 6 is not included.
  for (const TPreparedItem& i : prepared.Pages[0].Items)
    if (i.Object == 1) got.emplace_back(i.Text, i.X, i.Y);
  const double l = 10 * UnitsPerMm, w = 90 * UnitsPerMm, h = 40 * UnitsPerMm;
  // Labels go across first, then down. The positions have no gaps, so they also depend on dx and
  // dy being 0 in a default TParamTavlo.
  const std::vector<std::tuple<std::string, double, double>> want = {
      {"A1", l, l}, {"B2", l + w, l}, {"C3", l, l + h}, {"C3", l + w, l + h}, {"D4", l, l + 2 * h}};
  EXPECT_EQ(got, want);
}

// Two labels of 150 do not fit across 190, so there is one column; eight copies at two per sheet
// make four sheets.
TEST_F(TavloLabels, NewSheetWhenTheBandDoesNotFit) {
  Load("N\tTVLCopies\r\nx\t8\r\n");
  TReportPage label;
  label.PaperWidth = 150;
  label.PaperHeight = 90;
  TParamTavlo param;
  param.dy = 5;
  param.Page = {0, 9, 210, 297, {10, 10, 10, 10}};
  const TPreparedReport p = PrepareReport(BuildPrintReport(label, param), MainWalk(Main), MainValues(Main));
  // 277 mm: two bands of 95 mm fit, the third would end at 285.
  ASSERT_EQ(p.Pages.size(), 4u);
  for (const TPreparedPage& page : p.Pages)
    EXPECT_EQ(page.Labels, 2);
}

// NewTemplate must come first, as it creates the label page, 80 mm wide, whose objects are then
// replaced.
TTavloTemplate TemplateWith(std::vector<TReportObject> objects) {
  TTavloTemplate t;
  t.NewTemplate();
  t.LabelPage()->Objects = std::move(objects);
  return t;
}

// The size keeps the barcode inside the 80 mm label, so the position check passes and the data
// checks are reached.
TReportObject Barcode(int32_t type, bool check, const std::string& expression) {
  TReportObject b;
  b.Kind = TObjectKind::okBarcode;
  b.Name = "BarCode1";
  b.BarType = type;
  b.CalcCheckSum = check;
  b.Expression = expression;
  b.Width = 100;
  b.Height = 40;
  return b;
}

TEST_F(TavloLabels, ObjectsOutsideTheLabelBlockPrinting) {
  Load("Код\r\n1\r\n");
  TReportObject inside;
  inside.Name = "Edge";
  inside.Width = 80 * UnitsPerMm; // exactly up to the right edge
  inside.Height = 10;
  TReportObject above = inside;
  above.Name = "Above";
  above.Width = 10;
  above.Top = -1;
  TReportObject right = inside;
  right.Name = "Right";
  // One unit past the edge is enough to be reported, while the object that ends exactly on it is
  // accepted.
  right.Width = 80 * UnitsPerMm + 1;
  TTavloTemplate t = TemplateWith({inside, above, right});
  orv::test::TNotingPresenter dialogs;
  // Starts as the opposite of the expected result, so the test fails if the callback is not
  // called.
  bool dataPage = true;
  EXPECT_TRUE(IsErrorExists(Main, t, [&](bool data) { dataPage = data; }));
  ASSERT_EQ(dialogs.Shown.size(), 1u);
  // Each name is followed by LF CR, in that order. All offending objects are listed in one
  // message, and "Edge" is not among them.
  EXPECT_EQ(dialogs.Shown[0], std::string(OutsideLabelText) + "Above\n\rRight\n\r");
  EXPECT_FALSE(dataPage) << "the template page is shown";
}

TEST_F(TavloLabels, DataCheckTexts) {
  struct TCase {
    const char* What;
    int32_t Type;
    bool Check;
    std::string Value;
    std::string Text;
  };
  // With the check sum on, one digit is left for the program to compute, so the data may hold one
  // less: 7 for EAN-8 and 12 for EAN-13. The Code 128 pair brackets its limit of 255.
  const TCase cases[] = {
      {"EAN-8 with check sum: 7 allowed", bcCodeEAN8, true, "12345678", TooLongText},
      {"EAN-8 with check sum, 7 digits", bcCodeEAN8, true, "1234567", CheckOkText},
      {"EAN-8 without: 8 allowed", bcCodeEAN8, false, "12345678", CheckOkText},
      {"EAN-13 with check sum: 12 allowed", bcCodeEAN13, true, "1234567890123", TooLongText},
      {"UPC-A over letters", bcCodeUPC_A, false, "12A", DigitsOnlyText},
      {"Code 39 takes letters", bcCode39, false, "12A", CheckOkText},
      {"Code 128, 255 characters", bcCode128B, false, std::string(255, 'x'), CheckOkText},
      {"Code 128, 256 characters", bcCode128B, false, std::string(256, 'x'), TooLongText},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The second record is valid for each barcode type used, which shows that an error is set per
    // record.
    Load("Код\tИмя\r\n" + c.Value + "\tа\r\n1\tб\r\n");
    // Main lives through the whole loop and a failing case switches grouping on, so it is reset;
    // otherwise a later good case would see the old state.
    Main.Grid().SetGroupByError(false);
    TTavloTemplate t = TemplateWith({Barcode(c.Type, c.Check, "Код")});
    orv::test::TNotingPresenter dialogs;
    bool dataPage = false;
    const bool errors = IsErrorExists(Main, t, [&](bool data) { dataPage = data; });
    EXPECT_EQ(Main.Grid().Record(0).Error, c.Text);
    EXPECT_EQ(Main.Grid().Record(1).Error, CheckOkText);
    const bool bad = c.Text != CheckOkText;
    EXPECT_EQ(errors, bad);
    EXPECT_EQ(Main.Grid().GroupByError(), bad);
    EXPECT_EQ(dataPage, bad);
    EXPECT_EQ(dialogs.Shown, bad ? std::vector<std::string>{DataErrorsText} : std::vector<std::string>{});
  }
}

// The second barcode finds its own value valid, but must not replace the record's earlier error
// with the OK text. The null callback shows that the page switch is optional.
TEST_F(TavloLabels, ASecondBarcodeKeepsTheErrorOfTheFirst) {
  Load("Код\tИмя\r\n12A\tx\r\n");
  TTavloTemplate t = TemplateWith({Barcode(bcCodeEAN13, false, "Код"), Barcode(bcCode39, false, "Имя")});
  orv::test::TNotingPresenter dialogs;
  EXPECT_TRUE(IsErrorExists(Main, t, nullptr));
  EXPECT_EQ(Main.Grid().Record(0).Error, DigitsOnlyText);
}

TEST_F(TavloLabels, CompositeWarningAsksWhetherToGoOn) {
  Load("Номер\tПоз\r\n1234567\t1\r\n");
  auto c = std::make_unique<TComplexParam>("Штрих");
  // Each entry is a field name and its greatest length. The loaded number has 7 characters against
  // 6 allowed, which causes the warning, while the position fits in 3.
  c->ParamList() = {"Номер=6", "Поз=3"};
  // Ownership passes to Params here, so the list has to be filled beforehand.
  Main.Params().AddParam(std::move(c));
  TTavloTemplate t = TemplateWith({Barcode(bcCode128B, false, "Штрих")});
  // The answer decides the result: yes lets printing go on and returns false, no returns true. The
  // record keeps the warning either way.
  for (const auto& [answer, errors] : {std::pair{mrYes, false}, std::pair{mrNo, true}}) {
    Main.Grid().SetGroupByError(false);
    orv::test::TNotingPresenter dialogs(answer);
    EXPECT_EQ(IsErrorExists(Main, t, nullptr), errors);
    EXPECT_EQ(Main.Grid().Record(0).Error, "Предупреждение: Длина параметра, входящего в составной параметр Штрих, "
                                           "превышает максимально допустимый размер");
    ASSERT_EQ(dialogs.Shown.size(), 1u) << "the question only, no error box";
    EXPECT_EQ(dialogs.Shown[0], "Найдены ошибки в составном параметре\n\rПродолжить печать данных?");
  }
}

} // namespace
} // namespace orv::tavlo
