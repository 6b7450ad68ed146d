/*
 * Builds an in-memory tree from a library's folder structure, counts and hands over the drawings
 * in it, and reads one drawing out of a library into a layer. BuildLibraryTree makes the top node
 * and AddChildren fills it by recursion, giving each node an image by which later steps tell
 * drawings from the rest. HandOverLibraryNode passes library-qualified paths to the caller's
 * handler; ReadLibraryDrawing takes such a path, splits it again and goes through a temporary
 * file. The tree is a snapshot: nothing here refreshes it once built.
 */
#include "druvok/DrvLibTree.h"

#include <exception>

#include "druvok/DrvLayout.h"
#include "druvok/DrvLdwRead.h"
#include "druvok/DrvTexts.h"
#include "druvok/OblBufer.h"
#include "platform/CodePages.h"

namespace orv::druvok {

namespace {

std::string LowerExt(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : AnsiLowerCase(name.substr(dot));
}

std::string JoinInner(const std::string& path, const std::string& name) {
  return path.empty() ? name : path + "\\" + name;
}

// Needs parent.Obj set, since its inner path selects the entries. Nodes live on the heap behind
// unique_ptr, so the Parent pointers stay valid while the Children vectors grow. Folders go in
// before files, and the hand-over takes its order from that.
void AddChildren(TLibTreeNode& parent, const ILibraryPtr& lib) {
  const TNodeObj& obj = *parent.Obj;
  std::vector<TLibListItem> dirs, files;
  lib->GetStructure().GetDirectories(obj.Path(), dirs);
  lib->GetStructure().GetFiles(obj.Path(), files);
  for (const TLibListItem& d : dirs) {
    auto n = std::make_unique<TLibTreeNode>();
    n->Obj = std::make_unique<TNodeObj>(lib, d.Node, JoinInner(obj.Path(), d.Name));
    n->Image = liFolder;
    n->Text = d.Name;
    n->Parent = &parent;
    AddChildren(*n, lib);
    parent.Children.push_back(std::move(n));
  }
  for (const TLibListItem& f : files) {
    auto n = std::make_unique<TLibTreeNode>();
    n->Obj = std::make_unique<TNodeObj>(lib, f.Node, JoinInner(obj.Path(), f.Name));
    n->Image = LibMemberImage(f.Name);
    // A known kind is shown without its extension: "Door.ldw" reads "Door", while "notes.txt"
    // stays whole. A name without a dot is liOther, so it does not meet ShortName's empty result.
    n->Text = n->Image == liOther ? f.Name : n->Obj->ShortName();
    n->Parent = &parent;
    parent.Children.push_back(std::move(n));
  }
}

} // namespace

int32_t LibMemberImage(const std::string& name) {
  const std::string ext = LowerExt(name);
  // The extension holds one dot, at its start, so find works as a prefix test: "A.LDW2" gives
  // ".ldw2" and still counts as a sheet.
  if (ext.find(".ldw") != std::string::npos) return liSheet;
  if (ext.find(".frw") != std::string::npos) return liFragment;
  if (ext.find(".b3d") != std::string::npos) return liModel;
  if (ext.find(".fr3d") != std::string::npos) return liFr3d;
  if (ext.find(".f3d") != std::string::npos) return liF3d;
  return liOther;
}

TNodeObj::TNodeObj(ILibraryPtr lib, TXmlNode node, std::string path)
    : FLib(std::move(lib)), FNode(node), FPath(std::move(path)) {
  if (IsFolder()) {
    FLib->GetFiles(FPath, FFiles);
    FLib->GetDirectories(FPath, FDirs);
  }
}

std::string TNodeObj::Name() const {
  if (FNode && FNode.Name() == "FileSystem") return FLib->GetName();
  return TLibStructure::NodeName(FNode);
}

std::string TNodeObj::ShortName() const {
  const std::string name = Name();
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(0, dot);
}

bool TNodeObj::IsFolder() const {
  return FNode && (FNode.Name() == "Directory" || FNode.Name() == "FileSystem");
}

std::string TNodeObj::QualifiedPath() const {
  return FLib->GetName() + "\\\\" + FPath;
}

std::unique_ptr<TLibTreeNode> BuildLibraryTree(const ILibraryPtr& lib) {
  auto top = std::make_unique<TLibTreeNode>();
  top->Obj = std::make_unique<TNodeObj>(lib, lib->GetStructure().Root(), std::string());
  top->Image = liLibrary;
  // The top node names the library file; the window's caption gives its folder.
  const std::string name = lib->GetName();
  const size_t slash = name.find_last_of("/\\");
  top->Text = slash == std::string::npos ? name : name.substr(slash + 1);
  AddChildren(*top, lib);
  return top;
}

int32_t CountLibraryDrawings(const TLibTreeNode& node) {
  int32_t n = 0;
  for (const auto& c : node.Children)
    n += LibImageDrawing(c->Image) ? 1 : CountLibraryDrawings(*c);
  return n;
}

namespace {

// count and handed are shared by reference through the recursion, so the countdown runs on across
// subfolders: three drawings get 3, 2, 1. A count that starts at 0 stays 0. A subfolder without
// children is not entered, and expand is not told of it.
void HandOverBelow(const TLibTreeNode& node, const TLibMemberHandler& handler, int32_t& count, int32_t& handed,
                   const std::function<void(const TLibTreeNode&)>& expand) {
  if (expand) expand(node);
  for (const auto& c : node.Children) {
    if (c->Obj->IsFolder()) {
      if (!c->Children.empty()) HandOverBelow(*c, handler, count, handed, expand);
    } else if (LibImageDrawing(c->Image)) {
      if (handler) handler(c->Obj->QualifiedPath(), count);
      ++handed;
      if (count > 0) --count;
    }
  }
}

} // namespace

int32_t HandOverLibraryNode(const TLibTreeNode& node, const TLibMemberHandler& handler, const TLibAsk& ask,
                            const std::function<void(const TLibTreeNode&)>& expand) {
  if (!node.Obj) return 0;
  if (node.Obj->IsMember()) {
    if (node.Image == liOther) return 0;
    if (handler) handler(node.Obj->QualifiedPath(), 0);
    return 1;
  }
  int32_t count = CountLibraryDrawings(node);
  if (count == 0) return 0;
  if (count > 1) {
    // Without an ask callback the group goes ahead unasked; a refusal returns before the handler
    // or expand has been called.
    if (ask && !ask(GetCommandText(30) + " = " + std::to_string(count) + "  " + GetCommandText(32), GetCommandText(6)))
      return 0;
  } else {
    count = 0;
  }
  int32_t handed = 0;
  HandOverBelow(node, handler, count, handed, expand);
  return handed;
}

bool ExtractFromLibrary(const std::string& library, const std::string& inner, const std::string& target) {
  try {
    ILibraryPtr lib = GetLibManager().OpenLibrary(library, true);
    if (!lib || !lib->FileExists(inner)) return false;
    lib->ExtractFile(inner, target);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadLibraryDrawing(const std::string& qualifiedPath, TOblBufer& layer) {
  const std::string library = ExtractLibraryFileName(qualifiedPath), inner = ExtractLibraryInnerPath(qualifiedPath);
  if (library.empty() || inner.empty() || !LibImageDrawing(LibMemberImage(inner))) return false;
  const std::string ext = LibMemberImage(inner) == liSheet ? ".ldw" : ".frw";
  const std::string temp = PrivateTempFile(ext);
  if (temp.empty()) return false;
  // Declared before the extraction, so its destructor removes the temporary file on each way out
  // below: failed extraction, exception from the reader, or success.
  struct TRemove {
    std::string File;
    ~TRemove() { RemovePrivateTemp(File); }
  } remove{temp};
  if (!ExtractFromLibrary(library, inner, temp)) return false;
  try {
    ReadDrawingFile(temp, layer, 0, 0);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

} // namespace orv::druvok
