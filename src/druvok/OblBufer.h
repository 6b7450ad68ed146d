// The element list of the print kernel. It owns its elements; the add
// operations take model coordinates, map them into the buffer frame (scaled
// by the drawing scale about BazaPnt) and expand start and end marks into
// line and circle elements of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "druvok/TypeEl.h"

namespace orv::druvok {

// The element at an index, as the print program looks at it.
struct Primitiv {
  uint8_t npr = 0;
  TPColor ColorPr;
  uint8_t jrk_swet = 0;
  int16_t tl = 0, tns = 0, tks = 0;
  double tolst = 0;
  LIN lin;
  OKR okr;
  DUGA dug;
  StrTxtNew txt;
  int16_t Extra16 = 0;
  uint8_t Extra8 = 0;
};

class TOblBufer {
public:
  explicit TOblBufer(int32_t layer = 0) { (void)layer; }

  void AllClear() { FItems.clear(); }
  int32_t Add(std::unique_ptr<TElement> element);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TElement* Item(int32_t i) const { return FItems[static_cast<size_t>(i)].get(); }
  void Insert(int32_t index, std::unique_ptr<TElement> element);
  // Appends every element of source, in order; source ends empty.
  void TakeAll(TOblBufer& source);
  // Frees the element at an index.
  void Delete(int32_t index);
  // Hands the elements over; the list ends empty.
  std::vector<std::unique_ptr<TElement>> ReleaseAll();

  // Extents in the elements' own coordinates; (1e11, 1e11)-(−1e11, −1e11)
  // when nothing gives extents.
  void Gabarit(Pnt& min, Pnt& max) const;
  void dai_lod(int32_t index, Primitiv& record) const;

  void AddPoint(int16_t tipl);
  bool AddLine(TPColor color, int16_t tipl, int16_t startMark, int16_t endMark, double tolst, const LIN& seg);
  void AddCircle(TPColor color, int16_t tipl, const OKR& circle, double tolst);
  void AddArc(TPColor color, int16_t tipl, int16_t startMark, int16_t endMark, double tolst, const DUGA& arc);
  void AddText(TPColor color, int16_t slant, const std::string& text, Pnt at, int16_t zerk, uint8_t gde_tp,
               double widthFactor, double height, double angle);
  void AddRaster(Pnt at, const TBmpImage& bitmap, double koefX, double koefY);
  void AddLineEnd(TPColor color, int32_t kind, double baseAngle, Pnt at, const LIN& seg);

  int32_t Tag = 0;

private:
  std::vector<std::unique_ptr<TElement>> FItems;
};

void ListGabarit(const TOblBufer& list, Pnt base, Pnt& min, Pnt& max, const TPlacement& placement);
void CopyElements(TOblBufer& target, TOblBufer& source);
void InsertLine(TOblBufer& list, int32_t index, TPColor color, const LIN& seg, double tolst, int16_t startMark,
                int16_t endMark, int16_t tipl);

} // namespace orv::druvok
