/*
 * Keeps the main window's state between runs, places the main and preview windows, and carries out
 * the library's add, copy and delete steps. TTessalornState holds one document for its whole life:
 * loading fills the public values from it, and saving rebuilds it from those values while carrying
 * the PreviewParams node over. The library steps share no state of their own; they change the
 * library passed in and leave its active index on the drawer to show next.
 */
#include "boxes/FormTessalorn.h"

#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "boxes/Boxes.BoxStandart.h"
#include "boxes/Boxes.FrameAdapter.h"
#include "boxes/Boxes.Params.h"
#include "formats/XBSFormat.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"

namespace orv {

namespace {

constexpr const char* StateRootName = "Tessalorn";

// The nearest integer, halves to the even one.
int32_t RoundHalfEven(double value) {
  // Rounding down first keeps diff between 0 and 1 for negative values too: 2.5 gives 2, 3.5 gives
  // 4, and -2.5 has lower -3, which is odd, so it gives -2.
  const double lower = std::floor(value);
  const double diff = value - lower;
  double r = lower;
  if (diff > 0.5)
    r = lower + 1;
  else if (diff == 0.5)
    r = std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
  return static_cast<int32_t>(r);
}

} // namespace

void AddRecentFile(std::vector<std::string>& list, const std::string& fileName) {
  // The old entry goes before the new one is inserted, so the list keeps the latest spelling of a
  // name. fileName must not refer to an entry of list, because the erase moves entries before the
  // insert reads it.
  const std::string lowered = UnicodeLowerCase(fileName);
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&lowered](const std::string& s) { return UnicodeLowerCase(s) == lowered; }),
             list.end());
  list.insert(list.begin(), fileName);
  if (list.size() > static_cast<size_t>(TessalornRecentFilesMax)) list.resize(TessalornRecentFilesMax);
}

void RemoveRecentFile(std::vector<std::string>& list, const std::string& fileName) {
  // The lowered copy is made before the erase and is all the comparison uses, so fileName may
  // itself be an entry of list.
  const std::string lowered = UnicodeLowerCase(fileName);
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&lowered](const std::string& s) { return UnicodeLowerCase(s) == lowered; }),
             list.end());
}

bool IsDrawerFileName(const std::string& fileName) {
  const std::string ext = UnicodeLowerCase(ExtractFileExt(fileName));
  return ext == ".box" || ext == ".boxx";
}

std::string JoinRecentFiles(const std::vector<std::string>& list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) text += "\r\n";
    text += list[i];
  }
  return text;
}

std::vector<std::string> SplitRecentFiles(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      // In a CR LF pair the CR ends the line and the LF then finds an empty one, which is not
      // stored.
      if (!line.empty()) lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // The last line needs no line end after it.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

TTessalornState::TTessalornState() : FDoc(std::make_unique<TXBSDoc>(StateRootName)) {
  FDoc->SetCompress(false);
}

TTessalornState::~TTessalornState() = default;

void TTessalornState::LoadStateFile(const std::string& fileName) {
  FDoc->Clear();
  try {
    if (FileExists(fileName)) FDoc->LoadFromFile(fileName);
    // Name and compression are set again after the load, so the document is ready for saving
    // whatever the file brought with it.
    FDoc->SetName(StateRootName);
    FDoc->SetCompress(false);
    LoadStateFromNode(FDoc.get());
    return;
  } catch (const std::exception&) {
    // A state file that cannot be read, or holds a value of another kind,
    // counts as none.
  }
  // The failure may come after part of the document or some of the values were read. Clearing and
  // reading again overwrites all three values, so nothing half loaded remains.
  FDoc->Clear();
  FDoc->SetName(StateRootName);
  FDoc->SetCompress(false);
  LoadStateFromNode(FDoc.get());
}

void TTessalornState::LoadStateFromNode(const TXBSNode* node) {
  RecentFiles = SplitRecentFiles(node->ReadString("RecentFiles"));
  NeedShowPreview = node->ReadBool("NeedShowPreview", true);
  CurrentSkinName = node->ReadString("CurrentSkinName", TessalornDefaultSkin);
}

void TTessalornState::SaveStateToNode(TXBSNode* node, bool previewOpen,
                                      const std::function<void(TXBSNode*)>& savePreview) {
  // The preview's parameters outlive the preview window: what it last
  // wrote is kept when it is closed now.
  TXBSDoc kept("PreviewParams");
  const bool hadPreview = node->FindNode("PreviewParams") != nullptr;
  // The copy must be made before NodesClear, which removes the original. It is also what stays
  // when the preview is open but no savePreview was given.
  if (hadPreview) kept.Assign(*node->FindNode("PreviewParams"));
  node->NodesClear();
  node->WriteString("RecentFiles", JoinRecentFiles(RecentFiles));
  node->WriteBool("NeedShowPreview", previewOpen, true);
  node->WriteString("CurrentSkinName", CurrentSkinName);
  if (previewOpen && savePreview) {
    savePreview(node->FindOrCreate("PreviewParams"));
  } else if (hadPreview) {
    TXBSNode* params = node->FindOrCreate("PreviewParams");
    params->Assign(kept);
    // The name is set after Assign so that the node can be found under it at the next save,
    // whatever Assign copied.
    params->SetName("PreviewParams");
  }
}

void TTessalornState::SaveStateFile(const std::string& fileName, bool previewOpen,
                                    const std::function<void(TXBSNode*)>& savePreview) {
  TXBSDoc kept("PreviewParams");
  TXBSNode* old = FDoc->FindNode("PreviewParams");
  // The node is copied out because Clear empties the document that holds it. From then on old only
  // tells that there was a node and must not be dereferenced.
  if (old) kept.Assign(*old);
  FDoc->Clear();
  FDoc->SetName(StateRootName);
  FDoc->SetCompress(false);
  if (old) {
    TXBSNode* params = FDoc->NodeNew("PreviewParams");
    params->Assign(kept);
    params->SetName("PreviewParams");
  }
  // SaveStateToNode finds the node put back above, and either keeps it or lets savePreview write a
  // new one.
  SaveStateToNode(FDoc.get(), previewOpen, savePreview);
  FDoc->SaveToFile(fileName);
}

TXBSNode* TTessalornState::PreviewParams() {
  // A node created here counts as an existing one at the next save, even while it is empty.
  return FDoc->FindOrCreate("PreviewParams");
}

void MainWindowPosition(int32_t monitorCount, const TWindowRect& desktop, int32_t width, int32_t height,
                        bool needShowPreview, int32_t& left, int32_t& top) {
  if (monitorCount >= 2) {
    // Dividing by 2.0 keeps the half for the rounding: a desktop 1920 wide at 0 and a window 801
    // wide give 559.5, so left becomes 560.
    left = desktop.Left + RoundHalfEven((desktop.Width - width) / 2.0);
    top = desktop.Top + RoundHalfEven((desktop.Height - height) / 2.0);
  } else if (needShowPreview) {
    left = desktop.Left;
    top = desktop.Top + RoundHalfEven((desktop.Height - height) / 2.0);
  } else {
    left = desktop.Left + RoundHalfEven((desktop.Width - width) / 2.0);
    top = desktop.Top;
  }
}

TWindowRect PreviewPlacement(int32_t monitorCount, const TWindowRect& desktop, const TWindowRect& mainFrame,
                             const TWindowRect& secondMonitor) {
  if (monitorCount >= 2) return secondMonitor;
  // As wide as the desktop less the main window (at least PreviewMinWidth),
  // at the main window's outer top and height: beside its right edge when
  // there is room, else moved left over the main window's right part, but
  // never outside the desktop. A main window away from the screen's left
  // thus does not squeeze the preview.
  const int32_t right = desktop.Left + desktop.Width, bottom = desktop.Top + desktop.Height;
  // The width never exceeds the desktop's, so right - width is not below desktop.Left, as
  // std::clamp requires of its bounds. On a desktop 1920 wide at 0, a main window 800 wide gives
  // 1120; with that window at 300 the preview starts at 800, not 1100.
  const int32_t width = std::min(desktop.Width, std::max(PreviewMinWidth, desktop.Width - mainFrame.Width));
  TWindowRect r;
  r.Left = std::clamp(mainFrame.Left + mainFrame.Width, desktop.Left, right - width);
  r.Width = right - r.Left;
  r.Top = std::clamp(mainFrame.Top, desktop.Top, bottom);
  r.Height = std::min(mainFrame.Height, bottom - r.Top);
  // On a desktop 1040 high at 0, a main window at top 900 leaves 140, so the preview becomes 240
  // high and moves up to 800. The inner minimum keeps it within a desktop lower than that.
  if (r.Height < std::min(PreviewMinHeight, desktop.Height)) {
    r.Height = std::min(PreviewMinHeight, desktop.Height);
    r.Top = bottom - r.Height;
  }
  return r;
}

std::string TessalornCaption(const std::string& fileName, bool changed) {
  std::string caption = TranslateStr("Тесселорн 8");
  if (!fileName.empty()) caption += " - [" + ExtractFileName(fileName) + "]";
  if (changed) caption += " *";
  return caption;
}

bool SaveNeedsNewName(const std::string& fileName) {
  return fileName.empty() || UnicodeLowerCase(ExtractFileExt(fileName)) != ".bbb";
}

bool CloseQuestionGoesOn(TCloseAnswer answer, bool saved) {
  switch (answer) {
  case TCloseAnswer::No: return true;
  case TCloseAnswer::Yes: return saved;
  case TCloseAnswer::Cancel: break;
  }
  return false;
}

void SetDefaultBottomCut(TCutParams& cut) {
  // The name quotes the width and depth set below, so they have to change together.
  cut.FName = TranslateStr("Паз под дно 4x8");
  cut.FCutType = ctRectangle;
  cut.FWidth = 4;
  cut.FDepth = 8;
  cut.FOffset = 10;
}

int32_t TBoxLibraryEdits::AddBox(TBoxesLibrary& library, const TBoxesLibrary::TBoxClass& boxClass) {
  const int32_t index = library.Count() ? library.GetActiveIndex() + 1 : 0;
  TBoxParamsCustom& added = library.InsertBox(index, boxClass);
  // The default bottom lies in a groove, which a new drawer must have to be
  // saved: the built-in one until the user chooses another.
  auto* standart = dynamic_cast<TBoxParamsStandart*>(&added);
  if (standart && BoxCutMissing(standart->FCutForBottom.get())) {
    // A groove can count as missing although its object exists; that object is then filled in
    // instead of replaced.
    if (!standart->FCutForBottom) standart->FCutForBottom = std::make_unique<TCutParams>();
    SetDefaultBottomCut(*standart->FCutForBottom);
  }
  const int32_t at = std::min(index, library.Count() - 1);
  library.SetActiveIndex(at);
  return at;
}

int32_t TBoxLibraryEdits::CopyBox(TBoxesLibrary& library) {
  if (!library.Count()) throw EInvalidOperation("No drawer to copy");
  const int32_t index = library.GetActiveIndex();
  const TBoxParamsCustom& source = library.Items(index);
  const std::string kind = TBoxesLibrary::GetBoxNodeName(source);
  TBoxParamsCustom& copy = library.InsertBox(index + 1, [&kind] { return TBoxParamsCustom::NewBoxOfKind(kind); });
  // The copy stands after its source, so index still names the source, which is fetched anew after
  // the insert. Assign comes before the name change because it brings the source's name.
  copy.Assign(library.Items(index));
  copy.FName += " " + TranslateStr("копия");
  library.SetActiveIndex(index + 1);
  return index + 1;
}

int32_t TBoxLibraryEdits::AddBoxFromFile(TBoxesLibrary& library, const std::string& fileName) {
  std::unique_ptr<TBoxParamsCustom> box;
  {
    TBoxesSetupParams setup;
    setup.LoadFromFile(fileName, box);
  }
  if (!box) throw EBoxFileEmpty(TranslateFmt("Файл %s не содержит ящика", {fileName}));
  const std::string kind = TBoxesLibrary::GetBoxNodeName(*box);
  // The name is chosen before the new drawer joins the library, so the drawer cannot clash with
  // itself. It is set after Assign, which would overwrite it.
  const std::string name = UniqueName(library, box->FName);
  TBoxParamsCustom& added = library.NewBox([&kind] { return TBoxParamsCustom::NewBoxOfKind(kind); });
  added.Assign(*box);
  added.FName = name;
  library.SetActiveIndex(library.Count() - 1);
  return library.Count() - 1;
}

int32_t TBoxLibraryEdits::DeleteBox(TBoxesLibrary& library) {
  if (!library.Count()) return 0;
  const int32_t index = library.GetActiveIndex();
  library.Delete(index);
  // The library settles the active position when it deletes, so the position is read back, not
  // computed.
  return library.GetActiveIndex();
}

int32_t TBoxLibraryEdits::RemoveNewBox(TBoxesLibrary& library, int32_t index) {
  if (index >= 0 && index < library.Count()) library.Delete(index);
  // Removing the drawer at 3 activates 2, and removing the one at 0 activates 0. An index outside
  // the library deletes nothing but still moves the active position.
  const int32_t before = std::max(index - 1, 0);
  library.SetActiveIndex(before);
  return library.GetActiveIndex();
}

bool TBoxLibraryEdits::IsNameUnique(const TBoxesLibrary& library, const std::string& name, int32_t exceptIndex) {
  const std::string lowered = UnicodeLowerCase(name);
  for (int32_t i = 0; i < library.Count(); ++i)
    if (i != exceptIndex && UnicodeLowerCase(library.Items(i).FName) == lowered) return false;
  return true;
}

std::string TBoxLibraryEdits::UniqueName(const TBoxesLibrary& library, const std::string& name) {
  std::string result = name;
  // The number goes onto the original name, not the last try, so "name1" is followed by "name2"
  // and not "name12".
  for (int32_t n = 1; library.FindBoxByName(result); ++n)
    result = name + std::to_string(n);
  return result;
}

} // namespace orv
