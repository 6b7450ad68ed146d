#include "base/FileDialogTable.h"

#include <mutex>
#include <vector>

#include "base/FileNameRepair.h"
#include "base/Localization.h"
#include "base/OrvParams.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

struct TEntry {
  int32_t Kind;
  TOvParamsPath TOvParamsPaths::*Path;
  const char* Filter;
  const char* Caption;
};

const TEntry kTable[] = {
    {OPictureIE, &TOvParamsPaths::ImportExport3D,
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg", "Открыть изображение"},
    {OFRW, &TOvParamsPaths::FRW, "Фрагменты (*.frw)|*.frw", "Чтение фрагмента"},
    {OBBB, &TOvParamsPaths::BOXES,
     "Библиотеки ящиков (*.bb,*.bbb)|*.bb;*.bbb|Библиотеки ящиков (*.bb)|*.bb|Библиотеки ящиков (*.bbb)|*.bbb",
     "Открыть библиотеку ящиков"},
    {OBOX, &TOvParamsPaths::BOXES,
     "Параметры установки ящиков (*.box,*.boxx)|*.box;*.boxx|Параметры установки ящиков (*.box)|*.box|Параметры "
     "установки ящиков (*.boxx)|*.boxx",
     "Открыть параметры установки ящиков"},
    {SBBB, &TOvParamsPaths::BOXES, "Библиотеки ящиков (*.bbb)|*.bbb", "Сохранить библиотеку ящиков"},
};

// Translates each "description" of a filter; the patterns stay.
std::string TranslateFilter(const std::string& filter) {
  std::string out;
  size_t pos = 0;
  bool description = true;
  while (pos <= filter.size()) {
    size_t bar = filter.find('|', pos);
    if (bar == std::string::npos) bar = filter.size();
    std::string item = filter.substr(pos, bar - pos);
    if (!out.empty() || pos > 0) out += '|';
    out += description ? TranslateStr(item) : item;
    description = !description;
    pos = bar + 1;
  }
  return out;
}

struct THooks {
  std::mutex Lock;
  TFileDialogKindHook KindHook;
  TFileDialogRunner Runner;
};

THooks& Hooks() {
  static THooks h;
  return h;
}

bool RemembersFolders() {
  TOvParams* params = OvParams();
  return params && params->Paths().SavePath();
}

// The folder a dialog of the entry starts in: the one remembered this run
// when the settings remember folders, else the given one, else the
// setting's own; without a trailing separator.
std::string StartFolder(const TFileDialogKind& entry, const std::string& given) {
  if (RemembersFolders() && entry.Path && !entry.Path->SavePath.empty())
    return ExcludeTrailingPathDelimiter(entry.Path->SavePath);
  if (!given.empty()) return ExcludeTrailingPathDelimiter(given);
  if (entry.Path) return ExcludeTrailingPathDelimiter(entry.Path->Path());
  return ExcludeTrailingPathDelimiter(entry.InitialDir);
}

void Remember(const TFileDialogKind& entry, const std::string& fileName) {
  if (!RemembersFolders() || !entry.Path) return;
  std::string first = fileName.substr(0, fileName.find('\n'));
  std::string folder = ExtractFilePath(first);
  if (!folder.empty()) entry.Path->SavePath = IncludeTrailingPathDelimiter(folder);
}

TFileDialogRunner CurrentRunner() {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  return Hooks().Runner;
}

} // namespace

std::string DefaultExtOfFilter(const std::string& filter, int32_t filterIndex) {
  std::vector<std::string> items;
  size_t pos = 0;
  while (true) {
    size_t bar = filter.find('|', pos);
    items.push_back(filter.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos));
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  int64_t at = 2 * static_cast<int64_t>(filterIndex) - 1;
  if (at < 0 || at >= static_cast<int64_t>(items.size())) return std::string();
  std::string ext = items[static_cast<size_t>(at)];
  ext = ext.substr(0, ext.find(';'));
  for (size_t p; (p = ext.find("*.")) != std::string::npos;)
    ext.erase(p, 2);
  return ext;
}

TFileDialogKind TFileDialogTable::GetDialogProperty(int32_t kind) {
  TFileDialogKind result;
  result.Kind = kind;
  for (const TEntry& e : kTable) {
    if (e.Kind != kind) continue;
    result.Caption = TranslateStr(e.Caption);
    result.Filter = TranslateFilter(e.Filter);
    if (TOvParams* params = OvParams()) result.Path = &(params->Paths().*e.Path);
    return result;
  }
  TFileDialogKindHook hook;
  {
    std::lock_guard<std::mutex> g(Hooks().Lock);
    hook = Hooks().KindHook;
  }
  if (hook && hook(kind, result)) {
    result.Kind = kind;
    return result;
  }
  throw EDialogKindError(TranslateStr("Не найден тип диалога"));
}

bool TFileDialogTable::ExecuteOpenDialog(int32_t kind, std::string& fileName, bool multiSelect) {
  TFileDialogKind entry = GetDialogProperty(kind);
  TFileDialogRunner runner = CurrentRunner();
  std::string name = fileName;
  std::string dir = StartFolder(entry, ExtractFileDir(fileName));
  if (!runner.Open || !runner.Open(entry.Caption, entry.Filter, dir, name, multiSelect) || name.empty()) {
    fileName.clear();
    return false;
  }
  fileName = name;
  Remember(entry, fileName);
  return true;
}

bool TFileDialogTable::ExecuteSaveDialog(int32_t kind, std::string& fileName, int32_t filterIndex) {
  TFileDialogKind entry = GetDialogProperty(kind);
  TFileDialogRunner runner = CurrentRunner();
  std::string name = IspravImjFaila(ExtractFileName(fileName), true);
  std::string dir = StartFolder(entry, std::string());
  if (!runner.Save || !runner.Save(entry.Caption, entry.Filter, dir, name, filterIndex) || name.empty()) {
    fileName.clear();
    return false;
  }
  fileName = name;
  Remember(entry, fileName);
  return true;
}

TFileDialogKindHook TFileDialogTable::SetKindHook(TFileDialogKindHook hook) {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  TFileDialogKindHook old = std::move(Hooks().KindHook);
  Hooks().KindHook = std::move(hook);
  return old;
}

TFileDialogRunner TFileDialogTable::SetRunner(TFileDialogRunner runner) {
  std::lock_guard<std::mutex> g(Hooks().Lock);
  TFileDialogRunner old = std::move(Hooks().Runner);
  Hooks().Runner = std::move(runner);
  return old;
}

} // namespace orv
