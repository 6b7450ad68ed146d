// The record of a library's changes since its last save.
#include "base/LibManager.h"
#include "base/LibManager.Paths.h"
#include "platform/FileUtils.h"

namespace orv {

using namespace libpath;

namespace {

// The "Storage" names of every file in the element, at any depth.
void CollectStorages(TXmlNode node, std::vector<std::string>& out) {
  // A file element is a leaf, so its one name is taken and the walk goes no deeper; a folder gives
  // no name of its own.
  if (TLibStructure::IsFile(node)) {
    out.push_back(node.ReadString("Storage"));
    return;
  }
  for (TXmlNode c : node.Children())
    if (TLibStructure::IsFile(c) || TLibStructure::IsDirectory(c)) CollectStorages(c, out);
}

} // namespace

void TLibUndoObject::DeleteFileInStorrage(const std::string& fileName) {
  TCompoundFile* cf = FLib->Storage();
  if (!cf || fileName.empty() || !cf->StreamExists(fileName)) return;
  // The size has to be read while the stream still exists, so it is added before the deletion. It
  // is added to the counter, not assigned, because one record can free several streams.
  FDeleteFilesSize += cf->StreamSize(fileName);
  cf->DeleteStream(fileName);
}

// ---- records ----

std::unique_ptr<TLibUndoObject> TLibUndoAdd::NewOf(TLibrary* lib) const {
  return std::make_unique<TLibUndoAdd>(lib, FName, FPath);
}

// Takes the addition back. The folder lookup comes first, and the root is ruled out so that a path
// resolving to it can never empty the whole tree.
void TLibUndoAdd::RevertChanges() {
  TLibStructure& s = FLib->GetStructure();
  if (TXmlNode dir = s.GetDirectoryNode(FPath, false); dir && dir != s.Root()) {
    // No stream is freed here. With folder "A" added and then file "A\x.b3d", the file's own later
    // record is reverted first and frees the stream, and this record then drops the folder.
    dir.Delete();
    return;
  }
  if (TXmlNode file = s.GetFileNode(FPath, false)) {
    DeleteFileInStorrage(file.ReadString("Storage"));
    file.Delete();
  }
}

void TLibUndoDelete::Assign(const TLibUndoObject& src) {
  TLibUndoObject::Assign(src);
  // A source of another record type leaves FNodeData as it was, since the cast then gives null.
  if (auto* d = dynamic_cast<const TLibUndoDelete*>(&src)) FNodeData = d->FNodeData;
}

std::unique_ptr<TLibUndoObject> TLibUndoDelete::NewOf(TLibrary* lib) const {
  return std::make_unique<TLibUndoDelete>(lib, FName, FPath, FNodeData);
}

// The element left the tree when it was deleted, so the saved XML is what still names its streams.
// The text is parsed again and each storage name found in it is freed: a folder holding three
// files gives three names.
void TLibUndoDelete::CommitChanges() {
  TNativeXml tmp;
  tmp.ReadFromString(FNodeData);
  std::vector<std::string> storages;
  CollectStorages(tmp.Root(), storages);
  for (const auto& s : storages)
    DeleteFileInStorrage(s);
}

// The deletion left the streams in the compound file, so putting the element back under its parent
// is enough to make the members readable again. If the parent is not found, nothing happens.
void TLibUndoDelete::RevertChanges() {
  TXmlNode dir = FLib->GetStructure().GetDirectoryNode(FPath, false);
  if (dir) TLibStructure::AppendNodeText(dir, FNodeData);
}

void TLibUndoRename::Assign(const TLibUndoObject& src) {
  TLibUndoObject::Assign(src);
  if (auto* r = dynamic_cast<const TLibUndoRename*>(&src)) FNewPath = r->FNewPath;
}

std::unique_ptr<TLibUndoObject> TLibUndoRename::NewOf(TLibrary* lib) const {
  return std::make_unique<TLibUndoRename>(lib, FName, FPath, FNewPath);
}

// The element is looked up under its new path and given the last part of the old one: with FPath
// "A\old" and FNewPath "A\new", "A\new" is found and named "old" again.
void TLibUndoRename::RevertChanges() {
  TXmlNode n = FLib->GetStructure().GetObjNode(FNewPath, false);
  if (n) n.NodeFindOrCreate("Name").SetValueAsString(NameOf(FPath));
}

void TLibUndoExchange::Assign(const TLibUndoObject& src) {
  TLibUndoObject::Assign(src);
  if (auto* e = dynamic_cast<const TLibUndoExchange*>(&src)) FPathExch = e->FPathExch;
}

std::unique_ptr<TLibUndoObject> TLibUndoExchange::NewOf(TLibrary* lib) const {
  return std::make_unique<TLibUndoExchange>(lib, FName, FPath, FPathExch);
}

void TLibUndoExchange::RevertChanges() {
  // After the exchange each position holds the other's name.
  TLibStructure& s = FLib->GetStructure();
  // With FPath "A\x" and FPathExch "B\y", folder A now holds y and B holds x, so "A\y" and "B\x"
  // are looked up and swapped once more.
  TXmlNode a = s.GetObjNode(Join(FolderOf(FPath), NameOf(FPathExch)), false);
  TXmlNode b = s.GetObjNode(Join(FolderOf(FPathExch), NameOf(FPath)), false);
  if (a && b) s.ExchangeObjects(a, b);
}

void TLibUndoReplace::Assign(const TLibUndoObject& src) {
  TLibUndoObject::Assign(src);
  if (auto* r = dynamic_cast<const TLibUndoReplace*>(&src)) {
    FOldStorage = r->FOldStorage;
    FNewStorage = r->FNewStorage;
  }
}

std::unique_ptr<TLibUndoObject> TLibUndoReplace::NewOf(TLibrary* lib) const {
  return std::make_unique<TLibUndoReplace>(lib, FName, FPath, FOldStorage, FNewStorage);
}

void TLibUndoReplace::CommitChanges() {
  // When both names are equal the old stream is also the current one, and freeing it would take
  // the member's data away.
  if (FOldStorage != FNewStorage) DeleteFileInStorrage(FOldStorage);
}

void TLibUndoReplace::RevertChanges() {
  TXmlNode file = FLib->GetStructure().GetFileNode(FPath, false);
  if (!file) return;
  if (FOldStorage != FNewStorage) DeleteFileInStorrage(FNewStorage);
  file.NodeFindOrCreate("Storage").SetValueAsString(FOldStorage);
}

// ---- the list ----

void TLibUndo::ActionAdd(const std::string& actionName, const std::string& path) {
  FItems.push_back(std::make_unique<TLibUndoAdd>(FLib, actionName, path));
}

void TLibUndo::ActionDelete(const std::string& actionName, const std::string& path, TXmlNode node) {
  // The XML text is taken at this moment, so callers must record the deletion while the node is
  // still in the tree.
  FItems.push_back(std::make_unique<TLibUndoDelete>(FLib, actionName, path, TLibStructure::NodeText(node)));
}

void TLibUndo::ActionRename(const std::string& actionName, const std::string& path, const std::string& newPath) {
  FItems.push_back(std::make_unique<TLibUndoRename>(FLib, actionName, path, newPath));
}

void TLibUndo::ActionExchange(const std::string& actionName, const std::string& path1, const std::string& path2) {
  FItems.push_back(std::make_unique<TLibUndoExchange>(FLib, actionName, path1, path2));
}

void TLibUndo::ActionReplace(const std::string& actionName, const std::string& path, const std::string& oldStorage,
                             const std::string& newStorage) {
  FItems.push_back(std::make_unique<TLibUndoReplace>(FLib, actionName, path, oldStorage, newStorage));
}

// Carries out the deferred deletions in the order they were recorded. Emptying the list afterwards
// is what makes the library count as unchanged.
void TLibUndo::CommitChanges() {
  FDeleteFilesSize = 0;
  for (auto& item : FItems) {
    // Records only add to their counter, so it is zeroed before each run to keep an earlier total
    // out of the sum.
    item->FDeleteFilesSize = 0;
    item->CommitChanges();
    FDeleteFilesSize += item->FDeleteFilesSize;
  }
  FItems.clear();
}

void TLibUndo::RevertChanges() {
  FDeleteFilesSize = 0;
  // Later changes are undone first, because each record's paths describe the tree as it stood
  // right after that change. After renaming "A" to "B" and adding "B\f", the file must go while
  // the folder is still called "B". Counting down from size with i - 1 keeps the unsigned index
  // from wrapping at zero.
  for (size_t i = FItems.size(); i > 0; --i) {
    auto& item = FItems[i - 1];
    item->FDeleteFilesSize = 0;
    item->RevertChanges();
    FDeleteFilesSize += item->FDeleteFilesSize;
  }
  FItems.clear();
}

void TLibUndo::Assign(const TLibUndo& src) {
  FItems.clear();
  for (const auto& item : src.FItems) {
    // The copy is bound to this list's library, not the source's, so committing it later frees
    // streams in this library's compound file.
    auto copy = item->NewOf(FLib);
    copy->Assign(*item);
    FItems.push_back(std::move(copy));
  }
}

} // namespace orv
