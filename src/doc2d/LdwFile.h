// The sheet (".ldw") and fragment (".frw") files of drawings: the file head
// (mark, title, version, header record), the record headers, the record
// writers of layers, views and the title-block list, and the record loop
// that reads a record stream into element lists.
//
// Both files begin with the mark and title (String[80] each), the version
// (Word), the header length (Word) and the header (ten Doubles); records
// follow, each with a Word type and its length (an Integer from version 81
// on, a Word before). Writers write version 81.
//
// Reading refuses damaged input with EReadError: the structure error
// "Ошибка в структуре файла" (ELdwStructureError) for an unknown record
// type, a count, size or index beyond the bytes left or the fixed maxima,
// and structures nested too deep; the plain stream read error for a body
// that runs past the end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "draw2d/TypebufOkn.h"
#include "formats/OvStreamWrapper.h"
#include "platform/Exceptions.h"

namespace orv {

inline constexpr const char* LdwMark = "*ORVEL*LDW*";
inline constexpr const char* FrwMark = "*ORVEL*FRW*";
inline constexpr const char* LdwTitle = "Лист редактора Орвел";
inline constexpr const char* FrwTitle = "Фрагмент редактора Орвел";
inline constexpr const char* LdwStructureErrorText = "Ошибка в структуре файла";
constexpr uint16_t LdwVersion = 81;
constexpr uint16_t LdwMinVersion = 35;
// Structures nested deeper than this are refused.
constexpr int32_t LdwMaxNesting = 64;
// Layers a view may get from a file (254 and 255 are the drop layer).
constexpr int32_t LdwMaxLayers = 254;
// Title-block cells one record may carry.
constexpr int32_t LdwMaxStampCells = 4096;

class ELdwStructureError : public EReadError {
public:
  ELdwStructureError() : EReadError(LdwStructureErrorText) {}
};

// The header record: ten Doubles. The two String[255] fields of long
// headers (a password and a product code) are read over and kept nowhere.
struct TZagLdw {
  static constexpr int32_t Size = 80;
  std::array<double, 10> p{};
  // Zeroes p, then reads Size div 8 Doubles (ten from 88 on) and, above 80,
  // the two String[255] fields.
  void LoadFrom(TOvStreamWrapper& Stream, int32_t ASize);
  // Writes the ten Doubles (ASize is always 80 here).
  void SaveTo(TOvStreamWrapper& Stream, int32_t ASize = Size) const;
};

// The head of a file as read.
struct TLdwHead {
  std::string Mark;
  uint16_t Version = 0;
  uint16_t HeaderLength = 0;
  TZagLdw Zag;
};
// Mark, title, version, header length and header.
TLdwHead ReadLdwHead(TOvStreamWrapper& reader);

// The current insertion point of fragments (base point of a fragment).
Pnt& FragmentInsertionPoint();
// The version of the file being read, for every reader of its records.
int32_t& LdwReadVersion();

void WriteLdwHeader(TOvStreamWrapper& writer, const TOblOkn& document);
void WriteFrwHeader(TOvStreamWrapper& writer);

// A record header as read: the type (SdwigTipa taken off) and length.
struct TLdwRecHeader {
  uint16_t Type = 0;
  int32_t Length = 0;
};
int32_t RecHeaderSize(bool wide);
void ReadRecHeader(TLdwRecHeader& header, TOvStreamWrapper& reader, bool wide);

// The writers of the document-level records.
void WriteBuferRec(TOvStreamWrapper& writer, const TOblBufer& layer);
void WriteWidRec(TOvStreamWrapper& writer, const TOblWid& view, uint16_t index);
class TListStamp;
// Record 18 and the cells; nothing for an empty list.
void WriteStampListRec(TOvStreamWrapper& writer, const TListStamp& list);

// What the furniture code reads and writes in drawing files (panels 20,
// furniture header 21, furniture items 22, assemblies 30). Without a
// reader such a record refuses the read.
struct TLdwReadContext;
struct TLdwFurnitureIO {
  std::function<void(TLdwReadContext&, const TLdwRecHeader&, TOblBufer* target)> ReadRecord;
  // The furniture header and its end record of a document holding panels
  // or assemblies.
  std::function<void(TOvStreamWrapper&, const TOblOkn&)> WriteHeader;
  // Numbering of a document's fasteners after a sheet read (preview flag).
  std::function<void(TOblOkn&, bool preview, int32_t version)> AfterSheetRead;
  // Fasteners of a list after a fragment read.
  std::function<void(TOblBufer&, int32_t version)> AfterFragmentRead;
};
TLdwFurnitureIO& LdwFurnitureIO();

// The state of one read (owned by the reader of the file or stream).
struct TLdwReadContext {
  TOvStreamWrapper* Stream = nullptr;
  bool daiLDW = false;          // a sheet is read
  bool NotDrawVspom = false;    // lines, circles and arcs of line type 0 skipped
  bool Wide = true;             // 6-byte record headers
  TOblOkn* Document = nullptr;  // the document being read (sheets only)
  TOblBufer* Scratch = nullptr; // the drop layer (number 1000)
  int32_t ViewCounter = 0;
  int32_t Depth = 0;
  // Set when the loop stops at a header cut short by the end of the data.
  bool CutShort = false;
  // A reader that found its data damaged sets TekSoobsh and this flag: the
  // level it stands in ends there (the flag is then cleared).
  bool EndLevel = false;
  // Set when a furniture record (panel, assembly, furniture) was read.
  bool Furniture = false;
};

// The record loop: count -1 reads to the end of the stream, else that many
// records. Elements are created in target (structures redirect their
// sub-records into their inner lists through TekStructur).
void ReadRecordsToBufer(TOblBufer* target, int32_t count, TLdwReadContext& context);

} // namespace orv
