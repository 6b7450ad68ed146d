#include <gtest/gtest.h>

#include <climits>
#include <typeinfo>

#include "formats/XBSObject.h"

using namespace orv;

namespace {

enum TKind { kdDrawer, kdShelf, kdTray };

// An owned part with a SaveTo of its own: the extra child shows that its
// own SaveTo and LoadFrom are used, not the property rules.
class TGuide : public TXBSClass<TGuide> {
public:
  TGuide() { TGuide::SetDefaults(); }
  double Length = 0;
  std::string Note;
  void SetDefaults() override {
    Length = 450;
    Note.clear();
  }
  void SaveTo(TXBSNode* node) const override {
    TXBSObject::SaveTo(node);
    node->WriteString("Extra", Note + "!");
  }
  void LoadFrom(const TXBSNode* node) override {
    TXBSObject::LoadFrom(node);
    if (node && node->FindNode("Extra")) Note = node->ReadString("Extra");
  }
  using TXBSObject::LoadFrom;
  using TXBSObject::SaveTo;

protected:
  void DeclareProperties(TXmlProperties& l) const override {
    TXBSObject::DeclareProperties(l);
    l.Field<TGuide>("Length", &TGuide::Length, 450.0);
  }
};

// A part that is no XBS object: stored by its properties.
class TPlain : public TXmlClass<TPlain> {
public:
  int32_t Holes = 3;

protected:
  void DeclareProperties(TXmlProperties& l) const override { l.Field<TPlain>("Holes", &TPlain::Holes, 3); }
};

class TBox : public TXBSClass<TBox> {
public:
  TBox() : Guide(std::make_unique<TGuide>()), Plain(std::make_unique<TPlain>()) { TBox::SetDefaults(); }
  int32_t Width = 0;
  bool Glued = false;
  TKind Kind = kdDrawer;
  std::string Name;
  double Made = 0;
  char16_t Letter = 0;
  char Mark = 0;
  int64_t Serial = 0;
  std::unique_ptr<TGuide> Guide;
  std::unique_ptr<TPlain> Plain;
  std::unique_ptr<TGuide> None; // holds no object
  void SetDefaults() override {
    Width = 600;
    Glued = true;
    Kind = kdShelf;
    Name = "Ящик";
    Made = 0;
    Letter = u'Я';
    Mark = 'x';
    Serial = 0;
  }

protected:
  void DeclareProperties(TXmlProperties& l) const override {
    TXBSObject::DeclareProperties(l);
    l.Field<TBox>("Width", &TBox::Width, 600);
    l.Field<TBox>("Glued", &TBox::Glued, true);
    l.Enumeration<TBox>("Kind", &TBox::Kind, {"kdDrawer", "kdShelf", "kdTray"}, kdShelf);
    l.Field<TBox>("Name", &TBox::Name);
    l.DateTime<TBox>("Made", &TBox::Made);
    l.Field<TBox>("Letter", &TBox::Letter);
    l.Field<TBox>("Mark", &TBox::Mark);
    l.Field<TBox>("Serial", &TBox::Serial);
    l.Object<TBox>("Guide", &TBox::Guide);
    l.Object<TBox>("Plain", &TBox::Plain);
    l.Object<TBox>("None", &TBox::None);
    l.Other<TBox>("Tags");
  }
};

class TDeepBox : public TXBSClass<TDeepBox, TBox> {
public:
  int32_t Depth = 500;

protected:
  void DeclareProperties(TXmlProperties& l) const override {
    TBox::DeclareProperties(l);
    l.Field<TDeepBox>("Depth", &TDeepBox::Depth, 500);
  }
};

void Fill(TBox& b) {
  b.Width = -1234567;
  b.Glued = false;
  b.Kind = kdTray;
  b.Name = "Тумба";
  b.Made = 45356.75;
  b.Letter = u'Ж';
  b.Mark = static_cast<char>(0xE9);
  b.Serial = (int64_t(1) << 40) + 1;
  b.Guide->Length = 500.5;
  b.Guide->Note = "левая";
  b.Plain->Holes = 8;
}

void ExpectFilled(const TBox& b) {
  EXPECT_EQ(b.Width, -1234567);
  EXPECT_FALSE(b.Glued);
  EXPECT_EQ(b.Kind, kdTray);
  EXPECT_EQ(b.Name, "Тумба");
  EXPECT_DOUBLE_EQ(b.Made, 45356.75);
  EXPECT_EQ(b.Letter, u'Ж');
  EXPECT_EQ(b.Mark, static_cast<char>(0xE9));
  EXPECT_EQ(b.Serial, (int64_t(1) << 40) + 1);
  EXPECT_DOUBLE_EQ(b.Guide->Length, 500.5);
  EXPECT_EQ(b.Guide->Note, "левая!");
  EXPECT_EQ(b.Plain->Holes, 8);
}

// The document through its bytes.
void Reload(TXBSDoc& doc) {
  TMemoryStream ms;
  doc.SaveToStream(ms);
  ms.SetPosition(0);
  doc.LoadFromStream(ms);
}

} // namespace

TEST(XBSObject, WriteObjectGivesOneChildPerPropertyNamedAfterIt) {
  TBox box;
  Fill(box);
  TXBSDoc doc;
  doc.WriteObject("Box", box);
  TXBSNode* n = doc.FindNode("Box");
  ASSERT_NE(n, nullptr);
  std::vector<std::string> names;
  for (int32_t i = 0; i < n->Count(); ++i)
    names.push_back(n->Nodes(i)->Name());
  // The property holding no object has no child.
  EXPECT_EQ(names, (std::vector<std::string>{"Width", "Glued", "Kind", "Name", "Made", "Letter", "Mark", "Serial",
                                             "Guide", "Plain", "Tags"}));
  EXPECT_EQ(VarType(n->FindNode("Width")->Value()), varInteger);
  EXPECT_EQ(n->FindNode("Glued")->Value(), TVariant(false));
  // The enumeration by its element's name, not its ordinal.
  EXPECT_EQ(n->FindNode("Kind")->Value(), TVariant(std::string("kdTray")));
  EXPECT_EQ(n->FindNode("Name")->Value(), TVariant(std::string("Тумба")));
  EXPECT_EQ(VarType(n->FindNode("Made")->Value()), varDate);
  // Characters as 32-bit ordinals, 64-bit integers as their decimal text.
  EXPECT_EQ(n->FindNode("Letter")->Value(), TVariant(int32_t(0x416)));
  EXPECT_EQ(n->FindNode("Mark")->Value(), TVariant(int32_t(-23)));
  EXPECT_EQ(n->FindNode("Serial")->Value(), TVariant(std::string("1099511627777")));
  // The owned XBS object saved itself (its extra child), the plain one by
  // its properties; the other kind is a child without a value.
  EXPECT_EQ(n->FindNode("Guide")->ReadString("Extra"), "левая!");
  EXPECT_DOUBLE_EQ(n->FindNode("Guide")->ReadFloat("Length"), 500.5);
  EXPECT_EQ(n->FindNode("Plain")->ReadInteger("Holes"), 8);
  EXPECT_TRUE(n->FindNode("Tags")->IsEmpty());

  // The document saves (no 64-bit value is left in it) and reads back.
  Reload(doc);
  TBox back;
  TGuide* guide = back.Guide.get();
  doc.ReadObject("Box", back);
  ExpectFilled(back);
  EXPECT_EQ(back.Guide.get(), guide) << "owned objects are loaded in place";
}

TEST(XBSObject, OrdinalsSurviveTheDocumentAtTheirLimits) {
  for (int64_t serial : {int64_t(0), int64_t(INT32_MAX), int64_t(INT32_MAX) + 1, int64_t(INT32_MIN),
                         int64_t(INT32_MIN) - 1, INT64_MAX, INT64_MIN}) {
    for (char16_t letter : {char16_t(0), u'A', char16_t(0xFFFF)}) {
      TBox box;
      box.Serial = serial;
      box.Letter = letter;
      TXBSDoc doc;
      doc.WriteObject("B", box);
      const TXBSNode* stored = doc.FindNode("B")->FindNode("Serial");
      ASSERT_NE(stored, nullptr);
      EXPECT_EQ(stored->Value(), TVariant(std::to_string(serial))) << "even a small 64-bit value is text";
      Reload(doc);
      TBox back;
      doc.ReadObject("B", back);
      EXPECT_EQ(back.Serial, serial);
      EXPECT_EQ(back.Letter, letter);
    }
  }
}

TEST(XBSObject, ReadingFromANodeWithoutChildrenGivesTheDefaults) {
  TBox box;
  Fill(box);
  TXBSDoc doc;
  doc.NodeNew("Box");
  doc.ReadObject("Box", box);
  EXPECT_EQ(box.Width, 600);
  EXPECT_TRUE(box.Glued);
  EXPECT_EQ(box.Kind, kdShelf);
  EXPECT_EQ(box.Name, "Ящик");
  EXPECT_EQ(box.Letter, u'Я');
  EXPECT_EQ(box.Serial, 0);
  // The owned XBS object gets its own defaults; the plain object is no XBS
  // object and keeps what it held.
  EXPECT_DOUBLE_EQ(box.Guide->Length, 450);
  EXPECT_EQ(box.Plain->Holes, 8);
  // A missing node gives the defaults as well.
  Fill(box);
  doc.ReadObject("Missing", box);
  EXPECT_EQ(box.Width, 600);
  EXPECT_EQ(box.Kind, kdShelf);
}

TEST(XBSObject, ValuesThatDoNotConvertFailAfterTheEarlierProperties) {
  {
    TXBSDoc doc;
    TXBSNode* n = doc.NodeNew("Box");
    n->SetInt("Width", 10);
    n->SetStr("Kind", "kdCupboard");
    n->SetStr("Name", "не дошло");
    TBox box;
    EXPECT_THROW(doc.ReadObject("Box", box), EConvertError);
    EXPECT_EQ(box.Width, 10);
    EXPECT_EQ(box.Name, "Ящик");
  }
  {
    TXBSDoc doc;
    TXBSNode* n = doc.NodeNew("Box");
    n->SetStr("Width", "шесть");
    TBox box;
    EXPECT_THROW(doc.ReadObject("Box", box), EConvertError);
  }
  {
    // A 64-bit text that is no whole number.
    TXBSDoc doc;
    doc.NodeNew("Box")->SetStr("Serial", "12x");
    TBox box;
    EXPECT_THROW(doc.ReadObject("Box", box), EConvertError);
  }
  {
    // Values of other kinds convert as variants do.
    TXBSDoc doc;
    TXBSNode* n = doc.NodeNew("Box");
    n->SetStr("Width", "42");
    n->SetStr("Glued", "False");
    n->SetInt("Name", 7);
    n->SetInt("Serial", 9);
    TBox box;
    doc.ReadObject("Box", box);
    EXPECT_EQ(box.Width, 42);
    EXPECT_FALSE(box.Glued);
    EXPECT_EQ(box.Name, "7");
    EXPECT_EQ(box.Serial, 9);
  }
}

TEST(XBSObject, AssignAndCloneCopyEveryPropertyAndKeepTheClass) {
  TDeepBox deep;
  Fill(deep);
  deep.Depth = 320;
  std::unique_ptr<TXBSObject> c = deep.Clone();
  ASSERT_EQ(typeid(*c), typeid(TDeepBox));
  auto& copy = static_cast<TDeepBox&>(*c);
  ExpectFilled(copy);
  EXPECT_EQ(copy.Depth, 320);
  EXPECT_NE(copy.Guide.get(), deep.Guide.get());
  std::unique_ptr<TDeepBox> typed = deep.CloneAs();
  EXPECT_EQ(typed->Depth, 320);

  TBox target;
  target.Assign(deep);
  ExpectFilled(target);
}

TEST(XBSObject, AsStringIsTheDocumentsBytes) {
  TBox box;
  Fill(box);
  const std::string bytes = box.AsString();
  ASSERT_GE(bytes.size(), 5u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\x00\x00\xFF", 4));
  TXBSDoc doc;
  doc.SetDataString(bytes);
  EXPECT_EQ(doc.ReadInteger("Width"), -1234567);

  TBox back;
  back.SetAsString(bytes);
  ExpectFilled(back);
  // Bytes that are no document leave the object as it was.
  EXPECT_THROW(back.SetAsString("no document"), EReadError);
  ExpectFilled(back);
}
