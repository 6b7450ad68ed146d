/*
 * Records drawing calls as 16-bit metafile words and wraps them into a file image on request. The
 * canvas turns a call into a record through AddRecord, and Bytes puts the headers before the
 * collected words and the end record after them. Canvas and metafile share the object slots, which
 * must match the numbering a player will arrive at by itself. The canvas keeps a reference to its
 * metafile, so the metafile must outlive it. The size has to be set before CreateCanvas, and after
 * Clear a new canvas is needed, since an old one still holds slot numbers that were dropped.
 */
#include "doc2d/WmfCanvas.h"

#include <algorithm>

#include "platform/FileUtils.h"

namespace orv {

namespace {

constexpr uint16_t META_SETWINDOWORG = 0x020B;
constexpr uint16_t META_SETWINDOWEXT = 0x020C;
constexpr uint16_t META_SETROP2 = 0x0104;
constexpr uint16_t META_SELECTOBJECT = 0x012D;
constexpr uint16_t META_DELETEOBJECT = 0x01F0;
constexpr uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr uint16_t META_MOVETO = 0x0214;
constexpr uint16_t META_LINETO = 0x0213;
constexpr uint16_t META_RECTANGLE = 0x041B;
constexpr uint16_t META_ELLIPSE = 0x0418;
constexpr uint16_t META_POLYGON = 0x0324;
constexpr uint16_t R2_COPYPEN = 13;
constexpr uint16_t R2_NOTXORPEN = 10;

// Clamps instead of wrapping, so a far-off point stays on its side of the drawing: 40000 becomes
// 32767, not -25536. Negative values are kept as two's complement, -5 as 0xFFFB.
uint16_t W(int32_t v) {
  return static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -32768, 32767)));
}

class TWmfCanvas2D : public ICanvas2D {
public:
  explicit TWmfCanvas2D(TWmfMetafile& mf) : FMf(mf) {
    // The window records come first so that the coordinates after them are read in drawing units.
    // Metafile parameters run in reverse order of the GDI call, hence height before width here and
    // y before x below.
    FMf.AddRecord(META_SETWINDOWORG, {0, 0});
    FMf.AddRecord(META_SETWINDOWEXT, {W(mf.Height()), W(mf.Width())});
    SelectPen();
    SelectBrush();
  }
  void SetBrushClear() override {
    FBrushClear = true;
    SelectBrush();
  }
  void SetBrushColor(uint32_t color) override {
    ICanvas2D::SetBrushColor(color);
    SelectBrush();
  }
  void SetPen(const TCanvasPen2D& pen) override {
    // Setting the same pen again would add several records with no effect on the picture.
    if (pen == FPen && FPenSlot >= 0) return;
    ICanvas2D::SetPen(pen);
    SelectPen();
  }
  void MoveTo(int32_t x, int32_t y) override {
    ICanvas2D::MoveTo(x, y);
    FMf.AddRecord(META_MOVETO, {W(y), W(x)});
  }
  void LineTo(int32_t x, int32_t y) override {
    ICanvas2D::LineTo(x, y);
    FMf.AddRecord(META_LINETO, {W(y), W(x)});
  }
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    FMf.AddRecord(META_RECTANGLE, {W(y2), W(x2), W(y1), W(x1)});
  }
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
    FMf.AddRecord(META_ELLIPSE, {W(y2), W(x2), W(y1), W(x1)});
  }
  void Polygon(const TPixel2D* points, int32_t count) override {
    // The count is stored in one 16-bit word; at the limit of 16000 points the record has 3 + 1 +
    // 32000 = 32004 words. Unlike the other records, the points are stored x before y.
    if (count <= 0 || count > 16000) return;
    std::vector<uint16_t> p{static_cast<uint16_t>(count)};
    for (int32_t i = 0; i < count; ++i) {
      p.push_back(W(points[i].X));
      p.push_back(W(points[i].Y));
    }
    FMf.AddRecord(META_POLYGON, p);
  }
  void FillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) override {
    // Copies, because SetPen and SetBrushColor below overwrite these fields, and the caller's pen
    // and brush are put back afterwards.
    const TCanvasPen2D pen = FPen;
    const bool clear = FBrushClear;
    const uint32_t brush = FBrushColor;
    TCanvasPen2D none;
    none.Color = color;
    SetPen(none);
    SetBrushColor(color);
    // GDI leaves out the right and bottom edge of a rectangle, while x2 and y2 here belong to the
    // filled area: 0 to 9 is written as 0 to 10. The outline has the fill's colour and so does not
    // show.
    Rectangle(x1, y1, x2 + 1, y2 + 1);
    SetPen(pen);
    if (clear)
      SetBrushClear();
    else
      SetBrushColor(brush);
  }

private:
  // A create record carries no slot number: the player puts the object into its lowest free slot,
  // and TakeSlot must predict the same one. The new pen is selected before the old one is deleted,
  // as a selected object must not be deleted. Thus with pen in 0 and brush in 1, the next pen
  // takes 2 and frees 0.
  void SelectPen() {
    const uint16_t slot = FMf.TakeSlot();
    const uint16_t width = static_cast<uint16_t>(std::clamp(FPen.Width, 0, 32767));
    // The colour is split into two words, low word first: 0x123456 is stored as 0x3456 and 0x0012.
    FMf.AddRecord(META_CREATEPENINDIRECT, {0, width, 0, static_cast<uint16_t>(FPen.Color & 0xFFFF),
                                           static_cast<uint16_t>((FPen.Color >> 16) & 0xFF)});
    FMf.AddRecord(META_SELECTOBJECT, {slot});
    if (FPenSlot >= 0) {
      FMf.AddRecord(META_DELETEOBJECT, {static_cast<uint16_t>(FPenSlot)});
      FMf.FreeSlot(static_cast<uint16_t>(FPenSlot));
    }
    FPenSlot = slot;
    // The drawing mode is part of TCanvasPen2D but not of the metafile's pen, so it is written
    // anew with the pen.
    FMf.AddRecord(META_SETROP2, {FPen.Mode == TPenMode2D::NotXor ? R2_NOTXORPEN : R2_COPYPEN});
  }
  void SelectBrush() {
    const uint16_t slot = FMf.TakeSlot();
    FMf.AddRecord(META_CREATEBRUSHINDIRECT,
                  {static_cast<uint16_t>(FBrushClear ? 1 : 0), static_cast<uint16_t>(FBrushColor & 0xFFFF),
                   static_cast<uint16_t>((FBrushColor >> 16) & 0xFF), 0});
    FMf.AddRecord(META_SELECTOBJECT, {slot});
    if (FBrushSlot >= 0) {
      FMf.AddRecord(META_DELETEOBJECT, {static_cast<uint16_t>(FBrushSlot)});
      FMf.FreeSlot(static_cast<uint16_t>(FBrushSlot));
    }
    FBrushSlot = slot;
  }

  TWmfMetafile& FMf;
  int32_t FPenSlot = -1, FBrushSlot = -1;
};

} // namespace

void TWmfMetafile::Clear() {
  TMetafile2D::Clear();
  FWords.clear();
  FSlots.clear();
  FMaxRecord = 0;
  FRecordCount = 0;
}

std::unique_ptr<ICanvas2D> TWmfMetafile::CreateCanvas() {
  return std::make_unique<TWmfCanvas2D>(*this);
}

void TWmfMetafile::AddRecord(uint16_t function, const std::vector<uint16_t>& params) {
  // Sizes count words and include the three of size and function: a LineTo with two parameters has
  // size 5.
  const uint32_t size = 3 + static_cast<uint32_t>(params.size());
  FWords.push_back(static_cast<uint16_t>(size & 0xFFFF));
  FWords.push_back(static_cast<uint16_t>(size >> 16));
  FWords.push_back(function);
  FWords.insert(FWords.end(), params.begin(), params.end());
  FMaxRecord = std::max(FMaxRecord, size);
  ++FRecordCount;
}

uint16_t TWmfMetafile::TakeSlot() {
  for (size_t i = 0; i < FSlots.size(); ++i)
    if (!FSlots[i]) {
      FSlots[i] = true;
      return static_cast<uint16_t>(i);
    }
  // The list grows when no slot is free and FreeSlot does not shrink it, so its size is the
  // largest number of objects alive at once, which the header needs.
  FSlots.push_back(true);
  return static_cast<uint16_t>(FSlots.size() - 1);
}

void TWmfMetafile::FreeSlot(uint16_t slot) {
  if (slot < FSlots.size()) FSlots[slot] = false;
}

std::vector<uint8_t> TWmfMetafile::Bytes() const {
  std::vector<uint16_t> w;
  // Placeable header: key, handle, bounding box, units per inch, reserved,
  // checksum of the ten words before it.
  w.push_back(0xCDD7);
  w.push_back(0x9AC6);
  w.push_back(0);
  w.push_back(0);
  w.push_back(0);
  w.push_back(W(Width()));
  w.push_back(W(Height()));
  w.push_back(1440);
  w.push_back(0);
  w.push_back(0);
  // Must be taken while w holds just the ten words before the checksum.
  uint16_t sum = 0;
  for (uint16_t v : w)
    sum ^= v;
  w.push_back(sum);
  // Metafile header (in memory, 9 words); the end record closes it.
  const uint32_t total = 9 + static_cast<uint32_t>(FWords.size()) + 3;
  w.push_back(1);
  w.push_back(9);
  w.push_back(0x0300);
  w.push_back(static_cast<uint16_t>(total & 0xFFFF));
  w.push_back(static_cast<uint16_t>(total >> 16));
  w.push_back(static_cast<uint16_t>(FSlots.size()));
  // The end record itself has 3 words, so this is the least value even with no records.
  const uint32_t maxRecord = std::max<uint32_t>(FMaxRecord, 3);
  w.push_back(static_cast<uint16_t>(maxRecord & 0xFFFF));
  w.push_back(static_cast<uint16_t>(maxRecord >> 16));
  w.push_back(0);
  w.insert(w.end(), FWords.begin(), FWords.end());
  w.push_back(3);
  w.push_back(0);
  w.push_back(0);
  std::vector<uint8_t> out(w.size() * 2);
  for (size_t i = 0; i < w.size(); ++i) {
    // Written byte by byte, low byte first, so the file does not depend on the machine's byte
    // order.
    out[2 * i] = static_cast<uint8_t>(w[i]);
    out[2 * i + 1] = static_cast<uint8_t>(w[i] >> 8);
  }
  return out;
}

void TWmfMetafile::SaveToFile(const std::string& FileName) const {
  const std::vector<uint8_t> b = Bytes();
  WriteFileAtomically(FileName, b.data(), b.size());
}

} // namespace orv
