// Drawing-creation settings: the name filter that keeps technological
// fasteners and edge bands out of dimensions and tables, and the scale table
// of part drawings. The column formats are in Drawings.Params.Formats.h, the
// hole and groove symbols in Drawings.Params.Symbols.h; the XML conventions
// in Drawings.Params.Xml.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawings/core/Drawings.Params.Xml.h"

namespace orv {

// A file-mask match over code points: "*" stands for any run of code points
// (also none), "?" for exactly one; every other character stands for
// itself. Both texts are taken as they are (the caller folds the case).
bool MatchesNameMask(std::string_view name, std::string_view mask);

// A sorted list of texts compared without regard to case (AnsiCompareText);
// adding a text equal to one already held does nothing.
class TSortedTextList {
public:
  // False when an equal text was already there.
  bool Add(const std::string& text);
  bool Contains(std::string_view text) const;
  void Clear() { FItems.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const std::string& operator[](int32_t index) const { return FItems[static_cast<size_t>(index)]; }
  const std::vector<std::string>& Items() const { return FItems; }

private:
  std::vector<std::string> FItems;
};

// The filter of object names: masks of names that are left out ("unchecked")
// and the user's explicit choices. Its keys are built from the object word
// and live in the owner's element:
//   <Obj>sExceptions     one child "Except<Obj><n>" per mask
//   <Obj>sUserChecked    one child "UserChecked<Obj><n>" per name
//   <Obj>sUserUnChecked  one child "UserUnChecked<Obj><n>" per name
//   <Obj>sDrawUnChecked  Boolean, default true
class TCreateDrawingsParamsObjFilter {
public:
  // objName: "Fastener" or "Butt"; defFilter: the mask a file without
  // exceptions gets (none when empty).
  TCreateDrawingsParamsObjFilter(std::string objName, std::string defFilter);

  const std::string& ObjName() const { return FObjName; }
  const std::string& DefFilter() const { return FDefFilter; }
  TSortedTextList& Exceptions() { return FExceptions; }
  const TSortedTextList& Exceptions() const { return FExceptions; }
  TSortedTextList& UserChecked() { return FUserChecked; }
  const TSortedTextList& UserChecked() const { return FUserChecked; }
  TSortedTextList& UserUnChecked() { return FUserUnChecked; }
  const TSortedTextList& UserUnChecked() const { return FUserUnChecked; }
  bool DrawUnChecked() const { return FDrawUnChecked; }
  void SetDrawUnChecked(bool value) { FDrawUnChecked = value; }

  void Assign(const TCreateDrawingsParamsObjFilter& source);
  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;

  // Whether the object of that name is left out: its lower case matches an
  // exception mask and it is not one of UserChecked, or it matches no mask
  // and is one of UserUnChecked.
  bool IsUnChecked(const std::string& name) const;

private:
  std::string FObjName;
  std::string FDefFilter;
  TSortedTextList FExceptions;
  TSortedTextList FUserChecked;
  TSortedTextList FUserUnChecked;
  bool FDrawUnChecked = true;
};

// ---- the scale table ----

struct TMstbItem {
  double MaxGab = 0; // the largest part size, mm, up to which the row applies
  double Mstb = 0;   // the drawing scale for such parts
};

// The scale of a part drawing by the part's largest size. Element "Scopes":
// "Koef", then one "Scope" per row holding "Dimension" (MaxGab) and
// "Scope_mstb" (Mstb). The rows are sorted by size after every load and
// after FillDefaults.
class TMstbList {
public:
  static constexpr double DefaultKoef = 300;
  // The smallest scale a drawing is given.
  static constexpr double MinMstb = 0.001;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMstbItem& Items(int32_t index) { return FItems[static_cast<size_t>(index)]; }
  const TMstbItem& Items(int32_t index) const { return FItems[static_cast<size_t>(index)]; }
  TMstbItem& Add(double maxGab, double mstb);
  void Clear() { FItems.clear(); }
  double Koef() const { return FKoef; }
  void SetKoef(double value) { FKoef = value; }

  void Assign(const TMstbList& source);
  // Without a row read, the default rows (and Koef 300).
  void LoadFrom(TXmlNode node);
  void SaveTo(TXmlNode node) const;
  // The 29 rows 200, 300, ..., 3000, each with Koef / size rounded to three
  // decimals; Koef becomes 300.
  void FillDefaults();
  // By ascending size, sizes closer than 0.001 counting as equal (their
  // order kept).
  void SortList();

  // The scale for a part of that largest size: mstbDrawing when autoMstbDraw
  // is off or there are no rows, else the scale of the first row at least as
  // large (of the last row when none is), rounded to three decimals and
  // never below MinMstb.
  double GetMstbDrawing(double maxGabarit, bool autoMstbDraw, double mstbDrawing) const;
  // aKoef / maxGabarit; 1 for a size of 0.001 or less.
  static double CalcMstbDrawing(double maxGabarit, double aKoef);

private:
  std::vector<TMstbItem> FItems;
  double FKoef = DefaultKoef;
};

} // namespace orv
