/*
 * Reads sheets and fragments out of streams, writes them back, and draws documents, layers,
 * contours and picture files into metafiles. The sheet readers meet in ReadLDWFromReader and the
 * fragment readers in ReadFrgFromReader; both check the head and pass the records to
 * ReadDataFromStream. Reading and drawing work through the one drawing state behind Gpr(), so
 * scale, window, canvas and current layers are set for the job and put back afterwards. A preview
 * builds a temporary document, and DrawOblOknToWMF fits it into the metafile. TekSoobsh carries
 * the error text, and fragment reading also takes it as its result.
 */
#include "doc2d/RWFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "base/Localization.h"
#include "base/OrvParams.h"
#include "base/OvFileIO.h"
#include "doc2d/ListStamp.h"
#include "doc2d/Obl2DConvert.h"
#include "doc2d/WmfCanvas.h"
#include "draw2d/Screen2D.h"
#include "draw2d/Typebuf.BlockM.h"
#include "draw2d/Typebuf.Smeta.h"
#include "draw2d/gprdat.Helpers.h"
#include "platform/BmpFile.h"
#include "platform/FileUtils.h"

namespace orv {

// The reference leads to the one stored function, so assigning to the result installs the hook.
// The static is created on the first call, whichever code makes it.
std::function<void(TOblBufer*, double)>& ChangeElemsMstbHook() {
  static std::function<void(TOblBufer*, double)> hook;
  return hook;
}

// Calling an empty std::function throws, so the hook is tested before use; a null list is passed
// over as well.
void ChangeElemsMstb(TOblBufer* list, double oldScale) {
  if (list && ChangeElemsMstbHook()) ChangeElemsMstbHook()(list, oldScale);
}

// The default loader turns any std::exception into false. The caller's bitmap is assigned after
// both reading and decoding have succeeded, so a file that fails in either step leaves it as it
// was.
std::function<bool(const std::string&, TBitmap2D&)>& PictureFileLoader() {
  static std::function<bool(const std::string&, TBitmap2D&)> loader = [](const std::string& name, TBitmap2D& bmp) {
    try {
      const std::vector<uint8_t> bytes = ReadFileBytes(name);
      const TBmpImage img = ReadBmp(bytes);
      bmp = TBitmap2D(img.Width, img.Height);
      std::copy(img.Pixels.begin(), img.Pixels.end(), bmp.Pixels());
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  return loader;
}

namespace {

std::string StructureErrorText() {
  return TranslateStr(LdwStructureErrorText);
}

// "Plan.LDW" gives ".ldw". The cast to unsigned char matters because std::tolower is undefined for
// negative char values, which bytes outside ASCII can be.
std::string LowerExt(const std::string& name) {
  std::string ext = ExtractFileExt(name);
  for (char& ch : ext)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return ext;
}

// Rewinds the source first, so the copy holds all of it wherever the caller had left the position.
// The copy is returned at position 0, where the head is expected.
std::unique_ptr<TMemoryStream> CopyAll(TStream& source) {
  auto mem = std::make_unique<TMemoryStream>();
  source.SetPosition(0);
  // A source that knows its size is read in one piece into memory sized
  // once; another is copied until it ends.
  const int64_t size = source.Remaining();
  if (size > 0) {
    mem->SetSize(size);
    source.ReadBuffer(mem->Memory(), size);
  }
  mem->CopyFrom(source, 0);
  mem->SetPosition(0);
  return mem;
}

// The drawing state a preview or a read may change, put back on leaving.
class TDrawStateSave {
public:
  TDrawStateSave()
      : FG(Gpr()), FMstb(FG.TekMstb), FKF(FG.KFokno), FX(FG.Xokno), FY(FG.Yokno), FRazm(FG.RazmOkna),
        FCanvas(FG.TekCanvas), FBox(FG.TekPaintBox), FNiz(FG.NizOkna), FG1(FG.GranOkna1), FG2(FG.GranOkna2),
        FOkn(FG.TekOkn), FWid(FG.TekWid), FSloy(FG.TekSloy), FTabl(FG.TablSloev), FStructur(FG.TekStructur),
        FNeRis(FG.NeRisovat) {}
  // Runs on every way out, exceptions included. Only the pointers and numbers go back: the saver
  // owns none of the documents, layers or canvases, so these must outlive it.
  ~TDrawStateSave() {
    FG.TekMstb = FMstb;
    FG.KFokno = FKF;
    FG.Xokno = FX;
    FG.Yokno = FY;
    FG.RazmOkna = FRazm;
    FG.TekCanvas = FCanvas;
    FG.TekPaintBox = FBox;
    FG.NizOkna = FNiz;
    FG.GranOkna1 = FG1;
    FG.GranOkna2 = FG2;
    FG.TekOkn = FOkn;
    FG.TekWid = FWid;
    FG.TekSloy = FSloy;
    FG.TablSloev = FTabl;
    FG.TekStructur = FStructur;
    FG.NeRisovat = FNeRis;
  }
  TDrawStateSave(const TDrawStateSave&) = delete;
  TDrawStateSave& operator=(const TDrawStateSave&) = delete;

private:
  // Members are initialised in the order of declaration, so this reference has to stay first: the
  // others read their values through it.
  TGprDat& FG;
  double FMstb, FKF, FX, FY;
  TRazmOkna FRazm;
  ICanvas2D* FCanvas;
  IPaintBox2D* FBox;
  int32_t FNiz;
  Pnt FG1, FG2;
  TOblOkn* FOkn;
  TOblWid* FWid;
  uint16_t FSloy;
  // A copy of the 256 layer pointers, not of the layers.
  TRangeArray<TOblBufer*, 0, 255> FTabl;
  TOblBufer* FStructur;
  bool FNeRis;
};

// Takes the place of the screen's paint box while drawing goes to a metafile. It reports a fixed
// size and does not own the canvas, so the canvas must be declared before it and live longer.
class TMetaPaintBox : public IPaintBox2D {
public:
  TMetaPaintBox(int32_t w, int32_t h, ICanvas2D* canvas) : FW(w), FH(h), FCanvas(canvas) {}
  int32_t Width() const override { return FW; }
  int32_t Height() const override { return FH; }
  ICanvas2D* Canvas() override { return FCanvas; }

private:
  int32_t FW, FH;
  ICanvas2D* FCanvas;
};

// The line widths of the settings, put back on leaving.
class TLineWidthsSave {
public:
  // Without a settings object FLines stays null: the destructor then does nothing and Lines()
  // answers null, which callers have to test.
  TLineWidthsSave() {
    if (TOvParams* p = OvParams()) {
      FLines = &p->Lines();
      FTolst = FLines->WidthTolst;
      FTonk = FLines->WidthTonk;
      FAll = FLines->WidthAllTonk;
      FAllTonk = FLines->AllTonk;
    }
  }
  ~TLineWidthsSave() {
    if (!FLines) return;
    FLines->WidthTolst = FTolst;
    FLines->WidthTonk = FTonk;
    FLines->WidthAllTonk = FAll;
    FLines->AllTonk = FAllTonk;
  }
  TOvParamsLines* Lines() const { return FLines; }

private:
  TOvParamsLines* FLines = nullptr;
  uint16_t FTolst = 0, FTonk = 0, FAll = 0;
  bool FAllTonk = false;
};

// Pixel sums and products are formed in 64 bits and narrowed here. 300000000 * 10 = 3000000000
// exceeds the largest int32_t, 2147483647, and raises ERangeError instead of wrapping.
int32_t CheckedPixel(int64_t v) {
  if (v > INT32_MAX || v < INT32_MIN) throw ERangeError("Integer overflow");
  return static_cast<int32_t>(v);
}

} // namespace

// ---- reading ----

void TRWFiles::ReadDataFromStream(TOvStreamWrapper& Stream, TOblBufer* OblRead, bool NotDrawVspom, bool daiLDW,
                                  TOblOkn* Document, bool Wide, bool* CutShort, bool* Furniture) {
  TOblBufer scratch(ScratchLayerNumber);
  TLdwReadContext c;
  c.Stream = &Stream;
  c.daiLDW = daiLDW;
  c.NotDrawVspom = NotDrawVspom;
  c.Wide = Wide;
  c.Document = Document;
  c.Scratch = &scratch;
  // The elements of the read come from element storage shared by them
  // instead of one heap allocation each.
  TElementStoreScope store;
  ReadRecordsToBufer(OblRead, -1, c);
  // Both results are optional. They are written after the record loop, so an exception in it
  // leaves them untouched; callers set them to false beforehand.
  if (CutShort) *CutShort = c.CutShort;
  if (Furniture) *Furniture = c.Furniture;
}

// A null target, an unreadable head, a foreign mark or a version below LdwMinVersion gives false
// with no text in TekSoobsh. A read error in the records gives false with the structure error
// text.
bool TRWFiles::ReadLDWFromReader(TStream& Source, TOblOkn* AOblOkn, bool Preview) {
  if (!AOblOkn) return false;
  TGprDat& g = Gpr();
  g.TekSoobsh.clear();
  std::unique_ptr<TMemoryStream> mem;
  TLdwHead head;
  try {
    mem = CopyAll(Source);
    // This first pass over the head decides whether the source is a sheet at all, before any
    // drawing state changes.
    TOvStreamWrapper probe(mem.get());
    head = ReadLdwHead(probe);
  } catch (const EStreamError&) {
    return false;
  }
  if (head.Mark != LdwMark) return false;
  if (head.Version < LdwMinVersion) return false;

  TGprGuard<bool> quiet(g.NeRisovat, true);
  // The record readers get the version of the file through this shared value; the guard puts the
  // former one back on every exit.
  TGprGuard<int32_t> version(LdwReadVersion(), head.Version);
  // Kept for the failing case: after a successful read the scale and arrow size of the file stay
  // in force.
  const double oldMstb = g.TekMstb, oldStrel = g.ParRazRis.RazmStrel;
  bool ok = false, cutShort = false;
  {
    // The drawing is read into a document of its own; the target takes it
    // over only when the whole read succeeded.
    TOblOkn* prevOkn = g.TekOkn;
    // The fresh document becomes the working one during the read and is destroyed at the end of
    // this block, so the pointers to the current view and layers are noted before it exists.
    TOblWid* prevWid = g.TekWid;
    const uint16_t prevSloy = g.TekSloy;
    const auto prevTabl = g.TablSloev;
    std::unique_ptr<TOblOkn> fresh = std::make_unique<TOblOkn>("", 1);
    fresh->OblOtkat.es = false;
    fresh->OblVozwrat.es = false;
    if (fresh->ListStampOkn) fresh->ListStampOkn->Clear();
    try {
      // Starts over from the first byte. The head is read once more and its result dropped, just
      // to bring the reader to the first record.
      mem->SetPosition(0);
      TOvStreamWrapper reader(mem.get());
      (void)ReadLdwHead(reader);
      // The values of the head are set before the records are read, so code that runs during the
      // read already works with the scale and arrow size of this file.
      g.TekMstb = head.Zag.p[5];
      fresh->EsRamka = head.Zag.p[7] >= 0;
      // A zero in the head becomes 5, since DrawLineEndMark takes its stroke lengths from this
      // value and would draw arrows of no length.
      g.ParRazRis.RazmStrel = head.Zag.p[6] == 0 ? 5.0 : head.Zag.p[6];
      fresh->SetTekwid(1);
      bool furniture = false;
      // Version 80 is read with Wide false, version 81 with Wide true.
      ReadDataFromStream(reader, fresh->Items(1)->Items(1), Preview, true, fresh.get(), head.Version > 80, &cutShort,
                         &furniture);
      // Fasteners live in panels only: a sheet without furniture records
      // has none to number.
      auto& io = LdwFurnitureIO();
      if (io.AfterSheetRead && furniture) io.AfterSheetRead(*fresh, Preview, head.Version);
      ok = true;
    } catch (const EReadError&) {
      g.TekSoobsh = StructureErrorText();
    }
    g.TekOkn = prevOkn;
    if (ok) {
      AOblOkn->SwapContent(*fresh);
      // When the target is the current document, the noted view and layers belong to the drawing
      // just replaced and must not come back. For another target the current document is
      // unchanged, so its view, layer number and table are restored.
      if (prevOkn != AOblOkn) {
        g.TekWid = prevWid;
        g.TekSloy = prevSloy;
        g.TablSloev = prevTabl;
      }
    } else {
      g.TekWid = prevWid;
      g.TekSloy = prevSloy;
      g.TablSloev = prevTabl;
    }
  }
  // The file's scale remains current after success even if the target is not the current document;
  // GetFilePreviewWMF relies on its own TDrawStateSave to undo this.
  if (ok) g.TekMstb = head.Zag.p[5];
  if (!ok) {
    g.TekMstb = oldMstb;
    g.ParRazRis.RazmStrel = oldStrel;
    return false;
  }
  // A sheet cut short opens with what was read; the message tells the
  // window it was recovered.
  if (cutShort) g.TekSoobsh = StructureErrorText();
  return true;
}

// An exception while opening the file passes to the caller, whereas ReadFrgFromFileMstb turns it
// into false.
bool TRWFiles::ReadLDWFromFile(const std::string& FileName, TOblOkn* AOknObl) {
  TGprGuard<bool> quiet(Gpr().NeRisovat, true);
  TOvFileReader reader(FileName);
  return ReadLDWFromReader(*reader.Stream(), AOknObl, false);
}

bool TRWFiles::ReadLDWFromStream(TStream& Stream, TOblOkn* AOblOkn) {
  return ReadLDWFromReader(Stream, AOblOkn, false);
}

bool TRWFiles::ReadLDWFromFileEx(TOblOkn* AOblOkn, const std::string& FileName, bool Preview) {
  TOvFileReader reader(FileName);
  return ReadLDWFromReader(*reader.Stream(), AOblOkn, Preview);
}

// The target is emptied before the read, so unlike a sheet a fragment that fails leaves an empty
// list and not the former content. mm receives the scale of the fragment; it is 1 for an empty
// source and where the head holds 0.
bool TRWFiles::ReadFrgFromReader(TStream& Source, TOblBufer* AOblBufer, double& mm) {
  TGprDat& g = Gpr();
  mm = 1.0;
  if (!AOblBufer) return false;
  AOblBufer->AllClear();
  g.TekSoobsh.clear();
  try {
    std::unique_ptr<TMemoryStream> mem = CopyAll(Source);
    // An empty list is written as an empty file.
    if (mem->Size() == 0) return true;
    TOvStreamWrapper reader(mem.get());
    const TLdwHead head = ReadLdwHead(reader);
    if (head.Mark != FrwMark) {
      g.TekSoobsh = StructureErrorText();
    } else {
      // The first two numbers of the head are the insertion point. It is shared state, so the next
      // fragment read overwrites it.
      FragmentInsertionPoint() = {head.Zag.p[0], head.Zag.p[1]};
      mm = head.Zag.p[2] == 0 ? 1.0 : head.Zag.p[2];
      TGprGuard<bool> quiet(g.NeRisovat, true);
      TGprGuard<int32_t> version(LdwReadVersion(), head.Version);
      if (head.Version >= LdwMinVersion) {
        bool cutShort = false;
        ReadDataFromStream(reader, AOblBufer, true, false, nullptr, head.Version > 80, &cutShort);
        // A fragment cut short counts as a failure: the text set here makes the test below empty
        // the list. A sheet in the same condition is opened with what was read.
        if (cutShort) g.TekSoobsh = StructureErrorText();
        auto& io = LdwFurnitureIO();
        if (io.AfterFragmentRead) io.AfterFragmentRead(*AOblBufer, head.Version);
      } else {
        g.TekSoobsh = StructureErrorText();
      }
    }
  } catch (const EReadError&) {
    g.TekSoobsh = StructureErrorText();
  }
  // TekSoobsh was cleared at the start, so any text in it now comes from this read and decides the
  // result.
  if (!g.TekSoobsh.empty()) {
    AOblBufer->AllClear();
    return false;
  }
  // Elements read into the selection buffer that take their colour from the layer (PoSloy) get the
  // colour of the current layer. TekSloy has 16 bits but the table ends at 255, hence the range
  // test before indexing.
  if (AOblBufer == g.WydBufer && g.TekSloy <= 255) {
    if (TOblBufer* layer = g.TablSloev[g.TekSloy]) {
      for (int32_t i = 0; i < AOblBufer->Count(); ++i) {
        TElement* e = AOblBufer->Items(i);
        if (e->ColorEl.PoSloy) e->ColorEl.Color = layer->Color;
      }
    }
  }
  return true;
}

// If the file cannot be opened, mm keeps the caller's value, so callers start it at 1.
bool TRWFiles::ReadFrgFromFileMstb(const std::string& FileName, TOblBufer* AOblBufer, double& mm) {
  try {
    TOvFileReader reader(FileName);
    return ReadFrgFromReader(*reader.Stream(), AOblBufer, mm);
  } catch (const Exception&) {
    return false;
  }
}

bool TRWFiles::ReadFrgFromStreamMstb(TStream& Stream, TOblBufer* AOblBufer, double& mm) {
  return ReadFrgFromReader(Stream, AOblBufer, mm);
}

bool TRWFiles::ReadFrgFromStream(TStream& Stream, TOblBufer* AOblBufer) {
  double mm = 1;
  return ReadFrgFromReader(Stream, AOblBufer, mm);
}

// Reads the fragment, then brings it from its own scale to that of the drawing. Failure is shown
// to the user here, so the caller needs no message of its own.
bool TRWFiles::ReadFrgFromFile(const std::string& FileName, TOblBufer* AOblBufer) {
  TGprDat& g = Gpr();
  if (!g.TekOkn || !AOblBufer) return false;
  if (g.TekSloy <= 255 && g.TablSloev[g.TekSloy]) AOblBufer->Color = g.TablSloev[g.TekSloy]->Color;
  double mm = 1;
  if (!ReadFrgFromFileMstb(FileName, AOblBufer, mm)) {
    if (g.TekSoobsh.empty()) g.TekSoobsh = StructureErrorText();
    TDialogs2D::MsgDlg(g.TekSoobsh);
    AOblBufer->AllClear();
    return false;
  }
  // A fragment of scale 1 read into a drawing of scale 2 is rescaled with 1 as the old scale;
  // equal scales skip the step.
  if (mm != g.TekMstb) {
    // The insertion point is held across the rescaling, so afterwards it is still the one read
    // from the head.
    const Pnt base = FragmentInsertionPoint();
    {
      TGprGuard<bool> quiet(g.NeRisovat, true);
      ChangeElemsMstb(AOblBufer, mm);
    }
    FragmentInsertionPoint() = base;
  }
  return true;
}

// Without a head there is no version to set, so LdwReadVersion() stays as the caller left it. This
// method does not empty the list itself, neither before the read nor after a failure.
bool TRWFiles::ReadOblFromStream(TStream& Stream, TOblBufer* AOblBufer) {
  TGprDat& g = Gpr();
  g.TekSoobsh.clear();
  if (!AOblBufer) return false;
  TGprGuard<bool> quiet(g.NeRisovat, true);
  try {
    auto mem = std::make_unique<TMemoryStream>();
    mem->CopyFrom(Stream, 0);
    mem->SetPosition(0);
    TOvStreamWrapper reader(mem.get());
    bool cutShort = false;
    ReadDataFromStream(reader, AOblBufer, true, false, nullptr, true, &cutShort);
    if (cutShort) g.TekSoobsh = LdwStructureErrorText;
  } catch (const EReadError&) {
    g.TekSoobsh = LdwStructureErrorText;
  }
  return g.TekSoobsh.empty();
}

// ---- writing ----

void TRWFiles::WriteOblToStream(TOblOkn* AOblOkn, TStream& Stream, bool SaveHideElems) {
  if (!AOblOkn) return;
  TGprDat& g = Gpr();
  const TCountElems counts = AOblOkn->CountElems();
  // The current document stores its window parameters first, because the header written below is
  // made from the document.
  if (g.TekOkn == AOblOkn) AOblOkn->SaveParamOkn();
  // The sheet is built in memory and copied at the end, so an exception in a record leaves the
  // target stream without a partial sheet.
  TMemoryStream mem;
  TOvStreamWrapper w(&mem);
  WriteLdwHeader(w, *AOblOkn);
  // The furniture header is written once, after the first layer record and ahead of every element
  // record, and only if the document holds elements of one of these two kinds.
  const bool furniture = counts[KindBlockM] > 0 || counts[KindSborkaM] > 0;
  auto& io = LdwFurnitureIO();
  for (int32_t vi = 0; vi < AOblOkn->Count(); ++vi) {
    TOblWid* view = AOblOkn->Items(vi);
    WriteWidRec(w, *view, static_cast<uint16_t>(vi));
    for (int32_t li = 0; li < view->Count(); ++li) {
      TOblBufer* layer = view->Items(li);
      WriteBuferRec(w, *layer);
      if (vi == 0 && li == 0 && furniture && io.WriteHeader) io.WriteHeader(w, *AOblOkn);
      for (int32_t ei = 0; ei < layer->Count(); ++ei) {
        TElement* e = layer->Items(ei);
        // Elements hidden for the moment are left out unless the caller asks for them.
        if (e->TmpNotWidim && !SaveHideElems) continue;
        if (e->nom == KindSmeta) {
          // The estimate carries the names of the document written.
          auto* sm = static_cast<TSmeta*>(e);
          sm->ImjZak = AOblOkn->SaveNameZakaz;
          sm->ImjIzd = AOblOkn->SaveNameIzdelie;
          sm->WriteRecord(w);
          continue;
        }
        e->SaveToFile(w);
      }
      // A document without an estimate still gets an empty one, placed after the second layer of
      // the first view, so that the names of order and product reach the file. The object is local
      // and does not enter the document.
      if (vi == 0 && li == 1 && counts[KindSmeta] == 0) {
        TSmeta empty;
        empty.ImjZak = AOblOkn->SaveNameZakaz;
        empty.ImjIzd = AOblOkn->SaveNameIzdelie;
        empty.WriteRecord(w);
      }
    }
    if (vi == 0 && counts[KindStamp] > 0)
      if (auto* list = dynamic_cast<TListStamp*>(AOblOkn->ListStampOkn.get())) WriteStampListRec(w, *list);
  }
  mem.SetPosition(0);
  Stream.CopyFrom(mem, 0);
}

// Commit comes last: if writing throws, it is not reached and the new content does not take the
// place of the file.
void TRWFiles::WriteOblToFile(TOblOkn* AOblOkn, const std::string& FileName, bool SaveHideElems) {
  TOvFileWriter writer(FileName);
  WriteOblToStream(AOblOkn, *writer.Stream(), SaveHideElems);
  writer.Commit();
}

// An empty layer writes no byte, not even the head; ReadFrgFromReader accepts such a source as an
// empty fragment. Records go straight into the stream, without a copy in memory.
void TRWFiles::WriteFrgToStream(TOblBufer* AOblBufer, TStream& Stream) {
  if (!AOblBufer || AOblBufer->Count() == 0) return;
  TOvStreamWrapper w(&Stream);
  WriteFrwHeader(w);
  for (int32_t i = 0; i < AOblBufer->Count(); ++i)
    AOblBufer->Items(i)->SaveToFile(w);
}

void TRWFiles::WriteFrgToFile(TOblBufer* AOblBufer, const std::string& FileName) {
  TOvFileWriter writer(FileName);
  WriteFrgToStream(AOblBufer, *writer.Stream());
  writer.Commit();
}

// ---- previews ----

void TRWFiles::DrawOblOknToWMF(TOblOkn* AOblOkn, TMetafile2D& MetaFile) {
  if (!AOblOkn) return;
  // Declared first and so destroyed last: the state returns after the line widths, paint box and
  // canvas of the preview are gone.
  TDrawStateSave save;
  TGprDat& g = Gpr();
  // At scale 1 the extents can be used for the window origin directly, without the division by
  // TekMstb found in SaveScreenToWMF.
  g.TekMstb = 1.0;
  bool es = false;
  Pnt p1, p2;
  AOblOkn->Gabarit(es, p1, p2);
  // Cleared before the test, so a document without extents leaves an empty metafile and not the
  // previous picture.
  MetaFile.Clear();
  if (!es) return;
  const double w = p2.xp - p1.xp, h = p2.yp - p1.yp;
  int32_t mw, mh;
  // The longer side gets PreviewSize: extents of 400 x 100 give 2000 x 500. A flat drawing would
  // round to 0 on the shorter side, which is raised to 1 below.
  if (w >= h) {
    mw = PreviewSize;
    mh = static_cast<int32_t>(std::lround(PreviewSize * h / w));
  } else {
    mh = PreviewSize;
    mw = static_cast<int32_t>(std::lround(PreviewSize * w / h));
  }
  mw = std::max(mw, 1);
  mh = std::max(mh, 1);
  MetaFile.SetSize(mw, mh);
  g.RazmOkna.Width = mw / g.PixMMX;
  g.RazmOkna.Height = mh / g.PixMMY;
  g.NizOkna = mh;
  g.KFokno = CalcFitScale(w, h);
  // Centres the drawing: half of the window width left over goes to each side. With a window 500
  // wide at KFokno 1, extents 400 wide and p1.xp = 10, the origin is 10 - 50 = -40.
  g.Xokno = p1.xp - (g.RazmOkna.Width / g.KFokno - w) / 2;
  g.Yokno = p1.yp - (g.RazmOkna.Height / g.KFokno - h) / 2;
  std::unique_ptr<ICanvas2D> canvas = MetaFile.CreateCanvas();
  TMetaPaintBox box(mw, mh, canvas.get());
  g.TekCanvas = canvas.get();
  g.TekPaintBox = &box;
  g.NeRisovat = false;
  // The window bounds used for clipping follow from size, scale and origin, so this comes after
  // all three are set.
  SetGranOkna();
  TLineWidthsSave widths;
  if (TOvParamsLines* l = widths.Lines()) l->WidthTolst = l->WidthTonk = 0;
  NewDrawBlockMOkn(AOblOkn);
  // View 0 and layer 0 of each view are passed over. The change from state 3 to 2 is made in the
  // document itself and stays after the preview.
  for (int32_t vi = 1; vi < AOblOkn->Count(); ++vi)
    for (int32_t li = 1; li < AOblOkn->Items(vi)->Count(); ++li)
      if (AOblOkn->Items(vi)->Items(li)->SostS == 3) AOblOkn->Items(vi)->Items(li)->SostS = 2;
  g.TekOkn = AOblOkn;
  AOblOkn->DrawPoGabarit();
  // The canvas is freed on return before the saved state comes back, so the shared pointer is
  // dropped here.
  g.TekCanvas = nullptr;
}

// The extension selects the reader and is checked before any state is touched. Whatever the file
// holds ends up in a temporary document, and an exception while loading gives false.
bool TRWFiles::GetFilePreviewWMF(const std::string& FileName, TMetafile2D& MetaFile) {
  const std::string ext = LowerExt(FileName);
  if (ext != ".ldw" && ext != ".frw" && ext != ".bmp" && ext != ".jpg") return false;
  TDrawStateSave save;
  TGprDat& g = Gpr();
  bool ok = false;
  std::unique_ptr<TOblOkn> doc = NewOknObl();
  try {
    if (ext == ".ldw") {
      TOvFileReader reader(FileName);
      ok = ReadLDWFromReader(*reader.Stream(), doc.get(), true);
    } else if (ext == ".frw") {
      double mm = 1;
      ok = ReadFrgFromFileMstb(FileName, doc->Items(1)->Items(1), mm);
      if (ok) {
        // The fragment is not rescaled; the view and the drawing state take over its scale
        // instead.
        doc->Items(1)->MstbW = mm;
        g.TekMstb = mm;
      }
    } else {
      TBitmap2D bmp;
      ok = PictureFileLoader()(FileName, bmp);
      if (ok) {
        TGprGuard<bool> quiet(g.NeRisovat, true);
        ok = NewRastr(doc->Items(1)->Items(1), Pnt{}, bmp, 1, 1);
      }
    }
  } catch (const Exception&) {
    ok = false;
  }
  if (ok) DrawOblOknToWMF(doc.get(), MetaFile);
  if (g.TekCanvas) g.TekCanvas = nullptr;
  // Freed while the saver is still alive, so the state is restored after the temporary document
  // has gone.
  doc.reset();
  return ok;
}

// Works on a copy in a temporary document, so the layer given is not changed. Drawing is
// suppressed during the copying alone.
void TRWFiles::DrawOblBuferToWMF(TOblBufer* AOblBufer, TMetafile2D& MetaFile) {
  if (!AOblBufer) return;
  TDrawStateSave save;
  std::unique_ptr<TOblOkn> doc = std::make_unique<TOblOkn>("Temp", 1);
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    doc->Items(1)->Items(1)->CopyObl(*AOblBufer);
  }
  DrawOblOknToWMF(doc.get(), MetaFile);
  doc.reset();
}

void TRWFiles::DrawContourToWMF(const T2DElemList& AContour, TMetafile2D& MetaFile) {
  TOblBufer layer(ScratchLayerNumber);
  {
    TGprGuard<bool> quiet(Gpr().NeRisovat, true);
    Add2DElemListToObl(&layer, AContour, 1, LineTypeColorValue);
  }
  DrawOblBuferToWMF(&layer, MetaFile);
}

void TRWFiles::SaveScreenToWMF(TMetafile2D& AMetaFile, int32_t& xt, int32_t& yt) {
  TGprDat& g = Gpr();
  TOblOkn* doc = g.TekOkn;
  if (!doc) return;
  // Put back by hand at the end, after the metafile canvas has been freed.
  const double kf = g.KFokno, xo = g.Xokno, yo = g.Yokno;
  ICanvas2D* canvas0 = g.TekCanvas;
  IPaintBox2D* box0 = g.TekPaintBox;
  const int32_t niz0 = g.NizOkna;
  bool es = false;
  Pnt p1, p2;
  doc->Gabarit(es, p1, p2);
  if (es) {
    // The fit is used as a check of the extents only; KFokno keeps the scale of the screen, and
    // just the origin moves to the lower corner of the drawing.
    const double fit = CalcFitScale(p2.xp - p1.xp, p2.yp - p1.yp);
    if (fit >= 0.001 && fit <= 99999) {
      g.Xokno = p1.xp / g.TekMstb;
      g.Yokno = p1.yp / g.TekMstb;
    }
  }
  p2 = p2 / g.TekMstb;
  int32_t cx = 0, cy = 0;
  PointToPixel(p2.xp, p2.yp, cx, cy);
  // The picture is ten times as large as the pixel position of the upper corner: 800 gives 8000.
  // Pixel positions can be negative, hence the absolute value.
  AMetaFile.SetSize(CheckedPixel(int64_t(std::abs(int64_t(cx))) * 10),
                    CheckedPixel(int64_t(std::abs(int64_t(cy))) * 10));
  int32_t ox = 0, oy = 0;
  PointToPixel(0, 0, ox, oy);
  // Must be taken while NizOkna still describes the screen window. The caller's value is replaced
  // by the distance to it: an origin at pixel 120 with xt = 100 gives 20.
  xt = CheckedPixel(int64_t(ox) - xt);
  yt = CheckedPixel(int64_t(oy) - yt);
  {
    std::unique_ptr<ICanvas2D> canvas = AMetaFile.CreateCanvas();
    TMetaPaintBox box(AMetaFile.Width(), AMetaFile.Height(), canvas.get());
    g.TekCanvas = canvas.get();
    g.TekPaintBox = &box;
    g.NizOkna = AMetaFile.Height();
    doc->Draw_NotVsp(true);
    DrawServices2D().DrawLskMarker(g.Xsk, g.Ysk);
  }
  g.TekCanvas = canvas0;
  g.TekPaintBox = box0;
  g.NizOkna = niz0;
  g.KFokno = kf;
  g.Xokno = xo;
  g.Yokno = yo;
  if (doc->AdrParamCanvas) doc->AdrParamCanvas->SaveParamCanvas();
}

void TRWFiles::SaveScreenToWMF(const std::string& FileName) {
  TGprDat& g = Gpr();
  TOblOkn* doc = g.TekOkn;
  if (!doc) return;
  TWmfMetafile wmf;
  {
    // This block ends before the file is written: the canvas has to be finished by then, and the
    // screen state is already back should saving throw.
    TDrawStateSave save;
    bool es = false;
    Pnt p1, p2;
    doc->Gabarit(es, p1, p2);
    if (es) {
      const double w = p2.xp - p1.xp, h = p2.yp - p1.yp;
      const double fit = CalcFitScale(w, h);
      if (fit >= 0.001 && fit <= 99999) {
        g.KFokno = fit;
        // Centred as in DrawOblOknToWMF, then divided by the scale: extents from 0 to 400 in a
        // window of 500 at fit 1 and scale 2 give (0 - 50) / 2 = -25.
        g.Xokno = (p1.xp - (g.RazmOkna.Width / fit - w) / 2) / g.TekMstb;
        g.Yokno = (p1.yp - (g.RazmOkna.Height / fit - h) / 2) / g.TekMstb;
        MstbHistory(1);
      }
    }
    int32_t cx = 0, cy = 0;
    PointToPixel(p2.xp / g.TekMstb, p2.yp / g.TekMstb, cx, cy);
    wmf.SetSize(CheckedPixel(int64_t(std::abs(int64_t(cx))) + 10), CheckedPixel(int64_t(std::abs(int64_t(cy))) + 10));
    std::unique_ptr<ICanvas2D> canvas = wmf.CreateCanvas();
    TMetaPaintBox box(wmf.Width(), wmf.Height(), canvas.get());
    g.TekCanvas = canvas.get();
    g.TekPaintBox = &box;
    g.NeRisovat = false;
    TLineWidthsSave widths;
    if (g.ZapisWmf)
      if (TOvParamsLines* l = widths.Lines()) {
        l->AllTonk = true;
        l->WidthAllTonk = 0;
      }
    doc->Draw_NotVsp(true);
  }
  if (doc->AdrParamCanvas) doc->AdrParamCanvas->SaveParamCanvas();
  wmf.SaveToFile(FileName);
}

// TekMstb must already hold the new scale, as ChangeElemsMstb is told only the old one. Empty
// slots of the table are skipped.
void TRWFiles::RescaleAllLayers(double OldScale) {
  TGprDat& g = Gpr();
  TGprGuard<bool> quiet(g.NeRisovat, true);
  for (TOblBufer* l : g.TablSloev)
    if (l) ChangeElemsMstb(l, OldScale);
}

} // namespace orv
