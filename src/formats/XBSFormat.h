// XBS: the binary tree document in which the suite's own binary files are
// written. A document is a tree of nodes; each node has an optional name, at
// most one value (or a block of binary data) and an ordered list of children.
// Names are stored once per document in a name table and referred to by
// index; the body after the five-byte head may be zlib-compressed.
//
// Byte format (little-endian): uint32 magic 0xFF000001, a flags byte (bit 0:
// the rest is one zlib stream; bit 1: names are scrambled and a password
// check block follows the name table), then the name table (int32 count,
// each entry an int32 length and the 8-bit name bytes), the optional check
// block and the root node record. A node record is int32 name index (-1:
// unnamed), int32 child count, uint8 value type, the payload, then the child
// records.
//
// Names are UTF-8 in this interface and 8-bit text in the ANSI code page in
// the table; string values are stored as UTF-16LE.
//
// The document "password" only scrambles the stored names; it does not
// protect the contents in any way.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "formats/Variants.h"
#include "platform/Classes.h"
#include "platform/DateTime.h"
#include "platform/Exceptions.h"

namespace orv {

class TXBSDoc;
class TXBSNode;
class TXBSDataStream;
class TXmlObject;

// Value type codes of a node record.
enum TXBSValueCode : uint8_t {
  xvNone = 0,
  xvFalse = 1,
  xvTrue = 2,
  xvByte = 3,
  xvInteger = 4,
  xvDouble = 5,
  xvString = 6,
  xvData = 7,
  xvEmptyString = 8,
  xvDateTime = 9,
};

constexpr uint32_t XBSMagic = 0xFF000001;

// The position of a kind among the alternatives of TVariant (how a node
// keeps the kind of its value).
template <class T, class V> struct TXBSKindIndex;
template <class T, class... Ts> struct TXBSKindIndex<T, std::variant<Ts...>> {
  static constexpr uint8_t Value = [] {
    constexpr bool same[] = {std::is_same_v<T, Ts>...};
    for (size_t i = 0; i < sizeof...(Ts); ++i)
      if (same[i]) return static_cast<uint8_t>(i);
    return uint8_t{255};
  }();
};
template <class T> inline constexpr uint8_t XBSKindOf = TXBSKindIndex<T, TVariant>::Value;

// h = rotl(h, 7) + b over the bytes of the (8-bit) name.
uint32_t XBSNameHash(std::string_view name8);
// Scrambles (and, applied again, unscrambles) the 8-bit name of table entry
// `index` with the password bytes.
void XBSScrambleName(std::string& name8, int32_t index, std::string_view password8);

// One name-table entry: the name as 8-bit text in the ANSI code page and its
// hash.
class TXBSIdentObj {
public:
  explicit TXBSIdentObj(std::string name8) : FName(std::move(name8)), FHash(XBSNameHash(FName)) {}
  const std::string& Name() const { return FName; } // 8-bit
  uint32_t Hash() const { return FHash; }

private:
  friend class TXBSDoc;
  friend class TXBSWriter;
  std::string FName;
  uint32_t FHash;
  int32_t FIndex = -1; // position in the table, refreshed while saving
};

// The name table of one document: entries sorted by length, then byte by
// byte (unsigned); a loaded table keeps the stored order.
class TXBSIdentTable {
public:
  // Capacity 20 and one entry, the empty name, at index 0.
  TXBSIdentTable();

  int32_t Count() const { return static_cast<int32_t>(FIdentList.size()); }
  int32_t Capacity() const { return FCapacity; }
  TXBSIdentObj* Items(int32_t index) const; // EListError when out of range

  // The entry of that 8-bit name, inserted at its sorted place when missing.
  TXBSIdentObj* FindIdent(std::string_view name8);
  // Position of the entry (by identity); -1 when it is not in the table.
  int32_t IndexOfIdent(const TXBSIdentObj* entry) const;
  // Replaces the table by copies of the source's entries in the same order.
  void Assign(const TXBSIdentTable& source);
  // Frees all entries; capacity 0.
  void Clear();
  // Replaces the table by exactly these names in this order (loading).
  void SetEntries(std::vector<std::string> names8);

  // Shorter names first; equal lengths byte by byte as unsigned values.
  static int CompareIdents(std::string_view a, std::string_view b);

private:
  void Grow();
  std::vector<std::unique_ptr<TXBSIdentObj>> FIdentList;
  int32_t FCapacity = 0;
};

// The memory of one document's tree: nodes, child lists and string values
// come from large chunks owned by the document and are all released at
// once with it (or when it is cleared or loaded), without visiting the
// nodes. A block freed earlier (a deleted node, a replaced string) serves
// the next request of its size; blocks too large for a chunk are kept
// apart and freed on their own.
class TXBSArena {
public:
  TXBSArena() = default;
  TXBSArena(const TXBSArena&) = delete;
  TXBSArena& operator=(const TXBSArena&) = delete;
  ~TXBSArena() { Release(); }

  // 8-byte aligned; `bytes` > 0.
  void* Allocate(size_t bytes) {
    const size_t c = ClassOf(bytes);
    if (c < kSmallClasses) {
      if (TFreeBlock* b = FFree[c]) {
        FFree[c] = b->Next;
        return b;
      }
      const size_t size = (c + 1) * 8;
      if (static_cast<size_t>(FEnd - FCur) >= size) {
        void* p = FCur;
        FCur += size;
        return p;
      }
    }
    return AllocateSlow(bytes);
  }
  // Gives back a block of this size (the size it was allocated with).
  void Free(void* block, size_t bytes);
  // Blocks of one cache line (the nodes), aligned to it and carved from
  // chunks of their own: a tree walked in the order it was built reads its
  // nodes line after line, one line each, apart from the lists and strings.
  static constexpr size_t kLine = 64;
  void* AllocateLine() {
    if (TFreeBlock* b = FFreeLines) {
      FFreeLines = b->Next;
      return b;
    }
    if (FLineCur != FLineEnd) {
      void* p = FLineCur;
      FLineCur += kLine;
      return p;
    }
    return AllocateLineSlow();
  }
  void FreeLine(void* block) {
    auto* b = static_cast<TFreeBlock*>(block);
    b->Next = FFreeLines;
    FFreeLines = b;
  }
  // Frees every block at once.
  void Release();

private:
  struct TFreeBlock {
    TFreeBlock* Next;
  };
  struct TChunk;
  struct TBigBlock;
  // Sizes up to 512 bytes in steps of 8, then powers of two up to 64 KiB;
  // larger blocks are big blocks.
  static constexpr size_t kSmallClasses = 64;
  static constexpr size_t kClasses = kSmallClasses + 7;
  static size_t ClassOf(size_t bytes) {
    if (bytes <= 512) return (bytes + 7) / 8 - 1;
    return bytes > (size_t(64) << 10) ? kClasses : kSmallClasses + (std::bit_width(bytes - 1) - 10);
  }
  static size_t ClassSize(size_t c) { return c < kSmallClasses ? (c + 1) * 8 : size_t(1024) << (c - kSmallClasses); }
  void* AllocateSlow(size_t bytes);
  void* Carve(size_t size);
  void* AllocateLineSlow();

  TFreeBlock* FFree[kClasses] = {};
  std::byte* FCur = nullptr;
  std::byte* FEnd = nullptr;
  TChunk* FChunks = nullptr;
  size_t FNextChunk = 0;
  TBigBlock* FBig = nullptr;
  TFreeBlock* FFreeLines = nullptr;
  std::byte* FLineCur = nullptr;
  std::byte* FLineEnd = nullptr;
  size_t FNextLineChunk = 0;
};

// The binary data of a node: a byte array of its own, listed by the
// document so that releasing the arena frees it too.
struct TXBSDataBox {
  std::vector<uint8_t> Bytes;
  TXBSDataBox* Prev = nullptr;
  TXBSDataBox* Next = nullptr;
};

// Called after each node has been read; setting Stop ends the reading after
// the current node.
using TXBSNodeLoadEvent = std::function<void(TXBSNode* node, bool& stop)>;
using TXBSNotifyEvent = std::function<void(TXBSDoc* sender)>;

// A node of a document. Nodes are made by the document (its root) and by
// NodeNew/FindOrCreate; the parent owns its children.
class TXBSNode {
public:
  virtual ~TXBSNode();
  TXBSNode(const TXBSNode&) = delete;
  TXBSNode& operator=(const TXBSNode&) = delete;

  // Frees all children and empties the value; binary data stays.
  virtual void Clear();
  // Clear, then copies the name, the value, the binary data and the whole
  // subtree of the source (which may belong to another document).
  virtual void Assign(const TXBSNode& source);

  // ---- Tree ----
  TXBSDoc* Doc() const { return FDoc; }
  TXBSNode* Owner() const { return FOwner; }
  int32_t Count() const { return FCount; }
  int32_t GetCount() const { return Count(); }
  // Child by index; EListError "List index out of bounds (%d)" outside.
  TXBSNode* Nodes(int32_t index) const;
  TXBSNode* GetNode(int32_t index) const { return Nodes(index); }
  // Appends a new child of that name (empty: unnamed) and returns it.
  TXBSNode* NodeNew(const std::string& name = std::string());
  // First child of that name (hash and name bytes compared); unnamed
  // children never match; nullptr when none.
  TXBSNode* FindNode(const std::string& name) const;
  TXBSNode* FindOrCreate(const std::string& name);
  // Depth first over the subtree, a child before its own children.
  TXBSNode* Search(const std::string& name) const;
  // "A/B/C": FindNode of each part in turn; nullptr as soon as one is missing.
  TXBSNode* SearchPath(const std::string& nodePath) const;
  // Removes the node from its parent and frees it (the pointer becomes
  // invalid). Does nothing for a root.
  void Delete();
  void NodesClear();

  // Empty when unnamed. Setting a non-empty name enters it into the table;
  // an empty name makes the node unnamed.
  std::string Name() const;
  void SetName(const std::string& name);
  const TXBSIdentObj* NameObj() const { return FNameObj; }

  // ---- Value ----
  // The value as a variant (kept by the document until the value changes
  // or the node goes).
  const TVariant& Value() const;
  // Stores the value and clears binary data.
  void SetValue(const TVariant& value);
  // Conversions of the value (see Variants.h); the setters store the value
  // and leave binary data in place.
  bool AsBool() const;
  void SetAsBool(bool value);
  int32_t AsInteger() const;
  void SetAsInteger(int32_t value);
  double AsFloat() const;
  void SetAsFloat(double value);
  std::string AsString() const;
  void SetAsString(const std::string& value);
  TDateTime AsDateTime() const;
  void SetAsDateTime(TDateTime value);
  // No value and no children.
  bool IsEmpty() const { return FKind == 0 && FCount == 0; }

  // ---- Binary data ----
  int64_t DataSize() const { return FData ? static_cast<int64_t>(FData->Bytes.size()) : 0; }
  int64_t GetDataSize() const { return DataSize(); }
  const std::vector<uint8_t>& Data() const;
  // Count must equal DataSize, else EReadError "Invalid data size".
  void GetData(void* buffer, int64_t count) const;
  // Clears the value and stores a copy of the bytes.
  void SetData(const void* buffer, int64_t count);
  void SetData(std::vector<uint8_t> data);
  // A stream over this node's binary data (empties the value).
  std::unique_ptr<TXBSDataStream> GetDataStream();

  // The node saved as a stand-alone document, one char per byte; setting
  // loads a document from such bytes and assigns it to this node.
  virtual std::string DataString() const;
  virtual void SetDataString(const std::string& bytes);

  // Appends AsString of every child.
  void LoadStrings(std::vector<std::string>& strings) const;
  // Adds an unnamed child per string.
  void SaveStrings(const std::vector<std::string>& strings);

  // Binary data: difference of the data sizes. Else the values (-1, 1, -2
  // not comparable, 0), then the child counts, then the children pairwise.
  // Names are not compared.
  static int32_t Compare(const TXBSNode* node1, const TXBSNode* node2);
  // Appends a readable dump: ident + "<name>", the value as text indented by
  // two more spaces, binary data in hexadecimal lines of 76 characters, the
  // children indented by two spaces, ident + "</name>". Nothing when
  // linesLimit > 0 and xml already holds more lines.
  void WriteAsXml(std::vector<std::string>& xml, const std::string& ident, int32_t linesLimit) const;

  // ---- Typed child accessors ----
  // A write appends a child each time; an overwrite changes the first child
  // of that name or creates it; a read converts the first child's value or
  // returns the default when the child is missing. A text read of a stored
  // date outside the supported years also gives the default.
  bool ReadBool(const std::string& name, bool def) const;
  bool ReadBool(const std::string& name) const { return ReadBool(name, false); }
  void WriteBool(const std::string& name, bool value);           // only when true
  void WriteBool(const std::string& name, bool value, bool def); // only when different
  void OverwriteBool(const std::string& name, bool value);
  bool Bool(const std::string& name) const { return ReadBool(name); }
  void SetBool(const std::string& name, bool value) { WriteBool(name, value); }

  int32_t ReadInteger(const std::string& name, int32_t def) const;
  int32_t ReadInteger(const std::string& name) const { return ReadInteger(name, 0); }
  void WriteInteger(const std::string& name, int32_t value);              // only when not 0
  void WriteInteger(const std::string& name, int32_t value, int32_t def); // only when different
  void OverwriteInteger(const std::string& name, int32_t value);
  int32_t Int(const std::string& name) const { return ReadInteger(name); }
  void SetInt(const std::string& name, int32_t value) { WriteInteger(name, value); }

  double ReadFloat(const std::string& name, double def) const;
  double ReadFloat(const std::string& name) const { return ReadFloat(name, 0.0); }
  void WriteFloat(const std::string& name, double value);             // always
  void WriteFloat(const std::string& name, double value, double def); // only when |value - def| > 1e-12
  void OverwriteFloat(const std::string& name, double value);
  double Float(const std::string& name) const { return ReadFloat(name); }
  void SetFloat(const std::string& name, double value) { WriteFloat(name, value); }

  std::string ReadString(const std::string& name, const std::string& def) const;
  std::string ReadString(const std::string& name) const { return ReadString(name, std::string()); }
  void WriteString(const std::string& name, const std::string& value);                         // only when not empty
  void WriteString(const std::string& name, const std::string& value, const std::string& def); // only when different
  void OverwriteString(const std::string& name, const std::string& value);
  std::string Str(const std::string& name) const { return ReadString(name); }
  void SetStr(const std::string& name, const std::string& value) { WriteString(name, value); }

  TDateTime ReadDateTime(const std::string& name, TDateTime def) const;
  TDateTime ReadDateTime(const std::string& name) const { return ReadDateTime(name, 0.0); }
  void WriteDateTime(const std::string& name, TDateTime value);                // always
  void WriteDateTime(const std::string& name, TDateTime value, TDateTime def); // only when different
  void OverwriteDateTime(const std::string& name, TDateTime value);
  TDateTime Date(const std::string& name) const { return ReadDateTime(name); }
  void SetDate(const std::string& name, TDateTime value) { WriteDateTime(name, value); }

  // False when the child is missing, else GetData of the child.
  bool ReadData(const std::string& name, void* buffer, int64_t count) const;
  void WriteData(const std::string& name, const void* buffer, int64_t count); // always

  // Binary data of a child holding one trivially copyable value (matrices,
  // vectors and the like are stored this way).
  template <class T> void WriteDataOf(const std::string& name, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    WriteData(name, &value, sizeof(T));
  }
  template <class T> bool ReadDataOf(const std::string& name, T& value) const {
    static_assert(std::is_trivially_copyable_v<T>);
    return ReadData(name, &value, sizeof(T));
  }

  // ---- Objects by their declared properties (see XBSObject.h) ----
  // Appends a child of that name and saves the object's persistent
  // properties into it (SaveObjectProperties).
  void WriteObject(const std::string& name, const TXmlObject& obj);
  // Loads the object's persistent properties from the first child of that
  // name (LoadObjectProperties; a missing child leaves the defaults).
  void ReadObject(const std::string& name, TXmlObject& obj) const;

protected:
  // A root node of a document.
  explicit TXBSNode(TXBSDoc* doc);

private:
  friend class TXBSDoc;
  friend class TXBSDataStream;
  friend class TXBSReader;
  friend class TXBSWriter;
  TXBSNode(TXBSDoc* doc, TXBSNode* owner);
  TXBSNode* FindNode8(std::string_view name8, uint32_t hash) const;
  TXBSNode* FindNodeUtf8(std::string_view name) const;
  TXBSNode* AddChild();
  // Room for at least `count` children.
  void ReserveChildren(size_t count);
  // Frees the children with their subtrees.
  void FreeChildren();
  // Frees this node's own blocks (string, data, child list) and the node.
  static void FreeNode(TXBSNode* node);

  // The value kept compactly: the variant's kind and its payload; a string
  // is a block of the arena (its byte length, then the UTF-8 bytes), none
  // for an empty string.
  TVariant MakeVariant() const;
  std::string_view StringValue() const;
  void ReleaseValue();
  void StoreValue(const TVariant& value);
  void StoreString(std::string_view value);
  // Makes the value a string of `bytes` bytes and returns them to be
  // filled.
  char* NewString(size_t bytes);
  void StoreNumber(uint8_t kind, int64_t value) {
    ReleaseValue();
    FKind = kind;
    FPayload.I = value;
  }
  void StoreReal(uint8_t kind, double value) {
    ReleaseValue();
    FKind = kind;
    FPayload.D = value;
  }
  void ForgetValueView() const;
  // The node's data array, made when missing.
  std::vector<uint8_t>& MutableData();
  void FreeData();

  union TPayload {
    int64_t I;
    double D;
    uint64_t* S; // the length word of a string block
  };

  TXBSDoc* FDoc;
  TXBSNode* FOwner = nullptr;
  TXBSIdentObj* FNameObj = nullptr;
  TXBSNode** FNodes = nullptr; // the capacity stands in the word before
  TPayload FPayload{0};
  int32_t FCount = 0;
  uint8_t FKind = 0; // index of the kind in TVariant
  TXBSDataBox* FData = nullptr;
};

// The document: the root node of its own tree, with the name table.
class TXBSDoc : public TXBSNode {
public:
  TXBSDoc();
  explicit TXBSDoc(const std::string& rootName);
  ~TXBSDoc() override;

  // Frees the children, empties the root's value, empties the name table and
  // enters the root's name again.
  void Clear() override;
  // Copies the tree; from a document also the compression flag (the
  // password and the version stay).
  void Assign(const TXBSNode& source) override;

  // Write and read the byte format. Reading errors raise EReadError (the
  // document is left partly read); writing errors raise EWriteError. An
  // uncompressed document reads exactly its own bytes.
  virtual void SaveToStream(TStream& stream);
  virtual void LoadFromStream(TStream& stream);
  // The file is replaced only when the whole document has been written.
  virtual void SaveToFile(const std::string& fileName);
  virtual void LoadFromFile(const std::string& fileName);

  // The saved bytes, one char per byte; setting loads from such bytes.
  std::string DataString() const override;
  void SetDataString(const std::string& bytes) override;

  const TXBSIdentTable& Table() const { return FTable; }
  bool Compress() const { return FCompress; }
  void SetCompress(bool value) { FCompress = value; }
  // UTF-8 here, 8-bit in the ANSI code page for the scrambling and the check.
  std::string Password() const;
  void SetPassword(const std::string& value);
  // Kept in memory for the users of the document; neither written nor read.
  int32_t Version() const { return FVersion; }
  void SetVersion(int32_t value) { FVersion = value; }
  const TXBSNodeLoadEvent& OnNodeLoaded() const { return FOnNodeLoaded; }
  void SetOnNodeLoaded(TXBSNodeLoadEvent handler) { FOnNodeLoaded = std::move(handler); }
  // Called on loading a document with scrambled names while Password is
  // empty; the handler may set Password.
  const TXBSNotifyEvent& OnQueryPassword() const { return FOnQueryPassword; }
  void SetOnQueryPassword(TXBSNotifyEvent handler) { FOnQueryPassword = std::move(handler); }

private:
  friend class TXBSNode;
  friend class TXBSReader;
  friend class TXBSWriter;
  void ReleaseTree();
  TXBSArena FArena; // nodes, child lists and strings of the tree
  TXBSDataBox* FDataBoxes = nullptr;
  // Variants handed out by Value(), by node.
  mutable std::unordered_map<const TXBSNode*, TVariant> FValueViews;
  TXBSIdentTable FTable;
  bool FCompress = false;
  TXBSNodeLoadEvent FOnNodeLoaded;
  int32_t FVersion = 0;
  std::string FPassword; // 8-bit
  TXBSNotifyEvent FOnQueryPassword;
};

// A stream whose memory is one node's binary data. Growing resizes the data
// to the new capacity rounded up to 8192 bytes; freeing the stream trims the
// data to the stream's size.
class TXBSDataStream : public TStream {
public:
  // Empties the node's value; the node must outlive the stream.
  explicit TXBSDataStream(TXBSNode* node);
  ~TXBSDataStream() override;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return FSize; }
  void SetSize(int64_t newSize) override;
  uint8_t* Memory() { return FNode->MutableData().data(); }
  TXBSNode* Node() const { return FNode; }

private:
  void SetCapacity(int64_t capacity);
  TXBSNode* FNode;
  int64_t FSize;
  int64_t FPos = 0;
};

} // namespace orv
