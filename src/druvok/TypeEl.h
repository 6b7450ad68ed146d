// The drawing elements of the print kernel: points, segments, circles, arcs,
// text lines and pictures, each with its drawing (on the current canvas or
// into the output buffer), extents, nearest point, window test and its
// record in a DOS drawing file.
//
// DOS drawing files are bytes without alignment made of 6-byte headers and
// 6-byte reals. A real: byte 0 the exponent with bias 129 (0 is the value
// 0); bytes 1 to 4 and the low 7 bits of byte 5 the 39 fraction bits below
// an implicit leading 1, least significant first; bit 7 of byte 5 the sign.
// A header H(type, b0, b3, b4) is b0 0 0 b3 b4 type; a text chunk of four
// characters c1..c4 (blank-padded) is c2 0 0 c3 c4 c1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "platform/BmpFile.h"

namespace orv::druvok {

// ekStrokes: a text line of a drawing file kept as its text and stroked on
// first use (TStrokeText of DrvText.h).
enum TElementKind : uint8_t {
  ekLine = 1,
  ekCircle = 2,
  ekArc = 3,
  ekPoint = 4,
  ekText = 5,
  ekStrokes = 6,
  ekPicture = 17
};

constexpr int16_t LineTypeThick = 8; // solid line of given thickness
constexpr int16_t LineTypeNone = 10; // not drawn, left out of extents
constexpr double MaxCoordinate = 1e11;

struct StrTxtNew {
  int16_t kolsim = 0;
  int16_t zerk = 0;
  uint8_t gde_tp = 0;
  int16_t naksim = 75;
  double nakstr = 0;
  double hsim = 0;
  double sug = 1;
  Pnt tp, tk;
  double dlina = 0;
  std::string txt;
};

// The 6-byte real of a double (values beyond its range are held at the
// largest magnitude, values too small become 0).
std::array<uint8_t, 6> EncodeReal48(double value);

// Writes the bytes of a DOS drawing into a byte list.
class TDosWriter {
public:
  void Header(uint8_t type, int32_t b0, int32_t b3, int32_t b4);
  void Real(double v);
  void TextChunks(const std::string& oemText);
  const std::vector<uint8_t>& Bytes() const { return FBytes; }

private:
  std::vector<uint8_t> FBytes;
};

class TElement {
public:
  TElement(uint8_t nom, TPColor color, int16_t tipl, int16_t tipns, int16_t tipks, double tolst);
  virtual ~TElement() = default;

  virtual std::unique_ptr<TElement> Copy() { return nullptr; }
  virtual void NearestPoint(Pnt, Pnt&, double&) {}
  virtual void Draw(bool /*toBuffer*/, Pnt /*base*/, bool /*drawNotErase*/, const TPlacement& /*placement*/) {}
  virtual void SaveToDos(TDosWriter&) const {}
  virtual bool Inokno(Pnt, Pnt) const { return false; }
  // False when the element gives no extents (the corners are then left).
  virtual bool Gabarit(Pnt& min, Pnt& max) const {
    min = max = {0, 0};
    return true;
  }
  virtual bool GabaritPlaced(Pnt, Pnt&, Pnt&, const TPlacement&) const { return false; }
  virtual bool InoknoPlaced(Pnt, Pnt, Pnt, const TPlacement&) const { return false; }

  uint8_t nom;
  TPColor ColorEl;
  uint8_t widim = 1;
  uint8_t jrk = 0;
  int16_t tipl;
  int16_t tipns;
  int16_t tipks;
  double tolst;

protected:
  // The screen colour: black, the element's or the hidden colour.
  uint32_t ScreenColor() const;
  void WriteHeader(TDosWriter& w, uint8_t type, int32_t b0) const;
};

class TLin : public TElement {
public:
  TLin(TPColor color, int16_t tipl, int16_t tipns, int16_t tipks, double tolst)
      : TElement(ekLine, color, tipl, tipns, tipks, tolst) {}
  std::unique_ptr<TElement> Copy() override;
  void NearestPoint(Pnt point, Pnt& nearest, double& distance) override;
  void Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& placement) override;
  void SaveToDos(TDosWriter& w) const override;
  bool Gabarit(Pnt& min, Pnt& max) const override;
  bool GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& placement) const override;
  bool InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& placement) const override;
  LIN Lin;
};

class TOkr : public TElement {
public:
  TOkr(TPColor color, int16_t tipl, int16_t tipns, int16_t tipks, double tolst)
      : TElement(ekCircle, color, tipl, tipns, tipks, tolst) {}
  std::unique_ptr<TElement> Copy() override;
  void NearestPoint(Pnt point, Pnt& nearest, double& distance) override;
  void Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& placement) override;
  void SaveToDos(TDosWriter& w) const override;
  bool Gabarit(Pnt& min, Pnt& max) const override;
  bool GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& placement) const override;
  bool InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& placement) const override;
  OKR Okr;
};

class TDug : public TElement {
public:
  TDug(TPColor color, int16_t tipl, int16_t tipns, int16_t tipks, double tolst)
      : TElement(ekArc, color, tipl, tipns, tipks, tolst) {}
  std::unique_ptr<TElement> Copy() override;
  void NearestPoint(Pnt point, Pnt& nearest, double& distance) override;
  void Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& placement) override;
  void SaveToDos(TDosWriter& w) const override;
  bool Gabarit(Pnt& min, Pnt& max) const override;
  bool GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& placement) const override;
  bool InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& placement) const override;
  DUGA Dug;
};

class TPnt : public TElement {
public:
  TPnt(TPColor color, int16_t tipl) : TElement(ekPoint, color, tipl, 0, 0, 0) {}
  void NearestPoint(Pnt point, Pnt& nearest, double& distance) override;
  bool Gabarit(Pnt&, Pnt&) const override { return false; }
  Pnt P;
};

class TText : public TElement {
public:
  TText(TPColor color, int16_t tipl) : TElement(ekText, color, tipl, 0, 0, -1.0) {}
  void NearestPoint(Pnt point, Pnt& nearest, double& distance) override;
  void Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& placement) override;
  void SaveToDos(TDosWriter& w) const override;
  bool Gabarit(Pnt& min, Pnt& max) const override;
  bool GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& placement) const override;
  bool InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& placement) const override;
  StrTxtNew Str;
  int16_t Extra16 = 0;
  uint8_t Extra8 = 0;
};

class TRastr : public TElement {
public:
  explicit TRastr(TPColor color) : TElement(ekPicture, color, 0, 0, 0, -1.0) {}
  void NearestPoint(Pnt point, Pnt& nearest, double& distance) override;
  void Draw(bool toBuffer, Pnt base, bool drawNotErase, const TPlacement& placement) override;
  bool Gabarit(Pnt& min, Pnt& max) const override;
  bool GabaritPlaced(Pnt base, Pnt& min, Pnt& max, const TPlacement& placement) const override;
  bool InoknoPlaced(Pnt base, Pnt min, Pnt max, const TPlacement& placement) const override;
  Pnt Origin;
  double SizeX = 0, SizeY = 0, Mstb = 1;
  TBmpImage Bitmap;
  double KoefX = 1, KoefY = 1;
  // The opposite corner of Origin.
  Pnt FarCorner() const;
};

// The base-line corner and the opposite corner of a text frame: the base
// line from tp at the angle, the frame's height the letter height.
void TextFrameCorners(Pnt tp, Pnt tk, double height, Pnt& c1, Pnt& c2);

// The DOS form of the elements, in list order, written atomically: a
// temporary file beside the target replaces it only when complete, so a
// failed save leaves the old file as it was; the file error is raised.
std::vector<uint8_t> DosDrawingBytes(const std::vector<const TElement*>& elements);
void SaveDosDrawing(const std::string& fileName, const TOblBufer& list);

} // namespace orv::druvok
