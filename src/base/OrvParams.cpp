#include "base/OrvParams.h"

#include <algorithm>
#include <unistd.h>

#include "base/Localization.h"
#include "base/StrUtils.h"
#include "platform/FileUtils.h"
#include "platform/Processes.h"

namespace orv {

// ---- TOvParamsMain ----

void TOvParamsMain::LoadFromXml(TXmlNode node) {
  ActiveLanguage = node.ReadString("Language");
  ListFilesMaxCount = node.ReadInteger("RecentFilesCount", 5);
  ListOpenFiles = XmlReadStrings(node, "RecentFiles");
  ListBLFMaxCount = node.ReadInteger("RecentLibrariesCount", 5);
  ListOpenBLF = XmlReadStrings(node, "RecentLibrary");
  ListLibraryWork = XmlReadStrings(node, "RecentWorkLibrary");
  AutoSaveTime = node.ReadInteger("AutoSaveTime", 3);
  DeleteAutoSaveFiles = node.ReadBool("DeleteAutoSaveFiles", false);
  DigitsCount = static_cast<uint8_t>(std::clamp<int64_t>(node.ReadInt64("DigitsCount", 3), 0, 255));
  ExplorerViewStyle = node.ReadInteger("ExplorerView", 0);
  LibraryPreviewFile = node.ReadBool("LibPreviewFile", true);
  LibraryPreviewFileAlign = node.ReadInteger("LibraryPreviewFileAlign", 0);
  LibraryCopyFile = node.ReadBool("LibCopyFile", false);
  ModelTreePreview = node.ReadBool("ModelTreePreview", true);
  ModelTreePreviewAlign = node.ReadInteger("ModelTreePreviewAlign", 0);
  ActivateDockWindow = node.ReadBool("ActivateDockWindow", true);
  ClickOnMouseUp = node.ReadBool("ClickOnMouseUp", true);
  OpenDialogPreview = node.ReadBool("OpenDialogPreview", true);
  CursorSize = node.ReadInteger("CursorSize", 24);
  CursorColor = static_cast<uint32_t>(node.ReadInt64("CursorColor", 0));
  MaterialNameWithArticul = node.ReadBool("MaterialNameWithArticul", true);
  CheckForUpdates = node.ReadBool("CheckForUpdates", true);
}

void TOvParamsMain::SaveToXml(TXmlNode node) const {
  if (!node) return;
  node.NodesClear();
  node.WriteString("Language", ActiveLanguage);
  node.WriteInteger("RecentFilesCount", ListFilesMaxCount, 5);
  XmlWriteStrings(node, "RecentFiles", ListOpenFiles);
  node.WriteInteger("RecentLibrariesCount", ListBLFMaxCount, 5);
  XmlWriteStrings(node, "RecentLibrary", ListOpenBLF);
  XmlWriteStrings(node, "RecentWorkLibrary", ListLibraryWork);
  node.WriteInteger("AutoSaveTime", AutoSaveTime, 3);
  node.WriteBool("DeleteAutoSaveFiles", DeleteAutoSaveFiles, false);
  node.WriteInteger("DigitsCount", DigitsCount, 3);
  node.WriteInteger("ExplorerView", ExplorerViewStyle, 0);
  node.WriteBool("LibPreviewFile", LibraryPreviewFile, true);
  node.WriteInteger("LibraryPreviewFileAlign", LibraryPreviewFileAlign, 0);
  node.WriteBool("LibCopyFile", LibraryCopyFile, false);
  node.WriteBool("ModelTreePreview", ModelTreePreview, true);
  node.WriteInteger("ModelTreePreviewAlign", ModelTreePreviewAlign, 0);
  node.WriteBool("ActivateDockWindow", ActivateDockWindow, true);
  node.WriteBool("ClickOnMouseUp", ClickOnMouseUp, true);
  node.WriteBool("OpenDialogPreview", OpenDialogPreview, true);
  node.WriteInteger("CursorSize", CursorSize, 24);
  node.WriteInt64("CursorColor", CursorColor, 0);
  node.WriteBool("MaterialNameWithArticul", MaterialNameWithArticul, true);
  node.WriteBool("CheckForUpdates", CheckForUpdates, true);
}

namespace {
std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // Cyrillic capitals of UTF-8 (А..Я, Ё) to their small letters.
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    auto b0 = static_cast<unsigned char>(r[i]), b1 = static_cast<unsigned char>(r[i + 1]);
    if (b0 == 0xD0 && b1 >= 0x90 && b1 <= 0x9F)
      r[i + 1] = static_cast<char>(b1 + 0x20);
    else if (b0 == 0xD0 && b1 >= 0xA0 && b1 <= 0xAF) {
      r[i] = static_cast<char>(0xD1);
      r[i + 1] = static_cast<char>(b1 - 0x20);
    } else if (b0 == 0xD0 && b1 == 0x81) {
      r[i] = static_cast<char>(0xD1);
      r[i + 1] = static_cast<char>(0x91);
    }
    if (b0 >= 0xC0) ++i;
  }
  return r;
}
} // namespace

void TOvParamsMain::AddFileToListExt(const std::string& fileName, std::vector<std::string>& list, int32_t maxCount) {
  if (fileName.empty()) return;
  if (maxCount > 0) {
    std::string key = Lower(fileName);
    auto it = std::find_if(list.begin(), list.end(), [&](const std::string& e) { return Lower(e) == key; });
    if (it != list.end()) list.erase(it);
    list.insert(list.begin(), fileName);
  }
  size_t limit = maxCount > 0 ? static_cast<size_t>(maxCount) : 0;
  if (list.size() > limit) list.resize(limit);
}

bool TOvParamsMain::DeleteFileInList(const std::string& fileName) {
  std::string key = Lower(fileName);
  auto it =
      std::find_if(ListOpenFiles.begin(), ListOpenFiles.end(), [&](const std::string& e) { return Lower(e) == key; });
  if (it == ListOpenFiles.end()) return false;
  ListOpenFiles.erase(it);
  return true;
}

// ---- TOvParams ----

TOvParams::TOvParams(const std::string& fileName, bool saveOnDestroy)
    : FFileName(fileName), FSaveOnDestroy(saveOnDestroy), FColors(std::make_unique<TOvParamsColors>()),
      FParamsGL(std::make_unique<TOvParamsGL>()), FPaths(std::make_shared<TOvParamsPaths>()),
      FMebel(std::make_unique<TOvParamsMebel>()), FLines(std::make_unique<TOvParamsLines>()),
      FText(std::make_unique<TOvParamsText>()), FMain(std::make_unique<TOvParamsMain>()),
      FDrawing(std::make_unique<TOvParamsDrawing>()), FClipboardPasteParams(std::make_unique<TOvModelViewParams>()),
      FSaveToLinesParams(std::make_unique<TOvModelViewParams>()),
      FPrintModelParams(std::make_unique<TOvModelViewParams>()),
      FModelTreeOptions(std::make_unique<TOvModelTreeOptions>()),
      FSettingsNotificationMessage("Orvel8OptionsChanged-" + std::to_string(::getuid())) {}

TOvParams::~TOvParams() {
  if (!FSaveOnDestroy || FFileName.empty()) return;
  try {
    SaveToIni();
  } catch (const std::exception& e) {
    ReportSaveFailure(e.what());
  }
}

std::string TOvParams::CutEdgeFileName() const {
  return FFileName.empty() ? std::string() : ExtractFilePath(FFileName) + "CutEdge.xml";
}

namespace {
// Errors of reading a file or a section that leave the defaults.
template <class F> bool Tolerant(F&& f) {
  try {
    f();
    return true;
  } catch (const EStreamError&) {
  } catch (const EXmlError&) {
  } catch (const EConvertError&) {
  }
  return false;
}

void LoadCutEdge(TCutEdgeDocument& doc, const std::string& fileName) {
  Tolerant([&] { doc.LoadFromFile(fileName); });
}
} // namespace

TCutEdgeDocument& TOvParams::CutEdgeDoc() {
  if (!FCutEdgeDoc) {
    FCutEdgeDoc = std::make_unique<TCutEdgeDocument>();
    if (!CutEdgeFileName().empty()) LoadCutEdge(*FCutEdgeDoc, CutEdgeFileName());
  }
  return *FCutEdgeDoc;
}

void TOvParams::Reload() {
  if (FFileName.empty()) return;
  LoadSettingsFile();
  if (FCutEdgeDoc) LoadCutEdge(*FCutEdgeDoc, CutEdgeFileName());
}

void TOvParams::LoadSettingsFile() {
  TNativeXml doc;
  if (!Tolerant([&] { doc.LoadFromFile(FFileName); })) doc.Clear();
  TXmlNode root = doc.Root();
  auto section = [&](const char* name, auto&& read) {
    TXmlNode node = root.NodeFindOrCreate(name);
    Tolerant([&] { read(node); });
  };
  section("Main", [&](TXmlNode n) { FMain->LoadFromXml(n); });
  section("Paths", [&](TXmlNode n) { FPaths->LoadFromXml(n); });
  section("Set3D", [&](TXmlNode n) { FParamsGL->LoadFromXml(n); });
  section("Colors", [&](TXmlNode n) { FColors->LoadFromXml(n); });
  section("Furniture", [&](TXmlNode n) { FMebel->LoadFromXml(n); });
  section("Lines", [&](TXmlNode n) { FLines->LoadFromXml(n); });
  section("Text", [&](TXmlNode n) { FText->LoadFromXml(n); });
  section("Drawings", [&](TXmlNode n) { FDrawing->LoadFromXml(n); });
  section("FurnPositions", [&](TXmlNode n) { FFurnPositions.LoadFromXml(n); });
  section("Dialogs", [&](TXmlNode n) { TDialogs::LoadFromXml(n); });
  section("ClipboardPasteParams", [&](TXmlNode n) { FClipboardPasteParams->LoadFromXml(n); });
  section("SaveToLinesParams", [&](TXmlNode n) { FSaveToLinesParams->LoadFromXml(n); });
  section("PrintModelParams", [&](TXmlNode n) { FPrintModelParams->LoadFromXml(n); });
  section("ModelTree", [&](TXmlNode n) { FModelTreeOptions->LoadFrom(n); });
  section("FormData", [&](TXmlNode n) { FFormData.Root().Assign(n); });
}

void TOvParams::ReportSaveFailure(const std::string& reason) {
  if (FSaveFailureReported) return;
  FSaveFailureReported = true;
  TDialogs::ErrBox(TranslateFmt("Не удалось сохранить настройки в файл %s: %s", {FFileName, reason}));
}

namespace {
bool Blank(const std::vector<uint8_t>& bytes) {
  size_t i = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
  for (; i < bytes.size(); ++i)
    if (bytes[i] > ' ') return false;
  return true;
}
} // namespace

bool TOvParams::SaveToIni() {
  if (FFileName.empty()) return false;
  // A new document that takes the sections of the file: the file's own
  // declaration and other nodes outside the root are not carried over.
  TNativeXml doc;
  if (FileExists(FFileName)) {
    bool unreadable = false;
    try {
      std::vector<uint8_t> bytes = ReadFileBytes(FFileName);
      if (!Blank(bytes)) {
        TNativeXml old;
        old.ReadFromString(std::string(bytes.begin(), bytes.end()));
        doc.Root().Assign(old.Root());
      }
    } catch (const EStreamError&) {
      unreadable = true;
    } catch (const EXmlError&) {
      unreadable = true;
    }
    if (unreadable) {
      // Keep what could not be read (another program's sections may be in
      // it) before a new file replaces it.
      std::string backup = FFileName + ".bak";
      if (!RenameFile(FFileName, backup)) {
        ReportSaveFailure(TranslateFmt("не удалось сохранить нечитаемый файл как %s", {backup}));
        return false;
      }
      TDialogs::MsgBox(TranslateFmt("Файл настроек %s не удалось прочитать; он сохранен как %s.", {FFileName, backup}));
    }
  }
  doc.SetRootName("Settings");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  doc.SetWriteOnDefault(true);
  TXmlNode root = doc.Root();
  auto section = [&](const char* name) { return root.NodeFindOrCreate(name); };
  FMain->SaveToXml(section("Main"));
  FMebel->SaveToXml(section("Furniture"));
  FPaths->SaveToXml(section("Paths"));
  FParamsGL->SaveToXml(section("Set3D"));
  FColors->SaveToXml(section("Colors"));
  FLines->SaveToXml(section("Lines"));
  FText->SaveToXml(section("Text"));
  FDrawing->SaveToXml(section("Drawings"));
  FFurnPositions.SaveToXml(section("FurnPositions"));
  TDialogs::SaveToXml(section("Dialogs"));
  FClipboardPasteParams->SaveToXml(section("ClipboardPasteParams"));
  FSaveToLinesParams->SaveToXml(section("SaveToLinesParams"));
  FPrintModelParams->SaveToXml(section("PrintModelParams"));
  FModelTreeOptions->SaveTo(section("ModelTree"));
  section("FormData").Assign(FFormData.Root());

  bool ok = true;
  try {
    doc.SaveToFile(FFileName);
  } catch (const EStreamError& e) {
    ReportSaveFailure(e.what());
    ok = false;
  }
  // A document whose load failed holds nothing of the file: saving it
  // would replace the real file by an empty one.
  if (FCutEdgeDoc && !FCutEdgeDoc->LoadFailed()) {
    try {
      FCutEdgeDoc->SaveToFile(CutEdgeFileName());
    } catch (const EStreamError& e) {
      ReportSaveFailure(e.what());
      ok = false;
    }
  }
  return ok;
}

TXmlNode TOvParams::GetFormParams(const std::string& formClassName) {
  return FormData().NodeFindOrCreate(formClassName);
}

void TOvParams::SaveWindowSize(const std::string& formClassName, const TFormPlacement& form) {
  SaveFormPosition(form, GetFormParams(formClassName));
}

void TOvParams::LoadWindowSize(const std::string& formClassName, TFormPlacement& form) {
  LoadFormPosition(form, GetFormParams(formClassName));
}

void TOvParams::SaveGridColumns(const TGridColumns& grid, const std::string& name) {
  TXmlNode cols = FormData().NodeFindOrCreate(name).NodeFindOrCreate("ColWidths");
  for (size_t n = static_cast<size_t>(std::max(grid.FixedCols, 0)); n < grid.Widths.size(); ++n)
    cols.WriteInteger("Col" + std::to_string(n), grid.Widths[n]);
}

void TOvParams::LoadGridColumns(TGridColumns& grid, const std::string& name) {
  TXmlNode cols = FormData().NodeFindOrCreate(name).NodeFindOrCreate("ColWidths");
  for (size_t n = static_cast<size_t>(std::max(grid.FixedCols, 0)); n < grid.Widths.size(); ++n)
    if (TXmlNode e = cols.NodeByName("Col" + std::to_string(n))) grid.Widths[n] = e.ValueAsIntegerDef(grid.Widths[n]);
}

namespace {
// The parameters as arguments: split at blanks, double quotes group.
std::vector<std::string> SplitParams(const std::string& params) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : params) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) out.push_back(cur);
  return out;
}

std::string StartFailureReason(int code) {
  switch (code) {
  case 0:
  case START_OUT_OF_MEMORY: return TranslateStr("Недостаточно ресурсов");
  case START_FILE_NOT_FOUND: return TranslateStr("Файл не найден");
  case START_PATH_NOT_FOUND: return TranslateStr("Путь не найден");
  case START_ACCESS_DENIED: return TranslateStr("Доступ запрещен");
  case START_BAD_FORMAT: return TranslateStr("Файл поврежден");
  default: return TranslateFmt("Код ошибки = %d", {code});
  }
}
} // namespace

bool TOvParams::RunApplication(const std::string& exeName, const std::string& fileName, const std::string& params) {
  std::string exe = exeName;
  if (ExtractFilePath(exe).empty()) exe = FPaths->EXEDir() + exe;
  std::vector<std::string> args;
  if (!fileName.empty()) args.push_back(fileName);
  for (std::string& a : SplitParams(params))
    args.push_back(std::move(a));
  TStartResult r = StartProgram(exe, args, FPaths->EXEDir());
  if (r.Ok()) return true;
  TDialogs::ErrBox(TranslateFmt("Ошибка запуска файла %s: %s", {exe, StartFailureReason(r.Code)}));
  return false;
}

// ---- the process-wide object ----

namespace {
TOvParams*& Instance() {
  static TOvParams* p = nullptr;
  return p;
}
} // namespace

TOvParams* OvParams() {
  return Instance();
}

TOvParams* SetOvParams(TOvParams* params) {
  TOvParams* old = Instance();
  Instance() = params;
  return old;
}

TOvParamsHolder::TOvParamsHolder() {
  if (Instance()) return;
  FOwned = std::make_unique<TOvParams>(SettingsFolder() + "Settings.xml", true);
  Instance() = FOwned.get();
  FOwned->Reload();
}

TOvParamsHolder::~TOvParamsHolder() {
  if (!FOwned) return;
  Instance() = nullptr;
  FOwned.reset();
}

} // namespace orv
