/*
 * Builds the partner's XML for one product by walking the model tree and joining, for each object,
 * its specification data with the figures of the cost estimate. ExportToFile sets the source, the
 * drilling and the estimate that the other methods read from the fields, so nothing else may run
 * before it. WriteList writes one container and calls itself for nested layers and blocks;
 * WriteObject writes one element. For its figures WriteObject goes through AskEstimate, which
 * streams the object with WriteModelInfo and parses the reply. The file is saved only once the
 * whole tree stands.
 */
#include "drawings/Drawings.Specific.PartnerSoft.h"

#include <algorithm>
#include <map>
#include <set>

#include "base/LibManager.h"
#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.Paths.h"
#include "base/OrvUtils.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawgen/Drawings.MainForm.h"
#include "drawings/Drawings.Specific.PartnerSoft.Inter.h"
#include "drawings/core/Drawings.Classes.Holes.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.SpecificClasses.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnBlocks.h"
#include "furniture/FurnCut.h"
#include "furniture/FurnPanel.h"
#include "furniture/HoleDrilling.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/CSG_Operations.h"
#include "kernel/ContourExtrusion.h"
#include "kernel/GeomObjects3D.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Model.h"
#include "platform/Classes.h"
#include "platform/CodePages.h"
#include "platform/DynamicLibrary.h"
#include "platform/FileUtils.h"
#include "view3d/Child3DCustomForm.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"
#include "view3d/MainFormIntf.h"
#include "view3d/Plane3DObjects.h"

namespace orv {

namespace {

// The estimate library of the program folder, through its interface object.
// Its texts are UTF-8; the export reads them as UTF-16.
class TLibraryEstimate : public IPSEstimate {
public:
  // A load error is turned into an empty interface, so a library that fails to load and one that
  // yields no object end in the same ELibraryError with the full path. Once constructed, FEstimate
  // is set, and the other methods use it without a check.
  TLibraryEstimate() {
    try {
      RunEstimateModule(FEstimate);
    } catch (const ELibraryLoadError&) {
      FEstimate.Reset();
    }
    if (!FEstimate)
      throw ELibraryError(
          TranslateFmt("Библиотека %s не найдена", {TOvFolders::ProgramFolder() + LibraryFileName("Estimate")}));
  }
  void SetOrvelMaker(const TIntf<IOrvUnknown>& host) override { FEstimate->SetOrvelMaker(host.Get()); }
  std::u16string GetPartnerSoftData(TStream& stream) override {
    std::string xml;
    FEstimate->GetPartnerSoftData(&stream, xml);
    return Utf8ToUtf16(xml);
  }
  std::u16string GetPartnerSoftDataOper(TStream& stream) override {
    std::string xml;
    FEstimate->GetPartnerSoftDataOper(&stream, xml);
    return Utf8ToUtf16(xml);
  }
  void FreeData() override { FEstimate->FreeData(); }

private:
  TIntf<IEstimate> FEstimate;
};

// Built on first use. An empty function here means the default: ExportToFile then creates
// TLibraryEstimate itself.
TPSEstimateStarter& Starter() {
  static TPSEstimateStarter starter;
  return starter;
}

int32_t ProductsInOrder() {
  return DrawingsParams()->CountInZakaz;
}

// Groups are asked for operations only and get no material sections. WriteModelInfo casts an
// object accepted here to T3DObjectList without a check, so a type added to this test must derive
// from that class.
bool IsGroup(const TObject3D* obj) {
  return dynamic_cast<const TModel3D*>(obj) || dynamic_cast<const TFurnBlock*>(obj) ||
         dynamic_cast<const TLayer3D*>(obj);
}

void WriteReal(TXmlNode node, const std::string& name, double value) {
  node.WriteString(name, PSFloatToText(value));
}

void WriteInt(TXmlNode node, const std::string& name, int64_t value) {
  node.WriteString(name, std::to_string(value));
}

const char* OrientationText(int32_t orientation) {
  switch (orientation) {
  case 0: return "Не задана";
  case 1: return "Горизонтальная";
  case 2: return "Вертикальная";
  default: return nullptr;
  }
}

// An orientation outside 0..2 has no text, and the element is then left out rather than written
// empty.
void WriteOrientation(TXmlNode node, int32_t orientation) {
  if (const char* text = OrientationText(orientation)) node.WriteString("ОриентацияТекстуры", TranslateStr(text));
}

void WriteSizes(TXmlNode node, const TSpecifObject3D& s) {
  WriteReal(node, "Длина", s.GabRaspilWidth);
  WriteReal(node, "Ширина", s.GabRaspilHeight);
  WriteReal(node, "Длина_детали_без_облицовки", s.GabDetailNotKromkaWidth);
  WriteReal(node, "Ширина_детали_без_облицовки", s.GabDetailNotKromkaHeight);
  WriteReal(node, "Длина_готовой_детали", s.GabDetailWidth);
  WriteReal(node, "Ширина_готовой_детали", s.GabDetailHeight);
}

} // namespace

// The caller can hand the returned starter back later to restore the earlier state; an empty one
// restores the default library.
TPSEstimateStarter SetPSEstimateStarter(TPSEstimateStarter starter) {
  TPSEstimateStarter old = std::move(Starter());
  Starter() = std::move(starter);
  return old;
}

TPSExporter::~TPSExporter() = default;

// The first matching cast wins, so a derived class has to be tested before its base. Moving a line
// can change the exported name of objects that match more than one test.
std::string TPSExporter::ObjectTypeName(const TObject3D* obj) {
  if (!obj) return {};
  if (dynamic_cast<const TModel3D*>(obj)) return "Модель";
  if (dynamic_cast<const TModelLimits*>(obj)) return "Габаритная рамка";
  if (dynamic_cast<const TLayer3D*>(obj)) return "Слой";
  // A kit is an assembly here: it is told apart first.
  if (dynamic_cast<const TAsmKit*>(obj)) return "Комплект сборок";
  if (dynamic_cast<const TFurnAsm*>(obj)) return "Сборка";
  if (auto* block = dynamic_cast<const TFurnBlock*>(obj)) return block->IsFastener() ? "Составная фурнитура" : "Блок";
  if (dynamic_cast<const TFurnPanel*>(obj)) return "Панель";
  if (dynamic_cast<const TExtrusionBody*>(obj)) return "Профиль";
  if (dynamic_cast<const T2DRotationBody*>(obj)) return "Тело вращения";
  if (dynamic_cast<const T2DTrajectoryBody*>(obj)) return "Контур по траектории";
  if (dynamic_cast<const TCSGOperation*>(obj)) return "Операции с телами";
  if (auto* fastener = dynamic_cast<const TFastener*>(obj)) {
    std::vector<std::string> elements;
    return fastener->FillElements(elements) ? "Составная фурнитура" : "Фурнитура";
  }
  if (dynamic_cast<const TAuxLine3D*>(obj)) return "Вспомогательная линия";
  if (dynamic_cast<const TFastenerHole*>(obj)) return "Отверстие";
  if (dynamic_cast<const T3DObjectClone*>(obj)) return "Копия объекта";
  if (dynamic_cast<const TSphere3D*>(obj)) return "Сфера";
  if (dynamic_cast<const TPyramid3D*>(obj)) return "Пирамида";
  if (dynamic_cast<const TImportedMesh*>(obj)) return "Импортированный 3D объект";
  if (dynamic_cast<const TPlane3DObject*>(obj)) return "Вспомогательный элемент";
  if (dynamic_cast<const TLightSource*>(obj)) return "Источник света";
  return {};
}

// Without a child the source stays empty. WriteList then returns at once for the null model, and
// the product element holds just the article fields, with empty texts and the count.
void TPSExporter::ExportToFile(TCustomChild3D* child, THoleDrilling* drilling, const std::string& fileName) {
  TPSExportSource source;
  if (child) {
    source.Designer = child->DS();
    source.Model = child->Model();
    source.Article = child->Article();
  }
  ExportToFile(source, drilling, fileName);
}

void TPSExporter::ExportToFile(const TPSExportSource& source, THoleDrilling* drilling, const std::string& fileName) {
  FSource = source;
  FHoleDrilling = drilling;
  // A library that cannot be started ends the export before anything.
  FEstimate = Starter() ? Starter()() : std::make_unique<TLibraryEstimate>();
  // Runs on return and on any exception after this point: the data is freed first, then the
  // estimate object is released. It refers to the FEstimate field itself, so the exporter holds no
  // estimate once the call is over.
  struct TFree {
    std::unique_ptr<IPSEstimate>& Estimate;
    ~TFree() {
      if (Estimate) Estimate->FreeData();
      Estimate.reset();
    }
  } free{FEstimate};
  // The link is optional: with no drawings host, or a host without this interface, the export goes
  // on and SetOrvelMaker is not called.
  if (IMainFormDrawings* host = DrawingsHost(MainFormIntf()))
    if (TIntf<IOrvUnknown> link = host->QueryHostInterface(IID_IOrvelEstimateInterface)) FEstimate->SetOrvelMaker(link);

  TNativeXml doc("Проект");
  doc.SetXmlFormat(TXmlFormat::xfReadable);
  doc.SetWriteOnDefault(true);
  WriteProject(doc.Root());
  // A bare file name has no folder part, so nothing is created for it. As this comes after
  // WriteProject, an export that fails while building creates no folder either.
  if (const std::string folder = ExtractFilePath(fileName); !folder.empty()) ForceDirectories(folder);
  doc.SaveToFile(fileName);
}

void TPSExporter::WriteProject(TXmlNode root) {
  root.AttributeAdd("Наименование", FSource.Article ? FSource.Article->OrderName() : std::string());
  root.AttributeAdd("Номер", FSource.Article ? FSource.Article->OrderCode() : std::string());
  TXmlNode product = root.NodeNew("Изделие");
  // The list goes first and puts the model's own name and count into the product element;
  // WriteArticle then writes the same names with the article's values.
  WriteList(FSource.Model, product);
  WriteArticle(product);
}

void TPSExporter::WriteArticle(TXmlNode element) {
  const TFurnArticle* a = FSource.Article;
  element.WriteString("Наименование", a ? a->Name() : std::string());
  element.WriteString("Код", a ? a->Code() : std::string());
  element.WriteString("Заказ", a ? a->OrderName() : std::string());
  WriteInt(element, "Количество", ProductsInOrder());
}

// Fills the element in three passes over the same list: solid parts, then fasteners and
// assemblies, then nested containers. Only the model also gets its own type and operations from
// WriteObject at the end. The container's count is the number of products in the order.
void TPSExporter::WriteList(const T3DObjectList* list, TXmlNode element) {
  if (!list) return;
  element.WriteString("Наименование", list->Name());
  element.WriteString("ТипОбъекта", ObjectTypeName(list));
  WriteInt(element, "Количество", ProductsInOrder());
  TXmlNode items = element.NodeNew("СписокЭлементов");

  // Solid parts, those of one position merged; each with the holes drilled
  // into it. A part without a position joins an earlier one only when all
  // it exports (but its count) is the same, else it stands alone.
  {
    TDrawingObjects objects;
    objects.SetMergeWithoutPosition(false);
    objects.AddObjectList(list, false, false);
    objects.MakeObjsCopy();
    // Declared after the object list, so it is destroyed before it and the working copies go while
    // the list still exists, also when an exception leaves the block.
    struct TDrop {
      TDrawingObjects& Objects;
      ~TDrop() { Objects.DeleteObjsCopy(); }
    } drop{objects};
    std::set<TDrawingObj*> drilled;
    auto drill = [&](TDrawingObj& d) {
      // A part without a position is drilled once for the comparison and met again when it is
      // written. The set lets the second call pass without adding the same holes twice.
      if (!FHoleDrilling || !drilled.insert(&d).second) return;
      if (TBodyDrillInfo* info = FHoleDrilling->Bodies().FindBodyInfo(d.OriginalObj()))
        d.HoleList().AddList(info->Holes(), true);
    };
    TSpecifObjList parts;
    std::vector<std::unique_ptr<TSpecifObjList>> loose; // one list per part without a position
    std::map<std::string, TCustomSpecifObj*> looseByFields;
    std::vector<std::pair<TCustomSpecifObj*, TDrawingObj*>> written;
    std::set<const TCustomSpecifObj*> seen;
    for (const auto& d : objects) {
      if (!d->Obj()->ArtPos().empty()) {
        // Parts of one position come back as the same item. It is queued at its first appearance,
        // so the first part of the position supplies the holes and geometry for all of them.
        if (TCustomSpecifObj* item = parts.AddObject(d->Obj(), d->Count(), true); item && seen.insert(item).second)
          written.emplace_back(item, d.get());
        continue;
      }
      // A list of its own keeps AddObject from merging the part with another one; the comparison
      // below decides that instead.
      auto own = std::make_unique<TSpecifObjList>();
      TCustomSpecifObj* item = own->AddObject(d->Obj(), d->Count(), true);
      if (!item) continue;
      // The holes must be in place before the trial write, as they are part of the text compared:
      // two equal boards with different holes have to stay apart.
      drill(*d);
      TNativeXml fields;
      WriteObject(*d, 1, item, fields.Root(), false);
      // The count must not take part in the comparison. Only the count directly under the root
      // goes; those of grooves and face coverings stay and still tell parts apart.
      fields.Root().NodeByName("Количество").Delete();
      // WriteObject does not write the item's own material, and the trial run leaves the
      // estimate's figures blank, so the material is put in front of the key. Otherwise boards of
      // equal size in different materials would merge.
      const std::string key = item->Material() + '\n' + fields.WriteToString();
      if (const auto same = looseByFields.find(key); same != looseByFields.end()) {
        // The count has to move over before the loop goes on, because this part's own list, and
        // the item in it, is destroyed there. With 2 pieces already held and 3 in the new item,
        // the first item ends at 5.
        same->second->SetCount(SpecifCheckedAdd(same->second->Count(), item->Count()));
        continue;
      }
      looseByFields.emplace(key, item);
      written.emplace_back(item, d.get());
      // Keeps the item alive: the queue and the key map hold plain pointers into this list. Moving
      // the owner does not move the item.
      loose.push_back(std::move(own));
    }
    // Written only after the full scan, since a later part can still raise the count of an item
    // queued earlier. The order is that of first appearance.
    for (const auto& [item, d] : written) {
      drill(*d);
      WriteObject(*d, item->Count(), item, items.NodeNew("Объект"));
    }
  }

  // Fasteners for the estimate, assemblies and kits.
  bool byPosition = false, asm_ = false, kit = false;
  for (int32_t i = 0; i < list->Count(); ++i) {
    const TObject3D* obj = list->Objects(i);
    if (obj->ArtPos().empty()) continue;
    byPosition = byPosition || dynamic_cast<const TFastener*>(obj);
    if (dynamic_cast<const TAsmKit*>(obj))
      kit = true;
    else if (dynamic_cast<const TFurnAsm*>(obj))
      asm_ = asm_ || !dynamic_cast<const TAsmKit*>(list);
  }
  // One fastener, assembly or kit with a position is enough to switch the whole list to merging by
  // position; the flag goes to each AddObject call below.
  byPosition = byPosition || asm_ || kit;
  const bool insideAssembly = dynamic_cast<const TFurnAsm*>(list) != nullptr;
  {
    std::vector<std::unique_ptr<TDrawingObj>> drawn;
    TSpecifObjList others;
    std::map<const TCustomSpecifObj*, TDrawingObj*> first;
    for (int32_t i = 0; i < list->Count(); ++i) {
      TObject3D* obj = list->Objects(i);
      auto* fastener = dynamic_cast<TFastener*>(obj);
      // Inside an assembly, nested assemblies are passed over here, while its fasteners marked for
      // the estimate are still taken.
      const bool take = (fastener && fastener->ForEstimate()) || (!insideAssembly && dynamic_cast<TFurnAsm*>(obj));
      if (!take) continue;
      drawn.push_back(std::make_unique<TDrawingObj>(obj));
      // A kit of hardware adds its elements instead of itself.
      const int32_t before = others.Count();
      if (TCustomSpecifObj* item = others.AddObject(obj, 1, byPosition)) first.emplace(item, drawn.back().get());
      // Ties every item this call added to its source object. If the list held 4 items and the kit
      // adds 3, items 4 to 6 all point to this kit. An item already known keeps its first source,
      // as emplace does not replace.
      for (int32_t k = before; k < others.Count(); ++k)
        first.emplace(&others.Items(k), drawn.back().get());
    }
    for (int32_t i = 0; i < others.Count(); ++i) {
      const TCustomSpecifObj& item = others.Items(i);
      auto at = first.find(&item);
      if (at == first.end()) continue;
      WriteObject(*at->second, item.Count(), &item, items.NodeNew("Объект"));
    }
  }

  // Layers and blocks, and the hardware lying directly in the model.
  const bool isModel = dynamic_cast<const TModel3D*>(list) != nullptr;
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    if (auto* layer = dynamic_cast<TLayer3D*>(obj)) {
      WriteList(layer, items.NodeNew("Слой"));
    } else if (auto* block = dynamic_cast<TFurnBlock*>(obj)) {
      WriteList(block, items.NodeNew(block->IsFastener() ? "Сборка" : "Блок"));
    } else if (auto* fastener = dynamic_cast<TFastener*>(obj); fastener && isModel) {
      // The block exists only for this call: WriteList expects a container, so the elements of the
      // hardware are set up as fasteners in one. It is destroyed as soon as its element has been
      // written.
      std::unique_ptr<TFurnBlock> temp = TFurnBlock::Create(FSource.Designer);
      temp->SetName(ExtractMaterialName(fastener->Name()));
      temp->SetDatumMode(fastener->DatumMode());
      std::vector<std::string> elements;
      fastener->FillElements(elements);
      for (const std::string& e : elements) {
        TFastener* part = TFastener::CreateOwned(temp.get());
        part->SetName(ExtractMaterialName(e));
      }
      WriteList(temp.get(), items.NodeNew("Сборка"));
    }
  }

  if (isModel) {
    TDrawingObj model(const_cast<T3DObjectList*>(list));
    // With no specification item, WriteObject adds only the type and the operations, into the
    // product element that already holds the list.
    WriteObject(model, 1, nullptr, element);
  }
}

// Joins two sources: s gives names, sizes and bands, the estimate's reply in x gives materials and
// operations. The count argument goes to the estimate and to the panel's temporary specification,
// while the written count comes from s. A null s leaves out the specification part.
void TPSExporter::WriteObject(TDrawingObj& d, int32_t count, const TCustomSpecifObj* s, TXmlNode element,
                              bool askEstimate) {
  // The model's object, not the working copy of the drawing.
  TObject3D* obj = d.OriginalObj();
  element.WriteString("ТипОбъекта", ObjectTypeName(obj));
  const bool group = IsGroup(obj);
  TPSDataExchange x;
  if (askEstimate) AskEstimate(d, count, x);
  auto* panel = dynamic_cast<TFurnPanel*>(obj);

  if (s) {
    element.WriteString("Наименование", s->Name());
    if (auto* sized = dynamic_cast<const TSpecifObject3D*>(s)) {
      WriteSizes(element, *sized);
      if (panel) {
        // The board plus its coverings on both faces: 16 with two sheets of 0.8 gives 17.6.
        double total = sized->Thickness;
        if (panel->Plastics())
          for (const TFurnPlastic* p : *panel->Plastics())
            total += p->Thickness();
        WriteReal(element, "ОбщаяТолщина", total);
      }
      if (!group) {
        // Despite the flag's name this covers any sized item that is not a group, so its main
        // material is saved with a thickness. It is set after the reply was read and before the
        // material is saved.
        x.Material().isPanel = true;
        x.Material().Thickness = sized->Thickness;
      }
    }
    // Pieces for the whole order: 3 products with 4 such parts each give 12. The first factor is
    // widened so that the product is formed in 64 bits.
    WriteInt(element, "Количество", int64_t(ProductsInOrder()) * s->Count());
    element.WriteString("Позиция", TDrawingCalc::FormatArtPos(s->Position()));
    if (auto* p = dynamic_cast<const TSpecifCustomPanel*>(s)) {
      WriteOrientation(element, int32_t(p->TextureOrientation));
      const std::pair<const char*, const TSpecifButtList*> lists[] = {{"СписокКромок1", &p->ButtsLeft},
                                                                      {"СписокКромок2", &p->ButtsRight},
                                                                      {"СписокКромок3", &p->ButtsBottom},
                                                                      {"СписокКромок4", &p->ButtsTop},
                                                                      {"СписокКромокСМЧертеж", &p->ButtsOther}};
      const double z = panel ? panel->Thickness() : 0;
      for (const auto& [name, bands] : lists) {
        // Created before the bands are counted, so each of the five lists is present even when it
        // is empty.
        TXmlNode list = element.NodeNew(name);
        for (int32_t k = 0; k < bands->Count(); ++k) {
          const TSpecifButt& b = bands->GetItem(k);
          TXmlNode band = list.NodeNew("Кромка");
          band.WriteString("Наименование", ExtractMaterialName(b.Material()));
          band.WriteString("Код", ExtractMaterialArticle(b.Material()));
          // The overhang is added at both ends: an edge of 600 with an overhang of 20 needs 640 of
          // band.
          WriteReal(band, "Длина", b.Length + 2 * b.Overhung());
          // A nonzero type takes the panel's thickness as the band width (0 if the object is not a
          // panel), type 0 its own width. A width of -1, within 0.001, is written as 0.
          double width = b.ButtType() != 0 ? z : b.Width();
          if (std::fabs(width + 1) < 0.001) width = 0;
          WriteReal(band, "Ширина", width);
          WriteReal(band, "Толщина", b.Thickness());
        }
      }
    }
  }

  if (panel) {
    TXmlNode holes = element.NodeNew("Отверстия");
    // A part without a position passes here twice with the same d, so the holes in d.HoleList()
    // must keep their coordinates; the transform is run on a second list.
    TDrillHoleList moved(true);
    moved.AddList(d.HoleList(), true);
    TransformHolesToPanel(moved, *panel);
    // Positions are measured from the lower corner of the contour's bounds: with a minimum x of
    // -300, a hole at -250 is written as 50. Without a contour the offset is 0, and z is never
    // shifted.
    double minX = 0, minY = 0;
    if (const T2DElemList* contour = panel->Contour()) {
      T2DPoint mn, mx;
      contour->Gabarits(mn, mx);
      minX = mn.x;
      minY = mn.y;
    }
    for (const TDrilledHole* h : moved) {
      TXmlNode hole = holes.NodeNew("Отверстие");
      WriteReal(hole, "ПозицияX", h->Position().x - minX);
      WriteReal(hole, "ПозицияY", h->Position().y - minY);
      WriteReal(hole, "ПозицияZ", h->Position().z);
      WriteReal(hole, "Диаметр", h->Diameter());
      // Only a blind hole has a depth element; every other mode is written as a through hole.
      if (h->DrillMode() == hdmBlind) {
        hole.WriteString("Тип", TranslateStr("Глухое"));
        WriteReal(hole, "Глубина", h->Depth());
      } else {
        hole.WriteString("Тип", TranslateStr("Сквозное"));
      }
      WriteReal(hole, "НаправлениеX", h->Direction().x);
      WriteReal(hole, "НаправлениеY", h->Direction().y);
      WriteReal(hole, "НаправлениеZ", h->Direction().z);
    }
  }

  if (!group) x.Material().SaveTo(element.NodeNew("ОсновнойМатериал"));

  if (panel) {
    // Grooves counted by name and sign.
    std::map<std::string, int32_t> grooves;
    if (panel->Cuts())
      for (int32_t k = 0; k < panel->Cuts()->Count(); ++k) {
        const TFurnCut* cut = panel->Cuts()->Cuts(k);
        ++grooves[MakeMaterialName(cut->Name(), cut->Sign())];
      }
    TXmlNode list = element.NodeNew("СписокПазов");
    for (const auto& [key, n] : grooves) {
      TXmlNode groove = list.NodeNew("Паз");
      groove.WriteString("Название", ExtractMaterialName(key));
      groove.WriteString("Обозначение", ExtractMaterialArticle(key));
      WriteInt(groove, "Количество", n);
    }

    // Face coverings per face, equal ones counted together.
    TSpecifObjList items;
    // A temporary specification of the panel supplies the covering items with their computed
    // sizes, which the panel's own covering objects are matched against. A covering without a
    // match there is left out.
    items.AddObject(panel, count, false);
    TSpecifObjList faces[2];
    if (panel->Plastics())
      for (const TFurnPlastic* p : *panel->Plastics()) {
        TSpecifObjList& face = faces[p->Side() == fpfFront ? 0 : 1];
        if (TSpecifPlstic* same = face.FindPlastic(*p)) {
          same->IncCount();
          continue;
        }
        const TSpecifPlstic* model = items.FindPlastic(*p);
        if (!model) continue;
        // The temporary list keeps its item, so the face gets a copy. Its count restarts at 1 and
        // grows per equal sheet on this face of one panel: two equal sheets in front and one
        // behind give 2 and 1, whatever the number of panels.
        auto copy = std::make_unique<TSpecifPlstic>();
        copy->Assign(*model);
        copy->SetCount(1);
        face.Add(std::move(copy));
      }
    for (int k = 0; k < 2; ++k) {
      TXmlNode list = element.NodeNew(k == 0 ? "ОблицовкаПласти1" : "ОблицовкаПласти2");
      for (int32_t i = 0; i < faces[k].Count(); ++i) {
        const auto& p = static_cast<const TSpecifPlstic&>(faces[k].Items(i));
        TXmlNode face = list.NodeNew("Пласть");
        face.WriteString("Наименование", ExtractMaterialName(p.Material()));
        face.WriteString("Код", ExtractMaterialArticle(p.Material()));
        WriteSizes(face, p);
        WriteOrientation(face, int32_t(p.TextureOrientation));
        WriteReal(face, "Толщина", p.Thickness);
        WriteInt(face, "Количество", p.Count());
      }
    }
  }

  x.Opers().SaveTo(element.NodeFindOrCreate("СписокОпераций"));
  if (!group) x.Materials().SaveTo(element.NodeNew("СопутствующиеМатериалы"));
}

void TPSExporter::AskEstimate(const TDrawingObj& d, int32_t count, TPSDataExchange& x) {
  TMemoryStream stream;
  WriteModelInfo(d, count, stream);
  // Writing leaves the position at the end of the stream; the estimate has to read from the start.
  stream.SetPosition(0);
  const std::u16string text =
      IsGroup(d.OriginalObj()) ? FEstimate->GetPartnerSoftDataOper(stream) : FEstimate->GetPartnerSoftData(stream);
  // An empty reply leaves x at its defaults, so the sections are still written with empty texts
  // and zeros. A malformed one raises an error that ends the export before the file is saved.
  x.LoadFromWideString(text);
}

// Packs the object for the estimate: a header naming the objects and their counts, then the
// geometry. A group lists each child under its own entry, counted once per product.
void TPSExporter::WriteModelInfo(const TDrawingObj& d, int32_t count, TStream& stream) {
  TXBS3DFile doc(FSource.Designer);
  doc.SetCompress(true);
  doc.SetName("ObjectList");
  TXBSNode* info = doc.FindOrCreate("ModelInfo");
  if (FSource.Article) info->FindOrCreate("FurnInfoName")->SetAsString(FSource.Article->NameWithCode());
  TObject3D* obj = d.OriginalObj();
  if (IsGroup(obj)) {
    auto* list = static_cast<T3DObjectList*>(obj);
    for (int32_t i = 0; i < list->Count(); ++i) {
      const TObject3D* child = list->Objects(i);
      TXBSNode* o = info->NodeNew("ObjectInfo");
      o->FindOrCreate("ObjectFullName")->SetAsString(TDrawingCalc::FormatSpecifName(child->ArtPos(), child->Name()));
      o->FindOrCreate("ObjectUID")->SetAsInteger(child->UID());
      o->FindOrCreate("PositionCount")->SetAsInteger(ProductsInOrder());
    }
    if (dynamic_cast<TModel3D*>(obj))
      doc.SaveList(list, doc.ModelNode());
    else
      doc.SaveListGCS(list->ObjList(), doc.ModelNode());
  } else {
    TXBSNode* o = info->NodeNew("ObjectInfo");
    o->FindOrCreate("ObjectFullName")->SetAsString(TDrawingCalc::FormatDrawingName(d.Position(), obj->Name()));
    o->FindOrCreate("ObjectUID")->SetAsInteger(obj->UID());
    // Unlike a group's children, a single object carries its merged count: 4 equal parts in an
    // order of 3 products are announced as 12.
    o->FindOrCreate("PositionCount")->SetAsInteger(ProductsInOrder() * count);
    // The holes are those already gathered in d, so a solid part must have been drilled before
    // WriteObject is called.
    d.HoleList().SaveToXBS(o->FindOrCreate("DrilledHoleList"));
    TList3D one;
    one.Add(obj);
    doc.SaveListGCS(one, doc.ModelNode());
  }
  doc.SaveToStream(stream);
}

} // namespace orv
