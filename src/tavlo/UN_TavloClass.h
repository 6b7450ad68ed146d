// The label parameters: the named values a label template shows. A data
// parameter reads one grid column, a constant holds one text, a composite
// joins other parameters, each fitted to a fixed width (made for barcodes).
// Every parameter also offers its value transliterated to Latin letters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"

namespace orv::tavlo {

enum class TTypeParam { tpData, tpConstant, tpComplex };

class TParamList;

// The Cyrillic letters replaced by their Latin text; every other character
// stays. Lower-case letters give the lower-case Latin text.
std::string Transliterate(const std::string& text);

// Fits a text to exactly length characters: transliterated first when
// asked, cut at the right when longer, else the fill character put in front
// once per missing character; then every space becomes spaceChar.
std::string FitToLength(const std::string& text, int32_t length, char32_t fillChar, bool translate, char32_t spaceChar);

class TParamTag {
public:
  TParamTag(std::string name, TTypeParam type) : FName(std::move(name)), FTypeParam(type) {}
  virtual ~TParamTag() = default;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }
  TTypeParam TypeParam() const { return FTypeParam; }
  TParamList* Owner() const { return FOwner; }

  virtual std::string GetValue() const = 0;
  virtual std::string GetValueTranslate() const = 0;
  virtual std::string GetRecordValue(int32_t record) const = 0;
  std::string Value() const { return GetValue(); }
  std::string ValueTranslate() const { return GetValueTranslate(); }

protected:
  friend class TParamList;
  std::string FName;
  TTypeParam FTypeParam;
  TParamList* FOwner = nullptr;
};

// One grid column's values; the column is named by its identifier in the
// grid that the owning list reads cells from.
class TDataParam : public TParamTag {
public:
  TDataParam(std::string name, int32_t column) : TParamTag(std::move(name), TTypeParam::tpData), FColumn(column) {}
  int32_t Column() const { return FColumn; }
  void SetColumn(int32_t column) { FColumn = column; }
  std::string GetValue() const override;
  std::string GetValueTranslate() const override;
  std::string GetRecordValue(int32_t record) const override;

private:
  int32_t FColumn;
};

class TConstantParam : public TParamTag {
public:
  TConstantParam(std::string name, std::string value)
      : TParamTag(std::move(name), TTypeParam::tpConstant), FValue(std::move(value)) {}
  const std::string& FixedValue() const { return FValue; }
  void SetFixedValue(const std::string& v) { FValue = v; }
  std::string GetValue() const override { return FValue; }
  std::string GetValueTranslate() const override { return Transliterate(FValue); }
  std::string GetRecordValue(int32_t) const override { return FValue; }

private:
  std::string FValue;
};

// A composite: its components are lines "name=length", joined in order.
// A component that names a composite being composed at that moment (the
// composite itself, directly or through others) contributes nothing.
class TComplexParam : public TParamTag {
public:
  explicit TComplexParam(std::string name = {}) : TParamTag(std::move(name), TTypeParam::tpComplex) {}

  std::vector<std::string>& ParamList() { return FParamList; }
  const std::vector<std::string>& ParamList() const { return FParamList; }
  char32_t ReplaceChar() const { return FReplaceChar; }
  void SetReplaceChar(char32_t c) { FReplaceChar = c; }
  char32_t AddChar() const { return FAddChar; }
  void SetAddChar(char32_t c) { FAddChar = c; }
  bool IsReplaceBadChar() const { return FIsReplaceBadChar; }
  void SetIsReplaceBadChar(bool v) { FIsReplaceBadChar = v; }
  // The sum of the component lengths (a length that is not a number counts 0).
  int32_t FullLength() const;

  std::string GetValue() const override { return Compose(-1, false); }
  std::string GetValueTranslate() const override { return Compose(-1, true); }
  std::string GetRecordValue(int32_t record) const override { return Compose(record, false); }
  std::string GetRecordValueTranslate(int32_t record) const { return Compose(record, true); }

  void CopyProperty(const TComplexParam& source);
  // The form of the composite parameter files: "Name", "Params",
  // "ReplaceChar", "AddChar" (the characters themselves), "IsReplaceBadChar".
  void SaveToXML(TXmlNode node) const;
  void LoadFromXML(TXmlNode node);

private:
  // record -1: the list's current record.
  std::string Compose(int32_t record, bool translate) const;

  std::vector<std::string> FParamList;
  char32_t FReplaceChar = U'_';
  char32_t FAddChar = U'0';
  bool FIsReplaceBadChar = false;
};

// The owning list of all parameters, with the lists by kind.
class TParamList {
public:
  // Reads the text of a grid cell: column identifier, record index.
  using TCellReader = std::function<std::string(int32_t column, int32_t record)>;

  TParamList() = default;
  TParamList(const TParamList&) = delete;
  TParamList& operator=(const TParamList&) = delete;

  void SetCellReader(TCellReader reader) { FCellReader = std::move(reader); }
  std::string CellText(int32_t column, int32_t record) const;

  TParamTag* AddParam(std::unique_ptr<TParamTag> param);
  void DeleteParam(TParamTag* param);
  void DeleteParamByName(const std::string& name);
  void ClearAll();
  void ClearDataList();

  // The first parameter of that name, Latin A-Z compared without case and
  // every other character exactly; nullptr when none.
  TParamTag* ParamByName(const std::string& name) const;
  bool ParamByNameExists(const std::string& name) const { return ParamByName(name) != nullptr; }

  // Lines "name=value" ended by CR LF, one per constant in list order.
  std::string ConstantParamAsText() const;
  // Adds a constant for every line whose name is no parameter yet.
  void SetConstantParamAsText(const std::string& text);

  // The settings form: one "ComplexParam" per composite with "Name",
  // "RelpaceChar" and "AddChar" (decimal character codes) and "ParamList".
  void LoadComplexParamFromXML(TXmlNode root);
  void SaveComplexParamToXML(TXmlNode root) const;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TParamTag* Items(int32_t i) const { return FItems[i].get(); }
  const std::vector<TDataParam*>& DataList() const { return FDataList; }
  const std::vector<TConstantParam*>& ConstantList() const { return FConstantList; }
  const std::vector<TComplexParam*>& ComplexList() const { return FComplexList; }

  int32_t CurrentIndex() const { return FCurrentIndex; }
  void SetCurrentIndex(int32_t i) { FCurrentIndex = i; }

private:
  friend class TComplexParam;
  std::vector<std::unique_ptr<TParamTag>> FItems;
  std::vector<TDataParam*> FDataList;
  std::vector<TConstantParam*> FConstantList;
  std::vector<TComplexParam*> FComplexList;
  int32_t FCurrentIndex = 0;
  TCellReader FCellReader;
  // The composites being composed, against references to themselves.
  mutable std::vector<const TComplexParam*> FComposing;
};

} // namespace orv::tavlo
