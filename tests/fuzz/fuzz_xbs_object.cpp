// Reads the properties of a parameter object from arbitrary bytes loaded as
// an XBS document. A read either fails with the conversion error or sets
// the properties; whatever the object then holds saves into a document
// (no value kind is refused) and reads back to the same image.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "formats/XBSObject.h"

namespace {

enum TFuzzKind { fkOne, fkTwo, fkThree };

class TFuzzPart : public orv::TXBSClass<TFuzzPart> {
public:
  TFuzzPart() { TFuzzPart::SetDefaults(); }
  double Length = 0;
  std::string Note;
  void SetDefaults() override {
    Length = 1;
    Note = "part";
  }

protected:
  void DeclareProperties(orv::TXmlProperties& l) const override {
    l.Field<TFuzzPart>("Length", &TFuzzPart::Length, 1.0);
    l.Field<TFuzzPart>("Note", &TFuzzPart::Note, "part");
  }
};

class TFuzzPlain : public orv::TXmlClass<TFuzzPlain> {
public:
  int32_t Count = 0;
  bool Flag = false;

protected:
  void DeclareProperties(orv::TXmlProperties& l) const override {
    l.Field<TFuzzPlain>("Count", &TFuzzPlain::Count);
    l.Field<TFuzzPlain>("Flag", &TFuzzPlain::Flag);
  }
};

class TFuzzObject : public orv::TXBSClass<TFuzzObject> {
public:
  TFuzzObject() : Part(std::make_unique<TFuzzPart>()), Plain(std::make_unique<TFuzzPlain>()) {}
  int32_t Width = 600;
  bool Glued = true;
  TFuzzKind Kind = fkTwo;
  std::string Name;
  double Made = 0;
  float Ratio = 0.5f;
  char Mark = 'a';
  char16_t Letter = u'Я';
  int64_t Serial = 0;
  std::unique_ptr<TFuzzPart> Part;
  std::unique_ptr<TFuzzPlain> Plain;

protected:
  void DeclareProperties(orv::TXmlProperties& l) const override {
    l.Field<TFuzzObject>("Width", &TFuzzObject::Width, 600);
    l.Field<TFuzzObject>("Glued", &TFuzzObject::Glued, true);
    l.Enumeration<TFuzzObject>("Kind", &TFuzzObject::Kind, {"fkOne", "fkTwo", "fkThree"}, fkTwo);
    l.Field<TFuzzObject>("Name", &TFuzzObject::Name);
    l.DateTime<TFuzzObject>("Made", &TFuzzObject::Made);
    l.Field<TFuzzObject>("Ratio", &TFuzzObject::Ratio, 0.5f);
    l.Field<TFuzzObject>("Mark", &TFuzzObject::Mark, 'a');
    l.Field<TFuzzObject>("Letter", &TFuzzObject::Letter, u'Я');
    l.Field<TFuzzObject>("Serial", &TFuzzObject::Serial);
    l.Object<TFuzzObject>("Part", &TFuzzObject::Part);
    l.Object<TFuzzObject>("Plain", &TFuzzObject::Plain);
    l.Other<TFuzzObject>("Tags");
  }
};

std::string Image(const TFuzzObject& obj) {
  orv::TXBSDoc doc;
  doc.WriteObject("Object", obj);
  return doc.DataString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orv::TReadOnlyMemoryStream in(data, size);
  orv::TXBSDoc doc;
  try {
    doc.LoadFromStream(in);
  } catch (const orv::EReadError&) {
    return 0;
  }
  TFuzzObject obj;
  try {
    // From the root and from its child "Object" (as WriteObject leaves it).
    obj.LoadFrom(&doc);
    doc.ReadObject("Object", obj);
  } catch (const orv::EConvertError&) {
    // a value of another kind, or an enumeration name that is none of its
    // elements; the properties read before it keep their values
  }
  const std::string image = Image(obj);
  orv::TXBSDoc saved;
  saved.SetDataString(image);
  TFuzzObject back;
  saved.ReadObject("Object", back);
  if (Image(back) != image) std::abort();
  // The same through the object's own bytes.
  TFuzzObject again;
  again.SetAsString(obj.AsString());
  if (Image(again) != image) std::abort();
  return 0;
}
