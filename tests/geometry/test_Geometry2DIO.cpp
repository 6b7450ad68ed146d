// The XML, tagged-stream and XBS forms of contours.
#include <gtest/gtest.h>

#include <cstring>

#include "GeometryTestUtils.h"
#include "formats/NativeXml.h"
#include "formats/StreamWrapper.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry2DIO.h"

namespace orv {
namespace {

using geomtest::ExpectPoint;

// An element of a kind that has no stored form.
class TUnstoredElement : public T2DElement {
public:
  // The etUnknown type keeps it apart from the line, arc, circle, ellipse and list kinds; the
  // overrides are just enough to make the class concrete.
  TUnstoredElement() : T2DElement(T2DElementType::etUnknown) {}
  std::unique_ptr<T2DElement> CreateNew() const override { return std::make_unique<TUnstoredElement>(); }
  void Assign(const T2DElement&) override {}
  void Approximate(double, TVectorList&, double) const override {}
  double ObjLength() const override { return 0; }
  T2DPoint ClosestPoint(const T2DPoint& P) const override { return P; }
  void Transform(const T2DMatrix&) override {}
};

// A line, an arc, a circle with Dir, an ellipse with Dir.
void FillSample(T2DElemList& List) {
  // ExpectSample looks the elements up by position, so this order and these numbers must change
  // together with it.
  List.AddLine(1, 2, 3, 4);
  // The arguments are first point, last point, centre, direction, while the XBS record stores the
  // centre first.
  List.AddArc({5, 0}, {0, 5}, {0, 0}, true);
  List.AddCircle(7, 8, 2.5)->Dir = true;
  auto ellipse = std::make_unique<T2DEllipse>(T2DPoint{1, 2}, 4, 3, 0.25);
  ellipse->Dir = true;
  List.Add(std::move(ellipse));
}

// First is the index of the sample's line, so the sample may follow elements already in the list.
// KeepsDir tells whether the format under test stores the direction of circles and ellipses: true
// for XML, false for the tagged stream, where both come back with Dir false. An arc's direction
// must survive in either case.
void ExpectSample(const T2DElemList& List, int First, bool KeepsDir) {
  // Guards the indexing below. A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_GE(List.Count(), First + 4);
  const T2DLine& line = List.Objects(First)->AsLine();
  ExpectPoint(line.Pos1, 1, 2, 0);
  ExpectPoint(line.Pos2, 3, 4, 0);
  const T2DArc& arc = List.Objects(First + 1)->AsArc();
  ExpectPoint(arc.Center, 0, 0, 0);
  ExpectPoint(arc.Pos1, 5, 0, 0);
  ExpectPoint(arc.Pos2, 0, 5, 0);
  EXPECT_TRUE(arc.ArcDir);
  const T2DCircle& circle = List.Objects(First + 2)->AsCircle();
  ExpectPoint(circle.Center, 7, 8, 0);
  EXPECT_EQ(circle.CirRadius, 2.5);
  EXPECT_EQ(circle.Dir, KeepsDir);
  const T2DEllipse& ellipse = List.Objects(First + 3)->AsEllipse();
  ExpectPoint(ellipse.Center, 1, 2, 0);
  EXPECT_EQ(ellipse.MajorRadius, 4);
  EXPECT_EQ(ellipse.MinorRadius, 3);
  EXPECT_EQ(ellipse.MajorAxisAngle, 0.25);
  EXPECT_EQ(ellipse.Dir, KeepsDir);
}

// ---------------------------------------------------------------------------
// XML

TEST(Geometry2DIO, XmlKeepsEllipsesAndCircleDirection) {
  T2DElemList list;
  FillSample(list);
  TNativeXml doc("Contour");
  doc.SetWriteOnDefault(false); // as the model files are written
  SaveContourToXml(doc.Root(), list);
  std::vector<std::string> names;
  for (const TXmlNode& child : doc.Root().Children())
    names.push_back(child.Name());
  // One child per element, in list order, with the name giving the kind.
  EXPECT_EQ(names, (std::vector<std::string>{"L", "A", "C", "E"}));
  EXPECT_EQ(doc.Root().Nodes(3).ReadFloat("Ra"), 4);

  TNativeXml reread;
  reread.ReadFromString(doc.WriteToString());
  T2DElemList loaded;
  // An element already present tells the two modes apart: with false the four loaded ones follow
  // it, 1 + 4 = 5, and the sample starts at index 1; with true they replace everything.
  loaded.AddLine(0, 0, 1, 1);
  LoadContourFromXml(reread.Root(), loaded, false); // appends
  ASSERT_EQ(loaded.Count(), 5);
  ExpectSample(loaded, 1, true);

  LoadContourFromXml(reread.Root(), loaded, true);
  EXPECT_EQ(loaded.Count(), 4);
  // A null node has nothing to load, yet the clear flag still empties the list.
  LoadContourFromXml(TXmlNode(), loaded, true);
  EXPECT_EQ(loaded.Count(), 0);
}

TEST(Geometry2DIO, XmlReadsOlderFilesAndSkipsUnknownChildren) {
  TNativeXml doc;
  // Five children give three elements: X is unknown, and l is skipped because names are matched by
  // case. Values left out read as 0 or false, so the line runs from (0, 0) to (10, 0) and neither
  // the arc nor the circle has its direction set.
  doc.ReadFromString("<Contour><L><x2>10</x2></L><X/><A><Cx>1</Cx><x1>2</x1><x2>1</x2><y2>1</y2></A>"
                     "<C><x>3</x>\n<Rad>2</Rad></C><l/></Contour>");
  T2DElemList list;
  LoadContourFromXml(doc.Root(), list, true);
  ASSERT_EQ(list.Count(), 3);
  ExpectPoint(list.Objects(0)->AsLine().Pos1, 0, 0, 0);
  ExpectPoint(list.Objects(0)->AsLine().Pos2, 10, 0, 0);
  EXPECT_FALSE(list.Objects(1)->AsArc().ArcDir);
  EXPECT_FALSE(list.Objects(2)->AsCircle().Dir);
  EXPECT_EQ(list.Objects(2)->AsCircle().CirRadius, 2);
}

// ---------------------------------------------------------------------------
// XBS

TEST(Geometry2DIO, XbsBytesOfArcAndEllipse) {
  T2DElemList list;
  list.AddArc({5, 0}, {0, 5}, {0, 0}, true);
  auto ellipse = std::make_unique<T2DEllipse>(T2DPoint{1, 2}, 4, 3, 0);
  ellipse->Dir = true;
  list.Add(std::move(ellipse));
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Contour");
  SaveContourToXBS(*node, list);
  const std::vector<uint8_t>& data = node->Data();
  // 4 bytes of count, 50 for the arc (tag, six doubles, direction byte) and 41 for the ellipse
  // (tag, five doubles). The ellipse's tag is therefore at 54, its centre at 55 and its major
  // radius at 71.
  ASSERT_EQ(data.size(), 95u);

  // The count 2 as a little-endian 32-bit integer, then the arc's tag.
  std::vector<uint8_t> expected = {2, 0, 0, 0, 0x12};
  // Copies the double in the host's byte order, so the expected bytes assume a little-endian
  // machine.
  auto addDouble = [&](double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    expected.insert(expected.end(), b, b + 8);
  };
  // Centre, first point, last point.
  for (double v : {0.0, 0.0, 5.0, 0.0, 0.0, 5.0})
    addDouble(v);
  expected.push_back(1);
  expected.push_back(0x13);
  // Centre, major and minor radius, axis angle. No direction byte follows, which is why the Dir
  // set above is false after loading.
  for (double v : {1.0, 2.0, 4.0, 3.0, 0.0})
    addDouble(v);
  EXPECT_EQ(data, expected);
  // The radii as the bytes read.
  EXPECT_EQ(std::vector<uint8_t>(data.begin() + 71, data.begin() + 79),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0x10, 0x40}));

  T2DElemList loaded;
  LoadContourFromXBS(node, loaded, true);
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_TRUE(loaded.Objects(0)->AsArc().ArcDir);
  ExpectPoint(loaded.Objects(0)->AsArc().Pos2, 0, 5, 0);
  ExpectPoint(loaded.Objects(1)->AsEllipse().Center, 1, 2, 0);
  EXPECT_EQ(loaded.Objects(1)->AsEllipse().MinorRadius, 3);
  EXPECT_FALSE(loaded.Objects(1)->AsEllipse().Dir);
}

TEST(Geometry2DIO, XbsSkipsUnknownTagsAndNests) {
  // Three records: an unknown tag 20, a nested list of one line, a circle.
  TMemoryStream raw;
  // The count covers the unknown record too, so three records yield two elements.
  raw.WriteInt32(3);
  // Tag 20 is taken to have no payload: reading goes on at the very next byte, which must be the
  // following tag.
  raw.WriteUInt8(20);
  raw.WriteUInt8(32);
  // A nested list has the same layout as the outer one and begins with its own count.
  raw.WriteInt32(1);
  raw.WriteUInt8(16);
  for (double v : {0.0, 0.0, 1.0, 1.0})
    raw.WriteDouble(v);
  raw.WriteUInt8(17);
  for (double v : {5.0, 6.0, 2.0})
    raw.WriteDouble(v);
  raw.WriteUInt8(0xEE); // after the list: not read
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Contour");
  node->SetData(raw.Bytes());
  T2DElemList list;
  LoadContourFromXBS(node, list, true);
  ASSERT_EQ(list.Count(), 2);
  ASSERT_TRUE(list.Objects(0)->IsList());
  EXPECT_EQ(list.Objects(0)->AsList().Count(), 1);
  EXPECT_EQ(list.Objects(1)->AsCircle().CirRadius, 2);

  // A list or a missing node with no records leaves the list unchanged.
  TXBSNode* empty = doc.NodeNew("Empty");
  // An empty list is still written as a 32-bit count of 0, hence 4 bytes.
  SaveContourToXBS(*empty, T2DElemList());
  EXPECT_EQ(empty->DataSize(), 4);
  LoadContourFromXBS(empty, list, false);
  LoadContourFromXBS(nullptr, list, false);
  EXPECT_EQ(list.Count(), 2);
  LoadContourFromXBS(nullptr, list, true);
  EXPECT_EQ(list.Count(), 0);
}

TEST(Geometry2DIO, XbsCorruptDataRaisesAndKeepsWhatWasRead) {
  T2DElemList list;
  FillSample(list);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Contour");
  SaveContourToXBS(*node, list);
  std::vector<uint8_t> cut = node->Data();
  // Cuts into the ellipse's angle, the last value stored. The line, arc and circle before it are
  // complete and stay in the list; the ellipse is not added half-read.
  cut.resize(cut.size() - 3);
  node->SetData(cut);
  T2DElemList loaded;
  EXPECT_THROW(LoadContourFromXBS(node, loaded, true), EReadError);
  EXPECT_EQ(loaded.Count(), 3);

  // Lists nested deeper than any contour are refused, not followed.
  TMemoryStream deep;
  // Each round opens one more level in five bytes: a count of 1, then tag 32 for the list that is
  // its only record.
  for (int i = 0; i < 100000; ++i) {
    deep.WriteInt32(1);
    deep.WriteUInt8(32);
  }
  node->SetData(deep.Bytes());
  EXPECT_THROW(LoadContourFromXBS(node, loaded, true), EReadError);
}

// ---------------------------------------------------------------------------
// Record counts and the tagged stream

// A list with an element of a kind that has no record: the count says how
// many records follow, so the reader stops where the list ends.
TEST(Geometry2DIO, CountIsTheNumberOfRecordsWritten) {
  T2DElemList list;
  list.AddLine(0, 0, 1, 0);
  list.Add(std::make_unique<TUnstoredElement>());
  list.AddLine(1, 0, 1, 1);

  TMemoryStream raw;
  WriteContourRaw(raw, list);
  // A marker right behind the contour. Two records are written for three elements; with a count of
  // 3 the reader would take the marker's bytes for a record.
  raw.WriteInt32(0x7777);
  raw.SetPosition(0);
  EXPECT_EQ(raw.ReadInt32(), 2);
  raw.SetPosition(0);
  T2DElemList rawLoaded;
  ReadContourRaw(raw, rawLoaded);
  EXPECT_EQ(rawLoaded.Count(), 2);
  EXPECT_EQ(raw.ReadInt32(), 0x7777);

  TMemoryStream mem;
  {
    // The block ends the writer's life before the memory is rewound and read.
    TExStream out(&mem);
    SaveContourToStream(out, list);
    out.WriteInteger(0x7777);
  }
  mem.SetPosition(0);
  TExStream in(&mem);
  T2DElemList loaded;
  LoadContourFromStream(in, loaded, true);
  EXPECT_EQ(loaded.Count(), 2);
  EXPECT_EQ(in.ReadInteger(), 0x7777);
}

TEST(Geometry2DIO, StreamKeepsNestingAndEllipses) {
  T2DElemList list;
  FillSample(list);
  T2DElemList* nested = list.AddNewList();
  nested->AddLine(9, 9, 10, 10);
  nested->AddNewList()->AddCircle(0, 0, 1);
  TMemoryStream mem;
  {
    TExStream out(&mem);
    SaveContourToStream(out, list);
  }
  mem.SetPosition(0);
  TExStream in(&mem);
  T2DElemList loaded;
  // Must vanish: the load clears first, leaving the four sample elements and the nested list.
  loaded.AddLine(0, 0, 1, 1);
  LoadContourFromStream(in, loaded, true);
  ASSERT_EQ(loaded.Count(), 5);
  ExpectSample(loaded, 0, false);
  const T2DElemList& inner = loaded.Objects(4)->AsList();
  ASSERT_EQ(inner.Count(), 2);
  ASSERT_TRUE(inner.Objects(1)->IsList());
  EXPECT_EQ(inner.Objects(1)->AsList().First()->AsCircle().CirRadius, 1);

  // A stream that ends early raises the stream's errors.
  std::vector<uint8_t> cut(mem.Bytes().begin(), mem.Bytes().end() - 5);
  // The missing 5 bytes belong to the nested list, which is stored last. Since reading it fails it
  // is not added, and just the four sample elements remain.
  TMemoryStream shortMem(cut);
  TExStream shortIn(&shortMem);
  T2DElemList partial;
  EXPECT_THROW(LoadContourFromStream(shortIn, partial, true), Exception);
  EXPECT_EQ(partial.Count(), 4);
}

} // namespace
} // namespace orv
