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

namespace orv {

namespace {

// The text of a stored value for a reader that expects text. A date outside
// the supported years has no text form; such a value (only a damaged or
// foreign file holds one) gives the reader's default.
std::string StoredText(const TVariant& value, const std::string& def) {
  if (const auto* d = std::get_if<TVarDate>(&value); d && !IsValidDateTime(d->Value)) return def;
  return VarToStr(value);
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// UTF-8 names of the interface <-> 8-bit names of the table.
std::string ToName8(std::string_view utf8) {
  return IsAscii(utf8) ? std::string(utf8) : Utf8ToAnsi(utf8);
}
std::string FromName8(std::string_view name8) {
  return IsAscii(name8) ? std::string(name8) : AnsiToUtf8(name8);
}

// True when `node` lies in the subtree below `ancestor`.
bool IsAncestor(const TXBSNode* ancestor, const TXBSNode* node) {
  for (const TXBSNode* p = node->Owner(); p; p = p->Owner())
    if (p == ancestor) return true;
  return false;
}

[[noreturn]] void IndexError(int32_t index) {
  throw EListError(Format("List index out of bounds (%d)", index));
}

} // namespace

uint32_t XBSNameHash(std::string_view name8) {
  uint32_t h = 0;
  for (unsigned char b : name8)
    h = std::rotl(h, 7) + b;
  return h;
}

void XBSScrambleName(std::string& name8, int32_t index, std::string_view password8) {
  if (password8.empty()) return;
  // Per-name offset: 0x2B for the first entry, 0x11 more for each next one.
  const uint8_t k = static_cast<uint8_t>(0x2B + 0x11 * static_cast<uint32_t>(index));
  for (size_t j = 0; j < name8.size(); ++j) {
    uint8_t key = static_cast<uint8_t>(k + static_cast<uint8_t>(password8[j % password8.size()]));
    name8[j] = static_cast<char>(static_cast<uint8_t>(name8[j]) ^ key);
  }
}

// ---- TXBSIdentTable ----

TXBSIdentTable::TXBSIdentTable() : FCapacity(20) {
  FIdentList.reserve(FCapacity);
  FIdentList.push_back(std::make_unique<TXBSIdentObj>(std::string()));
}

TXBSIdentObj* TXBSIdentTable::Items(int32_t index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FIdentList[index].get();
}

int TXBSIdentTable::CompareIdents(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.empty() ? 0 : std::memcmp(a.data(), b.data(), a.size());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

TXBSIdentObj* TXBSIdentTable::FindIdent(std::string_view name8) {
  int32_t low = 0, high = Count() - 1, found = -1;
  while (low <= high) {
    int32_t middle = (low + high) / 2;
    int c = CompareIdents(FIdentList[middle]->Name(), name8);
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (c == 0) found = middle;
    }
  }
  if (found >= 0) return FIdentList[found].get();
  if (Count() == FCapacity) Grow();
  auto it = FIdentList.insert(FIdentList.begin() + low, std::make_unique<TXBSIdentObj>(std::string(name8)));
  return it->get();
}

void TXBSIdentTable::Grow() {
  int32_t delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
  FCapacity += delta;
  FIdentList.reserve(FCapacity);
}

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

void TXBSIdentTable::Clear() {
  FIdentList.clear();
  FIdentList.shrink_to_fit();
  FCapacity = 0;
}

void TXBSIdentTable::SetEntries(std::vector<std::string> names8) {
  std::vector<std::unique_ptr<TXBSIdentObj>> list;
  list.reserve(names8.size());
  for (auto& n : names8)
    list.push_back(std::make_unique<TXBSIdentObj>(std::move(n)));
  FIdentList = std::move(list);
  FCapacity = Count();
}

// ---- TXBSNodePool ----

void* TXBSNodePool::Allocate() {
  if (FFree) {
    void* p = FFree;
    FFree = FFree->Next;
    return p;
  }
  if (FChunkUsed == FChunkSize) {
    // Chunks grow from 64 to 16384 nodes.
    FChunkSize = FChunks.empty() ? 64 : std::min<size_t>(FChunkSize * 2, 16384);
    FChunks.push_back(std::make_unique_for_overwrite<std::byte[]>(FChunkSize * sizeof(TXBSNode)));
    FChunkUsed = 0;
  }
  return FChunks.back().get() + sizeof(TXBSNode) * FChunkUsed++;
}

void TXBSNodePool::Free(void* block) {
  auto* b = static_cast<TFreeBlock*>(block);
  b->Next = FFree;
  FFree = b;
}

void TXBSNodeDeleter::operator()(TXBSNode* node) const {
  TXBSDoc* doc = node->FDoc;
  node->~TXBSNode();
  doc->FPool.Free(node);
}

// ---- TXBSNode: tree ----

TXBSNode::TXBSNode(TXBSDoc* doc) : FDoc(doc) {}

TXBSNode::TXBSNode(TXBSDoc* doc, TXBSNode* owner) : FDoc(doc), FOwner(owner) {}

TXBSNode::~TXBSNode() = default;

TXBSNode* TXBSNode::AddChild() {
  TXBSNodePtr child(new (FDoc->FPool.Allocate()) TXBSNode(FDoc, this));
  FNodes.push_back(std::move(child));
  return FNodes.back().get();
}

TXBSNode* TXBSNode::Nodes(int32_t index) const {
  if (index < 0 || index >= Count()) IndexError(index);
  return FNodes[index].get();
}

TXBSNode* TXBSNode::NodeNew(const std::string& name) {
  TXBSNode* n = AddChild();
  n->SetName(name);
  return n;
}

TXBSNode* TXBSNode::FindNode8(std::string_view name8, uint32_t hash) const {
  for (const auto& c : FNodes) {
    const TXBSIdentObj* id = c->FNameObj;
    if (id && id->Hash() == hash && id->Name() == name8) return c.get();
  }
  return nullptr;
}

TXBSNode* TXBSNode::FindNodeUtf8(std::string_view name) const {
  if (FNodes.empty()) return nullptr;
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

TXBSNode* TXBSNode::Search(const std::string& name) const {
  std::string name8 = ToName8(name);
  for (const auto& c : FNodes) {
    if (c->FNameObj && c->FNameObj->Name() == name8) return c.get();
    if (TXBSNode* found = c->Search(name)) return found;
  }
  return nullptr;
}

TXBSNode* TXBSNode::SearchPath(const std::string& nodePath) const {
  size_t slash = nodePath.find('/');
  if (slash == std::string::npos) return FindNode(nodePath);
  TXBSNode* first = FindNode(nodePath.substr(0, slash));
  return first ? first->SearchPath(nodePath.substr(slash + 1)) : nullptr;
}

void TXBSNode::Delete() {
  if (!FOwner) return;
  auto& siblings = FOwner->FNodes;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  if (it != siblings.end()) siblings.erase(it); // frees this node
}

void TXBSNode::NodesClear() {
  FNodes.clear();
}

std::string TXBSNode::Name() const {
  return FNameObj ? FromName8(FNameObj->Name()) : std::string();
}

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

void TXBSNode::Clear() {
  NodesClear();
  FValue = std::monostate();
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
  FNameObj = source.FNameObj ? FDoc->FTable.FindIdent(source.FNameObj->Name()) : nullptr;
  FValue = source.FValue;
  FData = source.FData;
  FNodes.reserve(source.FNodes.size());
  for (const auto& c : source.FNodes)
    AddChild()->Assign(*c);
}

// ---- TXBSNode: value and data ----

void TXBSNode::SetValue(const TVariant& value) {
  FValue = value;
  FData.clear();
}

void TXBSNode::GetData(void* buffer, int64_t count) const {
  if (count != DataSize()) throw EReadError("Invalid data size");
  if (count > 0) std::memcpy(buffer, FData.data(), static_cast<size_t>(count));
}

void TXBSNode::SetData(const void* buffer, int64_t count) {
  FValue = std::monostate();
  const auto* p = static_cast<const uint8_t*>(buffer);
  if (count <= 0)
    FData.clear();
  else
    FData.assign(p, p + count);
}

void TXBSNode::SetData(std::vector<uint8_t> data) {
  FValue = std::monostate();
  FData = std::move(data);
}

std::unique_ptr<TXBSDataStream> TXBSNode::GetDataStream() {
  return std::make_unique<TXBSDataStream>(this);
}

std::string TXBSNode::DataString() const {
  TXBSDoc doc;
  doc.Assign(*this);
  return doc.DataString();
}

void TXBSNode::SetDataString(const std::string& bytes) {
  TXBSDoc doc;
  doc.SetDataString(bytes);
  Assign(doc);
}

void TXBSNode::LoadStrings(std::vector<std::string>& strings) const {
  for (const auto& c : FNodes)
    strings.push_back(StoredText(c->FValue, std::string()));
}

void TXBSNode::SaveStrings(const std::vector<std::string>& strings) {
  for (const auto& s : strings)
    AddChild()->FValue = s;
}

int32_t TXBSNode::Compare(const TXBSNode* node1, const TXBSNode* node2) {
  int32_t r;
  if (!node1->FData.empty() || !node2->FData.empty()) {
    r = static_cast<int32_t>(node1->DataSize() - node2->DataSize());
    if (r == 0) {
      int c = std::memcmp(node1->FData.data(), node2->FData.data(), node1->FData.size());
      r = c < 0 ? -1 : c > 0 ? 1 : 0;
    }
  } else {
    r = VarCompare(node1->FValue, node2->FValue);
  }
  if (r == 0) r = node1->Count() - node2->Count();
  for (int32_t i = 0; r == 0 && i < node1->Count(); ++i)
    r = Compare(node1->FNodes[i].get(), node2->FNodes[i].get());
  return r;
}

void TXBSNode::WriteAsXml(std::vector<std::string>& xml, const std::string& ident, int32_t linesLimit) const {
  if (linesLimit > 0 && xml.size() > static_cast<size_t>(linesLimit)) return;
  const std::string name = Name();
  xml.push_back(ident + "<" + name + ">");
  if (!VarIsEmpty(FValue)) {
    // A date without calendar form is shown as its number.
    const auto* d = std::get_if<TVarDate>(&FValue);
    xml.push_back(ident + "  " + StoredText(FValue, d ? VarToStr(TVariant(d->Value)) : std::string()));
  }
  static const char hex[] = "0123456789ABCDEF";
  constexpr size_t kBytesPerLine = 38; // 76 characters
  for (size_t i = 0; i < FData.size(); i += kBytesPerLine) {
    std::string line;
    for (size_t j = i; j < std::min(FData.size(), i + kBytesPerLine); ++j) {
      line += hex[FData[j] >> 4];
      line += hex[FData[j] & 15];
    }
    xml.push_back(std::move(line));
  }
  for (const auto& c : FNodes)
    c->WriteAsXml(xml, ident + "  ", 0);
  xml.push_back(ident + "</" + name + ">");
}

// ---- TXBSNode: typed child accessors ----

bool TXBSNode::ReadBool(const std::string& name, bool def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? n->AsBool() : def;
}

void TXBSNode::WriteBool(const std::string& name, bool value) {
  if (value) NodeNew(name)->FValue = value;
}

void TXBSNode::WriteBool(const std::string& name, bool value, bool def) {
  if (value != def) NodeNew(name)->FValue = value;
}

void TXBSNode::OverwriteBool(const std::string& name, bool value) {
  FindOrCreate(name)->SetValue(value);
}

int32_t TXBSNode::ReadInteger(const std::string& name, int32_t def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? n->AsInteger() : def;
}

void TXBSNode::WriteInteger(const std::string& name, int32_t value) {
  if (value != 0) NodeNew(name)->FValue = value;
}

void TXBSNode::WriteInteger(const std::string& name, int32_t value, int32_t def) {
  if (value != def) NodeNew(name)->FValue = value;
}

void TXBSNode::OverwriteInteger(const std::string& name, int32_t value) {
  FindOrCreate(name)->SetValue(value);
}

double TXBSNode::ReadFloat(const std::string& name, double def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? n->AsFloat() : def;
}

void TXBSNode::WriteFloat(const std::string& name, double value) {
  NodeNew(name)->FValue = value;
}

void TXBSNode::WriteFloat(const std::string& name, double value, double def) {
  if (std::fabs(value - def) > 1e-12) NodeNew(name)->FValue = value;
}

void TXBSNode::OverwriteFloat(const std::string& name, double value) {
  FindOrCreate(name)->SetValue(value);
}

std::string TXBSNode::ReadString(const std::string& name, const std::string& def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? StoredText(n->FValue, def) : def;
}

void TXBSNode::WriteString(const std::string& name, const std::string& value) {
  if (!value.empty()) NodeNew(name)->FValue = value;
}

void TXBSNode::WriteString(const std::string& name, const std::string& value, const std::string& def) {
  if (value != def) NodeNew(name)->FValue = value;
}

void TXBSNode::OverwriteString(const std::string& name, const std::string& value) {
  FindOrCreate(name)->SetValue(value);
}

TDateTime TXBSNode::ReadDateTime(const std::string& name, TDateTime def) const {
  const TXBSNode* n = FindNodeUtf8(name);
  return n ? n->AsDateTime() : def;
}

void TXBSNode::WriteDateTime(const std::string& name, TDateTime value) {
  NodeNew(name)->FValue = TVarDate{value};
}

void TXBSNode::WriteDateTime(const std::string& name, TDateTime value, TDateTime def) {
  if (value != def) NodeNew(name)->FValue = TVarDate{value};
}

void TXBSNode::OverwriteDateTime(const std::string& name, TDateTime value) {
  FindOrCreate(name)->SetValue(TVarDate{value});
}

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

TXBSDoc::~TXBSDoc() {
  // The tree refers to the table: free it first.
  NodesClear();
}

void TXBSDoc::Clear() {
  std::string rootName8 = FNameObj ? FNameObj->Name() : std::string();
  FNameObj = nullptr;
  TXBSNode::Clear();
  FTable.Clear();
  if (!rootName8.empty()) FNameObj = FTable.FindIdent(rootName8);
}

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
  node->FValue = std::monostate();
}

TXBSDataStream::~TXBSDataStream() {
  FNode->FData.resize(static_cast<size_t>(FSize));
}

void TXBSDataStream::SetCapacity(int64_t capacity) {
  constexpr int64_t kStep = 8192;
  FNode->FData.resize(static_cast<size_t>((capacity + kStep - 1) / kStep * kStep));
}

int64_t TXBSDataStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || FPos >= FSize) return 0;
  int64_t n = std::min(count, FSize - FPos);
  std::memcpy(buffer, FNode->FData.data() + FPos, static_cast<size_t>(n));
  FPos += n;
  return n;
}

int64_t TXBSDataStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  int64_t end = FPos + count;
  if (end > static_cast<int64_t>(FNode->FData.size())) SetCapacity(end);
  std::memcpy(FNode->FData.data() + FPos, buffer, static_cast<size_t>(count));
  FPos = end;
  FSize = std::max(FSize, end);
  return count;
}

int64_t TXBSDataStream::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = origin == TSeekOrigin::soBeginning ? 0 : origin == TSeekOrigin::soCurrent ? FPos : FSize;
  if (base + offset < 0) throw EStreamError("Invalid stream position");
  FPos = base + offset;
  return FPos;
}

void TXBSDataStream::SetSize(int64_t newSize) {
  if (newSize < 0) throw EStreamError("Invalid stream size");
  if (newSize > static_cast<int64_t>(FNode->FData.size())) SetCapacity(newSize);
  FSize = newSize;
  FPos = std::min(FPos, FSize);
}

} // namespace orv
