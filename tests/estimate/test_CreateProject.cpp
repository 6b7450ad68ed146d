#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/NotingDialogPresenter.h"
#include "base/LibManager.h"
#include "estimate/CreateProject.h"
#include "formats/DbfIII.h"
#include "platform/Classes.h"
#include "support/EstimateTestSupport.h"

namespace estimate {
namespace {

namespace fs = std::filesystem;
using test::ReadText;
using test::WriteText;

class TTestPaths : public orv::IPathInterface {
public:
  std::string B3D, BLF, PRK, Raskr;
  void GetPathB3D(std::string& p) override { p = B3D; }
  void GetPathBLF(std::string& p) override { p = BLF; }
  void GetPathPRK(std::string& p) override { p = PRK; }
  void GetPathRaskr(std::string& p) override { p = Raskr; }
  void GetPathOrders(std::string& p) override { p.clear(); }
  void GetPathCMT(std::string& p) override { p.clear(); }
  void GetPathFRW(std::string& p) override { p.clear(); }
  void GetPathTEXTUR(std::string& p) override { p.clear(); }
  void GetPathObrAndZag(std::string& p) override { p.clear(); }
};

struct TEntry {
  const char* Name;
  int32_t Count;
  const char* Sign;
};

class Projects : public ::testing::Test {
protected:
  void SetUp() override {
    Root = orv::test::FreshTestDir("estimate/projects/" +
                                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    for (const char* d : {"models", "libs", "projects", "cut"})
      fs::create_directories(Root + "/" + d);
    Paths.B3D = Root + "/models/";
    Paths.BLF = Root + "/libs/";
    Paths.PRK = Root + "/projects/";
    Paths.Raskr = Root + "/cut/";
  }
  void Model(const std::string& name) { WriteText(Paths.B3D + name, "model"); }
  std::string Project(const std::string& name, const std::vector<TEntry>& entries) {
    TProjectFile p(&Paths);
    for (const TEntry& e : entries) {
      const int32_t i = p.AddItem(e.Name, "", e.Sign);
      p.Items(i)->SetCountFile(e.Count);
    }
    const std::string file = Paths.PRK + name;
    p.SaveToFile(file);
    return file;
  }

  std::string Root;
  TTestPaths Paths;
  orv::test::TNotingPresenter Noting;
};

TEST_F(Projects, NestedProjectsFlattened) {
  Model("Стол.b3d");
  Model("Стул.b3d");
  const std::string p = Project("P.bprj", {{"Стол.b3d", 2, "А"}, {"S.bprj", 3, "Б"}});
  Project("S.bprj", {{"Стол.b3d", 1, "А"}, {"Стул.b3d", 4, "В"}});

  TListProjects list(&Paths);
  ASSERT_TRUE(list.LoadFromFile(p));
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Items(0).FileName, Paths.B3D + "Стол.b3d");
  EXPECT_EQ(list.Items(0).Count, 5);
  EXPECT_EQ(list.Items(0).LabelName, "А");
  EXPECT_EQ(list.Items(1).FileName, Paths.B3D + "Стул.b3d");
  EXPECT_EQ(list.Items(1).Count, 12);
  EXPECT_EQ(list.Items(1).LabelName, "В");

  TProjectFile top(&Paths);
  ASSERT_TRUE(top.LoadFromFile(p));
  EXPECT_EQ(top.ProjectName(), p);
  ASSERT_TRUE(top.CreateListAllFiles(true, "-", false));
  std::vector<std::string> walk;
  for (top.FirstFile(); !top.EofFiles(); top.NextFile())
    walk.push_back(top.CurrentFile()->Name + " " + top.CurrentFile()->Sign + " " +
                   std::to_string(top.CurrentFile()->CountFile()));
  EXPECT_EQ(walk, (std::vector<std::string>{"Стол.b3d А 2", "Стол.b3d Б-А 1", "Стул.b3d Б-В 4"}));
  EXPECT_TRUE(Noting.Shown.empty());
}

TEST_F(Projects, ExpansionFailures) {
  Model("Стол.b3d");
  const std::string p = Project("P.bprj", {{"S.bprj", 1, ""}});
  const std::string s = Project("S.bprj", {{"Стол.b3d", 1, ""}, {"P.bprj", 1, ""}});
  TProjectFile top(&Paths);
  ASSERT_TRUE(top.LoadFromFile(p));
  EXPECT_FALSE(top.CreateListAllFiles(false, "", true));
  ASSERT_EQ(Noting.Shown.size(), 1u);
  EXPECT_EQ(Noting.Shown[0], "Замкнутый цикл проекта\r" + p + " -> \r" + s + " -> \r" + p + " -> \r" + s);

  Noting.Shown.clear();
  const std::string q = Project("Q.bprj", {{"Стол.b3d", 1, ""}, {"T.bprj", 2, ""}});
  const std::string t = Project("T.bprj", {{"Шкаф.b3d", 1, ""}});
  TListProjects list(&Paths);
  EXPECT_FALSE(list.LoadFromFile(q));
  ASSERT_EQ(Noting.Shown.size(), 1u);
  EXPECT_EQ(Noting.Shown[0], "Файл не найден\r" + q + " -> \r" + t + " -> \r" + Paths.B3D + "Шкаф.b3d");
}

TEST_F(Projects, LibraryMemberMustBePresent) {
  {
    orv::ILibraryPtr lib = orv::GetLibManager().CreateLibrary(Paths.BLF + "Кухня.bln");
    lib->CreateDirectory("Верх");
    orv::TMemoryStream ms(std::vector<uint8_t>(10, 1));
    lib->AddFromStream("Верх\\Шкаф.b3d", ms);
    lib->Save();
  }
  for (const char* member : {"Верх\\Шкаф.b3d", "Верх\\Стол.b3d"}) {
    SCOPED_TRACE(member);
    Noting.Shown.clear();
    TProjectFile p(&Paths);
    p.AddItem("Кухня.bln", member, "");
    const bool present = std::string(member) == "Верх\\Шкаф.b3d";
    EXPECT_EQ(p.CreateListAllFiles(false, "", true), present);
    EXPECT_EQ(Noting.Shown.size(), present ? 0u : 1u);
    if (!present)
      EXPECT_EQ(Noting.Shown[0], "Файл не найден\r" + Paths.PRK + " -> \r" + Paths.BLF + "Кухня.bln\\\\" + member);
  }
}

TEST_F(Projects, FilesWrittenAndRead) {
  const std::string file = Paths.PRK + "N.bprj";
  WriteText(file, "<Document><Notes>keep me</Notes><DataProject><ListFiles><File/></ListFiles></DataProject>"
                  "</Document>");
  TProjectFile p(&Paths);
  p.AddItem("Стол.b3d", "", "А");
  p.AddItem("Кухня.bln", "Верх\\Шкаф.b3d", "Б");
  p.Items(1)->SetCountFile(-2);
  p.Items(1)->Note = "примечание";
  p.AddItem("Раскрой.obl", "", "");
  p.AddItem("Другой.bprj", "", "");
  p.SaveToFile(file);
  EXPECT_EQ(p.ProjectName(), file);
  const std::string out = test::PyXml(file, R"(print(root.find('Notes').text)
files = root.find('DataProject').find('ListFiles').findall('File')
for f in files:
    print('|'.join((f.find(k).text or '') for k in ('Type','Name','SubName','Sign','Note','Comment','Count'))))");
  EXPECT_EQ(out, "keep me\n0|Стол.b3d||А|||1\n1|Кухня.bln|Верх\\Шкаф.b3d|Б|примечание||1\n2|Раскрой.obl|||||1\n"
                 "3|Другой.bprj|||||1\n");

  TProjectFile back(&Paths);
  ASSERT_TRUE(back.LoadFromFile(file));
  ASSERT_EQ(back.Count(), 4);
  EXPECT_EQ(back.Items(1)->FileType(), TProjectFileType::pftLibrary);
  EXPECT_EQ(back.Items(1)->FullName(), Paths.BLF + "Кухня.bln\\\\Верх\\Шкаф.b3d");
  EXPECT_EQ(back.FindItem("КУХНЯ.BLN", "верх\\шкаф.b3d"), back.Items(1));
  EXPECT_EQ(back.SateToString(), p.SateToString());

  TProjectFile bad(&Paths);
  EXPECT_FALSE(bad.LoadFromFile(Paths.PRK + "x.txt"));
  EXPECT_FALSE(bad.LoadFromString(""));
  EXPECT_FALSE(bad.LoadFromString("<Document><Other/></Document>"));
  EXPECT_FALSE(bad.LoadFromString("<Document"));
  EXPECT_TRUE(bad.LoadFromString("<Document><DataProject><ListFiles><File><Count>0</Count></File></ListFiles>"
                                 "</DataProject></Document>"));
  ASSERT_EQ(bad.Count(), 1);
  EXPECT_EQ(bad.Items(0)->CountFile(), 1);
}

TEST_F(Projects, OlderDbfList) {
  auto write = [&](const std::string& file, const std::vector<std::pair<std::string, double>>& rows) {
    orv::TDbfIII dbf;
    dbf.AddDescriptor("NameFile", 'C', 200, 0);
    dbf.AddDescriptor("PathBlf", 'C', 100, 0);
    dbf.AddDescriptor("Kol", 'N', 8, 2);
    dbf.AddDescriptor("Obozn", 'C', 20, 0);
    dbf.AddDescriptor("Prim", 'C', 20, 0);
    dbf.AddDescriptor("Komment", 'C', 20, 0);
    for (const auto& [name, kol] : rows) {
      dbf.WriteFieldSym("NameFile", 0, name);
      const int32_t r = dbf.Count();
      dbf.WriteFieldNum("Kol", r, kol);
      dbf.WriteFieldSym("Obozn", r, "Щ-1");
    }
    ASSERT_TRUE(dbf.SaveToFile(file));
  };
  const std::string ok = Root + "/list.dbf";
  write(ok, {{Paths.B3D + "Тумба.b3d", 2.6}, {Paths.B3D + "sub/Полка.b3d", 1}});
  TProjectFile p(&Paths);
  ASSERT_TRUE(p.LoadFromFile(ok));
  ASSERT_EQ(p.Count(), 2);
  EXPECT_EQ(p.Items(0)->Name, "Тумба.b3d");
  EXPECT_EQ(p.Items(0)->CountFile(), 3);
  EXPECT_EQ(p.Items(0)->Sign, "Щ-1");
  EXPECT_EQ(p.Items(1)->Name, "sub/Полка.b3d");
  EXPECT_EQ(p.Items(1)->CountFile(), 1);

  const std::string bad = Root + "/bad.dbf";
  write(bad, {{Paths.B3D + "Тумба.b3d", 1}, {"/elsewhere/a.b3d", 1}, {Paths.B3D + "../../etc/x.b3d", 1}});
  TProjectFile q(&Paths);
  try {
    q.LoadFromFile(bad);
    FAIL() << "no error";
  } catch (const EProjectFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Указанные файлы должны находиться в папке, заданной в настройках программы\r" +
                                         Paths.B3D + "../../etc/x.b3d\r/elsewhere/a.b3d");
  }
  WriteText(Root + "/broken.dbf", "not a table");
  EXPECT_THROW(q.LoadFromFile(Root + "/broken.dbf"), EProjectFileError);
}

TEST(ProjectFolders, ContainsFolderByWholeComponents) {
  const struct {
    const char* folder;
    const char* file;
    bool inside;
    const char* rest;
  } cases[] = {
      {"/m/models/", "/m/models/a.b3d", true, "a.b3d"},
      {"/m/models/", "/m/models/sub/a.b3d", true, "sub/a.b3d"},
      {"/m/models", "/m/models/a.b3d", true, "a.b3d"},
      {"/m/models/", "/m/models2/a.b3d", false, ""},
      {"/m/models/", "/x/m/models/a.b3d", false, ""},
      {"/m/models/", "/m/models/../../etc/x.b3d", false, ""},
      {"/m/models/", "/m/models/./sub/../a.b3d", true, "a.b3d"},
      {"/m/models/", "/m/models/", false, ""},
      {"", "/m/a.b3d", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string name = c.file;
    EXPECT_EQ(TProjectFile::ContainsFolder(c.folder, name), c.inside);
    EXPECT_EQ(name, c.inside ? std::string(c.rest) : std::string(c.file));
  }
}

TEST(CuttingParams, NodeRoundTrip) {
  orv::TNativeXml doc("Root");
  TCuttingParamEstimate p;
  p.Add({"ЛДСП 16", 2.5, 0.1, 12.75, 3, 4, 5});
  p.Add({"МДФ", 1, 0, 0, 0, 0, 1});
  p.SaveToNode(doc.Root());
  EXPECT_EQ(doc.Root().NodeCount(), 2);
  EXPECT_EQ(doc.Root().Nodes(0).Name(), "Parameter");
  TCuttingParamEstimate q;
  q.LoadFromNode(doc.Root());
  ASSERT_EQ(q.Count(), 2);
  EXPECT_EQ(q.Items(0).MaterialName, "ЛДСП 16");
  EXPECT_EQ(q.Items(0).LengthCuts, 12.75);
  EXPECT_EQ(q.Items(1).CountCuts, 1);
}

} // namespace
} // namespace estimate
