// The estimate settings, one object for the whole library: display
// precision, the rounding switches of order prices, how model materials are
// matched to the base, three display switches, tables in blocks, the column
// sets of the output forms, and the host's sheet maker and path interface.
//
// Stored in "EstimateSettings.xml" (root "Settings") as the child "Options":
// "Decimal_Price", "Decimal_Count" (integers), "Material_Round",
// "Operation_Round", "Visible_Corresp", "Comment", "TableBlock",
// "Compare_name" (Booleans "Y"/"N"), then the column sets
// "ColumnsOutMaterial", "ColumnsOutOperation", "ColumnsOutCost". Other
// children of the root belong to other owners and are kept on saving.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/DrawingSpecif.h"
#include "base/OrvInterfaces.h"
#include "base/OrvParams.Paths.h"
#include "estimate/Un_OutColumns.h"
#include "formats/NativeXml.h"

namespace estimate {

// A settings file read into doc (made with the root "Settings") before
// parts of it are written again: an absent file leaves doc as it is, an
// unreadable one starts again with an empty "Settings".
void LoadSettingsDocument(orv::TNativeXml& doc, const std::string& fileName);

class TOptionEstimate {
public:
  // The range of a stored precision, as the options window offers it.
  static constexpr int32_t MinDigits = 1;
  static constexpr int32_t MaxDigits = 10;

  TOptionEstimate();
  TOptionEstimate(const TOptionEstimate&) = delete;
  TOptionEstimate& operator=(const TOptionEstimate&) = delete;

  uint8_t DigitsPrice() const { return FDigitsPrice; }
  void SetDigitsPrice(uint8_t v) { FDigitsPrice = v; }
  uint8_t DigitsCount() const { return FDigitsCount; }
  void SetDigitsCount(uint8_t v) { FDigitsCount = v; }
  bool HasMatAftRound() const { return FHasMatAftRnd; }
  void SetHasMatAftRound(bool v) { FHasMatAftRnd = v; }
  bool HasOprAftRound() const { return FHasOprAftRnd; }
  void SetHasOprAftRound(bool v) { FHasOprAftRnd = v; }
  // Do not show the correspondence table when every one is assigned.
  bool NoCorrespMat() const { return FNoCorrespMat; }
  void SetNoCorrespMat(bool v) { FNoCorrespMat = v; }
  // Put the base material's comment into empty notes.
  bool HasComment() const { return FHasComment; }
  void SetHasComment(bool v) { FHasComment = v; }
  bool IsTableBlock() const { return FIsTableBlock; }
  // Stores the value and passes it on to the sheet maker when one is set.
  void SetIsTableBlock(bool v);
  // Match model materials by name only (else by article and name).
  bool CompareByName() const { return FCompareByName; }
  void SetCompareByName(bool v) { FCompareByName = v; }

  // The host's sheet maker, as the host hands it; every use asks it for
  // ISheetMaker.
  const orv::TIntf<orv::IOrvQueryable>& SheetMaker() const { return FSheetMaker; }
  void SetSheetMaker(orv::TIntf<orv::IOrvQueryable> v) { FSheetMaker = std::move(v); }
  orv::TIntf<orv::ISheetMaker> SheetMakerIntf() const { return orv::Supports<orv::ISheetMaker>(FSheetMaker); }
  // The host's folder interface.
  const std::shared_ptr<orv::IPathInterface>& PathMaker() const { return FPathMaker; }
  void SetPathMaker(std::shared_ptr<orv::IPathInterface> v) { FPathMaker = std::move(v); }
  // The host's estimates and order-base folders; empty without a path
  // interface.
  std::string PathEST() const;
  std::string PathORD() const;

  TListColumnsOutMat& ColumnsOutMat() { return FColumnsOutMat; }
  TListColumnsOutOper& ColumnsOutOper() { return FColumnsOutOper; }
  TListColumnsOutCost& ColumnsOutCost() { return FColumnsOutCost; }
  const TListColumnsOutMat& ColumnsOutMat() const { return FColumnsOutMat; }
  const TListColumnsOutOper& ColumnsOutOper() const { return FColumnsOutOper; }
  const TListColumnsOutCost& ColumnsOutCost() const { return FColumnsOutCost; }

  // Reads the file; a missing or unreadable file leaves the settings as
  // they are. A file that is no XML raises orv::EXmlError, the settings
  // unchanged.
  void LoadFromXml(const std::string& fileName);
  // Reads the "Options" of a settings root (made when absent).
  void LoadFromRoot(orv::TXmlNode root);
  // Loads the file (a missing, unreadable or malformed one gives a new
  // document with root "Settings"), replaces "Options" and saves the
  // document atomically, every other child kept.
  void SaveToXml(const std::string& fileName) const;
  void SaveToRoot(orv::TXmlNode root) const;

  // The values and column sets into newOpt (IsTableBlock through its
  // setter); the interfaces are not copied.
  void Copy(TOptionEstimate& newOpt) const;
  std::unique_ptr<TOptionEstimate> CopyCreation() const;
  // Releases the sheet maker and the path interface.
  void NullInterface();

private:
  uint8_t FDigitsPrice = 2;
  uint8_t FDigitsCount = 6;
  bool FHasMatAftRnd = false;
  bool FHasOprAftRnd = false;
  bool FNoCorrespMat = false;
  bool FHasComment = false;
  bool FIsTableBlock = false;
  bool FCompareByName = false;
  orv::TIntf<orv::IOrvQueryable> FSheetMaker;
  std::shared_ptr<orv::IPathInterface> FPathMaker;
  TListColumnsOutMat FColumnsOutMat;
  TListColumnsOutOper FColumnsOutOper;
  TListColumnsOutCost FColumnsOutCost;
};

} // namespace estimate
