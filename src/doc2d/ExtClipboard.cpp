/*
 * Carries drawing fragments through a clipboard as one block of bytes. Saving writes a short
 * header and the element records into FClipData and hands them over at the end; loading fetches
 * the block, reads it in the same order and empties the list on damaged data. The 2D variants wrap
 * this with a temporary layer and shift the result by its base point. Access goes through
 * Clipboard2D(), and the insertion point, TekSoobsh and the drawing switch are global state shared
 * with other code.
 */
#include "doc2d/ExtClipboard.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "doc2d/Child2D.h"
#include "doc2d/LdwFile.h"
#include "doc2d/Obl2DConvert.h"
#include "doc2d/RWFiles.h"
#include "draw2d/Typebuf.Furniture.h"
#include "draw2d/gprdat.Helpers.h"
#include "formats/OvStreamWrapper.h"

namespace orv {

namespace {

// Returned by reference so that SetClipboard2D can write through it; null means that the process's
// own clipboard is used.
IClipboard2D*& Registered() {
  static IClipboard2D* clipboard = nullptr;
  return clipboard;
}

bool HoldsFurniture(const TOblBufer& list) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    const uint8_t k = list.Items(i)->nom;
    if (k == KindBlockM || k == KindSborkaM) return true;
  }
  return false;
}

bool HoldsTexts(const TOblBufer& list) {
  const TCountElems counts = list.CountElems();
  return CountElemsTip(counts, TKindSet{KindText, KindTextrb, KindBlokTxt}) > 0;
}

} // namespace

// When false is returned, data keeps its former content.
bool TMemoryClipboard2D::GetData(const std::string& mime, std::vector<uint8_t>& data) {
  if (!HasFormat(mime)) return false;
  data = FData;
  return true;
}

// There is room for one format: storing a second one drops the first.
void TMemoryClipboard2D::SetData(const std::string& mime, const std::vector<uint8_t>& data) {
  FMime = mime;
  FData = data;
}

// The own clipboard keeps its content while another one is registered and shows it again once null
// is registered.
IClipboard2D& Clipboard2D() {
  static TMemoryClipboard2D own;
  IClipboard2D* c = Registered();
  return c ? *c : own;
}

IClipboard2D* SetClipboard2D(IClipboard2D* clipboard) {
  IClipboard2D* old = Registered();
  Registered() = clipboard;
  return old;
}

const std::string& ClipboardFormatFRW() {
  static const std::string format = MimeTypeFRW;
  return format;
}

const std::string& ClipboardFormat3D() {
  static const std::string format = MimeType3D;
  return format;
}

TExtClipboard::~TExtClipboard() = default;

bool TExtClipboard::Is3DAvailable() {
  try {
    return Clipboard2D().HasFormat(ClipboardFormat3D());
  } catch (const EClipboardError&) {
    return false;
  }
}

bool TExtClipboard::IsFRWAvailable() {
  try {
    return Clipboard2D().HasFormat(ClipboardFormatFRW());
  } catch (const EClipboardError&) {
    return false;
  }
}

void TExtClipboard::PutClipData(const std::string& format) {
  // The stream leaves the member before the hand-over, so FClipData is empty afterwards even if
  // SetData raises.
  std::unique_ptr<TMemoryStream> data = std::move(FClipData);
  if (!format.empty() && data && data->Size() > 0) Clipboard2D().SetData(format, data->Bytes());
}

void TExtClipboard::FetchClipData(const std::string& format) {
  FClipData = std::make_unique<TMemoryStream>();
  if (format.empty()) return;
  std::vector<uint8_t> bytes;
  if (!Clipboard2D().GetData(format, bytes)) throw EClipboardError(ClipboardNoDataText);
  if (!bytes.empty()) FClipData->WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the position at the end, while the reader has to begin at the base point.
  FClipData->SetPosition(0);
}

void TExtClipboard::ShowClipboardError(const std::exception& e) {
  TDialogs::ErrBox(TranslateFmt(ClipboardErrorText, {std::string(e.what())}));
}

bool TExtClipboard::SaveObjectsFRW(TOblBufer* AOblBufer) {
  if (!AOblBufer || AOblBufer->Count() == 0) return false;
  TGprDat& g = Gpr();
  try {
    NewClipData();
    TOvStreamWrapper w(FClipData.get());
    const Pnt base = FragmentInsertionPoint();
    // The order and types of these header fields must match the reads in LoadObjectsFRW, as the
    // data holds no field marks.
    base.SaveTo(w);
    w.WriteBoolean(HoldsFurniture(*AOblBufer));
    Pnt2DTo3D(0, base).SaveTo(w);
    w.WriteDouble(g.TekMstb);
    for (int32_t i = 0; i < AOblBufer->Count(); ++i)
      AOblBufer->Items(i)->SaveToFile(w);
    PutClipData(ClipboardFormatFRW());
  } catch (const Exception& e) {
    // A fragment cut short by a failing element is not handed over.
    DiscardClipData();
    ShowClipboardError(e);
    return false;
  }
  return true;
}

bool TExtClipboard::LoadObjectsFRW(TOblBufer* AOblBufer) {
  TGprDat& g = Gpr();
  // Cleared first because an empty TekSoobsh is the sign of success further down; an old message
  // would make a good fragment fail.
  g.TekSoobsh.clear();
  if (!AOblBufer) return false;
  AOblBufer->AllClear();
  if (g.TekSloy <= 255)
    if (TOblBufer* layer = g.TablSloev[g.TekSloy]) AOblBufer->Color = layer->Color;
  try {
    FetchClipData(ClipboardFormatFRW());
  } catch (const EClipboardError& e) {
    DiscardClipData();
    ShowClipboardError(e);
    return false;
  }
  double mm = g.TekMstb;
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    // The fragment has no file head to tell its version, so the record reader is set to the
    // current one; the guard restores the former value after the block.
    TGprGuard<int32_t> version(LdwReadVersion(), LdwVersion);
    try {
      TOvStreamWrapper r(FClipData.get());
      Pnt base;
      base.LoadFrom(r);
      const bool furniture = r.ReadBoolean();
      Pnt3 base3;
      base3.LoadFrom(r);
      mm = r.ReadDouble();
      // With panels or assemblies the base is derived from the 3D point on plane 0, otherwise the
      // 2D point is taken as stored.
      FragmentInsertionPoint() = furniture ? Pnt3DTo2D(0, base3) : base;
      // A message already set by the reader is kept; the general text fills in only when there is
      // none.
      if (!TRWFiles::ReadOblFromStream(*FClipData, AOblBufer) && g.TekSoobsh.empty())
        g.TekSoobsh = LdwStructureErrorText;
    } catch (const EReadError&) {
      g.TekSoobsh = LdwStructureErrorText;
    }
  }
  DiscardClipData();
  if (!g.TekSoobsh.empty()) {
    AOblBufer->AllClear();
    return false;
  }
  if (mm != g.TekMstb && HoldsTexts(*AOblBufer)) {
    // The point is saved and put back so that neither the question nor the rescaling can shift the
    // place of insertion.
    const Pnt base = FragmentInsertionPoint();
    if (TDialogs2D::MsgDlgQuest(TranslateStr("Масштабировать высоту текста?"))) {
      TGprGuard<bool> quiet(g.NeRisovat, true);
      TGprGuard<bool> heights(RescaleTextHeight2D(), true);
      ChangeElemsMstb(AOblBufer, mm);
    }
    FragmentInsertionPoint() = base;
  }
  return true;
}

bool TExtClipboard::SaveObjects2D(const T2DElemList& Root) {
  TGprDat& g = Gpr();
  TOblBufer layer(0);
  {
    TGprGuard<bool> quiet(g.NeRisovat, true);
    Add2DElemListToObl(&layer, Root, 1, LineTypeColorValue);
  }
  // The origin becomes the base point of the fragment, and the global insertion point keeps this
  // value after the call.
  FragmentInsertionPoint() = Pnt{0, 0};
  return SaveObjectsFRW(&layer);
}

bool TExtClipboard::LoadObjects2D(T2DElemList& Root) {
  TOblBufer layer(0);
  if (!LoadObjectsFRW(&layer)) return false;
  OblTo2DElemList(layer, Root, false, false);
  const Pnt& base = FragmentInsertionPoint();
  // Makes coordinates relative to the base: with base (100, 50) a point at (130, 70) ends at (30,
  // 20).
  Root.Move(T2DPoint{-base.xp, -base.yp});
  return true;
}

} // namespace orv
