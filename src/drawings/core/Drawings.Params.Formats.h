// Drawing-creation settings: the column formats of the tables the drawing
// code writes. A format is the ordered list of a table's columns; the
// settings file stores the user's order, captions, widths and visibility
// against the built-in default columns, which a load never replaces.
//
// XML of a format (the element is named by the owner): "FormatVersion" = 2,
// then one "Item" per column in list order holding "UID" (the column's
// value name, e.g. "octName"), "ShortCaption", "Visible", "isHideEmpty",
// "Width". An item of a version-1 file carries "Caption" instead of a
// usable "UID" and is matched by it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drawings/core/Drawings.Params.Xml.h"

namespace orv {

// What a column shows; the value names are the stored identifiers.
enum TOutInfoColumnType : uint8_t {
  ctNumber,
  ctDescription,
  actPosition,
  actName,
  actDetail,
  actArticul,
  actCount,
  actCountInProduc,
  octPosition,
  octName,
  octDetail,
  octMaterial,
  octArticul,
  octThickness,
  octCount,
  octCountInProduc,
  octZagotovka,
  octDetalBezOblic,
  octGotovayaDetal,
  octPaz,
  octOblicovkeL1Art,
  octOblicovkaL1,
  octOblicovkeL2Art,
  octOblicovkaL2,
  octOblicovkeW1Art,
  octOblicovkaW1,
  octOblicovkeW2Art,
  octOblicovkaW2,
  octOblicovkaLLWW,
  octOrient,
  gctObozn,
  gctNil,
  bctPosition,
  bctMaterial,
  bctArticul,
  bctSign,
  bctThickness,
  bctLength,
  bctWidth,
  bctOverhung,
  bctButtType,
  bctClipPanel,
  bctCutIndex,
  bctCount,
  pctPosition,
  pctMaterial,
  pctArticul,
  pctThickness,
};
constexpr int32_t OutInfoColumnTypeCount = pctThickness + 1;

// The value name of a column kind ("octName").
std::string OutInfoColumnTypeName(TOutInfoColumnType column);
// The kind of a stored name; "octDescription" and "actDescription" (names
// of older files) read as ctDescription; nothing for any other text.
std::optional<TOutInfoColumnType> OutInfoColumnTypeByName(std::string_view name);

class TOutInfoFormatItem {
public:
  enum TOutInfoFormatItemColumnFormat : uint8_t { cfNone, cfInt, cfFloat, cfString };

  TOutInfoFormatItem() = default;
  // Caption, short caption, column, visibility, hide-empty flag, index,
  // row and column counts and width (not ColFormat, not isEmpty).
  std::unique_ptr<TOutInfoFormatItem> CreateCopy() const;

  // The short caption when there is one, else the full caption.
  const std::string& Caption() const { return ShortCaption.empty() ? FCaption : ShortCaption; }
  const std::string& CaptionOrig() const { return FCaption; }
  void SetCaptionOrig(const std::string& value) { FCaption = value; }
  double Width() const { return FWidth; }
  // A negative width is stored as 0 (automatic).
  void SetWidth(double value) { FWidth = value < 0 ? 0 : value; }
  // The width of one grid column of the item.
  double WidthCol() const { return ColCount > 0 ? FWidth / ColCount : FWidth; }
  TOutInfoColumnType Column() const { return FColumn; }
  void SetColumn(TOutInfoColumnType value) { FColumn = value; }
  TOutInfoFormatItemColumnFormat ColFormat() const { return FColFormat; }
  void SetColFormat(TOutInfoFormatItemColumnFormat value) { FColFormat = value; }

  // The user's values: "ShortCaption", "Visible" (default true),
  // "isHideEmpty" (default false), "Width" (default 0).
  void LoadFrom(TXmlNode node);
  // "UID", "ShortCaption", "Visible", "isHideEmpty", "Width".
  void SaveTo(TXmlNode node) const;

  std::string ShortCaption;
  bool Visible = true;
  bool isHideEmpty = false;
  bool isEmpty = false;
  int32_t Index = 0;
  int32_t RowCount = 1;
  int32_t ColCount = 1;

private:
  std::string FCaption;
  double FWidth = 0;
  TOutInfoColumnType FColumn = ctNumber;
  TOutInfoFormatItemColumnFormat FColFormat = cfNone;
};

// Called for every visible item with its number among the visible ones.
using TOutInfoFormatItemAction = std::function<void(TOutInfoFormatItem* item, int32_t index)>;

class TOutInfoFormat {
public:
  static constexpr int32_t FormatVersion = 2;

  TOutInfoFormat() = default;
  virtual ~TOutInfoFormat() = default;
  TOutInfoFormat(const TOutInfoFormat&) = delete;
  TOutInfoFormat& operator=(const TOutInfoFormat&) = delete;

  // Clears the list; a kind of format then adds its default columns.
  virtual void Init();
  // In dmContourEditor every width becomes 0; other modes change nothing.
  virtual void SetPreviewParams(TDrawingMode mode);

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TOutInfoFormatItem* Item(int32_t index) const;
  void Clear() { FItems.clear(); }
  void Delete(int32_t index);

  // A new item with Index = the current count, appended.
  TOutInfoFormatItem* AddNew();
  // A new item at index; every item's Index then becomes its position.
  TOutInfoFormatItem* InsertNew(int32_t index);
  // The translated caption "№", column ctNumber, at the front.
  void AddNumberColumn(bool visible);
  // Deletes the first item, whatever it is.
  void DeleteNumberColumn();
  void Assign(const TOutInfoFormat& source);

  // The first item whose full caption is caption exactly, else nil.
  TOutInfoFormatItem* ItemByCaption(const std::string& caption) const;
  TOutInfoFormatItem* ItemByColumn(TOutInfoColumnType column) const;
  int32_t VisibleCount() const;
  TOutInfoFormatItem* VisibleItem(int32_t index) const;
  // The grid columns of a table: ColCount summed over the visible items
  // that are not empty.
  int32_t VisibleColCount() const;
  // The visible item covering grid column index (empty items counted too);
  // nil beyond.
  TOutInfoFormatItem* VisibleColItem(int32_t index) const;
  // The header height in rows: the largest RowCount of a visible item.
  int32_t MaxRowCount() const;
  // value when the title block writes the tables into the sheet format,
  // else 0 (widths only count inside the format).
  static double GetAutoWidth(double value, bool needWriteToFormat) { return needWriteToFormat ? value : 0; }
  void DoAction(const TOutInfoFormatItemAction& action) const;

  // Merges the stored choices onto the current columns (see the .cpp).
  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

protected:
  // Appends a column with the translated caption.
  TOutInfoFormatItem* AddColumn(const std::string& caption, TOutInfoColumnType column, bool visible = true,
                                double width = 0, int32_t colCount = 1, int32_t rowCount = 1);

private:
  std::vector<std::unique_ptr<TOutInfoFormatItem>> FItems;
};

// The object (panel) specification: 23 columns.
class TOutInfoFormatPanel : public TOutInfoFormat {
public:
  void Init() override;
};

// The assembly, fastener and hardware specification.
class TOutInfoFormatAssembly : public TOutInfoFormat {
public:
  void Init() override;
};

// The engineering specification sheet.
class TOutInfoFormatGOST : public TOutInfoFormat {
public:
  void Init() override;
};

// The edge-band table on part drawings, with widths in mm.
class TOutInfoFormatButts : public TOutInfoFormat {
public:
  void Init() override;
};

// The edge-band specification.
class TOutInfoFormatSpecifButts : public TOutInfoFormat {
public:
  void Init() override;
};

// The face-facing table on part drawings.
class TOutInfoFormatPlastics : public TOutInfoFormat {
public:
  void Init() override;
};

} // namespace orv
