/*
 * Holds the values, enabled states and dependencies of the controls on the drawing-creation pages,
 * and carries them between the parameter set and the controls. A static table describes each
 * control and is indexed by its id. The Load methods copy parameters into the values and then run
 * the dependency rules; user changes go through SetChecked, SetIndex and SetText, and the Save
 * methods write everything back. Loading also fills the list frames from the maker when there is
 * one, and flags set then tell the Save methods which frames have something to store. A page has
 * to be loaded before it is saved, since saving overwrites the parameters with the present values.
 */
#include "drawings/Drawings.MainDialog.Pages.h"

#include <algorithm>
#include <cstdlib>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "draw2d/gprdat.Helpers.h"
#include "drawings/Drawings.Panel.h"
#include "drawings/core/Drawings.Params.Xml.h"

namespace orv {

namespace {

constexpr const char* PgGeneral = "Общие";
constexpr const char* PgDrawing = "Чертеж";
constexpr const char* PgSizes = "Размеры";
constexpr const char* PgHoles = "Отверстия";
constexpr const char* PgHoleSizes = "Размеры до отверстий";
constexpr const char* PgHoleTable = "Таблица отверстий";
constexpr const char* PgCuts = "Пазы";
constexpr const char* PgButts = "Облицовка";
constexpr const char* PgOper = "Таблицы операций";
constexpr const char* PgSecond = "Второй лист";
constexpr const char* PgAssembly = "Сборочный чертеж";
constexpr const char* PgMain = "Главная";
constexpr const char* PgSort = "Сортировка";
constexpr const char* PgBlocks = "Слои и блоки";
constexpr const char* PgMore = "Дополнительно";

// A row is found by its position, with the control id as the index, so the rows must stand in the
// order of the ids. A row inserted or moved without the same change to the ids shifts every lookup
// after it. The order of a choice's items matters as well: the saving methods turn most item
// indexes straight into parameter values, so reordering the texts would change what is stored.
const std::vector<TPageControlInfo>& Table() {
  static const std::vector<TPageControlInfo> table = {
      {pcAutoMstb, PgGeneral, "Автоподбор масштаба", pckCheck, {}},
      {pcMstb, PgGeneral, "Масштаб", pckEdit, {}, pkfDigitsOneSeparator, 6},
      {pcSecondView,
       PgDrawing,
       "Делать два изображения панели",
       pckChoice,
       {"нет", "да, если глухие отверстия с обеих сторон"}},
      {pcFirstViewMirror,
       PgDrawing,
       "Что считать лицевой стороной панели",
       pckChoice,
       {"назначенную по умолчанию", "ту, c которой больше глухих отверстий",
        "ту, c которой сверлится больше сквозных отверстий"}},
      {pcAllowRotate, PgDrawing, "Разрешить поворот изображения детали", pckCheck, {}},
      {pcContourBlank, PgDrawing, "Создавать контур заготовки", pckChoice, {"нет", "в первом слое", "во втором слое"}},
      {pcContourLineType, PgDrawing, "Тип линии заготовки", pckLineType, {}},
      {pcPanelBentTopView, PgDrawing, "Вид с торца для гнутой панели", pckCheck, {}},
      {pcTexturDirection, PgDrawing, "Указывать направление текстуры", pckCheck, {}},
      {pcGabaritSize, PgSizes, "Габаритные размеры", pckChoice, {"не ставить", "заготовки", "детали"}},
      {pcDrawFastSizes, PgSizes, "Ставить размеры до отверстий", pckCheck, {}},
      {pcFastSizeType, PgSizes, "Тип размеров", pckChoice, {"с общей размерной линией", "цепной"}},
      {pcFastImmediate, PgSizes, "Если несколько отверстий на одной линии, то до ближайшего", pckCheck, {}},
      {pcFastOtKromki, PgSizes, "Размеры от облицовки", pckCheck, {}},
      {pcAutoArrange, PgSizes, "Равномерное заполнение чертежа размерами", pckCheck, {}},
      {pcHoleGroup,
       PgSizes,
       "Строить цепочки",
       pckChoice,
       {"одна для всех отверстий", "до всех одинаковых отверстий каждого типа крепежа",
        "до всех одинаковых отверстий в любых типах крепежа"}},
      {pcHelpSize, PgSizes, "Ставить размеры для справок", pckCheck, {}},
      {pcHelpStar, PgSizes, "ставить * в размерах для справок", pckCheck, {}},
      {pcHolesFRG, PgHoles, "Использовать условные обозначения для отверстий", pckCheck, {}},
      {pcHolesFRGTable, PgHoles, "Выводить таблицу условных обозначений на чертеж", pckCheck, {}},
      {pcHoleDeleteDuplicates, PgHoles, "Отображается большее отверстие", pckCheck, {}},
      {pcHoleSpecznaks,
       PgHoles,
       "Обозначения отверстий многострелочным спецзнаком",
       pckChoice,
       {"Не ставить", "Ставить обозначения глухих  отверстий", "Ставить обозначения сквозных отверстий",
        "Ставить обозначения всех отверстий"}},
      {pcCountSym, PgHoles, "Количество символов в имени крепежа", pckEdit, {}, pkfDigits},
      {pcAxisLength, PgHoles, "Выход осевых линий за границы отверстий", pckEdit, {}, pkfDigitsSeparator},
      {pcHolesInfo, PgHoles, "Выводить информацию об отверстиях возле размерной цепочки", pckCheck, {}},
      {pcHoleAxis, PgHoles, "Рисовать у отверстий под крепеж осевые линии", pckCheck, {}},
      {pcDrawUnChecked, PgHoleSizes, "Отображать отверстия, до которых не ставится размер", pckCheck, {}},
      {pcTableHoles, PgHoleTable, "Выводить таблицу координат отверстий на чертеж", pckCheck, {}},
      {pcTableHolesGroup, PgHoleTable, "Группировать отверстия в таблице", pckCheck, {}},
      {pcTableHolesNumbers, PgHoleTable, "Нумеровать отверстия на чертеже (в соответствии с таблицей)", pckCheck, {}},
      {pcTableHolesSort, PgHoleTable, "Сортировать таблицу по типу отверстия", pckCheck, {}},
      {pcCutsSpecznak, PgCuts, "Ставить обозначение пазов", pckCheck, {}},
      {pcCutsFragments, PgCuts, "Использовать условные обозначения для сечений пазов", pckCheck, {}},
      {pcCutsView, PgCuts, "Выводить сечения пазов на чертеж", pckCheck, {}},
      {pcButtsDrawType,
       PgButts,
       "Обозначения облицовки",
       pckChoice,
       {"Не ставить", "Спецзнаки с обозначениями кромок", "Спецзнаки с номерами и расшифровкой под чертежом"}},
      {pcButtsLineType, PgButts, "Тип линии облицованной кромки", pckLineType, {}},
      {pcPlasticsTable, PgButts, "Выводить таблицу облицовки пласти на чертеж", pckCheck, {}},
      {pcTableOper, PgOper, "Создавать таблицы операций", pckCheck, {}},
      {pcTableOperTextSize, PgOper, "Высота текста в таблицах", pckEdit, {}, pkfDigitsOneSeparator, 6},
      {pcNextHolesFRG, PgSecond, "Таблица условных обозначений отверстий", pckCheck, {}},
      {pcNextTableHoles, PgSecond, "Таблица координат отверстий", pckCheck, {}},
      {pcNextCuts, PgSecond, "Сечения пазов", pckCheck, {}},
      {pcNextButts, PgSecond, "Таблица облицовки кромки", pckCheck, {}},
      {pcNextTableOper, PgSecond, "Таблица операций", pckCheck, {}},
      {pcNextPlastics, PgSecond, "Таблица облицовки пласти", pckCheck, {}},
      {pcNextPanelBent, PgSecond, "Вид с торца для гнутой панели", pckCheck, {}},
      {pcAsmCreate, PgAssembly, "Создавать сборочный чертеж", pckCheck, {}},
      {pcAsmForAll,
       PgAssembly,
       "Создавать сборочный чертеж",
       pckChoice,
       {"на все панели", "только на выделенные панели, если есть"}},
      {pcViewFront, PgAssembly, "Спереди", pckCheck, {}},
      {pcViewBack, PgAssembly, "Сзади", pckCheck, {}},
      {pcViewLeft, PgAssembly, "Слева", pckCheck, {}},
      {pcViewRight, PgAssembly, "Справа", pckCheck, {}},
      {pcViewTop, PgAssembly, "Сверху", pckCheck, {}},
      {pcViewBottom, PgAssembly, "Снизу", pckCheck, {}},
      {pcViewStandart, PgAssembly, "Аксоном.", pckCheck, {}},
      {pcFfLDW, PgMain, "новый лист (LDW)", pckCheck, {}},
      {pcFfTXT, PgMain, "в файл TXT", pckCheck, {}},
      {pcFfDBF, PgMain, "в файл DBF", pckCheck, {}},
      {pcFfGOST, PgMain, "машиностроительная спецификация", pckCheck, {}},
      {pcAddGOSTMater, PgMain, "добавлять разделы с материалами", pckCheck, {}},
      {pcFfXML, PgMain, "в файл XML", pckCheck, {}},
      {pcFfXLS, PgMain, "в файл XLS", pckCheck, {}},
      {pcXLSOneSheet, PgMain, "одним листом", pckCheck, {}},
      {pcManyFile,
       PgMain,
       "Спецификации выводить",
       pckChoice,
       {"На все материалы в один файл (для всех форматов, кроме DBF)", "На каждый материал отдельный файл"}},
      {pcForAssembly, PgMain, "Создавать спецификацию сборок", pckCheck, {}},
      {pcForFastener, PgMain, "Создавать спецификацию крепежа, фурнитуры", pckCheck, {}},
      {pcTablesInBlocks, PgMain, "Записывать таблицы блоками", pckCheck, {}},
      {pcForAsmFast, PgMain, "Создавать спецификацию сборок, крепежа и фурнитуры", pckCheck, {}},
      {pcSplitMaterial, PgMain, "Разбивать по материалам", pckCheck, {}},
      {pcSortType,
       PgSort,
       "Сортировка объектов",
       pckChoice,
       {"не сортировать", "по позиции", "по имени панели", "по длине", "по ширине", "по количеству"}},
      {pcSortAssembly,
       PgSort,
       "Сортировка сборок, крепежа и фурнитуры",
       pckChoice,
       {"не сортировать", "по позиции", "по имени", "по количеству"}},
      {pcModelBlocks, PgBlocks, "Выводить спецификацию по слоям и блокам", pckCheck, {}},
      {pcHierarchyBlock, PgBlocks, "Создавать список слоев и блоков", pckCheck, {}},
      {pcSeparatorBlocks, PgBlocks, "Разделитель между уровнями вложения слоев и блоков", pckEdit, {}},
      {pcPlasticRotate,
       PgMore,
       "Размеры облицовки пласти с незаданной текстурой",
       pckChoice,
       {"Длина - по большему размеру, ширина - по меньшему размеру",
        "Длина и ширина - в соответствии с основной панелью"}},
  };
  return table;
}

// Line type controls have an empty item list in the table, so their count comes from
// PageLineTypeCount. Check boxes and edits give 0.
int32_t ItemCount(TPageCtl id) {
  const TPageControlInfo& info = Table().at(size_t(id));
  return info.Kind == pckLineType ? PageLineTypeCount : static_cast<int32_t>(info.Items.size());
}

// The default stands in for text that cannot be read as a number; a readable number is returned
// without a range check.
double ReadNumber(const std::string& text, double def) {
  double v = 0;
  return TryTextToFloat(text, v) ? v : def;
}

} // namespace

const std::vector<TPageControlInfo>& PageControls() {
  return Table();
}

// Each group names its first and last control and covers the ids between them, so it relies on the
// id order too. A group of one control repeats the same id, as the one for coaxial holes does.
const std::vector<TPageGroupInfo>& PageGroups() {
  static const std::vector<TPageGroupInfo> groups = {
      {pcAutoMstb, pcMstb, "Масштаб"},
      {pcHoleDeleteDuplicates, pcHoleDeleteDuplicates, "Наложение соосных отверстий"},
      {pcNextHolesFRG, pcNextPanelBent, "Переносить на второй лист чертежа следующие элементы"},
      {pcViewFront, pcViewStandart, "Виды"},
      {pcFfLDW, pcXLSOneSheet, "Формат файла спецификации"},
  };
  return groups;
}

// An ordinal beyond the last item selects the last, one below the first the
// first.
void TDrawingsPages::Choose(TPageCtl id, int32_t ordinal) {
  // With the three items of pcGabaritSize, ordinal 7 becomes 2 and -1 becomes 0. The inner max
  // keeps the upper bound from falling to -1 for a control without items, as std::clamp needs a
  // lower bound no greater than the upper one. No rules run here, so callers apply them
  // afterwards.
  Value(id).Index = std::clamp(ordinal, 0, std::max(0, ItemCount(id) - 1));
}

void TDrawingsPages::SetChecked(TPageCtl id, bool value) {
  // The front view belongs to every assembly drawing. LoadAssemblyPage and SaveAssemblyPage
  // enforce the same, so all three must change together.
  if (id == pcViewFront) value = true; // cannot be released
  Value(id).Checked = value;
  // The rules read the stored value, so it has to be set first; Changed comes last, when the
  // dependent controls are already up to date.
  ApplyRules(id);
  Changed();
}

void TDrawingsPages::SetIndex(TPageCtl id, int32_t value) {
  Choose(id, value);
  // Choosing counts even when the same item is picked again. From then on saving takes the list's
  // item instead of keeping a stored value that the list cannot show.
  if (id == pcFirstViewMirror) FFirstViewMirrorChosen = true;
  if (id == pcSortAssembly) FSortAssemblyChosen = true;
  ApplyRules(id);
  Changed();
}

void TDrawingsPages::SetText(TPageCtl id, const std::string& value) {
  // A MaxLength of 0 means no limit. With the limit of 6 on pcMstb, "123.4567" is cut to "123.45".
  // The size counts bytes of the string, not characters.
  const size_t max = size_t(Table().at(size_t(id)).MaxLength);
  Value(id).Text = max > 0 && value.size() > max ? value.substr(0, max) : value;
  Changed();
}

// Brings the controls that depend on this one into line with its present value. Ids without
// dependants do nothing. It does not call Changed, so the loading methods can run several rules
// and announce the result once.
void TDrawingsPages::ApplyRules(TPageCtl id) {
  switch (id) {
  case pcAutoMstb: ApplyAutoMstbRule(); break;
  case pcContourBlank: ApplyContourBlankRule(); break;
  case pcDrawFastSizes: ApplyFastSizesRule(); break;
  // Only the enabled state follows here; the dependent box keeps its check, which is saved and is
  // there again when the help sizes are switched back on.
  case pcHelpSize: Value(pcHelpStar).Enabled = Value(pcHelpSize).Checked; break;
  case pcHolesFRG: Value(pcHolesFRGTable).Enabled = Value(pcHolesFRG).Checked; break;
  case pcFfGOST:
    Value(pcAddGOSTMater).Enabled = Value(pcFfGOST).Checked;
    // Unlike the help star, this dependent box also loses its check, so switching the format off
    // and on again leaves it unchecked. The XLS case below works the same way.
    if (!Value(pcFfGOST).Checked) Check(pcAddGOSTMater, false);
    break;
  case pcFfXLS:
    Value(pcXLSOneSheet).Enabled = Value(pcFfXLS).Checked;
    if (!Value(pcFfXLS).Checked) Check(pcXLSOneSheet, false);
    break;
  case pcModelBlocks: ApplyBlocksRule(); break;
  case pcForAsmFast:
    // The combined specification replaces the two separate ones, so their boxes are locked while
    // it is on. Their checks are kept and still saved.
    Value(pcForAssembly).Enabled = !Value(pcForAsmFast).Checked;
    Value(pcForFastener).Enabled = !Value(pcForAsmFast).Checked;
    break;
  default: break;
  }
}

// Two conditions meet here: whether the scale controls are allowed at all, and whether the scale
// is automatic. If allowed, automatic opens the setup and locks the scale edit, and manual does
// the opposite. If not allowed, all three are locked, but the check itself does not change.
void TDrawingsPages::ApplyAutoMstbRule() {
  const bool automatic = Value(pcAutoMstb).Checked;
  Value(pcAutoMstb).Enabled = FScaleEnabled;
  FMstbSetupEnabled = FScaleEnabled && automatic;
  Value(pcMstb).Enabled = FScaleEnabled && !automatic;
}

void TDrawingsPages::ApplyContourBlankRule() {
  const bool on = Value(pcContourBlank).Index != cbtNotDraw;
  Value(pcFastOtKromki).Enabled = on;
  // Without a blank contour the sizes are taken from the edge banding, so the box is forced on as
  // well as locked. Turning the contour on again unlocks it but leaves it checked.
  if (!on) Check(pcFastOtKromki, true);
}

void TDrawingsPages::ApplyFastSizesRule() {
  const bool on = Value(pcDrawFastSizes).Checked;
  // pcFastOtKromki is also enabled or locked by the blank contour rule. Neither rule looks at the
  // other's condition, so the one that ran last decides its state.
  for (TPageCtl c : {pcHoleGroup, pcFastImmediate, pcAutoArrange, pcFastOtKromki, pcFastSizeType})
    Value(c).Enabled = on;
}

void TDrawingsPages::SetScaleControlsEnabled(bool enabled) {
  // The flag is remembered because the rule runs again at every load and every change of the
  // automatic box, and must still respect it.
  FScaleEnabled = enabled;
  ApplyAutoMstbRule();
  Changed();
}

void TDrawingsPages::SetAssemblySelectedEnabled(bool enabled) {
  Value(pcAsmForAll).Enabled = enabled;
  Changed();
}

// Only stores the two texts. Hint puts them together each time it is asked, so a new path shows in
// the next hint.
void TDrawingsPages::SetSpecifPath(const std::string& description, const std::string& path) {
  FPathDescription = description;
  FPath = path;
}

std::string TDrawingsPages::Hint(TPageCtl id) const {
  // The path lines are shared by the hints of the file formats; their parts are separated by "\r".
  // The XLS hint consists of these lines alone, and controls without a hint give an empty string.
  const std::string lines =
      TranslateStr("Тип пути") + ": " + FPathDescription + "\r" + TranslateStr("Путь") + ": " + FPath;
  switch (id) {
  case pcFfTXT: return TranslateStr("в файл TXT (с разделителем табуляция)") + "\r" + lines;
  case pcFfDBF:
    return TranslateStr("в файл DBF (все поля типа - \"строка\" длиной 80, \r\nколичество полей 6 или 9)") + "\r" +
           lines;
  case pcFfXLS: return lines;
  case pcFfXML: return TranslateStr("в файл XML") + "\r" + lines;
  default: return std::string();
  }
}

// The tree, the separator and the hierarchy box only with specifications
// by layers and blocks.
void TDrawingsPages::ApplyBlocksRule() {
  const bool on = Value(pcModelBlocks).Checked;
  Value(pcHierarchyBlock).Enabled = on;
  Value(pcSeparatorBlocks).Enabled = on;
}

// This empties the block tree, so it works once per filling: a second call passes an empty list
// until LoadSpecifPages has filled the tree again.
void TDrawingsPages::FillModelList(IDrawingsMainMaker& maker) {
  maker.SetBlockModels(FBlocks.FillModelList());
}

// ---- loading ----

void TDrawingsPages::LoadDrawingPages(TCreateDrawingsParamsSet& set) {
  TCreateDrawingsParamsDrawing& d = set.Drawing();
  TCreateDrawingsParamsDrawingAdvanced& a = d.AdvParams();
  Check(pcAutoMstb, d.AutoMstbDraw);
  Value(pcMstb).Text = ChisloToStr(d.MstbDrawing);
  // Runs after the automatic box is loaded, because the rule reads that value to decide whether
  // the scale edit is open.
  ApplyAutoMstbRule();
  Choose(pcGabaritSize, d.GabaritSize);
  Check(pcDrawFastSizes, d.DrawFastSizes);
  Choose(pcFastSizeType, d.FastSizeType);
  Check(pcFastImmediate, d.DrawFastImmediate);
  Check(pcFastOtKromki, d.DrawFastOtKromki);
  Check(pcAutoArrange, d.AutoArrageSizes);
  Choose(pcHoleGroup, d.HoleGroupStyle);
  ApplyFastSizesRule();
  FAlignModels.LoadParamsFromOld(a);

  Choose(pcSecondView, a.SecondViewDraw);
  // The stored value is kept beside the list, since Choose shows anything past the last item as
  // the last one. Saving uses both this value and the flag to tell a real choice from such a
  // substitute.
  FStoredFirstViewMirror = a.FirstViewMirror;
  FFirstViewMirrorChosen = false;
  Choose(pcFirstViewMirror, a.FirstViewMirror);
  Check(pcAllowRotate, a.AllowRotateContour);
  Choose(pcContourBlank, a.ContourBlankType);
  // Line types are stored from 1 while the list counts from 0, so stored 3 selects index 2. A
  // stored 0 gives -1, which Choose raises to 0, and saving then writes 1.
  Choose(pcContourLineType, int32_t(a.ContourLineType) - 1);
  Check(pcPanelBentTopView, a.PanelBentAddTopView);
  Check(pcTexturDirection, a.DrawTexturDirection);
  Check(pcHelpSize, a.SizesHelpSizeDraw);
  Check(pcHelpStar, a.SizesHelpSizeStar);
  // Both help boxes are loaded by now; the rule only sets whether the star box can be used.
  ApplyRules(pcHelpSize);
  Check(pcHolesFRG, a.HolesFRGDraw);
  Check(pcHolesFRGTable, a.HolesFRGTableDraw);
  ApplyRules(pcHolesFRG);
  Check(pcHoleDeleteDuplicates, a.HoleDeleteDuplicates);
  Choose(pcHoleSpecznaks, a.HoleSpecznaksDraw);
  Value(pcCountSym).Text = std::to_string(a.SizesHolesInfoCountSym);
  Value(pcAxisLength).Text = FloatToStrDigits(a.HoleAxisLength);
  Check(pcHolesInfo, a.SizesHolesInfoDraw);
  Check(pcHoleAxis, a.HoleAxisDraw);
  Check(pcDrawUnChecked, a.FastFilter.DrawUnChecked());
  Check(pcTableHoles, a.TableHolesCoordDraw);
  Check(pcTableHolesGroup, a.TableHolesCoordGroup);
  Check(pcTableHolesNumbers, a.TableHolesCoordDrawHoleNumbers);
  Check(pcTableHolesSort, a.TableHolesCoordSortByType);
  Check(pcCutsSpecznak, a.CutsDrawSpecznak);
  Check(pcCutsFragments, a.CutsUseFragmets);
  Check(pcCutsView, a.CutsViewDraw);
  Choose(pcButtsDrawType, a.ButtsDrawType);
  Choose(pcButtsLineType, int32_t(a.ButtsLineType) - 1);
  Check(pcPlasticsTable, a.PlasticsTableDraw);
  Check(pcTableOper, a.TableOperCreate);
  Value(pcTableOperTextSize).Text = ChisloToStr(a.TableOperTextSize);
  // Without a maker both lists are null and the pages still load. The pointers are also tested one
  // by one, as a maker may have only one of the lists.
  TFastenerList* fasteners = FMaker ? FMaker->Fasteners() : nullptr;
  TButtList* butts = FMaker ? FMaker->ButtsDrawing() : nullptr;
  // SaveDrawingPages reads these flags: a frame that was not filled in this load must not write
  // its masks or checks over the stored filter.
  FHasFastHoles = fasteners != nullptr;
  FHasButtsDrawing = butts != nullptr;
  if (fasteners) FFastHoles.AddFasteners(*fasteners, a.FastFilter);
  if (butts) FButtsDrawing.AddButts(*butts, a.ButtFilter);
  // Has to follow the loading of both pcContourBlank and pcFastOtKromki. Run earlier, its forced
  // check would be overwritten by the stored value. As it also comes after the fastener size rule,
  // it settles the enabled state of pcFastOtKromki.
  ApplyContourBlankRule();
  Check(pcNextHolesFRG, a.HolesFRGTableNextList);
  Check(pcNextTableHoles, a.TableHolesCoordNextList);
  Check(pcNextCuts, a.CutsNextList);
  Check(pcNextButts, a.ButtsNextList);
  Check(pcNextTableOper, a.TableOperNextList);
  Check(pcNextPlastics, a.PlasticsTableNextList);
  Check(pcNextPanelBent, a.PanelBentNextList);
  Changed();
}

void TDrawingsPages::LoadAssemblyPage(TCreateDrawingsParamsSet& set) {
  TCrDrawingParAssembly& asmb = set.Assembly();
  // This is a reference into the parameter set, so the lines below change the set itself at
  // loading, not a copy.
  TOvModelViewParams& mv = asmb.ModelViewParams();
  // The interface flags are cleared before this page sets its own, so flags left by another user
  // of the same parameters do not carry over.
  mv.ClearInterfaceParams();
  mv.InterWithGagSizes = true;
  mv.InterWithMstbView = true;
  mv.InterWithMstbFast = false;
  mv.InterPositions = true;
  // The fastener scale edit is hidden on this page, so the value is set before LoadParams copies
  // it into the edit. Saving reads that edit, which makes the stored scale 1 too.
  mv.FastenerScale = 1;
  FModelView.LoadParams(mv);
  Check(pcAsmCreate, asmb.AssemblyCreate);
  // The list has "all panels" at index 0 and "selected only" at index 1, the reverse of the flag's
  // numeric value, hence the explicit mapping. Saving tests for index 0.
  Choose(pcAsmForAll, asmb.AssemblyForAllObjects ? 0 : 1);
  const TAssemblyViewType views[] = {avFront, avBack, avLeft, avRight, avTop, avBottom, avStandart};
  // The array follows the order of the view controls, so position i belongs to pcViewFront + i:
  // position 2 is avLeft and pcViewLeft. SaveAssemblyPage repeats the array, and both must stay in
  // step with the ids.
  for (int i = 0; i < 7; ++i)
    Check(TPageCtl(pcViewFront + i), asmb.AsmViews.Contains(views[i]));
  // Comes after the loop so that a stored set without the front view still shows it checked.
  Check(pcViewFront, true);
  Changed();
}

void TDrawingsPages::LoadSpecifPages(TCreateDrawingsParamsSet& set) {
  TCrDrawingParSpecif& s = set.Specif();
  Check(pcFfLDW, s.FileFormats.Contains(ffLDW));
  Check(pcFfTXT, s.FileFormats.Contains(ffTXT));
  Check(pcFfDBF, s.FileFormats.Contains(ffDBF));
  Check(pcFfGOST, s.FileFormats.Contains(ffGOST));
  Check(pcAddGOSTMater, s.AddGOSTMater);
  Check(pcFfXML, s.FileFormats.Contains(ffXML));
  Check(pcFfXLS, s.FileFormats.Contains(ffXLS));
  Check(pcXLSOneSheet, s.OutPutXLSinOneSheet);
  Choose(pcManyFile, s.ManyFile ? 1 : 0);
  Check(pcForAssembly, s.ForAssembly);
  Check(pcForFastener, s.ForFastener);
  Check(pcTablesInBlocks, s.TablesInBlocks);
  Check(pcForAsmFast, s.ForAsmFast);
  ApplyRules(pcForAsmFast);
  // The parameter has the opposite sense to the box, so it is negated here and again when saving.
  Check(pcSplitMaterial, !s.isTableWithoutSplitMaterial);
  Choose(pcSortType, s.SortType);
  // The list has four items, so every stored sorting above 2 is shown as the last one. The stored
  // value is kept so that saving can tell a hidden sorting from a real choice.
  FStoredSortAssembly = s.SortAssemblyType;
  FSortAssemblyChosen = false;
  Choose(pcSortAssembly, s.SortAssemblyType);
  Check(pcModelBlocks, s.ModelBlocksValue);
  Check(pcHierarchyBlock, s.HierarchyBlock);
  Value(pcSeparatorBlocks).Text = s.SeparatorBlocks;
  ApplyBlocksRule();
  // Without a maker or a model the block tree keeps what it had. With them it is rebuilt, so
  // checks set earlier in the tree are lost.
  if (const TModel3D* model = FMaker ? FMaker->Model() : nullptr) FBlocks.AddModel(*model, FMaker->FurnInfo().Name);
  Choose(pcPlasticRotate, s.PlasticAutoRotate);
  TButtList* butts = FMaker ? FMaker->ButtsSpecif() : nullptr;
  FHasButtsSpecif = butts != nullptr;
  if (butts) FButtsSpecif.AddButts(*butts, s.ButtFilter);
  // These two rules run after the format boxes and their dependants are loaded. A stored one-sheet
  // or material option is therefore unchecked at once if its format is off, and will be saved that
  // way.
  ApplyRules(pcFfXLS);
  ApplyRules(pcFfGOST);
  Changed();
}

void TDrawingsPages::LoadBasePicture(TCreateDrawingsParamsSet& set) {
  FBase = set.Drawing().CurrentBase;
  // Picture names count from 1 while the enumeration counts from its own values: a base with the
  // value 0 takes "DrawingBase1".
  FBasePicture = "DrawingBase" + std::to_string(int(FBase) + 1);
  Changed();
}

// ---- saving ----

void TDrawingsPages::SaveDrawingPages(TCreateDrawingsParamsSet& set, bool& canClose) {
  // canClose is only ever set to false here, so the caller must set it to true beforehand, and
  // several pages can share one flag.
  TCreateDrawingsParamsDrawing& d = set.Drawing();
  TCreateDrawingsParamsDrawingAdvanced& a = d.AdvParams();
  d.GabaritSize = TGabaritSize(Value(pcGabaritSize).Index);
  d.DrawFastSizes = Value(pcDrawFastSizes).Checked;
  d.FastSizeType = TFastSizeType(Value(pcFastSizeType).Index);
  d.DrawFastImmediate = Value(pcFastImmediate).Checked;
  d.DrawFastOtKromki = Value(pcFastOtKromki).Checked;
  d.AutoArrageSizes = Value(pcAutoArrange).Checked;
  d.HoleGroupStyle = THoleGroupStyle(Value(pcHoleGroup).Index);
  d.AutoMstbDraw = Value(pcAutoMstb).Checked;
  // The number in the edit is stored even while the automatic scale is on, so the manual scale is
  // not lost. Unreadable text gives 1.
  d.MstbDrawing = ReadNumber(Value(pcMstb).Text, 1);
  TXmlNode models = d.PanelAlignModels();
  FAlignModels.SaveTo(models);
  models.WriteInteger("Version", 1);

  a.SecondViewDraw = TSecondViewDraw(Value(pcSecondView).Index);
  // A stored rule the list has no item for stays until another is chosen.
  if (FFirstViewMirrorChosen || FStoredFirstViewMirror <= fvmMaxSkvoznHoles)
    a.FirstViewMirror = TFirstViewMirror(Value(pcFirstViewMirror).Index);
  a.AllowRotateContour = Value(pcAllowRotate).Checked;
  a.ContourBlankType = TContourBlankType(Value(pcContourBlank).Index);
  // Back to counting from 1: index 2 is stored as 3, the inverse of the loading step.
  a.ContourLineType = uint8_t(Value(pcContourLineType).Index + 1);
  a.PanelBentAddTopView = Value(pcPanelBentTopView).Checked;
  a.DrawTexturDirection = Value(pcTexturDirection).Checked;
  a.SizesHelpSizeDraw = Value(pcHelpSize).Checked;
  a.SizesHelpSizeStar = Value(pcHelpStar).Checked;
  a.HolesFRGDraw = Value(pcHolesFRG).Checked;
  a.HolesFRGTableDraw = Value(pcHolesFRGTable).Checked;
  a.HoleDeleteDuplicates = Value(pcHoleDeleteDuplicates).Checked;
  a.HoleSpecznaksDraw = THoleSpecznaksDraw(Value(pcHoleSpecznaks).Index);
  // The number is read as a fraction and then cut to an integer, so "3.7" would give 3. Unreadable
  // text gives 5.
  a.SizesHolesInfoCountSym = static_cast<int32_t>(ReadNumber(Value(pcCountSym).Text, 5));
  a.HoleAxisLength = ReadNumber(Value(pcAxisLength).Text, 2);
  a.SizesHolesInfoDraw = Value(pcHolesInfo).Checked;
  a.HoleAxisDraw = Value(pcHoleAxis).Checked;
  a.FastFilter.SetDrawUnChecked(Value(pcDrawUnChecked).Checked);
  a.TableHolesCoordDraw = Value(pcTableHoles).Checked;
  a.TableHolesCoordGroup = Value(pcTableHolesGroup).Checked;
  a.TableHolesCoordDrawHoleNumbers = Value(pcTableHolesNumbers).Checked;
  a.TableHolesCoordSortByType = Value(pcTableHolesSort).Checked;
  a.CutsDrawSpecznak = Value(pcCutsSpecznak).Checked;
  a.CutsUseFragmets = Value(pcCutsFragments).Checked;
  a.CutsViewDraw = Value(pcCutsView).Checked;
  a.ButtsDrawType = TButtDrawType(Value(pcButtsDrawType).Index);
  a.ButtsLineType = uint8_t(Value(pcButtsLineType).Index + 1);
  a.PlasticsTableDraw = Value(pcPlasticsTable).Checked;
  a.TableOperCreate = Value(pcTableOper).Checked;
  a.TableOperTextSize = ReadNumber(Value(pcTableOperTextSize).Text, 5);
  a.HolesFRGTableNextList = Value(pcNextHolesFRG).Checked;
  a.TableHolesCoordNextList = Value(pcNextTableHoles).Checked;
  a.CutsNextList = Value(pcNextCuts).Checked;
  a.ButtsNextList = Value(pcNextButts).Checked;
  a.TableOperNextList = Value(pcNextTableOper).Checked;
  a.PlasticsTableNextList = Value(pcNextPlastics).Checked;
  a.PanelBentNextList = Value(pcNextPanelBent).Checked;
  // The frame's changes go into the same filter that took the DrawUnChecked flag above; the two
  // calls set different parts of it.
  if (FHasFastHoles) FFastHoles.SaveFasteners(a.FastFilter);
  if (FHasButtsDrawing) FButtsDrawing.SaveButts(a.ButtFilter);
  // Overall sizes of the blank need its contour, so this pair of choices is refused. The test
  // comes last, when all values of the page are already in the set: the refusal keeps the window
  // open but takes nothing back.
  if (d.GabaritSize == gsBlank && a.ContourBlankType == cbtNotDraw) {
    canClose = false;
    TDialogs::ErrBox(TranslateStr("Отрисовка контура заготовки отключена.") + "\r" +
                     TranslateStr("Измените настройку \"Габаритные размеры\""));
  }
}

void TDrawingsPages::SaveAssemblyPage(TCreateDrawingsParamsSet& set) {
  TCrDrawingParAssembly& asmb = set.Assembly();
  asmb.AssemblyCreate = Value(pcAsmCreate).Checked;
  asmb.AssemblyForAllObjects = Value(pcAsmForAll).Index == 0;
  const TAssemblyViewType views[] = {avFront, avBack, avLeft, avRight, avTop, avBottom, avStandart};
  // The set starts with the front view and the loop begins at 1, so the front view is stored
  // whatever its box says. With only left and top checked the result is front, left and top.
  TAsmViews result{avFront};
  for (int i = 1; i < 7; ++i)
    if (Value(TPageCtl(pcViewFront + i)).Checked) result.Include(views[i]);
  asmb.AsmViews = result;
  FModelView.SaveParams(asmb.ModelViewParams());
}

void TDrawingsPages::SaveSpecifPages(TCreateDrawingsParamsSet& set) {
  TCrDrawingParSpecif& s = set.Specif();
  // The formats are collected in a new set that replaces the stored one, so a format whose box is
  // off drops out.
  TSpecifFileFormats f;
  const std::pair<TPageCtl, TSpecifFileFormat> formats[] = {{pcFfLDW, ffLDW},   {pcFfTXT, ffTXT}, {pcFfDBF, ffDBF},
                                                            {pcFfGOST, ffGOST}, {pcFfXML, ffXML}, {pcFfXLS, ffXLS}};
  for (const auto& [ctl, format] : formats)
    if (Value(ctl).Checked) f.Include(format);
  s.FileFormats = f;
  s.AddGOSTMater = Value(pcAddGOSTMater).Checked;
  s.OutPutXLSinOneSheet = Value(pcXLSOneSheet).Checked;
  s.ManyFile = Value(pcManyFile).Index == 1;
  // Both values are stored even while the combined specification locks their boxes, so the user's
  // choice returns when it is switched off.
  s.ForAssembly = Value(pcForAssembly).Checked;
  s.ForFastener = Value(pcForFastener).Checked;
  s.TablesInBlocks = Value(pcTablesInBlocks).Checked;
  s.ForAsmFast = Value(pcForAsmFast).Checked;
  s.isTableWithoutSplitMaterial = !Value(pcSplitMaterial).Checked;
  // The list index becomes the sort type directly, which works because Choose keeps it within the
  // items. The assembly list below has fewer items and needs its own mapping.
  s.SortType = TSpecifSortType(Value(pcSortType).Index);
  // Items 0-2 store their ordinal, item 3 "по количеству"; a stored
  // sorting the list shows as "по количеству" stays until another is chosen.
  const int32_t asmIndex = Value(pcSortAssembly).Index;
  if (FSortAssemblyChosen || FStoredSortAssembly < sstWidth || FStoredSortAssembly > sstHeight)
    s.SortAssemblyType = asmIndex >= 3 ? sstCount : TSpecifSortType(asmIndex);
  s.ModelBlocksValue = Value(pcModelBlocks).Checked;
  s.HierarchyBlock = Value(pcHierarchyBlock).Checked;
  s.SeparatorBlocks = Value(pcSeparatorBlocks).Text;
  s.PlasticAutoRotate = TCrDrawingParSpecifPlasticRotate(Value(pcPlasticRotate).Index);
  // Skipped when the last load had no edge-band list for specifications, which leaves the stored
  // filter as it was.
  if (FHasButtsSpecif) FButtsSpecif.SaveButts(s.ButtFilter);
}

} // namespace orv
