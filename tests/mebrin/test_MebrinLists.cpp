/*
 * Exercises the sheet and edge material lists: reading them from the settings file, handing
 * entries out, sorting, searching, copying, saving and choosing. Both lists keep their own section
 * of one file, so saving has to merge with what is on disk at that moment, and a file that could
 * not be read is first copied aside. Each test works in its own folder, with profile previews
 * supplied by a fake. Saved files are examined by a Python script as well as by loading them
 * again, so a mistake shared by writer and reader would not hide.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../support/NotingDialogPresenter.h"
#include "MebrinTestSupport.h"
#include "base/Localization.h"
#include "mebrin/MebrinLists.h"

namespace mebrin {
namespace {

using mebrin::test::PyXml;
using mebrin::test::ReadText;
using mebrin::test::WriteText;

// The fragments folder and previews of the kernel library, faked.
class TFakeFragments {
public:
  // Installs a fixed folder and a preview function that logs each request as path and size, for
  // example "/frw/k.frw 90x36". A path containing "none" has no preview. The function captures
  // this object, so it must be uninstalled before the object dies.
  TFakeFragments() {
    FOld = TListMaterialButt::SetFragments(
        {[] { return std::string("/frw/"); },
         [this](const std::string& file, int32_t w, int32_t h) -> std::unique_ptr<orv::TBmpImage> {
           Asked.push_back(file + " " + std::to_string(w) + "x" + std::to_string(h));
           if (file.find("none") != std::string::npos) return nullptr;
           auto b = std::make_unique<orv::TBmpImage>();
           b->Width = w;
           b->Height = h;
           b->Pixels.assign(static_cast<size_t>(w * h), 0xABCDEF);
           return b;
         }});
  }
  ~TFakeFragments() { TListMaterialButt::SetFragments(std::move(FOld)); }
  std::vector<std::string> Asked;

private:
  TListMaterialButt::TFragments FOld;
};

class MebrinLists : public ::testing::Test {
protected:
  void SetUp() override {
    // The running test's name becomes part of the folder name, so tests do not meet each other's
    // files.
    Dir = orv::test::FreshTestDir(std::string("mebrin-lists-") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
          "/";
  }
  std::string File() const { return Dir + ListFileName; }
  // With read set to false the list starts empty, without even the default sheet material, and
  // ignores an existing file.
  orv::TIntf<TListMaterialFurn> Furn(bool read = true) {
    return orv::MakeIntf<TListMaterialFurn>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), read);
  }
  orv::TIntf<TListMaterialButt> Butt(bool read = true) {
    return orv::MakeIntf<TListMaterialButt>(Dir, "/tex/", "ru", nullptr, TGetMaterialInfo(), read);
  }
  std::string Dir;
  TFakeFragments Fragments;
};

// Built for the corrections made on loading: the active key (9, 9) belongs to no entry, kind 5 is
// unknown, and the second entry has a width that area material does not hand out as well as no
// article.
const char* SheetFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<SettingMaterials><TableMebrinerial><CurrentSettings><ActiveID>9</ActiveID><ActiveGR>9</ActiveGR></CurrentSettings>
<ListMaterial>
<Material><ID>4</ID><ID_GR>2</ID_GR><Name>Фанера</Name><Article>Ф-9</Article><Type>3</Type><Thickness>9</Thickness><Width>1220</Width></Material>
<Material><ID>5</ID><ID_GR>2</ID_GR><Name>МДФ</Name><Type>5</Type><Thickness>19</Thickness><Width>300</Width></Material>
</ListMaterial></TableMebrinerial></SettingMaterials>)";

// The first entry has a kind that is converted, a width of 5E-9 and a profile file it may not use
// as a facing. The second is a profile with an empty file name, the third one with a file.
const char* EdgeFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<SettingMaterials><TableButtMaterial><CurrentSettings><ActiveID>7</ActiveID><ActiveGR>1</ActiveGR>
<Allowance>1.5</Allowance><HasAllowance>Y</HasAllowance><ClipPanel>N</ClipPanel><SingleCut>N</SingleCut></CurrentSettings>
<ListMaterial>
<Material><ID>7</ID><ID_GR>1</ID_GR><Name>Кромка ПВХ</Name><Article>K2</Article><Type>4</Type><Thickness>2</Thickness><Width>0.000000005</Width><IsTape>N</IsTape><Sign>П</Sign><Overhang>0.5</Overhang><ProfileEdge>p.frw</ProfileEdge><GrooveName>Паз 4</GrooveName></Material>
<Material><ID>8</ID><ID_GR>1</ID_GR><Name>Профиль</Name><Type>3</Type><Thickness>18</Thickness><Width>22</Width><ProfileEdge></ProfileEdge></Material>
<Material><ID>9</ID><ID_GR>1</ID_GR><Name>Кант</Name><Type>3</Type><Thickness>18</Thickness><Width>20</Width><ProfileEdge>k.frw</ProfileEdge></Material>
</ListMaterial></TableButtMaterial></SettingMaterials>)";

TEST_F(MebrinLists, ASheetFileGivesItsEntriesTheActiveMaterialAndKeyLookups) {
  WriteText(File(), SheetFile);
  auto list = Furn();
  ASSERT_EQ(list->MtCount(), 2);
  EXPECT_EQ(list->ActiveItem, (TActiveItem{4, 2})) << "no entry is (9, 9): the first becomes active";
  auto active = list->GetActiveMaterial();
  ASSERT_TRUE(active);
  EXPECT_EQ(active->Name(), "Фанера\rФ-9");
  EXPECT_EQ(active->GetThickness(), 9);
  EXPECT_EQ(active->GetWidth(), 1220) << "a linear material keeps its width";
  EXPECT_EQ(list->ListObjectMat[1].TypeMaterial, 2) << "an unknown kind is read as area material";
  // Without an article the name is handed out without a carriage return. The stored width of 300
  // is reported as -1 because the kind was read as area material.
  auto mdf = list->GetMebrinerial(1);
  ASSERT_TRUE(mdf);
  EXPECT_EQ(mdf->Name(), "МДФ");
  EXPECT_EQ(mdf->GetWidth(), -1);
  EXPECT_FALSE(list->GetMebrinerial(2));
  EXPECT_FALSE(list->GetMebrinerial(-1));
  // The empty article is a wildcard only on the asking side: a wrong one, as in the lookup with
  // "Ф-10", finds nothing even though the name matches.
  auto byName = list->GetMebrinerialByName("Фанера");
  ASSERT_TRUE(byName) << "an empty article matches any";
  EXPECT_EQ(byName->Name(), "Фанера\rФ-9");
  EXPECT_FALSE(list->GetMebrinerialByName("мдф")) << "names are compared exactly";
  EXPECT_FALSE(list->GetMebrinerialByName("Фанера\rФ-10"));
  // The host's value object is its own.
  active->SetThickness(1);
  EXPECT_EQ(list->GetActiveMaterial()->GetThickness(), 9);
}

TEST_F(MebrinLists, MissingAndDamagedFilesGiveTheDefaults) {
  // No file, a truncated one and an empty one. The cast gives the null the same type as the
  // strings, without which the braced list has no common element type.
  for (const char* content : {static_cast<const char*>(nullptr), "<SettingMaterials><Table", ""}) {
    std::filesystem::remove(File());
    if (content) WriteText(File(), content);
    orv::test::TNotingPresenter noting;
    auto furn = Furn();
    ASSERT_EQ(furn->MtCount(), 1);
    EXPECT_EQ(furn->ListObjectMat[0].Name, orv::TranslateStr("ДСП бук"));
    EXPECT_EQ(furn->ListObjectMat[0].Thickness, 16);
    // The default sheet material has the key (0, 0) and is active. The edge list has no default
    // entry, and (-1, -1) marks that nothing is active.
    EXPECT_EQ(furn->ActiveItem, (TActiveItem{0, 0}));
    ASSERT_TRUE(furn->GetActiveMaterial());
    EXPECT_EQ(furn->GetActiveMaterial()->GetWidth(), -1);
    auto butt = Butt();
    EXPECT_EQ(butt->MtCount(), 0);
    EXPECT_EQ(butt->ActiveItem, (TActiveItem{-1, -1}));
    EXPECT_FALSE(butt->GetActiveMaterial());
    EXPECT_TRUE(noting.Shown.empty()) << "loading says nothing";
  }
}

TEST_F(MebrinLists, EdgeEntriesAreHandedOutWithTheListsEdgingSettings) {
  WriteText(File(), EdgeFile);
  auto list = Butt();
  ASSERT_EQ(list->MtCount(), 3);
  EXPECT_EQ(list->ListObjectMat[0].TypeMaterial, 2) << "kind 4 is a facing";
  auto facing = list->GetActiveMaterial();
  ASSERT_TRUE(facing);
  EXPECT_EQ(facing->Name(), "Кромка ПВХ\rK2");
  EXPECT_EQ(facing->GetWidth(), -1) << "a width within 1e-8 of 0 is no width";
  EXPECT_EQ(facing->GetAllowance(), 1.5);
  EXPECT_EQ(facing->GetClipPanel(), orv::bcmNotClip);
  EXPECT_FALSE(facing->GetSingleCut());
  EXPECT_FALSE(facing->GetIsTape());
  EXPECT_EQ(facing->GetSign(), "П");
  EXPECT_EQ(facing->GetOverhung(), 0.5);
  // Only the handed-out value is blank. The entry keeps the file name: its preview is still
  // requested, and saving writes it back.
  EXPECT_EQ(facing->GetEdging(), "") << "a facing has no profile even with a file name";
  EXPECT_EQ(facing->GetCutName(), "Паз 4");
  EXPECT_EQ(list->GetButtMaterial(1)->GetEdging(), "") << "a profile without its file";
  EXPECT_EQ(list->GetButtMaterial(1)->GetWidth(), 22);
  EXPECT_EQ(list->GetButtMaterial(2)->GetEdging(), "/frw/k.frw");

  // The edging settings belong to the list, not to its entries, and are applied at the moment an
  // entry is handed out. Changing them affects the next object requested, while Allowance itself
  // still holds 1.5.
  list->HasAllowance = false;
  list->ClipPanel = true;
  list->SingleCut = true;
  auto again = list->GetButtMaterial(0);
  EXPECT_EQ(again->GetAllowance(), 0) << "without HasAllowance the allowance is 0 whatever it holds";
  EXPECT_EQ(again->GetClipPanel(), orv::bcmClip);
  EXPECT_TRUE(again->GetSingleCut());

  // The cross-sections of both entries with a profile file (90 x 36).
  EXPECT_EQ(Fragments.Asked, (std::vector<std::string>{"/frw/p.frw 90x36", "/frw/k.frw 90x36"}));
  // The log held just two requests after several entries were handed out, so previews are made on
  // loading and not per request.
  ASSERT_TRUE(list->ListObjectMat[2].ProfileBmp);
  EXPECT_EQ(list->ListObjectMat[2].ProfileBmp->Width, 90);
  EXPECT_FALSE(list->ListObjectMat[1].ProfileBmp);
}

TEST_F(MebrinLists, AProfileWithoutPreviewHasNoBitmapAndAnEmptyEdgeListNoActiveItem) {
  WriteText(File(), R"(<SettingMaterials><TableButtMaterial><CurrentSettings><ActiveID>3</ActiveID></CurrentSettings>
<ListMaterial/></TableButtMaterial></SettingMaterials>)");
  auto empty = Butt();
  // The stored ActiveID of 3 is dropped because there is no entry it could refer to, nor a first
  // one to fall back on.
  EXPECT_EQ(empty->ActiveItem, (TActiveItem{-1, -1}));
  EXPECT_FALSE(empty->GetActiveMaterial());

  auto list = Butt(false);
  // The reference stays in use below while the entry is changed, and no further entry is added in
  // this list.
  TIntBaseMaterial& m = list->ListObjectMat.Add(1, 1);
  m.TypeMaterial = 3;
  m.Profile_Edge = "none.frw";
  list->LoadBitmapProfile();
  EXPECT_FALSE(m.ProfileBmp);
  // Without the kernel library (the preview raises) no bitmap and no message.
  auto old =
      TListMaterialButt::SetFragments({[] { return std::string(); },
                                       [](const std::string&, int32_t, int32_t) -> std::unique_ptr<orv::TBmpImage> {
                                         throw std::runtime_error("no Korvanel");
                                       }});
  orv::test::TNotingPresenter noting;
  m.Profile_Edge = "x.frw";
  // The exception from the preview function has to end inside this call; a missing bitmap is its
  // only trace.
  list->LoadBitmapProfile();
  EXPECT_FALSE(m.ProfileBmp);
  EXPECT_TRUE(noting.Shown.empty());
  // Puts back the fixture's fake, which in turn restores the original functions when it is
  // destroyed.
  TListMaterialButt::SetFragments(std::move(old));
}

TEST_F(MebrinLists, SavingKeepsTheRootTheOtherSectionsAndWritesEveryValueInOrder) {
  WriteText(File(), EdgeFile);
  // The list is loaded first and the file then replaced, so the save meets contents it has never
  // seen. It has to read the file again, keep the foreign root name and the other section with its
  // attributes, and replace its own section completely: Old and the material with ID 1 must
  // vanish.
  auto list = Butt();
  WriteText(File(), R"(<?xml version="1.0" encoding="UTF-8"?>
<Настройки><PositionTableMebrinerial><State>2</State><Col w="40">x</Col></PositionTableMebrinerial>
<TableButtMaterial><CurrentSettings><Old>1</Old></CurrentSettings><ListMaterial><Material><ID>1</ID></Material></ListMaterial></TableButtMaterial></Настройки>)");
  list->SaveToFile(File());
  const std::string out = PyXml(File(), R"(
print(root.tag)
p = root.find('PositionTableMebrinerial')
print(ET.tostring(p, encoding='unicode'))
s = root.find('TableButtMaterial/CurrentSettings')
print(','.join(c.tag + '=' + (c.text or '') for c in s))
for m in root.findall('TableButtMaterial/ListMaterial/Material'):
    print(','.join(c.tag + '=' + (c.text or '') for c in m)))");
  // Stored values are written, not the handed-out ones: the width appears as 5E-9 although the
  // entry reports -1. Kind 4 was converted on loading and is saved as 2. Elements the source
  // lacked come out with defaults, such as IsTape=Y and Overhang=0, and unset tab entries as -1.
  EXPECT_EQ(out, "Настройки\n"
                 "<PositionTableMebrinerial><State>2</State><Col w=\"40\">x</Col></PositionTableMebrinerial>\n"
                 "ActiveID=7,ActiveGR=1,CurrentTabSet=0,CurrentID_Tab1=-1,CurrentGR_Tab1=-1,CurrentID_Tab2=-1,"
                 "CurrentGR_Tab2=-1,Allowance=1.5,HasAllowance=Y,ClipPanel=N,SingleCut=N\n"
                 "ID=7,ID_GR=1,Name=Кромка ПВХ,Article=K2,Type=2,Thickness=2,Width=5E-9,IsTape=N,Sign=П,Overhang=0.5,"
                 "ProfileEdge=p.frw,GrooveName=Паз 4\n"
                 "ID=8,ID_GR=1,Name=Профиль,Article=,Type=3,Thickness=18,Width=22,IsTape=Y,Sign=,Overhang=0,"
                 "ProfileEdge=,GrooveName=\n"
                 "ID=9,ID_GR=1,Name=Кант,Article=,Type=3,Thickness=18,Width=20,IsTape=Y,Sign=,Overhang=0,"
                 "ProfileEdge=k.frw,GrooveName=\n");

  // And the sheet list beside it: a new file has the default root, and
  // each list leaves the other's section alone.
  std::filesystem::remove(File());
  // The sheet list is saved first and creates the file; the edge list then adds its section behind
  // it. Sheet entries end at Width, without the edging elements.
  auto furn = Furn(false);
  furn->ListObjectMat.Add(3, 1).Name = "ДСП";
  furn->Cur_NoTape = {3, 1};
  furn->CurrentTabSet = 1;
  furn->SaveToFile(File());
  list->SaveToFile(File());
  EXPECT_EQ(PyXml(File(), R"(
print(root.tag, [c.tag for c in root])
m = root.find('TableMebrinerial/ListMaterial/Material')
print(','.join(c.tag + '=' + (c.text or '') for c in m))
print(root.find('TableMebrinerial/CurrentSettings/CurrentID_Tab2').text, root.find('TableMebrinerial/CurrentSettings/CurrentTabSet').text))"),
            "SettingMaterials ['TableMebrinerial', 'TableButtMaterial']\n"
            "ID=3,ID_GR=1,Name=ДСП,Article=,Type=2,Thickness=0,Width=0\n3 1\n");
  // Reading back after the edge list's save shows that the sheet section survived it. The active
  // item was not set before saving, so it becomes the only entry, (3, 1).
  auto back = Furn();
  EXPECT_EQ(back->Cur_NoTape, (TActiveItem{3, 1}));
  EXPECT_EQ(back->CurrentTabSet, 1);
  EXPECT_EQ(back->ActiveItem, (TActiveItem{3, 1}));
}

TEST_F(MebrinLists, ADamagedFileIsKeptOnceBeforeTheFirstSaveOverIt) {
  const std::string damaged = "<SettingMaterials><TableMebrinerial><ListMaterial><Material><ID>4</ID>";
  WriteText(File(), damaged);
  // Loading hides the damage behind the defaults, so a plain save would replace the remains of the
  // user's list with a single default material. The save therefore copies the old bytes to the
  // .bak file first and tells the user where they are.
  auto list = Furn();
  EXPECT_EQ(list->MtCount(), 1) << "the defaults";
  {
    orv::test::TNotingPresenter noting;
    list->SaveToFile(File());
    ASSERT_EQ(noting.Shown.size(), 1u);
    EXPECT_NE(noting.Shown[0].find(File() + ".bak"), std::string::npos) << noting.Shown[0];
  }
  EXPECT_EQ(ReadText(File() + ".bak"), damaged);
  EXPECT_EQ(PyXml(File(), "print(root.tag)"), "SettingMaterials\n");
  {
    orv::test::TNotingPresenter noting;
    list->SaveToFile(File());
    EXPECT_TRUE(noting.Shown.empty()) << "the file is sound now";
  }
  // A later damage does not replace the first copy.
  WriteText(File(), "garbage");
  {
    orv::test::TNotingPresenter noting;
    // The file is damaged again, but a .bak exists already. It is left alone and nothing is
    // reported, so the copy still holds the first damaged text, not "garbage".
    Butt()->SaveToFile(File());
    EXPECT_TRUE(noting.Shown.empty());
  }
  EXPECT_EQ(ReadText(File() + ".bak"), damaged);
  // No temporary files are left beside it.
  int files = 0;
  // Two files are expected, the settings file and its copy; anything more would be left over from
  // writing.
  for (const auto& e : std::filesystem::directory_iterator(Dir))
    files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST_F(MebrinLists, AFileUnreadableWhenLoadedIsKeptEvenWhenItCanBeReadAtSaveTime) {
  // A file that could not be read at load (here: a folder in its place at
  // first, as when locked) still holds the user's lists: it is kept.
  std::filesystem::create_directory(File());
  // The list now holds defaults and has to remember that its reading failed.
  auto list = Furn();
  std::filesystem::remove(File());
  WriteText(File(), SheetFile);
  orv::test::TNotingPresenter noting;
  // At this point the file is well-formed, so checking it only at save time would find no reason
  // for a copy, and the two stored entries would be lost.
  list->SaveToFile(File());
  EXPECT_EQ(noting.Shown.size(), 1u);
  EXPECT_EQ(ReadText(File() + ".bak"), SheetFile);
}

TEST_F(MebrinLists, SortingOrdersEachKindByItsKeyWithOnlyLatinLettersFolded) {
  auto list = Furn(false);
  // Latin and Cyrillic letters in both cases. Folding puts "A" before "b"; the Cyrillic pair stays
  // in code order, where capital "Б" precedes small "а", although the alphabet has them the other
  // way round.
  for (const char* name : {"b", "A", "Б", "а"})
    list->ListObjectMat.Add(0, 0).Name = name;
  auto names = [&] {
    std::vector<std::string> n;
    for (int i = 0; i < list->ListObjectMat.Count(); ++i)
      n.push_back(list->ListObjectMat[i].Name);
    return n;
  };
  list->ListObjectMat.SortIndex = 1;
  list->ListObjectMat.SortByName();
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "b", "Б", "а"}));
  // The sign of SortIndex gives the direction, and -1 yields the exact reverse of the order above.
  list->ListObjectMat.SortIndex = -1;
  list->ListObjectMat.SortByName();
  EXPECT_EQ(names(), (std::vector<std::string>{"а", "Б", "b", "A"}));

  // Kinds are ordered among themselves; the sign orders all.
  auto mixed = Butt(false);
  struct {
    int kind;
    double thick;
    const char* sign;
  } rows[] = {{3, 5, "b"}, {2, 9, "C"}, {3, 1, "a"}, {2, 2, "D"}};
  for (auto& r : rows) {
    TIntBaseMaterial& m = mixed->ListObjectMat.Add(0, 0);
    m.TypeMaterial = r.kind;
    m.Thickness = r.thick;
    m.LabelMaterial = r.sign;
  }
  // Thickness is compared within a kind, so the results are split by kind before checking, and the
  // test does not fix how the two kinds are mixed.
  mixed->ListObjectMat.SortIndex = 1;
  mixed->ListObjectMat.SortByThinkess();
  std::vector<double> facing, profile;
  for (int i = 0; i < 4; ++i)
    (mixed->ListObjectMat[i].IsTypeEdge() ? profile : facing).push_back(mixed->ListObjectMat[i].Thickness);
  EXPECT_EQ(facing, (std::vector<double>{2, 9}));
  EXPECT_EQ(profile, (std::vector<double>{1, 5}));
  // Labels are ordered across both kinds with Latin case folded: plain byte order would give
  // "CDab".
  mixed->ListObjectMat.SortByLabelMaterial();
  std::string signs;
  for (int i = 0; i < 4; ++i)
    signs += mixed->ListObjectMat[i].LabelMaterial;
  EXPECT_EQ(signs, "abCD");
}

TEST_F(MebrinLists, LookupsCopiesAndUpdatesFromTheBase) {
  auto list = Butt(false);
  // This reference is used after two more entries are added, so the list has to keep existing
  // entries at their addresses when it grows.
  TIntBaseMaterial& a = list->ListObjectMat.Add(1, 2);
  a.Name = "X";
  a.Article = "1";
  a.ProfileBmp = std::make_unique<orv::TBmpImage>();
  a.ProfileBmp->Width = 90;
  list->ListObjectMat.Add(1, 3).Name = "X";
  list->ListObjectMat.Add(2, 3).Name = "X";
  TListIntBaseMaterial& l = list->ListObjectMat;
  // Group -1 means any group here and gives the first entry with that ID. ThisMaterial below takes
  // group 0 as its wildcard instead, so the two conventions must not be exchanged.
  EXPECT_EQ(l.FindObjectByID_GR(1, 3), &l[1]);
  EXPECT_EQ(l.FindObjectByID_GR(1, -1), &l[0]);
  EXPECT_EQ(l.FindObjectByName("X", ""), &l[0]) << "the first of equal names";
  EXPECT_EQ(l.FindObjectByName("X", "1"), &l[0]);
  EXPECT_FALSE(l.ExistsObjectByName("X", "2"));
  EXPECT_TRUE(TListIntBaseMaterial::ThisMaterial(l[1], {1, 0}));
  EXPECT_TRUE(TListIntBaseMaterial::ThisMaterial(l[1], {1, 3}));
  EXPECT_FALSE(TListIntBaseMaterial::ThisMaterial(l[1], {1, 2}));

  list->Allowance = 2;
  list->HasAllowance = true;
  list->ActiveItem = {2, 3};
  // The copy carries the list's settings as well as its entries. Each entry gets its own bitmap,
  // as ownership is exclusive and the original drops its bitmap further down.
  auto copy = list->CopyCreation();
  ASSERT_EQ(copy->MtCount(), 3);
  EXPECT_EQ(copy->ActiveItem, (TActiveItem{2, 3}));
  EXPECT_EQ(copy->Allowance, 2);
  ASSERT_TRUE(copy->ListObjectMat[0].ProfileBmp);
  EXPECT_NE(copy->ListObjectMat[0].ProfileBmp.get(), a.ProfileBmp.get()) << "a deep copy";
  EXPECT_EQ(copy->ListObjectMat[0].ProfileBmp->Width, 90);

  TInfoMaterial info;
  info.Thickness = 0.4;
  info.MaxWidth = 19;
  info.MaxHeight = 2800;
  info.OverHang = 1;
  info.Sign = "S";
  info.IsAvailable = false;
  info.ProfileEdge = "e.frw";
  info.GrooveName = "G";
  // Names differ between the two records: MaxWidth becomes Width, MaxHeight becomes Length, Sign
  // becomes LabelMaterial, and IsAvailable is inverted into NoAvailable. The bitmap showed the
  // former profile and is discarded; it is not rebuilt here, although the file name is already the
  // new one.
  a.UpdateParameters(info);
  EXPECT_FALSE(a.ProfileBmp);
  EXPECT_EQ(a.Thickness, 0.4);
  EXPECT_EQ(a.Width, 19);
  EXPECT_EQ(a.Length, 2800);
  EXPECT_EQ(a.LabelMaterial, "S");
  EXPECT_TRUE(a.NoAvailable);
  EXPECT_EQ(a.Profile_Edge, "e.frw");
  EXPECT_EQ(a.GrooveName, "G");
}

TEST_F(MebrinLists, TheSelectOperationsGoThroughTheWindowsAndAnswerNoneWithout) {
  auto furn = Furn(false);
  furn->ListObjectMat.Add(1, 1).Name = "Дуб";
  auto butt = Butt(false);
  butt->ListObjectMat.Add(2, 1).Name = "Кромка";
  // No windows are installed yet, so both calls answer with an empty reference even though each
  // list has an entry.
  EXPECT_FALSE(furn->SelectMaterial(true));
  EXPECT_FALSE(butt->ChooseButtMaterial());
  std::vector<int> modes;
  // A window answers with a name, which the list then looks up among its own entries. An empty
  // name stands for cancelling, and an unknown one gives no material either.
  auto old = SetListWindows({[&](TListMaterialFurn&, TFurnWindowMode m) {
                               modes.push_back(static_cast<int>(m));
                               return std::string(m == TFurnWindowMode::Profile ? "" : "Дуб");
                             },
                             [&](TListMaterialButt&, TButtWindowMode m, bool, TButtWindowParams& p) {
                               p.Allowance = -1;
                               p.ClipPanel = orv::bcmClip;
                               return std::string(m == TButtWindowMode::Choose ? "Нет такой" : "Кромка");
                             }});
  EXPECT_FALSE(furn->SelectProfileMaterial()) << "cancelled";
  ASSERT_TRUE(furn->SelectMaterial(false));
  EXPECT_EQ(furn->SelectMaterial(false)->Name(), "Дуб");
  EXPECT_FALSE(butt->ChooseButtMaterial()) << "no such entry";
  // The edge window fills the parameters in every mode, but they reach the result only outside
  // panel mode. In the second call, with the first argument true, the same window answer yields
  // the list's own clipping setting.
  auto edited = butt->SelectMaterial(false, true);
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->GetAllowance(), -1) << "the window's edit parameters";
  EXPECT_EQ(edited->GetClipPanel(), orv::bcmClip);
  EXPECT_EQ(butt->SelectMaterial(true, true)->GetClipPanel(), orv::bcmNotClip) << "panel mode keeps the list's";
  // The sheet window's function refers to a local vector, so the previous windows have to return
  // before the test ends.
  SetListWindows(std::move(old));
}

} // namespace
} // namespace mebrin
