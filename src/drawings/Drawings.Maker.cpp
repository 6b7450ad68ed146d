/*
 * Turns the drawn objects and the model into specification tables and sends each table to the
 * outputs the active settings choose. MakeSpecifications drives a run: it resets the run state,
 * makes the material tables, then the assembly and fastener tables, and finally runs the GOST
 * dialog on the file those tables built up. One table object is refilled for each output, so the
 * sheet gets its own copy before the file writers run. The steps share the current sheet, the set
 * of paths already written, the flag that a table was already written under the common name, and
 * the spreadsheet writer. Their order therefore decides which sheet and file a table lands in.
 */
#include "drawings/Drawings.Maker.h"

#include <algorithm>

#include "base/LibManager.h"
#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/Drawings.Specific.PartnerSoft.h"
#include "drawings/Drawings.Specifications.Files.h"
#include "drawings/Drawings.Specifications.Xls.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "drawings/core/Drawings.SpecificClasses.h"
#include "furniture/Fasteners.h"
#include "furniture/FurnBlocks.h"
#include "platform/Exceptions.h"
#include "view3d/ImportedMesh.h"

namespace orv {

namespace {

TCrDrawingParSpecif& Specif() {
  return DrawingsParams()->ActiveSet()->Specif();
}

// The order count with a floor of one, so an unset count does not zero the quantities: 0 gives 1,
// 3 gives 3.
int32_t ProductsInOrder() {
  return std::max<int32_t>(DrawingsParams()->CountInZakaz, 1);
}

// A list that shows the items of other lists (it frees none of them).
void Show(TSpecifObjList& view, TCustomSpecifObj& item) {
  view.Add(std::unique_ptr<TCustomSpecifObj>(&item));
}

bool IsAssembly(const TObject3D* obj) {
  return dynamic_cast<const TFurnAsm*>(obj) != nullptr; // kits too
}

// The objects of the model outside assemblies and kits, in model order.
void Collect(const T3DObjectList* list, const std::function<void(TObject3D*)>& take) {
  if (!list) return;
  for (int32_t i = 0; i < list->Count(); ++i) {
    TObject3D* obj = list->Objects(i);
    take(obj);
    if (IsAssembly(obj)) continue;
    if (auto* group = dynamic_cast<const T3DObjectList*>(obj)) Collect(group, take);
  }
}

} // namespace

TDrawingMakerSpecif::TDrawingMakerSpecif(TSpecifRunContext& context) : FContext(context) {}

TDrawingMakerSpecif::~TDrawingMakerSpecif() = default;

std::string TDrawingMakerSpecif::SpecName(const std::string& text) {
  return TDrawingCalc::FormatSpecifName("000", text);
}

bool TDrawingMakerSpecif::Chosen(TSpecifFileFormat format) const {
  return Specif().FileFormats.Contains(format);
}

bool TDrawingMakerSpecif::ProjectMode() const {
  return DrawingsParams()->Mode() == dmSpecifProject;
}

bool TDrawingMakerSpecif::ManyFile() const {
  return Specif().ManyFile;
}

bool TDrawingMakerSpecif::ModelBlocks() const {
  return Specif().ModelBlocks();
}

// Without global parameters this is an empty string, and the paths built from it become relative
// to the current directory.
std::string TDrawingMakerSpecif::Folder() const {
  TOvParams* params = OvParams();
  return params ? params->Paths().TXT.Path() : std::string();
}

// The first call for a path in a run returns false, so the file is started anew; later calls
// return true. Asking also records the path, so call it once per actual write and not as a mere
// query.
bool TDrawingMakerSpecif::Appending(const std::string& path) {
  return !FWritten.insert(path).second;
}

void TDrawingMakerSpecif::MakeSpecifications(const TDrawingObjects& objects) {
  if (FContext.Progress) FContext.Progress(0, TranslateStr("Создание спецификаций..."));
  // State left by an earlier run is dropped here. A stale FWritten would append to old files, and
  // a stale FCurItem would put new tables on an old sheet.
  FCurItem = nullptr;
  FCurSheet.Reset();
  FTextAppend = false;
  FGostPath.clear();
  FWritten.clear();
  // Releases the spreadsheet writer on every way out of the step, including an exception from a
  // table, so the next run creates a fresh one.
  struct TFreeWriter {
    std::unique_ptr<TSaveToXLS>& Xls;
    ~TFreeWriter() { Xls.reset(); }
  } freeWriter{FXls};

  TCrDrawingParSpecif& specif = Specif();
  if (TSheetList* maker = FContext.SheetMaker) {
    if (TDrawingObj* obj = maker->DrawingObj) {
      obj->SetChild3D(FContext.ModelWindow);
      obj->SetDrawingObjType(dotSpecific);
    }
    maker->SetTablesInBlocks(specif.TablesInBlocks);
  }
  if (FContext.ButtsSpecif) FContext.ButtsSpecif->UnCheckAllButts();
  SetSpecifPlasticRotate(specif.PlasticAutoRotate);

  if (objects.Count() > 0 && FContext.Materials && FContext.Materials->MaterialList().SpecificCount() > 0)
    MaterialTables(objects);
  // Must follow the material tables: they set FTextAppend, which makes the assembly tables join
  // the common file name, and they may already have created the shared sheet.
  AssemblyTables();
  // Runs after all the tables, because the dialog opens the .spc file that they append to one by
  // one.
  MakeGostSheets(FGostPath);

  // The shared sheet can be drawn and output only now that it holds all its tables. With ManyFile
  // each sheet was already output in AddTableToSheet; in project and block modes the sheet is left
  // undrawn here and can be fetched through CurItem.
  if (!ProjectMode() && !ModelBlocks() && !ManyFile() && Chosen(ffLDW) && FCurItem) {
    const std::string name = SpecName(TranslateStr("Спецификации"));
    FCurItem->DrawAction();
    if (FContext.Library)
      FCurItem->SaveToLibrary(*FContext.Library, name);
    else
      FCurItem->CreateWindow(name);
  }
  if (FContext.Progress) FContext.Progress(100, std::string());
}

std::unique_ptr<TSpecificTable> TDrawingMakerSpecif::NewTable(const std::string& caption,
                                                              TTypeSpecificTable type) const {
  auto table = std::make_unique<TSpecificTable>(0, 0);
  const TDrawingRunArticle& article = DrawingRunArticle();
  table->AddCaptionLine(caption);
  table->AddHeaderLine(TranslateStr("Заказ"), article.OrderName);
  table->AddHeaderLine(TranslateStr("Изделие"), article.Name);
  table->Name = article.Name;
  table->TypeSpecificTable = type;
  return table;
}

void TDrawingMakerSpecif::MaterialTables(const TDrawingObjects& objects) {
  const std::string common = SpecName(TranslateStr("Спецификации"));
  // Creates the shared sheet ahead of the first table, so that AddTableToSheet finds FCurItem set
  // and adds to it instead of opening another.
  if (!ManyFile() && Chosen(ffLDW) && FContext.SheetMaker) {
    FCurItem = FContext.SheetMaker->AddSheet(common, true);
    // The interface is taken from the last index, so it matches FCurItem only as long as AddSheet
    // appends at the end.
    FCurSheet = TIntf<ISpecificSheet>(FContext.SheetMaker->GetItem(FContext.SheetMaker->ItemsCount() - 1));
  }
  // Owns the items that the views below borrow, so it has to stay alive until the last table is
  // written.
  TSpecifObjList all;
  for (const auto& obj : objects)
    all.AddObject(obj->Obj(), obj->Count(), true);
  all.CountInZakaz(ProductsInOrder());

  const TMaterials& materials = FContext.Materials->MaterialList();
  // Adds to the view the items of one material, matched by name. An empty kinds list accepts every
  // item type. The walk goes from last to first, so the view is in reverse order until SortList is
  // called.
  auto itemsOf = [&](const TDrawingMaterial& m, const std::vector<TSpecifObjType>& kinds, TSpecifObjList& view) {
    for (int32_t i = all.Count() - 1; i >= 0; --i) {
      TCustomSpecifObj& item = all.Items(i);
      if (item.Material() != m.Name) continue;
      if (!kinds.empty() && std::find(kinds.begin(), kinds.end(), item.ObjType()) == kinds.end()) continue;
      Show(view, item);
    }
  };
  // One table for panels and profiles and one for edge bands, each gathered across all materials
  // marked for the specification. An empty view needs no check here, since MakeMaterialTable makes
  // no table from it.
  if (Specif().isTableWithoutSplitMaterial) {
    const std::pair<std::vector<TSpecifObjType>, std::pair<const char*, TTypeSpecificTable>> kinds[] = {
        {{otPanel, otObject3D, otPlastic}, {"панели и профили", tstPanel}},
        {{otKromka}, {"листовые облицовки", tstKromka}}};
    for (const auto& [types, named] : kinds) {
      TSpecifObjList view(false);
      for (const auto& m : materials)
        if (m->Specific) itemsOf(*m, types, view);
      view.SortList(Specif().SortType);
      MakeMaterialTable(TranslateStr(named.first), std::string(), named.second, view);
    }
    return;
  }
  for (const auto& m : materials) {
    if (!m->Specific) continue;
    TSpecifObjList view(false);
    itemsOf(*m, {}, view);
    // Needed before the Items(0) call below, which picks the table type from the first item after
    // sorting.
    if (view.Count() == 0) continue;
    view.SortList(Specif().SortType);
    MakeMaterialTable(std::string(), m->Name, view.Items(0).ObjType() == otKromka ? tstKromka : tstPanel, view);
  }
}

// Makes up to two tables from one list: pass 0 for parts, pass 1 for edge bands. Callers give
// either a table name or a material, and the other one is empty; the caption is built from
// whichever is set.
void TDrawingMakerSpecif::MakeMaterialTable(const std::string& tableName, const std::string& material,
                                            TTypeSpecificTable type, TSpecifObjList& list) {
  const std::string prefix = TranslateStr("Спецификация на");
  for (int32_t pass = 0; pass < 2; ++pass) {
    bool any = false;
    // Looks for one item that belongs to this pass. A list with a panel and a band gives two
    // tables; a list of bands alone skips pass 0 and gives one.
    for (int32_t i = 0; i < list.Count() && !any; ++i)
      any = (list.Items(i).ObjType() == otKromka) == (pass == 1);
    if (!any) continue;
    std::string fileName = SpecName(TranslateStr("Спецификации"));
    if (ManyFile())
      fileName = SpecName(Specif().isTableWithoutSplitMaterial
                              ? TranslateStr("Спецификации на панели и профили")
                              : TranslateStr("Спецификации на") + " " + ExtractMaterialName(material));
    const std::string caption = tableName.empty() ? prefix + " " + ExtractMaterialName(material)
                                                  : orv::Format("%s %s", prefix.c_str(), tableName.c_str());
    std::unique_ptr<TSpecificTable> table = NewTable(caption, type);
    const TSpecifTableKind kind = pass == 1 ? stkButts : stkParts;
    // The whole list goes along in both passes, and the kind tells the fill routines which table
    // is meant. The sheet comes first, as WriteTable refills the same table for the file formats.
    AddTableToSheet(kind, fileName, *table, list);
    WriteTable(kind, fileName, *table, list);
  }
}

// Sends one material table to the file outputs. Project mode writes nothing, and block mode leaves
// only the GOST file, skipping text, spreadsheet and dBase.
void TDrawingMakerSpecif::WriteTable(TSpecifTableKind kind, const std::string& fileName, TSpecificTable& table,
                                     TSpecifObjList& list) {
  if (ProjectMode()) return;
  if (!ModelBlocks()) {
    WriteSpecTxt(kind, fileName, table, list);
    WriteSpecXls(kind, table, list);
    WriteSpecDbf(kind, fileName, table, list);
  }
  if (Chosen(ffGOST)) {
    // One engineering file for the run.
    FGostPath = Folder() + SpecName(TranslateStr("Спецификации")) + ".spc";
    WriteSpecGost(kind, table, list);
  }
  // Tells MakeAssemblyTable that the common file name is in use. With ManyFile it stays false, so
  // each assembly table keeps its own name.
  if (!ManyFile()) FTextAppend = true;
}

// Fills the table even when there is no sheet maker, then places a copy on a sheet. The name is
// used only when a sheet is created here; a table joining an existing sheet ignores it.
void TDrawingMakerSpecif::AddTableToSheet(TSpecifTableKind kind, const std::string& name, TSpecificTable& table,
                                          TSpecifObjList& list) {
  TCrDrawingParSpecif& specif = Specif();
  TOutInfoFormat* format = nullptr;
  switch (kind) {
  case stkParts:
    TTableSpecifExport::FillTable(table, list, ffLDW, specif.OutInfoFormatPanel, false);
    format = &specif.OutInfoFormatPanel;
    break;
  case stkButts:
    TTableSpecifExport::FillTableButts(table, list);
    format = &specif.OutInfoFormatSpecifButts;
    break;
  case stkAssembly:
    TTableSpecifExport::FillTableAssembly(table, list);
    format = &specif.OutInfoFormatAssembly;
    break;
  }
  TSheetList* maker = FContext.SheetMaker;
  if (!maker) return;
  // Block mode overrides ManyFile: its tables gather on the current sheet instead of getting one
  // each.
  const bool own = ManyFile() && !ModelBlocks();
  if (own || !FCurItem) {
    FCurItem = maker->AddSheet(name, true);
    FCurSheet = maker->GetItem(maker->ItemsCount() - 1);
  }
  TSpecificTable* copy = FCurItem->AddTable();
  // The caller's table is about to be refilled for other formats, so the sheet must hold its own
  // contents.
  copy->Assign(table);
  copy->SetColumnAdapter(format);
  FCurItem->TablesOffset = 20;
  if (own && Chosen(ffLDW)) {
    FCurItem->DrawAction();
    if (FContext.Library)
      FCurItem->SaveToLibrary(*FContext.Library, name);
    else
      FCurItem->CreateWindow(name);
  }
}

void TDrawingMakerSpecif::WriteSpecTxt(TSpecifTableKind kind, const std::string& name, TSpecificTable& table,
                                       TSpecifObjList& list) {
  if (!Chosen(ffTXT)) return;
  TCrDrawingParSpecif& specif = Specif();
  switch (kind) {
  case stkParts: TTableSpecifExport::FillTable(table, list, ffTXT, specif.OutInfoFormatPanel, false); break;
  case stkButts: TTableSpecifExport::FillTableButts(table, list); break;
  case stkAssembly: TTableSpecifExport::FillTableAssembly(table, list); break;
  }
  const std::string path = Folder() + name + ".txt";
  TTableSpecifExport::SaveToTXT(table, path, Appending(path), std::string());
}

void TDrawingMakerSpecif::WriteSpecXls(TSpecifTableKind kind, TSpecificTable& table, TSpecifObjList& list) {
  if (!Chosen(ffXLS)) return;
  TCrDrawingParSpecif& specif = Specif();
  TOutInfoFormat* format = nullptr;
  switch (kind) {
  case stkParts:
    TTableSpecifExport::FillTable(table, list, ffXLS, specif.OutInfoFormatPanel, false);
    format = &specif.OutInfoFormatPanel;
    break;
  case stkButts:
    TTableSpecifExport::FillTableButts(table, list);
    format = &specif.OutInfoFormatSpecifButts;
    break;
  case stkAssembly:
    TTableSpecifExport::FillTableAssembly(table, list);
    format = &specif.OutInfoFormatAssembly;
    break;
  }
  // Created by the first table that needs it and reused afterwards, which puts all tables of the
  // run into one spreadsheet.
  if (!FXls) FXls = std::make_unique<TSaveToXLS>(SpecName(TranslateStr("Спецификации")));
  FXls->Save(table, true, format);
}

// Assembly tables have their own fill and save routines. Edge bands go through FillTable with its
// last argument true, not through FillTableButts as in the text and spreadsheet outputs.
void TDrawingMakerSpecif::WriteSpecDbf(TSpecifTableKind kind, const std::string& name, TSpecificTable& table,
                                       TSpecifObjList& list) {
  if (!Chosen(ffDBF)) return;
  const std::string path = Folder() + name + ".dbf";
  if (kind == stkAssembly) {
    TTableSpecifExport::FillTableAssembly(table, list);
    TTableSpecifExport::SaveToDBFAssembly(table, path, Appending(path));
    return;
  }
  TTableSpecifExport::FillTable(table, list, ffDBF, Specif().OutInfoFormatPanel, kind == stkButts);
  TTableSpecifExport::SaveToDBF(table, path, Appending(path));
}

// Expects FGostPath to be set by the caller and does not check the chosen formats itself. Assembly
// tables are filled with the same flag as parts.
void TDrawingMakerSpecif::WriteSpecGost(TSpecifTableKind kind, TSpecificTable& table, TSpecifObjList& list) {
  TTableSpecifExport::FillTable(table, list, ffGOST, Specif().OutInfoFormatGOST, kind == stkButts);
  TTableSpecifExport::SaveToSPC(table, FGostPath, Appending(FGostPath));
}

// The combined table takes precedence: with ForAsmFast set, the two separate settings are not
// looked at. Otherwise ForAssembly and ForFastener are independent and can give two tables.
void TDrawingMakerSpecif::AssemblyTables() {
  TCrDrawingParSpecif& specif = Specif();
  struct TLists {
    TSpecifObjList Positioned, Other;
    // Objects with a position text are kept apart from those without, so that MakeAssemblyTable
    // can sort the two groups by different keys.
    void Add(TObject3D* obj) {
      if (!obj->ArtPos().empty())
        Positioned.AddObject(obj, 1, true);
      else
        Other.AddObject(obj, 1, false);
    }
  };
  // A fastener is listed only when it is marked for the estimate.
  auto fastener = [](TObject3D* obj) {
    auto* f = dynamic_cast<TFastener*>(obj);
    return f && f->ForEstimate();
  };
  auto mesh = [](TObject3D* obj) { return dynamic_cast<TImportedMesh*>(obj) != nullptr; };
  const T3DObjectList* model = FContext.Model;
  if (specif.ForAsmFast) {
    TLists lists;
    // Three separate walks add fasteners first, then assemblies, then imported meshes; a single
    // walk would mix them in model order.
    Collect(model, [&](TObject3D* o) {
      if (fastener(o)) lists.Add(o);
    });
    Collect(model, [&](TObject3D* o) {
      if (IsAssembly(o)) lists.Add(o);
    });
    Collect(model, [&](TObject3D* o) {
      if (mesh(o)) lists.Add(o);
    });
    MakeAssemblyTable(TranslateStr("Спецификации на крепеж, фурнитуру, сборки"),
                      TranslateStr("Спецификация на крепеж, фурнитуру, сборки"), lists.Positioned, lists.Other);
    return;
  }
  if (specif.ForAssembly) {
    TLists lists;
    Collect(model, [&](TObject3D* o) {
      if (IsAssembly(o) || mesh(o)) lists.Add(o);
    });
    MakeAssemblyTable(TranslateStr("Спецификации на сборки"), TranslateStr("Спецификация на сборки"), lists.Positioned,
                      lists.Other);
  }
  if (specif.ForFastener) {
    TLists lists;
    Collect(model, [&](TObject3D* o) {
      if (fastener(o)) lists.Add(o);
    });
    MakeAssemblyTable(TranslateStr("Спецификации на крепеж"), TranslateStr("Спецификация на крепеж"), lists.Positioned,
                      lists.Other);
  }
}

void TDrawingMakerSpecif::MakeAssemblyTable(const std::string& ownName, const std::string& caption,
                                            TSpecifObjList& positioned, TSpecifObjList& other) {
  const TSpecifSortType sort = Specif().SortAssemblyType;
  // Sorting by position applies to the two lists separately, and they are then joined with the
  // positioned items first. Positions 2 and 1 with unpositioned B and A come out as 1, 2, A, B.
  // Any other sort is applied to the joined view instead.
  if (sort == sstPosit) {
    positioned.SortList(sstPosit);
    other.SortList(sstName);
  }
  TSpecifObjList view(false);
  for (TSpecifObjList* list : {&positioned, &other})
    for (int32_t i = 0; i < list->Count(); ++i)
      Show(view, list->Items(i));
  if (sort != sstPosit) view.SortList(sort);
  view.CountInZakaz(ProductsInOrder());
  if (view.Count() == 0) return;
  // The common name is used once an earlier table has set FTextAppend. With no material table and
  // ManyFile off, the first assembly table goes under its own name and a following fastener table
  // under the common one.
  const std::string fileName = FTextAppend ? SpecName(TranslateStr("Спецификации")) : SpecName(ownName);
  std::unique_ptr<TSpecificTable> table = NewTable(caption, tstAssembly);
  AddTableToSheet(stkAssembly, fileName, *table, view);
  if (ProjectMode()) return;
  if (!ModelBlocks()) {
    WriteSpecTxt(stkAssembly, fileName, *table, view);
    WriteSpecXls(stkAssembly, *table, view);
    // In a dBase file of its own: its fields are not those of the parts.
    WriteSpecDbf(stkAssembly, SpecName(ownName), *table, view);
  }
  if (Chosen(ffGOST)) {
    FGostPath = Folder() + SpecName(TranslateStr("Спецификации")) + ".spc";
    WriteSpecGost(stkAssembly, *table, view);
  }
  if (!ManyFile()) FTextAppend = true;
}

void TDrawingMakerSpecif::ExportPartnerXml(THoleDrilling* drilling) {
  if (!Chosen(ffXML)) return;
  TPSExporter().ExportToFile(FContext.ModelWindow, drilling,
                             Folder() + SpecName(TranslateStr("Спецификации")) + ".xml");
}

void TDrawingMakerSpecif::ExportPartnerXml(const TPSExportSource& source, THoleDrilling* drilling) {
  if (!Chosen(ffXML)) return;
  TPSExporter().ExportToFile(source, drilling, Folder() + SpecName(TranslateStr("Спецификации")) + ".xml");
}

void TDrawingMakerSpecif::MakeGostSheets(const std::string& spcFile) {
  // A dialog given in the run context wins over the globally registered one; with neither, no GOST
  // sheets are made.
  IGostSpecifDialog* dialog = FContext.GostDialog ? FContext.GostDialog : GostSpecifDialog();
  if (!Chosen(ffGOST) || !dialog) return;
  const std::vector<std::shared_ptr<IGostSheetWindow>> sheets = dialog->Run(spcFile);
  int32_t k = 0;
  for (const std::shared_ptr<IGostSheetWindow>& sheet : sheets) {
    // Counted before the null check, so the numbers follow the position in the dialog's result: a
    // missing second sheet of three leaves _1 and _3.
    ++k;
    if (!sheet) continue;
    // Must precede the save, because the file name in the library is built from the new caption.
    sheet->SetCaption(sheet->Caption() + " " + TranslateStr("Лист") + orv::Format("_%d", k));
    if (ILibrary* library = FContext.Library) {
      sheet->SaveSheet(library->GetName() + "\\\\" + library->GetActivePath() + sheet->Caption() + ".ldw");
      sheet->Close();
    } else if (FContext.SheetMaker && FContext.SheetMaker->DrawingObj) {
      sheet->KeepDrawingInfo(*FContext.SheetMaker->DrawingObj);
    }
  }
}

} // namespace orv
