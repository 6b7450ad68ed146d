/*
 * Checks the growable lists of numbers, vectors and planes: how they allocate, report bad indexes,
 * search, sort, transform and save themselves. The FastList tests pin down the storage rules,
 * including calls whose argument lies inside the list being changed. The later tests cover what
 * the integer, vector and plane lists add, and the last two send planes through XML and XBS and
 * back. Failures are compared by message text, so rewording an error breaks these tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "geometry/Geometry3D.h"
#include "geometry/VectorListsLib.h"

using namespace orv;

namespace {

// Turns the expected exception into its text, so one comparison checks both that f threw and what
// it said. Only EListError is caught; another exception type leaves the helper and fails the test.
template <class F> std::string ListErrorOf(F f) {
  try {
    f();
  } catch (const EListError& e) {
    return e.Message();
  }
  return "no error";
}

std::vector<int32_t> Values(const TIntegerList& l) {
  return l.ToArray();
}

TIntegerList Ints(std::initializer_list<int32_t> v) {
  TIntegerList l;
  for (int32_t x : v)
    l.Add(x);
  return l;
}

} // namespace

TEST(FastList, GrowthRule) {
  TFastList<double> l;
  EXPECT_EQ(0, l.Capacity());
  EXPECT_EQ(nullptr, l.Data());
  std::vector<int32_t> capacities;
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(i, l.Add(i));
    if (capacities.empty() || capacities.back() != l.Capacity()) capacities.push_back(l.Capacity());
    if (i == 99) {
      EXPECT_EQ(120, l.Capacity());
    }
  }
  // Capacity grows by 16 up to 80 and by half from there: 80 + 40 = 120, then 180, 270 and 405.
  EXPECT_EQ((std::vector<int32_t>{16, 32, 48, 64, 80, 120, 180, 270, 405}), capacities);
  EXPECT_EQ(300, l.Count());
  EXPECT_EQ(299.0, l.Last());
}

TEST(FastList, IndexErrors) {
  TFastList<int32_t> l;
  for (int i = 0; i < 3; ++i)
    l.Add(i);
  EXPECT_EQ("List index out of bounds (4)", ListErrorOf([&] { l.Insert(4, 9); }));
  EXPECT_EQ("List index out of bounds (-1)", ListErrorOf([&] { l.Insert(-1, 9); }));
  EXPECT_EQ("List index out of bounds (3)", ListErrorOf([&] { l.GetItem(3); }));
  EXPECT_EQ("List index out of bounds (3)", ListErrorOf([&] { l.SetItem(3, 1); }));
  EXPECT_EQ("List index out of bounds (3)", ListErrorOf([&] { l.Delete(3); }));
  EXPECT_EQ("List index out of bounds (-1)", ListErrorOf([&] { l.GetPItem(-1); }));
  EXPECT_EQ("Argument out of range", ListErrorOf([&] { l.SetCount(-1); }));
  EXPECT_EQ("Argument out of range", ListErrorOf([&] { l.SetCapacity(-1); }));
  // Failed calls change nothing.
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), l.ToArray());
  EXPECT_EQ(16, l.Capacity());

  TFastList<int32_t> empty;
  EXPECT_EQ("List index out of bounds (0)", ListErrorOf([&] { empty.First(); }));
  // Last asks for index Count - 1, hence the -1 in the message for an empty list.
  EXPECT_EQ("List index out of bounds (-1)", ListErrorOf([&] { empty.Last(); }));
  EXPECT_EQ("List index out of bounds (0)", ListErrorOf([&] { empty.PFirst(); }));
  EXPECT_EQ("List index out of bounds (-1)", ListErrorOf([&] { empty.PLast(); }));
}

TEST(FastList, InsertDeleteClear) {
  TFastList<int32_t> l;
  l.Insert(0, 2);
  l.Insert(0, 1);
  l.Insert(2, 4); // Insert(Count) appends
  l.Insert(2, 3);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3, 4}), l.ToArray());
  l.Delete(0);
  l.Delete(2); // the last item
  EXPECT_EQ((std::vector<int32_t>{2, 3}), l.ToArray());
  EXPECT_EQ(16, l.Capacity());
  // Clear also releases the array, whereas the deletions above left the capacity at 16.
  l.Clear();
  EXPECT_EQ(0, l.Count());
  EXPECT_EQ(0, l.Capacity());
  EXPECT_EQ(nullptr, l.Data());
}

TEST(FastList, InsertIntoFullListCopiesValueFirst) {
  TFastList<TVector3d> l;
  for (int i = 0; i < 16; ++i)
    l.Add(TVector3d{double(i), 0, 0});
  l.Add(l[3]); // reference into the array that Add reallocates
  // There is room for this item, so nothing is reallocated, but the items shift up by one. Slot 15
  // then holds 14, and only a value copied before the shift gives 15.
  l.Insert(0, l[15]);
  EXPECT_EQ(15.0, l.First().x);
  EXPECT_EQ(3.0, l.Last().x);
}

TEST(FastList, CapacityAndCount) {
  TFastList<int32_t> l;
  for (int i = 0; i < 5; ++i)
    l.Add(i * 10);
  // A capacity below the count cuts off the items at the end.
  l.SetCapacity(3);
  EXPECT_EQ(3, l.Count());
  EXPECT_EQ(3, l.Capacity());
  EXPECT_EQ((std::vector<int32_t>{0, 10, 20}), l.ToArray());
  // SetCount allocates exactly what is asked for, not a growth step, and a smaller count later
  // keeps the memory.
  l.SetCount(7);
  EXPECT_EQ(7, l.Capacity());
  EXPECT_EQ(7, l.Count());
  EXPECT_EQ(20, l[2]);
  l.SetCount(2);
  EXPECT_EQ(7, l.Capacity());
  l.SetCapacity(0);
  EXPECT_EQ(0, l.Count());
}

TEST(FastList, AddListAllocatesExactly) {
  TFastList<int32_t> a, b;
  for (int i = 0; i < 20; ++i)
    a.Add(i);
  b.Add(-1);
  b.AddList(a);
  EXPECT_EQ(21, b.Count());
  // The growth rule would have gone from 16 to 32; AddList takes just the 21 needed.
  EXPECT_EQ(21, b.Capacity());
  EXPECT_EQ(19, b.Last());
  b.AddList(b); // onto itself
  EXPECT_EQ(42, b.Count());
  // The appended half starts at index 21 with a copy of the first item, -1.
  EXPECT_EQ(-1, b[21]);
  EXPECT_EQ(19, b.Last());
}

TEST(FastList, PointersAndEnumeration) {
  TFastList<TVector3d> l;
  l.Add({1, 2, 3});
  EXPECT_EQ(l.PFirst(), l.PLast());
  l.PFirst()->y = 7;
  EXPECT_EQ(7.0, l.First().y);
  l.Add({4, 5, 6});
  EXPECT_EQ(l.PItems(1), l.PLast());

  int n = 0;
  for (TVector3d v : TFastList<TVector3d>())
    n += int(v.x);
  EXPECT_EQ(0, n);
  double sum = 0;
  for (TVector3d v : l)
    sum += v.x;
  EXPECT_EQ(5.0, sum);
  auto e = l.CreateValueEnumerator();
  // The enumerator starts before the first item, so Advance must succeed before CurrentValue is
  // read.
  ASSERT_TRUE(e.Advance());
  EXPECT_EQ(1.0, e.CurrentValue().x);
  ASSERT_TRUE(e.Advance());
  EXPECT_FALSE(e.Advance());

  TFastList<TVector3d> copy = l;
  copy[0].x = 100;
  EXPECT_EQ(1.0, l[0].x);
  TFastList<TVector3d> moved = std::move(copy);
  EXPECT_EQ(100.0, moved[0].x);
}

TEST(IntegerList, SearchRemoveSort) {
  TIntegerList l = Ints({5, 7, 5, 9});
  EXPECT_EQ(0, l.IndexOf(5));
  EXPECT_EQ(-1, l.IndexOf(6));
  // Returns the index the item had and removes the first match only; the second 5 stays.
  EXPECT_EQ(0, l.Remove(5));
  EXPECT_EQ(-1, l.Remove(42));
  EXPECT_EQ((std::vector<int32_t>{7, 5, 9}), Values(l));
  l.AddList(l);
  EXPECT_EQ((std::vector<int32_t>{7, 5, 9, 7, 5, 9}), Values(l));

  TIntegerList s = Ints({3, 1, 2, 1});
  s.Sort();
  EXPECT_EQ((std::vector<int32_t>{1, 1, 2, 3}), Values(s));
  TIntegerList empty;
  empty.Sort();
  EXPECT_EQ(0, empty.Count());

  // A larger, adversarial input against std::sort.
  TIntegerList big;
  std::vector<int32_t> ref;
  uint32_t seed = 12345;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 134775813u + 1;
    // Mostly 0..49 with many duplicates, while every seventh value lies near INT32_MIN. A
    // comparison by subtraction would overflow on such pairs.
    const int32_t v = int32_t(seed >> 20) % 50 - (i % 7 == 0 ? INT32_MAX : 0);
    big.Add(v);
    ref.push_back(v);
  }
  big.Sort();
  std::sort(ref.begin(), ref.end());
  EXPECT_EQ(ref, Values(big));

  // Long descending and constant runs sort without deep recursion.
  TIntegerList desc;
  for (int i = 200000; i > 0; --i)
    desc.Add(i / 3);
  desc.Sort();
  const std::vector<int32_t> sorted = Values(desc);
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  EXPECT_EQ(0, sorted.front());
}

TEST(VectorList, Operations) {
  TVectorList l;
  l.Add(1, 2, 3.0009);
  l.Add(4, 5, 6);
  l.Add(1, 2, 3);
  EXPECT_EQ(0, l.IndexOf({1, 2, 3}));
  EXPECT_EQ(2, l.LastIndexOf({1, 2, 3}));
  // Items match within 0.001 per component: 3.0009 counts as 3 above, but 3.002 is too far from
  // both 3 and 3.0009.
  EXPECT_EQ(-1, l.IndexOf({1, 2, 3.002}));
  l.Reverse();
  EXPECT_EQ(3.0, l[0].z);
  EXPECT_EQ(4.0, l[1].x);

  l.Translate({1, 1, 1});
  l.TranslateZ(10);
  // z is 3 + 1 + 10 = 14, which the next translation brings back to 0.
  EXPECT_EQ((TVector3d{2, 3, 14}), l[0]);
  l.Transform(CreateTranslationMatrix(0, 0, -14));
  EXPECT_EQ((TVector3d{2, 3, 0}), l[0]);
  // Normals ignore the translation by 5 but keep the scale: (2, 3, 0) becomes (4, 6, 0) and is not
  // brought back to unit length.
  l.TransformAsNormals(MatrixMultiply(CreateTranslationMatrix(5, 5, 5), CreateScaleMatrix(2, 2, 2)));
  EXPECT_EQ((TVector3d{4, 6, 0}), l[0]);

  TVector2fList flat;
  flat.Add(1.5f, 2.5f);
  TVectorList l2;
  l2.AddFromList(flat, 7);
  l2.AddFromList(l);
  EXPECT_EQ(4, l2.Count());
  EXPECT_EQ((TVector3d{1.5, 2.5, 7}), l2[0]);

  TVector2fList f2;
  f2.AddFromList(l2);
  f2.AddFromList(flat);
  EXPECT_EQ(5, f2.Count());
  EXPECT_EQ(4.0f, f2[1].x);
  EXPECT_EQ(2.5f, f2.Last().y);
}

TEST(PlaneList, SearchAndTransform) {
  TPlaneList l;
  l.Add({{0, 0, 1}, -5});
  l.Add({{1, 0, 0}, 2});
  // The same plane facing the other way: IndexOf respects the orientation, IndexOfPlane does not.
  const TPlane flipped{{0, 0, -1}, 5};
  EXPECT_EQ(-1, l.IndexOf(flipped));
  EXPECT_EQ(0, l.IndexOfPlane(flipped));
  EXPECT_EQ(1, l.IndexOf({{1, 0, 0.0009}, 2.0009}));
  EXPECT_EQ(-1, l.IndexOfPlane({{0, 1, 0}, 3}));
  l.Transform(CreateTranslationMatrix(0, 0, 1));
  // The plane z = 5 has d = -5; moved up by 1 it is z = 6, so d = -6. The other plane is parallel
  // to the shift and keeps its d.
  EXPECT_NEAR(-6.0, l[0].d, 1e-12);
  EXPECT_NEAR(2.0, l[1].d, 1e-12);
}

TEST(PlaneList, XmlRoundTrip) {
  TNativeXml doc("Planes");
  // Values equal to their default are left out, so loading has to supply the zeros again.
  doc.SetWriteOnDefault(false);
  TPlaneList l;
  l.Add({{0, 0, 1}, -5});
  l.Add({{0.6, 0.8, 0}, 1.25});
  l.SaveToXml(doc.Root());
  ASSERT_EQ(2, doc.Root().NodeCount());
  EXPECT_EQ("Plane", doc.Root().Nodes(0).Name());
  EXPECT_TRUE(doc.Root().Nodes(0).NodeByName("x").IsNull()); // zero omitted

  TNativeXml back;
  back.ReadFromString(doc.WriteToString());
  back.Root().NodeNew("Other").WriteFloat("d", 3, 0); // any child name counts
  TPlaneList r;
  r.Add({{1, 1, 1}, 1});
  r.LoadFromXml(back.Root());
  // Two saved planes plus "Other"; the plane added beforehand is gone, since loading replaces the
  // contents.
  ASSERT_EQ(3, r.Count());
  EXPECT_TRUE(SamePlane(l[0], r[0]));
  EXPECT_TRUE(SamePlane(l[1], r[1]));
  EXPECT_EQ(3.0, r[2].d);
  r.LoadFromXml(TXmlNode());
  EXPECT_EQ(0, r.Count());
  l.SaveToXml(TXmlNode()); // writes nothing, no failure
}

TEST(PlaneList, XbsRoundTrip) {
  TXBSDoc doc("Planes");
  TPlaneList l;
  l.Add({{0, 0, 1}, -5});
  // Here d is 0 on purpose, to show that XBS stores zeros that the XML above omits.
  l.Add({{0.6, 0.8, 0}, 0});
  l.SaveToXBS(&doc);
  ASSERT_EQ(2, doc.GetCount());
  EXPECT_EQ("", doc.GetNode(0)->Name());
  EXPECT_NE(nullptr, doc.GetNode(1)->FindNode("d")); // always written

  TXBSDoc back;
  back.SetDataString(doc.DataString());
  TPlaneList r;
  r.LoadFromXBS(&back);
  ASSERT_EQ(2, r.Count());
  EXPECT_EQ(-5.0, r[0].d);
  EXPECT_EQ(0.8, r[1].N.y);
  // Loading from a null node still empties the list instead of keeping the old planes.
  r.LoadFromXBS(nullptr);
  EXPECT_EQ(0, r.Count());
}
