/*
 * Loads, saves and presets the groups of a drawing settings set, held as XML elements. Each
 * LoadFrom reads its keys by name and supplies the defaults, which differ from the zero values of
 * a fresh object, so an object is normally loaded before its fields are used. SaveTo writes the
 * same names back, with enums as plain integers. Nested groups get child elements of their own,
 * while the object filters share the node of their owner. SetPreviewParams then overwrites loaded
 * fields in place for the special drawing modes; nothing here restores them, so a SaveTo after it
 * stores the preset values.
 */
#include "drawings/core/Drawings.Params.Groups.h"

#include "base/Localization.h"
#include "base/OrvParams.Mebel.h"
#include "drawings/core/Drawings.Params.Settings.h"

namespace orv {

namespace {

// Reads an enum stored as its integer value. count must equal the number of enumerators, and these
// must run from 0 without gaps, so adding one to an enum means raising the count at its call too.
// With count 4, a stored 3 is accepted, while 4 or -1 gives def.
template <class E> E ReadEnum(TXmlNode node, const std::string& name, E def, int32_t count) {
  const int32_t v = ParamsReadInteger(node, name, def);
  // The range is tested on the 32-bit value before the cast. The enums are one byte wide, so a
  // stored 257 cast first would turn into 1 and pass as a valid choice.
  return v >= 0 && v < count ? static_cast<E>(v) : def;
}

// The template prefix of older files: "%I" when "AddNameToPozic" is on (or
// "" when off) followed by "NamePozicSeparator"; "%I." without the key.
std::string TemplatePrefix(TXmlNode node) {
  // The mere presence of "AddNameToPozic" marks the older form; its value matters only afterwards.
  // With the key off and a separator of "-", the prefix is "-", and the drawing name default
  // becomes "-%P (%N)". With neither key it is "%I.%P (%N)".
  if (!node.NodeByName("AddNameToPozic")) return "%I.";
  const bool add = ParamsReadBool(node, "AddNameToPozic", true);
  return (add ? std::string("%I") : std::string()) + ParamsReadString(node, "NamePozicSeparator", ".");
}

} // namespace

uint8_t ParamsReadLineType(TXmlNode node, const std::string& name, uint8_t def) {
  // The default of -1 lies outside the accepted range, so a missing key takes the same path to def
  // as a bad number.
  const int32_t v = ParamsReadInteger(node, name, -1);
  if (v < 0 || v > 255) return def;
  // The test against 255 comes first, so 12 becomes 8 but 300 becomes def; 9 passes unchanged.
  return v >= 10 ? 8 : static_cast<uint8_t>(v);
}

// ---- title block ----

void TCrDrawingShtamp::LoadFrom(TXmlNode node) {
  // An absent or out-of-range type becomes shtMebShtamp, not the shtNone of a fresh object, so a
  // loaded set has a title block unless shtNone was stored.
  ShtampType = ReadEnum(node, "ShtampType", shtMebShtamp, 4);
  UserFileName = ParamsReadString(node, "UserFileName", "MebStmpN.frw");
  WriteToGabarits = ParamsReadBool(node, "WriteToGabarits", false);
  // The two points are the corners of the rectangle that NeedWriteToFormat takes into account only
  // for shtUser with WriteToGabarits on. They are read whatever the type is, so switching the type
  // does not lose them. Their order is not checked or normalised.
  Gab1.X = ParamsReadFloat(node, "GabaritX1", 30);
  Gab1.Y = ParamsReadFloat(node, "GabaritY1", 70);
  Gab2.X = ParamsReadFloat(node, "GabaritX2", 195);
  Gab2.Y = ParamsReadFloat(node, "GabaritY2", 270);
  ValRazrab = ParamsReadString(node, "Razrab");
  ValProveril = ParamsReadString(node, "Proveril");
  ValT_Kontr = ParamsReadString(node, "T_Kontr");
  ValN_Kontr = ParamsReadString(node, "N_Kontr");
  ValUtv = ParamsReadString(node, "Utv");
  ValFirm = ParamsReadString(node, "Firm");
}

void TCrDrawingShtamp::SaveTo(TXmlNode node) const {
  // The element is emptied first, so it holds just the keys written below; any other child stored
  // in it is dropped.
  node.NodesClear();
  ParamsWriteInteger(node, "ShtampType", ShtampType);
  ParamsWriteString(node, "UserFileName", UserFileName);
  ParamsWriteBool(node, "WriteToGabarits", WriteToGabarits);
  ParamsWriteFloat(node, "GabaritX1", Gab1.X);
  ParamsWriteFloat(node, "GabaritY1", Gab1.Y);
  ParamsWriteFloat(node, "GabaritX2", Gab2.X);
  ParamsWriteFloat(node, "GabaritY2", Gab2.Y);
  ParamsWriteString(node, "Razrab", ValRazrab);
  ParamsWriteString(node, "Proveril", ValProveril);
  ParamsWriteString(node, "T_Kontr", ValT_Kontr);
  ParamsWriteString(node, "N_Kontr", ValN_Kontr);
  ParamsWriteString(node, "Utv", ValUtv);
  ParamsWriteString(node, "Firm", ValFirm);
}

void TCrDrawingShtamp::SetPreviewParams(TDrawingMode mode) {
  // With shtNone, NeedWriteToFormat returns false even if WriteToGabarits is on. The other fields
  // keep their loaded values, and other modes change nothing.
  if (mode == dmPreview || mode == dmContourEditor) ShtampType = shtNone;
}

// ---- advanced drawing parameters ----

TCreateDrawingsParamsDrawingAdvanced::TCreateDrawingsParamsDrawingAdvanced()
    : FastFilter("Fastener", TranslateStr("Гвоздь") + "*"), ButtFilter("Butt", TranslateStr("Технологич") + "*") {
  // The formats are initialised here so that an object that was never loaded already has its
  // column formats set up.
  OutInfoFormatButts.Init();
  OutInfoFormatPlastics.Init();
}

// Every read names its own default, so loading does not depend on what most fields held before.
// DrawSizesForArcCircle is the exception: it has no key and is left alone here. Some key names
// have unusual spellings, such as "CutsUseFragmets"; they must match SaveTo and the files already
// stored, so they cannot be respelled on one side only.
void TCreateDrawingsParamsDrawingAdvanced::LoadFrom(TXmlNode node) {
  FirstViewMirror = ReadEnum(node, "FirstViewMirror", fvmMaxBackHoles, 4);
  SecondViewDraw = ReadEnum(node, "SecondViewDraw", svdHolesFrontAndBack, 2);
  AllowRotateContour = ParamsReadBool(node, "AllowRotateContour", true);
  ContourBlankType = ReadEnum(node, "ContourBlankType", cbtDraw, 3);
  DrawTexturDirection = ParamsReadBool(node, "DrawTexturDirection", true);
  DrawTexturDirectionNew = ParamsReadBool(node, "DrawTexturDirectionNew", true);
  PanelBentAddTopView = ParamsReadBool(node, "PanelBentAddTopView", true);
  PanelBentNextList = ParamsReadBool(node, "PanelBentNextList", false);
  DrawSideText = ParamsReadBool(node, "DrawSideText", false);
  HoleAxisDraw = ParamsReadBool(node, "HoleAxisDraw", true);
  HoleAxisLength = ParamsReadFloat(node, "HoleAxisLength", 2);
  HoleSpecznaksDraw = ReadEnum(node, "HoleSpecznaksDraw", hsdNone, 4);
  HoleDeleteDuplicates = ParamsReadBool(node, "HoleDeleteDuplicates", true);
  SizesHolesInfoDraw = ParamsReadBool(node, "SizesHolesInfoDraw", true);
  SizesHolesInfoCountSym = ParamsReadInteger(node, "SizesHolesInfoCountSym", 3);
  SizesHelpSizeDraw = ParamsReadBool(node, "SizesHelpSizeDraw", true);
  SizesHelpSizeStar = ParamsReadBool(node, "SizesHelpSizeStar", true);
  HolesFRGDraw = ParamsReadBool(node, "HolesFRGDraw", true);
  HolesFRGTableDraw = ParamsReadBool(node, "HolesFRGTableDraw", true);
  HolesFRGTableNextList = ParamsReadBool(node, "HolesFRGTableNextList", false);
  TableHolesCoordDraw = ParamsReadBool(node, "TableHolesCoordDraw", true);
  TableHolesCoordGroup = ParamsReadBool(node, "TableHolesCoordGroup", true);
  TableHolesCoordSortByType = ParamsReadBool(node, "TableHolesCoordSortByType", false);
  TableHolesCoordNextList = ParamsReadBool(node, "TableHolesCoordNextList", false);
  TableHolesCoordDrawHoleNumbers = ParamsReadBool(node, "TableHolesCoordDrawHoleNumbers", true);
  CutsDrawSpecznak = ParamsReadBool(node, "CutsDrawSpecznak", true);
  CutsViewDraw = ParamsReadBool(node, "CutsViewDraw", true);
  CutsUseFragmets = ParamsReadBool(node, "CutsUseFragmets", true);
  CutsNextList = ParamsReadBool(node, "CutsNextList", false);
  // Line types go through ParamsReadLineType rather than a plain integer read, which keeps them
  // within 0 to 8 or 9 after loading.
  ContourLineType = ParamsReadLineType(node, "ContourLineType", 1);
  ButtsLineType = ParamsReadLineType(node, "ButtsLineType", 5);
  ButtsDrawType = ReadEnum(node, "ButtsDrawType", bdNone, 3);
  ButtsSPCPositionForDrawing = true;
  ButtsNextList = ParamsReadBool(node, "ButtsNextList", false);
  // The column formats have child elements of their own, unlike the two filters at the end, which
  // read from this same node.
  OutInfoFormatButts.LoadFrom(node.NodeByName("OutInfoFormatButts"));
  PlasticsTableDraw = ParamsReadBool(node, "PlasticsTableDraw", true);
  PlasticsTableNextList = ParamsReadBool(node, "PlasticsTableNextList", false);
  OutInfoFormatPlastics.LoadFrom(node.NodeByName("OutInfoFormatPlastics"));
  TableOperCreate = ParamsReadBool(node, "TableOperCreate", false);
  TableOperNextList = ParamsReadBool(node, "TableOperNextList", true);
  TableOperTextSize = ParamsReadFloat(node, "TableOperTextSize", 5);
  // Both filters read from the group's own node and are told apart by the names given in the
  // constructor, "Fastener" and "Butt". Those names must stay different.
  FastFilter.LoadFrom(node);
  ButtFilter.LoadFrom(node);
}

void TCreateDrawingsParamsDrawingAdvanced::SaveTo(TXmlNode node) const {
  // Clearing has to come before everything else, because the filters at the end write into this
  // same node and would lose their keys if it were emptied later.
  node.NodesClear();
  // The writing order differs from the reading order in places. That does not matter, since
  // LoadFrom finds each key by name.
  ParamsWriteInteger(node, "FirstViewMirror", FirstViewMirror);
  ParamsWriteInteger(node, "SecondViewDraw", SecondViewDraw);
  ParamsWriteBool(node, "AllowRotateContour", AllowRotateContour);
  ParamsWriteInteger(node, "ContourBlankType", ContourBlankType);
  ParamsWriteBool(node, "DrawTexturDirection", DrawTexturDirection);
  ParamsWriteBool(node, "DrawTexturDirectionNew", DrawTexturDirectionNew);
  ParamsWriteBool(node, "PanelBentAddTopView", PanelBentAddTopView);
  ParamsWriteBool(node, "PanelBentNextList", PanelBentNextList);
  ParamsWriteBool(node, "DrawSideText", DrawSideText);
  ParamsWriteBool(node, "SizesHolesInfoDraw", SizesHolesInfoDraw);
  ParamsWriteInteger(node, "SizesHolesInfoCountSym", SizesHolesInfoCountSym);
  ParamsWriteBool(node, "SizesHelpSizeStar", SizesHelpSizeStar);
  ParamsWriteBool(node, "SizesHelpSizeDraw", SizesHelpSizeDraw);
  ParamsWriteBool(node, "TableHolesCoordDraw", TableHolesCoordDraw);
  ParamsWriteBool(node, "TableHolesCoordGroup", TableHolesCoordGroup);
  ParamsWriteBool(node, "TableHolesCoordSortByType", TableHolesCoordSortByType);
  ParamsWriteBool(node, "TableHolesCoordNextList", TableHolesCoordNextList);
  ParamsWriteBool(node, "TableHolesCoordDrawHoleNumbers", TableHolesCoordDrawHoleNumbers);
  ParamsWriteFloat(node, "HoleAxisLength", HoleAxisLength);
  ParamsWriteInteger(node, "HoleSpecznaksDraw", HoleSpecznaksDraw);
  ParamsWriteBool(node, "HoleAxisDraw", HoleAxisDraw);
  ParamsWriteBool(node, "HoleDeleteDuplicates", HoleDeleteDuplicates);
  ParamsWriteBool(node, "HolesFRGDraw", HolesFRGDraw);
  ParamsWriteBool(node, "HolesFRGTableDraw", HolesFRGTableDraw);
  ParamsWriteBool(node, "HolesFRGTableNextList", HolesFRGTableNextList);
  ParamsWriteBool(node, "CutsDrawSpecznak", CutsDrawSpecznak);
  ParamsWriteBool(node, "CutsUseFragmets", CutsUseFragmets);
  ParamsWriteBool(node, "CutsViewDraw", CutsViewDraw);
  ParamsWriteBool(node, "CutsNextList", CutsNextList);
  ParamsWriteInteger(node, "ContourLineType", ContourLineType);
  ParamsWriteInteger(node, "ButtsLineType", ButtsLineType);
  ParamsWriteBool(node, "ButtsNextList", ButtsNextList);
  ParamsWriteInteger(node, "ButtsDrawType", ButtsDrawType);
  ParamsWriteBool(node, "PlasticsTableDraw", PlasticsTableDraw);
  ParamsWriteBool(node, "PlasticsTableNextList", PlasticsTableNextList);
  ParamsWriteBool(node, "TableOperCreate", TableOperCreate);
  ParamsWriteBool(node, "TableOperNextList", TableOperNextList);
  ParamsWriteFloat(node, "TableOperTextSize", TableOperTextSize);
  // Formats are written to child elements, which ParamsGroupForWrite supplies under the same names
  // that LoadFrom looks up.
  OutInfoFormatButts.SaveTo(ParamsGroupForWrite(node, "OutInfoFormatButts"));
  OutInfoFormatPlastics.SaveTo(ParamsGroupForWrite(node, "OutInfoFormatPlastics"));
  FastFilter.SaveTo(node);
  ButtFilter.SaveTo(node);
}

void TCreateDrawingsParamsDrawingAdvanced::SetPreviewParams(TDrawingMode mode) {
  // At most one of the two flags is true, so below "= preview" means off in the contour editor and
  // "= editor" means off in the preview. A plain constant applies to both.
  const bool preview = mode == dmPreview;
  const bool editor = mode == dmContourEditor;
  if (preview || editor) {
    // Objects the filters leave unchecked are to be drawn too in these modes, whatever the loaded
    // setting says.
    FastFilter.SetDrawUnChecked(true);
    ButtFilter.SetDrawUnChecked(true);
    FirstViewMirror = fvmNone;
    SecondViewDraw = svdNone;
    AllowRotateContour = false;
    ContourBlankType = cbtDraw;
    DrawTexturDirection = preview;
    DrawTexturDirectionNew = true;
    PanelBentAddTopView = editor;
    DrawSizesForArcCircle = editor;
    DrawSideText = editor;
    PanelBentNextList = false;
    HoleAxisDraw = true;
    HoleAxisLength = 2;
    HoleSpecznaksDraw = hsdNone;
    HoleDeleteDuplicates = true;
    SizesHolesInfoDraw = false;
    SizesHolesInfoCountSym = preview ? 5 : 999;
    SizesHelpSizeDraw = true;
    SizesHelpSizeStar = true;
    HolesFRGDraw = false;
    HolesFRGTableDraw = false;
    HolesFRGTableNextList = false;
    // The hole coordinate table, its grouping and its hole numbers are switched together: on in
    // the contour editor, off in the preview.
    TableHolesCoordDraw = editor;
    TableHolesCoordGroup = editor;
    TableHolesCoordDrawHoleNumbers = editor;
    TableHolesCoordSortByType = false;
    TableHolesCoordNextList = false;
    CutsDrawSpecznak = preview;
    CutsViewDraw = false;
    CutsUseFragmets = false;
    CutsNextList = false;
    // ButtsLineType is fixed here, but ContourLineType is not part of the preset and keeps its
    // loaded value.
    ButtsLineType = 3;
    ButtsDrawType = preview ? bdFull : bdShort;
    ButtsSPCPositionForDrawing = true;
    ButtsNextList = false;
    PlasticsTableDraw = editor;
    PlasticsTableNextList = false;
    TableOperCreate = false;
    TableOperNextList = false;
    TableOperTextSize = 5;
  }
  // These calls stand outside the condition, so the formats receive every mode, including those
  // for which the fields above stay untouched. Moving them inside would hide the other modes from
  // them.
  OutInfoFormatButts.SetPreviewParams(mode);
  OutInfoFormatPlastics.SetPreviewParams(mode);
}

// ---- drawing parameters ----

TCreateDrawingsParamsDrawing::TCreateDrawingsParamsDrawing()
    : FAdvParams(std::make_unique<TCreateDrawingsParamsDrawingAdvanced>()), FPanelAlignModels("PanelAlignModels") {}

TCreateDrawingsParamsDrawing::~TCreateDrawingsParamsDrawing() = default;

// The name templates are the only defaults here that depend on other keys; the rest are constants.
// The nested groups come last, each from its own child element.
void TCreateDrawingsParamsDrawing::LoadFrom(TXmlNode node) {
  GabaritSize = ReadEnum(node, "GabaritSize", gsBlank, 3);
  CurrentBase = ReadEnum(node, "CurrentBase", btBackBottomLeft, 8);
  SymmetrBaseType = ReadEnum(node, "SymmetrBaseType", sbtNone, 3);
  SymmetrBaseValue = ParamsReadFloat(node, "SymmetrBaseValue", 0);
  // The prefix enters only the defaults of the four templates below. A stored "FormatNameDrawing"
  // is taken as it is and gets no prefix added, and FormatNameLibrary does not use it at all.
  const std::string prefix = TemplatePrefix(node);
  FormatNameDrawing = ParamsReadString(node, "FormatNameDrawing", prefix + "%P (%N)");
  FormatNameAssembly = ParamsReadString(node, "FormatNameAssembly", prefix + "%P_%N");
  FormatNameSpecif = ParamsReadString(node, "FormatNameSpecif", prefix + "%P_%N");
  FormatNameStamp = ParamsReadString(node, "FormatNameStamp", prefix + "%P");
  FormatNameLibrary = ParamsReadString(node, "FormatNameLibrary", "%I");
  DrawFastSizes = ParamsReadBool(node, "DrawFastSizes", true);
  DrawFastImmediate = ParamsReadBool(node, "DrawFastImmediate", true);
  HoleGroupStyle = ReadEnum(node, "HoleGroupStyle", hgsFastener, 3);
  // The spelling "AutoArrageSizes" is the stored key and is repeated in SaveTo; both must change
  // together or saved values would no longer be found.
  AutoArrageSizes = ParamsReadBool(node, "AutoArrageSizes", true);
  DrawFastOtKromki = ParamsReadBool(node, "DrawFastOtKromki", true);
  FastSizeType = ReadEnum(node, "FastSizeType", fstCepnoy, 2);
  AutoMstbDraw = ParamsReadBool(node, "AutoMstbDraw", true);
  MstbDrawing = ParamsReadFloat(node, "MstbDrawing", 1);
  // The old model is dropped first, since the assignment below runs only if the element exists.
  // Otherwise a set without "PanelAlignModels" would keep the model of the set loaded before it.
  FPanelAlignModels.Clear();
  FPanelAlignModels.SetRootName("PanelAlignModels");
  if (TXmlNode align = node.NodeByName("PanelAlignModels")) FPanelAlignModels.Root().Assign(align);
  FAdvParams->LoadFrom(node.NodeByName("AdvancedParams"));
  FMstbList.LoadFrom(node.NodeByName("Scopes"));
}

// The older keys "AddNameToPozic" and "NamePozicSeparator" are not written, because their effect
// is already contained in the saved templates.
void TCreateDrawingsParamsDrawing::SaveTo(TXmlNode node) const {
  ParamsWriteInteger(node, "GabaritSize", GabaritSize);
  ParamsWriteInteger(node, "CurrentBase", CurrentBase);
  ParamsWriteInteger(node, "SymmetrBaseType", SymmetrBaseType);
  ParamsWriteFloat(node, "SymmetrBaseValue", SymmetrBaseValue);
  ParamsWriteString(node, "FormatNameDrawing", FormatNameDrawing);
  ParamsWriteString(node, "FormatNameAssembly", FormatNameAssembly);
  ParamsWriteString(node, "FormatNameSpecif", FormatNameSpecif);
  ParamsWriteString(node, "FormatNameStamp", FormatNameStamp);
  ParamsWriteString(node, "FormatNameLibrary", FormatNameLibrary);
  ParamsWriteBool(node, "DrawFastSizes", DrawFastSizes);
  ParamsWriteBool(node, "DrawFastImmediate", DrawFastImmediate);
  ParamsWriteInteger(node, "HoleGroupStyle", HoleGroupStyle);
  ParamsWriteBool(node, "AutoArrageSizes", AutoArrageSizes);
  ParamsWriteBool(node, "DrawFastOtKromki", DrawFastOtKromki);
  ParamsWriteInteger(node, "FastSizeType", FastSizeType);
  ParamsWriteBool(node, "AutoMstbDraw", AutoMstbDraw);
  ParamsWriteFloat(node, "MstbDrawing", MstbDrawing);
  TXmlNode align = ParamsGroupForWrite(node, "PanelAlignModels");
  // This method does not empty its own node, so an element from an earlier save may still be
  // there. It is cleared before the model is copied in, to keep old children from mixing with the
  // new ones.
  align.NodesClear();
  align.Assign(FPanelAlignModels.Root());
  // No clearing is needed here, as the advanced group's SaveTo empties its element itself.
  FAdvParams->SaveTo(ParamsGroupForWrite(node, "AdvancedParams"));
  TXmlNode scopes = ParamsGroupForWrite(node, "Scopes");
  // Scales from an earlier save are removed first; with a shorter list now, the surplus old
  // entries could otherwise remain.
  scopes.NodesClear();
  FMstbList.SaveTo(scopes);
}

void TCreateDrawingsParamsDrawing::SetPreviewParams(TDrawingMode mode) {
  // The advanced group gets every mode, before the choice below, because its column formats also
  // react to modes other than the two handled here.
  FAdvParams->SetPreviewParams(mode);
  if (mode == dmPreview) {
    GabaritSize = gsDetail;
    DrawFastSizes = false;
    // The preview uses the automatic scale with the list's defaults. Fields not named in this
    // branch, such as CurrentBase and HoleGroupStyle, keep their loaded values.
    AutoMstbDraw = true;
    FMstbList.FillDefaults();
  } else if (mode == dmContourEditor) {
    GabaritSize = gsDetail;
    CurrentBase = btBackBottomLeft;
    SymmetrBaseType = sbtNone;
    DrawFastSizes = true;
    DrawFastImmediate = true;
    HoleGroupStyle = hgsFastener;
    AutoArrageSizes = true;
    DrawFastOtKromki = true;
    FastSizeType = fstCepnoy;
    // The contour editor turns automatic scaling off and sets the scale itself. GetMstbDrawing
    // passes both fields to the scale list along with the part's largest size, so the two must be
    // set as a pair.
    AutoMstbDraw = false;
    MstbDrawing = 0.1;
  }
}

// ---- assembly drawing ----

TCrDrawingParAssembly::TCrDrawingParAssembly() : FModelViewParams(std::make_unique<TOvModelViewParams>()) {
  // A fresh object starts with ShowGabaritSizes on; LoadFrom later hands this same object to
  // LoadFromXml.
  FModelViewParams->ShowGabaritSizes = true;
}

// The destructor is defined here because the header only forward-declares TOvModelViewParams, and
// std::unique_ptr needs the complete type to delete it. Defaulting it in the header would break
// files that include only that.
TCrDrawingParAssembly::~TCrDrawingParAssembly() = default;

void TCrDrawingParAssembly::LoadFrom(TXmlNode node) {
  AssemblyCreate = ParamsReadBool(node, "AssemblyCreate", true);
  AssemblyForAllObjects = ParamsReadBool(node, "AssemblyForAllObjects", true);
  // This is a plain integer without a range check, unlike the enum fields of the other groups, so
  // any stored number is passed on. The key's spelling matches the one in SaveTo.
  AsseblyType = ParamsReadInteger(node, "AsseblyType", 40);
  // The set read takes these four views as its default, whereas a fresh object's AsmViews is not
  // given them.
  AsmViews = ParamsReadSet(node, "SelectedViews", TAsmViews{avFront, avLeft, avTop, avStandart});
  FModelViewParams->LoadFromXml(node.NodeByName("ModelViewParams"));
}

void TCrDrawingParAssembly::SaveTo(TXmlNode node) const {
  // Emptying comes before ParamsGroupForWrite, which adds "ModelViewParams" to this same node.
  node.NodesClear();
  ParamsWriteBool(node, "AssemblyCreate", AssemblyCreate);
  ParamsWriteBool(node, "AssemblyForAllObjects", AssemblyForAllObjects);
  ParamsWriteInteger(node, "AsseblyType", AsseblyType);
  ParamsWriteSet(node, "SelectedViews", AsmViews);
  FModelViewParams->SaveToXml(ParamsGroupForWrite(node, "ModelViewParams"));
}

// ---- specification ----

TCrDrawingParSpecif::TCrDrawingParSpecif() : ButtFilter("Butt", TranslateStr("Технологич") + "*") {
  // OutInfoFormatGOST gets its columns only from this Init: LoadFrom and SaveTo skip it. The other
  // three may be changed by a load.
  OutInfoFormatPanel.Init();
  OutInfoFormatAssembly.Init();
  OutInfoFormatSpecifButts.Init();
  OutInfoFormatGOST.Init();
}

bool TCrDrawingParSpecif::ModelBlocks() const {
  const TCreateDrawingsParams* params = DrawingsParamsInstance();
  // The stored flag counts unless a settings instance exists and has MakeForSelected on. With
  // ModelBlocksValue true, the result is false for a run on selected objects and true otherwise,
  // also when there is no instance. The answer can therefore change between calls without any
  // change to this object.
  return ModelBlocksValue && !(params && params->MakeForSelected);
}

void TCrDrawingParSpecif::LoadFrom(TXmlNode node) {
  ManyFile = ParamsReadBool(node, "ManyFile", false);
  ForAssembly = ParamsReadBool(node, "ForAssembly", true);
  ForFastener = ParamsReadBool(node, "ForFastener", true);
  ForAsmFast = ParamsReadBool(node, "ForAsmFast", false);
  SortType = ReadEnum(node, "SortType", sstPosit, 6);
  SortAssemblyType = ReadEnum(node, "SortAssemblyType", sstPosit, 6);
  AddGOSTMater = ParamsReadBool(node, "AddGOSTMater", true);
  TablesInBlocks = ParamsReadBool(node, "TablesInBlocks", false);
  // The key "ModelBlocks" fills the raw field; code that wants the effective setting calls
  // ModelBlocks().
  ModelBlocksValue = ParamsReadBool(node, "ModelBlocks", false);
  HierarchyBlock = ParamsReadBool(node, "HierarchyBlock", false);
  SeparatorBlocks = ParamsReadString(node, "SeparatorBlocks", "_");
  isTableWithoutSplitMaterial = ParamsReadBool(node, "isTableWithoutSplitMaterial", false);
  OutPutXLSinOneSheet = ParamsReadBool(node, "OutPutXLSinOneSheet", false);
  PlasticAutoRotate = ReadEnum(node, "PlasticAutoRotate", prFromPanel, 2);
  FileFormats = ParamsReadSet(node, "FileFormats", TSpecifFileFormats{ffLDW});
  OutInfoFormatPanel.LoadFrom(node.NodeByName("OutInfoFormatPanel"));
  OutInfoFormatAssembly.LoadFrom(node.NodeByName("OutInfoFormatAssembly"));
  OutInfoFormatSpecifButts.LoadFrom(node.NodeByName("OutInfoFormatSpecifButts"));
  // This filter bears the same name, "Butt", as the one in the advanced drawing group, but it is a
  // separate object reading from the specification's node, so the two settings do not collide.
  ButtFilter.LoadFrom(node);
}

void TCrDrawingParSpecif::SaveTo(TXmlNode node) const {
  node.NodesClear();
  ParamsWriteBool(node, "ManyFile", ManyFile);
  ParamsWriteBool(node, "ForAssembly", ForAssembly);
  ParamsWriteBool(node, "ForFastener", ForFastener);
  ParamsWriteBool(node, "ForAsmFast", ForAsmFast);
  ParamsWriteInteger(node, "SortType", SortType);
  ParamsWriteInteger(node, "SortAssemblyType", SortAssemblyType);
  ParamsWriteBool(node, "AddGOSTMater", AddGOSTMater);
  ParamsWriteBool(node, "TablesInBlocks", TablesInBlocks);
  // The raw value is saved, not the result of ModelBlocks(), so saving during a run on selected
  // objects does not turn the user's setting off.
  ParamsWriteBool(node, "ModelBlocks", ModelBlocksValue);
  ParamsWriteBool(node, "HierarchyBlock", HierarchyBlock);
  ParamsWriteString(node, "SeparatorBlocks", SeparatorBlocks);
  ParamsWriteBool(node, "isTableWithoutSplitMaterial", isTableWithoutSplitMaterial);
  ParamsWriteBool(node, "OutPutXLSinOneSheet", OutPutXLSinOneSheet);
  ParamsWriteInteger(node, "PlasticAutoRotate", PlasticAutoRotate);
  ParamsWriteSet(node, "FileFormats", FileFormats);
  OutInfoFormatPanel.SaveTo(ParamsGroupForWrite(node, "OutInfoFormatPanel"));
  OutInfoFormatAssembly.SaveTo(ParamsGroupForWrite(node, "OutInfoFormatAssembly"));
  OutInfoFormatSpecifButts.SaveTo(ParamsGroupForWrite(node, "OutInfoFormatSpecifButts"));
  ButtFilter.SaveTo(node);
}

namespace {

// Every column hidden but the kept kinds, which become visible; then a
// visible "Количество" column of two grid columns and two rows.
void KeepColumns(TOutInfoFormat& format, std::initializer_list<TOutInfoColumnType> keep,
                 TOutInfoColumnType countColumn) {
  // Visibility is assigned for each item, not just switched off for the unwanted ones, so a kept
  // column hidden in the loaded format is shown again. Hidden items stay in the format.
  for (int32_t i = 0; i < format.Count(); ++i) {
    TOutInfoFormatItem* item = format.Item(i);
    bool kept = false;
    for (TOutInfoColumnType c : keep)
      kept = kept || item->Column() == c;
    item->Visible = kept;
  }
  // The new column is added after the loop, so the loop does not visit it and its visibility is
  // set explicitly. Each call adds one more column.
  TOutInfoFormatItem* count = format.AddNew();
  count->SetCaptionOrig(TranslateStr("Количество"));
  count->SetColumn(countColumn);
  count->ColCount = 2;
  count->RowCount = 2;
  count->Visible = true;
}

} // namespace

void TCrDrawingParSpecif::SetPreviewParams(TDrawingMode mode) {
  // Only dmSpecifProject has a preset here. The preview and contour editor modes, which change the
  // other groups, leave the specification as loaded.
  if (mode != dmSpecifProject) return;
  KeepColumns(OutInfoFormatPanel, {octPosition, octName, octMaterial, octCountInProduc, octGotovayaDetal},
              octCountInProduc);
  KeepColumns(OutInfoFormatAssembly, {actPosition, actName, actCountInProduc}, actCountInProduc);
  SortType = sstPosit;
  SortAssemblyType = sstPosit;
  // ffLDW is added to the chosen formats and the others stay, so an empty set becomes just ffLDW.
  FileFormats.Include(ffLDW);
  ForAsmFast = true;
  isTableWithoutSplitMaterial = true;
}

} // namespace orv
