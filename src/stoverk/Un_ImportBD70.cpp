#include "stoverk/Un_ImportBD70.h"

#include <charconv>
#include <filesystem>

#include "base/FiltrKlawChisla.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "stoverk/Un_BaseOption.h"

namespace stoverk {

namespace {

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  double v = 0;
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, v);
  return r.ec == std::errc() && r.ptr == end;
}

double ToNumber(const std::string& s) {
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

} // namespace

bool TImp70::KeyPasses(char32_t key) {
  return key == 8 || key == 13 || (key >= U'0' && key <= U'9') || key == orv::kDecimalSeparator;
}

void TImp70::PriceExit() {
  if (!IsNumber(Price)) Price = "0";
}

void TImp70::ChooseFolder() {
  std::string dir = DirBase;
  if (orv::TDialogs::SelectDirectory(orv::TranslateStr("Выберите папку"), dir)) DirBase = dir;
}

bool TImp70::CloseQuery(bool okResult) {
  FocusFolder = false;
  if (!okResult) return true;
  auto refuse = [&](const char* text) {
    orv::TDialogs::ErrBox(orv::TranslateStr(text));
    FocusFolder = true;
    return false;
  };
  std::string folder = DirBase;
  while (!folder.empty() && folder.back() == ' ')
    folder.pop_back();
  if (folder.empty()) return refuse("Не указана папка");
  const std::filesystem::path dir(folder);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(dir / "OrvCenaM60.dat", ec))
    return refuse("В указанной папке нет базы материалов");
  if (!std::filesystem::is_regular_file(dir / "OrvCenaO60.dat", ec))
    return refuse("В указанной папке нет базы операций");
  if (!std::filesystem::is_regular_file(dir / "OrvCenaD60.dat", ec))
    return refuse("В указанной папке нет базы статей затрат");
  PriceExit();

  TImportOldBaseParams p;
  p.OldBaseFolder = folder;
  p.TextureFolder = BaseOption().DirectoryTexture();
  p.NewBaseFile = BaseOption().BaseName();
  p.ClientLibrary = BaseOption().LibraryName();
  p.Language = BaseOption().UILanguage();
  p.HourPrice = ToNumber(Price);
  std::vector<std::string> notes;
  if (!Import || Import(p, notes) == 0) return false;
  std::string text = orv::TranslateStr("Конвертация успешно завершена");
  for (const std::string& n : notes)
    text += "\n" + n;
  orv::TDialogs::MsgBox(text);
  return true;
}

} // namespace stoverk
