// The XBS name table, nodes and document (the byte format itself is in
// XBSFormat.IO.cpp).
#include "formats/XBSFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/LargeBlocks.h"

namespace orv {

namespace {

// Keeps a tree of named, typed nodes with optional byte arrays, held by a document that owns the
// memory for it. Node names are pointers into the document's sorted name table, so equal names
// share one entry. Nodes, child lists and string values come from the document's arena, while byte
// arrays are heap boxes linked in a list of the document; clearing a document therefore drops
// whole chunks and walks only the boxes. Typed readers look up the first child of a name and
// convert its value. Document load and save go through streams, and a data stream edits one node's
// byte array in place.
template <class T> constexpr uint8_t kIndexOf = XBSKindOf<T>;
constexpr uint8_t kStringKind = XBSKindOf<std::string>;

// The text of a stored value for a reader that expects text. A date outside
// the supported years has no text form; such a value (only a damaged or
// foreign file holds one) gives the reader's default.
std::string StoredText(const TVariant& value, const std::string& def) {
  if (const auto* d = std::get_if<TVarDate>(&value); d && !IsValidDateTime(d->Value)) return def;
  return VarToStr(value);
}

// The loop variable is unsigned because plain char may be signed, and bytes from 0x80 up would
// then compare as negative.
bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// UTF-8 names of the interface <-> 8-bit names of the table.
std::string ToName8(std::string_view utf8) {
  // ASCII text has the same bytes in both encodings, so the conversion is needed only for other
  // names.
  return IsAscii(utf8) ? std::string(utf8) : Utf8ToAnsi(utf8);
}
std::string FromName8(std::string_view name8) {
  return IsAscii(name8) ? std::string(name8) : AnsiToUtf8(name8);
}

// True when `node` lies in the subtree below `ancestor`.
bool IsAncestor(const TXBSNode* ancestor, const TXBSNode* node) {
  // The walk starts at the owner, so a node does not count as its own ancestor.
  for (const TXBSNode* p = node->Owner(); p; p = p->Owner())
    if (p == ancestor) return true;
  return false;
}

[[noreturn]] void IndexError(int32_t index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

} // namespace

// Rotates the sum left by 7 bits before adding each byte, so the order of the letters matters.
// "AB" gives 65 * 128 + 66 = 8386, and an empty name gives 0. Lookups must hash the 8-bit form of
// a name, since that is the form the table entries hold.
uint32_t XBSNameHash(std::string_view name8) {
  uint32_t h = 0;
  for (unsigned char b : name8)
    h = std::rotl(h, 7) + b;
  return h;
}

// XORs each byte with a key made of the entry's offset and the password byte at that position,
// repeating a short password. XOR undoes itself, so a second call with the same index and password
// restores the name.
void XBSScrambleName(std::string& name8, int32_t index, std::string_view password8) {
  if (password8.empty()) return;
  // Per-name offset: 0x2B for the first entry, 0x11 more for each next one.
  const uint8_t k = static_cast<uint8_t>(0x2B + 0x11 * static_cast<uint32_t>(index));
  for (size_t j = 0; j < name8.size(); ++j) {
    // The sum wraps at 256. For index 1 the offset is 0x3C, and with the password byte 0x61 the
    // key is 0x9D.
    uint8_t key = static_cast<uint8_t>(k + static_cast<uint8_t>(password8[j % password8.size()]));
    name8[j] = static_cast<char>(static_cast<uint8_t>(name8[j]) ^ key);
  }
}

// ---- TXBSIdentTable ----

TXBSIdentTable::TXBSIdentTable() : FCapacity(20) {
  FIdentList.reserve(FCapacity);
  // A new table starts with one entry, the empty name at index 0.
  FIdentList.push_back(std::make_unique<TXBSIdentObj>(std::string()));
}

TXBSIdentObj* TXBSIdentTable::Items(int32_t index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FIdentList[index].get();
}

// Orders names by length first and by bytes only when the lengths are equal, so "z" comes before
// "aa". This is the order the binary search in FindIdent relies on; the two must change together.
int TXBSIdentTable::CompareIdents(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  // An empty view may hold a null pointer, which memcmp must not be given even for zero bytes.
  int c = a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Returns the entry for a name and inserts it when there is none, so a lookup here can change the
// table. Entries are held by pointer, so an insertion shifts their indexes but leaves the
// addresses kept by the nodes valid.
TXBSIdentObj* TXBSIdentTable::FindIdent(std::string_view name8) {
  int32_t low = 0, high = Count() - 1, found = -1;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    int c = CompareIdents(FIdentList[middle]->Name(), name8);
    if (c < 0) {
      low = middle + 1;
    } else {
      // The search goes on to the left after a match, so that of several equal names the first one
      // is returned.
      high = middle - 1;
      if (c == 0) found = middle;
    }
  }
  if (found >= 0) return FIdentList[found].get();
  if (Count() == FCapacity) Grow();
  // After a failed search, low is the index of the first entry greater than the name, which is
  // where the new one keeps the order.
  auto it = FIdentList.insert(FIdentList.begin() + low, std::make_unique<TXBSIdentObj>(std::string(name8)));
  return it->get();
}

void TXBSIdentTable::Grow() {
  // Small tables grow by fixed steps and larger ones by a quarter: 20, 36, 52, 68, then 68 + 17 =
  // 85. A cleared table starts again from 0 with 4.
  int32_t delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
  FCapacity += delta;
  FIdentList.reserve(FCapacity);
}

// A linear search by address, not by name; an entry of another table gives -1 even if its text is
// the same.
int32_t TXBSIdentTable::IndexOfIdent(const TXBSIdentObj* entry) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FIdentList[i].get() == entry) return i;
  return -1;
}

void TXBSIdentTable::Assign(const TXBSIdentTable& source) {
  if (&source == this) return;
  std::vector<std::string> names;
  names.reserve(source.FIdentList.size());
  for (const auto& e : source.FIdentList)
    names.push_back(e->Name());
  SetEntries(std::move(names));
}

// Destroys the entries, so node name pointers into this table must be reset before or replaced
// after. The empty first entry goes too.
void TXBSIdentTable::Clear() {
  FIdentList.clear();
  FIdentList.shrink_to_fit();
  FCapacity = 0;
}

// Replaces the whole table and keeps the names in the given order, without sorting or merging
// them. Pointers to the old entries become invalid.
void TXBSIdentTable::SetEntries(std::vector<std::string> names8) {
  std::vector<std::unique_ptr<TXBSIdentObj>> list;
  list.reserve(names8.size());
  for (auto& n : names8)
    list.push_back(std::make_unique<TXBSIdentObj>(std::move(n)));
  FIdentList = std::move(list);
  FCapacity = Count();
}

// ---- TXBSArena ----

struct TXBSArena::TChunk {
  TChunk* Next;
  size_t Size;
};

// Header in front of a block too large for the size classes. The double links let Free unlink one
// block without a search; Size counts only the caller's bytes.
struct TXBSArena::TBigBlock {
  TBigBlock* Prev;
  TBigBlock* Next;
  size_t Size;
  size_t Pad; // keeps the block after it 16-byte aligned
};

namespace {

// Chunks grow from 1 KiB to 8 MiB; a chunk of 8 MiB is mapped on its own
// (see LargeBlocks.h).
constexpr size_t kFirstChunk = 1024;
constexpr size_t kLastChunk = size_t(8) << 20;

} // namespace

// Cuts a block off the current chunk and starts a new chunk when the rest is too short. Callers
// pass a class size, so the blocks that follow stay aligned to the steps of the classes.
void* TXBSArena::Carve(size_t size) {
  if (static_cast<size_t>(FEnd - FCur) < size) {
    // The rest of the old chunk goes to the free lists in the largest
    // pieces of the small sizes.
    while (FEnd - FCur >= 8) {
      // With 1000 bytes left, the first piece is 512 bytes (class 63) and the second is 488 bytes
      // (class 60), which uses up the rest.
      const size_t piece = std::min<size_t>(static_cast<size_t>(FEnd - FCur), 512);
      const size_t c = piece / 8 - 1;
      auto* b = reinterpret_cast<TFreeBlock*>(FCur);
      b->Next = FFree[c];
      FFree[c] = b;
      FCur += (c + 1) * 8;
    }
    FNextChunk = FNextChunk == 0 ? kFirstChunk : std::min(FNextChunk * 2, kLastChunk);
    // A request may exceed the doubled size, so the doubling goes on until the block and the chunk
    // header both fit.
    while (FNextChunk < size + sizeof(TChunk))
      FNextChunk *= 2;
    auto* chunk = static_cast<TChunk*>(AllocateLargeBlock(FNextChunk));
    chunk->Next = FChunks;
    chunk->Size = FNextChunk;
    FChunks = chunk;
    FCur = reinterpret_cast<std::byte*>(chunk + 1);
    FEnd = reinterpret_cast<std::byte*>(chunk) + FNextChunk;
  }
  void* p = FCur;
  FCur += size;
  return p;
}

// Starts a new chunk for node lines, returns its first line and leaves the others between FLineCur
// and FLineEnd. Line chunks double separately from the chunks of Carve but hang in the same list,
// so Release frees both kinds in one loop.
void* TXBSArena::AllocateLineSlow() {
  FNextLineChunk = FNextLineChunk == 0 ? 16 * kLine : std::min(FNextLineChunk * 2, kLastChunk);
  auto* chunk = static_cast<TChunk*>(AllocateLargeBlock(FNextLineChunk));
  chunk->Next = FChunks;
  chunk->Size = FNextLineChunk;
  FChunks = chunk;
  // Rounds up to the next line boundary behind the header, and the end is rounded down below. The
  // mask works only while kLine is a power of two.
  const auto start = (reinterpret_cast<uintptr_t>(chunk + 1) + kLine - 1) & ~uintptr_t(kLine - 1);
  const auto end = (reinterpret_cast<uintptr_t>(chunk) + FNextLineChunk) & ~uintptr_t(kLine - 1);
  FLineCur = reinterpret_cast<std::byte*>(start) + kLine;
  FLineEnd = reinterpret_cast<std::byte*>(end);
  return reinterpret_cast<void*>(start);
}

// Serves small sizes from the free list of their class, newest block first, and otherwise from the
// current chunk. Larger sizes get a block of their own with a header that links it into FBig.
void* TXBSArena::AllocateSlow(size_t bytes) {
  const size_t c = ClassOf(bytes);
  if (c < kClasses) {
    if (TFreeBlock* b = FFree[c]) {
      FFree[c] = b->Next;
      return b;
    }
    return Carve(ClassSize(c));
  }
  auto* big = static_cast<TBigBlock*>(AllocateLargeBlock(bytes + sizeof(TBigBlock)));
  big->Prev = nullptr;
  big->Next = FBig;
  big->Size = bytes;
  if (FBig) FBig->Prev = big;
  FBig = big;
  return big + 1;
}

// Small blocks carry no header, so the caller must pass a size of the same class as at allocation;
// a wrong size would put the block on the wrong list. The free link is written into the block
// itself and overwrites its first bytes.
void TXBSArena::Free(void* block, size_t bytes) {
  if (!block) return;
  const size_t c = ClassOf(bytes);
  if (c < kClasses) {
    auto* b = static_cast<TFreeBlock*>(block);
    b->Next = FFree[c];
    FFree[c] = b;
    return;
  }
  auto* big = static_cast<TBigBlock*>(block) - 1;
  (big->Prev ? big->Prev->Next : FBig) = big->Next;
  if (big->Next) big->Next->Prev = big->Prev;
  FreeLargeBlock(big, big->Size + sizeof(TBigBlock));
}

// Gives back all memory at once, which makes each node, child list and string of this arena
// invalid. The state is reset to that of an unused arena, so allocation can start again with small
// chunks.
void TXBSArena::Release() {
  while (FBig) {
    // The link is read before the block that holds it is freed.
    TBigBlock* next = FBig->Next;
    FreeLargeBlock(FBig, FBig->Size + sizeof(TBigBlock));
    FBig = next;
  }
  while (FChunks) {
    TChunk* next = FChunks->Next;
    FreeLargeBlock(FChunks, FChunks->Size);
    FChunks = next;
  }
  std::fill(std::begin(FFree), std::end(FFree), nullptr);
  FCur = FEnd = nullptr;
  FNextChunk = 0;
  FFreeLines = nullptr;
  FLineCur = FLineEnd = nullptr;
  FNextLineChunk = 0;
}

// ---- TXBSNode: tree ----

TXBSNode::TXBSNode(TXBSDoc* doc) : FDoc(doc) {}

TXBSNode::TXBSNode(TXBSDoc* doc, TXBSNode* owner) : FDoc(doc), FOwner(owner) {}

// The blocks of a node belong to the document's arena, which releases them
// all at once; a node freed on its own gives them back in FreeNode.
TXBSNode::~TXBSNode() = default;

namespace {

// The capacity of a child list is stored in the word just before its first pointer; a null list
// has capacity 0.
size_t ChildCapacity(TXBSNode* const* nodes) {
  return nodes ? reinterpret_cast<const size_t*>(nodes)[-1] : 0;
}

// One extra word holds the capacity. Allocation and release must both use this size, as the arena
// picks the free list by it.
size_t ChildBlockSize(size_t capacity) {
  return (capacity + 1) * sizeof(void*);
}

} // namespace

// Makes room for exactly count children and never shrinks. Only the pointers move; the child nodes
// stay where they are, so TXBSNode pointers held elsewhere remain valid.
void TXBSNode::ReserveChildren(size_t count) {
  const size_t capacity = ChildCapacity(FNodes);
  if (count <= capacity) return;
  auto* block = static_cast<size_t*>(FDoc->FArena.Allocate(ChildBlockSize(count)));
  block[0] = count;
  auto** nodes = reinterpret_cast<TXBSNode**>(block + 1);
  if (FCount > 0) std::memcpy(nodes, FNodes, static_cast<size_t>(FCount) * sizeof(TXBSNode*));
  if (FNodes) FDoc->FArena.Free(reinterpret_cast<size_t*>(FNodes) - 1, ChildBlockSize(capacity));
  FNodes = nodes;
}

static_assert(sizeof(TXBSNode) <= TXBSArena::kLine && alignof(TXBSNode) <= TXBSArena::kLine,
              "a node takes one line of the arena");

TXBSNode* TXBSNode::AddChild() {
  if (FCount == INT32_MAX) throw EListError(Format("List capacity out of bounds (%d)", FCount));
  const size_t capacity = ChildCapacity(FNodes);
  // The list grows 0, 4, 8, 16 and so on, which keeps the copying small when children are added
  // one at a time.
  if (static_cast<size_t>(FCount) == capacity) ReserveChildren(capacity < 4 ? 4 : capacity * 2);
  auto* child = new (FDoc->FArena.AllocateLine()) TXBSNode(FDoc, this);
  FNodes[FCount++] = child;
  return child;
}

// Returns the whole subtree to the arena. The destructor releases nothing, so the child list,
// value and data have to be given back before it runs.
void TXBSNode::FreeNode(TXBSNode* node) {
  node->FreeChildren();
  node->ReleaseValue();
  node->FreeData();
  // The address can be reused for another node, which must not find the old node's view.
  node->ForgetValueView();
  // The document pointer is read while the node still exists, because FreeLine is called after its
  // destructor.
  TXBSDoc* doc = node->FDoc;
  node->~TXBSNode();
  doc->FArena.FreeLine(node);
}

void TXBSNode::FreeChildren() {
  for (int32_t i = 0; i < FCount; ++i)
    FreeNode(FNodes[i]);
  if (FNodes) FDoc->FArena.Free(reinterpret_cast<size_t*>(FNodes) - 1, ChildBlockSize(ChildCapacity(FNodes)));
  FNodes = nullptr;
  FCount = 0;
}

TXBSNode* TXBSNode::Nodes(int32_t index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FNodes[index];
}

// Appends a child without looking for an existing one, so several children can share a name.
TXBSNode* TXBSNode::NodeNew(const std::string& name) {
  TXBSNode* n = AddChild();
  n->SetName(name);
  return n;
}

// Returns the first child with this name, or null. Comparing the hashes first spares most string
// comparisons, and the names are still compared because different names can have equal hashes.
// Children without a name are skipped.
TXBSNode* TXBSNode::FindNode8(std::string_view name8, uint32_t hash) const {
  for (int32_t i = 0; i < FCount; ++i) {
    const TXBSIdentObj* id = FNodes[i]->FNameObj;
    if (id && id->Hash() == hash && id->Name() == name8) return FNodes[i];
  }
  return nullptr;
}

TXBSNode* TXBSNode::FindNodeUtf8(std::string_view name) const {
  if (FCount == 0) return nullptr;
  if (IsAscii(name)) return FindNode8(name, XBSNameHash(name));
  std::string name8 = Utf8ToAnsi(name);
  return FindNode8(name8, XBSNameHash(name8));
}

TXBSNode* TXBSNode::FindNode(const std::string& name) const {
  return FindNodeUtf8(name);
}

TXBSNode* TXBSNode::FindOrCreate(const std::string& name) {
  TXBSNode* n = FindNode(name);
  return n ? n : NodeNew(name);
}

// Searches depth first: a child, then its whole subtree, then the next sibling. A match deep below
// the first child therefore wins over a direct second child.
TXBSNode* TXBSNode::Search(const std::string& name) const {
  std::string name8 = ToName8(name);
  for (int32_t i = 0; i < FCount; ++i) {
    TXBSNode* c = FNodes[i];
    if (c->FNameObj && c->FNameObj->Name() == name8) return c;
    if (TXBSNode* found = c->Search(name)) return found;
  }
  return nullptr;
}

// Follows names separated by '/', one level for each. Only the first child of a name is followed:
// if it lacks the rest of the path, a later child of the same name is not tried.
TXBSNode* TXBSNode::SearchPath(const std::string& nodePath) const {
  size_t slash = nodePath.find('/');
  if (slash == std::string::npos) return FindNode(nodePath);
  TXBSNode* first = FindNode(nodePath.substr(0, slash));
  return first ? first->SearchPath(nodePath.substr(slash + 1)) : nullptr;
}

// Removes this node from its owner and frees it with its subtree; the root has no owner and is
// left alone. The later siblings move down by one index, so a loop that deletes by index must not
// step forward after a deletion.
void TXBSNode::Delete() {
  if (!FOwner) return;
  TXBSNode* owner = FOwner;
  TXBSNode** begin = owner->FNodes;
  TXBSNode** end = begin + owner->FCount;
  TXBSNode** it = std::find(begin, end, this);
  if (it == end) return;
  std::memmove(it, it + 1, static_cast<size_t>(end - it - 1) * sizeof(TXBSNode*));
  --owner->FCount;
  FreeNode(this); // this node is gone
}

void TXBSNode::NodesClear() {
  FreeChildren();
}

std::string TXBSNode::Name() const {
  return FNameObj ? FromName8(FNameObj->Name()) : std::string();
}

// An empty name is kept as a null pointer, not as a table entry. Renaming leaves the old entry in
// the table, as other nodes may use it.
void TXBSNode::SetName(const std::string& name) {
  if (name.empty()) {
    FNameObj = nullptr;
    return;
  }
  if (IsAscii(name))
    FNameObj = FDoc->FTable.FindIdent(name);
  else
    FNameObj = FDoc->FTable.FindIdent(Utf8ToAnsi(name));
}

// Removes children and value but keeps the name and the data array, which Assign then replaces or
// frees itself.
void TXBSNode::Clear() {
  NodesClear();
  ReleaseValue();
}

void TXBSNode::Assign(const TXBSNode& source) {
  if (&source == this) return;
  // A source inside this subtree would be freed by Clear, and a source that
  // holds this node would be copied into itself without end: copy it first.
  if (IsAncestor(this, &source) || IsAncestor(&source, this)) {
    TXBSDoc copy;
    copy.TXBSNode::Assign(source);
    TXBSNode::Assign(copy);
    return;
  }
  Clear();
  // The name is looked up again in this document's table, because the source's entry may belong to
  // another document with its own lifetime.
  FNameObj = source.FNameObj ? FDoc->FTable.FindIdent(source.FNameObj->Name()) : nullptr;
  // A string payload points into the source's arena, so its text is copied; the other kinds fit
  // into the payload and are taken over directly.
  if (source.FKind == kStringKind)
    StoreString(source.StringValue());
  else {
    FKind = source.FKind;
    FPayload = source.FPayload;
  }
  if (source.DataSize() > 0)
    MutableData() = source.FData->Bytes;
  else
    FreeData();
  // The child count is known, so one exact allocation replaces the stepwise growth.
  ReserveChildren(static_cast<size_t>(source.FCount));
  for (int32_t i = 0; i < source.FCount; ++i)
    AddChild()->Assign(*source.FNodes[i]);
}

// ---- TXBSNode: value and data ----

TVariant TXBSNode::MakeVariant() const {
  // Whole numbers, bool and currency are kept in FPayload.I, floating-point values and dates in
  // FPayload.D. Kinds without a case, such as 0 after ReleaseValue, give an empty variant.
  switch (FKind) {
  case kIndexOf<TVarNull>: return TVarNull();
  case kIndexOf<bool>: return FPayload.I != 0;
  case kIndexOf<int8_t>: return static_cast<int8_t>(FPayload.I);
  case kIndexOf<int16_t>: return static_cast<int16_t>(FPayload.I);
  case kIndexOf<int32_t>: return static_cast<int32_t>(FPayload.I);
  case kIndexOf<uint8_t>: return static_cast<uint8_t>(FPayload.I);
  case kIndexOf<uint16_t>: return static_cast<uint16_t>(FPayload.I);
  case kIndexOf<uint32_t>: return static_cast<uint32_t>(FPayload.I);
  case kIndexOf<int64_t>: return FPayload.I;
  case kIndexOf<float>: return static_cast<float>(FPayload.D);
  case kIndexOf<double>: return FPayload.D;
  case kIndexOf<TCurrency>: return TCurrency{FPayload.I};
  case kIndexOf<TVarDate>: return TVarDate{FPayload.D};
  case kStringKind: return std::string(StringValue());
  default: return std::monostate();
  }
}

// A string block holds a 64-bit length followed by the characters. The view points into that
// block, so it ends with the next change of the value. An empty string has no block and gives an
// empty view.
std::string_view TXBSNode::StringValue() const {
  if (FKind != kStringKind || !FPayload.S) return {};
  return {reinterpret_cast<const char*>(FPayload.S + 1), static_cast<size_t>(*FPayload.S)};
}

// The stored length gives back the size used at allocation, which the arena needs to free the
// block.
void TXBSNode::ReleaseValue() {
  if (FKind == kStringKind && FPayload.S)
    FDoc->FArena.Free(FPayload.S, sizeof(uint64_t) + static_cast<size_t>(*FPayload.S));
  FKind = 0;
  FPayload.I = 0;
}

void TXBSNode::StoreString(std::string_view value) {
  ReleaseValue();
  if (!value.empty()) {
    auto* block = static_cast<uint64_t*>(FDoc->FArena.Allocate(sizeof(uint64_t) + value.size()));
    *block = value.size();
    std::memcpy(block + 1, value.data(), value.size());
    FPayload.S = block;
  } else {
    FPayload.S = nullptr;
  }
  // The kind is set last: if the allocation throws, the node is left with no value instead of a
  // string without a block.
  FKind = kStringKind;
}

// Makes the value a string of the given length and returns its buffer for the caller to fill. The
// characters are uninitialised until then. For zero bytes the result is a non-null dummy that must
// not be written to.
char* TXBSNode::NewString(size_t bytes) {
  ReleaseValue();
  if (bytes == 0) {
    StoreString({});
    static char none;
    return &none;
  }
  auto* block = static_cast<uint64_t*>(FDoc->FArena.Allocate(sizeof(uint64_t) + bytes));
  *block = bytes;
  FPayload.S = block;
  FKind = kStringKind;
  return reinterpret_cast<char*>(block + 1);
}

void TXBSNode::StoreValue(const TVariant& value) {
  std::visit(
      [this, &value](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // The kind is the variant's index here, while the typed setters use kIndexOf. Both must
        // give the same number for a type, or MakeVariant would read the payload as the wrong
        // kind.
        if constexpr (std::is_same_v<T, std::string>)
          StoreString(v);
        else if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, TVarNull>)
          StoreNumber(static_cast<uint8_t>(value.index()), 0);
        else if constexpr (std::is_same_v<T, TCurrency>)
          StoreNumber(kIndexOf<TCurrency>, v.Value);
        else if constexpr (std::is_same_v<T, TVarDate>)
          StoreReal(kIndexOf<TVarDate>, v.Value);
        else if constexpr (std::is_floating_point_v<T>)
          StoreReal(static_cast<uint8_t>(value.index()), v);
        else
          StoreNumber(static_cast<uint8_t>(value.index()), static_cast<int64_t>(v));
      },
      value);
}

// The value is not stored as a variant, so one is built and kept in the document to give the
// reference something to refer to. Another call for the same node overwrites it, and freeing the
// node or clearing the document ends it.
const TVariant& TXBSNode::Value() const {
  TVariant& view = FDoc->FValueViews[this];
  view = MakeVariant();
  return view;
}

void TXBSNode::ForgetValueView() const {
  // Documents on which Value was never called skip the lookup for each freed node.
  if (!FDoc->FValueViews.empty()) FDoc->FValueViews.erase(this);
}

void TXBSNode::SetValue(const TVariant& value) {
  StoreValue(value);
  FreeData();
}

bool TXBSNode::AsBool() const {
  if (FKind == kIndexOf<bool>) return FPayload.I != 0;
  return VarToBool(MakeVariant());
}

void TXBSNode::SetAsBool(bool value) {
  StoreNumber(kIndexOf<bool>, value ? 1 : 0);
}

int32_t TXBSNode::AsInteger() const {
  // Both kinds fit into 32 bits without a range check, so the variant is not needed; other kinds
  // go through VarToInt.
  if (FKind == kIndexOf<int32_t> || FKind == kIndexOf<uint8_t>) return static_cast<int32_t>(FPayload.I);
  return VarToInt(MakeVariant());
}

void TXBSNode::SetAsInteger(int32_t value) {
  StoreNumber(kIndexOf<int32_t>, value);
}

double TXBSNode::AsFloat() const {
  if (FKind == kIndexOf<double>) return FPayload.D;
  return VarToFloat(MakeVariant());
}

void TXBSNode::SetAsFloat(double value) {
  StoreReal(kIndexOf<double>, value);
}

std::string TXBSNode::AsString() const {
  if (FKind == kStringKind) return std::string(StringValue());
  return VarToStr(MakeVariant());
}

void TXBSNode::SetAsString(const std::string& value) {
  StoreString(value);
}

TDateTime TXBSNode::AsDateTime() const {
  // Dates and doubles share the same payload field, so a date stored as a plain double reads back
  // unchanged.
  if (FKind == kIndexOf<TVarDate> || FKind == kIndexOf<double>) return FPayload.D;
  return VarToFloat(MakeVariant());
}

void TXBSNode::SetAsDateTime(TDateTime value) {
  StoreReal(kIndexOf<TVarDate>, value);
}

const std::vector<uint8_t>& TXBSNode::Data() const {
  static const std::vector<uint8_t> none;
  return FData ? FData->Bytes : none;
}

// Creates the array on first use and links its box at the head of the document's list, so that
// ReleaseTree can find it without walking the nodes.
std::vector<uint8_t>& TXBSNode::MutableData() {
  if (!FData) {
    auto* box = new TXBSDataBox;
    box->Next = FDoc->FDataBoxes;
    if (box->Next) box->Next->Prev = box;
    FDoc->FDataBoxes = box;
    FData = box;
  }
  return FData->Bytes;
}

void TXBSNode::FreeData() {
  if (!FData) return;
  TXBSDataBox* box = FData;
  (box->Prev ? box->Prev->Next : FDoc->FDataBoxes) = box->Next;
  if (box->Next) box->Next->Prev = box->Prev;
  delete box;
  FData = nullptr;
}

// The caller must ask for exactly the stored size; a shorter or longer count throws before
// anything is copied.
void TXBSNode::GetData(void* buffer, int64_t count) const {
  if (count != DataSize()) throw EReadError("Invalid data size");
  if (count > 0) std::memcpy(buffer, FData->Bytes.data(), static_cast<size_t>(count));
}

// Setting data drops the value, and a count of zero or less removes the array as well.
void TXBSNode::SetData(const void* buffer, int64_t count) {
  ReleaseValue();
  const auto* p = static_cast<const uint8_t*>(buffer);
  if (count <= 0)
    FreeData();
  else
    MutableData().assign(p, p + count);
}

void TXBSNode::SetData(std::vector<uint8_t> data) {
  ReleaseValue();
  if (data.empty())
    FreeData();
  else
    MutableData() = std::move(data);
}

std::unique_ptr<TXBSDataStream> TXBSNode::GetDataStream() {
  return std::make_unique<TXBSDataStream>(this);
}

// Copies the subtree into a temporary document, with this node as the root, and returns that
// document's saved form.
std::string TXBSNode::DataString() const {
  TXBSDoc doc;
  doc.Assign(*this);
  return doc.DataString();
}

// Loads into a temporary document first, so an exception while loading leaves this node unchanged.
// On success the name, value, data and children are all replaced.
void TXBSNode::SetDataString(const std::string& bytes) {
  TXBSDoc doc;
  doc.SetDataString(bytes);
  Assign(doc);
}

// Appends the children's values in order and ignores their names. A date without a text form adds
// an empty string, so the number of strings still matches the children.
void TXBSNode::LoadStrings(std::vector<std::string>& strings) const {
  for (int32_t i = 0; i < FCount; ++i) {
    const TXBSNode* c = FNodes[i];
    strings.push_back(c->FKind == kStringKind ? std::string(c->StringValue())
                                              : StoredText(c->MakeVariant(), std::string()));
  }
}

void TXBSNode::SaveStrings(const std::vector<std::string>& strings) {
  ReserveChildren(static_cast<size_t>(FCount) + strings.size());
  // Adds unnamed children after those already present; the node is not cleared first.
  for (const auto& s : strings)
    AddChild()->StoreString(s);
}

// Compares data if either node has some, otherwise the values, then the child counts, then the
// children pair by pair until one differs. Names take no part, so nodes that differ only in name
// compare as equal.
int32_t TXBSNode::Compare(const TXBSNode* node1, const TXBSNode* node2) {
  int32_t r;
  if (node1->DataSize() > 0 || node2->DataSize() > 0) {
    r = static_cast<int32_t>(node1->DataSize() - node2->DataSize());
    if (r == 0) {
      // Equal sizes with at least one above zero mean that both nodes have a data box here.
      int c = std::memcmp(node1->FData->Bytes.data(), node2->FData->Bytes.data(), node1->FData->Bytes.size());
      r = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
  } else {
    r = VarCompare(node1->MakeVariant(), node2->MakeVariant());
  }
  if (r == 0) r = node1->Count() - node2->Count();
  for (int32_t i = 0; r == 0 && i < node1->Count(); ++i)
    r = Compare(node1->FNodes[i], node2->FNodes[i]);
  return r;
}

void TXBSNode::WriteAsXml(std::vector<std::string>& xml, const std::string& ident, int32_t linesLimit) const {
  if (linesLimit > 0 && xml.size() > static_cast<size_t>(linesLimit)) return;
  const std::string name = Name();
  xml.push_back(ident + "<" + name + ">");
  if (FKind != 0) {
    const TVariant value = MakeVariant();
    // A date without calendar form is shown as its number.
    const auto* d = std::get_if<TVarDate>(&value);
    xml.push_back(ident + "  " + StoredText(value, d ? VarToStr(TVariant(d->Value)) : std::string()));
  }
  static const char hex[] = "0123456789ABCDEF";
  constexpr size_t kBytesPerLine = 38; // 76 characters
  const std::vector<uint8_t>& data = Data();
  // Data is written as hexadecimal, high half of the byte first. An array of 100 bytes gives three
  // lines of 38, 38 and 24 bytes.
  for (size_t i = 0; i < data.size(); i += kBytesPerLine) {
    std::string line;
    for (size_t j = i; j < std::min(data.size(), i + kBytesPerLine); ++j) {
      line += hex[data[j] >> 4];
      line += hex[data[j] & 15];
    }
    xml.push_back(std::move(line));
  }
  for (int32_t i = 0; i < FCount; ++i)
    FNodes[i]->WriteAsXml(xml, ident + "  ", 0);
  xml.push_back(ident + "</" + name + ">");
}

// ---- TXBSNode: typed child accessors ----

bool TXBSNode::ReadBool(const std::string& name, bool def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? n->AsBool() : def;
}

// A false value is not stored at all, so the reader gets it back only by passing false as the
// default. The integer and string forms without a default treat 0 and the empty text the same way.
void TXBSNode::WriteBool(const std::string& name, bool value) {
  if (value) NodeNew(name)->SetAsBool(true);
}

// Leaves out a value equal to the default, so reading must use the same default. When it does
// write, it appends a child, and readers still find an earlier one of the same name first.
void TXBSNode::WriteBool(const std::string& name, bool value, bool def) {
  if (value != def) NodeNew(name)->SetAsBool(value);
}

// Reuses the first child of this name instead of adding another. SetValue also frees that child's
// data array.
void TXBSNode::OverwriteBool(const std::string& name, bool value) {
  FindOrCreate(name)->SetValue(value);
}

int32_t TXBSNode::ReadInteger(const std::string& name, int32_t def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? n->AsInteger() : def;
}

void TXBSNode::WriteInteger(const std::string& name, int32_t value) {
  if (value != 0) NodeNew(name)->SetAsInteger(value);
}

void TXBSNode::WriteInteger(const std::string& name, int32_t value, int32_t def) {
  if (value != def) NodeNew(name)->SetAsInteger(value);
}

void TXBSNode::OverwriteInteger(const std::string& name, int32_t value) {
  FindOrCreate(name)->SetValue(value);
}

double TXBSNode::ReadFloat(const std::string& name, double def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? n->AsFloat() : def;
}

// Unlike the integer form, this one stores zero too.
void TXBSNode::WriteFloat(const std::string& name, double value) {
  NodeNew(name)->SetAsFloat(value);
}

void TXBSNode::WriteFloat(const std::string& name, double value, double def) {
  // The tolerance hides rounding noise: 0.1 + 0.2 differs from 0.3 by about 5.6e-17 and counts as
  // the default.
  if (std::fabs(value - def) > 1e-12) NodeNew(name)->SetAsFloat(value);
}

void TXBSNode::OverwriteFloat(const std::string& name, double value) {
  FindOrCreate(name)->SetValue(value);
}

std::string TXBSNode::ReadString(const std::string& name, const std::string& def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  if (!n) return def;
  // The default also replaces a stored date that has no text form, not only a missing child.
  return n->FKind == kStringKind ? std::string(n->StringValue()) : StoredText(n->MakeVariant(), def);
}

void TXBSNode::WriteString(const std::string& name, const std::string& value) {
  if (!value.empty()) NodeNew(name)->StoreString(value);
}

void TXBSNode::WriteString(const std::string& name, const std::string& value, const std::string& def) {
  if (value != def) NodeNew(name)->StoreString(value);
}

void TXBSNode::OverwriteString(const std::string& name, const std::string& value) {
  FindOrCreate(name)->SetValue(value);
}

TDateTime TXBSNode::ReadDateTime(const std::string& name, TDateTime def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? n->AsDateTime() : def;
}

void TXBSNode::WriteDateTime(const std::string& name, TDateTime value) {
  NodeNew(name)->SetAsDateTime(value);
}

void TXBSNode::WriteDateTime(const std::string& name, TDateTime value, TDateTime def) {
  if (value != def) NodeNew(name)->SetAsDateTime(value);
}

void TXBSNode::OverwriteDateTime(const std::string& name, TDateTime value) {
  FindOrCreate(name)->SetValue(TVarDate{value});
}

// A missing child gives false and leaves the buffer untouched, while a child whose data has
// another size throws from GetData.
bool TXBSNode::ReadData(const std::string& name, void* buffer, int64_t count) const {
  const TXBSNode* n = FindNodeUtf8(name);
  if (!n) return false;
  n->GetData(buffer, count);
  return true;
}

void TXBSNode::WriteData(const std::string& name, const void* buffer, int64_t count) {
  NodeNew(name)->SetData(buffer, count);
}

// ---- TXBSDoc ----

TXBSDoc::TXBSDoc() : TXBSNode(this) {}

TXBSDoc::TXBSDoc(const std::string& rootName) : TXBSNode(this) {
  SetName(rootName);
}

// ReleaseTree spares the root's data array, so it is freed separately.
TXBSDoc::~TXBSDoc() {
  ReleaseTree();
  FreeData();
}

// Drops the tree without visiting its nodes or running their destructors. This works because nodes
// keep memory only in the arena and in the listed data boxes.
void TXBSDoc::ReleaseTree() {
  // Every block of the tree is in the arena; only the data arrays are
  // freed one by one. The root keeps its own.
  TXBSDataBox* keep = FData;
  for (TXBSDataBox* box = FDataBoxes; box;) {
    TXBSDataBox* next = box->Next;
    if (box != keep) delete box;
    box = next;
  }
  FDataBoxes = keep;
  if (keep) keep->Prev = keep->Next = nullptr;
  FValueViews.clear();
  // The root's fields point into the arena, so they are only reset here, before the arena goes.
  FNodes = nullptr;
  FCount = 0;
  FKind = 0;
  FPayload.I = 0;
  FArena.Release();
}

void TXBSDoc::Clear() {
  // The name is copied as text because clearing the table destroys its entry. It is then added to
  // the empty table again, so the root keeps its name.
  std::string rootName8 = FNameObj ? FNameObj->Name() : std::string();
  FNameObj = nullptr;
  ReleaseTree();
  FTable.Clear();
  if (!rootName8.empty()) FNameObj = FTable.FindIdent(rootName8);
}

// Copies the tree and, if the source is a whole document, its compression setting; a plain node
// leaves this document's setting as it was.
void TXBSDoc::Assign(const TXBSNode& source) {
  if (&source == this) return;
  // Taken first: a source of this document does not outlive the copy.
  const auto* doc = dynamic_cast<const TXBSDoc*>(&source);
  const bool compress = doc ? doc->FCompress : FCompress;
  TXBSNode::Assign(source);
  FCompress = compress;
}

std::string TXBSDoc::Password() const {
  return FromName8(FPassword);
}

void TXBSDoc::SetPassword(const std::string& value) {
  FPassword = ToName8(value);
}

void TXBSDoc::SaveToFile(const std::string& fileName) {
  WriteFileAtomically(fileName, [this](TStream& s) { SaveToStream(s); });
}

void TXBSDoc::LoadFromFile(const std::string& fileName) {
  TFileStream fs(fileName, fmOpenRead);
  LoadFromStream(fs);
}

std::string TXBSDoc::DataString() const {
  TMemoryStream ms;
  // SaveToStream is not const, hence the cast.
  const_cast<TXBSDoc*>(this)->SaveToStream(ms);
  const auto& b = ms.Bytes();
  return std::string(b.begin(), b.end());
}

void TXBSDoc::SetDataString(const std::string& bytes) {
  TReadOnlyMemoryStream ms(bytes.data(), bytes.size());
  LoadFromStream(ms);
}

// ---- TXBSDataStream ----

TXBSDataStream::TXBSDataStream(TXBSNode* node) : FNode(node), FSize(node->DataSize()) {
  node->ReleaseValue();
}

// While the stream is open the array may be longer than the content; this cuts it back to FSize.
// Until then the node's DataSize can include the spare bytes.
TXBSDataStream::~TXBSDataStream() {
  if (FNode->FData) FNode->FData->Bytes.resize(static_cast<size_t>(FSize));
}

void TXBSDataStream::SetCapacity(int64_t capacity) {
  constexpr int64_t kStep = 8192;
  // Rounds up to a multiple of 8192, so many small writes cause few resizes: 1 gives 8192 and 8193
  // gives 16384.
  FNode->MutableData().resize(static_cast<size_t>((capacity + kStep - 1) / kStep * kStep));
}

int64_t TXBSDataStream::Read(void* buffer, int64_t count) {
  // The limit is FSize and not the array's length, so the spare bytes are not read.
  if (count <= 0 || FPos >= FSize) return 0;
  int64_t n = std::min(count, FSize - FPos);
  std::memcpy(buffer, FNode->FData->Bytes.data() + FPos, static_cast<size_t>(n));
  FPos += n;
  return n;
}

int64_t TXBSDataStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end = FPos + count;
  // A first write of 100 bytes makes the array 8192 bytes long and FSize 100; the next write at
  // position 100 needs no resize.
  if (end > FNode->DataSize()) SetCapacity(end);
  std::memcpy(FNode->FData->Bytes.data() + FPos, buffer, static_cast<size_t>(count));
  FPos = end;
  FSize = std::max(FSize, end);
  return count;
}

// A position past the end is allowed: reading there returns 0, and writing extends the content. A
// negative target throws and leaves the position as it was.
int64_t TXBSDataStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPos : FSize;
  if (base + offset < 0) throw EStreamError("Invalid stream position");
  FPos = base + offset;
  return FPos;
}

void TXBSDataStream::SetSize(int64_t newSize) {
  if (newSize < 0) throw EStreamError("Invalid stream size");
  if (newSize > FNode->DataSize()) SetCapacity(newSize);
  // Shrinking only lowers FSize; the array itself is cut when the stream is destroyed. The
  // position is pulled back so that it does not lie past the new end.
  FSize = newSize;
  FPos = std::min(FPos, FSize);
}

} // namespace orv
