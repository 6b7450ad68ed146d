/*
 * Builds XBS documents in memory, saves them to bytes, loads them back, and checks both the byte
 * layout and the behaviour of the node tree. Images that the writer would not produce are put
 * together by hand from Head, NodeHead and Append, so these helpers must follow the stored layout:
 * five head bytes, the name table, then the node records with a parent before its children. A
 * record refers to its name by index into that table. The tests share no documents, so they can
 * run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "AllocProbe.h"
#include "XBSTestSupport.h"
#include "formats/XBSFormat.h"
#include "platform/CodePages.h"
#include "platform/ZStreams.h"

using namespace orv;

namespace {

using Bytes = test::XBSBytes;

using test::LoadXBS;
using test::SaveXBS;

// Turns pairs of hex digits into bytes. Spaces may stand between pairs but not inside one, and the
// digits must be even in number, because the loop steps two characters at a time and looks for the
// terminator only between pairs.
Bytes Hex(const char* text) {
  Bytes out;
  for (const char* p = text; *p;) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    p += 2;
  }
  return out;
}

// Copies the value's memory as it stands, so the width comes from T and the byte order from the
// machine. Callers therefore spell out int32_t, and the images match the little-endian format only
// on a little-endian host.
template <class T> void Append(Bytes& b, T v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}

// A plain document head with the given names, ready for node records.
Bytes Head(std::initializer_list<const char*> names, uint8_t flags = 0) {
  // Four fixed bytes and the flag byte come first. The name count follows, and then each name as a
  // four-byte length and its bytes without a terminator.
  Bytes b = {0x01, 0x00, 0x00, 0xFF, flags};
  Append(b, static_cast<int32_t>(names.size()));
  for (const char* n : names) {
    Append(b, static_cast<int32_t>(std::strlen(n)));
    b.insert(b.end(), n, n + std::strlen(n));
  }
  return b;
}

// Appends the nine bytes that open a node record: name index, child count, value code. A name
// index of -1 means no name. The payload of the code, if it has one, must be appended next, before
// the records of the children.
void NodeHead(Bytes& b, int32_t name, int32_t count, uint8_t code) {
  Append(b, name);
  Append(b, count);
  b.push_back(code);
}

// A document with one child "A" holding the value; returns the child's
// type code and the bytes after it.
std::pair<uint8_t, Bytes> CodeOf(const TVariant& value) {
  // The name "A" must stay one character long, since the fixed offset 35 below counts on a table
  // holding just the empty name and this one.
  TXBSDoc doc;
  doc.NodeNew("A")->SetValue(value);
  Bytes b = SaveXBS(doc);
  // head 5, table 4 + 4 + 5, root 9, child name and count 8
  return {b.at(35), Bytes(b.begin() + 36, b.end())};
}

// A small document touching every value kind, nesting and binary data.
TXBSDoc& FillSample(TXBSDoc& doc) {
  // The order matters to other tests: "Small" must remain the first child of the nested node,
  // because the Assign test reaches it as Nodes(0). The document is returned so that a call such
  // as SetCompress can be chained.
  doc.WriteInteger("Width", 600);
  doc.WriteString("Name", "Ящик");
  doc.WriteFloat("Depth", 12.5);
  doc.WriteBool("Visible", true);
  doc.WriteDateTime("Made", 45000.25);
  TXBSNode* sub = doc.NodeNew("Панель");
  sub->WriteInteger("Small", 7);
  const uint8_t data[] = {1, 2, 3, 4, 5};
  sub->WriteData("Data", data, sizeof data);
  sub->NodeNew()->SetAsString("");
  return doc;
}

} // namespace

// Pins the stored layout. The table lists "", "Box", "Name", "Width", so the root has index 1 and
// the children 3 and 2, in the order they were written. 600 is 0x0258 and is stored as 58 02 00
// 00.
TEST(XBSFormat, SavesTheDocumentOfTheExampleByteForByte) {
  TXBSDoc doc("Box");
  doc.WriteInteger("Width", 600);
  doc.WriteString("Name", "A");
  Bytes b = SaveXBS(doc);
  EXPECT_EQ(b, Hex("01 00 00 FF 00"
                   "04 00 00 00 00 00 00 00 03 00 00 00 42 6F 78 04 00 00 00 4E 61 6D 65 05 00 00 00 57 69 64 74 68"
                   "01 00 00 00 02 00 00 00 00"
                   "03 00 00 00 00 00 00 00 04 58 02 00 00"
                   "02 00 00 00 00 00 00 00 06 01 00 00 00 41 00"));
  // The sum is head 5, table 4 + 4 + 7 + 8 + 9 = 32, root 9, "Width" 9 + 4 = 13 and "Name" 9 + 4 +
  // 2 = 15.
  EXPECT_EQ(b.size(), 74u);

  TXBSDoc back;
  LoadXBS(back, b);
  EXPECT_EQ(back.Name(), "Box");
  EXPECT_EQ(back.ReadInteger("Width"), 600);
  EXPECT_EQ(back.ReadString("Name"), "A");
}

// Head 5, name count 4, the empty name's length 4 and the root record 9 make 22. The root is
// written with index -1 even though the table holds an empty name.
TEST(XBSFormat, EmptyDocumentIs22Bytes) {
  TXBSDoc doc;
  EXPECT_EQ(SaveXBS(doc), Hex("01 00 00 FF 00 01 00 00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00"));
}

TEST(XBSFormat, WrongHeaderAndShortHead) {
  TXBSDoc doc("Root");
  doc.WriteInteger("X", 1);
  try {
    // The document holds a child before this load, so the count checked below shows that even a
    // failed load drops the old content.
    LoadXBS(doc, Hex("00 00 00 00"));
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Wrong XBS header: 0");
  }
  EXPECT_EQ(doc.Count(), 0); // cleared first
  try {
    // The first four bytes are read as one little-endian number, 0x04034B50, and printed in hex
    // without the leading zero.
    LoadXBS(doc, Hex("50 4B 03 04 14 00"));
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Wrong XBS header: 4034B50");
  }
  // Three bytes are too few for the header number. The next line has the right number but lacks
  // the flag byte after it.
  EXPECT_THROW(LoadXBS(doc, Hex("01 00 00")), EReadError);
  EXPECT_THROW(LoadXBS(doc, Hex("01 00 00 FF")), EReadError);
}

// The code depends on the value and not just on its type. Integers from 0 to 255 take one byte
// under code 3 and the others four bytes under code 4, so 255 and 256 mark the border and -1 is
// stored wide. Booleans and the empty string are told by the code alone and have no payload.
// TCurrency counts ten-thousandths, so 15000 is stored as the double 1.5.
TEST(XBSFormat, ValueTypeCodes) {
  struct Case {
    TVariant value;
    uint8_t code;
    Bytes payload;
  } cases[] = {
      {int32_t{0}, 3, {0}},
      {int32_t{255}, 3, {0xFF}},
      {int32_t{256}, 4, {0, 1, 0, 0}},
      {int32_t{-1}, 4, {0xFF, 0xFF, 0xFF, 0xFF}},
      {uint8_t{200}, 3, {200}},
      {int16_t{-2}, 4, {0xFE, 0xFF, 0xFF, 0xFF}},
      {false, 1, {}},
      {true, 2, {}},
      {std::string(), 8, {}},
      {std::monostate(), 0, {}},
      {TVarNull(), 0, {}},
      {1.0, 5, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {1.0f, 5, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {TCurrency{15000}, 5, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {TVarDate{1.0}, 9, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
      {std::string("Ж"), 6, {1, 0, 0, 0, 0x16, 0x04}},
  };
  for (const auto& c : cases) {
    auto [code, rest] = CodeOf(c.value);
    EXPECT_EQ(code, c.code) << VarType(c.value);
    EXPECT_EQ(rest, c.payload) << VarType(c.value);
  }
}

// A 64-bit integer has no code in the format, so the save must raise and name the variant type
// instead of cutting the value down.
TEST(XBSFormat, UnsupportedKindFailsTheSave) {
  TXBSDoc doc;
  doc.NodeNew("Big")->SetValue(int64_t{1} << 40);
  TMemoryStream ms;
  try {
    doc.SaveToStream(ms);
    FAIL();
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Unsupported variant type 14");
  }
}

TEST(XBSFormat, EmptyStringAndValuelessNodesReadBack) {
  TXBSDoc doc;
  doc.NodeNew("S")->SetAsString("");
  doc.NodeNew("N");
  TXBSDoc back;
  LoadXBS(back, SaveXBS(doc));
  // The empty string has a code of its own, which is why it comes back as a string and not as a
  // missing value.
  const TVariant& s = back.FindNode("S")->Value();
  ASSERT_TRUE(std::holds_alternative<std::string>(s));
  EXPECT_EQ(std::get<std::string>(s), "");
  TXBSNode* n = back.FindNode("N");
  EXPECT_TRUE(VarIsNull(n->Value()));
  // A node without a value is stored under the same code as Null and is read back as Null. IsEmpty
  // therefore differs between the saved document and the loaded one.
  EXPECT_FALSE(n->IsEmpty());
  EXPECT_TRUE(doc.FindNode("N")->IsEmpty());
}

TEST(XBSFormat, RoundTripOfEveryKind) {
  for (bool compress : {false, true}) {
    TXBSDoc doc("Корень");
    FillSample(doc).SetCompress(compress);
    TXBSDoc back;
    // Both passes go through the same checks, so the compressed form has to give the same tree as
    // the plain one.
    LoadXBS(back, SaveXBS(doc));
    EXPECT_EQ(back.Compress(), compress);
    EXPECT_EQ(back.Name(), "Корень");
    EXPECT_EQ(back.ReadInteger("Width"), 600);
    EXPECT_EQ(back.ReadString("Name"), "Ящик");
    EXPECT_EQ(back.ReadFloat("Depth"), 12.5);
    EXPECT_TRUE(back.ReadBool("Visible"));
    EXPECT_EQ(back.ReadDateTime("Made"), 45000.25);
    TXBSNode* sub = back.FindNode("Панель");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->ReadInteger("Small"), 7);
    uint8_t data[5] = {};
    EXPECT_TRUE(sub->ReadData("Data", data, sizeof data));
    EXPECT_EQ(data[4], 5);
    // A name that is not there is reported by the result and raises nothing.
    EXPECT_FALSE(sub->ReadData("None", data, sizeof data));
    EXPECT_EQ(TXBSNode::Compare(&doc, &back), 0);
  }
}

TEST(XBSFormat, NamesAreStoredAsAnsiText) {
  TXBSDoc doc("Ящик");
  Bytes b = SaveXBS(doc);
  Bytes ansi = Hex("DF F9 E8 EA");
  // Checks first that the conversion uses the Cyrillic code page. Without this, a failure of the
  // search below could not be told from a wrong code page.
  ASSERT_EQ(Utf8ToAnsi("Ящик"), std::string(ansi.begin(), ansi.end()));
  EXPECT_NE(std::search(b.begin(), b.end(), ansi.begin(), ansi.end()), b.end());
}

// A value equal to the default is not stored, so a reader gets it back only by passing the same
// default as the writer did.
TEST(XBSFormat, WritersSkipDefaults) {
  TXBSDoc doc;
  doc.WriteInteger("I", 0);
  doc.WriteString("S", "");
  doc.WriteBool("B", false);
  // Floats are compared with a tolerance: a difference of 1e-13 counts as equal and is skipped
  // here, while 1e-11 further down is written.
  doc.WriteFloat("F", 1.0 + 1e-13, 1.0);
  doc.WriteDateTime("D", 5.5, 5.5);
  doc.WriteInteger("I", 3, 3);
  doc.WriteString("S", "x", "x");
  doc.WriteBool("B", true, true);
  EXPECT_EQ(doc.Count(), 0);
  // For a name that was not stored, the reader returns whatever default the caller passes, here 9.
  EXPECT_EQ(doc.ReadInteger("I", 9), 9);
  EXPECT_EQ(doc.ReadString("S", "d"), "d");
  EXPECT_TRUE(doc.ReadBool("B", true));
  EXPECT_EQ(doc.ReadFloat("F", 2.5), 2.5);

  doc.WriteFloat("F", 0.0); // always written
  doc.WriteDateTime("D", 0.0);
  doc.WriteFloat("G", 1.0 + 1e-11, 1.0);
  doc.WriteString("S", "X", "x"); // case-sensitive
  EXPECT_EQ(doc.Count(), 4);
}

// The Write methods append without looking for the name, while the Overwrite methods change the
// first child of that name and add one if there is none. Reading by name also finds the first, so
// the second "N" can be reached only by index.
TEST(XBSFormat, SameNameTwiceGivesTwoChildrenAndOverwriteChangesTheFirst) {
  TXBSDoc doc;
  doc.WriteInteger("N", 1);
  doc.WriteInteger("N", 2);
  EXPECT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.ReadInteger("N"), 1);
  doc.OverwriteInteger("N", 5);
  EXPECT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.Nodes(0)->AsInteger(), 5);
  EXPECT_EQ(doc.Nodes(1)->AsInteger(), 2);
  doc.OverwriteString("T", "new");
  EXPECT_EQ(doc.Count(), 3);
  EXPECT_EQ(doc.Str("T"), "new");
  doc.SetInt("K", 4);
  EXPECT_EQ(doc.Int("K"), 4);
}

// The two names hash alike, so a lookup that trusted the hash alone would return the wrong child.
// The first assertion keeps the test meaningful: if the hash function changes, a new pair of names
// is needed.
TEST(XBSFormat, NamesWithTheSameHashAreToldApart) {
  ASSERT_EQ(XBSNameHash("Abcde"), XBSNameHash("abcdc"));
  TXBSDoc doc;
  doc.WriteInteger("Abcde", 1);
  doc.WriteInteger("abcdc", 2);
  TXBSDoc back;
  LoadXBS(back, SaveXBS(doc));
  // The same lookups run on the built tree and on the loaded one, because their name tables come
  // about in different ways.
  for (TXBSNode* d : {static_cast<TXBSNode*>(&doc), static_cast<TXBSNode*>(&back)}) {
    EXPECT_EQ(d->ReadInteger("abcdc"), 2);
    EXPECT_EQ(d->ReadInteger("Abcde"), 1);
    EXPECT_EQ(d->FindNode("abcdc"), d->Nodes(1));
    EXPECT_EQ(d->ReadInteger("abcdd", -1), -1);
    EXPECT_EQ(d->Search("abcdc"), d->Nodes(1));
  }
}

TEST(XBSFormat, NameTableOrderAndGrowth) {
  TXBSDoc doc;
  // This is a reference to the live table, so the counts read through it later reflect the names
  // added in between and the Clear at the end.
  const TXBSIdentTable& t = doc.Table();
  // A new document already has one entry, the empty name.
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(t.Capacity(), 20);
  for (const char* n : {"bb", "a", "ab", "А", "b"})
    doc.NodeNew(n);
  std::vector<std::string> names;
  for (int i = 0; i < t.Count(); ++i)
    names.push_back(t.Items(i)->Name());
  // The names come out shorter first, and by byte value within one length, whatever the order in
  // which they were added.
  EXPECT_EQ(names, (std::vector<std::string>{"", "a", "b", "\xC0", "ab", "bb"})); // "А" is 0xC0 in the table

  // A loaded table keeps the stored order; new names go where the binary
  // search puts them.
  Bytes b = Head({"Zed", "A"});
  // Index 0 gives the root the first stored name, "Zed". The stored order is deliberately not the
  // sorted one.
  NodeHead(b, 0, 0, 0);
  TXBSDoc back;
  LoadXBS(back, b);
  EXPECT_EQ(back.Name(), "Zed");
  // The capacity is that of the two stored names, so adding "B" makes the table grow as well.
  EXPECT_EQ(back.Table().Capacity(), 2);
  back.NodeNew("B");
  names.clear();
  for (int i = 0; i < back.Table().Count(); ++i)
    names.push_back(back.Table().Items(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"B", "Zed", "A"}));

  doc.Clear();
  EXPECT_EQ(doc.Table().Count(), 0); // the empty-name entry is gone too
  // This is the 22 bytes of an empty document less the four-byte length of the empty name: 5 + 4 +
  // 9 = 18.
  EXPECT_EQ(SaveXBS(doc).size(), 18u);
}

// Compression covers everything after the five head bytes, and those stay readable because the
// flag in the fifth byte tells the loader how to read the rest. Unpacked, the body must equal the
// plain one byte for byte.
TEST(XBSFormat, CompressedBodyIsOneZlibStream) {
  TXBSDoc doc("Box");
  FillSample(doc);
  Bytes plain = SaveXBS(doc);
  doc.SetCompress(true);
  Bytes packed = SaveXBS(doc);
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 5), Hex("01 00 00 FF 01"));
  Bytes body = ZDecompress(packed.data() + 5, packed.size() - 5);
  EXPECT_EQ(body, Bytes(plain.begin() + 5, plain.end()));
}

// Each load must leave the stream exactly behind its own document. The compressed one stands in
// the middle because an inflating reader tends to fetch input ahead, and any surplus it kept would
// spoil the start of the third document.
TEST(XBSFormat, DocumentsFollowEachOtherInOneStream) {
  TXBSDoc a("A"), b("B");
  a.WriteInteger("X", 1);
  b.WriteInteger("Y", 2);
  b.SetCompress(true);
  TMemoryStream ms;
  a.SaveToStream(ms);
  b.SaveToStream(ms);
  a.SaveToStream(ms);
  ms.SetPosition(0);
  TXBSDoc r;
  r.LoadFromStream(ms);
  EXPECT_EQ(r.Name(), "A");
  r.LoadFromStream(ms);
  EXPECT_EQ(r.ReadInteger("Y"), 2);
  r.LoadFromStream(ms);
  EXPECT_EQ(r.ReadInteger("X"), 1);
  EXPECT_EQ(ms.Position(), ms.Size());
}

// Assign takes over the tree and the compression flag, while the target keeps its own version and
// does not receive the password.
TEST(XBSFormat, AssignCopiesTreeAndCompressionButNotPassword) {
  TXBSDoc src("Src");
  FillSample(src).SetCompress(true);
  src.SetPassword("secret");
  TXBSDoc dst;
  dst.SetVersion(9);
  dst.Assign(src);
  EXPECT_TRUE(dst.Compress());
  EXPECT_EQ(dst.Password(), "");
  EXPECT_EQ(dst.Version(), 9);
  EXPECT_EQ(dst.Name(), "Src");
  EXPECT_EQ(TXBSNode::Compare(&src, &dst), 0);
  // The copied nodes must belong to the target document and not to the source.
  EXPECT_EQ(dst.FindNode("Панель")->Doc(), &dst);

  // A node assigned from its own child copies the child before clearing.
  TXBSNode* sub = dst.FindNode("Панель");
  // The source lies inside the node being replaced, so clearing first would destroy it. The name
  // is replaced along with the value.
  sub->Assign(*sub->Nodes(0));
  EXPECT_EQ(sub->Name(), "Small");
  EXPECT_EQ(sub->AsInteger(), 7);
  EXPECT_EQ(sub->Count(), 0);
}

TEST(XBSFormat, AssignFromAnEnclosingNodeCopiesItFirst) {
  // A node assigned from its parent (or from its whole document) gets a
  // copy of the tree as it stood, itself included once.
  TXBSDoc doc("Root");
  doc.SetCompress(true);
  TXBSNode* a = doc.NodeNew("A");
  a->WriteInteger("X", 1);
  doc.WriteInteger("B", 2);
  // Taken before the assignment, since doc itself changes when its child "A" is replaced.
  const std::string before = doc.DataString();

  // "A" becomes a copy of the whole tree and so holds a further "A" with "X" below it. Copying
  // while the target is being filled would take in the growing copy again.
  a->Assign(doc);
  EXPECT_EQ(a->Name(), "Root");
  ASSERT_EQ(a->Count(), 2);
  TXBSDoc image;
  image.SetDataString(before);
  EXPECT_EQ(TXBSNode::Compare(a, &image), 0);
  EXPECT_EQ(a->Nodes(0)->Name(), "A");
  EXPECT_EQ(a->Nodes(0)->ReadInteger("X"), 1);

  TXBSNode* deep = a->Nodes(0)->FindNode("X");
  deep->Assign(*a->Nodes(0));
  EXPECT_EQ(deep->Name(), "A");
  EXPECT_EQ(deep->ReadInteger("X"), 1);

  // A document assigned from one of its own nodes keeps its compression flag.
  doc.Assign(*doc.FindNode("B"));
  EXPECT_EQ(doc.Name(), "B");
  EXPECT_EQ(doc.AsInteger(), 2);
  EXPECT_EQ(doc.Count(), 0);
  EXPECT_TRUE(doc.Compress());
}

TEST(XBSFormat, PasswordScramblesNamesAndIsChecked) {
  TXBSDoc doc("Box");
  doc.WriteInteger("Width", 600);
  doc.SetPassword("пароль");
  Bytes b = SaveXBS(doc);
  // Flag 2 marks scrambled names, as flag 1 marks a compressed body.
  EXPECT_EQ(b[4], 2);
  const std::string width = "Width";
  EXPECT_EQ(std::search(b.begin(), b.end(), width.begin(), width.end()), b.end());

  TXBSDoc good;
  good.SetPassword("пароль");
  LoadXBS(good, b);
  EXPECT_EQ(good.ReadInteger("Width"), 600);

  TXBSDoc asked;
  int calls = 0;
  // The handler is asked during the load when no password is set, and passes its answer back
  // through SetPassword on the sender.
  asked.SetOnQueryPassword([&](TXBSDoc* sender) {
    ++calls;
    sender->SetPassword("пароль");
  });
  LoadXBS(asked, b);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asked.Name(), "Box");

  // Covers a wrong password, and an empty one with no handler to ask. Both end in a read error,
  // and the failed load leaves "-" as the password.
  for (const char* pw : {"wrong", ""}) {
    TXBSDoc bad;
    bad.SetPassword(pw);
    EXPECT_THROW(LoadXBS(bad, b), EReadError);
    EXPECT_EQ(bad.Password(), "-");
  }

  // A document without scrambled names loads plainly whatever Password says.
  TXBSDoc plain("Box");
  plain.WriteInteger("Width", 1);
  TXBSDoc withPw;
  withPw.SetPassword("пароль");
  LoadXBS(withPw, SaveXBS(plain));
  EXPECT_EQ(withPw.Name(), "Box");
  EXPECT_EQ(withPw.ReadInteger("Width"), 1);
}

// Scrambling and restoring are the same operation, provided the number and the key are the same in
// both calls.
TEST(XBSFormat, ScrambleUndoesItself) {
  std::string name = "Width";
  XBSScrambleName(name, 3, "key");
  EXPECT_NE(name, "Width");
  XBSScrambleName(name, 3, "key");
  EXPECT_EQ(name, "Width");
}

// The handler runs once a node's children are done, so "A1" comes before "A". Stopping at "A1"
// leaves "A2" and "B" unread, yet the enclosing nodes "A" and the root are still reported and keep
// what was loaded so far.
TEST(XBSFormat, NodeLoadedHandlerCanStopTheRead) {
  TXBSDoc doc;
  TXBSNode* a = doc.NodeNew("A");
  a->WriteInteger("A1", 1);
  a->WriteInteger("A2", 2);
  doc.WriteInteger("B", 3);
  TXBSDoc back;
  std::vector<std::string> seen;
  back.SetOnNodeLoaded([&](TXBSNode* n, bool& stop) {
    seen.push_back(n->Name());
    if (n->Name() == "A1") stop = true;
  });
  LoadXBS(back, SaveXBS(doc));
  EXPECT_EQ(seen, (std::vector<std::string>{"A1", "A", ""}));
  EXPECT_EQ(back.Count(), 1);
  EXPECT_EQ(back.Nodes(0)->Count(), 1);
}

// Tries each proper prefix, from no bytes to all but the last. In the compressed form this
// includes cuts inside the closing checksum, so a loader that stopped after the last node without
// finishing the zlib stream would fail here.
TEST(XBSFormat, TruncationAtEveryOffsetRaisesReadError) {
  for (bool compress : {false, true}) {
    TXBSDoc doc("Box");
    FillSample(doc).SetCompress(compress);
    Bytes b = SaveXBS(doc);
    for (size_t cut = 0; cut < b.size(); ++cut) {
      TXBSDoc r;
      Bytes part(b.begin(), b.begin() + cut);
      EXPECT_THROW(LoadXBS(r, part), EReadError) << "cut at " << cut << (compress ? " compressed" : "");
    }
  }
}

TEST(XBSFormat, CorruptZlibBodyRaisesReadError) {
  TXBSDoc doc("Box");
  FillSample(doc).SetCompress(true);
  Bytes b = SaveXBS(doc);
  Bytes bad = b;
  // Starting at 7 leaves the five head bytes and the two-byte zlib header intact, so the error has
  // to come from the compressed data.
  for (size_t i = 7; i < bad.size(); ++i)
    bad[i] ^= 0x5A;
  TXBSDoc r;
  EXPECT_THROW(LoadXBS(r, bad), EReadError);
  bad = b;
  // The data still unpacks correctly here. Only the checksum at the end of the stream disagrees,
  // so the loader must read as far as that to notice.
  bad.back() ^= 1; // check sum
  EXPECT_THROW(LoadXBS(r, bad), EReadError);
}

TEST(XBSFormat, CorruptRecordsRaiseReadError) {
  struct Case {
    const char* what;
    Bytes data;
  };
  std::vector<Case> cases;
  {
    Bytes b = Head({""});
    NodeHead(b, 5, 0, 0); // name index beyond the table
    cases.push_back({"name index", b});
  }
  {
    Bytes b = Head({""});
    // A name index of -1 is valid, which leaves the child count as the one wrong field.
    NodeHead(b, -1, -1, 0);
    cases.push_back({"negative child count", b});
  }
  {
    Bytes b = Head({""});
    // Code 7 is binary data, whose payload starts with a signed size.
    NodeHead(b, -1, 0, 7);
    Append(b, int32_t{-5});
    cases.push_back({"negative data size", b});
  }
  {
    Bytes b = {0x01, 0x00, 0x00, 0xFF, 0x00};
    Append(b, int32_t{-1});
    cases.push_back({"negative table size", b});
  }
  {
    // Every node has one child: deeper than any real document.
    Bytes b = Head({""});
    for (int i = 0; i < 100000; ++i)
      NodeHead(b, -1, 1, 0);
    // The last node has no children, so the image is complete and nothing but its depth can be
    // refused. The loader must raise before the nesting exhausts the stack.
    NodeHead(b, -1, 0, 0);
    cases.push_back({"nesting", b});
  }
  for (const auto& c : cases) {
    TXBSDoc r;
    EXPECT_THROW(LoadXBS(r, c.data), EReadError) << c.what;
  }
}

// Each image claims 0x7FFFFFFF items but has only a few bytes behind the claim. Codes 0, 6 and 7
// put the number into the child count, the string length and the data size. The last two images
// put it into the name count and the length of a name.
TEST(XBSFormat, HugeCountsRaiseWithoutAllocating) {
  auto withCount = [](uint8_t code) {
    Bytes b = Head({""});
    NodeHead(b, -1, code == 0 ? 0x7FFFFFFF : 0, code);
    if (code != 0) Append(b, int32_t{0x7FFFFFFF});
    Append(b, uint64_t{0});
    return b;
  };
  std::vector<Bytes> cases = {withCount(0), withCount(6), withCount(7)};
  {
    Bytes b = {0x01, 0x00, 0x00, 0xFF, 0x00};
    Append(b, int32_t{0x7FFFFFFF});
    cases.push_back(b);
    b = Head({});
    // Keeps just the five head bytes, so that a table with one name of huge length can follow.
    b.resize(5);
    Append(b, int32_t{1});
    Append(b, int32_t{0x7FFFFFFF});
    cases.push_back(b);
  }
  for (bool compress : {false, true}) {
    for (const Bytes& plain : cases) {
      Bytes b = plain;
      if (compress) {
        // Only the part after the head is packed, and the flag byte is set to match. Here the
        // loader cannot judge a count by the bytes left in the stream.
        Bytes z = ZCompress(plain.data() + 5, plain.size() - 5);
        b.resize(5);
        b[4] = 1;
        b.insert(b.end(), z.begin(), z.end());
      }
      TXBSDoc r;
      // Created after the image is ready, so that building it is not measured. The limit below is
      // 4 MiB, far under the 2 GiB that the counts claim.
      alloc_probe::TProbe probe;
      EXPECT_THROW(LoadXBS(r, b), EReadError);
      EXPECT_LT(probe.Largest(), 4u << 20);
    }
  }
}

TEST(XBSFormat, DataAccessAndDataStream) {
  TXBSDoc doc;
  TXBSNode* n = doc.NodeNew("D");
  n->SetAsInteger(5);
  const char text[] = "abc";
  n->SetData(text, 3);
  // Setting data removes the value, which was 5 until now.
  EXPECT_TRUE(VarIsEmpty(n->Value()));
  EXPECT_EQ(n->DataSize(), 3);
  char buf[4] = {};
  EXPECT_THROW(n->GetData(buf, 4), EReadError);
  try {
    n->GetData(buf, 2);
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Invalid data size");
  }
  n->SetAsInteger(1); // the As setters keep the data
  EXPECT_EQ(n->DataSize(), 3);
  n->SetValue(int32_t{2}); // Value clears it
  EXPECT_EQ(n->DataSize(), 0);

  // Gives the node a value again, so that the check below can show that opening the data stream
  // clears it.
  n->SetAsInteger(9);
  {
    auto s = n->GetDataStream();
    EXPECT_TRUE(VarIsEmpty(n->Value()));
    std::vector<uint8_t> block(10000, 7);
    s->WriteBuffer(block.data(), static_cast<int64_t>(block.size()));
    // While the stream is open, DataSize gives the allocated size: 10000 rounded up to 2 * 8192.
    // The true length comes from the stream's own Size, so DataSize should be read after the
    // stream is gone, which is why the streams live in inner blocks.
    EXPECT_EQ(n->DataSize(), 16384); // capacity in steps of 8192
    EXPECT_EQ(s->Size(), 10000);
    s->SetPosition(0);
    EXPECT_EQ(s->ReadUInt8(), 7);
  }
  EXPECT_EQ(n->DataSize(), 10000); // trimmed when the stream is freed
  {
    auto s = n->GetDataStream();
    // A second stream opens on the existing bytes and does not start empty. SetSize then cuts them
    // down to four.
    s->SetPosition(9998);
    EXPECT_EQ(s->ReadUInt8(), 7);
    s->SetSize(4);
  }
  EXPECT_EQ(n->DataSize(), 4);

  // Loading replaces the root's binary data too.
  TXBSDoc plain;
  const Bytes image = SaveXBS(plain);
  plain.SetData(text, 3);
  LoadXBS(plain, image);
  EXPECT_EQ(plain.DataSize(), 0);
  EXPECT_EQ(SaveXBS(plain), image);
}

// Compare weighs the values, then the children and their data. Differing integers give -1 or 1,
// but differing child counts give the difference itself, so 3 against 1 gives 2 and callers should
// test the sign.
TEST(XBSFormat, CompareValuesCountsAndData) {
  auto make = [](int v, int children, Bytes data) {
    auto d = std::make_unique<TXBSDoc>();
    d->SetAsInteger(v);
    for (int i = 0; i < children; ++i)
      d->NodeNew("C")->SetAsInteger(i);
    if (!data.empty()) d->NodeNew("B")->SetData(data.data(), static_cast<int64_t>(data.size()));
    return d;
  };
  // The temporary documents live until the end of the full expression, so the raw pointers remain
  // valid during the call.
  EXPECT_EQ(TXBSNode::Compare(make(1, 2, {}).get(), make(1, 2, {}).get()), 0);
  EXPECT_EQ(TXBSNode::Compare(make(1, 2, {}).get(), make(2, 2, {}).get()), -1);
  EXPECT_EQ(TXBSNode::Compare(make(3, 2, {}).get(), make(2, 2, {}).get()), 1);
  EXPECT_EQ(TXBSNode::Compare(make(1, 3, {}).get(), make(1, 1, {}).get()), 2);
  EXPECT_EQ(TXBSNode::Compare(make(1, 1, {1, 2, 3}).get(), make(1, 1, {1, 2}).get()), 1);
  EXPECT_EQ(TXBSNode::Compare(make(1, 1, {1, 2, 3}).get(), make(1, 1, {1, 2, 3}).get()), 0);
  // Data of the same size but other contents differ.
  EXPECT_NE(TXBSNode::Compare(make(1, 1, {1, 2, 3}).get(), make(1, 1, {1, 9, 3}).get()), 0);

  TXBSDoc a, b;
  a.SetAsString("x");
  // A string against no value gives -2, a result apart from the ordering of like values.
  EXPECT_EQ(TXBSNode::Compare(&a, &b), -2);
  b.SetAsString("x");
  EXPECT_EQ(TXBSNode::Compare(&a, &b), 0);
}

TEST(XBSFormat, WriteAsXml) {
  TXBSDoc doc("Root");
  doc.WriteInteger("W", 600);
  TXBSNode* d = doc.NodeNew("Data");
  // 40 bytes make 80 hex digits. A line holds 76 of them, or 38 bytes, which leaves "ABAB" for the
  // second line. Data lines are not indented, unlike values.
  Bytes data(40, 0xAB);
  d->SetData(data.data(), 40);
  doc.NodeNew("Null")->SetValue(TVarNull());
  std::vector<std::string> xml;
  doc.WriteAsXml(xml, "", 0);
  std::vector<std::string> expected = {"<Root>", "  <W>",     "    600",  "  </W>", "  <Data>",  std::string(76, 'A'),
                                       "ABAB",   "  </Data>", "  <Null>", "    ",   "  </Null>", "</Root>"};
  // Turns the 76 letters "A" into 38 pairs "AB" by changing each odd position.
  for (size_t i = 0; i < 38; ++i)
    expected[5][2 * i + 1] = 'B';
  EXPECT_EQ(xml, expected);

  std::vector<std::string> limited = {"a", "b"};
  // The limit is compared with the size of the list, which already holds two lines, so nothing is
  // added. In the call above, 0 means no limit.
  doc.WriteAsXml(limited, "", 1);
  EXPECT_EQ(limited.size(), 2u);
}

TEST(XBSFormat, SearchAndSearchPath) {
  TXBSDoc doc;
  TXBSNode* a = doc.NodeNew("A");
  TXBSNode* b = a->NodeNew("B");
  TXBSNode* c = b->NodeNew("C");
  TXBSNode* c2 = doc.NodeNew("C");
  // Search goes depth first through the whole subtree, while SearchPath matches one level of
  // children for each part of the path. The same name "C" therefore finds different nodes.
  EXPECT_EQ(doc.Search("C"), c); // a child's subtree before later siblings
  EXPECT_EQ(doc.SearchPath("A/B/C"), c);
  EXPECT_EQ(doc.SearchPath("C"), c2);
  EXPECT_EQ(doc.SearchPath("A/X/C"), nullptr);
  EXPECT_EQ(doc.FindOrCreate("A"), a);
  EXPECT_EQ(doc.Count(), 2);
  doc.FindOrCreate("New");
  EXPECT_EQ(doc.Count(), 3);
  // The pointers a, b and c must not be used after this, as the subtree goes with its node. The
  // later siblings move down by one index.
  a->Delete();
  EXPECT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.Nodes(0), c2);
  EXPECT_THROW(doc.Nodes(5), EListError);
}

TEST(XBSFormat, StringsAndConversions) {
  TXBSDoc doc;
  // Each string becomes an unnamed child, in order, and LoadStrings collects them the same way.
  doc.SaveStrings({"one", "два"});
  std::vector<std::string> back;
  doc.LoadStrings(back);
  EXPECT_EQ(back, (std::vector<std::string>{"one", "два"}));
  EXPECT_EQ(doc.Nodes(0)->Name(), "");

  doc.WriteString("Num", "12");
  doc.WriteFloat("F", 2.5);
  doc.WriteBool("B", true);
  EXPECT_EQ(doc.ReadInteger("Num"), 12);
  EXPECT_EQ(doc.ReadString("F"), "2.5");
  EXPECT_EQ(doc.ReadString("B"), "True");
  EXPECT_EQ(doc.ReadInteger("F"), 2); // half to even
  doc.WriteString("Bad", "abc");
  // The default covers a missing name only. Text that is present but is not a number raises.
  EXPECT_THROW(doc.ReadInteger("Bad"), EConvertError);
}

TEST(XBSFormat, DataStringAndFiles) {
  TXBSDoc doc("Box");
  FillSample(doc);
  std::string s = doc.DataString();
  Bytes b = SaveXBS(doc);
  EXPECT_EQ(Bytes(s.begin(), s.end()), b);
  TXBSDoc copy;
  copy.SetDataString(s);
  EXPECT_EQ(copy.DataString(), s);

  // A node's DataString is a stand-alone document of its subtree.
  TXBSNode* sub = doc.FindNode("Панель");
  TXBSDoc subDoc;
  subDoc.SetDataString(sub->DataString());
  EXPECT_EQ(subDoc.Name(), "Панель");
  EXPECT_EQ(subDoc.ReadInteger("Small"), 7);
  TXBSNode* target = copy.NodeNew("T");
  // The target takes over the name stored in the data, so it is no longer called "T".
  target->SetDataString(sub->DataString());
  EXPECT_EQ(target->Name(), "Панель");

  // The directory must exist before SaveToFile can create a file in it.
  std::filesystem::create_directories(ORV_TEST_OUTPUT_DIR);
  const std::string file = std::string(ORV_TEST_OUTPUT_DIR) + "/xbs_file.xbs";
  doc.SaveToFile(file);
  TXBSDoc fromFile;
  fromFile.LoadFromFile(file);
  EXPECT_EQ(fromFile.DataString(), s);
  EXPECT_THROW(fromFile.LoadFromFile(file + ".missing"), EFOpenError);
}

// The empty string is left out because it has its own code. The long texts lie around one length
// in UTF-8 bytes: 8188 + 2 and 8187 + 3 make 8190, while 8189 + 2 makes 8191 and 8189 + 3 makes
// 8192.
TEST(XBSFormat, StringsOfEveryRangeAreStoredAsUtf16) {
  const std::string texts[] = {
      "plain", "Ящик 16 мм", "ß and é", "€ 5", "𝄞 clef", std::string(70000, 'x') + "Ж", "bad \xC0\xAF utf8",
      // Short texts are encoded in one pass, longer ones counted first; a
      // character that needs the general conversion may come last in both.
      std::string(8190, 'y'), std::string(8188, 'y') + "Ж", std::string(8187, 'y') + "€", std::string(8191, 'y'),
      std::string(8189, 'y') + "Ж", std::string(8189, 'y') + "€", "Ящик€"};
  for (const std::string& t : texts) {
    auto [code, rest] = CodeOf(t);
    EXPECT_EQ(code, xvString);
    std::u16string u = Utf8ToUtf16(t);
    Bytes expected;
    // The stored length counts UTF-16 units, not characters or bytes. "𝄞 clef" counts 7, because
    // its first character takes a surrogate pair.
    Append(expected, static_cast<int32_t>(u.size()));
    const auto* p = reinterpret_cast<const uint8_t*>(u.data());
    expected.insert(expected.end(), p, p + 2 * u.size());
    EXPECT_EQ(rest, expected) << t.substr(0, 20);

    TXBSDoc doc;
    doc.WriteString("S", t);
    TXBSDoc back;
    LoadXBS(back, SaveXBS(doc));
    // Compared with the text converted there and back, not with the original, because the invalid
    // bytes C0 AF cannot survive the conversion.
    EXPECT_EQ(back.ReadString("S"), Utf16ToUtf8(u));
  }
}

TEST(XBSFormat, AShortStringEndingExactlyAtTheWritersBufferIsWhole) {
  // A value of 64 KiB goes to the stream past the writer's buffer, which is
  // empty after it; then "Pad" (head, count and m bytes) and the head of "S"
  // fill the buffer up to m + 22 bytes. A string of 100 bytes is given room
  // for 4 + 200: for m = 65310 it ends exactly at the buffer's end, one less
  // leaves a byte over, one more makes the writer flush first.
  const std::vector<uint8_t> big(64 * 1024, 0x5A);
  // Also 100 bytes in UTF-8 but only 50 units in UTF-16, so it is given the same room as the Latin
  // text and uses about half of it.
  std::string cyrillic;
  for (int i = 0; i < 50; ++i)
    cyrillic += "Ж";
  for (const std::string& text : {std::string(100, 'a'), cyrillic}) {
    // At 65310 the sum is 65310 + 22 + 204 = 65536, the full 64 KiB. The range covers three sizes
    // on either side.
    for (size_t m = 65307; m <= 65313; ++m) {
      SCOPED_TRACE(m);
      const std::vector<uint8_t> pad(m, 0x33);
      TXBSDoc doc;
      doc.WriteData("Big", big.data(), static_cast<int64_t>(big.size()));
      doc.WriteData("Pad", pad.data(), static_cast<int64_t>(pad.size()));
      doc.WriteString("S", text);
      const Bytes image = SaveXBS(doc);
      const std::u16string u = Utf8ToUtf16(text);
      Bytes expected;
      Append(expected, static_cast<int32_t>(u.size()));
      const auto* p = reinterpret_cast<const uint8_t*>(u.data());
      expected.insert(expected.end(), p, p + 2 * u.size());
      ASSERT_GE(image.size(), expected.size());
      // "S" is the last record and its string is the last thing in it, so the end of the image
      // must be exactly the expected count and units.
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image.end() - static_cast<ptrdiff_t>(expected.size())));
      TXBSDoc back;
      LoadXBS(back, image);
      EXPECT_EQ(back.ReadString("S"), text);
      // Checks that the record before the string was not damaged when the buffer filled up or was
      // flushed.
      EXPECT_EQ(back.FindNode("Pad")->DataSize(), static_cast<int64_t>(m));
    }
  }
}
