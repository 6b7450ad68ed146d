// The selection tool of the 2D engine and the routines that gather, clear,
// hide, delete and move the selection.
//
// Each element carries its highlight flag (jrk); the selection buffer
// WydBufer holds the highlighted elements gathered from the layers of the
// current view, which the editing commands work on. The tool plugs into the
// command machinery (Commands2D.h) as the routine that receives the next
// pick and is called on every step pass with the draw flag.
//
// The routines that change EpsRawn, VseVokne, TekSloy or NeRisovat for a
// while put them back on every path, exceptions included.
#pragma once

#include <cstdint>

#include "draw2d/TypebufOkn.h"

namespace orv {

enum TSelectType : uint8_t {
  stNil = 0,
  stSelectRect = 1,   // window that selects
  stUnSelectRect = 2, // window that deselects
  stElement = 3,      // pick one element
  stShtrih = 4,       // pick one hatching
  stSelectText = 5,   // select all texts of the current layer
  stUnSelectText = 6, // deselect all texts
  stAll = 7,          // (as a pick type) highlight the hatchings
  stStruct = 8,       // structures are taken by a window only when wholly inside
};

// A command window narrower or lower than this is refused.
constexpr double MinCommandWindow = 0.01;
// The tolerance of a window's corners while a drag selection ends.
constexpr double SelectCornerEps = 0.1;

class TSelect {
public:
  bool ramka = false;
  uint8_t nom = 1;
  Pnt p1, p2;
  Pnt p1r, p2r;
  int32_t OldCount = 0;
  bool SelectObj = false;

  TSelectType SelectType() const { return FSelectType; }
  void SetSelectType(TSelectType value) { FSelectType = value; }

  void Init(bool windowPick, TSelectType typeSelect);
  void Select(int32_t draw);
  void Okno(int32_t draw);
  void SbrosOkn();
  void Close();

private:
  // The end of every pass of Select.
  void Finish();
  TSelectType FSelectType = stNil;
};

// The program's one selection tool.
TSelect& SelectTool();

// The element highlighted last (null when none).
TElement*& LastHighlighted2D();

void CollectSelection();
void ClearSelectionBuffer();
void UnhighlightBuffer(TOblBufer* layer);
void UnhighlightAll();
void DeleteSelectedElements(TOblBufer* layer);
void DeleteSelectedInAllLayers(TOblWid* view);
void KeepSelectedElements(TOblBufer* layer);
bool RemoveStampsFromBuffer(TOblBufer* layer);
void HideFlagged(bool selected);
void ClearTmpHidden();
// ERangeError for an index of 256 or more.
void MoveSelectionToLayer(int32_t index);
void SelectInWindow(const Pnt& c1, const Pnt& c2, uint8_t mode, bool select);
void SelectAllInView();
void EditElemPickProc();
void EditElemPick(int32_t draw);
void BasePointPick(int32_t draw);
void CommandWindowPick(int32_t draw);

} // namespace orv
