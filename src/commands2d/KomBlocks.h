// The block commands and the blocks window.
//
// TscmBlockAdd makes a block of the selection (the name is asked);
// TscmBlockSelectByName opens the blocks window in mode 151. Both refresh
// the host's controls.
//
// The blocks window ("Выделение блоков") lists the named blocks of the
// current view layer by layer, nested as in the drawing; the sheet frame
// block "$$$Ramka" and all it holds are left out, and a layer without
// blocks gets no node. Images: 0 a block not chosen, 1 chosen, -1 a layer.
// The tree cursor highlights its block for a moment; choosing a node
// toggles it (un-choosing also un-chooses every ancestor node, without
// touching their highlighting), highlights or un-highlights its block and
// gives every descendant node the same image. Losing the focus removes the
// temporary highlighting.
//
// TBlockTree is the window's plain side; the Qt form (a tool window with a
// tree) only shows it. The tree refills itself when the drawing changed
// under it (another document or view, an undo, a deletion): a node left
// over from before does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "commands2d/OrvCommands.h"

namespace orv {

class TBlock;
class TElement;
class TOblBufer;
class TOblOkn;
class TOblWid;

inline constexpr const char* cmBlockAdd = "TscmBlockAdd";
inline constexpr const char* cmBlockSelectByName = "TscmBlockSelectByName";

inline constexpr const char* BlocksWindowCaption = "Выделение блоков";
constexpr int32_t BlockFormMode = 151;
constexpr int32_t ImageLayer = -1, ImageBlock = 0, ImageChosen = 1;

class TBlockTree {
public:
  struct TNode {
    std::string Text;
    int32_t Image = ImageBlock;
    int32_t Parent = -1;
    int32_t Level = 0;
    TOblBufer* Layer = nullptr; // layer nodes
    TBlock* Block = nullptr;    // block nodes
  };

  // Prepares the window for the mode (the fields and the caption), then
  // FillTree. The highlighting and the selection stay as they are.
  void Init(int32_t kt);
  // Rebuilds the nodes from the current view; the first node becomes the
  // cursor's.
  void FillTree();

  // The nodes in tree order (a node's children follow it).
  const std::vector<TNode>& Nodes() const { return FNodes; }
  int32_t Selected() const { return FSelected; }
  int32_t IndexJrk() const { return FIndexJrk; }
  int32_t Comand() const { return FComand; }
  int32_t Kto() const { return FKto; }
  bool Dbl() const { return FDbl; }
  std::string Caption() const;
  // Button1 "ОК" (hidden in mode 151) and Button2 ("OK" in mode 151).
  bool Button1Visible() const { return FComand != BlockFormMode; }
  std::string Button2Caption() const;

  // The tree cursor moved to a node.
  void SelectNode(int32_t index);
  // A double click on the selected node, or Enter.
  void Choose(int32_t index);
  // The window lost the focus.
  void FocusLost();
  // The element picked last in the drawing window: the temporary
  // highlighting goes, its node becomes the cursor's with image 0 when it
  // is highlighted and 1 when not.
  void ElementPicked(TElement* element);
  // Closing: the current command finishes; nothing is undone.
  void Close();
  // Between Init and Close: the window is up and follows the drawing's
  // picks (RegisterBlockCommands2D connects it to the windows' pick).
  bool IsOpen() const { return FOpen; }

  // True (and the tree refilled) when the drawing changed since the tree
  // was filled.
  bool RefreshIfChanged();

  // Called after the nodes changed (refill, images), for the form.
  std::function<void()> OnChanged;

private:
  struct TStamp {
    TOblOkn* Doc = nullptr;
    TOblWid* View = nullptr;
    int32_t Undo = -1, Redo = -1;
    int64_t Elements = -1;
    bool operator==(const TStamp&) const = default;
  };
  static TStamp Now();
  void AddBlocks(TOblBufer& layer, int32_t parent, int32_t level);
  void ClearJrk();
  void Highlight(TBlock* block, bool on);
  void SetChildImages(int32_t index);
  void Changed();

  std::vector<TNode> FNodes;
  int32_t FComand = 0, FKto = 0, FIndexJrk = -1, FSelected = -1;
  bool FDbl = false;
  bool FOpen = false;
  TStamp FStamp;
};

// The blocks window of the process (the form registers itself for the
// display; the tree lives here).
TBlockTree& BlockTree2D();

// One shot: a block of the selection.
class TscmBlockAdd : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void AfterCreate() override;
};

// One shot: the blocks window in mode 151.
class TscmBlockSelectByName : public TcmPanelCommand {
public:
  using TcmPanelCommand::TcmPanelCommand;
  void AfterCreate() override;
};

void RegisterBlockCommands2D();

} // namespace orv
