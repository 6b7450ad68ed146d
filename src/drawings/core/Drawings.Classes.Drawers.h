// Item drawers: every piece a drawing puts on a sheet (a view, a contour, a
// hole, a dimension, a text, a table, a title block) is drawn by one into a
// buffer of its own, measured, and copied onto the sheet or into a parent
// drawer. Drawing may be switched for a while into a borrowed buffer.
#pragma once

#include <memory>
#include <vector>

#include "drawings/core/Drawings.Classes.Rects.h"

namespace orv {

class TCustomItemDrawer {
public:
  TCustomItemDrawer();
  virtual ~TCustomItemDrawer();
  TCustomItemDrawer(const TCustomItemDrawer&) = delete;
  TCustomItemDrawer& operator=(const TCustomItemDrawer&) = delete;

  // Frees the elements of the buffer drawn into.
  virtual void Clear();
  virtual void Assign(const TCustomItemDrawer&) {}

  // The buffer drawn into: the own one, or a borrowed one while set.
  TOblBufer* DrBufer() const { return FOblBufer; }
  // Draws into value from now on (the own buffer is remembered); callers
  // do not nest the switch.
  void SetDrBufer(TOblBufer* value);
  // Back to the remembered buffer; nothing without a switch.
  void RevertBufer();
  bool Visible() const;

  // The copies of the elements drawn, appended to the target.
  void DrawTo(TOblBufer* target) const;
  // The box of the visible elements, in drawing units.
  TBoundRect2P Gabarits() const;
  // The extreme points of the elements, in drawing units.
  TBoundRect4P Gabarits4P() const;
  // One box per element, structures entered, in buffer order.
  void CalcObjectsRects();
  std::vector<TBoundRect2P>& ObjectsRects() { return FObjectsRects; }

private:
  std::unique_ptr<TOblBufer> FOwnBufer;
  TOblBufer* FOldBufer = nullptr;
  TOblBufer* FOblBufer = nullptr;
  std::vector<TBoundRect2P> FObjectsRects;
};

// A list of drawers; it owns them only when made so.
class TDrawerList {
public:
  explicit TDrawerList(bool ownsObjects = false) : FOwnsObjects(ownsObjects) {}
  ~TDrawerList();
  TDrawerList(const TDrawerList&) = delete;
  TDrawerList& operator=(const TDrawerList&) = delete;

  bool OwnsObjects() const { return FOwnsObjects; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TCustomItemDrawer* Items(int32_t index) const;
  TCustomItemDrawer* operator[](int32_t index) const { return Items(index); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  // An owning list takes the drawer over.
  TCustomItemDrawer* Add(TCustomItemDrawer* drawer);
  // Takes the drawer out of the list without freeing it.
  TCustomItemDrawer* Extract(int32_t index);
  void Clear();
  // The union of the drawers' boxes; (0,0)-(0,0) when empty.
  TBoundRect2P Gabarits() const;

private:
  std::vector<TCustomItemDrawer*> FItems;
  bool FOwnsObjects;
};

// A drawer made of other drawers.
class TCustomItemsDrawer : public TCustomItemDrawer {
public:
  explicit TCustomItemsDrawer(bool ownsObjects) : FList(ownsObjects) {}
  // Clears, then copies every drawer of the list in, in list order.
  virtual void Draw();
  TDrawerList& List() { return FList; }

private:
  TDrawerList FList;
};

} // namespace orv
