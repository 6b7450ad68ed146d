/*
 * Carries the settings, textures, material base, fasteners and grooves of an old installation over
 * into the new files. Run performs the steps in a fixed order, because later ones use folders and
 * files that earlier ones set up. Problems are logged, and those that count as failures are also
 * collected in FFailures; most do not stop the run. The exception is a material base that could
 * not be created, which sets FStopped and ends the run early. Progress, log lines and questions
 * leave through optional callbacks.
 */
#include "tramsel/Converter.h"

#include <exception>

#include "base/CutParameters.h"
#include "base/Localization.h"
#include "base/OrvParams.h"
#include "formats/OrvIniFiles.h"
#include "furniture/OrvFastenerImport.h"
#include "kernel/Kernel3D.Materials.h"
#include "platform/FileUtils.h"
#include "tramsel/OldTextures.h"

namespace orv::tramsel {

namespace {

std::string Join(const std::string& folder, const char* name) {
  // With an empty folder the bare name is returned, which is then resolved against the current
  // directory.
  return folder.empty() ? std::string(name) : IncludeTrailingPathDelimiter(folder) + name;
}

// The groove sections of "OrvPar.ini" and the cut kind of each.
struct TGrooveSection {
  const char* Name;
  TCutType Kind;
};
constexpr TGrooveSection GrooveSections[] = {
    {"Паз угловой", ctQuarter},
    {"Паз произвольный", ctRectangle},
    {"Паз торцевой", ctButtEnd},
};
constexpr double DefaultGrooveSize = 10;

// A groove counts as present only if both name and kind match, so the same name may occur once in
// each section.
bool HasCut(TCutDocument& cuts, const std::string& name, TCutType kind) {
  for (int i = 0; i < cuts.Count(); ++i)
    if (cuts.Items(i).FName == name && cuts.Items(i).FCutType == kind) return true;
  return false;
}

} // namespace

void TConverter::Log(const std::string& line) {
  if (OnLog) OnLog(line);
}

// Only collects the line; callers that also want it in the log call Log themselves.
void TConverter::Fail(const std::string& line) {
  FFailures.push_back(line);
}

void TConverter::Step() {
  if (OnStep) OnStep();
}

// Reads the old folders and the autosave interval into params. Nothing is written to disk here;
// Run saves at its end.
void TConverter::ImportSettings(TOvParams& params, const std::string& installFolder) {
  const std::string file = Join(installFolder, OldSettingsFile);
  if (!FileExists(file)) {
    const std::string line = TranslateFmt("Файл %s не существует", {file});
    Log(line);
    Fail(line);
    return;
  }
  Log(TranslateStr("Импорт настроек..."));
  try {
    TOvIniFile ini(file);
    TOvParamsPaths& paths = params.Paths();
    // A key the old file lacks keeps the folder as it is.
    paths.TEXTUR.SetPath(ini.ReadString("Пути", "Текстуры", paths.TEXTUR.RealPath()));
    paths.FONT.SetPath(ini.ReadString("Пути", "Файлы шрифтов", paths.FONT.RealPath()));
    // Unlike the folders above, a missing interval does not keep the current value but becomes 3.
    params.Main().AutoSaveTime = ini.ReadInteger("Настройка", "Интервал автосохранения", 3);
  } catch (const std::exception& e) {
    const std::string line = TranslateFmt("Ошибка чтения файла %s: %s", {file, std::string(e.what())});
    Log(line);
    Fail(line);
    return;
  }
  Log(TranslateFmt("Импорт настроек из %s завершен", {file}));
}

// Merges the old texture records into the material file. The old file is read completely and the
// existing list loaded before anything is changed, so a read error leaves the material file as it
// was.
void TConverter::ImportTextures(const std::string& installFolder, const std::string& materialsFile) {
  Log(TranslateStr("Импортирование настроек текстур"));
  std::string file = Join(installFolder, OldTexturesFile);
  // The older file name is tried only when the newer one is absent. If neither exists there is
  // nothing to import, and this is not recorded as a failure.
  if (!FileExists(file)) file = Join(installFolder, OlderTexturesFile);
  if (!FileExists(file)) return;
  TOldTextureFile old;
  try {
    old = ReadOldTextureFile(file);
  } catch (const EOldTextureError&) {
    const std::string line = TranslateFmt("Ошибка в структуре файла материалов %s", {file});
    if (OnError) OnError(line);
    Log(line);
    Fail(line);
    return;
  } catch (const std::exception& e) {
    const std::string line = TranslateFmt("Ошибка чтения файла %s: %s", {file, std::string(e.what())});
    Log(line);
    Fail(line);
    return;
  }
  // A material file that exists but cannot be read is never written over
  // with what this run alone defines.
  TMaterialList list(nullptr);
  // A material file that does not exist yet is no error: the list starts empty and the save below
  // creates the file.
  if (FileExists(materialsFile) && !list.LoadFromFileXml(materialsFile)) {
    const std::string line =
        TranslateFmt("Не удалось прочитать файл материалов %s; он оставлен без изменений", {materialsFile});
    if (OnError) OnError(line);
    Log(line);
    Fail(line);
    return;
  }
  for (const TOldTexture& t : old.Records) {
    // A record without a name has nothing to be listed under and is skipped.
    if (t.Name.empty()) continue;
    TMaterial* mt = list.AddMaterial(t.Name);
    mt->SetColorUse(t.ColorUse);
    mt->SetDiffuseColor(t.Color);
    mt->SetPath(t.Texture);
    mt->SetRetry(t.Retry);
    mt->SetStretch(t.Stretch);
    mt->SetTexDX(t.TexDX);
    mt->SetTexDY(t.TexDY);
    mt->SetTexSX(t.TexSX);
    mt->SetTexSY(t.TexSY);
    mt->SetTransparentValue(t.Transparency);
    mt->SetMirrorValue(t.Reflection);
  }
  if (!list.SaveToFileXml(materialsFile)) {
    const std::string line = TranslateFmt("Не удалось сохранить файл %s", {materialsFile});
    Log(line);
    Fail(line);
  }
}

// The result tells Run whether to go on, not whether the import succeeded: a declined replacement
// and a failed import that left a base file both return true.
bool TConverter::ImportBaseStep(TOvParams& params, const TConvertOptions& o) {
  Log(TranslateStr("Импорт базы материалов..."));
  // The question is asked only if the base file exists and OnAsk is set. Without the callback the
  // import goes ahead unasked.
  if (FileExists(o.NewBaseFile) && OnAsk && !OnAsk(TranslateFmt("Заменить базу материала %s", {o.NewBaseFile})))
    return true;
  TImportBaseArgs a;
  a.OldBaseFolder = o.OldBaseFolder;
  // The texture folder comes from params, so ImportSettings must have run before; the material
  // file passed next is the one ImportTextures saves.
  a.TextureFolder = params.Paths().TEXTUR.Path();
  a.MaterialsFile = Join(o.SettingsFolder, MaterialsFile);
  a.NewBaseFile = o.NewBaseFile;
  a.ClientLibrary = FirebirdClientLibrary;
  a.Language = params.Main().ActiveLanguage;
  a.HourPrice = o.HourPrice;
  bool ok = false;
  try {
    // An unset ImportBase hook gives false and is treated like a failed import.
    ok = ImportBase && ImportBase(a);
  } catch (const std::exception& e) {
    const std::string line = TranslateFmt("Ошибка импорта базы материалов: %s", {std::string(e.what())});
    Log(line);
    Fail(line);
    return true;
  }
  if (ok) return true;
  // Whether the file exists separates the two outcomes of a failure: without it the run stops,
  // with it the error is recorded and the remaining steps follow.
  if (!FileExists(o.NewBaseFile)) {
    // The import could not even make the base: nothing after it runs.
    const std::string line = TranslateFmt("Не удалось создать базу материалов %s", {o.NewBaseFile});
    Log(line);
    Fail(line);
    FStopped = true;
    return false;
  }
  const std::string line = TranslateFmt("Ошибка импорта базы материалов: %s", {o.NewBaseFile});
  Log(line);
  Fail(line);
  return true;
}

// Imports fasteners and then furniture through one importer and one destination folder. The parts
// fail independently: a missing or broken fastener file does not keep the furniture from being
// tried.
void TConverter::ImportFasteners(TOvParams& params, const TConvertOptions& o) {
  TFastenerImporter importer;
  importer.SetDestFolder(params.Paths().FAST.Path());
  struct TPart {
    bool Ticked;
    const char* File;
    const char* Start;
    const char* Error;
    bool Furniture;
  };
  // The order of the entries matters, because the furniture part looks at FFastConverted, which
  // the fastener part sets.
  const TPart parts[] = {
      {o.ConvertFasteners, OldFastenerFile, "Импорт базы крепежа...", "Ошибка импорта базы крепежа: %s", false},
      {o.ConvertFurniture, OldFurnitureFile, "Импорт базы фурнитуры...", "Ошибка импорта базы фурнитуры: %s", true},
  };
  for (const TPart& p : parts) {
    if (!p.Ticked) continue;
    // The furniture reports a step of its own, and only when it is ticked, so the number of OnStep
    // calls depends on the options.
    if (p.Furniture) Step();
    const std::string file = Join(o.OldBaseFolder, p.File);
    if (!FileExists(file)) {
      const std::string line = TranslateFmt("Файл %s не существует", {file});
      Log(line);
      Fail(line);
      continue;
    }
    Log(TranslateStr(p.Start));
    std::string error;
    try {
      // The furniture joins the fasteners this run wrote.
      const bool append = p.Furniture ? (FFastConverted || o.AppendFasteners) : o.AppendFasteners;
      const bool written =
          p.Furniture ? importer.ImportFurnitureBase(file, append) : importer.ImportFastenerBase(file, append);
      // A false result means the file's structure was not accepted; other errors arrive as
      // exceptions. Both end in the same message built from the part's Error text.
      if (written)
        FFastConverted = true;
      else
        error = TranslateFmt("Ошибка в структуре файла %s", {file});
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!error.empty()) {
      const std::string line = TranslateFmt(p.Error, {error});
      Log(line);
      Fail(line);
    }
  }
}

// Adds the old grooves to the cut document of params. A missing parameter file is only logged
// here, not counted as a failure.
void TConverter::ImportGrooves(TOvParams& params, const std::string& installFolder) {
  const std::string file = Join(installFolder, OldParamsFile);
  if (!FileExists(file)) {
    Log(TranslateFmt("Файл %s не существует", {file}));
    return;
  }
  Log(TranslateStr("Импорт пазов..."));
  try {
    TCutEdgeDocument& doc = params.CutEdgeDoc();
    // A cut document that failed to load is left alone, so that grooves are not added to an
    // incomplete list.
    if (doc.LoadFailed()) {
      const std::string line = TranslateFmt("Не удалось прочитать файл %s", {doc.FileName()});
      Log(line);
      Fail(line);
      return;
    }
    TOvIniFile ini(file);
    TCutDocument& cuts = doc.Cuts();
    for (const TGrooveSection& s : GrooveSections)
      for (int n = 1;; ++n) {
        const std::string suffix = std::to_string(n);
        const std::string name = ini.ReadString(s.Name, "Обозначение_" + suffix, "");
        if (name.empty()) break;
        // A second run adds nothing the first one brought.
        if (HasCut(cuts, name, s.Kind)) continue;
        auto cut = std::make_unique<TCutParams>();
        cut->SetDefaults();
        cut->FName = name;
        cut->FCutType = s.Kind;
        cut->FWidth = ini.ReadFloat(s.Name, "Ширина_" + suffix, DefaultGrooveSize);
        cut->FDepth = ini.ReadFloat(s.Name, "Глубина_" + suffix, DefaultGrooveSize);
        // For ctQuarter the offset is not read and keeps the value from SetDefaults.
        if (s.Kind != ctQuarter) cut->FOffset = ini.ReadFloat(s.Name, "Отступ_" + suffix, DefaultGrooveSize);
        cuts.Add(std::move(cut));
      }
  } catch (const std::exception& e) {
    const std::string line = TranslateFmt("Ошибка чтения файла %s: %s", {file, std::string(e.what())});
    Log(line);
    Fail(line);
    return;
  }
  Log(TranslateStr("Импорт пазов завершен"));
}

// Runs the whole conversion. The state of a former run is cleared first, so one converter can be
// used again; FFailures then describes the latest run only.
void TConverter::Run(const TConvertOptions& o) {
  FFailures.clear();
  FStopped = false;
  FFastConverted = false;
  // 1.
  Log("");
  Log(TranslateStr("Начало конвертации"));
  TOvParams params(Join(o.SettingsFolder, "Settings.xml"), false);
  params.Reload();
  Step();
  // 2. and 3.
  ImportSettings(params, o.InstallFolder);
  // Must come after ImportSettings and before ImportFasteners, which takes its destination folder
  // from this path.
  params.Paths().FAST.SetPath(o.FastenerFolder);
  Step();
  // 4.
  ImportTextures(o.InstallFolder, Join(o.SettingsFolder, MaterialsFile));
  Step();
  // 5.
  if (o.ConvertBase && !ImportBaseStep(params, o)) return;
  Step();
  // 6. and 7.
  ImportFasteners(params, o);
  Step();
  // 9.
  ImportGrooves(params, o.InstallFolder);
  Step();
  // 10.
  Log(TranslateStr("Конвертация завершена"));
  // Saving comes last so that it includes what the earlier steps changed in params.
  if (!params.SaveToIni()) Fail(TranslateFmt("Не удалось сохранить файл %s", {params.FileName()}));
}

} // namespace orv::tramsel
