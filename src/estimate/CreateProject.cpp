/*
 * Reads, writes and walks project lists whose entries are models, library members, cuttings or
 * further projects. The loaders fill only the direct entries; CreateListAllFiles then loads nested
 * projects into their own entries, so one tree of TProjectFile objects results. FirstFile,
 * NextFile and EofFiles walk its files depth first, each project keeping its position in
 * FCurrentItem, and FirstFile must start the walk. TListProjects does all this in one go and adds
 * up equal files, while TCuttingParamEstimate stores cutting figures per material in XML.
 */
#include "estimate/CreateProject.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "base/LibManager.h"
#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "formats/DbfIII.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace estimate {

namespace fs = std::filesystem;

namespace {

std::string Lower(const std::string& s) {
  return orv::UnicodeLowerCase(s);
}

std::string Extension(const std::string& name) {
  return Lower(fs::path(name).extension().string());
}

bool IsProject(const TProjectFile* e) {
  return e && e->FileType() == TProjectFileType::pftProject;
}

// Each file type has its own base folder. Without a path interface the folder is empty and names
// are used as they stand.
std::string FolderOf(orv::IPathInterface* path, TProjectFileType type) {
  std::string folder;
  if (!path) return folder;
  switch (type) {
  case TProjectFileType::pftModel: path->GetPathB3D(folder); break;
  case TProjectFileType::pftLibrary: path->GetPathBLF(folder); break;
  case TProjectFileType::pftCutting: path->GetPathRaskr(folder); break;
  case TProjectFileType::pftProject: path->GetPathPRK(folder); break;
  }
  return folder;
}

// Text fields of the older list; a missing field reads as empty.
std::string DbfText(orv::TDbfIII& dbf, const char* field, int32_t rec) {
  std::string s = dbf.ReadFieldSym(field, rec, true);
  if (dbf.KodErr != orv::dbfOk) s.clear();
  // Cleared so that a missing optional field is not taken for an error of the next read.
  dbf.KodErr = orv::dbfOk;
  return s;
}

} // namespace

// State shared by the whole recursion of Expand. Chain is filled while returning from the failure,
// so it runs from the innermost file outwards; Text is used for FileError only.
struct TProjectFile::TExpand {
  enum TKind { None, Cycle, Missing, FileError } Kind = None;
  std::vector<std::string> Open; // lower-case names of the projects entered
  std::vector<std::string> Chain;
  std::string Text;
};

// The path interface is not owned and is shared with the entries created here, so it must outlive
// them all.
TProjectFile::TProjectFile(orv::IPathInterface* path) : FIPathInterface(path) {}
TProjectFile::~TProjectFile() = default;

std::string TProjectFile::Folder() const {
  return FolderOf(FIPathInterface, FFileType);
}

std::string TProjectFile::FullName() const {
  std::string full = Folder() + Name;
  // Two backslashes part the library from its member: "a.bln" with SubName "Box" ends in
  // a.bln\\Box.
  if (FFileType == TProjectFileType::pftLibrary && !SubName.empty()) full += "\\\\" + SubName;
  return full;
}

// The list keeps ownership. Adding and sorting move only the unique_ptrs, so the pointer survives
// them, but not the removal of its entry.
TProjectFile* TProjectFile::Items(int32_t index) const {
  if (FFileType != TProjectFileType::pftProject || index < 0 || index >= Count()) return nullptr;
  return FList[static_cast<size_t>(index)].get();
}

void TProjectFile::Delete(int32_t index) {
  if (index >= 0 && index < Count()) FList.erase(FList.begin() + index);
}

void TProjectFile::Clear() {
  FList.clear();
  FProjectName.clear();
  FCurrentItem = -1;
}

// The type follows from the extension in any letter case; an unknown or missing extension makes
// the entry a project. The result is the index of the new entry, and duplicates are not looked
// for.
int32_t TProjectFile::AddItem(const std::string& name, const std::string& subName, const std::string& sign) {
  auto e = std::make_unique<TProjectFile>(FIPathInterface);
  const std::string ext = Extension(name);
  if (ext == ".bln" || ext == ".blf")
    e->FFileType = TProjectFileType::pftLibrary;
  else if (ext == ".ldw" || ext == ".b3d")
    e->FFileType = TProjectFileType::pftModel;
  else if (ext == ".obl")
    e->FFileType = TProjectFileType::pftCutting;
  else
    e->FFileType = TProjectFileType::pftProject;
  e->Name = name;
  e->SubName = subName;
  e->Sign = sign;
  FList.push_back(std::move(e));
  return Count() - 1;
}

TProjectFile* TProjectFile::FindItem(const std::string& name, const std::string& subName) const {
  const std::string n = Lower(name), s = Lower(subName);
  for (const auto& e : FList)
    if (Lower(e->Name) == n && Lower(e->SubName) == s) return e.get();
  return nullptr;
}

void TProjectFile::SortByName() {
  // Names are compared by their bytes, so "B" comes before "a"; equal names keep their order, as
  // in the other two sorts.
  std::stable_sort(FList.begin(), FList.end(), [](const auto& a, const auto& b) { return a->Name < b->Name; });
}

void TProjectFile::SortBySign() {
  std::stable_sort(FList.begin(), FList.end(), [](const auto& a, const auto& b) { return a->Sign < b->Sign; });
}

void TProjectFile::SortByCountFile() {
  std::stable_sort(FList.begin(), FList.end(),
                   [](const auto& a, const auto& b) { return a->CountFile() < b->CountFile(); });
}

// Turns fileName into a path relative to srcFolder and leaves it unchanged when the result is
// false. With "/data/models/" the file "/data/models/a/b.b3d" becomes "a/b.b3d".
// "/data/models2/x.b3d" is refused because whole components are compared, and
// "/data/models/../x.b3d" because it normalises to "/data/x.b3d".
bool TProjectFile::ContainsFolder(const std::string& srcFolder, std::string& fileName) {
  if (srcFolder.empty() || fileName.empty()) return false;
  const fs::path folder = fs::path(srcFolder).lexically_normal();
  const fs::path file = fs::path(fileName).lexically_normal();
  // Whole components of the folder (a trailing separator gives an empty one).
  std::vector<fs::path> parts;
  for (const fs::path& p : folder)
    if (!p.empty()) parts.push_back(p);
  auto it = file.begin();
  for (const fs::path& p : parts) {
    if (it == file.end() || *it != p) return false;
    ++it;
  }
  fs::path rest;
  for (; it != file.end(); ++it) {
    if (it->empty()) continue;
    if (*it == "..") return false; // cannot remain after normalising unless it climbs out
    rest /= *it;
  }
  // Nothing left over means that the file name was the folder itself.
  if (rest.empty() || rest == ".") return false;
  fileName = rest.generic_string();
  return true;
}

// Replaces the direct entries. When reading breaks off with ok false, the entries read up to then
// remain in the list.
void TProjectFile::ReadListFiles(orv::TXmlNode listFiles, bool& ok) {
  FList.clear();
  FCurrentItem = -1;
  ok = true;
  try {
    for (int i = 0; i < listFiles.NodeCount(); ++i) {
      orv::TXmlNode n = listFiles.Nodes(i);
      auto e = std::make_unique<TProjectFile>(FIPathInterface);
      const int32_t type = n.ReadInteger("Type", 0);
      // Checked before the cast, so that no value outside the enumeration gets into FFileType.
      if (type < 0 || type > 3) throw EProjectFileError("Type");
      e->FFileType = static_cast<TProjectFileType>(type);
      e->Name = n.ReadString("Name");
      e->SubName = n.ReadString("SubName");
      e->Sign = n.ReadString("Sign");
      e->Note = n.ReadString("Note");
      e->Comment = n.ReadString("Comment");
      e->SetCountFile(n.ReadInteger("Count", 0));
      FList.push_back(std::move(e));
    }
  } catch (const orv::Exception&) {
    ok = false;
  }
}

// Writes direct entries only: a nested project is stored by its name, and its files are read again
// from its own file when the list is expanded. The node names must match those in ReadListFiles.
void TProjectFile::WriteListFiles(orv::TXmlNode listFiles) const {
  listFiles.NodesClear();
  for (const auto& e : FList) {
    orv::TXmlNode n = listFiles.NodeNew("File");
    n.NodeNew("Type").SetValueAsString(std::to_string(static_cast<int>(e->FFileType)));
    n.NodeNew("Name").SetValueAsString(e->Name);
    n.NodeNew("SubName").SetValueAsString(e->SubName);
    n.NodeNew("Sign").SetValueAsString(e->Sign);
    n.NodeNew("Note").SetValueAsString(e->Note);
    n.NodeNew("Comment").SetValueAsString(e->Comment);
    // A count below 1 is written as 1.
    n.NodeNew("Count").SetValueAsString(std::to_string(std::max(1, e->FCountFile)));
  }
}

// Text that cannot be parsed or has no DataProject/ListFiles node leaves the current list
// untouched; once the node is found, the old entries are replaced even if reading then fails.
bool TProjectFile::LoadFromString(const std::string& value) {
  if (value.empty()) return false;
  orv::TNativeXml doc;
  try {
    doc.ReadFromString(value);
  } catch (const orv::Exception&) {
    return false;
  }
  orv::TXmlNode data = doc.Root().NodeByName("DataProject");
  orv::TXmlNode list = data ? data.NodeByName("ListFiles") : orv::TXmlNode();
  if (!list) return false;
  bool ok = false;
  ReadListFiles(list, ok);
  return ok;
}

void TProjectFile::LoadFromDbf(const std::string& fileName) {
  orv::TDbfIII dbf;
  if (!dbf.LoadFromFile(fileName)) throw EProjectFileError(orv::TranslateStr("Ошибка в структуре файла"));
  FList.clear();
  FCurrentItem = -1;
  std::vector<std::string> outside;
  // Records are numbered from 1, so the last one is Count() itself.
  for (int32_t r = 1; r <= dbf.Count(); ++r) {
    dbf.KodErr = orv::dbfOk;
    std::string name = dbf.ReadFieldSym("NameFile", r, true);
    // The file name is the one required field; its absence rejects the table, while the text
    // fields read through DbfText may be missing.
    if (dbf.KodErr != orv::dbfOk) throw EProjectFileError(orv::TranslateStr("Ошибка в структуре файла"));
    auto e = std::make_unique<TProjectFile>(FIPathInterface);
    e->SubName = DbfText(dbf, "PathBlf", r);
    // Must be set before Folder() is called below, since the type selects the folder that the name
    // has to lie in.
    e->FFileType = e->SubName.empty() ? TProjectFileType::pftModel : TProjectFileType::pftLibrary;
    double kol = 0;
    try {
      kol = dbf.ReadFieldNum("Kol", r);
    } catch (const orv::Exception&) {
      kol = 0;
    }
    dbf.KodErr = orv::dbfOk;
    // The limit of 2e9 lies below the int32_t maximum of 2147483647, which keeps the cast defined;
    // infinite, NaN and larger values count as 1. In the default rounding mode halves go to the
    // even number, so 2.5 gives 2.
    e->SetCountFile(std::isfinite(kol) && std::fabs(kol) < 2e9 ? static_cast<int32_t>(std::nearbyint(kol)) : 1);
    e->Sign = DbfText(dbf, "Obozn", r);
    e->Note = DbfText(dbf, "Prim", r);
    e->Comment = DbfText(dbf, "Komment", r);
    std::string rel = name;
    // The table holds full paths and the list relative ones. An empty base folder contains
    // nothing, so then every record ends up in outside.
    if (ContainsFolder(e->Folder(), rel)) {
      e->Name = rel;
      FList.push_back(std::move(e));
    } else {
      outside.push_back(name);
    }
  }
  // All offending files are gathered first so that one message names them all, the last record on
  // top. The accepted entries are already in the list when this is thrown.
  if (!outside.empty()) {
    std::string text = orv::TranslateStr("Указанные файлы должны находиться в папке, заданной в настройках программы");
    for (auto it = outside.rbegin(); it != outside.rend(); ++it)
      text += "\r" + *it;
    throw EProjectFileError(text);
  }
}

// A wrong extension, an unreadable project file or bad XML gives false, whereas a faulty table
// throws EProjectFileError. FProjectName changes only after success.
bool TProjectFile::LoadFromFile(const std::string& fileName) {
  std::string ext = Extension(fileName);
  if (ext == ".dbf") {
    LoadFromDbf(fileName);
  } else if (ext == ".bprj") {
    std::string text;
    try {
      const std::vector<uint8_t> bytes = orv::ReadFileBytes(fileName);
      text.assign(bytes.begin(), bytes.end());
    } catch (const orv::Exception&) {
      return false;
    }
    if (!LoadFromString(text)) return false;
  } else {
    return false;
  }
  FProjectName = fileName;
  return true;
}

void TProjectFile::SaveToFile(const std::string& fileName) {
  orv::TNativeXml doc("Document");
  std::error_code ec;
  // An existing document is loaded first so that its other nodes survive; only ListFiles is
  // rewritten. One that cannot be read is replaced by a new document.
  if (fs::is_regular_file(fileName, ec)) {
    try {
      doc.LoadFromFile(fileName);
    } catch (const orv::Exception&) {
      doc.Clear();
      doc.SetRootName("Document");
    }
  }
  WriteListFiles(doc.Root().NodeFindOrCreate("DataProject").NodeFindOrCreate("ListFiles"));
  doc.SaveToFile(fileName);
  FProjectName = fileName;
}

// Produces the same node structure that LoadFromString reads, without touching a file or
// FProjectName.
std::string TProjectFile::SateToString() const {
  orv::TNativeXml doc("Document");
  WriteListFiles(doc.Root().NodeNew("DataProject").NodeNew("ListFiles"));
  return doc.WriteToString();
}

bool TProjectFile::FileExistsOfEntry() const {
  const std::string file = Folder() + Name;
  // Only for ".bln" is the member itself looked up, through the library manager, with an exception
  // counting as absent. Other entries, ".blf" included, are checked as plain files.
  if (Extension(Name) == ".bln") {
    try {
      return orv::GetLibManager().FileExists(FullName());
    } catch (const orv::Exception&) {
      return false;
    }
  }
  return orv::FileExists(file);
}

// Loads nested projects depth first and stops at the first failure, recorded in st. Signs and
// counts of the entries are changed in place before the descent, so a nested project passes its
// combined values on; a second run over the same list would apply them again.
bool TProjectFile::Expand(TExpand& st, bool hasSignPrj, const std::string& sepSign, bool isIncCount) {
  for (const auto& e : FList) {
    // With sign "A" and separator "-" the entry "01" becomes "A-01", and an entry "02" below it
    // "A-01-02".
    if (hasSignPrj && !Sign.empty()) e->Sign = Sign + sepSign + e->Sign;
    // An entry needed 3 times in a project needed 2 times counts 6.
    if (isIncCount) e->SetCountFile(FCountFile * e->FCountFile);
    if (!e->FileExistsOfEntry()) {
      st.Kind = TExpand::Missing;
      st.Chain.push_back(e->FullName());
      return false;
    }
    if (!IsProject(e.get())) continue;
    e->FList.clear();
    e->FCurrentItem = -1;
    const std::string key = Lower(e->Name);
    // Open holds just the projects on the way down to this one, so the same project may occur
    // twice side by side but not inside itself. The top project is not in Open, so a loop through
    // it is noticed one round later: P with A, and A with P, stops at the second A.
    if (std::find(st.Open.begin(), st.Open.end(), key) != st.Open.end()) {
      st.Kind = TExpand::Cycle;
      st.Chain.push_back(e->FullName());
      return false;
    }
    const int32_t count = e->FCountFile;
    const std::string sign = e->Sign, note = e->Note, comment = e->Comment;
    bool loaded = false;
    try {
      loaded = e->LoadFromFile(e->Folder() + e->Name);
    } catch (const EProjectFileError& err) {
      st.Kind = TExpand::FileError;
      st.Text = err.what();
      return false;
    }
    if (!loaded) {
      st.Kind = TExpand::Missing;
      st.Chain.push_back(e->FullName());
      return false;
    }
    // The values belong to the entry in its parent list, so they are put back to hold whatever the
    // load does.
    e->FCountFile = count;
    e->Sign = sign;
    e->Note = note;
    e->Comment = comment;
    st.Open.push_back(key);
    const bool ok = e->Expand(st, hasSignPrj, sepSign, isIncCount);
    // Popped on failure as well, before the result is looked at, which keeps Open in step with the
    // recursion depth.
    st.Open.pop_back();
    if (!ok) {
      // Each level adds its project on the way back; FileError needs no chain because its text is
      // already complete.
      if (st.Kind == TExpand::Cycle)
        st.Chain.push_back(e->FProjectName);
      else if (st.Kind == TExpand::Missing)
        st.Chain.push_back(e->FullName());
      return false;
    }
  }
  return true;
}

// Runs the expansion and shows a message box when it fails. The list may then be expanded in part.
bool TProjectFile::CreateListAllFiles(bool hasSignPrj, const std::string& sepSign, bool isIncCount) {
  TExpand st;
  if (Expand(st, hasSignPrj, sepSign, isIncCount)) return true;
  std::string text;
  if (st.Kind == TExpand::FileError) {
    text = st.Text;
  } else {
    // The top project closes the chain.
    st.Chain.push_back(FProjectName.empty() ? FullName() : FProjectName);
    text = orv::TranslateStr(st.Kind == TExpand::Cycle ? "Замкнутый цикл проекта" : "Файл не найден");
    text += "\r";
    // Read backwards, the chain starts at the top project. For P and A containing each other it
    // shows P, A, P and the A that closed the loop.
    for (auto it = st.Chain.rbegin(); it != st.Chain.rend(); ++it) {
      if (it != st.Chain.rbegin()) text += " -> \r";
      text += *it;
    }
  }
  orv::TDialogs::ErrBox(text);
  return false;
}

// Moves past nested projects that have no file left, so that the position rests on a file, on a
// project with a current file, or at Count().
void TProjectFile::SkipFinishedProjects() {
  while (FCurrentItem >= 0 && FCurrentItem < Count() && IsProject(FList[FCurrentItem].get()) &&
         FList[FCurrentItem]->EofFiles()) {
    ++FCurrentItem;
    // The next project must be started before the loop tests it: an unstarted one stands at -1 and
    // would not count as finished even when it is empty.
    if (FCurrentItem < Count() && IsProject(FList[FCurrentItem].get())) FList[FCurrentItem]->FirstFile();
  }
}

void TProjectFile::FirstFile() {
  FCurrentItem = 0;
  if (Count() > 0 && IsProject(FList[0].get())) FList[0]->FirstFile();
  SkipFinishedProjects();
}

void TProjectFile::NextFile() {
  // Has no effect before FirstFile or after the end.
  if (FCurrentItem < 0 || EofFiles()) return;
  TProjectFile* e = FList[FCurrentItem].get();
  if (IsProject(e)) {
    e->NextFile();
    // The outer position stays put while the nested project still has files.
    if (!e->EofFiles()) return;
  }
  ++FCurrentItem;
  if (FCurrentItem < Count() && IsProject(FList[FCurrentItem].get())) FList[FCurrentItem]->FirstFile();
  SkipFinishedProjects();
}

// Goes down through nested projects to a file entry, so a project is never returned itself; null
// before the start and after the end.
TProjectFile* TProjectFile::CurrentFile() const {
  if (FCurrentItem < 0 || FCurrentItem >= Count()) return nullptr;
  TProjectFile* e = FList[FCurrentItem].get();
  return IsProject(e) ? e->CurrentFile() : e;
}

bool TProjectFile::EofFiles() const {
  // Before FirstFile the position is -1, which does not count as the end, even for an empty list.
  return FCurrentItem >= Count();
}

// ---------------------------------------------------------------------------

void TCuttingParamEstimate::LoadFromNode(orv::TXmlNode node) {
  FItems.clear();
  if (!node) return;
  try {
    for (int i = 0; i < node.NodeCount(); ++i) {
      orv::TXmlNode n = node.Nodes(i);
      TCutParam p;
      p.MaterialName = n.ReadString("MaterialName");
      p.SquarePlates = n.ReadFloat("SquarePlates");
      p.SquareBandsRotate = n.ReadFloat("SquareBandsRotate");
      p.LengthCuts = n.ReadFloat("LengthCuts");
      p.CountRotatePanel = n.ReadFloat("CountRotatePanel");
      p.CountSizes = n.ReadFloat("CountSizes");
      p.CountCuts = n.ReadFloat("CountCuts");
      FItems.push_back(p);
    }
  } catch (const orv::Exception&) {
    // The items are loaded completely or not at all: one bad value discards those read before it.
    FItems.clear();
  }
}

void TCuttingParamEstimate::SaveToNode(orv::TXmlNode node) const {
  // The node's former content is replaced, so saving repeatedly does not pile up parameters.
  node.NodesClear();
  for (const TCutParam& p : FItems) {
    orv::TXmlNode n = node.NodeNew("Parameter");
    n.WriteString("MaterialName", p.MaterialName);
    n.WriteFloat("SquarePlates", p.SquarePlates);
    n.WriteFloat("SquareBandsRotate", p.SquareBandsRotate);
    n.WriteFloat("LengthCuts", p.LengthCuts);
    n.WriteFloat("CountRotatePanel", p.CountRotatePanel);
    n.WriteFloat("CountSizes", p.CountSizes);
    n.WriteFloat("CountCuts", p.CountCuts);
  }
}

// ---------------------------------------------------------------------------

bool TListProjects::Fill(TProjectFile& project) {
  // Counts are multiplied down the nesting, while signs stay as the files give them.
  if (!project.CreateListAllFiles(false, std::string(), true)) return false;
  for (project.FirstFile(); !project.EofFiles(); project.NextFile()) {
    const TProjectFile* f = project.CurrentFile();
    if (!f) break;
    const std::string full = f->FullName();
    const std::string key = Lower(full), sign = Lower(f->Sign);
    // File and sign together identify an item, ignoring case: 2 pieces signed "X" and 3 of the
    // same file signed "x" become one item of 5 that keeps the first spelling.
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TItemProject& i) {
      return Lower(i.FileName) == key && Lower(i.LabelName) == sign;
    });
    if (it != FItems.end())
      it->Count += f->CountFile();
    else
      FItems.push_back({full, f->Sign, f->CountFile()});
  }
  return true;
}

// The old items are cleared first, so a false result leaves the list empty. An error thrown for a
// faulty table passes through to the caller.
bool TListProjects::LoadFromFile(const std::string& fileName) {
  FItems.clear();
  TProjectFile project(FPath);
  if (!project.LoadFromFile(fileName)) return false;
  return Fill(project);
}

bool TListProjects::LoadFromString(const std::string& source) {
  FItems.clear();
  TProjectFile project(FPath);
  if (!project.LoadFromString(source)) return false;
  return Fill(project);
}

} // namespace estimate
