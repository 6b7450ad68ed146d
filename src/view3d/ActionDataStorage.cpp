/*
 * Loads the action settings, hands out their nodes and string lists, and writes everything back. A
 * list's lines live outside the document between SetText and Flush, so SaveToFile flushes every
 * list before writing. A failed read is remembered in FLoadFailed and FFailedFile, which Save
 * checks in order to move the file aside first. The destructor saves, then destroys the lists
 * while the document they flush into still exists.
 */
#include "view3d/ActionDataStorage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "view3d/FrameActionMng.h"

namespace orv {

namespace {

constexpr const char* RootName = "ActionData";

const char* const LoadFailedMessage =
    "Не удалось прочитать файл настроек действий %s (%s). Действия работают с настройками по умолчанию; "
    "прежний файл будет сохранён под именем %s.";
// Takes file, backup name, reason; the load message takes file, reason, backup name.
const char* const BackupFailedMessage =
    "Файл настроек действий %s не удалось прочитать и не удалось переименовать в %s (%s). Настройки действий "
    "этого сеанса не сохранены, прежний файл оставлен без изменений.";
const char* const SaveFailedMessage = "Не удалось сохранить файл настроек действий %s: %s";

} // namespace

// ---- TActionDataStorageList ----

TActionDataStorageList::TActionDataStorageList(TActionDataStorage* storage, const std::string& name)
    : FStorage(storage), FName(name) {}

TActionDataStorageList::~TActionDataStorageList() {
  Flush();
}

int TActionDataStorageList::Add(const std::string& line) {
  // The binary search relies on FLines staying sorted. With "a" and "c" held, adding "b" stops at
  // "c", inserts before it and returns 1; adding "b" again returns 1 and inserts nothing.
  auto it = std::lower_bound(FLines.begin(), FLines.end(), line);
  if (it == FLines.end() || *it != line) it = FLines.insert(it, line);
  return static_cast<int>(it - FLines.begin());
}

int TActionDataStorageList::IndexOf(const std::string& line) const {
  auto it = std::lower_bound(FLines.begin(), FLines.end(), line);
  return it != FLines.end() && *it == line ? static_cast<int>(it - FLines.begin()) : -1;
}

void TActionDataStorageList::Delete(int index) {
  // Checked here because erasing outside the vector is undefined behaviour.
  if (index < 0 || index >= Count()) throw EListError(Format("List index out of bounds (%d)", index));
  FLines.erase(FLines.begin() + index);
}

std::string TActionDataStorageList::Text() const {
  std::string s;
  for (size_t i = 0; i < FLines.size(); ++i) {
    if (i > 0) s += "\n";
    s += FLines[i];
  }
  return s;
}

void TActionDataStorageList::SetText(const std::string& text) {
  FLines.clear();
  size_t start = 0;
  // For "a\r\n\r\nb", "a" is added and start becomes 3; the empty line there is skipped and start
  // becomes 5; "b" is added and start becomes 7, past the size of 6, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) Add(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

void TActionDataStorageList::Flush() {
  if (FStorage) FStorage->NodeByName(FName, true).SetValueAsString(Text());
}

// ---- TActionDataStorage ----

TActionDataStorage::TActionDataStorage(const std::string& fileName) : FFileName(fileName) {
  FData.SetXmlFormat(TXmlFormat::xfReadable);
  Clear();
  if (!FFileName.empty()) LoadFromFile(FFileName);
}

TActionDataStorage::~TActionDataStorage() {
  if (!FFileName.empty()) {
    try {
      Save();
    } catch (const std::exception& e) {
      // A destructor cannot pass the failure on; the user hears of it.
      TDialogs::ErrBox(TranslateFmt(SaveFailedMessage, {FFileName, std::string(e.what())}));
    }
  }
  // The lists flush into the document on their own destruction; it goes
  // with the store.
  FStrLists.clear();
}

void TActionDataStorage::Clear() {
  // The lists stay (callers hold them); their elements are made again on
  // the next flush.
  FData.SetRootName(RootName);
  FData.Root().NodesClear();
  FData.Root().SetValueAsString(std::string());
}

void TActionDataStorage::LoadFromFile(const std::string& fileName) {
  Clear();
  FLoadFailed = false;
  FLoadError.clear();
  std::error_code ec;
  const bool exists = std::filesystem::exists(fileName, ec);
  // An error while checking is not taken for a missing file; the read below is tried instead.
  if (!ec && !exists) return; // no settings yet
  try {
    FData.LoadFromFile(fileName);
  } catch (const EStreamError& e) {
    FLoadFailed = true;
    FLoadError = e.what();
  } catch (const EXmlError& e) {
    FLoadFailed = true;
    FLoadError = e.what();
  }
  if (FLoadFailed) {
    FFailedFile = fileName;
    // Drops whatever a broken file left in the document before the error.
    Clear();
    if (fileName == FFileName)
      TDialogs::MsgBox(TranslateFmt(LoadFailedMessage, {fileName, FLoadError, BackupFileName()}));
    return;
  }
  FData.SetRootName(RootName);
  // Lists asked for before the load read their elements again.
  for (auto& list : FStrLists)
    list->SetText(NodeByName(list->Name(), true).ValueAsString());
}

void TActionDataStorage::SaveToFile(const std::string& fileName) {
  for (auto& list : FStrLists)
    list->Flush();
  FData.SetXmlFormat(TXmlFormat::xfReadable);
  FData.SaveToFile(fileName);
}

bool TActionDataStorage::Save() {
  if (FFileName.empty()) return false;
  if (FLoadFailed && FFailedFile == FFileName) {
    std::error_code ec;
    if (std::filesystem::exists(FFileName, ec)) {
      // The rename replaces an existing file, so only the latest backup is kept: "a.xml" goes to
      // "a.xml.bak".
      std::filesystem::rename(FFileName, BackupFileName(), ec);
      if (ec) {
        TDialogs::ErrBox(TranslateFmt(BackupFailedMessage, {FFileName, BackupFileName(), ec.message()}));
        return false;
      }
    }
    // Reset once the file is out of the way, or the next Save would move the newly written file
    // over the backup.
    FLoadFailed = false;
  }
  SaveToFile(FFileName);
  return true;
}

// Lists and action classes share the root's children, so a list must not bear the name of an
// action class: SaveAction would empty its element.
TXmlNode TActionDataStorage::NodeByName(const std::string& actionName, bool create) {
  TXmlNode root = FData.Root();
  return create ? root.NodeFindOrCreate(actionName) : root.NodeByName(actionName);
}

void TActionDataStorage::LoadAction(TBaseAction* action) {
  if (!action) return;
  // Nothing is created here, so an action without stored settings keeps its current ones.
  TXmlNode node = NodeByName(action->ActionClass().Name(), false);
  if (node) action->LoadSettings(node);
}

void TActionDataStorage::SaveAction(TBaseAction* action) {
  if (!action) return;
  TXmlNode node = NodeByName(action->ActionClass().Name(), true);
  // Emptied first so that values the action no longer writes do not linger.
  node.NodesClear();
  node.SetValueAsString(std::string());
  action->SaveSettings(node);
  if (node.NodeCount() == 0) node.Delete();
}

TActionDataStorageList* TActionDataStorage::GetStringList(const std::string& name) {
  for (auto& list : FStrLists)
    if (list->Name() == name) return list.get();
  auto list = std::make_unique<TActionDataStorageList>(this, name);
  list->SetText(NodeByName(name, true).ValueAsString());
  FStrLists.push_back(std::move(list));
  // The pointer stays valid as FStrLists grows, because the vector moves only the unique_ptrs, not
  // the lists.
  return FStrLists.back().get();
}

} // namespace orv
