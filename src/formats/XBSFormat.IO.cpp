// Writing and reading the XBS byte format.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "formats/XBSFormat.h"
#include "platform/CodePages.h"
#include "platform/ZStreams.h"

namespace orv {

namespace {

constexpr size_t kBufSize = 64 * 1024;
// Deeper trees are refused on loading (they only come from corrupt files,
// and would exhaust the stack).
constexpr int kMaxDepth = 4096;
constexpr int64_t kChunk = 1 << 20;

int32_t CheckedInt32(size_t n) {
  if (n > static_cast<size_t>(INT32_MAX)) throw EWriteError();
  return static_cast<int32_t>(n);
}

} // namespace

// Buffered little-endian writer of a document body.
class TXBSWriter {
public:
  explicit TXBSWriter(TStream& out) : FOut(out), FBuf(new uint8_t[kBufSize]) {}

  void Bytes(const void* p, size_t n) {
    if (n > kBufSize - FLen) {
      Flush();
      if (n >= kBufSize) {
        FOut.WriteBuffer(p, static_cast<int64_t>(n));
        return;
      }
    }
    std::memcpy(FBuf.get() + FLen, p, n);
    FLen += n;
  }
  template <class T> void Put(const T& v) { Bytes(&v, sizeof v); }
  void Flush() {
    if (FLen) FOut.WriteBuffer(FBuf.get(), static_cast<int64_t>(FLen));
    FLen = 0;
  }

  void WriteName(const std::string& name8) {
    Put(CheckedInt32(name8.size()));
    Bytes(name8.data(), name8.size());
  }

  void WriteNode(const TXBSNode& node) {
    // The head and a fixed-size payload go in with one check for room.
    if (kBufSize - FLen < kHeadRoom) Flush();
    uint8_t* p = FBuf.get() + FLen;
    const int32_t name = node.FNameObj ? node.FNameObj->FIndex : -1;
    std::memcpy(p, &name, 4);
    std::memcpy(p + 4, &node.FCount, 4);
    const size_t payload = WriteValue(node, p + 8);
    if (payload != kTail) {
      FLen += 9 + payload;
    } else {
      FLen += 9;
      WriteTail(node);
    }
    for (int32_t i = 0; i < node.FCount; ++i) {
      if (i + 1 < node.FCount) __builtin_prefetch(node.FNodes[i + 1]);
      WriteNode(*node.FNodes[i]);
    }
  }

private:
  static constexpr size_t kHeadRoom = 9 + 8;
  // The payload follows the head: a string or binary data.
  static constexpr size_t kTail = SIZE_MAX;

  void WriteTail(const TXBSNode& node) {
    if (node.FKind == XBSKindOf<std::string>) return WriteString(node.StringValue());
    Put(CheckedInt32(node.FData->Bytes.size()));
    Bytes(node.FData->Bytes.data(), node.FData->Bytes.size());
  }

  template <class T> static size_t Store(uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
    return sizeof v;
  }

  static size_t WriteInt(uint8_t* code, int64_t v) {
    if (v >= 0 && v <= 255) {
      *code = xvByte;
      code[1] = static_cast<uint8_t>(v);
      return 1;
    }
    *code = xvInteger;
    return Store(code + 1, static_cast<int32_t>(static_cast<uint32_t>(v)));
  }

  // Writes the type code at `code` and a fixed payload after it; returns
  // the payload's length. Strings and binary data go after the head.
  size_t WriteValue(const TXBSNode& node, uint8_t* code) {
    const TXBSNode::TPayload& v = node.FPayload;
    switch (node.FKind) {
    case XBSKindOf<double>:
    case XBSKindOf<float>: *code = xvDouble; return Store(code + 1, v.D);
    case XBSKindOf<int32_t>:
    case XBSKindOf<uint8_t>:
    case XBSKindOf<int8_t>:
    case XBSKindOf<int16_t>:
    case XBSKindOf<uint16_t>:
    case XBSKindOf<uint32_t>: return WriteInt(code, v.I);
    case XBSKindOf<std::string>:
      if (node.StringValue().empty()) {
        *code = xvEmptyString;
        return 0;
      }
      *code = xvString;
      return kTail;
    case XBSKindOf<std::monostate>:
    case XBSKindOf<TVarNull>:
      if (node.DataSize() == 0) {
        *code = xvNone;
        return 0;
      }
      *code = xvData;
      return kTail;
    case XBSKindOf<bool>: *code = v.I ? xvTrue : xvFalse; return 0;
    case XBSKindOf<TCurrency>: *code = xvDouble; return Store(code + 1, VarToFloat(TVariant(TCurrency{v.I})));
    case XBSKindOf<TVarDate>: *code = xvDateTime; return Store(code + 1, v.D);
    default:
      throw EWriteError(Format("Unsupported variant type %X", static_cast<unsigned>(VarType(node.MakeVariant()))));
    }
  }

  // int32 count of UTF-16 code units, then the units. Text of ASCII and
  // two-byte sequences (Latin and Cyrillic) is encoded on the fly; other
  // text goes through the general conversion.
  void WriteString(std::string_view s) {
    const auto* p = reinterpret_cast<const uint8_t*>(s.data());
    const size_t n = s.size();
    // Short text is encoded straight into the buffer in one pass (it has at
    // most as many units as bytes); the count goes before the units once
    // they are known. Nothing is kept if a character needs the general
    // conversion.
    if (n * 2 + 4 <= kBufSize / 4) {
      if (kBufSize - FLen < n * 2 + 4) Flush();
      uint8_t* const start = FBuf.get() + FLen + 4;
      uint8_t* d = start;
      for (size_t i = 0; i < n;) {
        unsigned u;
        if (p[i] < 0x80) {
          u = p[i++];
        } else if (TwoByteAt(p, i, n)) {
          u = ((p[i] & 0x1F) << 6) | (p[i + 1] & 0x3F);
          i += 2;
        } else {
          return WriteGeneralString(s);
        }
        *d++ = static_cast<uint8_t>(u);
        *d++ = static_cast<uint8_t>(u >> 8);
      }
      const auto units = static_cast<int32_t>((d - start) / 2);
      std::memcpy(start - 4, &units, 4);
      FLen += 4 + static_cast<size_t>(d - start);
      return;
    }
    size_t units = 0;
    for (size_t i = 0; i < n; ++units) {
      if (p[i] < 0x80) {
        ++i;
      } else if (TwoByteAt(p, i, n)) {
        i += 2;
      } else {
        return WriteGeneralString(s);
      }
    }
    Put(CheckedInt32(units));
    uint16_t block[256];
    size_t len = 0;
    for (size_t i = 0; i < n;) {
      if (p[i] < 0x80) {
        block[len++] = p[i++];
      } else {
        block[len++] = static_cast<uint16_t>(((p[i] & 0x1F) << 6) | (p[i + 1] & 0x3F));
        i += 2;
      }
      if (len == std::size(block)) {
        Bytes(block, sizeof block);
        len = 0;
      }
    }
    Bytes(block, len * 2);
  }

  // A two-byte sequence (U+0080 .. U+07FF) starts at p[i].
  static bool TwoByteAt(const uint8_t* p, size_t i, size_t n) {
    return p[i] >= 0xC2 && p[i] <= 0xDF && i + 1 < n && (p[i + 1] & 0xC0) == 0x80;
  }

  void WriteGeneralString(std::string_view s) {
    std::u16string u = Utf8ToUtf16(s);
    Put(CheckedInt32(u.size()));
    Bytes(u.data(), u.size() * 2);
  }

  TStream& FOut;
  std::unique_ptr<uint8_t[]> FBuf;
  size_t FLen = 0;
};

// Buffered reader of a document body. Every read is strict, and every count
// is checked against the bytes left when the source's size is known; inside
// a zlib body (size unknown) large blocks are read in bounded chunks, so a
// corrupt count fails at the end of the data instead of allocating first.
class TXBSReader {
public:
  TXBSReader(TStream& in, TXBSDoc& doc, bool sized) : FIn(in), FDoc(doc), FBuf(new uint8_t[kBufSize]) {
    FRemaining = -1;
    if (sized) {
      try {
        FRemaining = in.Remaining();
      } catch (const EStreamError&) {
        FRemaining = -1;
      }
    }
  }

  void ReadBody(bool scrambled) {
    ReadNameTable(scrambled);
    if (scrambled) CheckPassword();
    ReadNode(FDoc, 0);
  }

  // Gives the bytes read ahead back to the source, so that it stands just
  // after the document.
  void GiveBack() {
    if (FEnd > FPos) FIn.Seek(-static_cast<int64_t>(FEnd - FPos), TSeekOrigin::soCurrent);
    FPos = FEnd;
  }

private:
  int64_t Left() const { return FRemaining < 0 ? -1 : FRemaining + static_cast<int64_t>(FEnd - FPos); }

  void CheckCount(int64_t count, int64_t elemSize) {
    if (count < 0) throw EReadError();
    int64_t left = Left();
    if (left >= 0 && count > left / elemSize) throw EReadError();
  }

  // Makes n (<= kBufSize) bytes available at FPos.
  const uint8_t* Need(size_t n) {
    if (FEnd - FPos < n) Fill(n);
    return FBuf.get() + FPos;
  }

  void Fill(size_t n) {
    size_t have = FEnd - FPos;
    std::memmove(FBuf.get(), FBuf.get() + FPos, have);
    FPos = 0;
    FEnd = have;
    while (FEnd < n) {
      int64_t want = static_cast<int64_t>(kBufSize - FEnd);
      if (FRemaining >= 0) want = std::min(want, FRemaining);
      int64_t got = want > 0 ? FIn.Read(FBuf.get() + FEnd, want) : 0;
      if (got <= 0) throw EReadError();
      FEnd += static_cast<size_t>(got);
      if (FRemaining >= 0) FRemaining -= got;
    }
  }

  template <class T> T Get() {
    T v;
    std::memcpy(&v, Need(sizeof v), sizeof v);
    FPos += sizeof v;
    return v;
  }

  void Bytes(void* dst, size_t n) {
    auto* p = static_cast<uint8_t*>(dst);
    while (n > 0) {
      size_t part = std::min(n, kBufSize);
      std::memcpy(p, Need(part), part);
      FPos += part;
      p += part;
      n -= part;
    }
  }

  // count elements of type C::value_type into out.
  template <class C> void ReadBlock(C& out, int64_t count) {
    constexpr int64_t elem = sizeof(typename C::value_type);
    CheckCount(count, elem);
    if (Left() >= 0) {
      out.resize(static_cast<size_t>(count));
      return Bytes(out.data(), static_cast<size_t>(count * elem));
    }
    out.clear();
    while (static_cast<int64_t>(out.size()) < count) {
      size_t old = out.size();
      size_t part = static_cast<size_t>(std::min<int64_t>(kChunk / elem, count - static_cast<int64_t>(old)));
      out.resize(old + part);
      Bytes(out.data() + old, part * elem);
    }
  }

  void ReadNameTable(bool scrambled) {
    int32_t count = Get<int32_t>();
    CheckCount(count, 4);
    const std::string& password = FDoc.FPassword;
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(std::min<int32_t>(count, 4096)));
    for (int32_t i = 0; i < count; ++i) {
      std::string name;
      ReadBlock(name, Get<int32_t>());
      if (scrambled) XBSScrambleName(name, i, password);
      names.push_back(std::move(name));
    }
    FDoc.FNameObj = nullptr;
    FDoc.FTable.SetEntries(std::move(names));
    FNames.clear();
    for (int32_t i = 0; i < FDoc.FTable.Count(); ++i)
      FNames.push_back(FDoc.FTable.Items(i));
  }

  // The check block: a header (0, 0, 4) and the name hash of the password.
  void CheckPassword() {
    const uint8_t* head = Need(9);
    uint8_t code = head[8];
    FPos += 9;
    bool ok = code == xvInteger && Get<uint32_t>() == XBSNameHash(FDoc.FPassword) && !FDoc.FPassword.empty();
    if (!ok) {
      FDoc.FPassword = "-";
      throw EReadError("Wrong XBS password");
    }
  }

  // The string value of a node, read into the document's arena. Units
  // below U+0800 (Latin, Cyrillic) are encoded on the fly; other text goes
  // through the general conversion.
  void ReadString(TXBSNode& node) {
    int32_t count = Get<int32_t>();
    CheckCount(count, 2);
    size_t bytes = static_cast<size_t>(count) * 2;
    if (bytes <= kBufSize) {
      const uint8_t* p = Need(bytes);
      size_t len = 0;
      bool simple = true;
      for (size_t i = 0; i < bytes && simple; i += 2) {
        unsigned u = p[i] | (p[i + 1] << 8);
        len += u < 0x80 ? 1 : 2;
        simple = u < 0x800;
      }
      if (simple) {
        char* d = node.NewString(len);
        for (size_t i = 0; i < bytes; i += 2) {
          unsigned u = p[i] | (p[i + 1] << 8);
          if (u < 0x80) {
            *d++ = static_cast<char>(u);
          } else {
            *d++ = static_cast<char>(0xC0 | (u >> 6));
            *d++ = static_cast<char>(0x80 | (u & 0x3F));
          }
        }
        FPos += bytes;
        return;
      }
    }
    std::u16string u;
    ReadBlock(u, count);
    node.StoreString(Utf16ToUtf8(u));
  }

  void ReadValue(TXBSNode& node, uint8_t code) {
    switch (code) {
    case xvNone: node.StoreNumber(XBSKindOf<TVarNull>, 0); break;
    case xvFalse: node.StoreNumber(XBSKindOf<bool>, 0); break;
    case xvTrue: node.StoreNumber(XBSKindOf<bool>, 1); break;
    case xvByte: node.StoreNumber(XBSKindOf<uint8_t>, Get<uint8_t>()); break;
    case xvInteger: node.StoreNumber(XBSKindOf<int32_t>, Get<int32_t>()); break;
    case xvDouble: node.StoreReal(XBSKindOf<double>, Get<double>()); break;
    case xvString: ReadString(node); break;
    case xvData: ReadBlock(node.MutableData(), Get<int32_t>()); break;
    case xvEmptyString: node.StoreString({}); break;
    case xvDateTime: node.StoreReal(XBSKindOf<TVarDate>, Get<double>()); break;
    default: break; // unknown kinds carry no payload
    }
  }

  void ReadNode(TXBSNode& node, int depth) {
    const uint8_t* head = Need(9);
    int32_t name, count;
    std::memcpy(&name, head, 4);
    std::memcpy(&count, head + 4, 4);
    uint8_t code = head[8];
    FPos += 9;
    if (name >= 0) {
      if (name >= static_cast<int32_t>(FNames.size()))
        throw EReadError(Format("XBS name index out of range: %d", name));
      node.FNameObj = FNames[name];
    }
    ReadValue(node, code);
    if (count != 0) {
      CheckCount(count, 9);
      if (depth >= kMaxDepth) throw EReadError("XBS nodes are nested too deeply");
      node.ReserveChildren(static_cast<size_t>(Left() >= 0 ? count : std::min(count, 1024)));
      for (int32_t i = 0; i < count && !FStop; ++i)
        ReadNode(*node.AddChild(), depth + 1);
    }
    if (FDoc.FOnNodeLoaded) FDoc.FOnNodeLoaded(&node, FStop);
  }

  TStream& FIn;
  TXBSDoc& FDoc;
  std::unique_ptr<uint8_t[]> FBuf;
  size_t FPos = 0, FEnd = 0;
  int64_t FRemaining; // bytes of the source not yet buffered; -1 unknown
  std::vector<TXBSIdentObj*> FNames;
  bool FStop = false;
};

void TXBSDoc::SaveToStream(TStream& stream) {
  const bool scrambled = !FPassword.empty();
  uint8_t head[5];
  std::memcpy(head, &XBSMagic, 4);
  head[4] = static_cast<uint8_t>((FCompress ? 1 : 0) | (scrambled ? 2 : 0));
  stream.WriteBuffer(head, 5);

  auto writeBody = [&](TStream& out) {
    TXBSWriter w(out);
    w.Put(FTable.Count());
    for (int32_t i = 0; i < FTable.Count(); ++i) {
      TXBSIdentObj* id = FTable.Items(i);
      id->FIndex = i;
      if (!scrambled) {
        w.WriteName(id->Name());
      } else {
        std::string name = id->Name();
        XBSScrambleName(name, i, FPassword);
        w.WriteName(name);
      }
    }
    if (scrambled) {
      w.Put(int32_t{0});
      w.Put(int32_t{0});
      w.Put(uint8_t{xvInteger});
      w.Put(XBSNameHash(FPassword));
    }
    w.WriteNode(*this);
    w.Flush();
  };
  if (FCompress) {
    TZCompressionStream z(stream);
    writeBody(z);
    z.Finish();
  } else {
    writeBody(stream);
  }
}

void TXBSDoc::LoadFromStream(TStream& stream) {
  Clear();
  FreeData();
  uint32_t magic;
  stream.ReadBuffer(&magic, 4);
  if (magic != XBSMagic) throw EReadError(Format("Wrong XBS header: %X", magic));
  uint8_t flags;
  stream.ReadBuffer(&flags, 1);
  FCompress = (flags & 1) != 0;
  const bool scrambled = (flags & 2) != 0;
  if (scrambled && FPassword.empty() && FOnQueryPassword) FOnQueryPassword(this);
  if (!FCompress) {
    TXBSReader r(stream, *this, true);
    r.ReadBody(scrambled);
    r.GiveBack();
    return;
  }
  TZDecompressionStream z(stream);
  {
    TXBSReader r(z, *this, false);
    r.ReadBody(scrambled);
  }
  // Run the inflater to the end of the zlib stream, so that its check sum is
  // verified and the source stands after it (bounded: trailing garbage
  // inside the zlib data is not read to its end).
  uint8_t rest[4096];
  for (int i = 0; i < 16 && !z.AtEnd(); ++i)
    if (z.Read(rest, sizeof rest) <= 0) break;
}

} // namespace orv
