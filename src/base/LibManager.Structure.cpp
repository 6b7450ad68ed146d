// The folder tree of a library: paths, elements, conversion of older
// structures.
#include <algorithm>
#include <string>

#include "base/LibManager.Paths.h"
#include "base/LibManager.h"
#include "base/Localization.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"

namespace orv {

using namespace libpath;

namespace {

// Deeper trees than this are taken for damage.
constexpr int kMaxDepth = 256;

TXmlNode FindChild(TXmlNode parent, const char* kind, const std::string& name) {
  for (TXmlNode c : parent.Children())
    if (c.Name() == kind && SameText(TLibStructure::NodeName(c), name)) return c;
  return TXmlNode();
}

// The folder part of a library path and its last part.
void SplitLast(const std::string& path, std::string& folder, std::string& name) {
  folder = FolderOf(path);
  name = NameOf(path);
}

// The compact text of an element has no layout, so every run of text
// between its tags is a value. The XML reader takes a run of blanks that
// stands beside elements for layout and drops it, and turns a carriage
// return into a line feed: such runs are written as character references,
// which it reads back as they were.
std::string KeepTextRuns(const std::string& xml) {
  std::string out;
  out.reserve(xml.size());
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  size_t i = 0;
  while (i < xml.size()) {
    if (xml[i] == '<') {
      size_t end;
      if (xml.compare(i, 9, "<![CDATA[") == 0) {
        end = xml.find("]]>", i + 9);
        end = end == std::string::npos ? xml.size() : end + 3;
      } else {
        // To the closing '>', which may stand inside a quoted attribute value.
        end = i + 1;
        char quote = 0;
        while (end < xml.size() && (quote || xml[end] != '>')) {
          if (quote && xml[end] == quote)
            quote = 0;
          else if (!quote && (xml[end] == '"' || xml[end] == '\''))
            quote = xml[end];
          ++end;
        }
        if (end < xml.size()) ++end;
      }
      out.append(xml, i, end - i);
      i = end;
      continue;
    }
    size_t end = xml.find('<', i);
    if (end == std::string::npos) end = xml.size();
    const bool blanks = std::all_of(xml.begin() + static_cast<std::ptrdiff_t>(i),
                                    xml.begin() + static_cast<std::ptrdiff_t>(end), blank);
    for (; i < end; ++i) {
      const char c = xml[i];
      if (c == '\r' || (blanks && blank(c)))
        out += "&#" + std::to_string(static_cast<int>(c)) + ";";
      else
        out += c;
    }
  }
  return out;
}

} // namespace

TLibStructure::TLibStructure(TLibrary* lib) : TNativeXml("FileSystem"), FLib(lib) {
  SetXmlFormat(TXmlFormat::xfReadable);
  Reset();
}

void TLibStructure::Reset() {
  Clear();
  SetRootName("FileSystem");
  Root().WriteInteger("FilesCount", 0, -1);
  Root().WriteInteger("Version", kLibVersion, -1);
  FLoadedVersion = kLibVersion;
}

int32_t TLibStructure::FilesCount() {
  return Root().ReadInteger("FilesCount", 0);
}
void TLibStructure::SetFilesCount(int32_t value) {
  Root().NodeFindOrCreate("FilesCount").SetValueAsString(std::to_string(value));
}
int32_t TLibStructure::Version() {
  return Root().ReadInteger("Version", 80);
}
void TLibStructure::SetVersion(int32_t value) {
  Root().NodeFindOrCreate("Version").SetValueAsString(std::to_string(value));
}

std::string TLibStructure::NodeName(TXmlNode node) {
  std::string n = node.ReadString("Name");
  // The XML parser turns a carriage return into a line feed; neither belongs in a name.
  n.erase(std::remove_if(n.begin(), n.end(), [](char c) { return c == '\r' || c == '\n'; }), n.end());
  return n;
}

TXmlNode TLibStructure::GetDirectoryNode(const std::string& path, bool createIsNeed) {
  TXmlNode node = Root();
  std::string p = path;
  if (!p.empty() && p.back() == '\\') p.pop_back();
  if (p.empty()) return node;
  std::string walked;
  std::vector<std::string> parts = SplitPath(p);
  // Folders are never made with empty names or deeper than a library is read.
  if (createIsNeed && (parts.size() > static_cast<size_t>(kMaxDepth) ||
                       std::find(parts.begin(), parts.end(), std::string()) != parts.end()))
    return TXmlNode();
  for (const std::string& part : parts) {
    walked = walked.empty() ? part : walked + "\\" + part;
    TXmlNode child = FindChild(node, "Directory", part);
    if (!child) {
      if (!createIsNeed) return TXmlNode();
      child = node.NodeNew("Directory");
      child.WriteString("Name", part);
      if (FLib) FLib->Undo().ActionAdd(TranslateStr("Добавление группы"), walked);
    }
    node = child;
  }
  return node;
}

TXmlNode TLibStructure::GetFileNode(const std::string& fileName, bool createIsNeed) {
  std::string folder, name;
  SplitLast(fileName, folder, name);
  if (name.empty()) return TXmlNode();
  TXmlNode dir = GetDirectoryNode(folder, createIsNeed);
  if (!dir) return TXmlNode();
  TXmlNode file = FindChild(dir, "File", name);
  if (!file && createIsNeed) {
    file = dir.NodeNew("File");
    file.WriteString("Name", name);
  }
  return file;
}

TXmlNode TLibStructure::GetObjNode(const std::string& path, bool createIsNeed) {
  std::string p = path;
  if (!p.empty() && p.back() == '\\') p.pop_back();
  if (p.empty()) return TXmlNode();
  TXmlNode n = GetDirectoryNode(p, false);
  if (n) return n;
  n = GetFileNode(p, false);
  if (n || !createIsNeed) return n;
  return GetFileNode(p, true);
}

TXmlNode TLibStructure::CreateDirectoryNode(const std::string& path) {
  return GetDirectoryNode(path, true);
}

TXmlNode TLibStructure::CreateFileNode(const std::string& fileName, const std::string& storage) {
  TXmlNode file = GetFileNode(fileName, true);
  if (file) file.NodeFindOrCreate("Storage").SetValueAsString(storage);
  return file;
}

void TLibStructure::GetDirectories(const std::string& path, std::vector<TLibListItem>& list) {
  list.clear();
  TXmlNode dir = GetDirectoryNode(path, false);
  if (!dir) throw ELibraryError(TranslateStr("Неправильно указан путь в библиотеке"));
  for (TXmlNode c : dir.Children())
    if (IsDirectory(c)) list.push_back({NodeName(c), c});
}

void TLibStructure::GetFiles(const std::string& path, std::vector<TLibListItem>& list) {
  list.clear();
  TXmlNode dir = GetDirectoryNode(path, false);
  if (!dir) throw ELibraryError(TranslateStr("Неправильно указан путь в библиотеке"));
  for (TXmlNode c : dir.Children())
    if (IsFile(c)) list.push_back({NodeName(c), c});
}

std::string TLibStructure::GetUniqueFileName(const std::string& fileExt) {
  // The counter only grows; a stream that already has the next name (a
  // counter written back by an older program, say) is never overwritten.
  for (;;) {
    int32_t n = FilesCount() + 1;
    SetFilesCount(n);
    std::string name = "File" + std::to_string(n) + fileExt;
    if (!FLib || !FLib->Storage() || !FLib->Storage()->StreamExists(name)) return name;
  }
}

void TLibStructure::ExchangeObjects(TXmlNode obj1, TXmlNode obj2) {
  if (!obj1 || !obj2 || obj1 == obj2) return;
  TNativeXml tmp(obj1.Name());
  tmp.Root().Assign(obj1);
  std::string name1 = obj1.Name();
  obj1.Assign(obj2);
  obj1.SetName(obj2.Name());
  obj2.Assign(tmp.Root());
  obj2.SetName(name1);
}

std::string TLibStructure::NodeText(TXmlNode node) {
  TNativeXml tmp(node.Name());
  tmp.Root().Assign(node);
  return KeepTextRuns(tmp.WriteToString());
}

TXmlNode TLibStructure::AppendNodeText(TXmlNode parent, const std::string& text) {
  TNativeXml tmp;
  tmp.ReadFromString(text);
  TXmlNode n = parent.NodeNew(tmp.RootName());
  n.Assign(tmp.Root());
  return n;
}

// From the last child to the first, each child's own children first:
//   a "File" without a "Storage" value becomes a "Directory";
//   a "Directory" without a name is named "$$$";
//   "NameF" is renamed "Name";
//   a childless "Files" is removed;
//   from version 80 or older, a "File" named with ".f3d" gets ".fr3d".
// Then "Version" is 81.
void TLibStructure::ConvertToNewFormat(TXmlNode node) {
  ConvertNode(node, 0);
  SetVersion(kLibVersion);
  FLoadedVersion = kLibVersion;
}

void TLibStructure::ConvertNode(TXmlNode node, int depth) {
  if (depth > kMaxDepth) throw ELibraryError("structure too deep");
  std::vector<TXmlNode> children = node.Children();
  for (size_t i = children.size(); i > 0; --i) {
    TXmlNode c = children[i - 1];
    ConvertNode(c, depth + 1);
    std::string kind = c.Name();
    if (kind == "File" && c.ReadString("Storage").empty()) {
      c.SetName("Directory");
      kind = "Directory";
    }
    if (kind == "Directory" && NodeName(c).empty()) c.NodeFindOrCreate("Name").SetValueAsString("$$$");
    if (kind == "NameF") c.SetName("Name");
    if (kind == "Files" && c.NodeCount() == 0) {
      node.NodeRemove(c);
      continue;
    }
    if (kind == "File" && FLoadedVersion <= 80) {
      std::string name = NodeName(c);
      if (name.find(".f3d") != std::string::npos)
        c.NodeFindOrCreate("Name").SetValueAsString(ChangeFileExt(name, "") + ".fr3d");
    }
  }
}

} // namespace orv
