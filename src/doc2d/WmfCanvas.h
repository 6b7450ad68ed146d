// A placeable Windows metafile ("Aldus" header, standard metafile header,
// records, end record) written by a canvas of our own: pens, brushes,
// lines, rectangles, ellipses, polygons and filled rectangles in 16-bit
// logical units, one unit a pixel of the drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "doc2d/RWFiles.h"

namespace orv {

class TWmfMetafile : public TMetafile2D {
public:
  void Clear() override;
  std::unique_ptr<ICanvas2D> CreateCanvas() override;
  // The whole file: placeable header, metafile header, records, end record.
  std::vector<uint8_t> Bytes() const;
  // Written atomically.
  void SaveToFile(const std::string& FileName) const;
  int32_t RecordCount() const { return FRecordCount; }

  // Used by the canvas: one record of a function and its 16-bit words.
  void AddRecord(uint16_t function, const std::vector<uint16_t>& params);
  // The object slot a new pen or brush takes (the lowest free one).
  uint16_t TakeSlot();
  void FreeSlot(uint16_t slot);

private:
  std::vector<uint16_t> FWords;
  std::vector<bool> FSlots;
  uint32_t FMaxRecord = 0;
  int32_t FRecordCount = 0;
};

} // namespace orv
