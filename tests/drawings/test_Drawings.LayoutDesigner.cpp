/*
 * Tests the layout designer, which edits working copies of the sheet models and previews them with
 * sample pictures. The fixture registers empty drawers under the real class names and points the
 * resource library at a temporary folder; a test writes samples there, adds models to a
 * TDrawingDesigner, shows a sheet, selects an item and presses the editors. Edits stay in the
 * working copies until AssignToModels. Because showing a sheet can rebuild the tree and the
 * preview, tests also check that the current document, the global scale and the source models come
 * through unchanged.
 */
#include "drawings/Drawings.LayoutDesigner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "../base/BaseTestSupport.h"
#include "../doc2d/Doc2DTestSupport.h"
#include "base/Draw2DState.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/Orvel.Resource.h"
#include "formats/NativeXml.h"
#include "platform/FileUtils.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

// The number serves only to make separate types, so that nine class names can each be registered
// with a class of its own. The drawers draw nothing themselves; their contents come from the
// samples.
template <int N> class TStandIn : public TCustomItemDrawer {};

// A metafile that keeps what its canvases drew.
class TRecordingMetafile : public TMetafile2D {
public:
  std::vector<TRecordingCanvas2D::TRecord> Records;
  int32_t Canvases = 0;

  // Canvases is not reset, so it counts canvases over the metafile's whole life, while Records
  // holds only what was drawn since the last Clear.
  void Clear() override {
    TMetafile2D::Clear();
    Records.clear();
  }
  std::unique_ptr<ICanvas2D> CreateCanvas() override {
    ++Canvases;
    return std::make_unique<TCanvas>(*this);
  }
  // Counts every record whose pen has the colour, whatever shape was drawn.
  int32_t LinesOfColor(uint32_t color) const {
    int32_t n = 0;
    for (const auto& r : Records)
      if (r.Pen.Color == color) ++n;
    return n;
  }

private:
  class TCanvas : public TRecordingCanvas2D {
  public:
    explicit TCanvas(TRecordingMetafile& owner) : FOwner(owner) {}
    // Records are handed over only when the canvas is destroyed, so the metafile must outlive it
    // and is complete only afterwards. The plain name Records here means the canvas's own
    // inherited list, not the metafile's.
    ~TCanvas() override { FOwner.Records.insert(FOwner.Records.end(), Records.begin(), Records.end()); }

  private:
    TRecordingMetafile& FOwner;
  };
};

// Turns a whole model into text, so that a single string comparison shows whether anything that is
// saved has changed.
std::string ModelXml(const TAlignViewsModel& m) {
  TNativeXml doc("Model");
  m.SaveTo(doc.Root());
  return doc.WriteToString();
}

class LayoutDesigner : public test::TDoc2DTest {
protected:
  void SetUp() override {
    TDoc2DTest::SetUp();
    RegisterItemDrawerClass<TStandIn<0>>("TShtampDrawer");
    RegisterItemDrawerClass<TStandIn<1>>("TContourDrawers");
    RegisterItemDrawerClass<TStandIn<2>>("TPanelBentViewDrawer");
    RegisterItemDrawerClass<TStandIn<3>>("TTableFGRDrawer");
    RegisterItemDrawerClass<TStandIn<4>>("TTableHolesCoordDrawer");
    RegisterItemDrawerClass<TStandIn<5>>("TCutsViewDrawer");
    RegisterItemDrawerClass<TStandIn<6>>("TTableButtsListDrawer");
    RegisterItemDrawerClass<TStandIn<7>>("TSpecificSheetDrawer");
    RegisterItemDrawerClass<TStandIn<8>>("TTablePlasticsListDrawer");
    // The process id in the name keeps test processes running side by side out of each other's
    // folder. Leftovers under the same name are removed first, because a stale sample would change
    // which items are shown.
    Folder = fs::path(TempFolder()) / ("orv_designer_" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder / DesignerResourceType);
    TOrvelResource::SetFolder(Folder.string());
  }
  void TearDown() override {
    TOrvelResource::SetFolder("");
    fs::remove_all(Folder);
    TDoc2DTest::TearDown();
  }

  // A sample: a rectangle of the size, written at the drawing scale.
  void WriteSample(const char* name, double w, double h, double scale = 1) {
    // The fragment is written under this scale, and reading the sample gives it back: a sample
    // written at 2.5 later yields a preview scale of 2.5. Both guards put the global values back
    // on return.
    TGprGuard<double> keep(Gpr().TekMstb, scale);
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    TOblBufer layer(ScratchLayerNumber);
    NewRect(&layer, TPColor{0, true}, 1, Pnt{0, 0}, Pnt{w, h});
    FragmentInsertionPoint() = {0, 0};
    TRWFiles::WriteFrgToFile(&layer, (Folder / DesignerResourceType / name).string());
    layer.AllClear();
  }
  void WriteAllSamples() {
    // Gives every sample its own size, twice as wide as high: 20 by 10, then 30 by 15, and so on
    // in the order of DesignerSamples.
    double size = 20;
    for (const TDesignerSample& s : DesignerSamples) {
      WriteSample(s.ResName, size, size / 2);
      size += 10;
    }
  }

  TAlignObject& Leaf(TDrawingDesigner& d, int32_t sheet, TAlignObjectType kind) {
    TAlignObject* leaf = d.WorkingCopy(sheet).FindItem(kind);
    // GoogleTest's ASSERT macros work only in functions returning void, so this check cannot stop
    // the function. Callers must ask for a kind that the sheet contains.
    EXPECT_NE(leaf, nullptr);
    return *leaf;
  }
  fs::path Folder;
  TItemDrawerClassesScope FKeepClasses;
  test::TScriptedPresenter Boxes;
};

// ---- the resource library ----

TEST_F(LayoutDesigner, ResourceStreamsOfTheLibraryFolder) {
  WriteSample("resTShtampDrawer", 10, 10);
  // A directory under a sample's name, for the case below where the path exists but is no file.
  fs::create_directories(Folder / DesignerResourceType / "resTCutsViewDrawer");
  const int64_t max = TOrvelResource::MaxResourceSize;
  std::ofstream(Folder / DesignerResourceType / "atLimit").put('x');
  std::ofstream(Folder / DesignerResourceType / "overLimit").put('x');
  // Growing one-byte files sets the sizes around the limit without writing the data: exactly the
  // maximum must still open, one byte more must not.
  fs::resize_file(Folder / DesignerResourceType / "atLimit", uint64_t(max));
  fs::resize_file(Folder / DesignerResourceType / "overLimit", uint64_t(max) + 1);

  std::unique_ptr<TStream> s = TOrvelResource::GetStream("resTShtampDrawer", DesignerResourceType);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), int64_t(fs::file_size(Folder / DesignerResourceType / "resTShtampDrawer")));
  EXPECT_EQ(TOrvelResource::Folder(), Folder.string() + "/");

  struct TCase {
    const char* Name;
    const char* Type;
  };
  // Each of these gives no stream.
  const TCase none[] = {{"", DesignerResourceType},
                        {"resTContourDrawers", DesignerResourceType}, // no such file
                        {"resTCutsViewDrawer", DesignerResourceType}, // a folder
                        {"resTShtampDrawer", "Other"},
                        {"../DrawingDesigner/resTShtampDrawer", DesignerResourceType},
                        {"resTShtampDrawer", ".."},
                        {"overLimit", DesignerResourceType}};
  // A wrong type, or ".." in the name or the type, counts as not found just like an absent file.
  // None of these refusals shows a message, since the library folder itself exists.
  for (const TCase& c : none)
    EXPECT_EQ(TOrvelResource::GetStream(c.Name, c.Type), nullptr) << c.Name << " " << c.Type;
  std::unique_ptr<TStream> big = TOrvelResource::GetStream("atLimit", DesignerResourceType);
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->Size(), max);
  EXPECT_TRUE(Boxes.Shown.empty());
}

TEST_F(LayoutDesigner, AMissingLibraryIsReportedOncePerProcess) {
  // The first failed lookup is remembered. Creating the folder afterwards changes nothing, and
  // neither the second lookup nor the whole designer session below adds another message, so the
  // count at the end is 1.
  TOrvelResource::SetFolder((Folder / "Missing").string());
  EXPECT_EQ(TOrvelResource::GetStream("resTShtampDrawer", DesignerResourceType), nullptr);
  // The folder made afterwards is not looked for again.
  fs::create_directories(Folder / "Missing" / DesignerResourceType);
  EXPECT_EQ(TOrvelResource::GetStream("resTShtampDrawer", DesignerResourceType), nullptr);
  {
    TPanelPage1AlignViews page;
    TDrawingDesigner d;
    d.AddModel(page);
    d.ShowSheet(0);
    // Without samples no item is shown: the sheet alone.
    ASSERT_EQ(d.Tree().size(), 1u);
  }
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].pszContent, "Библиотека Missing не найдена");
}

TEST_F(LayoutDesigner, TheBuiltSamplesAreFragments) {
  TOrvelResource::SetFolder(ORV_DESIGNER_SAMPLES_DIR);
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  for (const TDesignerSample& s : DesignerSamples) {
    std::unique_ptr<TStream> stream = TOrvelResource::GetStream(s.ResName, DesignerResourceType);
    ASSERT_NE(stream, nullptr) << s.ResName;
    TOblBufer layer(ScratchLayerNumber);
    // Starts at 0, so the 1 expected below can only have come from the stream.
    double mm = 0;
    EXPECT_TRUE(TRWFiles::ReadFrgFromStreamMstb(*stream, &layer, mm)) << s.ResName;
    EXPECT_GT(layer.Count(), 0) << s.ResName;
    EXPECT_DOUBLE_EQ(mm, 1) << s.ResName;
    layer.AllClear();
  }
  EXPECT_TRUE(Boxes.Shown.empty());
}

// ---- sheets and editors ----

TEST_F(LayoutDesigner, SheetsTabsAndTheSheetList) {
  WriteAllSamples();
  TAlignModelsPanel models;
  {
    // Two models give two tabs and a sheet list. With the single model further down there is
    // nothing to choose between, and both are hidden.
    TDrawingDesigner d;
    d.AddModels(models);
    EXPECT_EQ(d.SheetCaptions(), (std::vector<std::string>{"Лист 1", "Лист 2"}));
    EXPECT_TRUE(d.TabsVisible());
    EXPECT_TRUE(d.SheetListVisible());
  }
  TPanelPage1AlignViews single;
  TDrawingDesigner d;
  d.AddModel(single);
  EXPECT_EQ(d.SheetCaptions(), (std::vector<std::string>{"Лист 1"}));
  EXPECT_FALSE(d.TabsVisible());
  EXPECT_FALSE(d.SheetListVisible());
  d.ShowSheet(0);
  // Every sample got its picture at no scale of its own.
  for (const TDesignerSample& s : DesignerSamples) {
    const TAlignObject* leaf = d.WorkingCopy(0).FindItem(s.Kind);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->MstbItem(), 0) << s.ResName;
    EXPECT_GT(leaf->Drawer()->DrBufer()->Count(), 0) << s.ResName;
  }
}

TEST_F(LayoutDesigner, TheEditorsFollowTheSelection) {
  WriteAllSamples();
  TAlignModelsPanel models;
  TDrawingDesigner d;
  d.AddModels(models);
  d.ShowSheet(0);
  // The sheet model: nothing to edit.
  EXPECT_EQ(d.LastItem(), d.AlignModel());
  EXPECT_FALSE(d.Controls().EditorsEnabled);
  EXPECT_FALSE(d.Controls().AddGroupEnabled);
  EXPECT_FALSE(d.Controls().DeleteGroupEnabled);
  EXPECT_FALSE(d.Controls().AnchorEnabled[daTop]);
  EXPECT_FALSE(d.Controls().UpEnabled || d.Controls().DownEnabled);

  // The item is bound to the top and centred, so the anchor button shows daTop and the
  // justification djCenter. A top binding leaves only the horizontal choice open, which is why
  // djTop and djBottom are disabled.
  TAlignObject& cuts = Leaf(d, 0, oTCutsViewDrawer);
  ASSERT_EQ(cuts.Align(), alTop);
  ASSERT_EQ(cuts.HorizAlign(), taCenter);
  d.Select(&cuts);
  const TDesignerControls& c = d.Controls();
  EXPECT_TRUE(c.EditorsEnabled);
  EXPECT_EQ(c.Anchor, daTop);
  EXPECT_EQ(c.Justify, djCenter);
  EXPECT_TRUE(c.JustifyEnabled[djLeft] && c.JustifyEnabled[djRight] && c.JustifyEnabled[djCenter]);
  EXPECT_FALSE(c.JustifyEnabled[djTop]);
  EXPECT_FALSE(c.JustifyEnabled[djBottom]);
  EXPECT_EQ(c.SheetEntry, 0);
  EXPECT_TRUE(c.SheetListEnabled);
  // The last of the right-hand tables: up, not down.
  EXPECT_TRUE(c.UpEnabled);
  EXPECT_FALSE(c.DownEnabled);

  // The list counts sheets from 0 and the page index from 1, so entry 1 stores page index 2. It is
  // stored in the working copies of both sheets, as each has its own copy of the item; the item
  // leaves the shown tree, and the sheet model becomes current.
  d.ChooseSheet(1);
  EXPECT_EQ(cuts.PageIndex(), 2);
  EXPECT_EQ(Leaf(d, 1, oTCutsViewDrawer).PageIndex(), 2);
  EXPECT_EQ(d.LastItem(), d.AlignModel());
  // Gone from sheet 1's tree, shown on sheet 2's.
  EXPECT_LT(d.NodeOf(&cuts), 0);
  d.ShowSheet(1);
  EXPECT_GE(d.NodeOf(&Leaf(d, 1, oTCutsViewDrawer)), 0);

  // Elements at page index 0 or below stay where they are: the title
  // block on every sheet, the contour (-1) on the first.
  d.ShowSheet(0);
  d.Select(&Leaf(d, 0, oTShtampDrawer));
  EXPECT_FALSE(d.Controls().SheetListEnabled);
  EXPECT_EQ(d.Controls().SheetEntry, -1);
  d.Select(&Leaf(d, 0, oTContourDrawers));
  EXPECT_FALSE(d.Controls().SheetListEnabled);
  EXPECT_EQ(d.Controls().SheetEntry, 0);
  // A negative index names its sheet by its absolute value: -1 shows entry 0, -2 shows entry 1,
  // and 0 shows none (-1). SetPageIndex changes just one working copy, so the butts table is set
  // separately on each sheet.
  Leaf(d, 0, oTContourDrawers).SetPageIndex(-2);
  Leaf(d, 0, oTTableButtsListDrawer).SetPageIndex(-2);
  d.ShowSheet(1);
  TAlignObject& butts = Leaf(d, 1, oTTableButtsListDrawer);
  butts.SetPageIndex(-2);
  // Shown again because the index was changed behind the designer's back; this brings the tree up
  // to date before the item is selected.
  d.ShowSheet(1);
  d.Select(&butts);
  EXPECT_EQ(d.Controls().SheetEntry, 1);
  EXPECT_FALSE(d.Controls().SheetListEnabled);
  // The list is disabled for this item, and a direct call is ignored as well: the index stays -2.
  d.ChooseSheet(0);
  EXPECT_EQ(butts.PageIndex(), -2);
  // A group shows no sheet.
  d.ShowSheet(0);
  d.Select(&d.AlignModel()->Items(0));
  EXPECT_EQ(d.Controls().SheetEntry, -1);
  EXPECT_FALSE(d.Controls().SheetListEnabled);
}

TEST_F(LayoutDesigner, ApplyingTheEditors) {
  WriteAllSamples();
  TPanelPage1AlignViews page;
  TDrawingDesigner d;
  d.AddModel(page);
  d.ShowSheet(0);
  TAlignObject& table = Leaf(d, 0, oTTableFGRDrawer);

  struct TCase {
    TDesignerAnchor Anchor;
    TDesignerJustify Justify;
    TAlign Align;
    TAlignment Horiz;
    TVerticalAlignment Vert;
  };
  // The justification button overrides the one the binding implies; a
  // button of the other pair leaves that side as the binding set it.
  const TCase cases[] = {
      {daTop, djLeft, alTop, taLeftJustify, taAlignTop},
      {daBottom, djRight, alBottom, taRightJustify, taAlignBottom},
      {daBottom, djCenter, alBottom, taCenter, taVerticalCenter},
      {daLeft, djTop, alLeft, taLeftJustify, taAlignTop},
      {daRight, djBottom, alRight, taRightJustify, taAlignBottom},
      {daRight, djCenter, alRight, taCenter, taVerticalCenter},
      {daClient, djLeft, alClient, taLeftJustify, taVerticalCenter},
  };
  // The binding is pressed first because it sets both alignments. With daBottom the vertical one
  // becomes bottom; djRight then changes only the horizontal one, while djCenter replaces both, so
  // the bottom alignment becomes centre. The item is selected again before each press, so that the
  // press surely applies to it.
  for (const TCase& c : cases) {
    d.Select(&table);
    d.PressAnchor(c.Anchor);
    d.Select(&table);
    d.PressJustify(c.Justify);
    EXPECT_EQ(table.Align(), c.Align) << c.Anchor << " " << c.Justify;
    EXPECT_EQ(table.HorizAlign(), c.Horiz) << c.Anchor << " " << c.Justify;
    EXPECT_EQ(table.VertAlign(), c.Vert) << c.Anchor << " " << c.Justify;
  }

  // The gap: the number typed, 10 for none; Enter applies it.
  const std::pair<const char*, double> gaps[] = {{"12.5", 12.5}, {"7,25", 7.25}, {"", 10}, {"x", 10}, {"0", 0}};
  // A comma is read as a decimal point, so "7,25" gives 7.25. Zero is a valid gap and is not
  // replaced by the default of 10, unlike empty or non-numeric text.
  for (const auto& [text, gap] : gaps) {
    d.Select(&table);
    d.SetGapText(text);
    d.ApplyGap();
    EXPECT_DOUBLE_EQ(d.AlignModel()->ViewsOffset(), gap) << text;
  }
  d.ShowSheet(0);
  EXPECT_EQ(d.Controls().GapText, "0");
  // Showing a sheet shows its gap.
  d.AlignModel()->SetViewsOffset(3);
  d.AlignModel()->Remove(&d.AlignModel()->Items(0));
  d.ShowSheet(0);
  EXPECT_EQ(d.Controls().GapText, "3");
}

// ---- the tree ----

TEST_F(LayoutDesigner, TheTreeHoldsTheShownItems) {
  WriteAllSamples();
  // No picture for the bent-panel view: it and nothing else leaves the tree.
  fs::remove(Folder / DesignerResourceType / "resTPanelBentViewDrawer");
  TPanelPage1AlignViews page;
  TDrawingDesigner d;
  d.AddModel(page);
  d.ShowSheet(0);
  std::vector<std::string> names;
  std::vector<int32_t> parents;
  // The tree is a flat list in depth-first order, in which Parent is the index of the owner's node
  // and -1 marks the sheet. The title block at index 6, for example, has parent 1, the right
  // column, and the three tables before it have parent 2.
  for (const TDesignerNode& n : d.Tree()) {
    names.push_back(n.Name);
    parents.push_back(n.Parent);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Чертеж (Лист 1)", "ГРУППА", "ГРУППА", "Таблица фрагментов отверстий",
                                             "Таблица координат отверстий", "Сечения пазов", "Мебельный штамп",
                                             "ГРУППА", "Чертеж панели", "ГРУППА", "Таблица облицовки кромки",
                                             "Таблица облицовки пластиком", "Таблица операций"}));
  EXPECT_EQ(parents, (std::vector<int32_t>{-1, 0, 1, 2, 2, 2, 1, 0, 7, 7, 9, 9, 9}));
  // A current item that left the tree is none.
  TAlignObject& butts = Leaf(d, 0, oTTableButtsListDrawer);
  d.Select(&butts);
  // Hiding the item does not by itself touch the tree. Applying the gap refreshes it, the item
  // drops out, and the designer must not keep it as the current one.
  butts.SetVisible(false);
  d.SetGapText("10");
  d.ApplyGap();
  EXPECT_EQ(d.LastItem(), nullptr);
  EXPECT_FALSE(d.Controls().EditorsEnabled);
}

TEST_F(LayoutDesigner, DragAndDropRules) {
  WriteAllSamples();
  TPanelPage1AlignViews page;
  TDrawingDesigner d;
  d.AddModel(page);
  d.ShowSheet(0);
  TAlignObjectList& root = *d.AlignModel();
  TAlignObjectList& right = root.Items(0).AsList();    // "Правая колонка"
  TAlignObjectList& tables = right.Items(0).AsList();  // "Правые таблицы"
  TAlignObjectList& drawing = root.Items(1).AsList();  // "Чертеж с таблицами"
  TAlignObjectList& below = drawing.Items(1).AsList(); // "Таблицы под чертежом"
  TAlignObject& stamp = Leaf(d, 0, oTShtampDrawer);

  struct TCase {
    const char* What;
    TCustomAlignObject* Source;
    TCustomAlignObject* Target;
    bool FromThisTree;
    bool Accepted;
  };
  // The current item is what is dragged. Refused are the sheet itself, a drop onto the item, its
  // present owner, anything inside it or a plain element, and a drag from another tree. A group in
  // another branch or further up is accepted.
  const TCase cases[] = {
      {"tables onto their own group", &tables, &right, true, false},
      {"the right column onto its sub-group", &right, &tables, true, false},
      {"the drawing group onto a group two levels down", &root, &below, true, false},
      {"the sheet onto a group", &root, &right, true, false},
      {"a group onto itself", &below, &below, true, false},
      {"onto an element", &tables, &stamp, true, false},
      {"from elsewhere", &stamp, &below, false, false},
      {"the title block under the drawing", &stamp, &below, true, true},
      {"the right tables into the drawing group", &tables, &drawing, true, true},
      {"a group onto the sheet", &below, &root, true, true},
  };
  for (const TCase& c : cases) {
    d.Select(c.Source);
    EXPECT_EQ(d.DragOver(c.Target, c.FromThisTree), c.Accepted) << c.What;
  }
  // The drawing group holds "below": dragging "drawing" onto "below" fails.
  d.Select(&drawing);
  // Drop applies the same rules as DragOver, so a refused drop returns false and leaves the
  // structure as it was.
  EXPECT_FALSE(d.DragOver(&below));
  EXPECT_FALSE(d.Drop(&below));
  EXPECT_EQ(root.IndexOf(&drawing), 1);

  d.Select(&stamp);
  // The element is moved, not copied: the same object is now last in the new group, so references
  // to it stay valid, and it remains current.
  EXPECT_TRUE(d.Drop(&below));
  EXPECT_EQ(below.IndexOf(&stamp), below.Count() - 1);
  EXPECT_LT(right.IndexOf(&stamp), 0);
  EXPECT_EQ(d.Tree()[size_t(d.NodeOf(&stamp))].Parent, d.NodeOf(&below));
  EXPECT_EQ(d.LastItem(), &stamp);
}

TEST_F(LayoutDesigner, GroupsAndOrder) {
  WriteAllSamples();
  TPanelPage1AlignViews page;
  TDrawingDesigner d;
  d.AddModel(page);
  d.ShowSheet(0);
  TAlignObjectList& right = d.AlignModel()->Items(0).AsList();
  TAlignObjectList& tables = right.Items(0).AsList();

  // A group that still holds items is kept, and the user is told so in a message. Deleting an
  // empty group or selecting an element shows no further message, so the count stays at 1.
  d.Select(&tables);
  d.DeleteGroup();
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].pszContent, "Нельзя удалить группу с элементами");
  EXPECT_EQ(right.IndexOf(&tables), 0);

  // A new group joins the owner of the current item and becomes current.
  TAlignObject& holes = Leaf(d, 0, oTTableHolesCoordDrawer);
  d.Select(&holes);
  d.AddGroup();
  ASSERT_EQ(tables.Count(), 4);
  TCustomAlignObject* added = &tables.Items(3);
  EXPECT_TRUE(added->List());
  EXPECT_EQ(d.LastItem(), added);
  EXPECT_GE(d.NodeOf(added), 0);
  EXPECT_TRUE(d.Controls().UpEnabled);
  EXPECT_FALSE(d.Controls().DownEnabled);
  // An empty group goes; its owner becomes current.
  d.DeleteGroup();
  EXPECT_EQ(tables.Count(), 3);
  EXPECT_EQ(d.LastItem(), &tables);
  EXPECT_EQ(Boxes.Shown.size(), 1u);
  // Deleting an element does nothing.
  d.Select(&holes);
  d.DeleteGroup();
  EXPECT_EQ(tables.IndexOf(&holes), 1);

  // Up and down exchange with the neighbour; the ends disable them.
  d.Select(&holes);
  // Starting from index 1 of 3, one step up reaches 0, where another has no effect. Two steps down
  // then reach 2, the last place.
  d.MoveUp();
  EXPECT_EQ(tables.IndexOf(&holes), 0);
  EXPECT_EQ(d.LastItem(), &holes);
  EXPECT_FALSE(d.Controls().UpEnabled);
  EXPECT_TRUE(d.Controls().DownEnabled);
  d.MoveUp();
  EXPECT_EQ(tables.IndexOf(&holes), 0);
  d.MoveDown();
  d.MoveDown();
  EXPECT_EQ(tables.IndexOf(&holes), 2);
  EXPECT_FALSE(d.Controls().DownEnabled);
}

// ---- state, reset and the preview ----

TEST_F(LayoutDesigner, TheDrawingScaleAndTheCurrentDocumentOutliveNothing) {
  WriteAllSamples();
  // A scale of 2.5 differs both from the other samples and from the global scale of 4 set below,
  // so a value that leaked from the preview would be noticed.
  WriteSample("resTSpecificSheetDrawer", 60, 30, 2.5);
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  auto current = std::make_unique<TOblOkn>("Открытый", 4);
  // Constructing a document makes it the current one. The rest of the test relies on this, as it
  // checks that the designer puts this pointer back.
  ASSERT_EQ(Gpr().TekOkn, current.get());
  Draw2D().Scale = 4;
  TAlignModelsPanel models;
  const std::string before1 = ModelXml(models.Page1()), before2 = ModelXml(models.Page2());
  {
    // Declared before the designer and so destroyed after it, because the designer draws into this
    // target through a pointer.
    TRecordingMetafile wmf;
    TDrawingDesigner d;
    d.SetPreviewTarget(&wmf);
    d.AddModels(models);
    // The last sample read gave its scale to the preview only.
    EXPECT_DOUBLE_EQ(d.PreviewScale(), 2.5);
    EXPECT_DOUBLE_EQ(Draw2D().Scale, 4);
    d.ShowSheet(0);
    EXPECT_GT(wmf.Canvases, 0);
    EXPECT_GT(wmf.Width(), 0);
    EXPECT_EQ(Gpr().TekOkn, current.get());
    EXPECT_DOUBLE_EQ(Draw2D().Scale, 4);
    // Edits, then "Сбросить", then no OK.
    d.Select(&Leaf(d, 0, oTCutsViewDrawer));
    d.ChooseSheet(1);
    d.Select(&Leaf(d, 0, oTTableFGRDrawer));
    d.PressAnchor(daLeft);
    d.Reset();
    d.ShowSheet(1);
    d.Select(&Leaf(d, 1, oTTableFGRDrawer));
    // The last edit is left unassigned when the designer goes out of scope. Without AssignToModels
    // the models must still serialise to the same XML as before.
    d.PressAnchor(daBottom);
  }
  EXPECT_DOUBLE_EQ(Draw2D().Scale, 4);
  EXPECT_EQ(Gpr().TekOkn, current.get());
  EXPECT_EQ(ModelXml(models.Page1()), before1);
  EXPECT_EQ(ModelXml(models.Page2()), before2);

  // Without a current document none is current afterwards.
  current.reset();
  Draw2D().Scale = 1;
  {
    TRecordingMetafile wmf;
    TDrawingDesigner d;
    d.SetPreviewTarget(&wmf);
    d.AddModels(models);
    d.ShowSheet(0);
    EXPECT_EQ(Gpr().TekOkn, nullptr);
    EXPECT_DOUBLE_EQ(Draw2D().Scale, 1);
  }
  EXPECT_DOUBLE_EQ(Draw2D().Scale, 1);
}

TEST_F(LayoutDesigner, OkAssignsTheWorkingCopiesInOrder) {
  WriteAllSamples();
  TAlignModelsPanel models;
  {
    TDrawingDesigner d;
    d.AddModels(models);
    d.ShowSheet(0);
    d.Select(&Leaf(d, 0, oTCutsViewDrawer));
    // Choosing a sheet reaches both working copies, so both models end with page index 2. The
    // binding and the gap belong to the shown sheet: page 1 gets alLeft and 15, while page 2 keeps
    // alRight and 10.
    d.ChooseSheet(1);
    d.Select(&Leaf(d, 0, oTTableFGRDrawer));
    d.PressAnchor(daLeft);
    d.SetGapText("15");
    d.ApplyGap();
    d.AssignToModels();
  }
  EXPECT_EQ(models.Page1().FindItem(oTCutsViewDrawer)->PageIndex(), 2);
  EXPECT_EQ(models.Page2().FindItem(oTCutsViewDrawer)->PageIndex(), 2);
  EXPECT_EQ(models.Page1().FindItem(oTTableFGRDrawer)->Align(), alLeft);
  EXPECT_EQ(models.Page2().FindItem(oTTableFGRDrawer)->Align(), alRight);
  EXPECT_DOUBLE_EQ(models.Page1().ViewsOffset(), 15);
  EXPECT_DOUBLE_EQ(models.Page2().ViewsOffset(), 10);
  // The working copies have their frames switched on and preview drawers attached. Neither may
  // pass into the models, which go on being used after the designer is gone.
  EXPECT_FALSE(models.Page1().DrawGabarits());
  // The models kept no preview drawer.
  EXPECT_EQ(models.Page1().FindItem(oTCutsViewDrawer)->Drawer(), nullptr);
}

TEST_F(LayoutDesigner, ResetGivesTheDefaultsAndPassesTheSheets) {
  WriteAllSamples();
  TAlignModelsPanel models;
  TDrawingDesigner d;
  d.AddModels(models);
  d.ShowSheet(1);
  TAlignObject& cuts2 = Leaf(d, 1, oTCutsViewDrawer);
  // Set on sheet 2's copy alone, so that its return to 1 shows that Reset, called while sheet 1 is
  // shown, also passes page indices to the other sheets.
  cuts2.SetPageIndex(2);
  d.ShowSheet(0);
  TAlignObjectList& right = d.AlignModel()->Items(0).AsList();
  d.Select(&right);
  d.PressAnchor(daLeft);
  d.SetGapText("33");
  d.ApplyGap();
  d.Reset();
  EXPECT_EQ(d.Controls().GapText, "10");
  EXPECT_EQ(d.LastItem(), d.AlignModel());
  // Read through AlignModel again and not through "right", since Reset may put other items in
  // place of those held before.
  EXPECT_EQ(d.AlignModel()->Items(0).Align(), alRight);
  EXPECT_DOUBLE_EQ(d.AlignModel()->ViewsOffset(), 10);
  // Sheet 2 takes the defaults' sheets; the pictures are there again.
  EXPECT_EQ(cuts2.PageIndex(), 1);
  EXPECT_GT(Leaf(d, 0, oTCutsViewDrawer).Drawer()->DrBufer()->Count(), 0);
  EXPECT_EQ(Leaf(d, 0, oTCutsViewDrawer).MstbItem(), 0);
  EXPECT_GT(d.Tree().size(), 10u);
}

TEST_F(LayoutDesigner, ThePreviewMarksTheCurrentItem) {
  WriteAllSamples();
  TPanelPage1AlignViews page;
  TRecordingMetafile wmf;
  TDrawingDesigner d;
  d.SetPreviewTarget(&wmf);
  int32_t previews = 0;
  d.OnPreview = [&] { ++previews; };
  d.AddModel(page);
  d.ShowSheet(0);
  // Adding the model draws nothing yet; ShowSheet makes the first preview and each Select one
  // more, so the counter goes 1, 2.
  EXPECT_EQ(previews, 1);
  // With the sheet model itself current, something is already marked in the current colour. The
  // count is taken now because the next preview replaces the records.
  const int32_t rootRed = wmf.LinesOfColor(DesignerCurrentColor);
  d.Select(&Leaf(d, 0, oTCutsViewDrawer));
  EXPECT_EQ(previews, 2);
  const int32_t leafRed = wmf.LinesOfColor(DesignerCurrentColor);
  EXPECT_GT(leafRed, 0);
  EXPECT_GT(rootRed, 0);
  // The frames of the groups and the sheet are drawn in their colours.
  EXPECT_GT(wmf.LinesOfColor(0xFFFF00), 0);
  EXPECT_TRUE(d.AlignModel()->DrawGabarits());
  // The model without any shown item empties the picture.
  d.AlignModel()->Clear();
  // With no items left there is nothing to lay out, and the target is emptied. A width of 0 shows
  // that the earlier picture was not left standing.
  d.ShowSheet(0);
  EXPECT_EQ(wmf.Width(), 0);
}

// A metafile whose canvas cannot be made.
class TFailingMetafile : public TMetafile2D {
public:
  std::unique_ptr<ICanvas2D> CreateCanvas() override { throw EInvalidOperation("no canvas"); }
};

TEST_F(LayoutDesigner, AFailedPreviewPutsTheDocumentAndScaleBack) {
  WriteAllSamples();
  // The samples are at 1 and 5 and the global scale is 2, so whichever sample scale the preview
  // takes, failing to put the old one back would show.
  WriteSample("resTShtampDrawer", 185, 55, 5);
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  auto current = std::make_unique<TOblOkn>("Открытый", 2);
  Draw2D().Scale = 2;
  TPanelPage1AlignViews page;
  TDrawingDesigner d;
  d.AddModel(page);
  d.ShowSheet(0);
  TFailingMetafile failing;
  // The exception must reach the caller, but only after the current document and scale are
  // restored. NeRisovat was already true before the call, so it has to be true afterwards and not
  // simply cleared.
  EXPECT_THROW(d.DrawPreview(failing), Exception);
  EXPECT_EQ(Gpr().TekOkn, current.get());
  EXPECT_DOUBLE_EQ(Draw2D().Scale, 2);
  EXPECT_TRUE(Gpr().NeRisovat);
}

} // namespace
} // namespace orv
