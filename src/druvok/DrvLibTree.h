// The tree of a furniture library (".bln") as the library window shows it:
// one node a folder or member with its image, its text and its place in
// the library, and the hand-over of one member or of every drawing below a
// folder to the host's member handler. The window (forms/FrmLibrary) only
// shows these nodes; the print program and the 2D viewer both use them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/LibManager.h"

namespace orv::druvok {

class TOblBufer;

// Tree images by node kind.
enum TLibImage : int32_t {
  liLibrary = 0,
  liFolder = 1,
  liSheet = 2,    // ".ldw"
  liFragment = 3, // ".frw"
  liModel = 5,    // ".b3d"
  liFr3d = 6,     // ".fr3d"
  liF3d = 7,      // ".f3d"
  liOther = 8,
};

// The image of a member by the lower-case extension tests in their order:
// ".ldw", ".frw", ".b3d", ".fr3d", ".f3d", else any other.
int32_t LibMemberImage(const std::string& name);
// Members above image 4 are drawn in silver and never previewed.
inline bool LibImageSilver(int32_t image) {
  return image > 4;
}
inline bool LibImageDrawing(int32_t image) {
  return image == liSheet || image == liFragment;
}

// The object of a tree node: its library (a counted reference), its element
// of the library structure, and the member and folder names of a folder.
class TNodeObj {
public:
  TNodeObj(ILibraryPtr lib, TXmlNode node, std::string path);
  const ILibraryPtr& Library() const { return FLib; }
  TXmlNode Node() const { return FNode; }
  // The inner path of the element ("" for the library itself).
  const std::string& Path() const { return FPath; }
  // The element's "Name" (the library's file name for the root).
  std::string Name() const;
  // The name without its extension; empty when it has none.
  std::string ShortName() const;
  bool IsFolder() const;
  bool IsMember() const { return TLibStructure::IsFile(FNode); }
  const std::vector<std::string>& Files() const { return FFiles; }
  const std::vector<std::string>& Directories() const { return FDirs; }
  // The library-qualified path: library file, "\\", inner path.
  std::string QualifiedPath() const;

private:
  ILibraryPtr FLib;
  TXmlNode FNode;
  std::string FPath;
  std::vector<std::string> FFiles, FDirs;
};

struct TLibTreeNode {
  std::unique_ptr<TNodeObj> Obj;
  int32_t Image = liFolder;
  std::string Text;
  TLibTreeNode* Parent = nullptr;
  std::vector<std::unique_ptr<TLibTreeNode>> Children;
};

// The whole tree of a library: the top node (image 0, the file name), then
// below each folder its folders in structure order, then its members.
std::unique_ptr<TLibTreeNode> BuildLibraryTree(const ILibraryPtr& lib);

// The member handler: library-qualified path and remaining count (0 for a
// single member, N … 1 through a group).
using TLibMemberHandler = std::function<void(const std::string& path, int32_t count)>;
using TLibAsk = std::function<bool(const std::string& text, const std::string& caption)>;

// The double click: a member of a known kind goes to the handler with count
// 0; a folder's drawings (subfolders before members) go one by one with
// their counts after the group question when there are more than one, or
// with count 0 when there is exactly one. Returns how many were handed.
// expand is told of every folder opened on the way.
int32_t HandOverLibraryNode(const TLibTreeNode& node, const TLibMemberHandler& handler, const TLibAsk& ask,
                            const std::function<void(const TLibTreeNode&)>& expand = {});
// The drawings (images 2 and 3) below a node, in all its subfolders.
int32_t CountLibraryDrawings(const TLibTreeNode& node);

// Copies a member of a library (opened read-only through the manager when
// it is not open yet) to a file; false when it cannot.
bool ExtractFromLibrary(const std::string& library, const std::string& inner, const std::string& target);
// A ".ldw" or ".frw" member read into a layer through a private temporary
// file, removed afterwards; false when it is of another kind or cannot be
// read.
bool ReadLibraryDrawing(const std::string& qualifiedPath, TOblBufer& layer);

} // namespace orv::druvok
