// The document's writer and reader against a plain encoder and decoder of
// the byte format, written here from the public node interface only, on a
// table of documents: every value kind, nesting, wide and deep trees,
// values larger than the writer's buffer, and trees edited in place so that
// freed blocks serve again.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "XBSTestSupport.h"
#include "formats/XBSFormat.h"
#include "platform/CodePages.h"

using namespace orv;

namespace {

using Bytes = test::XBSBytes;

template <class T> void Put(Bytes& b, T v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}

void PutNode(Bytes& b, const TXBSDoc& doc, const TXBSNode& node) {
  Put(b, node.NameObj() ? doc.Table().IndexOfIdent(node.NameObj()) : int32_t{-1});
  Put(b, node.Count());
  const TVariant& v = node.Value();
  auto integer = [&](int64_t i) {
    if (i >= 0 && i <= 255) {
      b.push_back(3);
      b.push_back(static_cast<uint8_t>(i));
    } else {
      b.push_back(4);
      Put(b, static_cast<int32_t>(static_cast<uint32_t>(i)));
    }
  };
  switch (VarType(v)) {
  case varEmpty:
  case varNull:
    if (node.Data().empty()) {
      b.push_back(0);
    } else {
      b.push_back(7);
      Put(b, static_cast<int32_t>(node.Data().size()));
      b.insert(b.end(), node.Data().begin(), node.Data().end());
    }
    break;
  case varBoolean: b.push_back(std::get<bool>(v) ? 2 : 1); break;
  case varShortInt: integer(std::get<int8_t>(v)); break;
  case varSmallint: integer(std::get<int16_t>(v)); break;
  case varInteger: integer(std::get<int32_t>(v)); break;
  case varByte: integer(std::get<uint8_t>(v)); break;
  case varWord: integer(std::get<uint16_t>(v)); break;
  case varLongWord: integer(std::get<uint32_t>(v)); break;
  case varSingle:
  case varDouble:
  case varCurrency:
    b.push_back(5);
    Put(b, VarToFloat(v));
    break;
  case varDate:
    b.push_back(9);
    Put(b, std::get<TVarDate>(v).Value);
    break;
  case varUString: {
    const std::u16string u = Utf8ToUtf16(std::get<std::string>(v));
    if (u.empty()) {
      b.push_back(8);
    } else {
      b.push_back(6);
      Put(b, static_cast<int32_t>(u.size()));
      const auto* p = reinterpret_cast<const uint8_t*>(u.data());
      b.insert(b.end(), p, p + u.size() * 2);
    }
    break;
  }
  default: ADD_FAILURE() << "a kind the plain writer does not know";
  }
  for (int32_t i = 0; i < node.Count(); ++i)
    PutNode(b, doc, *node.Nodes(i));
}

// The uncompressed image without a password, as the format describes it.
Bytes PlainImage(const TXBSDoc& doc) {
  Bytes b = {0x01, 0x00, 0x00, 0xFF, 0x00};
  Put(b, doc.Table().Count());
  for (int32_t i = 0; i < doc.Table().Count(); ++i) {
    const std::string& n = doc.Table().Items(i)->Name();
    Put(b, static_cast<int32_t>(n.size()));
    b.insert(b.end(), n.begin(), n.end());
  }
  PutNode(b, doc, doc);
  return b;
}

// A node record as the plain decoder reads it.
struct TPlainNode {
  int32_t Name = -1;
  TVariant Value;
  Bytes Data;
  std::vector<TPlainNode> Children;
};

struct TPlainDecoder {
  const Bytes& B;
  size_t Pos = 0;
  template <class T> T Get() {
    T v;
    if (Pos + sizeof v > B.size()) throw std::out_of_range("past the end");
    std::memcpy(&v, B.data() + Pos, sizeof v);
    Pos += sizeof v;
    return v;
  }
  TPlainNode Node() {
    TPlainNode n;
    n.Name = Get<int32_t>();
    const int32_t count = Get<int32_t>();
    switch (Get<uint8_t>()) {
    case 0: n.Value = TVarNull(); break;
    case 1: n.Value = false; break;
    case 2: n.Value = true; break;
    case 3: n.Value = Get<uint8_t>(); break;
    case 4: n.Value = Get<int32_t>(); break;
    case 5: n.Value = Get<double>(); break;
    case 6: {
      std::u16string u(static_cast<size_t>(Get<int32_t>()), u'\0');
      for (char16_t& c : u)
        c = Get<char16_t>();
      n.Value = Utf16ToUtf8(u);
      break;
    }
    case 7:
      n.Data.resize(static_cast<size_t>(Get<int32_t>()));
      for (uint8_t& c : n.Data)
        c = Get<uint8_t>();
      break;
    case 8: n.Value = std::string(); break;
    case 9: n.Value = TVarDate{Get<double>()}; break;
    default: throw std::runtime_error("unknown type code");
    }
    for (int32_t i = 0; i < count; ++i)
      n.Children.push_back(Node());
    return n;
  }
  // The names of the table and the root record.
  std::pair<std::vector<std::string>, TPlainNode> Document() {
    Pos = 5;
    std::vector<std::string> names(static_cast<size_t>(Get<int32_t>()));
    for (std::string& n : names) {
      n.resize(static_cast<size_t>(Get<int32_t>()));
      for (char& c : n)
        c = static_cast<char>(Get<uint8_t>());
    }
    return {names, Node()};
  }
};

// The loaded node against the decoded record: name, value (kind and
// contents), data and children.
void ExpectSameTree(const TXBSNode& node, const TPlainNode& plain, const std::vector<std::string>& names,
                    const std::string& path) {
  if (plain.Name < 0)
    EXPECT_EQ(node.NameObj(), nullptr) << path;
  else
    EXPECT_EQ(node.NameObj() ? node.NameObj()->Name() : "(unnamed)", names.at(static_cast<size_t>(plain.Name))) << path;
  EXPECT_EQ(node.Value(), plain.Value) << path;
  EXPECT_EQ(node.Data(), plain.Data) << path;
  ASSERT_EQ(node.Count(), static_cast<int32_t>(plain.Children.size())) << path;
  for (int32_t i = 0; i < node.Count(); ++i)
    ExpectSameTree(*node.Nodes(i), plain.Children[static_cast<size_t>(i)], names, path + "/" + std::to_string(i));
}

using test::LoadXBS;
using test::SaveXBS;

std::string Repeat(const std::string& part, size_t times) {
  std::string s;
  s.reserve(part.size() * times);
  for (size_t i = 0; i < times; ++i)
    s += part;
  return s;
}

Bytes Pattern(size_t n, uint8_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i)
    b[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
  return b;
}

void EveryKind(TXBSDoc& doc) {
  TXBSNode* k = doc.NodeNew("Kinds");
  const TVariant values[] = {int8_t{-5},
                             int8_t{100},
                             int16_t{-300},
                             int16_t{255},
                             int32_t{0},
                             int32_t{255},
                             int32_t{256},
                             int32_t{-1},
                             std::numeric_limits<int32_t>::min(),
                             std::numeric_limits<int32_t>::max(),
                             uint8_t{0},
                             uint8_t{255},
                             uint16_t{256},
                             uint16_t{65535},
                             uint32_t{255},
                             uint32_t{0xFFFFFFFFu},
                             1.5f,
                             -0.1,
                             1e300,
                             TCurrency{123456},
                             TVarDate{45000.75},
                             true,
                             false,
                             std::string(),
                             std::string("Ящик 600 мм"),
                             std::string("€ и 中文"),
                             std::string("\xF0\x9F\x98\x80 outside the basic plane"),
                             TVarNull(),
                             std::monostate()};
  for (const TVariant& v : values)
    k->NodeNew("V")->SetValue(v);
  // Binary data alone, empty data, and a value beside data (the value is
  // written).
  k->WriteData("Data", Pattern(37, 1).data(), 37);
  k->NodeNew("NoData")->SetData(nullptr, 0);
  TXBSNode* both = k->NodeNew("Both");
  both->SetData(Pattern(5, 2));
  both->SetAsInteger(77);
}

void Nested(TXBSDoc& doc) {
  TXBSNode* n = &doc;
  for (int i = 0; i < 300; ++i) {
    n->WriteInteger("Depth", i + 1);
    n = n->NodeNew(i % 2 ? "Панель" : "Box");
  }
  n->WriteString("Leaf", "последний");
}

void Wide(TXBSDoc& doc) {
  TXBSNode* list = doc.NodeNew("List");
  for (int i = 0; i < 10000; ++i) {
    TXBSNode* item = list->NodeNew("Item");
    item->WriteInteger("Id", 1000 + 7 * i);
    item->WriteFloat("X", i * 0.5);
    item->WriteString("Name", "Item " + std::to_string(i));
    if (i % 3 == 0) item->WriteString("Material", "ЛДСП 16 мм, белый");
  }
}

void LargeValues(TXBSDoc& doc) {
  // Larger than the writer's buffer and than the arena's largest class.
  doc.WriteString("Ascii", Repeat("0123456789abcdef", 9000));
  doc.WriteString("Cyrillic", Repeat("Щит ", 20000));
  doc.WriteString("Wide", Repeat("中", 40000));
  doc.WriteData("Big", Pattern(3 << 20, 3).data(), 3 << 20);
  doc.WriteData("Edge", Pattern(64 * 1024, 4).data(), 64 * 1024);
  doc.WriteString("Small", "x");
}

// Deleting, overwriting and refilling: blocks freed by one node serve the
// next ones, and none of it may reach the nodes that stay.
void Edited(TXBSDoc& doc) {
  for (int round = 0; round < 3; ++round) {
    TXBSNode* list = doc.NodeNew("Round");
    for (int i = 0; i < 200; ++i) {
      TXBSNode* n = list->NodeNew("N");
      n->SetAsString(Repeat("ab", static_cast<size_t>(i % 40)) + std::to_string(i));
      n->NodeNew("Sub")->SetData(Pattern(static_cast<size_t>(i % 17), static_cast<uint8_t>(i)));
    }
    for (int i = list->Count() - 1; i >= 0; i -= 2)
      list->Nodes(i)->Delete();
    for (int i = 0; i < list->Count(); i += 3)
      list->Nodes(i)->OverwriteString("Sub", Repeat("z", static_cast<size_t>(i)));
    list->Nodes(1)->NodesClear();
    list->Nodes(2)->Clear();
    for (int i = 0; i < 50; ++i)
      list->NodeNew("Again")->SetAsFloat(i / 8.0);
  }
  doc.Nodes(0)->Delete();
}

struct TCase {
  const char* Name;
  const char* RootName;
  std::function<void(TXBSDoc&)> Fill;
};

const TCase kCases[] = {
    {"empty", "", [](TXBSDoc&) {}},     {"named root", "Box", [](TXBSDoc& d) { d.WriteInteger("Width", 600); }},
    {"every kind", "Kinds", EveryKind}, {"nested", "Root", Nested},
    {"wide", "Records", Wide},          {"large values", "", LargeValues},
    {"edited", "Edited", Edited},
};

} // namespace

TEST(XBSPlainImage, TheWriterMatchesThePlainEncoder) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    TXBSDoc doc(c.RootName);
    c.Fill(doc);
    EXPECT_EQ(SaveXBS(doc), PlainImage(doc));
  }
}

TEST(XBSPlainImage, TheReaderMatchesThePlainDecoder) {
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    Bytes image;
    {
      TXBSDoc doc(c.RootName);
      c.Fill(doc);
      image = SaveXBS(doc);
    }
    TXBSDoc back;
    LoadXBS(back, image);
    TPlainDecoder decoder{image};
    const auto [names, root] = decoder.Document();
    EXPECT_EQ(decoder.Pos, image.size());
    ASSERT_EQ(back.Table().Count(), static_cast<int32_t>(names.size()));
    for (int32_t i = 0; i < back.Table().Count(); ++i)
      EXPECT_EQ(back.Table().Items(i)->Name(), names[static_cast<size_t>(i)]);
    ExpectSameTree(back, root, names, "");
    EXPECT_EQ(SaveXBS(back), image);
  }
}

// One document loaded again and again, and filled between the loads: each
// load starts from an empty tree, and what a load brings stays intact
// while the tree is edited afterwards.
TEST(XBSPlainImage, ADocumentLoadedAgainAndEditedKeepsItsTree) {
  std::vector<Bytes> images;
  for (const TCase& c : kCases) {
    TXBSDoc doc(c.RootName);
    c.Fill(doc);
    images.push_back(SaveXBS(doc));
  }
  TXBSDoc doc;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < images.size(); ++i) {
      SCOPED_TRACE(kCases[i].Name);
      LoadXBS(doc, images[i]);
      EXPECT_EQ(SaveXBS(doc), images[i]);
      // Edits after the load take blocks from the same arena (their names
      // stay in the table).
      TXBSNode* extra = doc.NodeNew("Extra");
      extra->SetAsString(Repeat("Доп", 50));
      extra->WriteData("D", Pattern(100, 9).data(), 100);
      extra->Delete();
      TPlainDecoder decoder{images[i]};
      const auto [names, root] = decoder.Document();
      ExpectSameTree(doc, root, names, "");
    }
}

// A copy owns its strings and data: it outlives its source, and the
// source's edits do not reach it.
TEST(XBSPlainImage, ACopyOutlivesItsSource) {
  TXBSDoc copy, other;
  TXBSNode* sub = other.NodeNew("Sub");
  Bytes expected;
  {
    auto source = std::make_unique<TXBSDoc>("Src");
    EveryKind(*source);
    LargeValues(*source);
    expected = SaveXBS(*source);
    copy.Assign(*source);
    sub->Assign(*source->Nodes(0));
    source->Nodes(0)->Nodes(24)->SetAsString("changed");
    source->Nodes(0)->Delete();
  }
  EXPECT_EQ(copy.Name(), "Src");
  EXPECT_EQ(copy.Count(), 7);
  EXPECT_EQ(copy.Nodes(0)->Nodes(24)->AsString(), "Ящик 600 мм");
  EXPECT_EQ(copy.ReadString("Ascii").size(), 16u * 9000);
  // The same tree as the source's image (the copy's table lacks the empty
  // name, which only a fresh document holds).
  TXBSDoc reread;
  LoadXBS(reread, SaveXBS(copy));
  TPlainDecoder decoder{expected};
  const auto [names, root] = decoder.Document();
  ExpectSameTree(reread, root, names, "");
  EXPECT_EQ(sub->Nodes(25)->AsString(), "€ и 中文");
}

// The variant a node hands out follows the node's value, and a node's
// value can be read as each kind whatever it was stored as.
TEST(XBSPlainImage, ValuesReadBackAsTheyWereSet) {
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("N");
  const TVariant& v = n->Value();
  EXPECT_TRUE(VarIsEmpty(v));
  n->SetAsString("12,5");
  EXPECT_EQ(n->Value(), TVariant(std::string("12,5")));
  EXPECT_DOUBLE_EQ(n->AsFloat(), 12.5);
  n->SetValue(uint16_t{40000});
  EXPECT_EQ(n->Value(), TVariant(uint16_t{40000}));
  EXPECT_EQ(n->AsInteger(), 40000);
  EXPECT_EQ(n->AsString(), "40000");
  n->SetAsBool(true);
  EXPECT_EQ(n->AsInteger(), -1);
  EXPECT_EQ(n->AsString(), "True");
  n->SetValue(TCurrency{25000});
  EXPECT_DOUBLE_EQ(n->AsFloat(), 2.5);
  n->SetAsDateTime(45000.5);
  EXPECT_EQ(n->Value(), TVariant(TVarDate{45000.5}));
  EXPECT_DOUBLE_EQ(n->AsDateTime(), 45000.5);
  n->SetValue(int64_t{1} << 40);
  EXPECT_EQ(n->Value(), TVariant(int64_t{1} << 40));
  EXPECT_THROW(SaveXBS(doc), EWriteError);
  n->SetValue(std::string());
  EXPECT_FALSE(n->IsEmpty());
  EXPECT_EQ(n->AsString(), "");
  n->SetValue(std::monostate());
  EXPECT_TRUE(n->IsEmpty());
}

// A string stored with its count 0 (type 6) reads as the empty string and
// is saved with the code of the empty string, as every empty string is.
TEST(XBSPlainImage, AStoredEmptyStringIsSavedAsTheEmptyKind) {
  Bytes image = {0x01, 0x00, 0x00, 0xFF, 0x00};
  Put(image, int32_t{2});
  Put(image, int32_t{0});
  Put(image, int32_t{1});
  image.push_back('S');
  Put(image, int32_t{-1});
  Put(image, int32_t{1});
  image.push_back(0);
  Put(image, int32_t{1});
  Put(image, int32_t{0});
  image.push_back(6);
  Put(image, int32_t{0});
  TXBSDoc doc;
  LoadXBS(doc, image);
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.Nodes(0)->Value(), TVariant(std::string()));
  Bytes expected(image.begin(), image.end() - 5);
  expected.push_back(8);
  EXPECT_EQ(SaveXBS(doc), expected);
}
