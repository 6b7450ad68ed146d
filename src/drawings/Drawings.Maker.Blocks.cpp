// The drawing maker's object, the block specifications and the delivery
// list of a project.
//
// Block specifications: each block's objects are cloned into a designer of
// its own and specified onto a sheet of their own; the block's tables then
// carry "Изделие=<caption>" and "Габариты блока=<size>" and go to the
// chosen files: with ManyFile a TXT file per block; a dBase file per table
// named after the block and the table's caption; a worksheet per block in
// the run's spreadsheet; without ManyFile one common TXT file where each
// block's last table is followed by "Конец блока" TAB its name, and one
// sheet accumulating every block's tables.
//
// Delivery list: the files are specified from the last to the first (each
// with a fresh maker and its own count of products), each file's sheet is
// reduced to its parts table (reformatted for the list) and the assembly
// table after it, and the sheets are joined in file order.
#include <charconv>
#include <map>

#include "base/LibManager.h"
#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/OrvParams.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/Drawings.Maker.h"
#include "drawings/Drawings.Specifications.Files.h"
#include "drawings/Drawings.Specifications.Xls.h"
#include "drawings/core/Drawings.Classes.Butts.h"
#include "drawings/core/Drawings.Classes.h"
#include "drawings/core/Drawings.Params.Settings.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "kernel/Kernel3D.h"
#include "platform/Classes.h"
#include "platform/Exceptions.h"
#include "view3d/ModelDocument.h"

namespace orv {

namespace {

// The active set is looked up again on every call, so a stored reference stands for the set that
// was active when it was taken.
TCrDrawingParSpecif& Specif() {
  return DrawingsParams()->ActiveSet()->Specif();
}

bool Chosen(TSpecifFileFormat format) {
  return Specif().FileFormats.Contains(format);
}

// Callers append file names directly, with no separator of their own. Without parameters the
// result is empty and the names become relative to the current directory.
std::string Folder() {
  TOvParams* params = OvParams();
  return params ? params->Paths().TXT.Path() : std::string();
}

std::string SpecName(const std::string& text) {
  return TDrawingCalc::FormatSpecifName("000", text);
}

// Two decimals and a point, whatever the locale.
std::string FixedText(double value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
  return std::string(buf, result.ptr);
}

// Values are used up from left to right, one per occurrence of the marker. The search goes on
// behind the inserted value, so a marker inside a value stays as text. Surplus values are dropped
// and surplus markers remain.
std::string ReplaceEach(std::string text, const std::string& what, const std::vector<std::string>& values) {
  size_t from = 0;
  for (const std::string& value : values) {
    const size_t at = text.find(what, from);
    if (at == std::string::npos) break;
    text.replace(at, what.size(), value);
    from = at + value.size();
  }
  return text;
}

// A function-local static, so it exists by the first use whatever the initialization order. An
// empty function means that ReadModelFile loads the document itself.
TModelFileReader& ModelFileReader() {
  static TModelFileReader reader;
  return reader;
}

// A registered reader replaces the whole reading, stream included. Failures leave as exceptions,
// which MakeDeliveryList turns into a message naming the file.
void ReadModelFile(const std::string& fileName, TDesigner3D& ds, TFurnArticle& article) {
  if (const TModelFileReader& reader = ModelFileReader()) return reader(fileName, ds, article);
  TFileStream stream(fileName, fmOpenRead);
  LoadModelDocument(stream, ds, ds.Model(), article, true);
}

// The visible position of the first visible item of the column, or -1.
int32_t VisibleColumn(const TOutInfoFormat& format, TOutInfoColumnType column) {
  // The index counts visible items, hidden ones skipped, because the callers use it directly as a
  // column number of the finished table.
  for (int32_t i = 0; i < format.VisibleCount(); ++i)
    if (format.VisibleItem(i)->Column() == column) return i;
  return -1;
}

void SwapCells(TSpecificTable& table, int32_t col1, int32_t row1, int32_t col2, int32_t row2) {
  // Cells outside the table make the swap do nothing, so callers may pass a computed column such
  // as count + 2 without testing it. Rows are checked against the upper bound alone and must not
  // be negative.
  if (col1 < 0 || col2 < 0 || col1 >= table.ColCount() || col2 >= table.ColCount()) return;
  if (row1 >= table.RowCount() || row2 >= table.RowCount()) return;
  const std::string a = table.Cells(col1, row1);
  table.SetCells(col1, row1, table.Cells(col2, row2));
  table.SetCells(col2, row2, a);
}

// Gives null both for an empty holder and for a sheet of another class, so callers test one result
// for both cases.
TSpecificSheet* SheetOf(const TIntf<ISpecificSheet>& sheet) {
  return dynamic_cast<TSpecificSheet*>(sheet.Get());
}

TIntf<ISpecificSheet> Hold(TSpecificSheet* sheet) {
  if (!sheet) return {};
  sheet->AddRef();
  return TIntf<ISpecificSheet>(sheet);
}

// Returns the owning pointer by reference, so that DrawingMaker and FreeDrawingMaker fill and
// empty the same slot.
std::unique_ptr<TDrawingMaker>& MakerInstance() {
  static std::unique_ptr<TDrawingMaker> maker;
  return maker;
}

} // namespace

void FillDrawingRunArticle(const TFurnArticle* article) {
  TDrawingRunArticle& run = DrawingRunArticle();
  // Cleared before the null test, so a run without an article starts with blank fields and not
  // with those of the previous run.
  run = {};
  if (!article) return;
  run.OrderName = article->OrderName();
  run.Name = article->Name();
  run.Code = article->Code();
}

// Hands back the previous reader so that the caller can restore it later. An empty reader brings
// back the built-in loading.
TModelFileReader SetModelFileReader(TModelFileReader reader) {
  TModelFileReader old = std::move(ModelFileReader());
  ModelFileReader() = std::move(reader);
  return old;
}

// ---------------------------------------------------------------------------
// TBlockModel

TBlockModel::TBlockModel(std::string name, TBlockModel* parent)
    : FModel(std::make_unique<TList3D>()), FName(std::move(name)), FParent(parent) {}

TBlockModel::~TBlockModel() = default;

void TBlockModel::Add(TObject3D* obj) {
  // FreeModel leaves the list null, so a block that is filled again gets a new one here.
  if (!FModel) FModel = std::make_unique<TList3D>();
  FModel->Add(obj);
}

void TBlockModel::Add(const TBlockModel& block) {
  if (!block.FModel) return;
  for (TObject3D* obj : *block.FModel)
    Add(obj);
}

void TBlockModel::SetBlockSize(double x, double y, double z) {
  // Sizes 600, 720.5 and 18 give "600.00 x 720.50 x 18.00 мм" when the template is not translated.
  // A translation has to keep three %f marks, since they are filled by position.
  FBlockSize = ReplaceEach(TranslateStr("%f x %f x %f мм"), "%f", {FixedText(x), FixedText(y), FixedText(z)});
}

void TBlockModel::FreeModel() {
  FModel.reset();
}

// The copy lists the same object pointers and the same parent, not clones of them, so those
// objects must outlive both blocks' use of them.
std::unique_ptr<TBlockModel> TBlockModel::MakeCopy() const {
  auto copy = std::make_unique<TBlockModel>(FName, FParent);
  copy->Add(*this);
  copy->FBlockSize = FBlockSize;
  copy->FVisible = FVisible;
  copy->FSeparator = FSeparator;
  return copy;
}

std::string TBlockModel::GetCaption() {
  // The separator is refreshed from the active set on every call, which is why the method is not
  // const. The walk then puts each ancestor's name in front: block C under B under A with the
  // separator "/" gives "A/B/C".
  FSeparator = Specif().SeparatorBlocks;
  std::string caption = FName;
  for (const TBlockModel* up = FParent; up; up = up->FParent)
    caption = up->FName + FSeparator + caption;
  return caption;
}

// ---------------------------------------------------------------------------
// TDrawingMaker

TDrawingMaker::TDrawingMaker()
    : FMaterials(std::make_unique<TDrawingMaterialList>()), FButtsDrawing(std::make_unique<TButtList>()),
      FButtsSpecif(std::make_unique<TButtList>()), FDrawingObjects(std::make_unique<TDrawingObjects>()),
      FSheetMaker(std::make_unique<TSheetList>()), FSheetDrawingObj(std::make_unique<TDrawingObj>(nullptr)) {
  // The sheet maker gets a plain pointer, while the drawing object stays owned by this class.
  FSheetMaker->DrawingObj = FSheetDrawingObj.get();
}

TDrawingMaker::~TDrawingMaker() {
  // The order matters: the reference to the current sheet goes first, then the sheet maker, and
  // last the drawing object that the sheet maker points to.
  FCurSheet.Reset();
  FSheetMaker.reset();
  FSheetDrawingObj.reset();
}

TDrawingMaker* DrawingMaker() {
  // The pointer returned stays valid until FreeDrawingMaker. A later call then creates a new maker
  // without model or article, so callers must set both again.
  std::unique_ptr<TDrawingMaker>& maker = MakerInstance();
  if (!maker) maker = std::make_unique<TDrawingMaker>();
  return maker.get();
}

void FreeDrawingMaker() {
  // The slot is emptied before the object is destroyed, so code reached from the destructor cannot
  // get the dying maker through it.
  std::unique_ptr<TDrawingMaker> maker = std::move(MakerInstance());
  maker.reset();
}

void TDrawingMaker::MakeSpecifications(TDrawingObjects& objects) {
  TSpecifRunContext context;
  // The specification windows belong to the model window, so that the
  // next run of that window replaces them.
  context.ModelWindow = FChild3D;
  context.Model = FModel;
  context.Materials = FMaterials.get();
  context.ButtsSpecif = FButtsSpecif.get();
  context.SheetMaker = FSheetMaker.get();
  context.Library = FDrawingsLibrary;
  TDrawingMakerSpecif step(context);
  step.MakeSpecifications(objects);
  // Both results replace those of the previous run, even with null. MakeBlockSpecifications relies
  // on this to notice a block that produced no sheet.
  FCurItem = step.CurItem();
  FCurSheet = step.CurSheet();
  // An item that came without a holder gets one here, so that the maker keeps a counted reference
  // to the sheet it goes on using.
  if (FCurItem && !FCurSheet) FCurSheet = Hold(FCurItem);
}

// ---------------------------------------------------------------------------
// Block specifications

void TDrawingMaker::AddHierarchyTable(TBlockModelList& blocks, int32_t j) {
  // Lists the checked blocks at any depth below block j. The caller must have made sure that
  // FCurItem is set.
  const TBlockModel* block = blocks[size_t(j)].get();
  const TDrawingRunArticle& article = DrawingRunArticle();
  TSpecificTable table(1, 1);
  table.TypeSpecificTable = tstHierarchyBlock;
  table.AddCaptionLine(TranslateStr("Список слоев и блоков"));
  table.AddHeaderLine(TranslateStr("Заказ"), article.OrderName);
  table.AddHeaderLine(TranslateStr("Изделие"), article.Name);
  table.SetCells(0, 0, TranslateStr("Наименование блока"));
  for (const auto& other : blocks) {
    if (!other->Checked()) continue;
    bool below = false;
    // The walk starts at the parent, so a block does not count as lying below itself. It stops as
    // soon as the block is met.
    for (const TBlockModel* up = other->Parent(); up && !below; up = up->Parent())
      below = up == block;
    if (!below) continue;
    table.SetRowCount(table.RowCount() + 1);
    table.SetCells(0, table.RowCount() - 1, other->GetCaption());
  }
  // Row 0 is the column heading, so a single row means that no checked block lies below and no
  // table is added.
  if (table.RowCount() > 1) FCurItem->AddTable()->Assign(table);
}

// The tables are changed in place before they are written, so sheets finished or accumulated later
// show the same headers. index counts the blocks written so far, not the position in the list. xls
// and ownXls belong to the caller, so one workbook serves all blocks of the run.
void TDrawingMaker::WriteBlockTables(TSpecificSheet& sheet, const std::string& caption, int32_t index,
                                     const std::string& blockSize, TSaveToXLS*& xls,
                                     std::unique_ptr<TSaveToXLS>& ownXls) {
  TCrDrawingParSpecif& specif = Specif();
  const std::string folder = Folder();
  const std::string fileName = SpecName(caption);
  const int32_t count = sheet.CountTables();
  for (int32_t k = 0; k < count; ++k) {
    TSpecificTable& table = *sheet.Table(k);
    if (!table.Header().empty()) {
      const std::string line = TranslateStr("Изделие") + "=" + caption;
      if (table.Header().size() > 1)
        table.Header()[1] = line;
      else
        table.Header().push_back(line);
      table.Name = caption;
    }
    table.AddHeaderLine(TranslateStr("Габариты блока"), blockSize);
    // The flag is false for the block's first table, which starts the file, and true for the
    // following ones, which continue it.
    if (specif.ManyFile && Chosen(ffTXT))
      TTableSpecifExport::SaveToTXT(table, folder + fileName + ".txt", k > 0, std::string());
    std::string text;
    for (const std::string& line : table.Caption())
      text += " " + line;
    // With the caption "Шкаф" and the single line "Детали" the text becomes "Шкаф  Детали", with
    // two spaces, before SpecName forms the file name.
    if (table.Caption().size() == 1) text = caption + " " + text;
    if (Chosen(ffDBF)) TTableSpecifExport::SaveToDBF(table, folder + SpecName(text) + ".dbf", false);
    if (Chosen(ffXLS)) {
      // Created by the first table that needs it, so a run without the spreadsheet format makes no
      // workbook.
      if (!xls) {
        ownXls = std::make_unique<TSaveToXLS>(SpecName(TranslateStr("Спецификации")));
        xls = ownXls.get();
      }
      const TOutInfoFormat* format = nullptr;
      switch (table.TypeSpecificTable) {
      case tstPanel: format = &specif.OutInfoFormatPanel; break;
      case tstAssembly: format = &specif.OutInfoFormatAssembly; break;
      case tstKromka: format = &specif.OutInfoFormatSpecifButts; break;
      // Other kinds, the hierarchy table among them, are saved with a null format.
      default: break;
      }
      // True for the block's first table opens its worksheet; the block's other tables follow on
      // the same one.
      xls->Save(table, k == 0, format);
    }
  }
  // With a file per block the sheet is complete now. Otherwise MakeBlockSpecifications finishes
  // the accumulated sheet once, after the last block.
  if (specif.ManyFile) {
    FinishSheet(sheet);
    return;
  }
  if (!Chosen(ffTXT)) return;
  const std::string common = folder + SpecName(TranslateStr("Спецификации")) + ".txt";
  for (int32_t k = 0; k < count; ++k) {
    TSpecificTable& table = *sheet.Table(k);
    const std::string separator = k == count - 1 ? TranslateStr("Конец блока") + "\t" + table.Name : std::string();
    // The flag is false just for table 0 of the first written block: index 0, k 0 starts the file,
    // while index 0, k 1 and index 1, k 0 continue it.
    TTableSpecifExport::SaveToTXT(table, common, !(index == 0 && k == 0), separator);
  }
}

void TDrawingMaker::FinishSheet(TSpecificSheet& sheet) {
  if (!Chosen(ffLDW)) return;
  // The sheet is drawn before it is stored in the library or shown in a window.
  sheet.DrawAction();
  std::string name = SpecName(TranslateStr("Спецификации"));
  // Relies on WriteBlockTables having put the block's caption into the first table's Name.
  if (Specif().ManyFile && sheet.CountTables() > 0) name = SpecName(sheet.Table(0)->Name) + " ";
  if (FDrawingsLibrary)
    sheet.SaveToLibrary(*FDrawingsLibrary, name);
  else
    sheet.CreateWindow(name);
}

void TDrawingMaker::MakeBlockSpecifications(TBlockModelList& blocks) {
  FillDrawingRunArticle(FArticle);
  TCrDrawingParSpecif& specif = Specif();
  TModel3D* const ownModel = FModel;
  int32_t written = 0;
  TIntf<ISpecificSheet> accumulated;
  std::unique_ptr<TSaveToXLS> ownXls;
  TSaveToXLS* xls = nullptr;
  std::map<std::string, int32_t> captions;
  // FModel points into a designer local to the loop body while a block is specified. The
  // destructor puts the maker's own model back on every way out, exceptions included.
  struct TRestoreModel {
    TModel3D*& Model;
    TModel3D* Own;
    ~TRestoreModel() { Model = Own; }
  } restore{FModel, ownModel};

  for (int32_t j = 0; j < static_cast<int32_t>(blocks.size()); ++j) {
    TBlockModel& block = *blocks[size_t(j)];
    {
      // A designer per block, so the clones live just for this scope and the source objects stay
      // untouched.
      TDesigner3D ds;
      if (TList3D* objects = block.Model())
        for (TObject3D* obj : *objects) {
          std::unique_ptr<TObject3D> copy = obj->Clone(&ds);
          copy->SetOwner(ds.Model());
          // SetOwner has handed the clone to the model, so the unique_ptr must let go or the
          // object would be deleted twice.
          copy.release();
        }
      ds.Model()->Build();
      FModel = ds.Model();
      TDrawingObjects objects;
      // Declared after ds and objects and therefore destroyed before them: the cleanup still finds
      // the clones alive. It removes the panels from the edge lists before DeleteCopy, the reverse
      // of the order in which they were entered.
      struct TDropCopies {
        TDrawingObjects& Objects;
        TButtList& Drawing;
        TButtList& Specif;
        TModel3D*& Model;
        TModel3D* Own;
        ~TDropCopies() {
          for (const auto& obj : Objects) {
            if (dynamic_cast<TFurnPanel*>(obj->Obj())) {
              Drawing.RemoveObj(obj->Obj());
              Specif.RemoveObj(obj->Obj());
            }
            obj->DeleteCopy();
          }
          Objects.Clear();
          Model = Own;
        }
      } drop{objects, *FButtsDrawing, *FButtsSpecif, FModel, ownModel};
      objects.AddObjects(ds.Model());
      // Panels enter both edge lists before MakeSpecifications, because that step reads
      // FButtsSpecif through its context.
      for (const auto& obj : objects) {
        obj->MakeCopy();
        if (dynamic_cast<TFurnPanel*>(obj->Obj())) {
          FButtsDrawing->AddObj(obj->Obj());
          FButtsSpecif->AddObj(obj->Obj());
        }
      }
      MakeSpecifications(objects);
    }
    // If the first block yields no sheet, an empty one is added, so its hierarchy table still has
    // a place to go. Later blocks without a sheet are skipped.
    if (!FCurItem && j == 0) {
      FCurItem = FSheetMaker->AddSheet(FArticle ? FArticle->Name() : DrawingRunArticle().Name, true);
      FCurSheet = Hold(FCurItem);
    }
    if (!FCurItem) continue;
    if (specif.HierarchyBlock) AddHierarchyTable(blocks, j);
    // A caption met before in the call gets a number, so that its files
    // do not replace the earlier block's.
    std::string caption = block.GetCaption();
    // The count is kept under the bare caption: a second "Шкаф" becomes "Шкаф (2)" and a third
    // "Шкаф (3)".
    if (const int32_t seen = ++captions[caption]; seen > 1) caption += orv::Format(" (%d)", seen);
    // Passing written instead of j lets the common text file start with the first block that is
    // really written, even if blocks before it were skipped.
    WriteBlockTables(*FCurItem, caption, written, block.BlockSize(), xls, ownXls);
    ++written;
    if (specif.ManyFile) continue;
    // The first sheet itself serves as the accumulator, and later blocks' tables are copied onto
    // it. The test against FCurItem keeps a sheet from being appended to itself, where each added
    // table would also extend the loop.
    if (!accumulated) {
      accumulated = FCurSheet;
    } else if (TSpecificSheet* acc = SheetOf(accumulated); acc && acc != FCurItem) {
      for (int32_t k = 0; k < FCurItem->CountTables(); ++k) {
        TSpecificTable* copy = acc->AddTable();
        copy->Assign(*FCurItem->Table(k));
      }
    }
  }
  if (!specif.ManyFile)
    if (TSpecificSheet* acc = SheetOf(accumulated)) {
      // The joined sheet is finished once and becomes the maker's current sheet, in place of the
      // last block's.
      FinishSheet(*acc);
      FCurItem = acc;
      FCurSheet = accumulated;
    }
}

// ---------------------------------------------------------------------------
// Delivery list

namespace {

// The parts table of one file reformatted for the list (see the top).
void ReformatPartsTable(TSpecificTable& table, int32_t fileIndex, const std::string& projectName,
                        const std::string& order, const std::string& fileName, bool isDrawMaterial) {
  // The column positions come from the active set's panel format, so they match the table only as
  // long as that format is unchanged since it was specified.
  const TOutInfoFormat& format = Specif().OutInfoFormatPanel;
  const int32_t name = VisibleColumn(format, octName);
  const int32_t material = VisibleColumn(format, octMaterial);
  const int32_t count = VisibleColumn(format, octCountInProduc);
  const int32_t finished = VisibleColumn(format, octGotovayaDetal);
  if (name >= 0 && material >= 0 && name < table.ColCount() && material < table.ColCount()) {
    // Repeated materials are blanked while the column is still in its old place, before the swap
    // below. Row 2 is the first value compared: "Дуб", "Дуб", "Бук", "Дуб" from row 2 on become
    // "Дуб", "", "Бук", "Дуб".
    if (!isDrawMaterial && table.RowCount() > 2) {
      std::string last = table.Cells(material, 2);
      for (int32_t r = 3; r < table.RowCount(); ++r) {
        const std::string cell = table.Cells(material, r);
        if (cell == last)
          table.SetCells(material, r, std::string());
        else
          last = cell;
      }
    }
    for (int32_t r = 0; r < table.RowCount(); ++r)
      SwapCells(table, name, r, material, r);
  }
  table.Caption().clear();
  // The title goes to the first file of the project alone; its tables come first in the joined
  // list.
  if (fileIndex == 0) table.AddCaptionLine(TranslateFmt("Комплектовочная ведомость на %s", {projectName}));
  // The product line is saved before the header is cleared and then put back behind the project
  // line.
  const std::string product = table.Header().size() > 1 ? table.Header()[1] : std::string();
  table.Header().clear();
  table.Header().push_back(TranslateStr("Заказ") + " = " + order);
  table.AddHeaderLine(TranslateStr("Проект"), projectName);
  table.Header().push_back(product);
  table.Header().push_back(TranslateFmt("Обозначение в проекте=%s", {fileName}));
  // CountInZakaz holds this file's number because MakeDeliveryList sets it before specifying the
  // file.
  table.AddHeaderLine(TranslateStr("Количество"), std::to_string(DrawingsParams()->CountInZakaz));
  table.Header().push_back("=" + TranslateStr("Панели и профили"));
  if (count >= 0 && finished >= 0) {
    // Row 0 moves one cell, the rows below move two. With finished 3 and count 5, row 0 swaps
    // columns 3 and 6, while each further row swaps 6 with 3 and 7 with 4.
    SwapCells(table, finished, 0, count + 1, 0);
    for (int32_t r = 1; r < table.RowCount(); ++r) {
      SwapCells(table, count + 1, r, finished, r);
      SwapCells(table, count + 2, r, finished + 1, r);
    }
  }
}

// The sheet reduced to its last parts table and the assembly table after
// it.
void DeliveryTables(TSpecificSheet& sheet, int32_t fileIndex, const std::string& projectName, const std::string& order,
                    const std::string& fileName, bool isDrawMaterial) {
  std::unique_ptr<TSpecificTable> parts, assembly;
  for (int32_t k = 0; k < sheet.CountTables(); ++k) {
    const TSpecificTable& table = *sheet.Table(k);
    if (table.TypeSpecificTable == tstPanel) {
      parts = std::make_unique<TSpecificTable>(0, 0);
      parts->Assign(table);
      // A new parts table discards the assembly table found so far, so the pair kept belongs
      // together: parts, assembly, parts leaves the second parts table and no assembly.
      assembly.reset();
    } else if (table.TypeSpecificTable == tstAssembly) {
      assembly = std::make_unique<TSpecificTable>(0, 0);
      assembly->Assign(table);
    }
  }
  while (sheet.CountTables() > 0)
    sheet.DeleteTable(sheet.CountTables() - 1);
  // An empty parts table stands in, because MakeDeliveryList looks for parts tables and writes an
  // assembly table just together with the one before it.
  if (!parts) {
    parts = std::make_unique<TSpecificTable>(0, 0);
    parts->TypeSpecificTable = tstPanel;
  }
  ReformatPartsTable(*parts, fileIndex, projectName, order, fileName, isDrawMaterial);
  TSpecificTable* added = sheet.AddTable();
  added->Assign(*parts);
  added->SetColumnAdapter(&Specif().OutInfoFormatPanel);
  if (!assembly) return;
  assembly->Caption().clear();
  assembly->Header().clear();
  assembly->Header().push_back("=" + TranslateStr("Крепеж, фурнитура, сборки"));
  added = sheet.AddTable();
  added->Assign(*assembly);
  added->SetColumnAdapter(&Specif().OutInfoFormatAssembly);
}

// The item is changed in the set's own format, not in a copy. An index beyond the visible columns
// is ignored.
void Retype(TOutInfoFormat& format, int32_t visibleIndex) {
  if (visibleIndex < format.VisibleCount()) format.VisibleItem(visibleIndex)->SetColumn(octGotovayaDetal);
}

} // namespace

void TDrawingMaker::MakeDeliveryList(const std::string& projectName, const std::string& order,
                                     const std::vector<std::string>& files, const std::vector<std::string>& filesName,
                                     const std::vector<int32_t>& countFile, bool isDrawMaterial) {
  TCreateDrawingsParams* params = DrawingsParams();
  // Declared first, so it runs last on every way out: the maker is freed and the default mode
  // returns even when a file cannot be read.
  struct TEnd {
    TCreateDrawingsParams* Params;
    ~TEnd() {
      FreeDrawingMaker();
      Params->SetMode(dmDefault);
    }
  } end{params};
  params->SetMode(dmSpecifProject);
  if (files.empty()) throw EReadError(TranslateStr("В проекте нет файлов"));
  // The three lists are parallel: the same index gives a file's path, its designation and its
  // count.
  if (filesName.size() != files.size() || countFile.size() != files.size())
    throw EReadError(TranslateStr("Списки файлов проекта разной длины"));
  const std::string project = projectName.empty() ? TranslateStr("Проект без имени") : projectName;

  // Every file is read and specified before anything is written.
  TIntf<ISpecificSheet> accumulated;
  const int32_t count = static_cast<int32_t>(files.size());
  for (int32_t i = 0; i < count; ++i) {
    // Three files are taken as 2, 1, 0. Each sheet gets the tables accumulated so far behind its
    // own, so the first file's sheet ends up holding the list in file order.
    const int32_t index = count - i - 1;
    const std::string& file = files[size_t(index)];
    FreeDrawingMaker();
    // Must be set before the file is specified, as it is also printed in the parts table's header.
    params->CountInZakaz = countFile[size_t(index)];
    TDesigner3D ds;
    std::unique_ptr<TFurnArticle> article = TFurnArticle::Create(&ds);
    try {
      ReadModelFile(file, ds, *article);
    } catch (const std::exception& e) {
      throw EReadError(TranslateFmt("Ошибка чтения файла %s: %s", {file, std::string(e.what())}));
    }
    // The maker goes before the model it points into.
    struct TFree {
      ~TFree() { FreeDrawingMaker(); }
    } freeMaker;
    TDrawingMaker* maker = DrawingMaker();
    maker->SetModel(ds.Model());
    maker->SetArticle(article.get());
    maker->MakeSpecificsForProject();
    // This reference keeps the sheet alive when freeMaker destroys the maker at the end of the
    // pass.
    TIntf<ISpecificSheet> held = maker->CurSheet();
    TSpecificSheet* sheet = SheetOf(held);
    if (!sheet)
      throw EReadError(
          TranslateFmt("Ошибка чтения файла %s: %s", {file, TranslateStr("в файле нет деталей для спецификации")}));
    // The maker's drawing object dies with the maker, while the sheet lives on in accumulated, so
    // the pointer is cleared.
    sheet->SetDrawingObj(nullptr);
    DeliveryTables(*sheet, index, project, order, filesName[size_t(index)], isDrawMaterial);
    if (TSpecificSheet* acc = SheetOf(accumulated))
      for (int32_t k = 0; k < acc->CountTables(); ++k) {
        TSpecificTable* copy = sheet->AddTable();
        copy->Assign(*acc->Table(k));
        TOutInfoFormat* format = &Specif().OutInfoFormatPanel;
        if (acc->Table(k)->TypeSpecificTable == tstAssembly) format = &Specif().OutInfoFormatAssembly;
        copy->SetColumnAdapter(format);
      }
    accumulated = held;
  }
  // Not null here: there is at least one file, and every pass has either stored a sheet or thrown.
  TSpecificSheet& list = *SheetOf(accumulated);

  TCrDrawingParSpecif& specif = Specif();
  const std::string stem = TranslateFmt("%s_Комплектовочная ведомость", {project});
  std::unique_ptr<TSaveToXLS> xls;
  bool textWritten = false;
  const std::string textFile = Folder() + stem + ".txt";
  for (int32_t k = 0; k < list.CountTables(); ++k) {
    TSpecificTable& parts = *list.Table(k);
    // Assembly tables are passed over, since they are written together with the parts table before
    // them.
    if (parts.TypeSpecificTable != tstPanel) continue;
    TSpecificTable* assembly = nullptr;
    if (k + 1 < list.CountTables() && list.Table(k + 1)->TypeSpecificTable == tstAssembly) assembly = list.Table(k + 1);
    if (Chosen(ffXLS)) {
      if (!xls) {
        xls = std::make_unique<TSaveToXLS>(stem);
        // Done once and after all files are specified, because ReformatPartsTable finds its
        // columns through the same formats.
        Retype(specif.OutInfoFormatPanel, 3);
        Retype(specif.OutInfoFormatPanel, 4);
        Retype(specif.OutInfoFormatAssembly, 2);
      }
      // The title is removed from a copy, so the text file and the sheet window still show it.
      TSpecificTable copy(0, 0);
      copy.Assign(parts);
      copy.Caption().clear();
      xls->Save(copy, true, &specif.OutInfoFormatPanel);
      if (assembly) xls->Save(*assembly, false, &specif.OutInfoFormatAssembly);
    }
    if (Chosen(ffTXT))
      for (TSpecificTable* table : {&parts, assembly}) {
        if (!table) continue;
        TTableSpecifExport::SaveToTXT(*table, textFile, textWritten, std::string());
        textWritten = true;
      }
  }
  // Read before the mode changes, so this choice comes from the same settings as the spreadsheet
  // and text choices above.
  const bool sheetWanted = Chosen(ffLDW);
  params->SetMode(dmDefault);
  if (sheetWanted) {
    // The window keeps the sheet's drawing record, not the object.
    TDrawingObj drawingObj(nullptr);
    list.SetDrawingObj(&drawingObj);
    list.DrawAction();
    list.CreateWindow(stem);
    // The sheet may outlive this local object, so the pointer is taken back before the object
    // goes.
    list.SetDrawingObj(nullptr);
  }
}

} // namespace orv
