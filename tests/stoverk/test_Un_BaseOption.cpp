/*
 * Tests the connection options by driving a TBaseOption through its setters, its XML settings file
 * and a faked kernel library, and comparing what its getters return. The file tests write raw XML
 * or let the object save it, then check the result by loading it again and by having Python parse
 * it. The prompt, the folder provider, the library resolver and the shared BaseOption() object
 * outlive a single test, so a test that changes one keeps the old value and puts it back at its
 * end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/FileTestSupport.h"
#include "base/OrvUtils.h"
#include "platform/UserFolders.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_MainDM.h"

namespace stoverk {
namespace {

using orv::test::FreshTestDir;
using orv::test::RunCommand;

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, because the iterator of a failed stream equals the end iterator.
std::string ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& file, const std::string& text) {
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file can be read as soon as the function returns.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// The file as an outside XML reader sees it: each element of the root as
// "name" with its children as "name=value", one per line.
std::string PythonView(const std::string& file) {
  // The script lies beside the file under test and is removed after the run, so the test folder
  // holds just the settings file again.
  const std::string script = file + ".py";
  WriteAll(script, "import sys, xml.etree.ElementTree as E\n"
                   "root = E.parse(sys.argv[1]).getroot()\n"
                   "print(root.tag)\n"
                   "for e in root:\n"
                   "    print(e.tag)\n"
                   "    for c in e:\n"
                   "        print(' ' + c.tag + '=' + (c.text or ''))\n");
  // Errors of Python join the output, so a file it can't parse shows its message in the failed
  // comparison. The paths stand in single quotes and must not contain one themselves.
  std::string out = RunCommand("python3 '" + script + "' '" + file + "' 2>&1");
  std::filesystem::remove(script);
  return out;
}

TEST(BaseOption, ConnectionStringsAndDisplayPaths) {
  TBaseOption o;
  o.SetServerName("fb-host");
  o.SetBaseName("/srv/bases/Mebel.fdb");
  // No port was set, so the default 14357 is joined to the server with a slash. The display path
  // leaves the port out.
  EXPECT_EQ(o.GetDBNameForConnect(), "fb-host/14357:/srv/bases/Mebel.fdb");
  EXPECT_EQ(o.GetPathBase(), "fb-host:/srv/bases/Mebel.fdb");
  EXPECT_EQ(o.ConnectTarget().Server, "fb-host/14357");
  EXPECT_EQ(o.ConnectTarget().FileName, "/srv/bases/Mebel.fdb");
  // A port set later takes effect in both forms at once: "fb-host/14357" becomes "fb-host/3051".
  o.SetServerPort(3051);
  EXPECT_EQ(o.GetDBNameForConnect(), "fb-host/3051:/srv/bases/Mebel.fdb");
  EXPECT_EQ(o.ConnectTarget().Server, "fb-host/3051");

  TBaseOption s;
  s.SetServerName("srv");
  s.SetBaseName("D:\\DB\\M.FDB");
  // An alias replaces the file name in the display path only. The connection still needs the real
  // path, so GetDBNameForConnect ignores "MAIN".
  s.SetAlias("MAIN");
  EXPECT_EQ(s.GetDBNameForConnect(), "srv/14357:D:\\DB\\M.FDB");
  EXPECT_EQ(s.GetPathBase(), "srv:MAIN");

  // "localhost" is a server like any other: it goes through the server.
  TBaseOption h;
  h.SetServerName("localhost");
  h.SetBaseName("/b/m.fdb");
  EXPECT_EQ(h.ConnectTarget().Server, "localhost/14357");

  // No server: the embedded engine on the plain path; the text keeps the
  // "localhost" form for messages.
  TBaseOption l;
  l.SetBaseName("/home/u/m.fdb");
  l.SetAlias("LOCAL");
  EXPECT_EQ(l.GetPathBase(), "LOCAL");
  EXPECT_EQ(l.GetDBNameForConnect(), "localhost/14357:/home/u/m.fdb");
  // An empty Server is what selects the embedded engine here, while the text form one line above
  // still names localhost.
  EXPECT_EQ(l.ConnectTarget().Server, "");
  EXPECT_EQ(l.ConnectTarget().FileName, "/home/u/m.fdb");
}

TEST(BaseOption, DefaultsAndLogout) {
  TBaseOption o;
  EXPECT_EQ(o.LibraryName(), "fbclient.dll");
  EXPECT_EQ(o.IDUserApp(), -1);
  EXPECT_TRUE(o.VisiblePassword());
  EXPECT_TRUE(o.FirstStartDLL());
  EXPECT_EQ(o.ServerPort(), 14357);
  EXPECT_EQ(o.AdminUser(), "SYSDBA");
  EXPECT_EQ(o.AdminPassword(), "");

  o.SetIDUserApp(3);
  o.SetVisiblePassword(false);
  o.SetLoginToken("t");
  EXPECT_FALSE(o.FirstStartDLL());
  // Setting user 0 through the setter is a logout: it drops the token and turns the password
  // prompt on again. Loading a stored 0 together with a token is not, as the cases of the settings
  // file show.
  o.SetIDUserApp(0);
  EXPECT_TRUE(o.VisiblePassword());
  EXPECT_TRUE(o.FirstStartDLL());
  EXPECT_EQ(o.LoginToken(), "");
}

TEST(BaseOption, ServerLoginsStayInMemoryPerServerAndAreAskedOnce) {
  TBaseOption o;
  // The login is filed under the server's name, so it can be given before that server is selected.
  // Switching to "srv2" finds no entry and falls back to SYSDBA with an empty password.
  o.SetServerLogin("srv1", "ORV", "secret");
  o.SetServerName("srv1");
  EXPECT_EQ(o.AdminUser(), "ORV");
  EXPECT_EQ(o.AdminPassword(), "secret");
  o.SetServerName("srv2");
  EXPECT_EQ(o.AdminUser(), "SYSDBA");
  EXPECT_EQ(o.AdminPassword(), "");

  int asked = 0;
  // The prompt is static and therefore shared by every TBaseOption. This one holds references to
  // locals of the test, so the old one has to be back before the test returns.
  auto old = TBaseOption::SetServerLoginPrompt(
      [&](const std::string& server, TServerLoginKind kind, std::string& user, std::string& pw) {
        EXPECT_EQ(kind, TServerLoginKind::Connect);
        ++asked;
        EXPECT_EQ(server, "srv2");
        EXPECT_EQ(user, "SYSDBA"); // proposed
        pw = "given";
        return true;
      });
  // The first call runs the prompt and keeps "given" for srv2. The second finds that server
  // already asked, returns false and leaves the counter at 1.
  EXPECT_TRUE(o.AskServerLogin("srv2"));
  EXPECT_EQ(o.AdminPassword(), "given");
  EXPECT_FALSE(o.AskServerLogin("srv2"));
  EXPECT_EQ(asked, 1);
  TBaseOption::SetServerLoginPrompt(old);
}

TEST(BaseOption, ReadsTheSettingsFileWithItsDefaults) {
  const std::string dir = FreshTestDir("stoverk/options-read");
  const std::string file = dir + "/BaseSettings.xml";
  // User and Visible are the values expected after loading Xml, not values found in it.
  struct TCase {
    const char* Xml;
    int32_t User;
    bool Visible;
  };
  // "N" for VisiblePassword counts only together with a valid user and a token. Text such as "abc"
  // and a number beyond 32 bits such as 99999999999 both read as -1, which brings the prompt back.
  // Broken or empty XML ends in the same defaults without an exception.
  const TCase cases[] = {
      {"<Settings><Base_Connect><IDUser>abc</IDUser><VisiblePassword>N</VisiblePassword>"
       "<LoginToken>t</LoginToken></Base_Connect></Settings>",
       -1, true},
      {"<Settings><Base_Connect><IDUser>-1</IDUser><VisiblePassword>N</VisiblePassword>"
       "<LoginToken>t</LoginToken></Base_Connect></Settings>",
       -1, true},
      {"<Settings><Base_Connect><IDUser>0</IDUser><VisiblePassword>N</VisiblePassword>"
       "<LoginToken>t</LoginToken></Base_Connect></Settings>",
       0, false},
      {"<Settings><Base_Connect><IDUser>3</IDUser><VisiblePassword>N</VisiblePassword>"
       "<LoginToken>t</LoginToken></Base_Connect></Settings>",
       3, false},
      // A stored user without the token of a login is no login: an edited
      // "IDUser" never skips the password.
      {"<Settings><Base_Connect><IDUser>1</IDUser><VisiblePassword>N</VisiblePassword></Base_Connect></Settings>", 1,
       true},
      {"<Settings><Base_Connect><IDUser>99999999999</IDUser></Base_Connect></Settings>", -1, true},
      {"<Settings><Base_Connect></Base_Connect></Settings>", -1, true},
      {"<Settings/>", -1, true},
      {"not xml at all <", -1, true},
      {"", -1, true},
  };
  for (const TCase& c : cases) {
    WriteAll(file, c.Xml);
    // A new object for each case, so no value of the previous file can pass for one that was read.
    TBaseOption o;
    o.LoadFromFile(file);
    EXPECT_EQ(o.IDUserApp(), c.User) << c.Xml;
    EXPECT_EQ(o.VisiblePassword(), c.Visible) << c.Xml;
  }
  // A missing file resets a filled object to the defaults.
  TBaseOption o;
  o.SetServerName("x");
  o.SetBaseName("y");
  o.SetAlias("z");
  o.SetIDUserApp(5);
  o.LoadFromFile(dir + "/none.xml");
  EXPECT_EQ(o.ServerName(), "");
  EXPECT_EQ(o.BaseName(), "");
  EXPECT_EQ(o.Alias(), "");
  EXPECT_EQ(o.IDUserApp(), -1);
  EXPECT_TRUE(o.VisiblePassword());
}

TEST(BaseOption, SavesBaseConnectInOrderKeepsTheOtherElementsAndNoPassword) {
  const std::string dir = FreshTestDir("stoverk/options-save");
  const std::string file = dir + "/BaseSettings.xml";
  // Form_Main represents settings that belong to other code and must survive a save. Stale shows
  // that Base_Connect is rebuilt as a whole, not merged with its old children.
  WriteAll(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings><Form_Main><Left>10</Left><Top>20</Top>"
                 "</Form_Main><Base_Connect><Stale>1</Stale></Base_Connect></Settings>");
  TBaseOption o;
  o.SetServerName("srv2");
  o.SetBaseName("/b/m.fdb");
  o.SetIDUserApp(3);
  o.SetVisiblePassword(false);
  o.SetLoginToken("tok-123");
  o.SetServerLogin("srv2", "ORV", "pw-server-secret");
  o.SaveToFile(file);
  // The order of the children is part of the expectation. An empty alias is still written as an
  // empty element.
  EXPECT_EQ(PythonView(file), "Settings\n"
                              "Form_Main\n Left=10\n Top=20\n"
                              "Base_Connect\n Server=srv2\n AliasDB=\n DBName=/b/m.fdb\n IDUser=3\n"
                              " VisiblePassword=N\n LoginToken=tok-123\n");
  const std::string text = ReadAll(file);
  // The search runs over the raw text, so the login would be found in an attribute or a comment
  // too, which PythonView doesn't print.
  EXPECT_EQ(text.find("pw-server-secret"), std::string::npos);
  EXPECT_EQ(text.find("ORV"), std::string::npos);
  EXPECT_EQ(text.find("SYSDBA"), std::string::npos);

  TBaseOption back;
  back.LoadFromFile(file);
  EXPECT_EQ(back.ServerName(), "srv2");
  EXPECT_EQ(back.BaseName(), "/b/m.fdb");
  EXPECT_EQ(back.IDUserApp(), 3);
  EXPECT_FALSE(back.VisiblePassword());
  EXPECT_EQ(back.LoginToken(), "tok-123");
  EXPECT_EQ(back.AdminPassword(), "");

  // No server: no "Server" element, and it reads back empty.
  TBaseOption local;
  // This object saves over the file of the previous one, so the old Server and LoginToken elements
  // have to vanish while Form_Main stays.
  local.SetBaseName("/home/u/m.fdb");
  local.SetAlias("LOCAL");
  local.SaveToFile(file);
  EXPECT_EQ(PythonView(file), "Settings\n"
                              "Form_Main\n Left=10\n Top=20\n"
                              "Base_Connect\n AliasDB=LOCAL\n DBName=/home/u/m.fdb\n IDUser=-1\n"
                              " VisiblePassword=Y\n");
  TBaseOption again;
  // The name is filled in first to prove that an absent Server element clears the field instead of
  // leaving it alone.
  again.SetServerName("old");
  again.LoadFromFile(file);
  EXPECT_EQ(again.ServerName(), "");
  EXPECT_EQ(again.Alias(), "LOCAL");
}

TEST(BaseOption, ABrokenFileIsReplacedByAFreshOne) {
  const std::string dir = FreshTestDir("stoverk/options-broken");
  const std::string file = dir + "/BaseSettings.xml";
  // The unclosed elements make the file unreadable as XML, so nothing of it can be carried over:
  // Form_Main is missing from the result.
  WriteAll(file, "<Settings><Form_Main>");
  TBaseOption o;
  o.SetBaseName("/b.fdb");
  o.SaveToFile(file);
  EXPECT_EQ(PythonView(file), "Settings\nBase_Connect\n AliasDB=\n DBName=/b.fdb\n IDUser=-1\n VisiblePassword=Y\n");
}

TEST(BaseOption, GetPathToBaseReadsTheSettingsFolder) {
  const std::string dir = FreshTestDir("stoverk/options-folder");
  WriteAll(dir + "/BaseSettings.xml",
           "<Settings><Base_Connect><Server>s</Server><AliasDB>A</AliasDB></Base_Connect></Settings>");
  // BaseOption() returns the one shared object, which GetPathToBase fills from the folder. What it
  // loaded is cleared below and the old folder restored, or later tests in this process would
  // start with server "s".
  TBaseOption& shared = BaseOption();
  const std::string oldFolder = shared.DirectorySetting();
  EXPECT_EQ(Tmdm::GetPathToBase(dir), "s:A");
  // The folder was passed without a slash at its end and is stored with one.
  EXPECT_EQ(shared.DirectorySetting(), dir + "/");
  shared.ClearBasePath();
  shared.ClearPassword();
  shared.SetDirectorySetting(oldFolder);
}

TEST(BaseOption, TheDefaultBaseLiesInTheApplicationData) {
  const std::string dir = FreshTestDir("stoverk/options-appdata");
  // The provider answers for the application data folder alone and refers to the local dir, so it
  // is replaced again before dir goes away.
  auto old = orv::SetSpecialFolderProvider([&](int csidl) { return csidl == orv::CSIDL_APPDATA ? dir : ""; });
  EXPECT_EQ(DefaultBaseFileName(), dir + "/Orvel8/Bases/Materials.fdb");
  orv::SetSpecialFolderProvider(old);
}

// ---- the kernel library's interface ----

struct TFakePaths : orv::IPathInterface {
  void GetPathB3D(std::string& p) override { p = "b3d/"; }
  void GetPathBLF(std::string& p) override { p = "blf/"; }
  void GetPathPRK(std::string& p) override { p = "prk/"; }
  void GetPathRaskr(std::string& p) override { p = "raskr/"; }
  void GetPathOrders(std::string& p) override { p = "orders/"; }
  void GetPathCMT(std::string& p) override { p = "cmt/"; }
  void GetPathFRW(std::string& p) override { p = "/frw/"; }
  void GetPathTEXTUR(std::string& p) override { p = "/textures/"; }
  void GetPathObrAndZag(std::string& p) override { p = "obr/"; }
};

// gMade counts the calls of the factory and gAlive the objects not yet destroyed. They are globals
// because the factory is a plain C function and can't capture anything.
int gMade = 0, gAlive = 0;
TFakePaths gPaths;

class TFakeOrvel : public orv::TRefCountedImpl<orv::IOrvelInterface> {
public:
  TFakeOrvel() { ++gAlive; }
  ~TFakeOrvel() override { --gAlive; }
  orv::IPathInterface* GetPathInterface() override { return &gPaths; }
  orv::IPathInterface* GetPaths() override { return &gPaths; }
  bool SelectFileFRW(std::string& fileName) override {
    // The name "cancel" plays a user who closes the dialog: the name is cleared and the result is
    // false.
    if (fileName == "cancel") {
      fileName.clear();
      return false;
    }
    fileName = "/frw/chosen.frw";
    return true;
  }
  std::unique_ptr<orv::TBmpImage> GetFilePreview(const std::string& fileName, int32_t w, int32_t h) override {
    if (fileName.empty()) return nullptr;
    auto b = std::make_unique<orv::TBmpImage>();
    b->Width = w;
    b->Height = h;
    b->Pixels.assign(static_cast<size_t>(w * h), 0xFFFFFF);
    return b;
  }
  std::string ChooseEdgeCut() override { return ""; }
  int32_t ConvertDrawingFile(const std::string&, const std::string&) override { return 2; }
  int32_t ConvertDrawingStream(orv::TStream&, orv::TStream&) override { return 2; }
};

extern "C" void FakeInitOrvel(orv::IOrvelInterface** intf) {
  ++gMade;
  TFakeOrvel* o = new TFakeOrvel;
  // The caller receives an object that already carries one reference, which it has to release.
  // gAlive returning to 0 in the test shows that it does.
  o->AddRef();
  *intf = o;
}

TEST(BaseOption, TheKernelLibraryIsBoundOnFirstNeedAndReleased) {
  gMade = 0;
  auto old = orv::SetLibraryResolver([](const std::string& lib, const std::string& proc) -> void* {
    return lib == "Korvanel" && proc == "InitOrvel" ? reinterpret_cast<void*>(&FakeInitOrvel) : nullptr;
  });
  {
    TBaseOption o;
    // Constructing the options doesn't touch the library. The first folder that is asked for does.
    EXPECT_EQ(gMade, 0);
    EXPECT_EQ(o.DirectoryTexture(), "/textures/");
    EXPECT_EQ(o.DirectoryFRW(), "/frw/");
    std::string name = "start.frw";
    EXPECT_TRUE(o.GetFileNameFRW(name));
    EXPECT_EQ(name, "/frw/chosen.frw");
    name = "cancel";
    EXPECT_FALSE(o.GetFileNameFRW(name));
    auto bmp = o.GetBitmapFRW("a.frw", 4, 3);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(bmp->Width, 4);
    EXPECT_EQ(bmp->Pixels.size(), 12u);
    EXPECT_EQ(o.GetBitmapFRW("", 4, 3), nullptr);
    EXPECT_EQ(gMade, 1); // one interface for all of these
    EXPECT_EQ(gAlive, 1);
    // Dropping the interface destroys the fake, and the next request makes a second one, so gMade
    // goes from 1 to 2.
    o.NullInterface();
    EXPECT_EQ(gAlive, 0);
    EXPECT_EQ(o.DirectoryFRW(), "/frw/");
    EXPECT_EQ(gMade, 2);
  }
  EXPECT_EQ(gAlive, 0); // released with the options
  orv::SetLibraryResolver(old);
}

TEST(BaseOption, WithoutTheKernelLibraryTheFoldersAreEmpty) {
  auto old = orv::SetLibraryResolver([](const std::string&, const std::string&) -> void* { return nullptr; });
  TBaseOption o;
  EXPECT_EQ(o.DirectoryTexture(), "");
  EXPECT_EQ(o.DirectoryFRW(), "");
  std::string name = "x.frw";
  EXPECT_FALSE(o.GetFileNameFRW(name));
  // Without the library the name stays as it was, unlike after a cancelled dialog, where the fake
  // clears it.
  EXPECT_EQ(name, "x.frw");
  EXPECT_EQ(o.GetBitmapFRW("x.frw", 10, 10), nullptr);
  orv::SetLibraryResolver(old);
}

} // namespace
} // namespace stoverk
