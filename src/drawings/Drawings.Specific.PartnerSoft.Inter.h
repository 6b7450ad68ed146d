// The exchange text in which the cost estimate hands the partner export
// the figures of one object ("PSDataExchange"):
//
//   <PSDataExchange>
//     <Material> ID Наименование Код Тип Количество ЕдИзм [Толщина] </Material>
//     <Opers> <СдельнаяОперация> Наименование Код Количество ЕдИзм Стоимость
//             Трудоемкость </СдельнаяОперация> ... </Opers>
//     <Materials> <СопутствующийМатериал> (as Material) ... </Materials>
//   </PSDataExchange>
//
// Read: "Material" fills the main material; every child of "Opers" and of
// "Materials", whatever its name, is one operation or material; a missing
// part reads as empty; missing texts are empty and missing numbers 0; a
// material also reads "Длина" and "Ширина", which are not written back;
// "Толщина" is written only for a panel material (isPanel). An empty text
// leaves the object as it was; malformed XML (or a text over 16 MB) raises
// EXmlError and leaves it as it was.
//
// Reals are written "0.###" with the decimal separator of the number
// settings (PSFloatToText), integers in decimal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/NativeXml.h"

namespace orv {

// A real as "0.###": rounded to three decimals, trailing zeros dropped,
// the decimal separator of DecimalSeparator(); "0" for what rounds to 0.
std::string PSFloatToText(double value);

class TPSDataExchangeOper {
public:
  void LoadFrom(const TXmlNode& node);
  void SaveTo(TXmlNode node) const;

  std::string Name, Code, EdIzm;
  double Count = 0, Price = 0, Labor = 0;
};

class TPSDataExchangeOpers {
public:
  void LoadFrom(const TXmlNode& node);
  void SaveTo(TXmlNode node) const;
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  std::vector<std::unique_ptr<TPSDataExchangeOper>> Items;
};

class TPSDataExchangeMaterial {
public:
  TPSDataExchangeMaterial() = default;
  void LoadFrom(const TXmlNode& node);
  void SaveTo(TXmlNode node) const;

  int32_t ID = 0;
  std::string Name, Code, MatType, EdIzm;
  double Count = 0, Length = 0, Width = 0, Thickness = 0;
  bool isPanel = false;
};

class TPSDataExchangeMaterials {
public:
  void LoadFrom(const TXmlNode& node);
  void SaveTo(TXmlNode node) const;
  int32_t Count() const { return static_cast<int32_t>(Items.size()); }
  std::vector<std::unique_ptr<TPSDataExchangeMaterial>> Items;
};

class TPSDataExchange {
public:
  // Text in UTF-8 or, as the estimate returns it, in UTF-16.
  void LoadFromString(std::string_view utf8);
  void LoadFromWideString(std::u16string_view text);
  // The document as UTF-8 text (no byte-order mark) or UTF-16.
  std::string WriteToString() const;
  std::u16string WriteToWideString() const;

  TPSDataExchangeMaterial& Material() { return FMaterial; }
  TPSDataExchangeOpers& Opers() { return FOpers; }
  TPSDataExchangeMaterials& Materials() { return FMaterials; }
  const TPSDataExchangeMaterial& Material() const { return FMaterial; }
  const TPSDataExchangeOpers& Opers() const { return FOpers; }
  const TPSDataExchangeMaterials& Materials() const { return FMaterials; }

private:
  TPSDataExchangeMaterial FMaterial;
  TPSDataExchangeOpers FOpers;
  TPSDataExchangeMaterials FMaterials;
};

} // namespace orv
