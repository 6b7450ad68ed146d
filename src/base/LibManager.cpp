/*
 * Opens library files, routes library paths to members inside them, and keeps three parts of each
 * library in step: the compound file with the streams, the folder tree and the undo record. The
 * manager splits a path, reuses an open library or loads one, and passes the inner path on.
 * Changes to the tree are made in memory and recorded; Save carries out the deferred deletions,
 * writes the tree into its stream and commits the file. Closing a library reverts whatever is
 * still recorded. Listeners are told after a change unless updates are locked.
 */
#include "base/LibManager.h"
#include "base/LibManager.Paths.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "base/Localization.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

namespace orv {

using namespace libpath;

namespace {

// The extension of a member's visible name (folders use "\" only).
std::string LibFileExt(const std::string& path) {
  // The folder part is cut off first, so a dot in a folder name is not taken for an extension.
  // "A.1\Шкаф" gives an empty text and "A\x.b3d" gives ".b3d", dot included.
  std::string name = NameOf(path);
  size_t d = name.rfind('.');
  return d == std::string::npos ? std::string() : name.substr(d);
}

[[noreturn]] void BadPath() {
  throw ELibraryError(TranslateStr("Неправильно указан путь в библиотеке"));
}

// Finds the two backslashes that end the library's file name. The search starts at index 1, which
// steps over the prefix of a network path. For "a.bln\\x" it returns 5: the file name is
// characters 0 to 4 and the inner path starts at 7. Under three characters there is no room for a
// name before the pair.
size_t LibSeparator(const std::string& path) {
  if (path.size() < 3) return std::string::npos;
  return path.find("\\\\", 1);
}

} // namespace

// ---- library paths ----

bool IsLibraryPath(const std::string& path) {
  return LibSeparator(path) != std::string::npos;
}

std::string ExtractLibraryFileName(const std::string& path) {
  size_t p = LibSeparator(path);
  return p == std::string::npos ? std::string() : path.substr(0, p);
}

std::string ExtractLibraryInnerPath(const std::string& path) {
  size_t p = LibSeparator(path);
  return p == std::string::npos ? path : path.substr(p + 2);
}

// Gives one spelling per file, so that "libs/../a.bln" and "a.bln" match when libs is a plain
// folder. The parts of the path that exist are resolved through the file system and the rest is
// tidied as text.
std::string LibCanonicalFileName(const std::string& fileName) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(fileName), ec), ec);
  // The fallback works on the text alone, so symbolic links stay unresolved in it.
  if (ec) return fs::absolute(fs::path(fileName)).lexically_normal().string();
  return p.string();
}

// ---- TLibManager ----

TLibManager& GetLibManager() {
  // Built on the first call and destroyed at program exit, when the destructor below detaches
  // libraries that outlive it.
  static TLibManager manager;
  return manager;
}

// A library may still be held by a shared pointer somewhere. Without the detaching, its own
// destructor would later call Remove on a manager that no longer exists.
TLibManager::~TLibManager() {
  for (TLibrary* lib : FLibs)
    lib->DetachManager();
}

void TLibManager::Remove(TLibrary* lib) {
  // Pointers are compared and not followed, so this may be called from the library's destructor; a
  // pointer that is not listed changes nothing.
  FLibs.erase(std::remove(FLibs.begin(), FLibs.end(), lib), FLibs.end());
}

ILibraryPtr TLibManager::FindOpenLib(const std::string& fileName) {
  // The list holds raw pointers, so a match counts only if a shared pointer can still be obtained
  // from it. A library in the middle of its destruction, or one not yet owned by a shared pointer,
  // is passed over.
  std::string canon = LibCanonicalFileName(fileName);
  for (TLibrary* lib : FLibs)
    if (lib->CanonicalName() == canon)
      if (auto p = lib->weak_from_this().lock()) return p;
  return nullptr;
}

ILibraryPtr TLibManager::OpenLibrary(const std::string& fileName, bool readOnlyOpen) {
  // An open library is shared, and readOnlyOpen then has no effect on its access mode.
  if (ILibraryPtr lib = FindOpenLib(fileName)) return lib;
  if (!orv::FileExists(fileName)) throw ELibraryError(TranslateFmt("Библиотека %s не найдена", {fileName}));
  // The constructor enters the library in the manager's list. If loading throws, the shared
  // pointer destroys the object and the destructor takes it off again.
  auto lib = std::make_shared<TLibrary>(this);
  lib->LoadLibrary(fileName, readOnlyOpen);
  return lib;
}

ILibraryPtr TLibManager::CreateLibrary(const std::string& fileName) {
  auto lib = std::make_shared<TLibrary>(this);
  lib->CreateNewLib(fileName);
  return lib;
}

bool TLibManager::FileExists(const std::string& fileName) {
  if (!IsLibraryPath(fileName)) return orv::FileExists(fileName);
  std::string libName = ExtractLibraryFileName(fileName);
  // A missing library file simply means false here, while a library that exists but cannot be
  // opened or read still throws.
  if (!orv::FileExists(libName)) return false;
  ILibraryPtr lib = OpenLibrary(libName, false);
  return lib->FileExists(ExtractLibraryInnerPath(fileName));
}

std::unique_ptr<TStream> TLibManager::OpenFileStream(const std::string& fileName, uint32_t mode) {
  // Mode 0 is turned into reading for plain files; for a library path the mode goes to the member
  // unchanged.
  if (!IsLibraryPath(fileName)) return std::make_unique<TFileStream>(fileName, mode == 0 ? fmOpenRead : mode);
  std::string libName = ExtractLibraryFileName(fileName);
  if (!orv::FileExists(libName)) throw ELibraryError(TranslateFmt("Библиотека %s не найдена", {libName}));
  ILibraryPtr lib = OpenLibrary(libName, false);
  return lib->GetFileStream(ExtractLibraryInnerPath(fileName), mode);
}

std::vector<uint8_t> TLibManager::ReadFileBytes(const std::string& fileName) {
  if (!IsLibraryPath(fileName)) return orv::ReadFileBytes(fileName);
  auto s = OpenFileStream(fileName, fmOpenRead);
  s->SetPosition(0);
  return s->ReadBytes(s->Size());
}

void TLibManager::WriteFile(const std::string& fileName, const std::function<void(TStream&)>& writer) {
  if (!IsLibraryPath(fileName)) {
    WriteFileAtomically(fileName, writer);
    return;
  }
  std::string libName = ExtractLibraryFileName(fileName);
  if (!orv::FileExists(libName)) throw ELibraryError(TranslateFmt("Библиотека %s не найдена", {libName}));
  ILibraryPtr lib = OpenLibrary(libName, false);
  // The document is made in memory first, so a failing writer leaves the
  // member as it was.
  TMemoryStream data;
  writer(data);
  {
    // fmCreate adds the member if it is missing and empties it otherwise, so no tail of longer old
    // contents remains. The block ends the stream before the library is saved.
    auto s = lib->GetFileStream(ExtractLibraryInnerPath(fileName), fmCreate);
    s->WriteBuffer(data.Memory(), data.Size());
  }
  // While saves are held the new contents stay unsaved, so the holder must keep the library open
  // and save it itself. If no one else has it open, it closes when this method returns and an
  // added member is reverted.
  if (!SaveHeld(lib.get())) lib->Save();
}

TLibManager::TSaveHold::TSaveHold(TLibManager& manager, const ILibrary* library)
    : FManager(manager), FLibrary(library) {
  // Each hold adds its own entry, so two holds on one library need two releases before SaveHeld
  // turns false.
  FManager.FHeldSaves.push_back(library);
}

TLibManager::TSaveHold::~TSaveHold() {
  auto& held = FManager.FHeldSaves;
  const auto at = std::find(held.rbegin(), held.rend(), FLibrary);
  // The newest entry for this library is removed. A reverse iterator's base lies one past its
  // element, hence the step: for {A, B, A} and library A, the found item is index 2, its base is
  // 3, and the base of the next one is 2.
  if (at != held.rend()) held.erase(std::next(at).base());
}

bool TLibManager::SaveHeld(const ILibrary* library) const {
  return library && std::find(FHeldSaves.begin(), FHeldSaves.end(), library) != FHeldSaves.end();
}

// ---- TLibrary: opening and closing ----

TLibrary::TLibrary(TLibManager* manager)
    : FLibManager(manager), FStructure(std::make_unique<TLibStructure>(this)), FUndo(std::make_unique<TLibUndo>(this)) {
  // No shared pointer owns the object yet during construction, so FindOpenLib skips this entry
  // until make_shared has finished.
  if (FLibManager) FLibManager->Add(this);
}

// Closing without Save drops the recorded changes: they are reverted, the tree is written back and
// the file is committed if it was modified. A library that never opened, or failed to load, has no
// compound file and writes nothing. Exceptions are stopped here because one leaving a destructor
// ends the program.
TLibrary::~TLibrary() {
  if (FJclStruct) {
    try {
      FUndo->RevertChanges();
      if (!FReadOnlyLib && FJclStruct->Writable()) WriteStructure();
      CloseAndCompact(false);
    } catch (...) {
      // Nothing can be reported from here; the last saved file stays.
    }
  }
  if (FLibManager) FLibManager->Remove(this);
}

void TLibrary::Changed() {
  if (FLockUpdate) return;
  ILibraryPtr self = weak_from_this().lock();
  // The handlers are copied first, because one of them may register another, and that could move
  // the vector's elements during the loop.
  auto events = FOnChangeEvents;
  for (auto& e : events)
    if (e) e(self);
}

void TLibrary::SetLockUpdate(bool value) {
  if (FLockUpdate == value) return;
  FLockUpdate = value;
  // Releasing the lock sends one notification in place of those held back, even if nothing was
  // changed meanwhile.
  if (!value) Changed();
}

void TLibrary::AddOnChangeEvent(TLibOnChangeEvent event) {
  FOnChangeEvents.push_back(std::move(event));
}

void TLibrary::OpenStorage(bool create, bool readOnlyOpen) {
  FModeAccess = lamRead | lamWrite | lamDenyRead | lamDenyWrite;
  try {
    if (create) {
      FModeAccess |= lamCreate;
      FReadOnlyLib = false;
      FJclStruct = TCompoundFile::Create(FFileName);
    } else {
      // Write access is probed before opening. A file that cannot be written marks the library
      // read-only; readOnlyOpen on a writable file leaves that mark false but opens the compound
      // file without write access, which Save checks separately.
      FReadOnlyLib = !TCompoundFile::CanOpenForWriting(FFileName);
      if (FReadOnlyLib || readOnlyOpen) FModeAccess = lamRead | lamDenyWrite;
      FJclStruct = TCompoundFile::Open(FFileName, (FModeAccess & lamWrite) != 0);
    }
  } catch (const Exception& e) {
    // A failed opening leaves no compound file, and other methods take the null pointer to mean
    // closed.
    FJclStruct.reset();
    throw ELibraryError(TranslateFmt("Не удалось открыть библиотеку %s: %s", {FFileName, e.Message()}));
  }
}

void TLibrary::ReadStructure() {
  try {
    // Old records refer to the tree about to be replaced, so they go first.
    FUndo->Clear();
    if (FJclStruct->StreamExists(kLibStructureStream)) {
      std::vector<uint8_t> bytes = FJclStruct->ReadStream(kLibStructureStream);
      FStructure->ReadFromString(std::string(bytes.begin(), bytes.end()));
      // This short text never reaches the caller: the handler below catches it and reports the
      // structure as damaged.
      if (FStructure->RootName() != "FileSystem") throw ELibraryError("no file system");
      // The version is noted before the conversion brings the tree up to date.
      FStructure->SetLoadedVersion(FStructure->Version());
      FStructure->ConvertToNewFormat(FStructure->Root());
    } else {
      // A file without the structure stream, such as one just created, starts with an empty tree.
      // Opened for reading, it has that tree in memory only.
      FStructure->Reset();
      if (FJclStruct->Writable()) WriteStructure();
    }
  } catch (const Exception&) {
    // With the compound file dropped, the destructor has nothing to revert or commit, so a damaged
    // file is left as it is on disk.
    FJclStruct.reset();
    FStructure->Reset();
    throw ELibraryError(TranslateFmt("Повреждена структура библиотеки \r\n %s", {FFileName}));
  }
}

bool TLibrary::CreateNewLib(const std::string& fileName) {
  FJclStruct.reset();
  FFileName = fileName;
  FCanonicalName = LibCanonicalFileName(fileName);
  OpenStorage(true, false);
  ReadStructure();
  // Commits the new structure stream at once instead of waiting for the first Save.
  FJclStruct->Commit();
  return true;
}

bool TLibrary::LoadLibrary(const std::string& fileName, bool readOnlyOpen) {
  FJclStruct.reset();
  FFileName = fileName;
  FCanonicalName = LibCanonicalFileName(fileName);
  OpenStorage(false, readOnlyOpen);
  ReadStructure();
  return true;
}

void TLibrary::WriteStructure() {
  try {
    std::string text = FStructure->WriteToString();
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // An unchanged tree is not written again. Otherwise closing a library that was merely read
    // would mark it modified and make CloseAndCompact rewrite the file.
    if (FJclStruct->StreamExists(kLibStructureStream) && FJclStruct->ReadStream(kLibStructureStream) == bytes) return;
    FJclStruct->WriteStream(kLibStructureStream, std::move(bytes));
  } catch (const Exception&) {
    throw ELibraryError(TranslateStr("Ошибка сохранения структуры файлов"));
  }
}

// Every commit writes the whole file anew without free space, so the
// compaction of the deleted streams' room happens with each commit.
void TLibrary::CloseAndCompact(bool reopen) {
  if (!FJclStruct) return;
  if (!FReadOnlyLib && FJclStruct->Writable() && FJclStruct->Modified()) {
    try {
      FJclStruct->Commit();
    } catch (const Exception& e) {
      throw ELibraryError(TranslateStr("Ошибка сохранения файла") + ": " + e.Message());
    }
  }
  // A failed commit throws before this point, so the compound file then stays open.
  if (!reopen) FJclStruct.reset();
}

void TLibrary::Save() {
  // A change handler may release the last outside reference; this one keeps the object alive until
  // the method returns. The other changing methods hold one for the same reason.
  auto keep = Keep();
  // The check stands before CommitChanges, which frees streams and empties the record for good.
  if (!FJclStruct || FReadOnlyLib || !FJclStruct->Writable())
    throw ELibraryError(TranslateStr("Ошибка сохранения структуры файлов"));
  // The order matters: streams of deleted and replaced members go first, then the tree is stored,
  // and one commit writes both. Listeners are told last, when the library already counts as
  // unchanged.
  FUndo->CommitChanges();
  WriteStructure();
  CloseAndCompact(true);
  Changed();
}

void TLibrary::SaveToFile(const std::string& fileName) {
  auto keep = Keep();
  if (!FJclStruct) throw ELibraryError(TranslateStr("Ошибка сохранения структуры файлов"));
  // Saving to the library's own file, however its path is spelled, is an ordinary Save.
  if (LibCanonicalFileName(fileName) == FCanonicalName) {
    Save();
    return;
  }
  // Another open library of that name would be replaced under its feet.
  if (FLibManager && FLibManager->FindOpenLib(fileName)) throw ELibraryError(TranslateStr("Ошибка сохранения файла"));
  // The copy holds the current contents, the deferred deletions included;
  // its own record of the changes then commits them.
  WriteStructure();
  try {
    std::vector<uint8_t> image = FJclStruct->SaveToBytes();
    WriteFileAtomically(fileName, image.data(), image.size());
  } catch (const Exception& e) {
    throw ELibraryError(TranslateStr("Ошибка сохранения файла") + ": " + e.Message());
  }
  ILibraryPtr other = FLibManager ? FLibManager->OpenLibrary(fileName, false) : nullptr;
  auto* lib = dynamic_cast<TLibrary*>(other.get());
  if (!lib) return;
  // The records are rebound to the copy, so the copy's streams are freed. This library keeps its
  // own record and still counts as changed.
  lib->FUndo->Assign(*FUndo);
  lib->Save();
}

// Asking for write access may still end in read-only when the file refuses it, without an
// exception; callers find out through GetReadOnlyLib. The flags are set after the switch, so they
// follow the outcome and not the request.
void TLibrary::SetReadOnlyLib(bool value) {
  if (!FJclStruct) return;
  bool readOnly = value;
  try {
    if (!readOnly) {
      try {
        FJclStruct->SetWritable(true);
      } catch (const Exception&) {
        readOnly = true; // the file is not writable now
      }
    }
    if (readOnly) FJclStruct->SetWritable(false);
  } catch (const Exception& e) {
    FReadOnlyLib = true;
    throw ELibraryError(TranslateFmt("Не удалось открыть библиотеку %s: %s", {FFileName, e.Message()}));
  }
  FReadOnlyLib = readOnly;
  FModeAccess = readOnly ? (lamRead | lamDenyWrite) : (lamRead | lamWrite | lamDenyRead | lamDenyWrite);
}

// ---- listing ----

namespace {

// The names of listed items.
void ItemNames(const std::vector<TLibListItem>& items, std::vector<std::string>& list) {
  list.clear();
  for (auto& i : items)
    list.push_back(i.Name);
}

} // namespace

void TLibrary::GetDirectories(const std::string& path, std::vector<std::string>& list) {
  std::vector<TLibListItem> items;
  // A missing folder throws here, before ItemNames clears the caller's list, so the list then
  // keeps its contents.
  FStructure->GetDirectories(path, items);
  ItemNames(items, list);
}

void TLibrary::GetFiles(const std::string& path, std::vector<std::string>& list) {
  std::vector<TLibListItem> items;
  FStructure->GetFiles(path, items);
  ItemNames(items, list);
}

bool TLibrary::FileExists(const std::string& fileName) {
  return bool(FStructure->GetFileNode(fileName, false));
}

// ---- adding ----

void TLibrary::AddBytes(const std::vector<uint8_t>& bytes, const std::string& destFile, const std::string& errorFmt,
                        const std::string& errorName) {
  if (!FJclStruct || NameOf(destFile).empty()) throw ELibraryError(TranslateFmt(errorFmt, {errorName}));
  // The count is kept so that a failed addition can give its number back: from 11, the new stream
  // takes number 12, and a failure sets the count to 11 again.
  const int32_t count = FStructure->FilesCount();
  std::string storage = FStructure->GetUniqueFileName(LibFileExt(destFile));
  try {
    // The data is stored before the tree mentions it, so a failed write leaves no element pointing
    // to a missing stream.
    FJclStruct->WriteStream(storage, bytes);
  } catch (const Exception&) {
    FStructure->SetFilesCount(count); // the structure stays as it was
    throw ELibraryError(TranslateFmt(errorFmt, {errorName}));
  }
  // The old storage name must be read before CreateFileNode, which reuses the same element and
  // overwrites that name.
  TXmlNode existing = FStructure->GetFileNode(destFile, false);
  std::string oldStorage = existing ? existing.ReadString("Storage") : std::string();
  if (!FStructure->CreateFileNode(destFile, storage)) {
    FJclStruct->DeleteStream(storage);
    FStructure->SetFilesCount(count);
    BadPath();
  }
  // The replaced member's old stream stays in the compound file until the record is committed, so
  // a revert can point the element back to it.
  if (existing)
    FUndo->ActionReplace(TranslateStr("Добавление файла"), destFile, oldStorage, storage);
  else
    FUndo->ActionAdd(TranslateStr("Добавление файла"), destFile);
}

void TLibrary::AddFile(const std::string& srcFile, const std::string& destFile) {
  auto keep = Keep();
  std::vector<uint8_t> bytes;
  try {
    // Reading the source is finished before the library is touched, so an unreadable file changes
    // nothing in it.
    bytes = orv::ReadFileBytes(srcFile);
  } catch (const Exception&) {
    throw ELibraryError(TranslateFmt("Не удалось добавить файл %s в библиотеку", {ExtractFileName(srcFile)}));
  }
  AddBytes(bytes, destFile, "Не удалось добавить файл %s в библиотеку", ExtractFileName(srcFile));
  Changed();
}

void TLibrary::AddFromStream(const std::string& fileName, TStream& stream) {
  auto keep = Keep();
  std::vector<uint8_t> bytes;
  try {
    // The whole stream is taken, wherever its position stood.
    stream.SetPosition(0);
    bytes = stream.ReadBytes(stream.Size());
  } catch (const Exception&) {
    throw ELibraryError(TranslateFmt("Не удалось добавить %s в библиотеку", {fileName}));
  }
  AddBytes(bytes, fileName, "Не удалось добавить %s в библиотеку", fileName);
  Changed();
}

void TLibrary::CreateDirectory(const std::string& path) {
  auto keep = Keep();
  // Only the folders actually made are recorded: reverting must never
  // remove a folder that was there before.
  if (!FStructure->GetDirectoryNode(path, true)) BadPath();
  Changed();
}

// Finds the member, or with fmCreate makes an empty one, and hands out a stream over its data in
// the compound file. Modes other than fmCreate require the member to exist.
std::unique_ptr<TLibStream> TLibrary::GetFileStream(const std::string& fileName, uint32_t mode) {
  auto keep = Keep();
  if (!FJclStruct) throw ELibraryError(TranslateStr("Ошибка чтения файла"));
  TXmlNode file = FStructure->GetFileNode(fileName, false);
  bool create = mode == fmCreate;
  bool added = false;
  if (!file) {
    if (!create || NameOf(fileName).empty()) BadPath();
    const int32_t count = FStructure->FilesCount();
    std::string storage = FStructure->GetUniqueFileName(LibFileExt(fileName));
    try {
      // An empty stream is stored first, in the same order as in AddBytes, and the steps are
      // undone the same way if the element cannot be made.
      FJclStruct->WriteStream(storage, {});
    } catch (const Exception&) {
      FStructure->SetFilesCount(count); // the structure stays as it was
      throw ELibraryError(TranslateStr("Ошибка чтения файла"));
    }
    file = FStructure->CreateFileNode(fileName, storage);
    if (!file) {
      FJclStruct->DeleteStream(storage);
      FStructure->SetFilesCount(count);
      BadPath();
    }
    FUndo->ActionAdd(TranslateStr("Добавление файла"), fileName);
    added = true;
  }
  std::string storage = file.ReadString("Storage");
  // Write access follows the library and not the mode: a member opened with fmOpenRead in a
  // writable library also gets a writable stream.
  bool writable = !FReadOnlyLib && FJclStruct->Writable();
  if (create && !writable) throw ELibraryError(TranslateStr("Ошибка чтения файла"));
  TCompoundFile::TData data;
  try {
    // An element whose stream is absent is an error when reading, while fmCreate gives it a new
    // empty stream.
    if (!FJclStruct->StreamExists(storage)) {
      if (!create || !writable) throw ECompoundFileError("missing stream");
      FJclStruct->WriteStream(storage, {});
    }
    data = FJclStruct->StreamData(storage, writable);
  } catch (const Exception&) {
    throw ELibraryError(TranslateStr("Ошибка чтения файла"));
  }
  auto stream = std::make_unique<TLibStream>(keep, fileName, data, writable);
  // An existing member opened with fmCreate begins empty, just as a new one does.
  if (create) stream->SetSize(0);
  // Listeners hear about an added member once its stream is ready; opening an existing one is not
  // announced.
  if (added) Changed();
  return stream;
}

// ---- removing, renaming, moving ----

void TLibrary::DeleteDirectory(const std::string& path) {
  auto keep = Keep();
  std::string p = StripSlash(path);
  // An empty path would mean the root, so it is treated as not found and the root cannot be
  // deleted.
  TXmlNode dir = p.empty() ? TXmlNode() : FStructure->GetDirectoryNode(p, false);
  if (!dir) BadPath();
  // The record copies the element's XML and must therefore come before the deletion. The streams
  // inside the folder stay until Save, which lets a revert restore the folder whole.
  FUndo->ActionDelete("Удаление папки", FolderOf(p), dir);
  dir.Delete();
  Changed();
}

void TLibrary::DeleteFile(const std::string& fileName) {
  auto keep = Keep();
  TXmlNode file = FStructure->GetFileNode(fileName, false);
  if (!file) BadPath();
  // As with folders, the XML is recorded while the element is still there, and the stream outlives
  // it until Save.
  FUndo->ActionDelete(TranslateStr("Удаление файла"), FolderOf(fileName), file);
  file.Delete();
  Changed();
}

void TLibrary::RenameDirectory(const std::string& path, const std::string& newName) {
  auto keep = Keep();
  std::string p = StripSlash(path);
  TXmlNode dir = p.empty() ? TXmlNode() : FStructure->GetDirectoryNode(p, false);
  if (!dir) BadPath();
  // Both full paths are recorded: the revert finds the folder by the new one and takes the former
  // name from the old one.
  FUndo->ActionRename(TranslateStr("Переименование папки"), p, Join(FolderOf(p), newName));
  dir.NodeFindOrCreate("Name").SetValueAsString(newName);
  Changed();
}

void TLibrary::RenameFile(const std::string& fileName, const std::string& newName) {
  auto keep = Keep();
  TXmlNode file = FStructure->GetFileNode(fileName, false);
  if (!file) BadPath();
  FUndo->ActionRename(TranslateStr("Переименование файла"), fileName, Join(FolderOf(fileName), newName));
  file.NodeFindOrCreate("Name").SetValueAsString(newName);
  Changed();
}

// Swaps two elements and records it, but does not notify; callers do that, so a series of swaps
// can end in one notification.
void TLibrary::DoExchange(const std::string& obj1, const std::string& obj2) {
  TXmlNode a = FStructure->GetObjNode(obj1, false);
  TXmlNode b = FStructure->GetObjNode(obj2, false);
  if (!a || !b) throw ELibraryError(TranslateStr("Ошибка перемещения объектов"));
  // An element cannot trade places with one inside it.
  for (TXmlNode p = a.Parent(); p; p = p.Parent())
    if (p == b) throw ELibraryError(TranslateStr("Ошибка перемещения объектов"));
  for (TXmlNode p = b.Parent(); p; p = p.Parent())
    if (p == a) throw ELibraryError(TranslateStr("Ошибка перемещения объектов"));
  // An element exchanged with itself leaves no record, so the library does not become changed by
  // it.
  if (a == b) return;
  FStructure->ExchangeObjects(a, b);
  // The paths are stored as they were before the swap; the revert works out the swapped ones
  // itself.
  FUndo->ActionExchange(TranslateStr("Перемещение объектов"), StripSlash(obj1), StripSlash(obj2));
}

void TLibrary::ExchangeObjects(const std::string& obj1, const std::string& obj2) {
  auto keep = Keep();
  DoExchange(obj1, obj2);
  Changed();
}

namespace {

// The name under which a member's replacement is written beside it before
// the two change places.
std::string ReplacementName(const std::string& destFile) {
  // The extension is carried over because AddBytes and GetFileStream build the internal stream
  // name from it.
  return Join(FolderOf(destFile), "{DDA19728-66BC-40E1-9CEB-00F7CF2C9851}" + LibFileExt(destFile));
}

} // namespace

// Puts new contents in the old member's place in the folder order. The new file is added under the
// temporary name and swapped with the old one, so the new data sits at the old position and the
// old data at the added one. Deleting destFile by name then removes the old data, and the
// temporary name becomes the visible one.
void TLibrary::ReplaceFile(const std::string& srcFile, const std::string& destFile) {
  auto keep = Keep();
  if (!FStructure->GetFileNode(destFile, false)) BadPath();
  std::string tmp = ReplacementName(destFile);
  bool wasLocked = FLockUpdate;
  // The steps below would each notify listeners, who could then see the temporary name; the lock
  // leaves one notification at the end.
  FLockUpdate = true;
  try {
    AddFile(srcFile, tmp);
    DoExchange(tmp, destFile);
    DeleteFile(destFile);
    RenameFile(tmp, NameOf(destFile));
  } catch (...) {
    // The flag is restored directly and not through SetLockUpdate, so a failure sends no
    // notification. Steps already done stay in the undo record.
    FLockUpdate = wasLocked;
    throw;
  }
  FLockUpdate = wasLocked;
  if (!wasLocked) Changed();
}

std::unique_ptr<TLibStream> TLibrary::ReplaceFileStream(const std::string& destFile, bool needLock) {
  auto keep = Keep();
  if (!FStructure->GetFileNode(destFile, false)) BadPath();
  std::string tmp = ReplacementName(destFile);
  bool wasLocked = FLockUpdate;
  // Without needLock each step notifies on its own, unless the caller had already locked updates.
  if (needLock) FLockUpdate = true;
  std::unique_ptr<TLibStream> stream;
  try {
    // The stream is opened on the new empty member before the swap and stays tied to that member's
    // data, so what the caller writes later ends up under destFile.
    stream = GetFileStream(tmp, fmCreate);
    DoExchange(tmp, destFile);
    DeleteFile(destFile);
    RenameFile(tmp, NameOf(destFile));
  } catch (...) {
    FLockUpdate = wasLocked;
    throw;
  }
  if (needLock) {
    FLockUpdate = wasLocked;
    if (!wasLocked) Changed();
  }
  return stream;
}

void TLibrary::MoveFile(const std::string& oldPath, const std::string& newPath, TLibOverWriteFileEvent onOverwrite,
                        bool copy) {
  auto keep = Keep();
  // Resolves the library of a path: this one for a plain inner path or its own file name, else an
  // open one, else one loaded now. openedHere marks the last case, which decides below who has to
  // save.
  auto libraryOf = [&](const std::string& path, bool& openedHere) -> ILibraryPtr {
    openedHere = false;
    std::string libName = ExtractLibraryFileName(path);
    if (libName.empty() || LibCanonicalFileName(libName) == FCanonicalName) return keep;
    if (!FLibManager) return nullptr;
    ILibraryPtr found = FLibManager->FindOpenLib(libName);
    if (found) return found;
    openedHere = true;
    return FLibManager->OpenLibrary(libName, false);
  };
  std::string oldInner = ExtractLibraryInnerPath(oldPath);
  std::string newInner = ExtractLibraryInnerPath(newPath);
  bool srcOpened = false, dstOpened = false;
  ILibraryPtr src = libraryOf(oldPath, srcOpened);
  ILibraryPtr dst = libraryOf(newPath, dstOpened);
  if (!src || !dst)
    throw ELibraryError(TranslateFmt(copy ? "Не удалось скопировать %s" : "Не удалось переместить %s", {oldInner}));
  // A member moved onto itself stays as it is (deleting the "source" would
  // delete it).
  if (src == dst && SameText(StripSlash(oldInner), StripSlash(newInner))) {
    if (!src->FileExists(oldInner)) BadPath();
    return;
  }
  // The member passes through memory, so the source stream is closed before the target changes;
  // both may be the same library.
  TMemoryStream data;
  {
    auto s = src->GetFileStream(oldInner, fmOpenRead);
    data.CopyFrom(*s, 0);
  }
  if (dst->FileExists(newInner) && onOverwrite && onOverwrite(dst, newInner)) dst->DeleteFile(newInner);
  dst->AddFromStream(newInner, data);
  // A library that only this move opened would discard the new member
  // when it closes: it is saved first, before the source member goes.
  if (dstOpened) dst->Save();
  // The source is removed once the target has the member. Libraries that were already open keep
  // the move as unsaved changes for their owner to save.
  if (!copy) {
    src->DeleteFile(oldInner);
    if (srcOpened) src->Save();
  }
}

void TLibrary::SortDirectory(const std::string& path, bool byName) {
  auto keep = Keep();
  std::string p = StripSlash(path);
  std::vector<TLibListItem> dirs, files;
  FStructure->GetDirectories(p, dirs);
  FStructure->GetFiles(p, files);
  auto sort = [&](std::vector<std::string> names, bool byExt) {
    // Names are compared by their bytes, so case counts: "B" sorts before "a".
    auto key = [&](const std::string& n) { return byExt ? LibFileExt(n) : n; };
    for (size_t i = 0; i < names.size(); ++i)
      for (size_t j = i + 1; j < names.size(); ++j)
        if (key(names[i]) > key(names[j])) {
          // Each swap is made in the tree and in the name list alike, so the list keeps matching
          // the tree. From c, a, b the first pass swaps c with a, the second swaps c with b,
          // giving a, b, c. Each swap is also recorded for undo.
          DoExchange(Join(p, names[i]), Join(p, names[j]));
          std::swap(names[i], names[j]);
        }
  };
  std::vector<std::string> dirNames, fileNames;
  for (auto& d : dirs)
    dirNames.push_back(d.Name);
  for (auto& f : files)
    fileNames.push_back(f.Name);
  sort(dirNames, false);
  // With byName false, files are ordered by extension, and those sharing one are in no set order
  // among themselves. Folders go by name in both cases.
  sort(fileNames, !byName);
  Changed();
}

} // namespace orv
