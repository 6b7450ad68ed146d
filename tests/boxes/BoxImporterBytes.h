// Builders of the bytes of older box libraries (".bb") and drawer files
// (".box") for the importer's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePages.h"

namespace orv::testbytes {

// A fixed-size record (or any byte run) with values put at offsets.
class TRecord {
public:
  explicit TRecord(size_t size = 0) : FBytes(size, '\0') {}

  TRecord& Byte(size_t offset, uint8_t value) {
    Grow(offset + 1);
    FBytes[offset] = char(value);
    return *this;
  }
  TRecord& Int(size_t offset, int32_t value) { return Raw(offset, &value, 4); }
  TRecord& Dbl(size_t offset, double value) { return Raw(offset, &value, 8); }
  // A short string of the capacity: length byte, then the text in code
  // page 1251.
  TRecord& Str(size_t offset, const std::string& utf8, size_t capacity) {
    std::string ansi = Utf8ToAnsi(utf8);
    if (ansi.size() > capacity) ansi.resize(capacity);
    Grow(offset + capacity + 1);
    FBytes[offset] = char(ansi.size());
    std::memcpy(FBytes.data() + offset + 1, ansi.data(), ansi.size());
    return *this;
  }
  TRecord& Raw(size_t offset, const void* data, size_t n) {
    Grow(offset + n);
    std::memcpy(FBytes.data() + offset, data, n);
    return *this;
  }
  const std::string& Bytes() const { return FBytes; }
  size_t Size() const { return FBytes.size(); }

private:
  void Grow(size_t n) {
    if (FBytes.size() < n) FBytes.resize(n, '\0');
  }
  std::string FBytes;
};

// Bytes appended one value after another.
class TWriter {
public:
  TWriter& Byte(uint8_t v) { return Raw(&v, 1); }
  TWriter& Int(int32_t v) { return Raw(&v, 4); }
  TWriter& Dbl(double v) { return Raw(&v, 8); }
  TWriter& Str(const std::string& utf8, size_t capacity) {
    TRecord r;
    r.Str(0, utf8, capacity);
    FBytes += r.Bytes();
    return *this;
  }
  TWriter& Raw(const void* data, size_t n) {
    FBytes.append(static_cast<const char*>(data), n);
    return *this;
  }
  TWriter& Add(const std::string& bytes) {
    FBytes += bytes;
    return *this;
  }
  TWriter& Add(const TRecord& record) { return Add(record.Bytes()); }
  // An old fastener record.
  TWriter& Fastener(const std::string& name = "", const std::string& code = "", int32_t type = 0,
                    const std::vector<double>& values = {}) {
    Str(name, 255).Str(code, 255).Int(type).Int(int32_t(values.size()));
    for (double v : values)
      Dbl(v);
    return *this;
  }
  const std::string& Bytes() const { return FBytes; }

private:
  std::string FBytes;
};

struct THole {
  double X, Y, D, H;
};

struct TRail {
  double Width = 0;
  std::vector<double> Niche; // up to 10
  std::string Material, MaterialCode, Profile, ProfileCode;
  std::vector<double> Box;
};

// A drawer record of the 769- (or 745-) byte layout with the kind and name.
inline TRecord DrawerRecord(uint8_t kind, const std::string& name, size_t size = 769) {
  TRecord r(size);
  r.Str(0, name, 255).Byte(512, kind);
  return r;
}

// One drawer entry: the record, four fastener records (empty ones unless
// given), the holes and the rails.
inline std::string Entry(const TRecord& record, const std::vector<THole>& front = {},
                         const std::vector<THole>& back = {}, const std::vector<TRail>& rails = {},
                         const std::vector<std::string>& fasteners = {}) {
  TWriter w;
  w.Add(record);
  for (size_t i = 0; i < 4; ++i)
    if (i < fasteners.size())
      w.Add(fasteners[i]);
    else
      w.Fastener();
  for (const auto* list : {&front, &back}) {
    w.Int(int32_t(list->size()));
    for (const THole& h : *list)
      w.Dbl(h.X).Dbl(h.Y).Dbl(h.D).Dbl(h.H);
  }
  w.Int(int32_t(rails.size()));
  for (const TRail& rail : rails) {
    w.Dbl(rail.Width);
    for (size_t i = 0; i < 10; ++i)
      w.Dbl(i < rail.Niche.size() ? rail.Niche[i] : 0.0);
    w.Str(rail.Material, 255).Str(rail.MaterialCode, 255).Str(rail.Profile, 255).Str(rail.ProfileCode, 255);
    w.Int(int32_t(rail.Box.size()));
    for (double v : rail.Box)
      w.Dbl(v);
  }
  return w.Bytes();
}

inline std::string Library(const std::string& signature, const std::vector<std::string>& entries) {
  TWriter w;
  w.Str(signature, 12).Int(int32_t(entries.size()));
  for (const std::string& e : entries)
    w.Add(e);
  return w.Bytes();
}

// A drawer file: header, the unused string, the parameter record, the
// cut-out after "orvel_box_8.0", the eight fasteners (the first the
// handle), the six edge layouts, then the trailing drawer (signature and
// entry) when given.
inline std::string DrawerFile(const std::string& header, const TRecord& paramBox, const std::string& trailing,
                              int32_t at260 = 0) {
  TRecord head(264);
  head.Str(0, header, 255).Int(260, at260);
  TWriter w;
  w.Add(head).Str("", 255);
  w.Add(paramBox);
  if (header == "orvel_box_8.0") w.Add(std::string(35, '\0'));
  w.Fastener("Ручка", "R1", 8, {12, 30}); // the handle: a hole template
  for (int i = 0; i < 7; ++i)
    w.Fastener();
  w.Add(std::string(6 * 821, '\0'));
  w.Add(trailing);
  return w.Bytes();
}

} // namespace orv::testbytes
