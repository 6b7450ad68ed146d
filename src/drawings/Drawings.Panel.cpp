#include "drawings/Drawings.Panel.h"

#include "base/Localization.h"
#include "drawings/core/Drawings.Params.Groups.h"
#include "platform/Exceptions.h"

namespace orv {

namespace {

std::string SheetName(const char* number) {
  return Format(TranslateStr("Чертеж (Лист %s)").c_str(), number);
}

TAlignObjectList& Group(TAlignObjectList& owner, const char* name, TAlign align) {
  TAlignObjectList& g = owner.AddGroup();
  g.SetName(TranslateStr(name));
  g.SetAlign(align);
  return g;
}

TAlignObject& Leaf(TAlignObjectList& owner, TAlignObjectType kind, const char* name, TAlign align) {
  TAlignObject& leaf = owner.AddObject(kind);
  leaf.SetName(TranslateStr(name));
  leaf.SetAlign(align);
  return leaf;
}

// The drawer classes of the panel sheets; the contour views only on sheet
// 1, the groove sections at full scale.
void SetPanelItemsParams(TAlignViewsModel& m, bool withContours) {
  m.SetItemClass(oTShtampDrawer, TItemDrawerClass("TShtampDrawer"), 0);
  if (withContours) m.SetItemClass(oTContourDrawers, TItemDrawerClass("TContourDrawers"), 0);
  m.SetItemClass(oTPanelBentViewDrawer, TItemDrawerClass("TPanelBentViewDrawer"), 0);
  m.SetItemClass(oTTableFGRDrawer, TItemDrawerClass("TTableFGRDrawer"), 0);
  m.SetItemClass(oTTableHolesCoordDrawer, TItemDrawerClass("TTableHolesCoordDrawer"), 0);
  m.SetItemClass(oTCutsViewDrawer, TItemDrawerClass("TCutsViewDrawer"), 1);
  m.SetItemClass(oTTableButtsListDrawer, TItemDrawerClass("TTableButtsListDrawer"), 0);
  m.SetItemClass(oTTablePlasticsListDrawer, TItemDrawerClass("TTablePlasticsListDrawer"), 0);
  m.SetItemClass(oTSpecificSheetDrawer, TItemDrawerClass("TSpecificSheetDrawer"), 0);
}

struct TNextListFlag {
  bool TCreateDrawingsParamsDrawingAdvanced::*Flag;
  TAlignObjectType Kind;
};

const TNextListFlag NextListFlags[] = {
    {&TCreateDrawingsParamsDrawingAdvanced::PanelBentNextList, oTPanelBentViewDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::TableHolesCoordNextList, oTTableHolesCoordDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::HolesFRGTableNextList, oTTableFGRDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::CutsNextList, oTCutsViewDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::ButtsNextList, oTTableButtsListDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::TableOperNextList, oTSpecificSheetDrawer},
    {&TCreateDrawingsParamsDrawingAdvanced::PlasticsTableNextList, oTTablePlasticsListDrawer},
};

} // namespace

// ---- sheet 1 ----

TPanelPage1AlignViews::TPanelPage1AlignViews() {
  TPanelPage1AlignViews::Init();
}

void TPanelPage1AlignViews::Init() {
  TAlignViewsModel::Init();
  FViewsOffset = 10;
  FPagesCount = 2;
  SetPageIndex(1);
  SetAlign(alClient);
  SetName(SheetName("1"));

  TAlignObjectList& right = Group(*this, "Правая колонка", alRight);
  TAlignObjectList& tables = Group(right, "Правые таблицы", alTop);
  tables.SetHorizAlign(taRightJustify);
  Leaf(tables, oTTableFGRDrawer, "Таблица фрагментов отверстий", alTop).SetHorizAlign(taCenter);
  Leaf(tables, oTTableHolesCoordDrawer, "Таблица координат отверстий", alTop).SetHorizAlign(taCenter);
  Leaf(tables, oTCutsViewDrawer, "Сечения пазов", alTop).SetHorizAlign(taCenter);
  TAlignObject& stamp = Leaf(right, oTShtampDrawer, "Мебельный штамп", alBottom);
  stamp.SetHorizAlign(taRightJustify);
  stamp.SetPageIndex(0);

  TAlignObjectList& drawing = Group(*this, "Чертеж с таблицами", alRight);
  drawing.SetVertAlign(taAlignTop);
  Leaf(drawing, oTContourDrawers, "Чертеж панели", alTop).SetPageIndex(-1);
  TAlignObjectList& below = Group(drawing, "Таблицы под чертежом", alTop);
  below.SetHorizAlign(taCenter);
  Leaf(below, oTPanelBentViewDrawer, "Вид с торца для гнутой панели", alTop).SetHorizAlign(taCenter);
  Leaf(below, oTTableButtsListDrawer, "Таблица облицовки кромки", alTop).SetHorizAlign(taCenter);
  Leaf(below, oTTablePlasticsListDrawer, "Таблица облицовки пластиком", alTop).SetHorizAlign(taCenter);
  Leaf(below, oTSpecificSheetDrawer, "Таблица операций", alTop).SetHorizAlign(taCenter);
}

void TPanelPage1AlignViews::SetItemsParams() {
  TAlignViewsModel::SetItemsParams();
  SetPanelItemsParams(*this, true);
}

// ---- sheet 2 ----

TPanelPage2AlignViews::TPanelPage2AlignViews() {
  TPanelPage2AlignViews::Init();
}

void TPanelPage2AlignViews::Init() {
  TAlignViewsModel::Init();
  FViewsOffset = 10;
  FPagesCount = 2;
  SetPageIndex(2);
  SetAlign(alClient);
  SetName(SheetName("2"));

  Leaf(*this, oTSpecificSheetDrawer, "Таблица операций", alTop);
  Leaf(*this, oTTableButtsListDrawer, "Таблица облицовки кромки", alTop);
  Leaf(*this, oTTablePlasticsListDrawer, "Таблица облицовки пластиком", alTop);
  TAlignObjectList& group = Group(*this, "Группа", alTop);
  Leaf(group, oTTableFGRDrawer, "Таблица фрагментов отверстий", alRight).SetVertAlign(taAlignTop);
  Leaf(group, oTTableHolesCoordDrawer, "Таблица координат отверстий", alRight).SetVertAlign(taAlignTop);
  Leaf(group, oTCutsViewDrawer, "Сечения пазов", alRight).SetVertAlign(taAlignTop);
  Leaf(*this, oTPanelBentViewDrawer, "Вид с торца для гнутой панели", alTop).SetHorizAlign(taCenter);
  TAlignObject& stamp = Leaf(*this, oTShtampDrawer, "Мебельный штамп", alBottom);
  stamp.SetHorizAlign(taRightJustify);
  stamp.SetPageIndex(0);
}

void TPanelPage2AlignViews::SetItemsParams() {
  TAlignViewsModel::SetItemsParams();
  SetPanelItemsParams(*this, false);
}

// ---- the pair ----

TAlignModelsPanel::TAlignModelsPanel()
    : FPage1(std::make_unique<TPanelPage1AlignViews>()), FPage2(std::make_unique<TPanelPage2AlignViews>()) {
  Add(FPage1.get());
  Add(FPage2.get());
}

TAlignModelsPanel::~TAlignModelsPanel() {
  FPage2.reset();
  FPage1.reset();
}

void TAlignModelsPanel::LoadFrom(TXmlNode Node) {
  if (!Node) return;
  FPage1->LoadFrom(Node.NodeFindOrCreate("Page1"));
  FPage2->LoadFrom(Node.NodeFindOrCreate("Page2"));
  TAlignViewsModels::LoadFrom(Node);
}

void TAlignModelsPanel::SaveTo(TXmlNode Node) {
  if (!Node) return;
  TAlignViewsModels::SaveTo(Node);
  FPage1->SaveTo(Node.NodeFindOrCreate("Page1"));
  FPage2->SaveTo(Node.NodeFindOrCreate("Page2"));
}

void TAlignModelsPanel::LoadParamsFromOld(const TCreateDrawingsParamsDrawingAdvanced& AdvParams) {
  for (const TNextListFlag& f : NextListFlags)
    if (TAlignObject* leaf = FPage1->FindItem(f.Kind)) leaf->SetPageIndex(AdvParams.*f.Flag ? 2 : 1);
  if (TAlignObject* stamp = FPage1->FindItem(oTShtampDrawer)) stamp->SetVisible(!NeedWriteToFormat());
  Synchronize();
}

void TAlignModelsPanel::SaveParamsToOld(TCreateDrawingsParamsDrawingAdvanced& AdvParams) const {
  for (const TNextListFlag& f : NextListFlags) {
    const TAlignObject* leaf = FPage1->FindItem(f.Kind);
    AdvParams.*f.Flag = leaf && leaf->PageIndex() == 2;
  }
}

} // namespace orv
