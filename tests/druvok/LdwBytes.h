// A small writer of drawing-editor files for the reader tests: one function
// per record kind, each putting down the record's header and body bytes as
// the format lays them out, so that every case shows its bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace orv::druvok::test {

class TLdwBytes {
public:
  explicit TLdwBytes(uint16_t version) : Version(version) {}

  uint16_t Version;
  std::vector<uint8_t> B;

  void U8(uint8_t v) { B.push_back(v); }
  void U16(uint16_t v) {
    U8(static_cast<uint8_t>(v));
    U8(static_cast<uint8_t>(v >> 8));
  }
  void I32(int32_t v) {
    for (int i = 0; i < 4; ++i)
      U8(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  }
  void F64(double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    B.insert(B.end(), b, b + 8);
  }
  void Zeros(size_t n) { B.insert(B.end(), n, 0); }
  // A short string in a field of `field` bytes (length byte first).
  void Str(const std::string& s, size_t field) {
    U8(static_cast<uint8_t>(s.size()));
    B.insert(B.end(), s.begin(), s.end());
    Zeros(field - 1 - s.size());
  }
  void Color(uint32_t c, uint8_t byLayer = 0) {
    I32(static_cast<int32_t>(c));
    if (Version != 32) U8(byLayer);
  }

  // The head: mark, description, version, header length and the header
  // (ten doubles, padded or cut to the stated length).
  void Head(bool fragment, std::vector<double> h = std::vector<double>(10, 0.0), uint16_t length = 80) {
    Str(fragment ? "*ORVEL*FRW*" : "*ORVEL*LDW*", 81);
    Str("test", 81);
    U16(Version);
    U16(length);
    h.resize(10, 0.0);
    size_t start = B.size();
    for (double v : h)
      F64(v);
    B.resize(start + length, 0);
  }
  // Record header: 8 bytes in version 32, 4 below 81, 6 from 81 on.
  void Rec(uint16_t kind, int32_t count = 0) {
    U16(kind);
    if (Version >= 81) {
      I32(count);
    } else {
      U16(static_cast<uint16_t>(count));
      if (Version == 32) Zeros(4);
    }
  }

  void Line(double x1, double y1, double x2, double y2, uint16_t type = 1, uint32_t color = 0) {
    Rec(1);
    U16(type);
    U16(0);
    U16(0);
    F64(-1);
    Color(color);
    for (double v : {x1, y1, x2, y2})
      F64(v);
  }
  void Circle(double x, double y, double r, uint16_t type = 1) {
    Rec(2);
    U16(type);
    F64(-1);
    Color(0);
    for (double v : {x, y, r})
      F64(v);
  }
  void Arc(double x1, double y1, double x2, double y2, double xc, double yc) {
    Rec(3);
    U16(1);
    U16(0);
    U16(0);
    F64(-1);
    Color(0);
    U8(1);
    if (Version == 32) Zeros(3);
    for (double v : {x1, y1, x2, y2, xc, yc})
      F64(v);
  }
  // A text record (kind 5 or 25; version 32 has kind 5 only).
  void Text(uint16_t kind, const std::string& text, double widthFactor, double height = 5, double x = 0, double y = 0) {
    Rec(kind);
    Color(0);
    U16(static_cast<uint16_t>(text.size()));
    U16(0);
    U8(0);
    U16(75);
    F64(0);
    F64(height);
    F64(widthFactor);
    F64(x);
    F64(y);
    F64(0);
    F64(0);
    F64(0);
    Str(text, kind == 25 ? 256 : 81);
  }
  void Hatch(int32_t count, double step, int16_t slope = 45, uint16_t type = 1) {
    Rec(6, count);
    U16(type);
    F64(step);
    if (Version != 32) Color(0x123456);
    U16(static_cast<uint16_t>(slope));
  }
  void Square(double x, double y, double side) {
    Line(x, y, x + side, y);
    Line(x + side, y, x + side, y + side);
    Line(x + side, y + side, x, y + side);
    Line(x, y + side, x, y);
  }
  void Layer(uint16_t index, uint16_t state) {
    Rec(Version == 32 ? 10 : 110);
    U16(index);
    U16(state);
    Zeros((Version == 32 ? 85 : 264) - 4);
  }
  void View(uint8_t state, double scale) {
    Rec(111);
    U16(1);
    U8(state);
    F64(scale);
    Zeros(552 - 11);
  }
  void TitleBlock(int32_t count) {
    Rec(8, count);
    Zeros(7);
  }
  void Special(int32_t count) {
    Rec(7, count);
    Zeros(18);
  }
  void Picture(const std::vector<uint8_t>& bmp, double kx, double ky, int32_t statedSize) {
    Rec(24);
    F64(10);
    F64(20);
    I32(statedSize);
    F64(kx);
    F64(ky);
    B.insert(B.end(), bmp.begin(), bmp.end());
  }
  // A panel of the current form with its contour list B (side 1) of `contour`
  // nested records, no parts and items, `details` detail items (version 61
  // on) that hold no records, and no facings.
  void Panel(int32_t side, int32_t contourB, int32_t details) {
    Rec(20);
    size_t r = B.size();
    Zeros(141);
    auto putI = [&](size_t off, int32_t v) {
      for (int i = 0; i < 4; ++i)
        B[r + off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    };
    auto putD = [&](size_t off, double v) { std::memcpy(&B[r + off], &v, 8); };
    putI(4, side);
    putD(48, 18); // thickness
    putI(105, contourB);
    if (Version >= 60) Zeros(256);
    pendingDetails = details;
  }
  // What follows a panel's contour records.
  void PanelTail() {
    if (Version >= 61) {
      I32(pendingDetails);
      for (int32_t i = 0; i < pendingDetails; ++i) {
        Zeros(Version >= 75 ? 313 : 312);
        for (int l = 0; l < (Version >= 71 ? 3 : Version >= 70 ? 2 : 1); ++l)
          I32(0);
      }
    }
    if (Version >= 70) I32(0); // the short item list
  }

private:
  int32_t pendingDetails = 0;
};

} // namespace orv::druvok::test
