// The picker of old drawing libraries TFormBLF: a stay-on-top window with
// the preview toggle, the tree TreeBLF of the library's member table and
// the preview. A double click (or Enter) places a drawing, or every drawing
// below a folder, in the sheet layout.
#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "druvok/DrvOldLib.h"
#include "druvok/OblBufer.h"

class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::druvok {

class TDrvLayout;
class TFormBLF;

class TBlfPreviewBox : public QWidget {
public:
  explicit TBlfPreviewBox(TFormBLF& form);

protected:
  void paintEvent(QPaintEvent* e) override;

private:
  TFormBLF& FForm;
};

class TFormBLF : public QWidget {
public:
  TFormBLF(TDrvLayout& layout, QPoint at, QWidget* parent = nullptr);
  ~TFormBLF() override;

  static constexpr int32_t PreviewShownWidth = 240, PreviewHiddenWidth = 4;

  // Reads the tree of the library; the caption becomes its name unless the
  // table is damaged. The result of the read (the kernel's error code 9
  // unless taken).
  TOldLibRead ReadOldLibraryTree(const std::string& file);
  const std::string& Library() const { return FLibrary; }
  const TOldLibTree& Tree() const { return FTree; }
  // The tree item of a table entry and back (-1: none).
  QTreeWidgetItem* ItemOf(int32_t node) const;
  int32_t NodeOf(QTreeWidgetItem* item) const;
  // The double click on the selected node; the number of drawings placed.
  int32_t Activate();
  // Every drawing of the library at once (the hand-over's "/R").
  int32_t PlaceAll();
  void ShowPreview(bool show);
  bool PreviewShown() const { return FPreview; }
  int TreeWidth() const { return FTreeWidth; }
  const TOblBufer* PreviewLayer() const { return FPreviewLayer.get(); }

  // Told after drawings were placed.
  std::function<void()> OnPlaced;

  QWidget* Panel1 = nullptr;
  QToolButton* ActionView = nullptr;
  QTreeWidget* TreeBLF = nullptr;
  QSplitter* Splitter1 = nullptr;
  TBlfPreviewBox* PaintBox1 = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  friend class TBlfPreviewBox;
  void SelectionChanged();
  void PaintPreview(QWidget& box);
  void Expanded(QTreeWidgetItem* item, bool expanded);

  TDrvLayout& FLayout;
  std::string FLibrary;
  TOldLibTree FTree;
  std::vector<QTreeWidgetItem*> FItems;
  bool FPreview = false;
  int FTreeWidth = 320;
  std::unique_ptr<TOblBufer> FPreviewLayer;
  int32_t FPreviewNode = -1;
};

// ShowLibraryPicker: the one picker window (an earlier one freed) for an
// old library, its tree read; nil when the layout has no parent window to
// place it at. The kernel's error code of the read is kept.
TFormBLF* ShowLibraryPicker(TDrvLayout& layout, const std::string& file, QPoint at, QWidget* parent);
// The picker window shown now (nil when none).
TFormBLF* CurrentLibraryPicker();

} // namespace orv::druvok
