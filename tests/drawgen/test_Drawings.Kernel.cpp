#include "drawgen/Drawings.Kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "../doc2d/Child2DTestSupport.h"
#include "../view3d/ChildTestHost.h"
#include "base/LibManager.h"
#include "doc2d/RWFiles.h"
#include "doc2d/SheetWindows.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/TypebufOkn.h"
#include "drawgen/Drawings.MainForm.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "formats/XBSFormat.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnButt.h"
#include "furniture/FurnPanel.h"
#include "geometry/Geometry3D.IO.h"
#include "geometry/Geometry3D.Matrix.h"
#include "kernel/CSG_Operations.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// A model of panels, with the process-wide drawing settings reset around
// each test.
class DrawingObjects : public ::testing::Test {
protected:
  // The settings object outlives a test, so the two switches that change which objects are
  // collected are put to a known value on both sides.
  void SetUp() override {
    TCreateDrawingsParams* p = DrawingsParams();
    p->MakeForSelected = false;
    p->ActiveSet()->AddHiddenObjects = false;
  }
  void TearDown() override {
    TCreateDrawingsParams* p = DrawingsParams();
    p->MakeForSelected = false;
    p->ActiveSet()->AddHiddenObjects = false;
  }
  // Panels made with the same arguments are equal parts, which is what the counting tests need.
  // Size, thickness, material and position are set before Build; the owner keeps the panel and the
  // pointer is borrowed.
  TFurnPanel* Panel(T3DObjectList* owner, const std::string& pos, const std::string& material = "ЛДСП", double w = 600,
                    double h = 400) {
    TFurnPanel* p = TFurnPanel::CreateOwned(owner);
    p->MakeRectangleContour(w, h);
    p->SetThickness(16);
    p->SetMaterialName(material);
    p->SetArtPos(pos);
    p->Build();
    return p;
  }
  // Returns the shown positions in list order, so comparisons cover the sorting too.
  static std::vector<std::string> Positions(const TDrawingObjects& list) {
    std::vector<std::string> out;
    for (const auto& d : list)
      out.push_back(d->Position());
    return out;
  }

  TDesigner3D ds;
};

// Whole numbers are padded to three digits with the sign kept outside: "-5" gives "-005", while
// "+3" loses its plus. Longer numbers stay as they are, and text that is not purely a number, even
// " 3" with its blank, comes back unchanged.
TEST(DrawingCalc, ArticlePositionsOfWholeNumbersHaveThreeDigits) {
  const std::pair<const char*, const char*> cases[] = {
      {"7", "007"}, {"12", "012"}, {"1234", "1234"}, {"-5", "-005"}, {"", ""},
      {"3a", "3a"}, {" 3", " 3"},  {"+3", "003"},    {"Б-2", "Б-2"},
  };
  for (const auto& [text, shown] : cases)
    EXPECT_EQ(TDrawingCalc::FormatArtPos(text), shown) << text;
}

// The walk goes into the layer and the block but not into the assembly, and neither the fastener
// nor the limits object yields a drawing.
TEST_F(DrawingObjects, EqualPositionsAreOneDrawingAndAssembliesAreNotEntered) {
  TLayer3D* layer = TLayer3D::CreateOwned(ds.Model());
  TFurnPanel* a = Panel(layer, "12");
  TFurnPanel* b = Panel(layer, "12");
  TFurnBlock* block = TFurnBlock::CreateOwned(ds.Model());
  TFurnPanel* c = Panel(block, "3");
  TFurnAsm* assembly = TFurnAsm::CreateOwned(ds.Model());
  Panel(assembly, "3");
  TFastener::CreateOwned(ds.Model());
  TModelLimits::CreateOwned(ds.Model());

  TDrawingObjects all;
  all.AddObjects(ds.Model());
  // 003 stands first although the layer with 12 was created earlier, so the list is ordered by
  // position and not by creation.
  ASSERT_EQ(Positions(all), (std::vector<std::string>{"003", "012"}));
  EXPECT_EQ(all[0]->Obj(), c);
  EXPECT_EQ(all[0]->Count(), 1);
  EXPECT_EQ(all[1]->Count(), 2);
  // The entry links both panels that were merged into it, in model order.
  EXPECT_EQ(all[1]->LinkObjects().Items(), (TList3D::TItems{a, b}));
  EXPECT_EQ(all[1]->DrawingObjType(), dotDrawing);
  EXPECT_EQ(all[1]->ReplaceType(), rwtReplace);

  // Only the selected: C alone, counted with D over the whole model.
  DrawingsParams()->MakeForSelected = true;
  c->SetSelected(true);
  TDrawingObjects selected;
  selected.AddObjects(ds.Model());
  ASSERT_EQ(Positions(selected), (std::vector<std::string>{"003"}));
  // The count takes in the panel inside the assembly, which the first list left out, while the
  // links hold just the selected panel.
  EXPECT_EQ(selected[0]->Count(), 2);
  EXPECT_EQ(selected[0]->LinkObjects().Items(), (TList3D::TItems{c}));
}

TEST_F(DrawingObjects, ClonesStandForTheirOriginalsAndCsgOperationsStayApart) {
  TFurnPanel* panel = Panel(ds.Model(), "5");
  T3DObjectClone* clone = T3DObjectClone::CreateOwned(ds.Model());
  // The clone has no part data of its own here; it adds one to the count of its original and links
  // the original a second time.
  clone->SetOriginal(panel);
  TCSGOperation* csg = TCSGOperation::CreateOwned(ds.Model());
  // Same position as the panel, yet it must form an entry of its own.
  csg->SetArtPos("5");

  TDrawingObjects list;
  list.AddObjects(ds.Model());
  ASSERT_EQ(list.Count(), 2);
  // Both entries show position 5, so their order is not assumed and the panel's entry is found by
  // its object.
  const TDrawingObj* drawn = list[0]->Obj() == panel ? list[0] : list[1];
  EXPECT_EQ(drawn->Count(), 2);
  EXPECT_EQ(drawn->LinkObjects().Items(), (TList3D::TItems{panel, panel}));
  EXPECT_EQ((list[0]->Obj() == csg) + (list[1]->Obj() == csg), 1);

  // A hidden clone is left out unless hidden objects are drawn.
  clone->SetVisible(false);
  TDrawingObjects without;
  without.AddObjects(ds.Model());
  // If the position found the CSG body, the expression would be 0 and the check would fail; it
  // therefore tests the lookup and the count together.
  EXPECT_EQ(without.ObjectByArtPos("5")->Obj() == panel ? without.ObjectByArtPos("5")->Count() : 0, 1);
  DrawingsParams()->ActiveSet()->AddHiddenObjects = true;
  TDrawingObjects with;
  with.AddObjects(ds.Model());
  // Searched by object, since two entries answer to position 5.
  int32_t panelCount = 0;
  for (const auto& d : with)
    if (d->Obj() == panel) panelCount = d->Count();
  EXPECT_EQ(panelCount, 2);
}

TEST_F(DrawingObjects, TheRecordHoldsOnlyWhatDiffersFromItsDefaults) {
  // A fixed UID makes the stored ObjUID predictable.
  TFurnPanel* door = TFurnPanel::CreateOwnedID(ds.Model(), 31);
  door->MakeRectangleContour(600, 400);
  door->SetThickness(16);
  door->SetName("Дверь");
  door->SetMaterialName("ЛДСП");
  door->Translate(100, 200, 0);
  door->Build();
  TDrawingObjects list;
  list.AddObjects(ds.Model());
  ASSERT_EQ(list.Count(), 1);
  TDrawingObj& d = *list[0];

  TXBSDoc doc("DrawingInfo");
  d.SaveTo(&doc);
  EXPECT_EQ(doc.ReadInteger("DrawingObjType"), 1);
  EXPECT_EQ(doc.ReadInteger("Count"), 1);
  EXPECT_EQ(doc.ReadString("ObjName"), "Дверь");
  EXPECT_EQ(doc.ReadInteger("ObjUID"), 31);
  // No window and no position were set, so both nodes are left out of the record; a reader has to
  // take a missing node as the default.
  EXPECT_EQ(doc.FindNode("ChildUID"), nullptr);
  EXPECT_EQ(doc.FindNode("ObjArtPos"), nullptr);
  ASSERT_NE(doc.FindNode("Obj"), nullptr);
  ASSERT_NE(doc.FindNode("Holes"), nullptr);
  const TXBSNode* matrix = doc.FindNode("GlobalMatrix");
  ASSERT_NE(matrix, nullptr);
  // Sixteen doubles of 8 bytes make 128. The shift sits in values 12 to 14, which gives 100, 200
  // and 0 for the translation above.
  ASSERT_EQ(matrix->DataSize(), 128);
  double values[16];
  std::memcpy(values, matrix->Data().data(), sizeof values);
  EXPECT_EQ(values[12], 100);
  EXPECT_EQ(values[13], 200);
  EXPECT_EQ(values[14], 0);
  // An object compared with the record just written from it must count as unchanged, and Compare
  // also stores its verdict for IsChanged.
  EXPECT_TRUE(d.Compare(&doc));
  EXPECT_FALSE(d.IsChanged());

  // A record without object: window, kind, count and holes only.
  TDrawingObj sheet(nullptr);
  sheet.SetDrawingObjType(dotSpecific);
  TXBSDoc bare("DrawingInfo");
  sheet.SaveTo(&bare);
  std::vector<std::string> names;
  for (int32_t i = 0; i < bare.Count(); ++i)
    names.push_back(bare.Nodes(i)->Name());
  // The names are compared as a sequence, so the order of the nodes is fixed by this as well.
  EXPECT_EQ(names, (std::vector<std::string>{"DrawingObjType", "Count", "Holes"}));
}

TEST_F(DrawingObjects, CompareRunsItsTestsInOrderAndRefusesDamagedRecords) {
  TFurnPanel* door = Panel(ds.Model(), "");
  door->SetName("Дверь");
  TDrawingObjects list;
  list.AddObjects(ds.Model());
  TDrawingObj& d = *list[0];
  // Makes equal holes, so that later differences come from their number alone.
  auto hole = [&] {
    auto h = std::make_unique<TDrilledHole>(door, nullptr);
    h->SetRadius(4);
    h->SetDepth(10);
    return h;
  };
  d.HoleList().Add(hole());
  d.HoleList().Add(hole());
  TXBSDoc doc("DrawingInfo");
  d.SaveTo(&doc);
  // Added after saving: the record keeps two holes while the object now has three.
  d.HoleList().Add(hole());
  EXPECT_FALSE(d.Compare(&doc)); // two stored holes against three
  EXPECT_TRUE(d.IsChanged());
  // The stored object is made unreadable on purpose. A plain false instead of an exception shows
  // that the count was compared before it was read.
  doc.FindNode("Obj")->NodesClear();
  doc.FindNode("Obj")->WriteString("garbage", "x");
  EXPECT_FALSE(d.Compare(&doc)); // the hole count fails before the object is read

  TXBSDoc fresh("DrawingInfo");
  d.SaveTo(&fresh);
  EXPECT_TRUE(d.Compare(&fresh));
  // The names differ in the case of the first letter only, which is enough to make it another
  // object.
  fresh.OverwriteString("ObjName", "дверь");
  EXPECT_FALSE(d.Compare(&fresh));
  TXBSDoc other("DrawingInfo");
  d.SaveTo(&other);
  other.OverwriteInteger("ObjUID", door->UID() + 1);
  EXPECT_FALSE(d.Compare(&other));
  TXBSDoc noUID("DrawingInfo");
  d.SaveTo(&noUID);
  // Renaming the node makes the UID missing from the record, and a missing UID counts as a
  // difference too.
  noUID.FindNode("ObjUID")->SetName("Else");
  EXPECT_FALSE(d.Compare(&noUID));

  // Moved: the same part; reshaped: another.
  TDrawingObj plain(door);
  TXBSDoc shape("DrawingInfo");
  plain.SaveTo(&shape);
  door->Translate(0, 0, 500);
  EXPECT_TRUE(plain.Compare(&shape));
  // The height goes from 400 to 450. The panel is rebuilt before it is compared, as the comparison
  // concerns the finished shape.
  door->MakeRectangleContour(600, 450);
  door->Build();
  EXPECT_FALSE(plain.Compare(&shape));
  EXPECT_TRUE(plain.IsChanged());

  // A damaged stored object is a read error, not a crash.
  TXBSDoc damaged("DrawingInfo");
  d.SaveTo(&damaged);
  TXBSNode* obj = damaged.FindNode("Obj");
  obj->NodesClear();
  // Name, UID and holes of this record still agree, so Compare gets as far as reading the object
  // and meets a class number it does not know.
  obj->WriteInteger("ClassID", 99999);
  EXPECT_THROW(d.Compare(&damaged), Exception);
}

TEST_F(DrawingObjects, WorkingCopiesOfPanelsAreMadeInPlaceAndFreed) {
  TFurnPanel* panel = Panel(ds.Model(), "1");
  panel->Translate(10, 20, 30);
  TDrawingObj d(panel);
  // Obj() now leads to the copy, while OriginalObj() and ObjUID() keep naming the model's panel,
  // so records stay tied to the model.
  d.MakeCopy();
  ASSERT_NE(d.Obj(), panel);
  EXPECT_EQ(d.OriginalObj(), panel);
  EXPECT_EQ(d.ObjUID(), panel->UID());
  ASSERT_NE(dynamic_cast<TFurnPanel*>(d.Obj()), nullptr);
  EXPECT_EQ(static_cast<TFurnPanel*>(d.Obj())->ForDrawing(), fcmDrawing);
  const TMatrix4 placed = d.Obj()->GlobalMatrix(), at = panel->GlobalMatrix();
  // Compared without tolerance: the copy takes over the placement and does not recompute it.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(placed.M[i][j], at.M[i][j]) << i << j;
  EXPECT_EQ(d.Obj()->Owner(), nullptr); // not part of the model
  // After this Obj() is the model's panel again, and a pointer taken to the copy before is no
  // longer valid.
  d.DeleteCopy();
  EXPECT_EQ(d.Obj(), panel);
  EXPECT_EQ(d.OriginalObj(), panel);

  TCSGOperation* csg = TCSGOperation::CreateOwned(ds.Model());
  TDrawingObj other(csg);
  other.MakeCopy(); // only panels get one
  EXPECT_EQ(other.Obj(), csg);
}

TEST_F(DrawingObjects, MaterialsOfTheModelInTheOrderTheyAppear) {
  // The expected order follows one panel through before the next: its board, its facing, then its
  // sheet edge. The tape edge is left out.
  TFurnPanel* panel = Panel(ds.Model(), "1", "ЛДСП");
  panel->Plastics()->Add()->SetMaterial("HPL");
  TFurnButt* sheet = panel->Butts()->Add();
  sheet->SetButtType(fbtSheet);
  sheet->SetMaterial("Шпон");
  TFurnButt* tape = panel->Butts()->Add();
  tape->SetButtType(fbtTape);
  tape->SetMaterial("ПВХ");
  TFurnPanel* glass = Panel(ds.Model(), "2", "Стекло");
  // A hidden panel still contributes its material, whereas the panel inside the assembly does not.
  glass->SetVisible(false);
  TFurnAsm* assembly = TFurnAsm::CreateOwned(ds.Model());
  Panel(assembly, "3", "МДФ");

  TDrawingMaterialList materials;
  materials.AddMaterials(ds.Model());
  std::vector<std::string> names;
  for (const auto& m : materials.MaterialList())
    names.push_back(m->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"ЛДСП", "HPL", "Шпон", "Стекло"}));
  EXPECT_TRUE(materials.MaterialList()[0]->Drawing);
  EXPECT_TRUE(materials.MaterialList()[0]->Specific);
  EXPECT_EQ(materials.SelectedMaterialList().Count(), 0);

  TDrawingObj d(panel);
  EXPECT_TRUE(d.IsMakeDrawing(materials));
  // Switching off the drawing flag of the panel's own material stops its drawing, with no change
  // to the object.
  materials.MaterialList().FindMat("ЛДСП")->Drawing = false;
  EXPECT_FALSE(d.IsMakeDrawing(materials));
  // This panel was made after the list was filled, so its material is not in it, and an unlisted
  // material means no drawing.
  TDrawingObj unknown(Panel(ds.Model(), "9", "Камень"));
  EXPECT_FALSE(unknown.IsMakeDrawing(materials));

  // The selected list takes the flags; a change there goes back.
  glass->SetSelected(true);
  TDrawingMaterialList both;
  both.AddMaterials(ds.Model());
  // Changed in the full list before the switch, so that the selected list can be seen to take the
  // flag over.
  both.AllMaterialList().FindMat("Стекло")->Specific = false;
  both.SetOnlySelected(true);
  ASSERT_EQ(both.MaterialList().Count(), 1);
  EXPECT_FALSE(both.MaterialList()[0]->Specific);
  both.MaterialList()[0]->Drawing = false;
  // Switching back carries the Drawing flag just changed in the selected list into the full one.
  both.SetOnlySelected(false);
  EXPECT_FALSE(both.MaterialList().FindMat("Стекло")->Drawing);
}

// The stored list is D, Z, B. Of these D and B lead in stored order with their flags, Z is dropped
// because the model no longer has it, and A and C follow with both flags on.
TEST(DrawingMaterials, StoredFlagsComeFirstNewMaterialsLastAndGoneOnesAreDropped) {
  TMaterials current;
  for (const char* name : {"A", "B", "C", "D"})
    current.AddName(name);
  TMaterials stored;
  stored.Add(std::make_unique<TDrawingMaterial>("D"))->Drawing = false;
  stored.Items(0)->Specific = false;
  stored.AddName("Z");
  stored.Add(std::make_unique<TDrawingMaterial>("B"))->Specific = false;
  TXBSDoc doc("Materials");
  stored.SaveTo(&doc);
  ASSERT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc.Nodes(0)->Name(), "");

  current.LoadFrom(&doc);
  std::vector<std::string> names;
  for (const auto& m : current)
    names.push_back(m->Name + (m->Drawing ? "Y" : "N") + (m->Specific ? "Y" : "N"));
  EXPECT_EQ(names, (std::vector<std::string>{"DNN", "BYN", "AYY", "CYY"}));
  EXPECT_EQ(current.SpecificCount(), 2);

  // A stored flag that does not read: the error, and the list as it was.
  TXBSDoc damaged("Materials");
  // The first entry is valid and the second is not. Had the list been changed entry by entry, A
  // would now lead; D in front shows that nothing was applied before the error.
  damaged.NodeNew()->WriteString("Name", "A");
  TXBSNode* bad = damaged.NodeNew();
  bad->WriteString("Name", "Q");
  bad->WriteString("Drawing", "abc");
  EXPECT_THROW(current.LoadFrom(&damaged), Exception);
  ASSERT_EQ(current.Count(), 4);
  EXPECT_EQ(current[0]->Name, "D");

  TXBSDoc empty("Materials");
  current.LoadFrom(&empty); // nothing stored: unchanged
  EXPECT_EQ(current.Count(), 4);
  current.SortList();
  EXPECT_EQ(current[0]->Name, "A");
}

// The seeds of the drawing-record fuzz target, written when
// ORV_WRITE_FUZZ_SEEDS names a folder: the records of a panel, of a CSG body
// and of a sheet without object (each with stored material flags).
TEST_F(DrawingObjects, WriteFuzzSeedsWhenAsked) {
  const char* folder = std::getenv("ORV_WRITE_FUZZ_SEEDS");
  if (!folder) GTEST_SKIP() << "ORV_WRITE_FUZZ_SEEDS not set";
  TFurnPanel* door = TFurnPanel::CreateOwnedID(ds.Model(), 31);
  door->MakeRectangleContour(600, 400);
  door->SetThickness(16);
  door->SetName("Дверь");
  door->SetMaterialName("ЛДСП");
  door->Build();
  TCSGOperation* csg = TCSGOperation::CreateOwned(ds.Model());
  csg->SetName("Вырез");
  TDrawingObj panelObj(door), csgObj(csg), sheet(nullptr);
  auto hole = std::make_unique<TDrilledHole>(door, nullptr);
  hole->SetRadius(4);
  hole->SetDepth(12);
  panelObj.HoleList().Add(std::move(hole));
  TMaterials materials;
  materials.AddName("ЛДСП");
  materials.Add(std::make_unique<TDrawingMaterial>("МДФ"))->Drawing = false;
  const std::pair<const char*, TDrawingObj*> seeds[] = {{"panel", &panelObj}, {"csg", &csgObj}, {"sheet", &sheet}};
  for (const auto& [name, obj] : seeds) {
    TXBSDoc doc("DrawingInfo");
    obj->SaveTo(&doc);
    // The material flags go into the same record as a further node, so one seed exercises both
    // readers.
    materials.SaveTo(doc.NodeNew("Materials"));
    doc.SaveToFile((fs::path(folder) / name).string());
  }
}

// ---------------------------------------------------------------------------
// Drawing windows

// A document window of the host with a sheet window's logic, over a
// recording paint box.
class TTestSheet : public TCustomChild, public test::TTestChildSite {
public:
  // Core is given the address of Box, which is declared ahead of it and so is built earlier and
  // destroyed later.
  explicit TTestSheet(IMainForm* host) : TCustomChild(host), Core(this, &Box) {}
  void MakeAutosave() override {}
  bool SaveToFile(bool, const std::string&) override { return true; }
  void InsertFragment() override {}
  // These three forward to TCustomChild, so that the site interface and the window answer with the
  // same values.
  int32_t UID() const override { return TCustomChild::UID(); }
  std::string Caption() const override { return TCustomChild::Caption(); }
  void SetCaption(const std::string& value) override { TCustomChild::SetCaption(value); }

  TRecordingPaintBox2D Box{400, 300};
  TChild2D Core;
};

// Walks a copy of the window list, so later changes to the host's list do not disturb it. It
// starts before the first window, hence MoveNext has to succeed before Current is used. The
// destructor counts up the host's Freed, which shows whether callers release it.
class TEnumerator : public IChildEnumerator {
public:
  TEnumerator(std::vector<TCustomChild*> windows, int32_t& freed) : FWindows(std::move(windows)), FFreed(freed) {}
  ~TEnumerator() override { ++FFreed; }
  bool MoveNext() override { return ++FAt < static_cast<int32_t>(FWindows.size()); }
  TCustomChild* Current() const override { return FWindows[size_t(FAt)]; }

private:
  std::vector<TCustomChild*> FWindows;
  int32_t FAt = -1;
  int32_t& FFreed;
};

// Records calls as text, the drawing ones with a leading number, so a test can compare the order
// and arguments of calls in one list.
class TDrawingsHost : public test::TRecordingHost, public IMainFormDrawings {
public:
  std::unique_ptr<IChildEnumerator> ChildWindows() override { return std::make_unique<TEnumerator>(Children, Freed); }
  void RunProgram(const std::string& program, const std::string& fileName, int32_t flags) override {
    Calls.push_back("10 " + program + " " + fileName + " " + std::to_string(flags));
  }
  void DrawingRunStarted() override { Calls.push_back("30"); }
  void DrawingRunEnding() override { Calls.push_back("31"); }
  void DrawingRunEnded() override { Calls.push_back("32"); }
  // Answers with an empty interface, the case of a host that has nothing to offer under that id.
  TIntf<IOrvUnknown> QueryHostInterface(const std::string& iid) override {
    Calls.push_back("0 " + iid);
    return {};
  }
  int32_t Freed = 0;
};

class DrawingWindows : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    SetMainFormIntf(&Host);
    // The maker notes its windows in Made, as CreateWindow hands none back to the test. The former
    // maker is kept for TearDown.
    FOldMaker = SetSheetWindowMaker([this](IMainForm* host) {
      TTestSheet* w = TCustomChild::Create<TTestSheet>(host);
      Made.push_back(w);
      return TSheetWindow{w, &w->Core};
    });
  }
  // The windows are freed while the host they were created with is still registered; the maker and
  // the main form are put back after that.
  void TearDown() override {
    for (TTestSheet* w : Made)
      w->Free();
    SetSheetWindowMaker(FOldMaker);
    SetMainFormIntf(nullptr);
    TDoc2DTest::TearDown();
  }
  // A negative child or obj leaves its node out of the record, which is how a window without that
  // link is imitated.
  TTestSheet* Window(int32_t child, int32_t obj, int32_t type) {
    TTestSheet* w = TCustomChild::Create<TTestSheet>(&Host);
    Made.push_back(w);
    if (child >= 0) w->DrawingInfo().WriteInteger("ChildUID", child);
    if (obj >= 0) w->DrawingInfo().WriteInteger("ObjUID", obj);
    w->DrawingInfo().WriteInteger("DrawingObjType", type);
    return w;
  }

  TDrawingsHost Host;
  std::vector<TTestSheet*> Made;

private:
  TSheetWindowMaker FOldMaker;
};

// A drawing that draws one line at the scale it sets, and may fail after.
class TLineDrawing : public TCustomDrawing2DForm {
public:
  using TCustomDrawing2DForm::TCustomDrawing2DForm;
  void MakeDrawing() override {
    // Scale and line come before the failure, so a throwing run leaves both a changed setting to
    // put back and an element to look for.
    Gpr().TekMstb = 0.25;
    NewLin(Gpr().TablSloev[Gpr().TekSloy], TPColor{}, 1, 0, 0, 0, LIN{0, 0, 100, 0});
    if (Fail) throw std::runtime_error("drawing failed");
  }
  bool Fail = false;
};

int32_t Lines(TOblOkn& doc) {
  return doc.CountElems()[1]; // kind 1: lines
}

TEST_F(DrawingWindows, ANewWindowShowsACopyWithItsRecordUnderACleanCaption) {
  TDesigner3D ds;
  TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
  panel->SetName("Ящик");
  TDrawingObj obj(panel);
  obj.SetDrawingObjType(dotDrawing);
  TLineDrawing drawing(&obj);
  drawing.DrawAction();
  drawing.CreateWindow("Ящик \"Б\" <1>|2");
  ASSERT_EQ(Made.size(), 1u);
  TTestSheet* w = Made[0];
  EXPECT_EQ(drawing.Window(), w);
  // Quotes, angle brackets and the bar each become one underscore, so the neighbouring > and |
  // give two in a row.
  EXPECT_EQ(w->Caption(), "Ящик _Б_ _1__2");
  EXPECT_EQ(w->DrawingInfo().ReadInteger("ObjUID"), panel->UID());
  EXPECT_EQ(w->DrawingInfo().ReadString("ObjName"), "Ящик");
  EXPECT_EQ(Lines(*w->Core.OknObl()), 1);
  EXPECT_TRUE(Host.Called("ChildActivated " + std::to_string(w->UID())));

  // Without drawing object the window has no record.
  TLineDrawing sheet(nullptr);
  sheet.CreateWindow("Лист: 1?");
  ASSERT_EQ(Made.size(), 2u);
  EXPECT_EQ(Made[1]->Caption(), "Лист_ 1_");
  // Without a record the lookups answer -1 and dotNone instead of failing.
  EXPECT_EQ(TDrawingForms::GetChildModelID(Made[1]), -1);
  EXPECT_EQ(TDrawingForms::GetChildDrawingObjType(Made[1]), dotNone);
}

TEST_F(DrawingWindows, FreeingTheFormKeepsTheWindowsDocumentCurrent) {
  auto drawing = std::make_unique<TLineDrawing>(nullptr);
  drawing->CreateWindow("Лист");
  TOblOkn* shown = Made[0]->Core.OknObl();
  // The window's document is made current before the form goes, so the check shows that the form's
  // destructor leaves it alone.
  shown->Activate();
  drawing.reset();
  EXPECT_EQ(Gpr().TekOkn, shown);
}

TEST_F(DrawingWindows, AFailedDrawingPutsTheEngineBackAndDrawsOnlyIntoItsDocument) {
  TOblOkn* before = Gpr().TekOkn;
  Gpr().NeRisovat = false;
  Gpr().TekMstb = 1;
  TLineDrawing drawing(nullptr);
  drawing.Fail = true;
  // Set again after the form is built, so the checks below judge DrawAction and not the
  // constructor.
  Gpr().TekOkn = before;
  EXPECT_THROW(drawing.DrawAction(), std::runtime_error);
  EXPECT_FALSE(Gpr().NeRisovat);
  EXPECT_EQ(Gpr().TekMstb, 1);
  EXPECT_EQ(Gpr().TekOkn, before);
  // The line drawn before the failure stays in the form's own document; the document that was
  // current before receives nothing.
  EXPECT_EQ(Lines(*drawing.OblOkn()), 1);
  if (before) EXPECT_EQ(Lines(*before), 0);
}

TEST_F(DrawingWindows, LibraryEntriesAreReplacedAndReadBack) {
  // The process number in the name keeps test runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("drawgen-lib-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    ILibraryPtr lib = GetLibManager().CreateLibrary((dir / "draw.bln").string());
    lib->CreateDirectory("Кухня");
    lib->SetActivePath("Кухня\\");
    TLineDrawing first(nullptr);
    first.DrawAction();
    first.SaveToLibrary(*lib, "Ящик \"Б\" <1>|2");
    TLineDrawing second(nullptr);
    second.DrawAction();
    // DrawAction adds to the document and does not empty it, so the second drawing has two lines.
    // Reading back 2 thus proves that the second save replaced the first.
    second.DrawAction(); // two lines now
    second.SaveToLibrary(*lib, "Ящик \"Б\" <1>|2");
    std::vector<std::string> files;
    lib->GetFiles("Кухня\\", files);
    EXPECT_EQ(files.size(), 1u);
    const std::string entry = "Кухня\\Ящик _Б_ _1__2.ldw";
    ASSERT_TRUE(lib->FileExists(entry));
    std::unique_ptr<TLibStream> stream = lib->GetFileStream(entry, 0);
    TOblOkn back("", 1);
    ASSERT_TRUE(TRWFiles::ReadLDWFromStream(*stream, &back));
    EXPECT_EQ(Lines(back), 2);
    EXPECT_TRUE(lib->IsChanged()); // written in memory, not saved

    // A sheet file, written with the drawing's document current meanwhile.
    TOblOkn* current = Gpr().TekOkn;
    second.SaveToFile((dir / "sheet.ldw").string());
    EXPECT_EQ(Gpr().TekOkn, current);
    TOblOkn file("", 1);
    ASSERT_TRUE(TRWFiles::ReadLDWFromFile((dir / "sheet.ldw").string(), &file));
    EXPECT_EQ(Lines(file), 2);
    current = Gpr().TekOkn; // the document just read
    // The folder does not exist, so writing fails, and the current document has to be restored on
    // that path as well.
    EXPECT_THROW(second.SaveToFile((dir / "missing" / "sheet.ldw").string()), Exception);
    EXPECT_EQ(Gpr().TekOkn, current);
  }
  // Reached after the inner scope has released the library and its stream, so their files are no
  // longer in use.
  fs::remove_all(dir);
}

TEST_F(DrawingWindows, WindowsOfAModelAreFoundThroughTheHostAndMovedByObject) {
  TTestSheet* w1 = Window(7, 11, dotDrawing);
  Window(-1, -1, dotNone); // a 3D window of the host: no record
  TTestSheet* w3 = Window(7, -1, dotAssembly);
  Window(9, 11, dotDrawing);
  TTestSheet* w5 = Window(7, 11, dotDrawing);

  std::vector<TCustomChild*> found;
  // Keeps the host's window order. The window of model 9 and the one without a record are passed
  // over.
  TDrawingForms::GetChildListByModelID(found, 7);
  EXPECT_EQ(found, (std::vector<TCustomChild*>{w1, w3, w5}));
  EXPECT_EQ(Host.Freed, 1);
  std::vector<TCustomChild*> none;
  // The window without a record answers -1, so -2 matches none of them.
  TDrawingForms::GetChildListByModelID(none, -2);
  EXPECT_TRUE(none.empty());

  std::vector<TCustomChild*> ofObject;
  // Moves matching windows from the first list to the second: w1 and w5 go over and w3 remains.
  // The window of model 9 shows the same object but was not in the first list, so it is not picked
  // up.
  TDrawingForms::GetChildListByObjUID(found, ofObject, 11);
  EXPECT_EQ(ofObject, (std::vector<TCustomChild*>{w1, w5}));
  EXPECT_EQ(found, (std::vector<TCustomChild*>{w3}));
  std::vector<TCustomChild*> assemblies;
  TDrawingForms::GetChildListByDrawingType(found, assemblies, dotAssembly);
  EXPECT_EQ(assemblies, (std::vector<TCustomChild*>{w3}));
  EXPECT_TRUE(found.empty());

  // The side interface's calls reach the host.
  IMainFormDrawings* side = DrawingsHost(MainFormIntf());
  ASSERT_NE(side, nullptr);
  side->DrawingRunStarted();
  side->RunProgram("Druvok8", "/tmp/spec.ldw", 0);
  side->DrawingRunEnding();
  side->DrawingRunEnded();
  EXPECT_FALSE(side->QueryHostInterface(IID_IOrvelEstimateInterface));
  MainFormIntf()->OpenFile("/tmp/lib.bln", true);
  const std::vector<std::string> calls = Host.Take();
  // Earlier steps may have left calls in the record as well, so just the last six are compared, in
  // the order made above.
  const std::vector<std::string> tail(calls.end() - 6, calls.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{"30", "10 Druvok8 /tmp/spec.ldw 0", "31", "32",
                                      std::string("0 ") + IID_IOrvelEstimateInterface, "OpenFile /tmp/lib.bln 1"}));
  // A main form that lacks the side interface gives nullptr, so callers have to test the result
  // before using it.
  test::TRecordingHost plain;
  EXPECT_EQ(DrawingsHost(&plain), nullptr);
}

} // namespace
} // namespace orv
