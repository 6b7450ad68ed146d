/*
 * Drives the drawing-creation dialog without its windows: it copies the active settings set and
 * the product data into plain fields, and writes them back on closing or before another set
 * becomes active. The page controls are loaded and saved through FPages, prompts go through
 * FDialogs and TDialogs, and FMaker supplies the product, the materials and the estimate text.
 * Operations that switch sets run Rebind, FillSetList and LoadControls in that order, so the maker
 * and the fields follow the new active set. OnChanged tells the window to refresh. At the end, a
 * replaceable runner function lets other code start the dialog without depending on its window.
 */
#include "drawings/Drawings.MainDialog.h"

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/Drawings.Panel.h"
#include "formats/NativeXml.h"
#include "platform/CodePages.h"
#include "platform/StrUtils.h"

#include <algorithm>

namespace orv {

namespace {

// The root of the estimate data text; an empty node when it does not read.
void ReadEstimate(TNativeXml& doc, const std::string& text) {
  // Empty or oversized text is not parsed at all, so the callers then work on the new, empty
  // document.
  if (text.empty() || text.size() > MaxEstimateDataSize) return;
  try {
    doc.ReadFromString(text);
  } catch (const EXmlError&) {
    // Drops whatever was read before the error, so callers see either a whole document or an empty
    // one.
    doc.Clear();
  }
}

struct TTemplateRowInfo {
  const char* Name;     // shown for %N
  const char* Position; // shown for %P
};

// Indexed by template row, in the same order as FTemplates: drawing, specification, assembly,
// stamp, library. The library row has no sample name or position, so its preview leaves both
// blank.
constexpr std::array<TTemplateRowInfo, DrawingsTemplateRowCount> RowInfo = {{
    {"Горизонтальная", "001"},
    {"Спецификации", "000"},
    {"СБ", "000"},
    {"Горизонтальная", "001"},
    {"", ""},
}};

// The item index taken by ChooseTemplate is a position in this list, and the menu captions are
// built in the same order, so the two stay in step.
constexpr std::array<const char*, 5> TemplateList = {"%I.%P (%N)", "%I.%P", "%Z.%A.%P", "%Z.%I.%A.%P",
                                                     "%Z.%I.%A.%P.(%N)"};
constexpr std::array<const char*, 5> PlaceholderList = {"%Z", "%I", "%A", "%P", "%N"};
// Word i describes placeholder i of PlaceholderList; reorder or extend both together.
constexpr std::array<const char*, 5> PlaceholderWords = {"Заказ", "Изделие", "Артикул изделия", "Позиция",
                                                         "Наименование"};

std::string HeaderPreview(const std::string& format, const std::string& position, const std::string& name) {
  return TDrawingCalc::FormatName(format, TranslateStr("Заказ"), TranslateStr("Изделие"),
                                  TranslateStr("Артикул изделия"), position, name);
}

// Byte offset of the n-th character of a UTF-8 text (its end when shorter).
size_t CharOffset(const std::string& s, int32_t n) {
  // Each step skips one lead byte and then its continuation bytes (binary 10xxxxxx), so an offset
  // never falls inside a character. In "Заказ", n = 2 gives offset 4, as each Cyrillic letter
  // takes two bytes.
  size_t i = 0;
  for (int32_t k = 0; k < n && i < s.size(); ++k) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
      ++i;
  }
  return i;
}

// Counts the bytes that start a character: "Заказ" is 10 bytes and gives 5.
int32_t CharCount(const std::string& s) {
  int32_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

} // namespace

int32_t TEstimateOrder::ReadOrderCount(const std::string& estimateData, int32_t def) {
  TNativeXml doc;
  ReadEstimate(doc, estimateData);
  TXmlNode order = doc.Root().NodeByName("Order");
  // The default stands in both for an estimate without an "Order" node and for a node without a
  // count.
  return order ? order.ReadInteger("OrderCount", def) : def;
}

std::string TEstimateOrder::WriteOrder(const std::string& estimateData, const std::string& orderName,
                                       int32_t orderCount) {
  TNativeXml doc;
  // Starts from the existing estimate, so its other nodes are kept and just the order's name and
  // count are replaced. Text that cannot be read gives a new document holding the order alone.
  ReadEstimate(doc, estimateData);
  doc.SetRootName("Estimate");
  TXmlNode order = doc.Root().NodeFindOrCreate("Order");
  order.WriteString("OrderName", orderName);
  order.WriteInteger("OrderCount", orderCount);
  return doc.WriteToString();
}

TTemplateEdit InsertPlaceholder(const std::string& text, int32_t selStart, int32_t selLength,
                                const std::string& placeholder) {
  const int32_t count = CharCount(text);
  // Positions are in characters, not bytes. The start is clamped first because the limit for the
  // length depends on it and must not be negative. For "%I.%P" with start 3 and length 2,
  // inserting "%N" gives "%I.%N" and the caret at 3 + 2 = 5.
  selStart = std::clamp(selStart, 0, count);
  selLength = std::clamp(selLength, 0, count - selStart);
  const size_t from = CharOffset(text, selStart);
  const size_t to = CharOffset(text, selStart + selLength);
  TTemplateEdit r;
  r.Text = text.substr(0, from) + placeholder + text.substr(to);
  r.Caret = selStart + CharCount(placeholder);
  return r;
}

// ---------------------------------------------------------------------------

TDrawingsMain::TDrawingsMain(IDrawingsMainMaker& maker, IDrawingsMainPages& pages, IDrawingsSmallDialogs& dialogs,
                             TAlignModelsPanel* alignModels)
    : FMaker(maker), FPages(pages), FDialogs(dialogs),
      FOwnAlignModels(alignModels ? nullptr : std::make_unique<TAlignModelsPanel>()),
      FAlignModels(alignModels ? alignModels : FOwnAlignModels.get()),
      FMakeForSelected(DrawingsParams()->MakeForSelected) {
  // The set list comes first: it makes sure that an active set exists before the controls are
  // loaded from it.
  FillSetList();
  LoadControls();
}

TDrawingsMain::~TDrawingsMain() = default;

std::string TDrawingsMain::FileDialogTitle() {
  return TranslateStr("Введите имя файла настроек");
}

std::string TDrawingsMain::FileDialogFilter() {
  return TranslateStr("Файлы настроек выпуска чертежей") + "(*.pdrw)|*.pdrw";
}

TCreateDrawingsParamsSet& TDrawingsMain::Active() {
  // Getting the active set can change the list: when there is none, a set with the default name is
  // added, so callers need no null check.
  TCreateDrawingsParamsSet* set = DrawingsParams()->ParamsSetList().ActiveSet();
  if (!set) {
    set = DrawingsParams()->ParamsSetList().Add();
    set->Name = DefaultSetName;
  }
  return *set;
}

void TDrawingsMain::Changed() {
  if (OnChanged) OnChanged();
}

void TDrawingsMain::FillSetList() {
  TCreateDrawingsParamsSetList& list = DrawingsParams()->ParamsSetList();
  // Called for its side effect. With no set at all, the name list would be empty, the clamp below
  // would get an upper limit of -1 and the caption would have no name to show.
  Active();
  list.GetSetList(FSetNames);
  FSetIndex = std::clamp(list.ActiveSetIndex(), 0, static_cast<int32_t>(FSetNames.size()) - 1);
  FCaption = TranslateStr("Создание чертежей и таблиц") + " - [" + FSetNames.at(size_t(FSetIndex)) + "]";
  Changed();
}

void TDrawingsMain::LoadControls() {
  TCreateDrawingsParamsSet& set = Active();
  FCaption = TranslateStr("Создание чертежей и таблиц") + " - [" + set.Name + "]";
  // A missing count is read as 1, and a stored one is brought into 1..10000: 0 becomes 1 and 20000
  // becomes 10000.
  CopyCount = std::clamp(TEstimateOrder::ReadOrderCount(FMaker.EstimateData(), 1), 1, 10000);
  const TDrawingRunArticle& art = FMaker.FurnInfo();
  Izdelie = art.Name;
  KodIzd = art.Code;
  Zakaz = art.OrderName;
  // Each load starts with the selected-only choice off; the SetOnlySelected call below passes that
  // on to the materials and the assembly page.
  FOnlySelected = false;
  Developer = set.Shtamp().ValRazrab;
  FShtampType = set.Shtamp().ShtampType;
  FWriteToGabarits = set.Shtamp().WriteToGabarits;
  const TCreateDrawingsParamsDrawing& d = set.Drawing();
  // The order must match the row constants trDrawing to trLibrary, by which SaveControls reads the
  // templates back.
  FTemplates = {d.FormatNameDrawing, d.FormatNameSpecif, d.FormatNameAssembly, d.FormatNameStamp, d.FormatNameLibrary};
  SaveToLibrary = set.SaveToLibrary;
  FPages.LoadDrawingPages(set);
  FPages.LoadAssemblyPage(set);
  // Loading the assembly page ends with the rule of "Создавать чертежи".
  SetOnlySelected(FOnlySelected);
  FPages.LoadSpecifPages(set);
  FPages.LoadBasePicture(set);
  // Runs after the pages are loaded, so that the title block has the last word on whether the
  // scale controls are enabled.
  ApplyShtampRule();
  Changed();
}

void TDrawingsMain::SaveControls(bool& canClose) {
  // Everything goes into the set that is active now, so this must run before the active set is
  // changed.
  TCreateDrawingsParamsSet& set = Active();
  FMaker.SetEstimateData(TEstimateOrder::WriteOrder(FMaker.EstimateData(), Zakaz, CopyCount));
  TDrawingRunArticle& art = FMaker.FurnInfo();
  art.Name = Izdelie;
  art.Code = KodIzd;
  art.OrderName = Zakaz;
  DrawingsParams()->CountInZakaz = CopyCount;
  set.Shtamp().ValRazrab = Trim(Developer);
  set.Shtamp().ShtampType = FShtampType;
  set.Shtamp().WriteToGabarits = FWriteToGabarits;
  TCreateDrawingsParamsDrawing& d = set.Drawing();
  d.FormatNameDrawing = FTemplates[trDrawing];
  d.FormatNameSpecif = FTemplates[trSpecif];
  d.FormatNameAssembly = FTemplates[trAssembly];
  d.FormatNameStamp = FTemplates[trStamp];
  d.FormatNameLibrary = FTemplates[trLibrary];
  set.SaveToLibrary = SaveToLibrary;
  // The drawing pages alone can refuse closing, through canClose; the assembly and specification
  // pages are saved even then.
  FPages.SaveDrawingPages(set, canClose);
  FPages.SaveAssemblyPage(set);
  FPages.SaveSpecifPages(set);
}

// ---- title block ----

bool TDrawingsMain::ScaleControlsEnabled() const {
  // A user title block leaves the scale controls enabled until FWriteToGabarits is set; types
  // other than the three named here disable them.
  return FShtampType == shtNone || FShtampType == shtMebShtamp || (FShtampType == shtUser && !FWriteToGabarits);
}

void TDrawingsMain::ApplyShtampRule() {
  FPages.SetScaleControlsEnabled(ScaleControlsEnabled());
}

void TDrawingsMain::SetShtampType(TShtampType value) {
  FShtampType = value;
  ApplyShtampRule();
  Changed();
}

void TDrawingsMain::SetWriteToGabarits(bool value) {
  FWriteToGabarits = value;
  ApplyShtampRule();
  Changed();
}

std::string TDrawingsMain::MebShtampHintTail() const {
  return "\r" + TranslateStr("Файл") + ": MebStamp.frw";
}

std::string TDrawingsMain::UserShtampHintTail() const {
  // Reads the list directly, since Active() could add a set just to build a hint; without an
  // active set the file name stays empty.
  TCreateDrawingsParamsSet* set = DrawingsParams()->ParamsSetList().ActiveSet();
  return "\r" + TranslateStr("Файл") + ": " + (set ? set->Shtamp().UserFileName : std::string());
}

void TDrawingsMain::OpenUserShtamp() {
  FDialogs.ShowUserShtamp(Active().Shtamp());
  Changed();
}

void TDrawingsMain::EditShtampFields() {
  // The dialog edits a copy of the developer's name, which is taken over when it returns true. The
  // title block settings are passed directly.
  std::string developer = Developer;
  if (FDialogs.ShowShtampOptions(Active().Shtamp(), developer)) Developer = developer;
  Changed();
}

// ---- "Создавать чертежи" ----

void TDrawingsMain::SetOnlySelected(bool value) {
  // The choice can be turned on only if MakeForSelected was set when the dialog was created;
  // otherwise a request for true ends as false. The materials and the assembly page receive the
  // resulting value, not the requested one.
  FOnlySelected = value && FMakeForSelected;
  FMaker.Materials().SetOnlySelected(FOnlySelected);
  FPages.SetAssemblySelectedEnabled(FOnlySelected);
  Changed();
}

// ---- name templates ----

void TDrawingsMain::SetTemplate(int32_t row, const std::string& value) {
  FTemplates.at(size_t(row)) = value;
  Changed();
}

std::string TDrawingsMain::Preview(int32_t row) const {
  // Uses the row's sample position and name, so a specification template shows 000 for %P, while a
  // drawing template shows 001.
  const TTemplateRowInfo& info = RowInfo.at(size_t(row));
  return HeaderPreview(FTemplates.at(size_t(row)), info.Position, TranslateStr(info.Name));
}

const std::array<const char*, 5>& TDrawingsMain::TemplateItems() {
  return TemplateList;
}
const std::array<const char*, 5>& TDrawingsMain::PlaceholderItems() {
  return PlaceholderList;
}

std::vector<std::string> TDrawingsMain::TemplateMenuCaptions() {
  std::vector<std::string> r;
  for (const char* t : TemplateList)
    r.push_back(std::string(t) + " [" + HeaderPreview(t, TranslateStr("Позиция"), TranslateStr("Наименование")) + "]");
  return r;
}

std::vector<std::string> TDrawingsMain::PlaceholderMenuCaptions() {
  std::vector<std::string> r;
  // Gives captions such as "%Z [Заказ]", with the word translated.
  for (size_t i = 0; i < PlaceholderList.size(); ++i)
    r.push_back(std::string(PlaceholderList[i]) + " [" + TranslateStr(PlaceholderWords[i]) + "]");
  return r;
}

void TDrawingsMain::ChooseTemplate(int32_t row, int32_t item) {
  SetTemplate(row, TemplateList.at(size_t(item)));
}

int32_t TDrawingsMain::InsertPlaceholder(int32_t row, int32_t selStart, int32_t selLength, int32_t item) {
  // The orv:: prefix is needed because this method hides the free function of the same name. The
  // returned caret is in characters, just after the inserted placeholder.
  TTemplateEdit e = orv::InsertPlaceholder(Template(row), selStart, selLength, PlaceholderList.at(size_t(item)));
  SetTemplate(row, e.Text);
  return e.Caret;
}

// ---- sets of settings ----

void TDrawingsMain::Rebind() {
  // The maker is given a pointer to the active set, so it must be renewed after each change of
  // that set and before the controls are reloaded.
  FMaker.SetActiveParams(&Active());
  FMaker.CheckAllButts();
}

void TDrawingsMain::ChooseSet(int32_t index) {
  // Also covers -1, the usual index of a list with nothing selected.
  if (index < 0 || index >= static_cast<int32_t>(FSetNames.size())) return;
  if (FSetNames[size_t(index)] == Active().Name) {
    // The combo box still shows the active set.
    FSetIndex = DrawingsParams()->ParamsSetList().ActiveSetIndex();
    Changed();
    return;
  }
  // Edits are stored in the old set before the index moves; saving afterwards would write them
  // over the newly chosen set. A refusal by the pages does not stop the switch.
  bool ignored = true;
  SaveControls(ignored);
  DrawingsParams()->ParamsSetList().SetActiveSetIndex(index);
  Rebind();
  FillSetList();
  LoadControls();
}

// False with a box when the name is empty or already taken.
bool TDrawingsMain::CheckNewName(const std::string& name, bool& duplicate) const {
  duplicate = false;
  if (name.empty()) {
    TDialogs::MsgBox(TranslateStr("Недопустимое наименование настройки, введите новое"));
    return false;
  }
  // Names are compared without regard to case, so "Base" and "BASE" clash.
  const std::string lower = AnsiLowerCase(name);
  for (const std::string& n : FSetNames)
    if (AnsiLowerCase(n) == lower) duplicate = true;
  if (duplicate) {
    TDialogs::MsgBox(TranslateStr("Настройка с таким наименованием уже существует, введите новое название"));
    return false;
  }
  return true;
}

void TDrawingsMain::AddSet() {
  std::string name;
  if (!TDialogs::InputQuery(TranslateStr("Новая настройка"), TranslateStr("Введите название новой настройки"), name))
    return;
  bool duplicate = false;
  if (!CheckNewName(name, duplicate)) return;
  bool ignored = true;
  // Saving before cloning carries the current edits into the new set as well as keeping them in
  // the old one. The new name then goes to whichever set is active after the clone.
  SaveControls(ignored);
  DrawingsParams()->ParamsSetList().CloneActiveParams();
  Active().Name = name;
  Rebind();
  FillSetList();
  LoadControls();
}

void TDrawingsMain::DeleteSet() {
  if (FSetNames.size() < 2) {
    TDialogs::MsgBox(TranslateStr("Нельзя удалить единственную настройку"));
    return;
  }
  // The controls are not saved first, because they belong to the set being deleted. The check
  // above keeps at least one set in the list.
  DrawingsParams()->ParamsSetList().DeleteActiveParams();
  Rebind();
  FillSetList();
  LoadControls();
}

void TDrawingsMain::RenameSet() {
  std::string name = Active().Name;
  if (!TDialogs::InputQuery(TranslateStr("Переименование настройки"), TranslateStr("Введите новое название настройки"),
                            name))
    return;
  bool duplicate = false;
  if (!CheckNewName(name, duplicate)) return;
  Active().Name = name;
  // The same set stays active, so the names and the caption are refreshed without reloading the
  // controls, and unsaved edits stay in place.
  FillSetList();
}

void TDrawingsMain::SaveSet() {
  std::string path;
  // Does nothing when no file chooser is assigned or the user cancels it.
  if (!ChooseSaveFile || !ChooseSaveFile(path)) return;
  try {
    DrawingsParams()->SaveToFile(path);
  } catch (const std::exception&) {
    TDialogs::ErrBox(TranslateFmt("Ошибка записи в файл %s", {path}));
  }
}

void TDrawingsMain::LoadSet() {
  std::string path;
  if (!ChooseOpenFile || !ChooseOpenFile(path)) return;
  // The file is read into a fresh settings object first: one that does not
  // read leaves the settings in use, and every set, as they were.
  std::string error;
  if (!LoadDrawingsParamsFrom(path, &error)) {
    TDialogs::ErrBox(TranslateFmt("Ошибка чтения файла %s: %s", {path, error}));
    return;
  }
  // After a successful load the sets are new objects, so the maker must get its new pointer before
  // anything else uses the settings.
  Rebind();
  FillSetList();
  LoadControls();
}

// ---- closing ----

void TDrawingsMain::PressOk() {
  // The verdict is left in FCanCloseForm for CloseQuery to use. An empty product name refuses
  // closing and asks for focus on that field; with materials listed, the output dialog decides;
  // otherwise closing is allowed.
  FocusProduct = false;
  if (Izdelie.empty()) {
    MsgBoxApp(TranslateStr("Ошибка"), TranslateStr("Введите название изделия"), MB_OK | MB_ICONERROR);
    FCanCloseForm = false;
    FocusProduct = true;
  } else if (FMaker.Materials().MaterialList().Count() > 0) {
    FCanCloseForm = FDialogs.ShowOutputInfo(FMaker);
  } else {
    FCanCloseForm = true;
  }
  Changed();
}

bool TDrawingsMain::CloseQuery(bool modalResultOk) {
  bool canClose = true;
  if (modalResultOk) {
    // Saving happens for OK alone; closing in another way leaves the set and the product data as
    // last saved.
    DrawingsParams()->MakeForSelected = FOnlySelected;
    SaveControls(canClose);
    FPages.FillModelList(FMaker);
  }
  // Both PressOk and the drawing pages must agree. The flag is then set back to true, so that one
  // refused OK does not block a later cancel.
  const bool result = FCanCloseForm && canClose;
  FCanCloseForm = true;
  return result;
}

} // namespace orv

namespace orv {

namespace {
TDrawingsMainRunner& MainRunner() {
  // A local static is created on first use, so a runner can be registered during static
  // initialisation of another source file.
  static TDrawingsMainRunner runner;
  return runner;
}
} // namespace

TDrawingsMainRunner SetDrawingsMainRunner(TDrawingsMainRunner runner) {
  // The previous runner is returned so that a caller can put it back later.
  TDrawingsMainRunner old = std::move(MainRunner());
  MainRunner() = std::move(runner);
  return old;
}

bool RunDrawingsMain(IDrawingsMainMaker& maker) {
  // With no runner registered the result is false and nothing is shown.
  return MainRunner() && MainRunner()(maker);
}

} // namespace orv
