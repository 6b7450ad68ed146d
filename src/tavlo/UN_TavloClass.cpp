/*
 * Computes label values from grid cells, fixed texts and composites of both. TParamList owns the
 * parameters and gives each a pointer back to itself, through which data parameters read cells and
 * composites look up their components by name at the moment a value is asked for. Compose fits
 * each component with FitToLength and uses the list's FComposing stack to break reference cycles.
 * That stack is shared by all composites of a list, so values must be composed on one thread at a
 * time. Composites have two XML forms: one stores the characters themselves, the other their
 * decimal codes.
 */
#include "tavlo/UN_TavloClass.h"

#include <algorithm>

#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "tavlo/TavloText.h"

namespace orv::tavlo {

namespace {

// The Latin text of a capital Cyrillic letter, from А (U+0410) to Я
// (U+042F); Ё (U+0401) apart.
const char* const LatinOfCapital[32] = {"A", "B",  "V",  "G",   "D", "E", "G", "Z", "I",  "J", "K",
                                        "L", "M",  "N",  "O",   "P", "R", "S", "T", "U",  "F", "H",
                                        "C", "CH", "SH", "SCH", "",  "I", "",  "E", "JU", "JA"};

// The characters Windows forbids in file names; Compose turns them into "_" on request.
const std::u16string BadChars = u"\"*/:<>?\\|";

std::string CharText(char32_t c) {
  std::u16string u;
  // Beyond U+FFFF a character needs a surrogate pair: U+1F600 becomes D83D DE00.
  if (c >= 0x10000) {
    c -= 0x10000;
    u.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    u.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    u.push_back(static_cast<char16_t>(c));
  }
  return Utf16ToUtf8(u);
}

std::u16string CharText16(char32_t c) {
  return Utf8ToUtf16(CharText(c));
}

} // namespace

std::string Transliterate(const std::string& text) {
  const std::u16string s = Utf8ToUtf16(text);
  std::string out;
  out.reserve(text.size());
  std::u16string plain;
  // Other characters are collected and converted as a run, so the two halves of a surrogate pair
  // reach Utf16ToUtf8 together. The run must be written out before Latin text is added, or the
  // order of the characters would change.
  auto flush = [&] {
    if (!plain.empty()) out += Utf16ToUtf8(plain);
    plain.clear();
  };
  for (char16_t c : s) {
    const char* latin = nullptr;
    bool lower = false;
    if (c >= 0x0410 && c <= 0x042F) {
      latin = LatinOfCapital[c - 0x0410];
    } else if (c >= 0x0430 && c <= 0x044F) {
      latin = LatinOfCapital[c - 0x0430];
      lower = true;
    } else if (c == 0x0401) {
      latin = "JO";
    } else if (c == 0x0451) {
      latin = "JO";
      lower = true;
    }
    if (!latin) {
      plain.push_back(c);
      continue;
    }
    flush();
    // The whole Latin text takes the case of the one letter: "Щит" gives "SCHit".
    for (const char* p = latin; *p; ++p)
      out.push_back(lower ? static_cast<char>(*p - 'A' + 'a') : *p);
  }
  flush();
  return out;
}

// The length counts UTF-16 units after transliteration, so a translated "Щ" takes three places.
// With length 6, fill "0" and space character "_", "AB 1" becomes "00AB 1" and then "00AB_1"; with
// length 3, "12345" becomes "123".
std::string FitToLength(const std::string& text, int32_t length, char32_t fillChar, bool translate,
                        char32_t spaceChar) {
  std::u16string s = Utf8ToUtf16(translate ? Transliterate(text) : text);
  const int64_t have = static_cast<int64_t>(s.size());
  if (have > length) {
    s.resize(length > 0 ? static_cast<size_t>(length) : 0);
  } else {
    const std::u16string fill = CharText16(fillChar);
    std::u16string front;
    for (int64_t i = have; i < length; ++i)
      front += fill;
    s = front + s;
  }
  // Spaces are replaced after the filling, so a space used as fill character is replaced too.
  const std::u16string space = CharText16(spaceChar);
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s)
    if (c == u' ')
      out += space;
    else
      out.push_back(c);
  return Utf16ToUtf8(out);
}

// ---- TDataParam

std::string TDataParam::GetValue() const {
  return FOwner ? FOwner->CellText(FColumn, FOwner->CurrentIndex()) : std::string();
}

std::string TDataParam::GetValueTranslate() const {
  return Transliterate(GetValue());
}

std::string TDataParam::GetRecordValue(int32_t record) const {
  return FOwner ? FOwner->CellText(FColumn, record) : std::string();
}

// ---- TComplexParam

int32_t TComplexParam::FullLength() const {
  int64_t sum = 0;
  // Summed in 64 bits and clamped, so many long components cannot overflow the result.
  for (const std::string& line : FParamList) {
    const TComponentLine c = SplitComponentLine(line);
    sum += c.Length;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// With fill "0", the lines "Code=5" and "Batch=3" over the values "42" and "7" give "00042007". A
// composite without an owner gives an empty text, since names are looked up in the owning list.
std::string TComplexParam::Compose(int32_t record, bool translate) const {
  std::string result;
  if (!FOwner) return result;
  auto& composing = FOwner->FComposing;
  if (std::find(composing.begin(), composing.end(), this) != composing.end()) return result;
  composing.push_back(this);
  // Takes the composite off the stack on every way out, exceptions included; an entry left behind
  // would make its later values empty.
  struct TPop {
    std::vector<const TComplexParam*>& v;
    ~TPop() { v.pop_back(); }
  } pop{composing};
  for (const std::string& line : FParamList) {
    const TComponentLine c = SplitComponentLine(line);
    const TParamTag* p = FOwner->ParamByName(c.Name);
    // An unknown name adds not even fill characters, so the result can be shorter than FullLength.
    if (!p) continue;
    // Skipped here rather than left to the check above: that one returns an empty text, which
    // FitToLength would still fill, to "0000" for a length of 4.
    if (p->TypeParam() == TTypeParam::tpComplex && std::find(composing.begin(), composing.end(), p) != composing.end())
      continue;
    // A nested composite is fetched untranslated; FitToLength then transliterates its finished
    // text before cutting it to this component's length.
    const std::string value = record < 0 ? p->GetValue() : p->GetRecordValue(record);
    result += FitToLength(value, c.Length, FAddChar, translate, FReplaceChar);
  }
  // Works on the joined text, so fill and space characters are covered too. The exchange is one
  // for one and keeps the length: "A/B:1" gives "A_B_1".
  if (FIsReplaceBadChar) {
    std::u16string s = Utf8ToUtf16(result);
    for (char16_t& ch : s)
      if (BadChars.find(ch) != std::u16string::npos) ch = u'_';
    result = Utf16ToUtf8(s);
  }
  return result;
}

void TComplexParam::CopyProperty(const TComplexParam& source) {
  FName = source.FName;
  FTypeParam = source.FTypeParam;
  FReplaceChar = source.FReplaceChar;
  FAddChar = source.FAddChar;
  FIsReplaceBadChar = source.FIsReplaceBadChar;
  // The lines are added behind those already there, so a true copy needs a new, empty target. The
  // owner is not copied; AddParam sets it.
  FParamList.insert(FParamList.end(), source.FParamList.begin(), source.FParamList.end());
}

void TComplexParam::SaveToXML(TXmlNode node) const {
  node.WriteString("Name", FName);
  node.WriteString("Params", JoinLines(FParamList));
  node.WriteString("ReplaceChar", CharText(FReplaceChar));
  node.WriteString("AddChar", CharText(FAddChar));
  node.WriteString("IsReplaceBadChar", FIsReplaceBadChar ? "True" : "False");
}

void TComplexParam::LoadFromXML(TXmlNode node) {
  FName = node.ReadString("Name");
  FParamList = SplitLines(node.ReadString("Params"));
  // An empty or missing character keeps the one the composite has.
  const auto firstChar = [](const std::string& text, char32_t def) {
    const std::u16string s = Utf8ToUtf16(text);
    return s.empty() ? def : static_cast<char32_t>(s[0]);
  };
  FReplaceChar = firstChar(node.ReadString("ReplaceChar"), FReplaceChar);
  FAddChar = firstChar(node.ReadString("AddChar"), FAddChar);
  bool bad = false;
  // Unlike the two characters, this setting is always overwritten: it is on only when the text is
  // accepted and reads as true.
  FIsReplaceBadChar = XmlTextToBool(node.ReadString("IsReplaceBadChar"), bad) && bad;
}

// ---- TParamList

std::string TParamList::CellText(int32_t column, int32_t record) const {
  return FCellReader ? FCellReader(column, record) : std::string();
}

// Takes ownership; the returned pointer stays valid until the parameter is deleted. The casts rely
// on TypeParam matching the real class. Names are not checked for duplicates, and ParamByName
// finds the first.
TParamTag* TParamList::AddParam(std::unique_ptr<TParamTag> param) {
  TParamTag* p = param.get();
  p->FOwner = this;
  FItems.push_back(std::move(param));
  switch (p->TypeParam()) {
  case TTypeParam::tpData: FDataList.push_back(static_cast<TDataParam*>(p)); break;
  case TTypeParam::tpConstant: FConstantList.push_back(static_cast<TConstantParam*>(p)); break;
  case TTypeParam::tpComplex: FComplexList.push_back(static_cast<TComplexParam*>(p)); break;
  }
  return p;
}

void TParamList::DeleteParam(TParamTag* param) {
  if (!param) return;
  // The lists by kind hold bare pointers, so the parameter must leave them as well, or they would
  // point at a destroyed object.
  auto drop = [param](auto& list) { list.erase(std::remove(list.begin(), list.end(), param), list.end()); };
  drop(FDataList);
  drop(FConstantList);
  drop(FComplexList);
  FItems.erase(std::remove_if(FItems.begin(), FItems.end(), [param](const auto& p) { return p.get() == param; }),
               FItems.end());
}

void TParamList::DeleteParamByName(const std::string& name) {
  DeleteParam(ParamByName(name));
}

void TParamList::ClearAll() {
  FDataList.clear();
  FConstantList.clear();
  FComplexList.clear();
  FItems.clear();
}

void TParamList::ClearDataList() {
  // Loops over a copy because DeleteParam erases from FDataList itself.
  const std::vector<TDataParam*> data = FDataList;
  for (TDataParam* p : data)
    DeleteParam(p);
}

TParamTag* TParamList::ParamByName(const std::string& name) const {
  for (const auto& p : FItems)
    if (SameLatinText(p->Name(), name)) return p.get();
  return nullptr;
}

std::string TParamList::ConstantParamAsText() const {
  std::string text;
  for (const TConstantParam* c : FConstantList)
    text += c->Name() + "=" + c->FixedValue() + "\r\n";
  return text;
}

void TParamList::SetConstantParamAsText(const std::string& text) {
  for (const std::string& line : SplitLines(text)) {
    const size_t eq = line.find('=');
    const std::string name = eq == std::string::npos ? line : line.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    // An existing parameter of any kind keeps its value, and of two lines with the same name the
    // first wins. Only the first "=" separates: "Size=5=A" gives the value "5=A".
    if (ParamByNameExists(name)) continue;
    AddParam(std::make_unique<TConstantParam>(name, value));
  }
}

void TParamList::LoadComplexParamFromXML(TXmlNode root) {
  if (!root) return;
  int position = 0;
  for (TXmlNode node : root.Children()) {
    if (node.Name() != "ComplexParam") continue;
    // Counts only "ComplexParam" nodes, so an unnamed third one becomes "Noname3".
    ++position;
    auto c = std::make_unique<TComplexParam>(node.ReadString("Name", "Noname" + std::to_string(position)));
    // The key must stay spelled as SaveComplexParamToXML writes it, or stored codes would read as
    // 0. A missing code also gives 0, not the "_" of a new composite.
    c->SetReplaceChar(CharOfCode(node.ReadInt64("RelpaceChar", 0)));
    c->SetAddChar(CharOfCode(node.ReadInt64("AddChar", 0)));
    c->ParamList() = SplitLines(node.ReadString("ParamList"));
    AddParam(std::move(c));
  }
}

void TParamList::SaveComplexParamToXML(TXmlNode root) const {
  for (const TComplexParam* c : FComplexList) {
    TXmlNode node = root.NodeNew("ComplexParam");
    node.WriteString("Name", c->Name());
    node.WriteInt64("RelpaceChar", static_cast<int64_t>(c->ReplaceChar()));
    // Written as a number: "0" is stored as 48.
    node.WriteInt64("AddChar", static_cast<int64_t>(c->AddChar()));
    node.WriteString("ParamList", JoinLines(c->ParamList()));
  }
}

} // namespace orv::tavlo
