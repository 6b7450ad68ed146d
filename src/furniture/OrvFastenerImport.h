// Import of the fastener and hardware files of the previous program
// generation.
//
// Legacy fastener-parameter file (little-endian; a text is a 256-byte field:
// a length byte and up to 255 characters in the ANSI code page; integers 4
// bytes, doubles 8, Booleans 1):
//   header text "Параметры крепежа ОРВЕЛ(2)" ... "(5)", group count (>= 11),
//   groups: type, new flag, name, axis length, current index, record count,
//   records: name, code, index (not kept), value count, values.
// Version 2 files lack the piano-hinge group, which the reader inserts after
// the eleventh group; the list is padded to the thirteen standard groups
// and the added groups (new flag 1) follow them.
//
// Legacy hardware file: the version integer, then for 5210/5211/5212 four
// (5210) or six lists of old 600-byte records (name, code, type, used
// count, ten doubles), each list a count followed by its records; for
// 5300/5310/5400 current records (name, code, type, value count, values)
// up to the end of the file, routed into thirteen lists by their type.
//
// Every count read from either file is checked against the bytes left
// before anything is allocated for it: a negative count, or one that the
// rest of the file cannot hold, raises the stream read error.
//
// Converted templates go into the template base "Fasteners.config" of the
// destination folder; a legacy record can also become a hardware model
// file with holes, thin profile bodies, an article and a thumbnail. That
// file is written by a writer that the view library registers
// (SetFastenerFileWriter), since rendering and the document container live
// there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "furniture/FastenerTypes.h"
#include "furniture/OrvFastenerImport.ParamKrepej.h"

namespace orv {

class TOvStreamWrapper;
class TParamFastener;
class TFurnArticle;
class TDesigner3D;
class T3DObjectList;

// ---- Legacy fastener types ----

// The group name of the legacy type 1 to 13 ("Уголки", "Евровинты", ...);
// empty for any other number.
std::string LegacyFastenerGroupName(int32_t kind);
// The parametric kind the legacy type converts to; pftNone for piano hinges
// (12) and unknown types.
TParamFastType LegacyFastenerKind(int32_t kind);

// The headers of the fastener-parameter file, format versions 2 to 5.
extern const char* const KrepejHeaders[4];

// One group of a fastener-parameter file; owns its records.
class TTipKrepej {
public:
  TTipKrepej() = default;
  TTipKrepej(const TTipKrepej&) = delete;
  TTipKrepej& operator=(const TTipKrepej&) = delete;

  int32_t TipKr = 0;
  int32_t TekIndex = -1; // current record; -1 when the group is empty
  double DlOsi = 2.0;
  std::string UslImjKr; // group name
  std::function<void()> ParamKrFunc;
  bool EsRazmer = true;
  bool New = false; // added after the standard groups

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // EListError outside the list.
  TParamKrepej* Items(int32_t index) const;
  void Add(std::unique_ptr<TParamKrepej> item) { FItems.push_back(std::move(item)); }
  void AllClear() { FItems.clear(); }
  // The record at TekIndex; EListError "Недопустимый индекс параметров
  // крепежа: %s" with the group name when there is none.
  TParamKrepej* GetCurrentParamKrepej() const;

private:
  std::vector<std::unique_ptr<TParamKrepej>> FItems;
};

// The groups of a fastener-parameter file.
class TSpisokKrepej {
public:
  // With DeleteObjectsOnDestroy false the groups are not freed with the
  // list: whoever took them (Extract) keeps them.
  explicit TSpisokKrepej(bool DeleteObjectsOnDestroy = true);
  ~TSpisokKrepej();
  TSpisokKrepej(const TSpisokKrepej&) = delete;
  TSpisokKrepej& operator=(const TSpisokKrepej&) = delete;

  // Reads the file into the list. False (the list as it was) for a missing
  // file; false with an empty list for an unknown header or fewer than 11
  // groups. A file that ends early or holds an impossible count raises the
  // stream read error.
  bool LoadKrepejDat(const std::string& FileName);
  // Appends an empty standard group of the type (1 to 13, else
  // ERangeError) named after it, with TekIndex -1; UslImj is not used.
  TTipKrepej* Add(int32_t Tip, const std::string& UslImj, double osi);
  void AllClear() { FItems.clear(); }
  // No group holds a record.
  bool Pusto() const;
  // Record `index` of the group at position `tip`, after the group's axis
  // length was copied into it (EListError outside the lists).
  TParamKrepej* GetTekKrepeg(int32_t tip, int32_t index);
  // The last group of the type; nil when none.
  TTipKrepej* GetKrepegTipKr(int32_t index) const;
  // The group at TekIndexGr; EListError "Недопустимый индекс группы
  // крепежей" when there is none.
  TTipKrepej* GetCurrentKrepej() const;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TTipKrepej* Items(int32_t index) const; // EListError outside the list
  void Append(std::unique_ptr<TTipKrepej> group) { FItems.push_back(std::move(group)); }
  // Removes the group from the list and hands it over.
  std::unique_ptr<TTipKrepej> Extract(int32_t index);

  int32_t TekIndexGr = 1;
  bool ReadOnly = false;
  bool EsFile = true;
  bool EsBazaMat = true;

private:
  bool ReadGroups(TOvStreamWrapper& reader, int32_t version);

  bool FDeleteObjectsOnDestroy;
  std::vector<std::unique_ptr<TTipKrepej>> FItems;
};

// ---- Legacy hardware file ----

// One hardware record. Count follows the length of MasParam.
struct TFurnSh {
  std::string Nam;
  std::string Kod;
  int32_t Tip = 0;
  int32_t Count = 0;
  std::vector<double> MasParam;

  // A current record: name, code, type, value count, values.
  void LoadFrom(TOvStreamWrapper& Reader);
  // Sets the number of values, new ones 0.0.
  void Resize(int32_t n);
};

// The older fixed record of 600 bytes.
struct TFurnShOld {
  static constexpr int32_t RecordSize = 600;
  std::string Nam;
  std::string Kod;
  int32_t Tip = 0;
  int32_t Kol = 0; // values used
  double MP[10] = {};

  void LoadFrom(TOvStreamWrapper& Reader);
};

// Empty name and code, type 0, one value 0.0.
void ClearFurnSh(TFurnSh& F);
// The source when it has a name and 1 to 100 values, else a cleared record.
void CopyFurnSh(TFurnSh& Dest, const TFurnSh& Src);

class TSFurnSh {
public:
  TFurnSh Furn;
};

// The records of one hardware kind.
class TListFurnSh {
public:
  // Appends a copy made by CopyFurnSh.
  void Add(const TFurnSh& TF);
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TSFurnSh* Items(int32_t index) const; // EListError outside the list
  void Clear() { FItems.clear(); }

private:
  std::vector<std::unique_ptr<TSFurnSh>> FItems;
};

class TFurnReader {
public:
  static constexpr int32_t ListCount = 13;

  TListFurnSh ListRuka;      // handles 1-9
  TListFurnSh ListNoga;      // legs 10-19
  TListFurnSh ListPodves;    // hangers 20-29
  TListFurnSh ListPodpat;    // glides 30-39
  TListFurnSh ListStanga;    // rails 40-49
  TListFurnSh ListPodswet;   // lights 50-59
  TListFurnSh ListZamok;     // locks 60-65
  TListFurnSh ListPlanka;    // strips 66-69
  TListFurnSh ListProfil;    // profiles 70-79
  TListFurnSh ListNapr;      // guides 80-89
  TListFurnSh ListKomplKupe; // sliding-door kits 90-99
  TListFurnSh ListStanDer;   // rail holders 100
  TListFurnSh ListLift;      // lifts 105-110

  // The lists in the order above.
  TListFurnSh& Lists(int32_t index);

  // Reads a hardware file into the lists. False for an empty file; a
  // missing file raises the open error, a cut file the stream read error,
  // an old record with more than ten used values or a handle of type 1
  // with fewer than two values ERangeError (the lists then keep what was
  // read before).
  bool LoadOrvShFurnDat(const std::string& FileName);

private:
  // The list of a current record's type; nil for types that end reading.
  TListFurnSh* ListOfType(int32_t tip);
  void ReadOldLists(TOvStreamWrapper& reader, int32_t lists);
  void ReadRecords(TOvStreamWrapper& reader);
  void Normalize();
};

// ---- Conversion ----

// Builds a converted fastener model in the designer: the article (created
// in ds, returned) and the model's objects; nil when the record makes no
// fastener.
using TFastenerModelMaker = std::function<std::unique_ptr<TFurnArticle>(TDesigner3D* ds)>;
// Writes a hardware model file: makes the model with `make` in a designer
// of its own, renders the thumbnail and writes the XML model document to
// the file. True when the file was written; errors pass on.
using TFastenerFileWriter = std::function<bool(const TFastenerModelMaker& make, const std::string& destFile)>;
// Installs the writer (the view library does at start-up); returns the one
// installed before.
TFastenerFileWriter SetFastenerFileWriter(TFastenerFileWriter writer);

class TFastenerImporter {
public:
  // The name of the template base in the destination folder.
  static constexpr const char* BaseFileName = "Fasteners.config";

  const std::string& DestFolder() const { return FDestFolder; }
  // Gains a trailing path delimiter when it has none.
  void SetDestFolder(const std::string& value);
  bool LDWMode() const { return FLDWMode; }
  void SetLDWMode(bool value) { FLDWMode = value; }
  // What the last ImportFastener that answered false found wrong.
  const std::string& LastError() const { return FLastError; }

  // Converts a fastener-parameter file into template groups of the base in
  // DestFolder (with AppendToBase added to what the base holds, else
  // replacing it). A file that cannot be read as a fastener-parameter file
  // leaves an existing base untouched (false); a base that could not be
  // read is moved aside before it is written over. True when the base was
  // written. Read errors pass on with nothing saved.
  bool ImportFastenerBase(const std::string& FileName, bool AppendToBase);
  // The same with the handles of a hardware file.
  bool ImportFurnitureBase(const std::string& FileName, bool AppendToBase);

  // One record into a new template; nil for piano hinges, unknown types and
  // corner brackets of fewer than 12 values. A value the record lacks
  // raises ERangeError.
  static std::unique_ptr<TParamFastener> ConvertParamFastener(const TParamKrepej* Src);
  // A handle of type 1 (cabinet handle) or 2 (knob) into a new template;
  // nil for other types.
  static std::unique_ptr<TParamFastener> ConvertParamFurn(const TFurnSh& Src);

  // Makes the holes and profile bodies of the record in Dest and sets the
  // article; false for piano hinges, unknown types and a first value below
  // 0.001 (double connectors excepted). A value the record lacks raises
  // ERangeError; objects made before stay in Dest.
  bool ConvertFastener(TFurnArticle* Article, const TParamKrepej* Src, T3DObjectList* Dest) const;
  // Converts the record and writes it as a hardware model file through the
  // installed writer; true when the file was written. False without a
  // writer or when the record makes no fastener (LastError tells which).
  bool ImportFastener(const TParamKrepej* Src, const std::string& DestFile);

private:
  std::string FDestFolder;
  bool FLDWMode = false;
  std::string FLastError;
};

} // namespace orv
