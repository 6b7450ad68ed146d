/*
 * Drives the library object against an in-memory materials base and a hand-moved clock, so
 * lookups, texture storage and connection lifetime can be checked without a database or real
 * waiting. The fixture swaps in the connector and timer factory before the object exists; each
 * operation then reaches the fake base through them, and the shared data records connections,
 * folders and stored rows. The replaced hooks are process-wide, so they are put back after every
 * test. Local library objects end with the test body, before the clock and data they refer to.
 */
#include <gtest/gtest.h>

#include <map>

#include "../support/NotingDialogPresenter.h"
#include "MebrinTestSupport.h"
#include "base/Localization.h"
#include "formats/NativeXml.h"
#include "mebrin/MebrinDll.h"

namespace mebrin {
namespace {

// A clock of the tests and timers that run out on it.
class TFakeClock {
public:
  // Registers itself with the clock for its whole life and holds a reference to it, so a timer has
  // to be destroyed before its clock. Firing does not deactivate it: until it is stopped,
  // restarted or destroyed, it fires again on each advance past its due time.
  class TTimer : public IConnectionTimer {
  public:
    explicit TTimer(TFakeClock& c) : FClock(c) { c.FTimers.push_back(this); }
    ~TTimer() override { std::erase(FClock.FTimers, this); }
    bool IsActive() const override { return FActive; }
    void Start(int32_t ms, std::function<void()> fire) override {
      ++FClock.Starts;
      FActive = true;
      // Milliseconds become seconds on the fake clock: 60000 started at 10 falls due at 70.
      FDue = FClock.Now + ms / 1000.0;
      FFire = std::move(fire);
    }
    void Stop() override { FActive = false; }

  private:
    friend class TFakeClock;
    TFakeClock& FClock;
    bool FActive = false;
    double FDue = 0;
    std::function<void()> FFire;
  };

  TFakeClock() {
    // The factory captures this clock, so the destructor has to put the previous factory back
    // before the clock goes away.
    FOld = SetTimerFactory([this] { return std::make_unique<TTimer>(*this); });
  }
  ~TFakeClock() { SetTimerFactory(std::move(FOld)); }
  void AdvanceTo(double seconds) {
    Now = seconds;
    // Walks a copy of the list because a callback may create a timer, and growing the original
    // vector would invalidate the iteration.
    for (TTimer* t : std::vector<TTimer*>(FTimers))
      if (t->FActive && t->FDue <= Now) t->FFire();
  }
  double Now = 0;
  int Starts = 0;

private:
  std::vector<TTimer*> FTimers;
  TTimerFactory FOld;
};

struct TStored {
  int32_t Id, Group;
  TInfoMaterial Info;
};

// The materials base, faked; the connector counts connections.
struct TFakeBaseData {
  std::map<std::string, TStored> Materials; // by name CR article
  std::map<int32_t, TTextureRow> Textures;
  // Alive rises and falls with the fake connection objects, so it shows whether a connection was
  // really destroyed, while Connects counts attempts, including failed ones.
  int Connects = 0, Alive = 0;
  bool Fail = false;
  std::vector<std::string> Folders;
};

class TFakeBase : public IMebrinBase {
public:
  explicit TFakeBase(TFakeBaseData& d) : D(d) { ++D.Alive; }
  ~TFakeBase() override { --D.Alive; }
  // Returns the first match in key order. An empty article matches any, so "Дуб" finds the entry
  // stored as "Дуб\rD1", while a given article has to be equal. The pointer refers into the map
  // and is null when nothing matches.
  const TStored* Find(const std::string& name, const std::string& article) {
    for (auto& [key, m] : D.Materials)
      if (orv::ExtractMaterialName(key) == name && (article.empty() || orv::ExtractMaterialArticle(key) == article))
        return &m;
    return nullptr;
  }
  bool FindMaterial(const std::string& name, const std::string& article, int32_t& id, int32_t& group) override {
    const TStored* m = Find(name, article);
    if (!m) return false;
    id = m->Id;
    group = m->Group;
    return true;
  }
  // Leaves info untouched on a miss, so any defaults the caller sees after a failed lookup were
  // set by the library, not by this fake.
  bool ReadInfo(const std::string& name, const std::string& article, TInfoMaterial& info) override {
    const TStored* m = Find(name, article);
    if (m) info = m->Info;
    return m != nullptr;
  }
  bool ReadTexture(int32_t id, TTextureRow& row) override {
    auto it = D.Textures.find(id);
    if (it == D.Textures.end()) return false;
    row = it->second;
    return true;
  }
  void WriteTexture(int32_t id, const TTextureRow& row) override { D.Textures[id] = row; }
  TFakeBaseData& D;
};

class MebrinDllBase : public ::testing::Test {
protected:
  void SetUp() override {
    FOld = SetBaseConnector([this](const std::string& folder) -> std::unique_ptr<IMebrinBase> {
      // The folder and the attempt are recorded before the failure switch is looked at, which lets
      // a test count retries that gave no connection.
      Data.Folders.push_back(folder);
      ++Data.Connects;
      if (Data.Fail) return nullptr;
      return std::make_unique<TFakeBase>(Data);
    });
    TInfoMaterial info;
    info.MaxWidth = 2800;
    info.MaxHeight = 2070;
    info.Price = 12.5;
    info.GroupName = "ЛДСП";
    info.IsAvailable = false;
    Data.Materials["Дуб\rD1"] = {10, 4, info};
    // Group 0 with an existing texture row 11: an empty answer for this material can then come
    // only from its group, not from a missing row.
    Data.Materials["Без группы"] = {11, 0, {}};
    TTextureRow row = DefaultTextureRow();
    // The values are chosen for the conversions: a fraction to be cut from the colour, a flag of 2
    // that must not count as yes, a flag of 1 that must, and nine decimals to be rounded to eight.
    row.Params[0] = 8369910.9;
    row.Params[1] = 2;
    row.Params[3] = 1;
    row.Params[5] = 0.123456789;
    Data.Textures[10] = row;
    Data.Textures[11] = row;
  }
  void TearDown() override { SetBaseConnector(std::move(FOld)); }
  orv::TIntf<TMebrinDll> Dll(const std::string& textures = "/home/u/tex/") {
    return orv::TIntf<TMebrinDll>(new TMebrinDll("/s/", textures, "", nullptr));
  }
  TFakeClock Clock;
  TFakeBaseData Data;

private:
  TBaseConnector FOld;
};

// Flattens the root's children into a map for lookup by name. Since the map loses the sequence,
// the names are also joined under "#order", each followed by a comma; no XML element name can
// begin with "#", so the two extra keys cannot collide with a child.
std::map<std::string, std::string> Children(const std::string& xml) {
  orv::TNativeXml doc;
  doc.ReadFromString(xml);
  std::map<std::string, std::string> m;
  std::string order;
  for (orv::TXmlNode c : doc.Root().Children()) {
    m[c.Name()] = c.ValueAsString();
    order += c.Name() + ",";
  }
  m["#root"] = doc.RootName();
  m["#order"] = order;
  return m;
}

TEST_F(MebrinDllBase, TextureParametersAreWrittenAsXmlInTheirOrderAndForm) {
  auto dll = Dll();
  auto xml = Children(dll->GetTextureParams("Дуб\rD1"));
  EXPECT_EQ(xml["#root"], "Params");
  EXPECT_EQ(xml["#order"],
            "UseColor,Color,Transparency,Reflection,Shiness,Brightness,Texture,TexRetry,TexStretch,TexDx,TexDy,"
            "TexSx,TexSy,Angle,");
  EXPECT_EQ(xml["UseColor"], "N") << "only 1 is Y";
  EXPECT_EQ(xml["Color"], "8369910");
  EXPECT_EQ(xml["TexRetry"], "Y");
  EXPECT_EQ(xml["TexStretch"], "N");
  EXPECT_EQ(xml["Reflection"], "0.12345679");
  EXPECT_EQ(xml["TexSx"], "1000");
  EXPECT_EQ(xml["Texture"], "");
  // The base stores a name relative to the textures folder, and reading puts the folder in front;
  // an empty stored name stays empty instead of giving the bare folder.
  Data.Textures[10].NameTexture = "wood/oak.jpg";
  EXPECT_EQ(Children(dll->GetTextureParams("Дуб\rD1"))["Texture"], "/home/u/tex/wood/oak.jpg");

  EXPECT_EQ(dll->GetTextureParams("Без группы"), "") << "a material of group 0";
  EXPECT_EQ(dll->GetTextureParams("Нет такого"), "");
  Data.Textures.erase(10);
  EXPECT_EQ(dll->GetTextureParams("Дуб"), "") << "no texture row";
  // Five lookups, three of them answered empty, have reached the connector once: a missing
  // material or row does not drop the connection.
  EXPECT_EQ(Data.Folders, (std::vector<std::string>{"/s/"})) << "one shared connection";

  // Through the interface: the full length, the text when it fits.
  Data.Textures[10] = DefaultTextureRow();
  orv::IMebrinDll* intf = dll.Get();
  // A null buffer of size 0 asks for the length only. The result excludes the terminator, so the
  // caller has to offer n + 1 bytes; the buffer is prefilled with 'x' so that a missing terminator
  // would show in the comparison.
  const int32_t n = intf->GetTextureParams("Дуб\rD1", nullptr, 0);
  ASSERT_GT(n, 0);
  std::string buf(static_cast<size_t>(n) + 1, 'x');
  EXPECT_EQ(intf->GetTextureParams("Дуб\rD1", buf.data(), n + 1), n);
  EXPECT_EQ(std::string(buf.c_str()), dll->GetTextureParams("Дуб\rD1"));
}

TEST_F(MebrinDllBase, StoredTexturesTakeTheNameBelowTheTexturesFolderOnly) {
  struct {
    const char* folder;
    const char* path;
    const char* stored;
  } cases[] = {
      {"/home/u/tex/", "/home/u/tex/sub/oak.jpg", "sub/oak.jpg"},
      {"/home/u/tex/", "/mnt/home/u/tex/oak.jpg", ""}, // contains the folder, lies outside it
      {"/home/u/tex/", "/other/oak.jpg", ""},
      {"", "/home/u/tex/oak.jpg", ""},
      {"/home/u/tex/", "", ""},
  };
  // Row 10 is shared by all cases, so after the first one stores "sub/oak.jpg", the empty
  // expectations also prove that a path outside the folder clears the old name instead of keeping
  // it.
  for (const auto& c : cases) {
    auto dll = Dll(c.folder);
    dll->SetTextureParams("Дуб", std::string("<Params><Texture>") + c.path + "</Texture></Params>");
    EXPECT_EQ(Data.Textures[10].NameTexture, c.stored) << c.folder << " " << c.path;
  }
}

TEST_F(MebrinDllBase, StoredTexturesTakeEveryValueTheXmlCarries) {
  // Storing replaces the whole row and does not merge: TexSx was 1000 from the default row and
  // becomes 0 because the XML lacks it. Flags accept "yes" and "t" as 1, and the number "abc"
  // reads as 0.
  auto dll = Dll();
  dll->SetTextureParams("Дуб\rD1", "<Params><TexRetry>yes</TexRetry><TexStretch>false</TexStretch>"
                                   "<UseColor>t</UseColor><Color>255</Color><Angle>12.5</Angle><TexDx>abc</TexDx>"
                                   "</Params>");
  const TTextureRow& r = Data.Textures[10];
  EXPECT_EQ(r.Params[3], 1);
  EXPECT_EQ(r.Params[2], 0);
  EXPECT_EQ(r.Params[11], 0) << "a missing TexSx is 0";
  EXPECT_EQ(r.Params[1], 1);
  EXPECT_EQ(r.Params[0], 255);
  EXPECT_EQ(r.Params[13], 12.5);
  EXPECT_EQ(r.Params[9], 0);
  EXPECT_EQ(r.Params[4], 0.5) << "ambient light is always 0.5";

  // Written and read back: the same values.
  TTextureRow sent = DefaultTextureRow();
  // Indexes 4 to 13 get different values, 5 up to 16.25, so two numbers exchanged between writing
  // and reading would be noticed.
  for (int i = 0; i < 14; ++i)
    sent.Params[i] = i == 1 || i == 2 || i == 3 ? 1 : (i == 0 ? 255 : i * 1.25);
  sent.NameTexture = "a.jpg";
  const std::string xml = TextureParamsToXml(sent, "/home/u/tex/");
  dll->SetTextureParams("Дуб", xml);
  // The text read back equals the text sent although Params[4] changed from 5 to 0.5: no element
  // carries the ambient light.
  EXPECT_EQ(dll->GetTextureParams("Дуб"), xml.substr(0, xml.find("<Shiness>")) + xml.substr(xml.find("<Shiness>")));
  sent.Params[4] = 0.5;
  EXPECT_EQ(Data.Textures[10].Params, sent.Params);

  // Unknown materials and texts that are no XML change nothing.
  orv::test::TNotingPresenter noting;
  // A snapshot of all rows: an unchanged size shows that the unknown material added none, and
  // unchanged values show that the unclosed XML was rejected before anything was written.
  const auto before = Data.Textures;
  dll->SetTextureParams("Нет такого", xml);
  dll->SetTextureParams("Дуб", "<Params><Color>");
  EXPECT_EQ(Data.Textures.size(), before.size());
  EXPECT_EQ(Data.Textures[10].Params, before.at(10).Params);
}

TEST_F(MebrinDllBase, MaterialInfoCarriesTheSheetDataOrTheDefaults) {
  auto dll = Dll();
  orv::TIntf<orv::IMebrinerialInfo> info;
  dll->GetMaterialInfo("Дуб\rD1", info.Out());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetSheetWidth(), 2800);
  EXPECT_EQ(info->GetSheetHeight(), 2070);
  EXPECT_EQ(info->GetPrice(), 12.5);
  EXPECT_EQ(info->GetGroupName(), "ЛДСП");
  EXPECT_FALSE(info->GetIsAvailable());
  orv::TIntf<orv::IMebrinerialInfo> unknown;
  // The name exists but the article differs, and there is no fallback to the name alone. The
  // caller still receives an object, holding defaults in which the material counts as available.
  dll->GetMaterialInfo("Дуб\rD2", unknown.Out());
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->GetSheetWidth(), 0);
  EXPECT_EQ(unknown->GetPrice(), 0);
  EXPECT_EQ(unknown->GetGroupName(), "");
  EXPECT_TRUE(unknown->GetIsAvailable());

  // The lists' callback is served by the same lookup.
  TInfoMaterial m;
  m.Price = 99;
  EXPECT_TRUE(dll->FindMaterialInfo("Дуб", "", m));
  EXPECT_EQ(m.GroupName, "ЛДСП");
  // The previous call left the price at 12.5, so the 0 afterwards proves that a miss resets the
  // record.
  EXPECT_FALSE(dll->FindMaterialInfo("Ель", "", m));
  EXPECT_EQ(m.Price, 0);
}

TEST_F(MebrinDllBase, TheConnectionClosesAMinuteAfterTheFirstOperationSinceTheLastClose) {
  auto dll = Dll();
  // The operation at 10 starts the 60-second timer and the one at 65 does not restart it, so the
  // connection ends at 70. The operation at 75 has to connect again and starts the second timer.
  Clock.AdvanceTo(10);
  dll->GetTextureParams("Дуб");
  Clock.AdvanceTo(65);
  dll->MaterialInfo("Дуб");
  EXPECT_EQ(Data.Connects, 1);
  Clock.AdvanceTo(69.9);
  EXPECT_TRUE(dll->Connected());
  Clock.AdvanceTo(70);
  EXPECT_FALSE(dll->Connected()) << "60 s after the first, not the last";
  EXPECT_EQ(Data.Alive, 0);
  Clock.AdvanceTo(75);
  dll->SetTextureParams("Дуб", "<Params/>");
  EXPECT_EQ(Data.Connects, 2);
  EXPECT_EQ(Clock.Starts, 2);
  dll.Reset();
  EXPECT_EQ(Data.Alive, 0) << "the object closes its connection";
}

TEST_F(MebrinDllBase, AFailedConnectionGivesTheEmptyResultsAndKeepsNoConnection) {
  Data.Fail = true;
  auto dll = Dll();
  EXPECT_EQ(dll->GetTextureParams("Дуб"), "");
  dll->SetTextureParams("Дуб", "<Params><Color>1</Color></Params>");
  EXPECT_EQ(Data.Textures[10].Params[0], 8369910.9 - 0) << "unchanged";
  EXPECT_EQ(dll->MaterialInfo("Дуб").MaxWidth, 0);
  EXPECT_FALSE(dll->Connected());
  // The three operations above each called the connector, so a failure is not remembered, and the
  // same object works once connecting succeeds again.
  EXPECT_EQ(Data.Connects, 3) << "each operation tries again";
  Data.Fail = false;
  EXPECT_NE(dll->GetTextureParams("Дуб"), "");
}

TEST_F(MebrinDllBase, TheListsAreMadeOnceAndReadTheSettingsFolder) {
  const std::string dir = orv::test::FreshTestDir("mebrin-dll-lists") + "/";
  mebrin::test::WriteText(dir + ListFileName, R"(<SettingMaterials><TableButtMaterial><ListMaterial>
<Material><ID>1</ID><Name>Кромка</Name></Material></ListMaterial></TableButtMaterial></SettingMaterials>)");
  // The file holds only an edge section, so the sheet list falls back to its one default material
  // while the edge list gets the stored entry.
  orv::TIntf<orv::IMebrinDll> dll(new TMebrinDll(dir, "", "", nullptr));
  auto furn = dll->FurnDB();
  ASSERT_TRUE(furn);
  EXPECT_EQ(furn->MtCount(), 1) << "the default sheet material";
  EXPECT_EQ(dll->FurnDB().Get(), furn.Get());
  auto butt = dll->ButtDB();
  ASSERT_TRUE(butt);
  EXPECT_EQ(butt->MtCount(), 1);
  EXPECT_EQ(butt->GetActiveMaterial()->Name(), "Кромка");
  EXPECT_EQ(dll->ButtDB().Get(), butt.Get());
  dll.Reset();
  EXPECT_EQ(butt->MtCount(), 1) << "a host's reference keeps the list";
}

TEST_F(MebrinDllBase, TheChoosersAnswerThroughTheInterface) {
  std::string seen;
  auto old =
      SetBaseChoosers({[&](const std::string& folder, void*) {
                         seen = folder;
                         return std::string("Дуб\rD1");
                       },
                       [](const std::string&, void*, const std::string& language) { return "Паз " + language; }});
  // The object switches the library's language: the other tests get theirs
  // back.
  const std::string language = orv::CurrentLanguage();
  // The language given here reaches the groove chooser, which returns it in its text.
  orv::TIntf<orv::IMebrinDll> dll(new TMebrinDll("/s/", "", "en", nullptr));
  char buf[16];
  // Nine bytes: six for the three Cyrillic letters, one for the carriage return, two for "D1".
  // With a size of 6, five bytes remain beside the terminator; the third letter would be split, so
  // four are written and 4 is returned, not the full length.
  EXPECT_EQ(dll->SelectBaseMaterial(buf, sizeof buf), 9);
  EXPECT_EQ(std::string(buf), "Дуб\rD1");
  EXPECT_EQ(dll->SelectBaseMaterial(buf, 6), 4) << "cut before a whole character";
  EXPECT_EQ(std::string(buf), "Ду");
  EXPECT_EQ(seen, "/s/");
  char groove[32];
  EXPECT_EQ(dll->GetNameGroove(groove, sizeof groove), 9);
  EXPECT_EQ(std::string(groove), "Паз en");
  // The first chooser writes to a local of this test, so the previous choosers have to be back
  // before it ends.
  SetBaseChoosers(std::move(old));
  orv::TLocalization::SetLanguage(language.empty() ? "ru" : language);
}

} // namespace
} // namespace mebrin
