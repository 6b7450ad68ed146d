// The library frame TFrmLibrary (a bar with the preview toggle, the tree of
// a furniture library, a splitter and the preview) and the stay-on-top
// library window TFileOpenBlf around it. A double click (or Enter) hands a
// member, or every drawing of a folder, to the host's member handler; the
// frame knows nothing of the host's window, so the print program and the
// 2D viewer both use it.
#pragma once

#include <QPoint>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "druvok/DrvLibTree.h"
#include "druvok/OblBufer.h"

class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::druvok {

class TFrmLibrary;

// FFilePriviewB: paints the preview drawing of the frame.
class TLibPreviewBox : public QWidget {
public:
  explicit TLibPreviewBox(TFrmLibrary& frame);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  TFrmLibrary& FFrame;
};

class TFrmLibrary : public QWidget {
public:
  explicit TFrmLibrary(QWidget* owner);
  ~TFrmLibrary() override;

  static constexpr int32_t PreviewShownWidth = 240, PreviewHiddenWidth = 6;

  void SetCallback(TLibMemberHandler handler, QWidget* owner);
  // Opens the libraries named one a line; true when none failed.
  bool OpenLibraries(const std::string& names, bool keepOpen, bool readOnly);
  bool CloseLibraries();
  void ShowPreview(bool show);
  bool PreviewShown() const { return FPreview; }
  // The tree panel's width (320 at first; the splitter changes it).
  int TreeWidth() const { return FTreeWidth; }
  // The double click on the current node.
  void HandOver();
  // The current node: the selected one, else the top node when exactly
  // one library is open.
  const TLibTreeNode* CurrentNode() const;
  // The tree item of a node and back.
  QTreeWidgetItem* ItemOf(const TLibTreeNode* node) const;
  const TLibTreeNode* NodeOf(QTreeWidgetItem* item) const;
  const TLibTreeNode* Top() const { return FTop.get(); }
  // The node with this inner path ("" the top); nil when none.
  const TLibTreeNode* FindNode(const std::string& innerPath) const;
  void Select(const TLibTreeNode* node);
  int32_t OpenCount() const { return static_cast<int32_t>(FLibs.size()); }
  // The layer of the previewed member (nil when none).
  const TOblBufer* PreviewLayer() const { return FPreviewLayer.get(); }

  bool CloseOnChoice = false;
  QWidget* Panel1 = nullptr;
  QToolButton* ActionView = nullptr;
  QWidget* PanelTree = nullptr;
  QTreeWidget* VSTLibrary = nullptr;
  QSplitter* Splitter1 = nullptr;
  TLibPreviewBox* FFilePriviewB = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TLibPreviewBox;
  void RebuildTree();
  void AddItems(QTreeWidgetItem* parent, const TLibTreeNode& node);
  void SelectionChanged();
  void PaintPreview(QWidget& box);
  void CloseOwner();

  QWidget* FOwner;
  TLibMemberHandler FHandler;
  std::vector<std::string> FNames;
  std::vector<ILibraryPtr> FLibs;
  bool FPreview = false;
  int FTreeWidth = 320;
  std::unique_ptr<TLibTreeNode> FTop;
  std::map<const TLibTreeNode*, QTreeWidgetItem*> FItems;
  std::unique_ptr<TOblBufer> FPreviewLayer;
  std::string FPreviewPath;
};

// The library window: a stay-on-top form of 446 × 412 at the host's picker
// point with the frame filling it, the preview hidden. It releases itself
// once closed (and when its library cannot be opened).
class TFileOpenBlf : public QWidget {
public:
  explicit TFileOpenBlf(QPoint at, QWidget* parent = nullptr);
  TFrmLibrary* GetFrame() const { return FFrame; }
  // Opens the library in the frame: shown (not modal) with the file name as
  // caption, or closed when it cannot be opened. False then.
  bool ShowLibrary(const std::string& fileName, bool stayOpen);

protected:
  void closeEvent(QCloseEvent* e) override;

private:
  TFrmLibrary* FFrame;
};

} // namespace orv::druvok
