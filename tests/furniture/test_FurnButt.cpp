/*
 * Checks how edge bands and plastics are stored, copied, held in lists and, for bands, turned into
 * contour offsets. The storage tests set fields, save into a node of an in-memory document,
 * compare the key names, then load a node into another object and compare values. There is no
 * fixture: each test builds its own lists and documents, and the small helpers turn nodes and
 * lists into vectors that compare in one step. Bands made through a list's Add are linked to that
 * list, while those declared on the stack stand alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/NativeXml.h"
#include "formats/XBSFormat.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "geometry/Geometry2DIO.h"
#include "kernel/Kernel3D.h"

namespace orv {
namespace {

// Takes the direct children in stored order, so a comparison fails on a missing key, an extra key
// or a changed order.
std::vector<std::string> KeyNames(const TXBSNode* node) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < node->Count(); ++i)
    names.push_back(node->Nodes(i)->Name());
  return names;
}

std::vector<std::string> KeyNames(const TXmlNode& node) {
  std::vector<std::string> names;
  for (int i = 0; i < node.NodeCount(); ++i)
    names.push_back(node.Nodes(i).Name());
  return names;
}

// A profile 3 mm deep into the board.
std::unique_ptr<T2DElemList> Profile(double minX = -3) {
  auto profile = std::make_unique<T2DElemList>();
  // The part left of X = 0 is the depth: minX -3 gives 3, -5 gives 5, and 0.5 gives none. The
  // rectangle adds four elements, hence the count of 4 expected after a reload.
  profile->AddRectangle(T2DPoint{minX, 0}, T2DPoint{1, 16});
  return profile;
}

std::vector<int32_t> ElemIndexes(const TFurnButtList& list) {
  std::vector<int32_t> result;
  for (const TFurnButt* butt : list)
    result.push_back(butt->ElemIndex());
  return result;
}

// In a new band -1 stands for "not set" in width, element and cut index, and those keys are left
// out. Thick, Overhung and Allowance are written even when nobody has set them.
TEST(FurnButt, NewBandWritesOnlyTheAlwaysKeys) {
  TFurnButtList list;
  TFurnButt* butt = list.Add();
  EXPECT_EQ(butt->Width(), -1);
  EXPECT_EQ(butt->ElemIndex(), -1);
  EXPECT_EQ(butt->CutIndex(), -1);
  EXPECT_EQ(butt->Tag(), -1);
  EXPECT_EQ(butt->ButtType(), fbtTape);
  EXPECT_FALSE(butt->FrontFace());
  EXPECT_EQ(butt->ButtList(), &list);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Butt");
  butt->SaveToXBS(node);
  EXPECT_EQ(KeyNames(node), (std::vector<std::string>{"Thick", "Overhung", "Allowance"}));
}

TEST(FurnButt, ClippedProfiledBandKeysInTableOrder) {
  TFurnButtList list;
  TFurnButt* butt = list.Add();
  butt->SetMaterial("Кромка\rK-2");
  butt->SetWidth(22);
  butt->SetElemIndex(3);
  butt->SetClipPanel(true);
  butt->SetThickness(0.4);
  butt->SetProfile(Profile());
  // A profile facing the front is the stored default, so "Front" is missing from the first key
  // list and appears once the flag is false.
  butt->SetFrontFace(true);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Butt");
  butt->SaveToXBS(node);
  EXPECT_EQ(KeyNames(node),
            (std::vector<std::string>{"Mat", "Thick", "Width", "Elem", "Overhung", "Allowance", "Clip", "Profile"}));
  EXPECT_EQ(node->ReadString("Mat"), "Кромка\rK-2");

  // Every other key, and "Front" for a profile facing the back.
  butt->SetSign("A");
  butt->SetButtType(fbtSheet);
  // Cut index 0 is a real value, distinct from the unset -1, so it has to be written and read back
  // as 0.
  butt->SetCutIndex(0);
  butt->SetFrontFace(false);
  TXBSNode* full = doc.NodeNew("Butt");
  butt->SaveToXBS(full);
  EXPECT_EQ(KeyNames(full), (std::vector<std::string>{"Mat", "Thick", "Width", "Elem", "Sign", "Type", "Overhung",
                                                      "Allowance", "Cut", "Clip", "Profile", "Front"}));
  TFurnButt* copy = list.Add();
  copy->LoadFromXBS(full);
  EXPECT_EQ(copy->Material(), "Кромка\rK-2");
  EXPECT_EQ(copy->Sign(), "A");
  EXPECT_EQ(copy->ButtType(), fbtSheet);
  EXPECT_EQ(copy->CutIndex(), 0);
  EXPECT_EQ(copy->ElemIndex(), 3);
  EXPECT_EQ(copy->Width(), 22);
  EXPECT_TRUE(copy->ClipPanel());
  EXPECT_FALSE(copy->FrontFace());
  ASSERT_NE(copy->Profile(), nullptr);
  EXPECT_EQ(copy->Profile()->Count(), 4);

  // The XML form keeps the same keys and values.
  TNativeXml xml("Butt");
  // Has to be set before saving. It drops values equal to their defaults, which leaves ten keys
  // here against twelve in the XBS node.
  xml.SetWriteOnDefault(false);
  butt->SaveToXml(xml.Root());
  // Zero overhang and allowance are the XML defaults.
  EXPECT_EQ(KeyNames(xml.Root()), (std::vector<std::string>{"Mat", "Thick", "Width", "Elem", "Sign", "Type", "Cut",
                                                            "Clip", "Profile", "Front"}));
  TFurnButt* fromXml = list.Add();
  fromXml->LoadFromXml(xml.Root());
  EXPECT_EQ(fromXml->Material(), butt->Material());
  EXPECT_EQ(fromXml->CutIndex(), 0);
  EXPECT_DOUBLE_EQ(fromXml->Thickness(), 0.4);
  EXPECT_FALSE(fromXml->FrontFace());
  ASSERT_NE(fromXml->Profile(), nullptr);
  EXPECT_EQ(fromXml->Profile()->Count(), 4);
}

// The two missing keys act differently on a band that already holds data: without "Profile" the
// old profile stays, without "FurnCut" the old groove is dropped.
TEST(FurnButt, ReadingKeepsAProfileWithoutRecordButNotAGroove) {
  TXBSDoc doc;
  TXBSNode* cutRecord = doc.NodeNew("Butt");
  {
    TXBSNode* cut = cutRecord->NodeNew("FurnCut");
    cut->WriteString("Name", "Паз");
    T2DElemList contour;
    contour.AddRectangle(T2DPoint{0, 0}, T2DPoint{4, 8});
    SaveContourToXBS(*cut->NodeNew("Contour"), contour);
  }
  TFurnButt butt;
  butt.SetProfile(Profile());
  butt.LoadFromXBS(cutRecord);
  ASSERT_NE(butt.Profile(), nullptr) << "no \"Profile\" key: the profile stays";
  EXPECT_TRUE(butt.CutAssigned());
  // The node holds no profile, so the missing "Front" does not turn the band to the front. The
  // same missing key next to a stored profile reads as true further down.
  EXPECT_TRUE(butt.FrontFace() == false);

  // The groove record comes back unchanged.
  TXBSNode* saved = doc.NodeNew("Butt");
  butt.SaveToXBS(saved);
  ASSERT_NE(saved->FindNode("FurnCut"), nullptr);
  // Comparing the data strings covers the name and the nested contour at once.
  EXPECT_EQ(saved->FindNode("FurnCut")->DataString(), cutRecord->FindNode("FurnCut")->DataString());

  butt.LoadFromXBS(doc.NodeNew("Butt"));
  EXPECT_FALSE(butt.CutAssigned());
  EXPECT_NE(butt.Profile(), nullptr);

  // A stored profile without "Front" faces the front.
  TXBSNode* withProfile = doc.NodeNew("Butt");
  // Depth 5 differs from the 3 mm profile already held, so the thickness check shows that the
  // stored profile replaced it.
  SaveContourToXBS(*withProfile->NodeNew("Profile"), *Profile(-5));
  butt.LoadFromXBS(withProfile);
  EXPECT_TRUE(butt.FrontFace());
  EXPECT_DOUBLE_EQ(butt.CalcProfileThickness(), 5);
}

// The groove record stays in the form it was read in.
TEST(FurnButt, XmlGrooveRecordRoundTrips) {
  TNativeXml xml("Butt");
  TXmlNode cut = xml.Root().NodeNew("FurnCut");
  cut.WriteString("Name", "Паз");
  T2DElemList contour;
  contour.AddRectangle(T2DPoint{0, 0}, T2DPoint{4, 8});
  SaveContourToXml(cut.NodeNew("Contour"), contour);
  TFurnButt butt;
  butt.LoadFromXml(xml.Root());
  EXPECT_TRUE(butt.CutAssigned());
  TNativeXml saved("Butt");
  butt.SaveToXml(saved.Root());
  TXmlNode back = saved.Root().NodeByName("FurnCut");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.ReadString("Name"), "Паз");
  EXPECT_EQ(back.NodeByName("Contour").NodeCount(), 4);
  TXBSDoc doc;
  TXBSNode* node = doc.NodeNew("Butt");
  butt.SaveToXBS(node);
  // The XML record is not converted on an XBS save, so no groove key is written there.
  EXPECT_EQ(node->FindNode("FurnCut"), nullptr);

  // A record without contour elements is no groove.
  TNativeXml empty("Butt");
  empty.Root().NodeNew("FurnCut").WriteString("Name", "Паз");
  // The band still holds the groove from the first load, so this also shows that a record without
  // contour replaces it with none.
  butt.LoadFromXml(empty.Root());
  EXPECT_FALSE(butt.CutAssigned());
}

// A copy used to keep the profile of the target when the source had none.
TEST(FurnButt, AssignCopiesFaithfullyAndKeepsTag) {
  TFurnButt source;
  source.SetMaterial("ПВХ");
  source.SetThickness(2);
  source.SetTag(7);
  TFurnButt target;
  target.SetProfile(Profile());
  target.Assign(source);
  EXPECT_EQ(target.Profile(), nullptr);
  EXPECT_EQ(target.Material(), "ПВХ");
  EXPECT_EQ(target.Thickness(), 2);
  // The tag kept is the source's: the target takes over 7 in place of its own -1.
  EXPECT_EQ(target.Tag(), 7);

  TFurnButtList list, copy;
  list.Add()->SetElemIndex(1);
  list.Add()->SetElemIndex(4);
  // The band already in the target must go: the result is {1, 4}, not {-1, 1, 4}.
  copy.Add();
  copy.Assign(list);
  EXPECT_EQ(ElemIndexes(copy), (std::vector<int32_t>{1, 4}));
}

// Bands on the deleted element are freed and higher indexes drop by one. Deleting 2 from {0, 2, 2,
// 5} removes both 2s, keeps 0 and turns 5 into 4. The neighbouring 2s catch a loop that skips an
// entry after removing one. An index no band reaches, such as 7, changes nothing.
TEST(FurnButt, FixAfterElemDeleteFreesAndRenumbers) {
  struct TCase {
    std::vector<int32_t> Before;
    int32_t Deleted;
    std::vector<int32_t> After;
  };
  const TCase cases[] = {
      {{0, 2, 2, 5}, 2, {0, 4}},
      {{1, 2, 3}, 2, {1, 2}},
      {{0, 1}, 7, {0, 1}},
  };
  for (const TCase& c : cases) {
    TFurnButtList list;
    for (int32_t e : c.Before)
      list.Add()->SetElemIndex(e);
    list.FixAfterElemDelete(c.Deleted);
    EXPECT_EQ(ElemIndexes(list), c.After) << c.Deleted;
  }

  // A band freed on its own leaves the list.
  TFurnButtList list;
  TFurnButt* first = list.Add();
  list.Add()->SetElemIndex(3);
  delete first;
  ASSERT_EQ(list.Count(), 1);
  // Searching by element index gives the band itself or null, while searching by a sample band
  // gives a list position or -1.
  EXPECT_EQ(list.FindButt(3), list.Butts(0));
  EXPECT_EQ(list.FindButt(0), nullptr);
  // Removed, the band is the caller's.
  TFurnButt* removed = list.Butts(0);
  list.Remove(removed);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(removed->ButtList(), nullptr);
  delete removed;
}

TEST(FurnButt, FindButtComparesMaterialCutIndexClipAndThickness) {
  TFurnButtList list;
  TFurnButt* held = list.Add();
  held->SetMaterial("Кромка\rK-2");
  held->SetThickness(2);
  struct TCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*Change)(TFurnButt&);
    int32_t Found;
  };
  const TCase cases[] = {
      {"same", [](TFurnButt&) {}, 0},
      {"cut index 0", [](TFurnButt& b) { b.SetCutIndex(0); }, -1},
      {"clipped", [](TFurnButt& b) { b.SetClipPanel(true); }, -1},
      {"other material", [](TFurnButt& b) { b.SetMaterial("Кромка"); }, -1},
      {"0.0009 thicker", [](TFurnButt& b) { b.SetThickness(2.0009); }, 0},
      {"0.001 thicker", [](TFurnButt& b) { b.SetThickness(2.001); }, -1},
      {"other element and width", [](TFurnButt& b) { b.SetElemIndex(5), b.SetWidth(40); }, 0},
  };
  for (const TCase& c : cases) {
    TFurnButt probe;
    // Starting from a full copy of the held band, each case differs just by its own change.
    // Element index and width play no part in the match, and a thickness difference of 0.0009 is
    // still accepted while 0.001 is not.
    probe.Assign(*held);
    c.Change(probe);
    EXPECT_EQ(list.FindButt(probe), c.Found) << c.Name;
  }
}

// A profile's depth takes the place of the band thickness, so the profiled rows hold 3s and the
// plain rows 2s. Clipping a plain band lowers the first four modes by 2. With a profile it lowers
// just fcmPart and fcmPartContour by 3, as the drawing and workpiece offsets are already -3. The
// editor offset stays 0 throughout.
TEST(FurnButt, ContourOffsetByModeProfileAndClip) {
  struct TCase {
    bool Profiled;
    bool Clip;
    // Indexed by the mode's numeric value, so the enum must run from fcmPart = 0 to fcmEditor = 4
    // in this order. A reordered enum would compare the wrong columns.
    double Expected[5]; // fcmPart, fcmDrawing, fcmWorkpiece, fcmPartContour, fcmEditor
  };
  // Profile depth 3, band thickness 2.
  const TCase cases[] = {
      {true, false, {0, -3, -3, 3, 0}},
      {true, true, {-3, -3, -3, 0, 0}},
      {false, false, {2, 0, 0, 2, 0}},
      {false, true, {0, -2, -2, 0, 0}},
  };
  for (const TCase& c : cases) {
    TFurnButt butt;
    butt.SetThickness(2);
    butt.SetClipPanel(c.Clip);
    if (c.Profiled) butt.SetProfile(Profile(-3));
    for (int mode = fcmPart; mode <= fcmEditor; ++mode)
      EXPECT_DOUBLE_EQ(butt.ContourOffset(static_cast<TFurnContourMode>(mode)), c.Expected[mode])
          << "profile " << c.Profiled << " clip " << c.Clip << " mode " << mode;
  }

  // A profile lying at X >= 0 has no depth; an empty one counts as none.
  TFurnButt butt;
  butt.SetThickness(1);
  butt.SetProfile(Profile(0.5));
  EXPECT_EQ(butt.CalcProfileThickness(), 0);
  // Depth 0 still counts as a profile, so the result is 0 and not the band thickness of 1. The
  // empty profile below falls back to that thickness.
  EXPECT_EQ(butt.ContourOffset(fcmPartContour), 0);
  butt.SetProfile(std::make_unique<T2DElemList>());
  EXPECT_EQ(butt.ContourOffset(fcmPartContour), 1);
}

// An untouched plastic writes just its thickness. Material, width, side and texture direction gain
// keys once they are set to other values.
TEST(FurnPlastic, KeysListAndCopies) {
  TFurnPlasticList list(nullptr);
  TFurnPlastic* plastic = list.Add();
  EXPECT_EQ(plastic->MaterialWidth(), -1);
  EXPECT_EQ(plastic->OwnerList(), &list);
  TXBSDoc doc;
  TXBSNode* plain = doc.NodeNew("Plastic");
  plastic->SaveToXBS(plain);
  EXPECT_EQ(KeyNames(plain), (std::vector<std::string>{"Thick"}));

  plastic->SetMaterial("Шпон\rV-1");
  plastic->SetThickness(0.6);
  plastic->SetMaterialWidth(1250);
  plastic->SetSide(fpfBack);
  plastic->SetTextureOrientation(ftoHorizontal);
  TXBSNode* full = doc.NodeNew("Plastic");
  plastic->SaveToXBS(full);
  EXPECT_EQ(KeyNames(full), (std::vector<std::string>{"Mat", "Thick", "MtWidth", "Side", "TexDir"}));

  TFurnPlastic* second = list.Add();
  second->Assign(*plastic);
  EXPECT_EQ(second->Material(), "Шпон\rV-1");
  EXPECT_EQ(second->Side(), fpfBack);
  EXPECT_EQ(second->TextureOrientation(), ftoHorizontal);
  EXPECT_EQ(second->MaterialWidth(), 1250);
  // Changed after the copy so that 1 and 0.6 tell the two entries apart when the order is checked.
  second->SetThickness(1);

  list.ReverseList();
  EXPECT_EQ(list.Plastics(0), second);
  EXPECT_EQ(list.Plastics(1), plastic);

  // Copied through XML, in order.
  TFurnPlasticList copy(nullptr);
  // This entry must be gone after Assign, which is why the count is 2 and not 3.
  copy.Add();
  copy.Assign(list);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Plastics(0)->Thickness(), 1);
  EXPECT_DOUBLE_EQ(copy.Plastics(1)->Thickness(), 0.6);
  EXPECT_EQ(copy.Plastics(1)->Material(), "Шпон\rV-1");

  delete second;
  EXPECT_EQ(list.Count(), 1);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 0);
  // Access past the end raises an error and does not return null, so callers have to check Count
  // first.
  EXPECT_THROW(list.Plastics(0), EListError);
}

} // namespace
} // namespace orv
