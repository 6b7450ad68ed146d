#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "BaseTestSupport.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/MoFile.h"
#include "base/SystemMessages.h"

using namespace orv;
using namespace orv::test;
namespace fs = std::filesystem;

namespace {

// A compiled catalogue as msgfmt writes it (without the hash table).
std::vector<uint8_t> MakeMo(const std::vector<std::pair<std::string, std::string>>& entries, bool bigEndian = false) {
  std::vector<uint8_t> out(28 + entries.size() * 16, 0);
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out[at + i] = static_cast<uint8_t>(v >> (bigEndian ? 24 - 8 * i : 8 * i));
  };
  const uint32_t n = static_cast<uint32_t>(entries.size());
  put(0, 0x950412DE);
  put(4, 0);
  put(8, n);
  put(12, 28);
  put(16, 28 + 8 * n);
  auto addString = [&](size_t entry, const std::string& s) {
    put(entry, static_cast<uint32_t>(s.size()));
    put(entry + 4, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
  };
  for (uint32_t i = 0; i < n; ++i)
    addString(28 + 8 * i, entries[i].first);
  for (uint32_t i = 0; i < n; ++i)
    addString(28 + 8 * n + 8 * i, entries[i].second);
  return out;
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

class LocalizationTest : public ::testing::Test {
protected:
  void TearDown() override {
    // The translator first: it may refer to the finished test's locals.
    TLocalization::SetFormsTranslator(nullptr);
    TLocalization::SetCatalogueFolder("");
    TLocalization::SetLanguage("ru");
    TLocalization::SetLanguage("");
  }
};

} // namespace

TEST(MoCatalogue, ReadsEntriesPluralsAndBothByteOrders) {
  for (bool bigEndian : {false, true}) {
    TMoCatalogue c;
    c.LoadFromBytes(MakeMo({{"", "Language: en\n"},
                            {"Да", "Yes"},
                            {std::string("файл\0файлы", 19), std::string("file\0files", 10)},
                            {"Пусто", ""}},
                           bigEndian),
                    "test.mo");
    ASSERT_NE(c.Find("Да"), nullptr);
    EXPECT_EQ(*c.Find("Да"), "Yes");
    ASSERT_NE(c.Find("файл"), nullptr);
    EXPECT_EQ(*c.Find("файл"), "file");
    EXPECT_EQ(c.Find("Пусто"), nullptr); // an empty translation is none
    EXPECT_EQ(c.Find(""), nullptr);      // the header is not a translation
    EXPECT_EQ(c.Header(), "Language: en\n");
  }
}

TEST(MoCatalogue, DamagedCataloguesRaiseAClearError) {
  const std::vector<uint8_t> good = MakeMo({{"Да", "Yes"}, {"Нет", "No"}});
  auto patched = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> d = good;
    std::memcpy(&d[at], &v, 4);
    return d;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  } cases[] = {
      {"empty", {}},
      {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"wrong magic", patched(0, 0x12345678)},
      {"unknown version", patched(4, 0x00020000)},
      {"huge count", patched(8, 0xFFFFFFFF)},
      {"table past the end", patched(16, static_cast<uint32_t>(good.size()))},
      {"string past the end", patched(32, 0xFFFFFFF0)},
      {"string length past the end", patched(28, static_cast<uint32_t>(good.size()))},
      {"file cut in the strings", std::vector<uint8_t>(good.begin(), good.end() - 6)},
  };
  for (const auto& c : cases) {
    TMoCatalogue cat;
    try {
      cat.LoadFromBytes(c.data, "bad.mo");
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ECatalogueError& e) {
      EXPECT_NE(e.Message().find("bad.mo"), std::string::npos) << c.what;
    }
    EXPECT_EQ(cat.Count(), 0u) << c.what;
  }
  TMoCatalogue cat;
  EXPECT_THROW(cat.LoadFromFile("/nonexistent/default.mo"), ECatalogueError);
}

TEST_F(LocalizationTest, LanguageNames) {
  EXPECT_EQ(TLocalization::GetLanguageName("de"), "de");
  EXPECT_EQ(TLocalization::GetLanguageName("en"), "English");
  EXPECT_EQ(TLocalization::GetLanguageName("ru"), "Русский");
  EXPECT_EQ(TLocalization::GetLanguageName(""), "");
}

TEST_F(LocalizationTest, ShippedCataloguesTranslateAndUnknownTextsStayAsWritten) {
  std::vector<std::string> list;
  EXPECT_EQ(TLocalization::GetLanguageList(list), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"en", "ru"}));

  EXPECT_EQ(TranslateStr("Отмена"), "Отмена");
  EXPECT_EQ(CurrentLanguage(), "");
  TLocalization::SetLanguage("en");
  EXPECT_EQ(CurrentLanguage(), "en");
  EXPECT_EQ(TranslateStr("Отмена"), "Cancel");
  EXPECT_EQ(TranslateStr("Сохранить как..."), "Save As...");
  EXPECT_EQ(TranslateStr("Текст без перевода"), "Текст без перевода");
  EXPECT_EQ(TranslateStr(""), "");
  EXPECT_EQ(TranslateFmt("Файл перевода %s слишком велик", {"x.mo"}), "The translation file x.mo is too large");
  EXPECT_EQ(TranslateFmtVar("Не удаётся открыть файл перевода %s", "x.mo"), "Cannot open the translation file x.mo");
  EXPECT_EQ(TDialogs::ButtonCaptions()[mbCancel], "Cancel");

  std::array<std::string, 9> hatch;
  GetHatchMaterialNames(hatch);
  EXPECT_EQ(hatch[0], "Metal");
  EXPECT_EQ(hatch[8], "Wood");
  std::array<std::string, 10> lines;
  GetLineTypeNames(lines);
  EXPECT_EQ(lines[1], "Solid thick main");
  EXPECT_EQ(lines[9], "Solid thin with zigzags");

  TLocalization::SetLanguage("ru");
  EXPECT_EQ(TranslateStr("Отмена"), "Отмена");
  EXPECT_EQ(TDialogs::ButtonCaptions()[mbCancel], "Отмена");
  GetHatchMaterialNames(hatch);
  EXPECT_EQ(hatch[0], "Металл");
}

TEST_F(LocalizationTest, EmptyCodeOnlyForgetsTheLanguage) {
  TLocalization::SetLanguage("en");
  TLocalization::SetLanguage("");
  EXPECT_EQ(CurrentLanguage(), "");
  EXPECT_EQ(TranslateStr("Да"), "Yes");
}

TEST_F(LocalizationTest, SwitchTranslatesOpenWindowsBeforeTheCodeChanges) {
  std::vector<std::pair<std::string, std::string>> calls;
  TLocalization::SetFormsTranslator(
      [&](const std::string& code) { calls.emplace_back(code, CurrentLanguage() + "|" + TranslateStr("Да")); });
  TLocalization::SetLanguage("en");
  TLocalization::SetLanguage("ru");
  TLocalization::SetLanguage("");
  ASSERT_EQ(calls.size(), 2u); // nothing is translated for the empty code
  EXPECT_EQ(calls[0], std::make_pair(std::string("en"), std::string("|Yes")));
  EXPECT_EQ(calls[1], std::make_pair(std::string("ru"), std::string("en|Да")));
}

TEST_F(LocalizationTest, OwnCatalogueFolderAndDamagedCatalogues) {
  fs::path dir = fs::path(ORV_TEST_OUTPUT_DIR) / "locale-test";
  fs::remove_all(dir);
  WriteFile(dir / "xx/LC_MESSAGES/default.mo", MakeMo({{"Да", "Ja"}}));
  std::vector<uint8_t> bad = MakeMo({{"Да", "Oui"}});
  bad.resize(bad.size() - 8);
  WriteFile(dir / "yy/LC_MESSAGES/default.mo", bad);
  fs::create_directories(dir / "zz/LC_MESSAGES"); // no catalogue: not a language

  TLocalization::SetCatalogueFolder(dir.string());
  std::vector<std::string> list;
  EXPECT_EQ(TLocalization::GetLanguageList(list), 2);
  EXPECT_EQ(list, (std::vector<std::string>{"xx", "yy"}));

  TLocalization::SetLanguage("xx");
  EXPECT_EQ(TranslateStr("Да"), "Ja");
  TLocalization::SetLanguage("yy"); // reported and ignored
  EXPECT_EQ(TranslateStr("Да"), "Да");
  EXPECT_EQ(CurrentLanguage(), "yy");
  TLocalization::SetLanguage("de"); // no catalogue at all
  EXPECT_EQ(TranslateStr("Да"), "Да");
}

// The file messages of the class library underneath and the system's
// reasons reach the user in the interface language; the message service
// shows them so.
TEST_F(LocalizationTest, FileErrorsOfTheClassLibraryAreSaidThroughTheCatalogue) {
  const std::string missing = std::strerror(ENOENT), denied = std::strerror(EACCES), full = std::strerror(ENOSPC);
  const struct {
    std::string Given, Russian, English;
  } table[] = {
      {"Cannot create file \"/home/u/Нет/a.bbb\". " + missing,
       "Не удалось создать файл \"/home/u/Нет/a.bbb\". Нет такого файла или каталога",
       "Cannot create file \"/home/u/Нет/a.bbb\". No such file or directory"},
      {"Cannot open file \"/r/x.b3d\". " + denied, "Не удалось открыть файл \"/r/x.b3d\". Нет доступа",
       "Cannot open file \"/r/x.b3d\". Permission denied"},
      {"Cannot write file \"/mnt/a \"b\".bbb\". " + full,
       "Не удалось записать файл \"/mnt/a \"b\".bbb\". Нет места на диске",
       "Cannot write file \"/mnt/a \"b\".bbb\". No space left on device"},
      {"Cannot create file \"/r/o.bbb\". The file is read-only",
       "Не удалось создать файл \"/r/o.bbb\". Файл доступен только для чтения",
       "Cannot create file \"/r/o.bbb\". The file is read-only"},
      {"Stream read error", "Ошибка чтения потока", "Stream read error"},
      // The program's own message with the system's reason in it.
      {"Не удалось открыть файл /a/b.frw: " + missing,
       "Не удалось открыть файл /a/b.frw: Нет такого файла или каталога",
       "Не удалось открыть файл /a/b.frw: No such file or directory"},
      {"Ящик с таким наименованием уже существует.", "Ящик с таким наименованием уже существует.", ""},
  };
  for (const auto& row : table)
    EXPECT_EQ(TranslateSystemMessage(row.Given), row.Russian);
  TLocalization::SetLanguage("en");
  for (const auto& row : table)
    if (row.Given.rfind("Ящик", 0) != 0) EXPECT_EQ(TranslateSystemMessage(row.Given), row.English);

  // The message service shows the translation.
  TLocalization::SetLanguage("ru");
  TScriptedPresenter presenter;
  TDialogs::ErrBox(table[0].Given);
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].pszContent, table[0].Russian);
}
