// Members to and from disk: extraction, printing, the older ".blf" form and
// the rescue of a library whose structure is lost.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/FileNameRepair.h"
#include "base/LibManager.Paths.h"
#include "base/LibManager.h"
#include "base/Localization.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

extern char** environ;

namespace fs = std::filesystem;

namespace orv {

using namespace libpath;

namespace {

bool EndsWithText(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && SameText(s.substr(s.size() - tail.size()), tail);
}

// A member or folder name that is to become one part of a disk path.
void CheckDiskName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
    throw ELibraryError(TranslateFmt("Недопустимое имя в библиотеке: %s", {name}));
}

// folder/name, which must lie inside folder.
std::string DiskPathInside(const std::string& folder, const std::string& name) {
  CheckDiskName(name);
  fs::path base = fs::weakly_canonical(fs::absolute(folder));
  fs::path target = fs::weakly_canonical(base / name);
  if (target.parent_path() != base) throw ELibraryError(TranslateFmt("Недопустимое имя в библиотеке: %s", {name}));
  return target.string();
}

// Programs started for printing; finished ones are collected at the next start.
std::vector<pid_t>& StartedPrograms() {
  static std::vector<pid_t> pids;
  return pids;
}

// Starts a program with an argument vector (no shell) in its own folder
// and does not wait for it.
void StartProgram(const std::string& program, const std::vector<std::string>& args) {
  auto& pids = StartedPrograms();
  pids.erase(std::remove_if(pids.begin(), pids.end(), [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; }),
             pids.end());
  std::string exe = fs::absolute(program).string();
  std::string folder = ExtractFileDir(exe);
  std::vector<std::string> all = {exe};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc == 0) {
    pids.push_back(pid);
    return;
  }
  std::string reason;
  switch (rc) {
  case ENOMEM:
  case EAGAIN: reason = TranslateStr("Недостаточно ресурсов"); break;
  case ENOENT: reason = TranslateStr("Файл не найден"); break;
  case ENOTDIR: reason = TranslateStr("Путь не найден"); break;
  case EACCES:
  case EPERM: reason = TranslateStr("Доступ запрещен"); break;
  case ENOEXEC: reason = TranslateStr("Файл поврежден"); break;
  default: reason = TranslateFmt("Код ошибки = %d", {rc});
  }
  throw ELibraryError(TranslateFmt("Ошибка запуска файла %s: %s", {program, reason}));
}

} // namespace

// ---- extraction ----

void TLibrary::ExtractNode(TXmlNode file, const std::string& destName) {
  std::vector<uint8_t> bytes;
  try {
    bytes = FJclStruct->ReadStream(file.ReadString("Storage"));
  } catch (const Exception&) {
    throw ELibraryError(TranslateStr("Ошибка сохранения файла"));
  }
  try {
    WriteFileAtomically(destName, bytes.data(), bytes.size());
  } catch (const Exception& e) {
    throw ELibraryError(TranslateStr("Ошибка сохранения файла") + ": " + e.Message());
  }
}

void TLibrary::ExtractFile(const std::string& srcFile, const std::string& destName) {
  TXmlNode file = FStructure->GetFileNode(srcFile, false);
  if (!file || !FJclStruct) throw ELibraryError(TranslateStr("Неправильно указан путь в библиотеке"));
  ExtractNode(file, destName);
}

void TLibrary::ExtractDir(TXmlNode dir, const std::string& destPath, bool recursive) {
  if (!DirectoryExists(destPath) && !ForceDirectories(destPath))
    throw ELibraryError(TranslateStr("Ошибка создания папки ") + "\"" + destPath + "\"" + TranslateStr(" на диске"));
  for (TXmlNode c : dir.Children())
    if (TLibStructure::IsFile(c)) ExtractNode(c, DiskPathInside(destPath, TLibStructure::NodeName(c)));
  if (!recursive) return;
  for (TXmlNode c : dir.Children())
    if (TLibStructure::IsDirectory(c)) ExtractDir(c, DiskPathInside(destPath, TLibStructure::NodeName(c)), true);
}

void TLibrary::ExtractFilesFromDir(const std::string& srcPath, const std::string& destPath, bool recursive) {
  TXmlNode dir = FStructure->GetDirectoryNode(srcPath, false);
  if (!dir || !FJclStruct) throw ELibraryError(TranslateStr("Неправильно указан путь в библиотеке"));
  // Every name is checked before anything is written.
  std::vector<std::pair<TXmlNode, int>> todo = {{dir, 0}};
  while (!todo.empty()) {
    auto [d, depth] = todo.back();
    todo.pop_back();
    for (TXmlNode c : d.Children()) {
      if (TLibStructure::IsFile(c)) CheckDiskName(TLibStructure::NodeName(c));
      if (TLibStructure::IsDirectory(c) && recursive) {
        CheckDiskName(TLibStructure::NodeName(c));
        todo.push_back({c, depth + 1});
      }
    }
  }
  ExtractDir(dir, destPath, recursive);
}

// ---- printing ----

void TLibrary::CollectFiles(TXmlNode dir, const std::string& path, const std::string& extPart,
                            std::vector<std::string>& out) {
  for (TXmlNode c : dir.Children())
    if (TLibStructure::IsDirectory(c)) CollectFiles(c, Join(path, TLibStructure::NodeName(c)), extPart, out);
  for (TXmlNode c : dir.Children())
    if (TLibStructure::IsFile(c)) {
      std::string name = TLibStructure::NodeName(c);
      size_t d = name.rfind('.');
      std::string ext = d == std::string::npos ? std::string() : AnsiLowerCase(name.substr(d));
      if (ext.find(extPart) != std::string::npos) out.push_back(Join(path, name));
    }
}

void TLibrary::PrintLibrary(const std::string& druvokFileName) {
  auto keep = Keep();
  std::vector<std::string> paths;
  CollectFiles(FStructure->Root(), "", ".ldw", paths);
  if (!orv::FileExists(druvokFileName)) return;
  std::string temp = TempFolder();
  if (temp.empty() || !DirectoryExists(temp)) return;
  // A private folder of our own: no other user can see or replace the
  // files the print program is to read.
  std::string tmpl = IncludeTrailingPathDelimiter(temp) + "OrvelPrint.XXXXXX";
  if (!::mkdtemp(tmpl.data()))
    throw ELibraryError(TranslateStr("Ошибка создания папки ") + "\"" + tmpl + "\"" + TranslateStr(" на диске"));
  std::string folder = IncludeTrailingPathDelimiter(tmpl);
  std::string list;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string name = folder + "OrvelPrintFile" + std::to_string(i + 1) + ".ldw";
    ExtractFile(paths[i], name);
    list += name + "\n";
  }
  std::string listFile = folder + "OrvelPrintFiles.txt";
  try {
    WriteFileAtomically(listFile, list.data(), list.size());
  } catch (const Exception& e) {
    throw ELibraryError(TranslateStr("Ошибка сохранения файла") + ": " + e.Message());
  }
  StartProgram(druvokFileName, {listFile, "/T"});
}

// ---- the older single-file form ----

bool TLibrary::ReadOldAdr(const uint8_t* data, size_t left, TLibOldAdr& e) {
  if (left < 268) return false;
  auto u16 = [&](size_t at) { return static_cast<uint16_t>(data[at] | data[at + 1] << 8); };
  auto i32 = [&](size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(data[at]) | static_cast<uint32_t>(data[at + 1]) << 8 |
                                static_cast<uint32_t>(data[at + 2]) << 16 | static_cast<uint32_t>(data[at + 3]) << 24);
  };
  e.Name = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), data[0]));
  e.lev = u16(256);
  e.tip = u16(258);
  e.a1 = i32(260);
  e.a2 = i32(264);
  return true;
}

void TLibrary::LoadLibraryFromBLF(const std::string& fileName) {
  auto keep = Keep();
  auto bad = [&]() { return ELibraryError(TranslateFmt("Ошибка в структуре файла %s", {fileName})); };
  std::vector<uint8_t> bytes;
  try {
    bytes = orv::ReadFileBytes(fileName);
  } catch (const Exception&) {
    throw bad();
  }
  const int64_t size = static_cast<int64_t>(bytes.size());
  std::vector<TLibOldAdr> entries;
  try {
    TReadOnlyMemoryStream s(bytes.data(), bytes.size());
    const std::string sig = Utf8ToAnsi("*Библиотека Чертежей ОРВЕЛ*");
    if (size < 260 || bytes[0] != 27 || std::memcmp(&bytes[1], sig.data(), 27) != 0) throw bad();
    s.SetPosition(256);
    int32_t d = s.ReadInt32();
    if (d < 0 || d >= size) throw bad();
    s.SetPosition(d);
    uint16_t n = s.ReadValue<uint16_t>();
    if (n == 0) throw bad();
    s.CheckCount(n, 268);
    for (int i = 0; i < n; ++i) {
      TLibOldAdr e;
      const size_t at = static_cast<size_t>(s.Position());
      if (!ReadOldAdr(bytes.data() + at, bytes.size() - at, e)) throw bad();
      s.SetPosition(static_cast<int64_t>(at + 268));
      if (e.a1 < 0 || e.a2 < e.a1 || e.a2 > size) throw bad();
      entries.push_back(std::move(e));
    }
  } catch (const ELibraryError&) {
    throw;
  } catch (const Exception&) {
    throw bad();
  }

  // List texts: the first entry's name, then each entry's path.
  // Names become library folders and files, and later disk names.
  auto checkName = [&](const std::string& name) {
    try {
      CheckDiskName(name);
    } catch (const ELibraryError&) {
      throw bad();
    }
  };
  std::vector<std::string> text(entries.size());
  text[0] = entries[0].Name;
  for (const std::string& part : SplitPath(text[0]))
    checkName(part);
  for (size_t i = 1; i < entries.size(); ++i) {
    TLibOldAdr& e = entries[i];
    std::string name = IspravImjFaila(e.Name, false);
    auto taken = [&](const std::string& candidate) {
      for (size_t j = 1; j < i; ++j)
        if (entries[j].lev == e.lev && text[j] == candidate) return true;
      return false;
    };
    if (taken(name)) {
      std::string candidate = "Копия " + name;
      for (int k = 2; taken(candidate); ++k)
        candidate = "Копия (" + std::to_string(k) + ") " + name;
      name = candidate;
    }
    checkName(name);
    std::string path = name;
    for (size_t j = i; j > 0; --j)
      if (entries[j - 1].tip == 1 && entries[j - 1].lev < e.lev) {
        path = text[j - 1] + "\\" + name;
        break;
      }
    const char* ext = e.tip == 2 ? ".ldw" : e.tip == 3 ? ".frw" : nullptr;
    if (ext && !EndsWithText(name, ext)) {
      name += ext;
      path += ext;
    }
    e.Name = name;
    text[i] = path;
  }
  bool wasLocked = FLockUpdate;
  FLockUpdate = true;
  try {
    for (size_t i = 1; i < entries.size(); ++i) {
      const TLibOldAdr& e = entries[i];
      if (e.tip == 1) {
        CreateDirectory(text[i]);
      } else if (e.tip == 2 || e.tip == 3) {
        TReadOnlyMemoryStream member(bytes.data() + e.a1, static_cast<size_t>(e.a2 - e.a1));
        std::string path = text[i];
        if (FileExists(path)) {
          std::string ext = ExtractFileExt(e.Name);
          std::string stem = e.Name.substr(0, e.Name.size() - ext.size());
          for (int k = 1;; ++k) {
            path = Join(FolderOf(text[i]), stem + std::to_string(k) + ext);
            if (!FileExists(path)) break;
          }
        }
        AddFromStream(path, member);
      }
    }
  } catch (...) {
    FLockUpdate = wasLocked;
    throw;
  }
  FLockUpdate = wasLocked;
  Save();
}

// ---- rescue ----

bool TLibrary::RestoreLibrary(const std::string& fileName) {
  auto keep = Keep();
  if (!FJclStruct || !FJclStruct->Writable())
    throw ELibraryError(TranslateFmt("Не удалось добавить %s в библиотеку", {fileName}));
  std::unique_ptr<TCompoundFile> damaged;
  try {
    damaged = TCompoundFile::Open(fileName, true);
  } catch (const Exception& e) {
    throw ELibraryError(TranslateFmt("Не удалось открыть библиотеку %s: %s", {fileName, e.Message()}));
  }
  bool wasLocked = FLockUpdate;
  FLockUpdate = true;
  try {
    std::vector<std::string> names = damaged->StreamNames();
    if (names.empty()) {
      for (int i = 1; i <= 32768; ++i)
        for (const char* ext : {"", ".b3d", ".ldw", ".f3d", ".fr3d", ".frw"}) {
          std::string name = "File" + std::to_string(i) + ext;
          if (!damaged->StreamExists(name)) continue;
          std::string storage = FStructure->GetUniqueFileName(ext);
          FJclStruct->WriteStream(storage, damaged->ReadStream(name));
          FStructure->CreateFileNode(storage, storage);
          FUndo->ActionAdd(TranslateStr("Добавление файла"), storage);
        }
    } else {
      names.erase(std::remove(names.begin(), names.end(), std::string(kLibStructureStream)), names.end());
      for (const char* ext : {".b3d", ".ldw", ".f3d", ".fr3d", ".frw", "."}) {
        bool last = std::string(ext) == ".";
        for (size_t i = names.size(); i > 0; --i) {
          const std::string name = names[i - 1];
          std::string own = AnsiLowerCase(ExtractFileExt(name));
          if (!last && own.find(ext) == std::string::npos) continue;
          std::string visible = "LibFile" + std::to_string(FStructure->FilesCount() + 1) + (last ? "" : ext);
          TMemoryStream data(damaged->ReadStream(name));
          AddFromStream(visible, data);
          names.erase(names.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
      }
    }
  } catch (const ELibraryError&) {
    FLockUpdate = wasLocked;
    throw;
  } catch (const Exception& e) {
    FLockUpdate = wasLocked;
    throw ELibraryError(TranslateFmt("Не удалось открыть библиотеку %s: %s", {fileName, e.Message()}));
  }
  FLockUpdate = wasLocked;
  damaged.reset();
  Save();
  return true;
}

} // namespace orv
