/*
 * Turns binary drawer libraries and single drawer files of the earlier format into the current
 * drawer definitions and setup parameters. The two loaders check a signature and then share
 * ReadOldDrawer, which takes in a fixed-size record, picks the definition class from its kind byte
 * and goes on through the variable-length fasteners, holes and rails. The shorter record layout is
 * first rearranged into the longer one, so the field mapping needs a single set of offsets.
 * Everything is read in sequence, so one misjudged length shifts all that follows. Read errors met
 * on the way are caught in the loaders and raised again with the file name.
 */
#include "boxes/Boxes.Importer.h"

#include <cstring>
#include <vector>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/MessageDialogs.h"
#include "base/OrvParams.Paths.h"
#include "base/OvFileIO.h"
#include "boxes/Boxes.BoxBoard.h"
#include "boxes/Boxes.BoxKorob.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.BoxSys.h"
#include "boxes/Boxes.Classes.h"
#include "boxes/Boxes.Params.h"
#include "furniture/OrvFastenerImport.h"
#include "furniture/ParamFasteners.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"

namespace orv {

namespace {

constexpr int32_t kRecord769 = 769;
constexpr int32_t kRecord745 = 745;
constexpr int32_t kShortString = 256; // string[255]
constexpr int32_t kHoleRecord = 4 * 8;
// The fixed part of one stored rail: 11 doubles, four short strings and the hole count, 88 + 1024
// + 4 = 1116 bytes. The rail's own holes come on top, so this is a lower bound for CheckCount and
// not the distance to the next rail.
constexpr int32_t kRailHead = 11 * 8 + 4 * kShortString + 4;
constexpr int32_t kParamBox = 15224;
constexpr int32_t kCutOut = 35;
constexpr int32_t kEdgeLayout = 821;
constexpr int32_t kBoxHeader = 264;

// The fields of one record read whole, taken at their offsets. Every field
// goes through the bounds-checked reader over the record's bytes.
class TRecordBuffer {
public:
  // Members are built in declaration order: the stream takes the address of the bytes, the reader
  // the address of the stream. The buffer therefore has to stay where it was built, and the
  // mapping functions take it by reference.
  explicit TRecordBuffer(std::vector<uint8_t> bytes)
      : FBytes(std::move(bytes)), FStream(FBytes.data(), FBytes.size()), FReader(&FStream) {}

  // Each accessor seeks to its absolute offset before reading, so calls do not depend on one
  // another and may come in any order.
  uint8_t Byte(int32_t offset) {
    FReader.Seek(offset);
    return FReader.ReadByte();
  }
  int8_t ShortInt(int32_t offset) {
    FReader.Seek(offset);
    return FReader.ReadShortInt();
  }
  bool Boolean(int32_t offset) { return Byte(offset) != 0; }
  int32_t Integer(int32_t offset) {
    FReader.Seek(offset);
    return FReader.ReadInteger();
  }
  double Double(int32_t offset) {
    FReader.Seek(offset);
    return FReader.ReadDouble();
  }
  // A short string of the capacity (its length byte clamped to it).
  std::string String(int32_t offset, int32_t capacity) {
    FReader.Seek(offset);
    return FReader.ReadString(capacity);
  }
  std::vector<uint8_t>& Bytes() { return FBytes; }

private:
  std::vector<uint8_t> FBytes;
  TReadOnlyMemoryStream FStream;
  TOvStreamWrapper FReader;
};

// Moves the file position past the block as well, which is how LoadParamsFromFile steps over parts
// it does not use.
std::vector<uint8_t> ReadBlock(TOvFileReader& reader, int32_t size) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  reader.ReadBlock(bytes.data(), size);
  return bytes;
}

// The bytes between the position and the end; -1 when the stream cannot
// tell.
int64_t BytesLeft(TOvFileReader& reader) {
  return reader.Stream()->Remaining();
}

// A count read from the file, each element at least elementSize bytes: it
// must fit into the bytes left, else the file is cut or corrupt.
void CheckCount(TOvFileReader& reader, int64_t count, int64_t elementSize) {
  // Zero and negative counts pass, because the loops and size tests of the callers then read
  // nothing. The division rounds down: with 100 bytes left and 32-byte holes, 3 are accepted and 4
  // raise the error before any memory is reserved for them.
  if (count <= 0) return;
  int64_t left = BytesLeft(reader);
  if (left >= 0 && count > left / elementSize) throw EReadError();
}

// A count outside 1..100 consumes no value bytes, so the next read starts directly after the count
// itself.
TOldFastenerRecord ReadFastenerRecord(TOvFileReader& reader) {
  TOldFastenerRecord record;
  record.Name = reader.ReadString(255);
  record.Code = reader.ReadString(255);
  record.Type = reader.ReadInteger();
  int32_t count = reader.ReadInteger();
  if (count >= 1 && count <= 100) {
    record.Values.resize(size_t(count));
    reader.ReadDoubleArray(record.Values);
  } else {
    record.Values.assign(1, 0.0);
  }
  return record;
}

struct TOldHole {
  double X, Y, D, H;
};

std::vector<TOldHole> ReadHoles(TOvFileReader& reader) {
  int32_t count = reader.ReadInteger();
  CheckCount(reader, count, kHoleRecord);
  std::vector<TOldHole> holes;
  for (int32_t i = 0; i < count; ++i) {
    TOldHole hole;
    hole.X = reader.ReadDouble();
    hole.Y = reader.ReadDouble();
    hole.D = reader.ReadDouble();
    hole.H = reader.ReadDouble();
    holes.push_back(hole);
  }
  return holes;
}

// Values[0] becomes the rail's width and the other ten its niche hole positions; ReadOldDrawer
// does that split.
struct TOldRail {
  double Values[11] = {};
  std::string MaterialName, MaterialCode, ProfileName, ProfileCode;
  std::vector<double> BoxHoles;
};

std::vector<TOldRail> ReadRails(TOvFileReader& reader) {
  int32_t count = reader.ReadInteger();
  CheckCount(reader, count, kRailHead);
  std::vector<TOldRail> rails;
  for (int32_t i = 0; i < count; ++i) {
    TOldRail rail;
    reader.ReadDoubleArray(rail.Values);
    rail.MaterialName = reader.ReadString(255);
    rail.MaterialCode = reader.ReadString(255);
    rail.ProfileName = reader.ReadString(255);
    rail.ProfileCode = reader.ReadString(255);
    int32_t m = reader.ReadInteger();
    // The head check above covers only the fixed part of the rails, so each rail's hole count is
    // checked again, at 8 bytes per double, before the vector is sized from it.
    CheckCount(reader, m, 8);
    if (m > 0) {
      rail.BoxHoles.resize(size_t(m));
      reader.ReadDoubleArray(rail.BoxHoles);
    }
    rails.push_back(std::move(rail));
  }
  return rails;
}

// The 745-byte record of "Tessalorn 40" in the 769-byte layout.
std::vector<uint8_t> Convert745(const std::vector<uint8_t>& old) {
  // The buffer starts zeroed, so fields that the short record lacks read as 0 or false unless a
  // copy below fills them.
  std::vector<uint8_t> out(size_t(kRecord769), 0);
  const auto copy = [&](size_t from, size_t to, size_t count) {
    std::memcpy(out.data() + to, old.data() + from, count);
  };
  copy(0, 0, 513);
  copy(513, 513, 8);
  // The short record's single clearance at 513 serves both as the top clearance, read at 513, and
  // as the bottom one, read at 521.
  copy(513, 521, 8);
  copy(529, 529, 8);
  // What follows offset 537 depends on the kind byte at 512, so each kind copies its own span. The
  // counts are written as last - first + 1: for kind 0 that is 664 - 537 + 1 = 128 bytes, ending
  // with the last double ReadSys takes at 657.
  switch (old[512]) {
  case 0: copy(537, 537, 664 - 537 + 1); break;
  case 1:
    copy(537, 537, 629 - 537 + 1);
    out[630] = 0;
    // The long layout has separate bottom fastener settings. They are filled from the box's own:
    // the two counts at 558 go to 631 and 635, the side offset and spacing at 542 go to 639 and
    // 647.
    copy(558, 631, 8);
    copy(542, 639, 16);
    // These 90 bytes keep their place and end exactly at the last byte of the short record.
    // ReadStandart's doubles at 745, 753 and 761 therefore stay 0 for it.
    copy(655, 655, 744 - 655 + 1);
    break;
  case 2: copy(537, 537, 645 - 537 + 1); break;
  default: break;
  }
  return out;
}

// The file name of a Windows or POSIX path: the part after the last "\" or
// "/".
std::string PictureFileName(const std::string& path) {
  // Both separators are searched whatever the platform, since the stored path may come from
  // another one. A path that ends in a separator gives an empty name.
  size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The stored path wins when it still exists; otherwise the bare file name is looked up in the
// BoxesImages folder of the program. An empty name stops early, or the test would be made on the
// folder itself. The result is empty when neither place has the picture.
std::string FindPicture(const std::string& stored) {
  if (stored.empty()) return stored;
  if (FileExists(stored)) return stored;
  std::string name = PictureFileName(stored);
  if (name.empty()) return std::string();
  std::string found = IncludeTrailingPathDelimiter(TOvFolders::ProgramFolder()) + "BoxesImages/" + name;
  return FileExists(found) ? found : std::string();
}

void AddHole(TBoxPanelHoleList& list, double x, double y, double d, double h) {
  TBoxPanelHole& hole = list.AddNew();
  if (THoleFastener* fast = hole.Hole()) {
    fast->x = x;
    fast->y = y;
    fast->d = d;
    fast->h = h;
  }
}

// Code 0 and codes without a case fall to bctFPFrontVert. Code 7 does not get here from
// ReadOldDrawer, which takes it as a board drawer first.
TBoxConstructionType ConstructionOfCode(uint8_t code) {
  switch (code) {
  case 1: return bctFrontVert;
  case 2: return bctFPVertFront;
  case 3: return bctVertFront;
  case 4: return bctFPAllFront;
  case 5: return bctAllFacade;
  case 6: return bctFPFrontAll;
  default: return bctFPFrontVert;
  }
}

TBoxBottomType BottomOfCode(uint8_t code) {
  switch (code) {
  case 1: return bbtAddOnPanelDVP;
  case 2: return bbtInsertPanel;
  case 3: return bbtAddOnPanelDSP;
  case 4: return bbtCutsSides;
  default: return bbtCutsAllPanels;
  }
}

void SetupFastenerOf(TBoxSetupFastener& setup, bool on, double offsetSide, double sizeInter, int32_t mainBefore,
                     int32_t mainAfter, int32_t addBefore, int32_t addAfter) {
  // Defaults go in first, so settings without a counterpart in the old record get a defined value.
  // Called after the assignments, this would overwrite what was just read.
  setup.SetDefaults();
  setup.FSetupFastener = on;
  setup.FOffsetSide = offsetSide;
  setup.FSizeInter = sizeInter;
  setup.FFastMainCountBefore = mainBefore;
  setup.FFastMainCountAfter = mainAfter;
  setup.FFastAdditionalCountBefore = addBefore;
  setup.FFastAdditionalCountAfter = addAfter;
}

void ReadStandart(TRecordBuffer& r, TBoxParamsStandart& box) {
  box.FBoxConstruction = ConstructionOfCode(r.Byte(537));
  const bool boxOn = r.Boolean(538);
  const bool bottomOn = r.Boolean(539);
  box.FBoxBottomType = BottomOfCode(r.Byte(540));
  box.FBoxGuideRailsType = r.Byte(541) == 1 ? bgrtSide : bgrtBottom;
  // The order in which C++ evaluates these arguments is unspecified; that does no harm because
  // every read seeks to its own offset. One flag, boxOn, switches the box and both facade setups,
  // while the bottom has its own.
  SetupFastenerOf(*box.FFastSetupBox, boxOn, r.Double(542), r.Double(550), r.Integer(558), r.Integer(562),
                  r.Integer(566), r.Integer(570));
  SetupFastenerOf(*box.FFastSetupFacadeVert, boxOn, r.Double(574), r.Double(590), r.Integer(606), r.Integer(610),
                  r.Integer(614), r.Integer(618));
  SetupFastenerOf(*box.FFastSetupFacadeHor, boxOn, r.Double(582), r.Double(598), r.Integer(622), r.Integer(626), 0, 0);
  double bottomOffset = r.Double(639);
  // A nonzero value at 655 replaces the offset at 639. With 30 at 639 and 50 at 655 the bottom
  // gets 50; with 0 at 655 it keeps 30.
  if (double again = r.Double(655); again != 0) bottomOffset = again;
  SetupFastenerOf(*box.FFastSetupBottom, bottomOn, bottomOffset, r.Double(647), r.Integer(631), r.Integer(635), 0, 0);
  box.FOffsetSide = r.Double(663);
  box.FCutForRails->FDepth = r.Double(671);
  box.FRailsInCutDepth = r.Double(671);
  box.FCutForBottom->FDepth = r.Double(679);
  box.FCutDepthEps = r.Double(687);
  box.FOffsetFastSideBottom = r.Double(695);
  box.FOffsetFastHole2 = r.Double(703);
  box.FCutForRails->FWidth = r.Double(711);
  box.FCutForBottom->FOffset = r.Double(719);
  box.FBoxDepthMinus = r.Double(735);
  box.FCutInFacade = r.Boolean(743);
  box.FBokBaza = r.Boolean(744);
  box.FOffsetBottomPanel = r.Double(745);
  box.FRez1 = r.Double(753);
  box.FRez2 = r.Double(761);
  box.FCutFacadeAdd = 0;
  box.FCutInFacadeType = ciftCutter;
}

void ReadBoard(TRecordBuffer& r, TBoxParamsBoard& box) {
  box.FOffsetSide = r.Double(663);
  box.FOffsetFastSideBottom = r.Double(695);
  box.FOffsetFastHole2 = r.Double(703);
  box.FBoxDepthMinus = r.Double(735);
}

void ReadSys(TRecordBuffer& r, TBoxParamsSys& box) {
  box.FFacadeType = r.Byte(537) == 1 ? bsftFalsity : bsftFacade;
  box.FBackWidthMinus = r.Double(538);
  box.FBackHeight = r.Double(546);
  box.FBackTop = r.Boolean(554);
  box.FBottomWidthMinus = r.Double(556);
  box.FMinusFalsityDSPBackDSP = r.Double(564);
  box.FMinusFalsityDSPBackNotDSP = r.Double(572);
  box.FMinusFalsityNotDSPBackDSP = r.Double(580);
  box.FMinusFalsityNotDSPBackNotDSP = r.Double(588);
  box.FFalsityWidthMinus = r.Double(596);
  box.FFalsityHeight = r.Double(604);
  box.FOffsetFastSideBottom = r.Double(613);
  // The record has room for two bottom holes that share x, diameter and depth and differ in y. A
  // count of 1 adds the first, 2 or more adds both, and 0 or less adds none.
  const int32_t holes = r.Integer(621);
  const double d = r.Double(625), h = r.Double(633), y1 = r.Double(641), y2 = r.Double(649), x = r.Double(657);
  if (holes > 0) AddHole(box.HoleListBottom(), x, y1, d, h);
  if (holes >= 2) AddHole(box.HoleListBottom(), x, y2, d, h);
}

void ReadKorob(TRecordBuffer& r, TBoxParamsKorob& box, bool layout769) {
  box.FBottomExist = r.Boolean(537);
  box.FSideHeight = r.Double(538);
  box.FBottomOffsWidth = r.Double(546);
  box.FBottomOffsDepth = r.Double(554);
  box.FNicheWidth = r.Double(562);
  box.FNicheEps = r.Double(570);
  box.FOffsetFastSideBottom = r.Double(578);
  box.FOffsetFastHole2 = r.Double(586);
  // Diameter and depth are common to all three holes: two facade holes at the same x, and a centre
  // hole whose x is fixed at 0.
  const double d = r.Double(594), h = r.Double(602), x = r.Double(610);
  AddHole(box.HoleListFacade(), x, r.Double(618), d, h);
  AddHole(box.HoleListFacade(), x, r.Double(626), d, h);
  AddHole(box.HoleListFacadeCenter(), 0, r.Double(634), d, h);
  // Convert745 copies this kind only up to offset 645. For the short layout these two fields are
  // therefore left as the new definition has them, instead of being set to false and 0.
  if (layout769) {
    box.FFacadeExist = r.Boolean(646);
    box.FSideThickness = r.Double(647);
  }
}

void ReadMaterial(TRecordBuffer& r, int32_t offset, TBoxMaterialCustom& material) {
  // A stored material is a name, a code 256 bytes later and a thickness 512 bytes after the start.
  // Name and code are joined into the single material name used now.
  const std::string name = r.String(offset, 255);
  const std::string code = r.String(offset + kShortString, 255);
  material.FMaterialName = MakeMaterialName(name, code);
  material.FThickness = r.Double(offset + 2 * kShortString);
}

// Expects the whole parameter record in r and fills params in place. The drawer's class must
// already be known, because sysBox decides which set of panel names receives the stored ones.
void MapParamBox(TRecordBuffer& r, TBoxesSetupParams& params, bool sysBox) {
  TBoxesSetupParamsFacade& facade = *params.FFacade;
  TBoxesSetupParamsBox& box = *params.FBox;
  TBoxesSetupParamsHandles& handles = *params.FHandles;
  TBoxesSetupParamsMaterials& materials = *params.FMaterials;

  facade.FSetupType = r.Boolean(0) ? bfstAddOnFacade : bfstInsertFacade;
  facade.FInsSide = r.Double(1);
  facade.FInsBack = r.Double(9);
  facade.FAddLeft = r.Double(17);
  facade.FAddRight = r.Double(25);
  handles.FHandleCount = r.Boolean(362) ? bhcOne : bhcTwo;
  handles.FSizesCenter = r.Boolean(363);
  handles.FPosX = r.Double(364);
  handles.FPosY = r.Double(372);
  handles.FVertSymmetry = r.Boolean(380);
  box.FSizeTop = !r.Boolean(390);
  box.FHeight = r.Double(391);
  box.FSizeTopValue = r.Double(399);
  params.FCalcAccuracy = r.Double(407);
  facade.FTopFacadeUnderCover = r.Boolean(415);
  facade.FAllFacadeEqualsHeight = r.Boolean(416);
  box.FMiddleFacade = r.Boolean(425);
  TBoxesSetupParamsBoxOffsets& addOn = *box.FOffsetsAddOnFacade;
  addOn.FZ1 = r.Double(426);
  addOn.FZ2 = r.Double(434);
  addOn.FZ3 = r.Double(442);
  addOn.FZ4 = r.Double(450);
  addOn.FZ5 = r.Double(458);
  TBoxesSetupParamsBoxOffsets& insert = *box.FOffsetsInsertFacade;
  // The record holds one set of offsets, so the inset facade gets the same five values as the
  // add-on one.
  insert.FZ1 = addOn.FZ1;
  insert.FZ2 = addOn.FZ2;
  insert.FZ3 = addOn.FZ3;
  insert.FZ4 = addOn.FZ4;
  insert.FZ5 = addOn.FZ5;
  // The count is a signed byte, so it can come out negative.
  params.FBoxCount = r.ShortInt(466);

  TBoxesSetupParamsFacadeHeights& heights = *facade.FFacadeHeights;
  // The list is only ever lengthened: entries past the twelfth in a longer list keep their values.
  // The 12 doubles start at 467 and end at 563, where the first material begins.
  if (heights.GetHeightsCount() < 12) heights.SetHeightsCount(12);
  for (int32_t i = 0; i < 12; ++i)
    heights.FHeights[size_t(i)] = r.Double(467 + 8 * i);

  // The distance between stored materials; the last 4 of the 524 bytes are not read. Twelve facade
  // materials from 2135 reach 2135 + 12 * 524 = 8423, where the twelve plastics start, and those
  // end at 14711 with the flags.
  constexpr int32_t kMaterial = 524;
  ReadMaterial(r, 563, *materials.FPanelSide);
  ReadMaterial(r, 1611, *materials.FPanelBottom);
  TBoxMaterialFacadeList& list = materials.FPanelsFacade->FMatList;
  if (list.GetItemsCount() < 12) list.SetItemsCount(12);
  for (int32_t i = 0; i < 12; ++i) {
    TBoxMaterialFacade& item = list.Item(i);
    ReadMaterial(r, 2135 + kMaterial * i, item);
    ReadMaterial(r, 8423 + kMaterial * i, item.Plastic());
  }
  materials.FFacadesEqualsMaterials = r.Boolean(14711);
  materials.FFacadesEqualsPlastics = r.Boolean(14712);
  materials.FFacadeAddPlastic = r.Boolean(14713);
  // A byte other than 0, 1 or 2 leaves the butt type that params already had.
  switch (r.Byte(14714)) {
  case 0: materials.FPanelButtType = bpbtOnlyOpen; break;
  case 1: materials.FPanelButtType = bpbtAll; break;
  case 2: materials.FPanelButtType = bpbtNone; break;
  default: break;
  }
  materials.FFacadesEqualsButts = r.Boolean(14716);

  // The cast gives both branches a common type, so names refers to the setup's own object and the
  // assignments below land there.
  TBoxPanelsNamesCustom& names = sysBox ? static_cast<TBoxPanelsNamesCustom&>(*params.FNamesSys) : *params.FNamesStand;
  // Each name takes 81 bytes, a length byte and 80 characters, hence the step from 14717 to 14798.
  names.FPanelFacade = r.String(14717, 80);
  names.FPanelFront = r.String(14798, 80);
  names.FPanelBottom = r.String(14879, 80);
  names.FPanelBack = r.String(14960, 80);
  names.FPanelLeft = r.String(15041, 80);
  names.FPanelRight = r.String(15122, 80);
  params.FWriteBoxesToBlock = r.Boolean(15203) ? btBlocks : btNone;
  params.FCalcSystem32 = r.Boolean(15204);
  materials.FTextureHorizOrient = !r.Boolean(15206);
}

// The read error of a file that ends before its contents do, naming it.
[[noreturn]] void RaiseCut(const std::string& fileName) {
  throw EReadError(TranslateStr("Файл прочитан не полностью: он обрезан или повреждён") + " \"" + fileName + "\"");
}

} // namespace

bool TBoxesImporter::IsBoxLibSignature(const std::string& text) {
  return text == "Tessalorn 40" || text == "Tessalorn 70";
}

std::unique_ptr<TParamFastener> TBoxesImporter::ConvertFastener(const TOldFastenerRecord& record) {
  // The record takes the number of values of its type, as the fastener
  // files are read: stored values beyond it are dropped, missing ones are 0.
  TParamKrepej legacy(record.Type);
  legacy.imj = record.Name;
  legacy.kod = record.Code;
  for (size_t i = 0; i < legacy.MasParam.size() && i < record.Values.size(); ++i)
    legacy.MasParam[i] = record.Values[i];
  // Only a range error, raised for a type that cannot be converted, becomes an empty result; other
  // exceptions go on to the caller.
  try {
    return TFastenerImporter::ConvertParamFastener(&legacy);
  } catch (const ERangeError&) {
    return nullptr;
  }
}

std::unique_ptr<TBoxParamsCustom> TBoxesImporter::ReadOldDrawer(TOvFileReader& reader, bool layout769) {
  // From here on the record has the long layout in both cases. The flag is still needed by
  // ReadKorob, which has to know whether two of its fields were really stored.
  TRecordBuffer r(layout769 ? ReadBlock(reader, kRecord769) : Convert745(ReadBlock(reader, kRecord745)));

  std::unique_ptr<TBoxParamsCustom> box;
  const uint8_t kind = r.Byte(512);
  if (kind == 0) {
    auto sys = std::make_unique<TBoxParamsSys>();
    ReadSys(r, *sys);
    box = std::move(sys);
  } else if (kind == 1 && r.Byte(537) == 7) {
    // Board drawers share kind 1 with the standard ones and differ only in construction code 7.
    // This test has to come before the plain kind 1 branch, which would otherwise take them as
    // bctFPFrontVert.
    auto board = std::make_unique<TBoxParamsBoard>();
    ReadBoard(r, *board);
    box = std::move(board);
  } else if (kind == 1) {
    auto standart = std::make_unique<TBoxParamsStandart>();
    ReadStandart(r, *standart);
    box = std::move(standart);
  } else if (kind == 2) {
    auto korob = std::make_unique<TBoxParamsKorob>();
    ReadKorob(r, *korob, layout769);
    box = std::move(korob);
  }
  // These fields sit at the same offsets for every kind, so they are set once through the base
  // class.
  if (box) {
    box->FName = r.String(0, 255);
    box->FPictureFile = FindPicture(r.String(256, 255));
    box->FOffsetTop = r.Double(513);
    box->FOffsetBottomFast = r.Double(521);
    box->FKorpPlus = r.Double(529);
  }

  // The rest of the entry has the same layout whatever the kind: it is read
  // even when the kind is unknown, so the next entry starts where it should.
  TOldFastenerRecord fasteners[4];
  for (TOldFastenerRecord& record : fasteners)
    record = ReadFastenerRecord(reader);
  std::vector<TOldHole> front = ReadHoles(reader);
  std::vector<TOldHole> back = ReadHoles(reader);
  std::vector<TOldRail> rails = ReadRails(reader);
  // Safe to leave only now: the file position is already behind this entry.
  if (!box) return nullptr;

  TBoxFasteners& fasts = box->Fasts();
  fasts.SetSides(ConvertFastener(fasteners[0]));
  fasts.SetBottom(ConvertFastener(fasteners[1]));
  fasts.SetFacade(ConvertFastener(fasteners[2]));
  fasts.SetAdditional(ConvertFastener(fasteners[3]));

  // Only metal system drawers have front and back hole lists; for the other kinds the holes were
  // read just to get past them.
  if (auto* sys = dynamic_cast<TBoxParamsSys*>(box.get())) {
    for (const TOldHole& hole : front)
      AddHole(sys->HoleListFront(), hole.X, hole.Y, hole.D, hole.H);
    for (const TOldHole& hole : back)
      AddHole(sys->HoleListBack(), hole.X, hole.Y, hole.D, hole.H);
  }

  TBoxWidthList& widths = box->BoxWidthList();
  for (const TOldRail& old : rails) {
    TBoxGuideRail& rail = widths.AddNew();
    rail.FWidth = old.Values[0];
    // The positions end at the first value that is not positive. Values of 450, 37, 261, 0, 300
    // give a width of 450 and niche holes at 37 and 261; the 300 is ignored.
    for (int i = 1; i < 11 && old.Values[i] > 0; ++i)
      rail.FHolesNiche->FSizes.push_back(old.Values[i]);
    rail.FMaterial->FMaterialName = MakeMaterialName(old.MaterialName, old.MaterialCode);
    rail.FMaterial->PogonMat().FMaterialName = MakeMaterialName(old.ProfileName, old.ProfileCode);
    rail.FHolesBox->FSizes = old.BoxHoles;
  }
  if (widths.Count() > 0) widths.SetActiveIndex(0);

  // Carcass drawers of older libraries are not taken over.
  if (dynamic_cast<TBoxParamsKorob*>(box.get())) return nullptr;
  return box;
}

bool TBoxesImporter::LoadLibraryFromFile(const std::string& fileName, TBoxesLibrary& boxLib) {
  TOvFileReader reader(fileName);
  // An empty file is turned away before the signature is read, so it gives a plain false and not
  // the error for a cut file.
  if (reader.Stream()->Size() == 0) return false;
  try {
    const std::string signature = reader.ReadString(12);
    if (signature.size() != 12 || !IsBoxLibSignature(signature)) {
      TDialogs::MsgBox(TranslateStr("Данная версия файла не поддерживается"));
      return false;
    }
    const bool layout769 = signature == "Tessalorn 70";
    const int32_t count = reader.ReadInteger();
    if (count <= 0) return false;
    // The count is not checked against the size up front: every entry takes
    // at least its record and fastener heads, so a count too large for the
    // file ends in the read error after the entries that are there, which
    // stay in the library.
    for (int32_t i = 0; i < count; ++i)
      boxLib.Add(ReadOldDrawer(reader, layout769));
  } catch (const EReadError&) {
    RaiseCut(fileName);
  }
  return true;
}

bool TBoxesImporter::LoadParamsFromFile(const std::string& fileName, TBoxesSetupParams& params,
                                        std::unique_ptr<TBoxParamsCustom>& box) {
  // Cleared before the file is opened, so a failed load does not leave the caller with the drawer
  // of an earlier one.
  box.reset();
  TOvFileReader reader(fileName);
  try {
    TRecordBuffer header(ReadBlock(reader, kBoxHeader));
    const std::string signature = header.String(0, 255);
    const bool version8 = signature == "orvel_box_8.0";
    if ((!version8 && signature != "orvel_box_7.0") || header.Integer(260) != 0) return false;

    reader.ReadString(255);
    // The record is only buffered here and mapped at the end, once the drawer has been read. If
    // the file turns out to be cut in between, params has changed in nothing but, at most, the
    // handle fastener.
    TRecordBuffer paramBox(ReadBlock(reader, kParamBox));
    if (version8) ReadBlock(reader, kCutOut);

    params.FHandles->SetFastener(ConvertFastener(ReadFastenerRecord(reader)));
    // These seven records are dropped, but their value counts make their length vary, so they have
    // to be parsed and cannot be skipped as one block.
    for (int i = 0; i < 7; ++i)
      ReadFastenerRecord(reader);
    ReadBlock(reader, 6 * kEdgeLayout);

    // A file that ends before the trailing signature has no drawer.
    if (BytesLeft(reader) != 0) {
      const std::string boxSignature = reader.ReadString(12);
      if (IsBoxLibSignature(boxSignature)) box = ReadOldDrawer(reader, boxSignature == "Tessalorn 70");
    }
    // With no drawer the cast of a null pointer gives null, so the stored panel names go to the
    // standard set. The same happens for a carcass drawer, which ReadOldDrawer gives back as null.
    const bool sysBox = dynamic_cast<TBoxParamsSys*>(box.get()) != nullptr;
    MapParamBox(paramBox, params, sysBox);
  } catch (const EReadError&) {
    RaiseCut(fileName);
  }
  return true;
}

} // namespace orv
