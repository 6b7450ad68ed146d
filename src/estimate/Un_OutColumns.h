// Column sets of the estimate's tables: which columns the materials,
// operations and cost tables carry, in which order, and which the user has
// hidden. Three sets serve the price windows on screen, three the printed
// and exported output forms (kept in the estimate settings).
//
// Stored form, inside the element the owner names: one "Column" per column
// that is not fixed, in the set's order, each with "Type" (the column type)
// and "State" (0 hidden, 1 shown).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/NativeXml.h"

namespace estimate {

enum class TColumnType : uint8_t {
  ctArticle = 0,
  ctName = 1,
  ctMeasure = 2,
  ctPrice = 3,
  ctCalcCount = 4,
  ctAttCount = 5,
  ctHandCount = 6,
  ctCoef = 7,
  ctCountProduct = 8,
  ctPriceProduct = 9,
  ctCountOrder = 10,
  ctPriceOrder = 11,
  ctNote = 12,
  ctLabourProduct = 13,
  ctLabourOrder = 14,
  ctOutputNorm = 15
};

class TOutColumns {
public:
  // Always shown, never moved, never stored.
  enum class TColumnState : uint8_t { csInvisible = 0, csVisible = 1, csFixed = 2 };

  TOutColumns(std::string name, std::string secName, TColumnType type, TColumnState state = TColumnState::csVisible);
  static std::unique_ptr<TOutColumns> Create(const std::string& name, const std::string& secName, TColumnType type);
  static std::unique_ptr<TOutColumns> CreateFixed(const std::string& name, const std::string& secName,
                                                  TColumnType type);
  static std::unique_ptr<TOutColumns> CreateInvisible(const std::string& name, const std::string& secName,
                                                      TColumnType type);
  std::unique_ptr<TOutColumns> CopyCreate() const;

  // The first and second line joined by a blank, trimmed.
  std::string Name() const;
  const std::string& FirstName() const { return FFName; }
  const std::string& SecondName() const { return FSName; }
  TColumnType TypeColumn() const { return FType; }
  TColumnState State() const { return FState; }
  void SetState(TColumnState s) { FState = s; }
  bool Fixed() const { return FState == TColumnState::csFixed; }

  // Appends its "Column" element; a fixed column appends nothing.
  void SaveToXml(orv::TXmlNode node) const;

private:
  std::string FFName;
  std::string FSName;
  TColumnType FType;
  TColumnState FState;
};

class TListColumns {
public:
  TListColumns() = default;
  virtual ~TListColumns() = default;
  TListColumns(const TListColumns&) = delete;
  TListColumns& operator=(const TListColumns&) = delete;

  // Empties the set and fills it with its initial columns.
  void Reset();
  // Fills the set with its initial columns (the base class adds nothing).
  virtual void Init() {}

  const std::string& Name() const { return FName; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOutColumns& Items(int32_t index) { return *FItems.at(index); }
  const TOutColumns& Items(int32_t index) const { return *FItems.at(index); }
  int32_t FixedCount() const;

  // Src's title and a copy of each of its columns, in order.
  void Assign(const TListColumns& src);
  // The first column of that type is shown or fixed; false when none.
  bool ItemVisible(TColumnType column) const;
  // index lies in the set and that column is shown or fixed.
  bool ItemVisible(int32_t index) const;
  int32_t GetIndexByType(TColumnType type) const; // -1 when none
  // The first column of that type is shown or hidden, unless it is fixed.
  void SetVisible(TColumnType type, bool value);
  // Exchanges two columns (indexes in the set).
  void Exchange(int32_t a, int32_t b);

  // Removes node's children, then each column appends its element.
  void SaveToXml(orv::TXmlNode node) const;
  // The i-th child of node puts the column of its "Type" at the position
  // FixedCount() + i and gives it its "State". A type the set lacks, a
  // fixed type and a position beyond the set's end are skipped, their
  // position i still counted.
  void LoadFromXml(orv::TXmlNode node);

protected:
  void SetName(const std::string& name) { FName = name; }
  // Appends a column; texts are translated. state: 0 hidden, 1 shown, 2 fixed.
  void Add(TColumnType type, TOutColumns::TColumnState state, const char* first, const char* second = "");

private:
  std::string FName;
  std::vector<std::unique_ptr<TOutColumns>> FItems;
};

// The sets of the price windows.
class TListColumnsPriceMat : public TListColumns {
public:
  TListColumnsPriceMat() { Init(); }
  void Init() override;
};
class TListColumnsPriceOper : public TListColumns {
public:
  TListColumnsPriceOper() { Init(); }
  void Init() override;
};
class TListColumnsPriceCost : public TListColumns {
public:
  TListColumnsPriceCost() { Init(); }
  void Init() override;
};

// The sets of the output forms.
class TListColumnsOutMat : public TListColumns {
public:
  TListColumnsOutMat() { Init(); }
  void Init() override;
};
class TListColumnsOutOper : public TListColumns {
public:
  TListColumnsOutOper() { Init(); }
  void Init() override;
};
class TListColumnsOutCost : public TListColumns {
public:
  TListColumnsOutCost() { Init(); }
  void Init() override;
};

} // namespace estimate
