#include "base/FileDialogTable.h"

#include <filesystem>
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
    {OALL, &TOvParamsPaths::B3D,
     "Документы (*.b3d,*.f3d,*.ldw,*.blf,*.bln,*.bsl)|*.b3d;*.f3d;*.ldw;*.blf;*.bln;*.bsl|Трехмерные модели "
     "(*.b3d)|*.b3d|Модели фурнитуры (*.f3d)|*.f3d|Чертежи (*.ldw)|*.ldw|Библиотеки документов "
     "(*.bln,*.blf)|*.bln;*.blf|Все файлы (*.*)|*.*",
     "Введите имя файла"},
    {OPictureIE, &TOvParamsPaths::ImportExport3D,
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg", "Открыть изображение"},
    {OPictureTexture, &TOvParamsPaths::TEXTUR,
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg", "Открыть изображение"},
    {ODBF, &TOvParamsPaths::CMT, "DBF 3 (dBASE III) (*.dbf)|*.dbf", "Загрузить из DBF"},
    {ODXF, &TOvParamsPaths::ImportExport3D, "DXF (*.dxf)|*.dxf", "Загрузить из DXF"},
    {OFRW, &TOvParamsPaths::FRW, "Фрагменты (*.frw)|*.frw", "Чтение фрагмента"},
    {OB3DLDW, &TOvParamsPaths::LDW, "Трехмерные модели (*.b3d)|*.b3d|Чертежи (*.ldw)|*.ldw", "Открытие файла"},
    {OLDW, &TOvParamsPaths::LDW, "Чертежи (*.ldw)|*.ldw|Трехмерные модели (*.b3d)|*.b3d", "Открытие файла"},
    {OSDB, &TOvParamsPaths::ImportExport3D, "Файлы шаблонов DBF (*.sdb)|*.sdb", "Загрузить шаблон DBF"},
    {OB3D, &TOvParamsPaths::B3D, "Чертежи (*.ldw)|*.ldw|Трехмерные модели (*.b3d)|*.b3d", "Открытие файла"},
    {OBSL, &TOvParamsPaths::B3D, "Трехмерные модели (*.bsl)|*.bsl", "Открытие файла"},
    {OBLF, &TOvParamsPaths::BLF,
     "Библиотеки документов (*.bln,*.blf)|*.bln;*.blf|Библиотеки документов Орвел8 (*.bln)|*.bln|Библиотеки документов "
     "Орвел7 (*.blf)|*.blf|Копии библиотек (*.$$$)|*.$$*|Все файлы (*.*)|*.*",
     "Введите имя библиотеки чертежей"},
    {OFR3DFRW, &TOvParamsPaths::FRW,
     "Фрагменты (*.fr3d,*.frw)|*.fr3d;*.frw|Трехмерные фрагменты (*.fr3d)|*.fr3d|Фрагменты (*.frw)|*.frw",
     "Открытие файла"},
    {OBBB, &TOvParamsPaths::BOXES,
     "Библиотеки ящиков (*.bb,*.bbb)|*.bb;*.bbb|Библиотеки ящиков (*.bb)|*.bb|Библиотеки ящиков (*.bbb)|*.bbb",
     "Открыть библиотеку ящиков"},
    {OBOX, &TOvParamsPaths::BOXES,
     "Параметры установки ящиков (*.box,*.boxx)|*.box;*.boxx|Параметры установки ящиков (*.box)|*.box|Параметры "
     "установки ящиков (*.boxx)|*.boxx",
     "Открыть параметры установки ящиков"},
    {ODoors, &TOvParamsPaths::BOXES, "Библиотеки дверей (*.bdl)|*.bdl", "Открыть библиотеку дверей"},
    {ODoor, &TOvParamsPaths::BOXES, "Параметры установки ящиков (*.bdf)|*.bdf", "Открыть параметры установки дверей"},
    {OBLN, &TOvParamsPaths::BLF, "Библиотеки документов Орвел8 (*.bln)|*.bln", "Открытие файла"},
    {OTXT, &TOvParamsPaths::TXT, "Текстовые файлы (*.txt)|*.txt", "Открытие файла"},
    {OFFRW_Picture, &TOvParamsPaths::FRW, "Фрагменты и изображения (*.frw,*.bmp,*.jpg)|*.frw;*.bmp;*.jpg",
     "Открытие файла"},
    {ORaskr, &TOvParamsPaths::Raskr,
     "Модели, библиотеки, заготовки (*.b3d,*.bln,*.obl,*.bsl)|*.b3d;*.bln;*.obl;*.bsl|Трехмерные модели "
     "(*.b3d)|*.b3d|Библиотеки документов Орвел8 (*.bln)|*.bln|Чертежи (*.ldw)|*.ldw|Текстовые файлы "
     "(*.txt)|*.txt|Файлы заготовок (*.obl)|*.obl|Данные проекта bCAD (*.xml)|*.xml|Данные проекта К3 (*.k3bz)|*.k3bz",
     "Открытие файла"},
    {OExcel, &TOvParamsPaths::Excel, "Файлы  Microsoft Excel (*.xls, *.xlsx)|*.xls;*.xlsx", "Открытие файла"},
    {OXLS, &TOvParamsPaths::ImportExport3D, "Файлы Microsoft Excel (*.xls)|*.xls", "Открыть документ XLS"},
    {OCFG, &TOvParamsPaths::Raskr, "Файлы настройки (*.cfg)|*.cfg", "Открытие файла"},
    {OPNC, &TOvParamsPaths::LDW,
     "Модели, чертежи (*.b3d, *.ldw)|*.b3d;*.ldw|Трехмерные модели (*.b3d)|*.b3d|Чертежи (*.ldw)|*.ldw|Данные проекта "
     "bCAD (*.xml)|*.xml|Данные проекта К3 (*.k3bz)|*.k3bz",
     "Открытие файла"},
    {OPRK, &TOvParamsPaths::PRK, "Проекты (*.bprj, *.dbf)|*.bprj;*.dbf", "Открыть проект"},
    {OPRKInst, &TOvParamsPaths::B3D,
     "Документы (*.b3d,*.ldw,*.bln,*.blf,*.bprj,*.obl)|*.b3d;*.ldw;*.bln;*.blf;*.bprj;*.obl|Трехмерные модели "
     "(*.b3d)|*.b3d|Чертежи (*.ldw)|*.ldw|Библиотеки документов Орвел8 (*.bln)|*.bln|Проекты (*.bprj)|*.bprj|Файлы "
     "заготовок (*.obl)|*.obl|",
     "Открытие файла"},
    {OEXE, &TOvParamsPaths::ImportExport3D, "Приложение (*.exe)|*.exe", "Введите имя файла"},
    {OBXF, &TOvParamsPaths::BlumFiles, "Корпус Blum Dynalog (*.bxf)|*.bxf", "Открытие файла"},
    {O3DFormat, &TOvParamsPaths::ImportExport3D,
     "3D модели "
     "(*.3ds,*.wrl,*.wrz,*.obj,*.x3d,*.x3dv,*.md3,*.falvis)|*.3ds;*.wrl;*.wrz;*.obj;*.x3d;*.x3dv;*.md3;*.falvis",
     "Импорт файла"},
    {OAllMPL, &TOvParamsPaths::FRW,
     "Документы (*.b3d,*.f3d,*.ldw,*.blf,*.bln,*.fr3d,*.frw)|*.b3d;*.f3d;*.ldw;*.blf;*.bln;*.fr3d;*.frw",
     "Открытие файла"},
    {OBCAD, &TOvParamsPaths::ImportExport3D, "Данные проекта bCAD (*.xml)|*.xml", "Введите имя файла"},
    {OK3, &TOvParamsPaths::ImportExport3D, "Данные проекта К3 (*.k3bz)|*.k3bz", "Введите имя файла"},
    {SALL, &TOvParamsPaths::B3D, "Все файлы (*.*)|*.*", "Сохранение файла"},
    {S3SM, &TOvParamsPaths::ImportExport3D, "Трехмерные модели VMRL |*.wrl", "Экспорт"},
    {SBBB, &TOvParamsPaths::BOXES, "Библиотеки ящиков (*.bbb)|*.bbb", "Сохранить библиотеку ящиков"},
    {SBOX, &TOvParamsPaths::BOXES, "Параметры установки ящиков (*.boxx)|*.boxx",
     "Сохранить параметры установки ящиков"},
    {SDoors, &TOvParamsPaths::BOXES, "Библиотеки дверей (*.bdl)|*.bdl", "Сохранить библиотеку дверей"},
    {SDoor, &TOvParamsPaths::BOXES, "Параметры установки ящиков (*.bdf)|*.bdf", "Сохранить параметры установки дверей"},
    {SBLN, &TOvParamsPaths::BLF, "Библиотеки документов Орвел8 (*.bln)|*.bln", "Создание библиотеки"},
    {SPictureIE, &TOvParamsPaths::ImportExport3D,
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg",
     "Сохранение изображения"},
    {SPictureTexture, &TOvParamsPaths::TEXTUR,
     "Изображения (*.bmp,*.jpg)|*.bmp;*.jpg|Точечные рисунки (*.bmp)|*.bmp|JPG (*.jpg)|*.jpg",
     "Сохранение изображения"},
    {SCMT, &TOvParamsPaths::CMT, "Сметы (*.cmt)|*.cmt", "Сохранение сметы"},
    {SDBF, &TOvParamsPaths::CMT, "DBF 3 (dBASE III) (*.dbf)|*.dbf", "Сохранение в DBF"},
    {SDXF, &TOvParamsPaths::ImportExport3D, "DXF (*.dxf)|*.dxf", "Сохранение в DXF"},
    {SXLS, &TOvParamsPaths::ImportExport3D, "Файлы Microsoft Excel (*.xls)|*.xls", "Сохранение документа в XLS"},
    {SFRW, &TOvParamsPaths::FRW, "Фрагменты (*.frw)|*.frw", "Сохранение фрагмента"},
    {SLDR, &TOvParamsPaths::LDW, "Чертежи (*.ldr)|*.ldr", "Сохранение файла DOS"},
    {SOBL, &TOvParamsPaths::Raskr, "Файлы заготовок (*.obl)|*.obl", "Сохранение панелей"},
    {SPRK, &TOvParamsPaths::PRK, "Проекты (*.bprj)|*.bprj", "Сохранение проекта"},
    {SSDB, &TOvParamsPaths::ImportExport3D, "Файлы шаблонов DBF (*.sdb)|*.sdb", "Сохранение шаблона DBF"},
    {SSHR, &TOvParamsPaths::SHN, "Шкафы и трехмерные модели (*.shn,*.sh,*.b3d)|*.shn;*.sh;*.b3d", "Открытие файла"},
    {SSHW, &TOvParamsPaths::SHN, "Шкафы (*.shn)|*.shn", "Сохранение файла"},
    {SSNSH, &TOvParamsPaths::ShParams, "Параметры построения шкафа (*.nsh)|*.nsh", "Введите имя файла"},
    {SSYSH, &TOvParamsPaths::ShParams, "Параметры построения угловой секции (*.ysh)|*.ysh", "Введите имя файла"},
    {SSKSH, &TOvParamsPaths::ShParams, "Параметры расстановки крепежа (*.ksh)|*.ksh", "Введите имя файла"},
    {SSOSH, &TOvParamsPaths::ShParams, "Параметры облицовки (*.osh) |*.osh", "Введите имя файла"},
    {SSISH, &TOvParamsPaths::ShParams, "Наименования панелей (*.ish)|*.ish", "Введите имя файла"},
    {SSASH, &TOvParamsPaths::ShParams, "Параметры построения антресоли (*.ash)|*.ash", "Введите имя файла"},
    {SSUSH, &TOvParamsPaths::ShParams, "Параметры построения углового шкафа (*.ush)|*.ush", "Введите имя файла"},
    {STXT, &TOvParamsPaths::TXT, "Текстовые файлы (*.txt)|*.txt", "Сохранение документа в TXT"},
    {SWMF, &TOvParamsPaths::ImportExport3D, "Метафайл Windows (*.wmf)|*.wmf", "Сохранение в WMF"},
    {SZKZ, &TOvParamsPaths::BazaZakaz, "Заявки (*.zkz)|*.zkz", "Сохранение заявки"},
    {SLDW, &TOvParamsPaths::LDW, "Чертежи (*.ldw)|*.ldw", "Сохранение файла"},
    {SB3D, &TOvParamsPaths::B3D, "Трехмерные модели (*.b3d)|*.b3d", "Сохранение файла"},
    {SF3D, &TOvParamsPaths::FAST, "Модели фурнитуры (*.f3d)|*.f3d", "Сохранение файла"},
    {SFR3D, &TOvParamsPaths::FRW, "Трехмерные фрагменты (*.fr3d)|*.fr3d", "Сохранение файла"},
    {SRaskr, &TOvParamsPaths::Raskr,
     "Файлы заготовок (*.obl)|*.obl|Текстовые файлы (*.txt)|*.txt|Файлы Microsoft Word (*.doc)|*.doc",
     "Сохранение файла"},
    {SExcel, &TOvParamsPaths::Excel, "Файлы  Microsoft Excel (*.xls, *.xlsx)|*.xls;*.xlsx", "Сохранение файла"},
    {SCFG, &TOvParamsPaths::Raskr, "Файлы настройки (*.cfg)|*.cfg", "Сохранение файла"},
    {SRasrkExprort, &TOvParamsPaths::ImportExport3D,
     "Файлы системы Cut Rite |*.pnx|Файлы системы OptiPro (*.csv)|*.csv|DBF 3 (dBASE III) (*.dbf)|*.dbf|Список всех "
     "материалов (*.svm)|*.svm",
     "Сохранение файла"},
    {STWN, &TOvParamsPaths::PNC, "Multiple programs (*.twn)|*.twn", "Сохранение файла"},
    {SCNC, &TOvParamsPaths::PNC, "SCM H800 (*.cnc)|*.cnc", "Сохранение файла"},
    {SBLNDr, &TOvParamsPaths::BLF, "Библиотеки документов Орвел8 (*.bln)|*.bln", "Выбор или создание библиотеки"},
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
    out += description && !item.empty() ? TranslateStr(item) : item;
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
  // The folder setting picks the dialog; a runner without that kind of
  // dialog shows the plain one.
  auto open = runner.Open;
  const TOvDialogType type = entry.Path ? entry.Path->DialogType : dtDefault;
  if (type == dtPreview && runner.OpenPreview) open = runner.OpenPreview;
  if (type == dtPicture && runner.OpenPicture) open = runner.OpenPicture;
  if (!open || !open(entry.Caption, entry.Filter, dir, name, multiSelect) || name.empty()) {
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

bool TFileDialogTable::ExecuteSaveDialogNoPrompt(int32_t kind, std::string& fileName) {
  TFileDialogKind entry = GetDialogProperty(kind);
  TFileDialogRunner runner = CurrentRunner();
  std::string name = IspravImjFaila(ExtractFileName(fileName), true);
  std::string dir = StartFolder(entry, std::string());
  if (!runner.SaveNoPrompt || !runner.SaveNoPrompt(entry.Caption, entry.Filter, dir, name) || name.empty()) {
    fileName.clear();
    return false;
  }
  fileName = name;
  Remember(entry, fileName);
  return true;
}

std::vector<int32_t> TFileDialogTable::Kinds() {
  std::vector<int32_t> kinds;
  for (const TEntry& e : kTable)
    kinds.push_back(e.Kind);
  return kinds;
}

bool MayPreviewFile(const std::string& fileName) {
  std::error_code ec;
  const std::filesystem::path path(reinterpret_cast<const char8_t*>(fileName.c_str()));
  if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
  const auto size = std::filesystem::file_size(path, ec);
  return !ec && size <= static_cast<uintmax_t>(MaxPreviewFileSize);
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
