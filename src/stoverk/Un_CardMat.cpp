/*
 * Holds the state and rules of the material card: the constructor fills the fields from the
 * material, the editing methods change them, and CloseQuery checks them and calls StoreValues to
 * write back what differs. The numbers stay as text until then. Texture edits go to a separate
 * preview material, FActiveMt, and reach the stored parameters only through StoreValues. Classes
 * and the model parameter do not wait for OK: they change the card's data at once and, when a
 * transaction is given, the database too. ShowMaterialCard runs the whole sequence and reports
 * whether anything changed.
 */
#include "stoverk/Un_CardMat.h"
#include "stoverk/Un_BaseErrors.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/OrvUtils.h"
#include "base/OrvelConnection.h"
#include "platform/CodePages.h"
#include "platform/Exceptions.h"
#include "platform/FileUtils.h"
#include "platform/StrUtils.h"
#include "stoverk/Un_BaseDataSet.h"
#include "stoverk/Un_BaseHelpers.h"
#include "stoverk/Un_BaseOption.h"
#include "stoverk/Un_CardOperation.h"
#include "stoverk/Un_Classes.h"
#include "stoverk/Un_CoefSeria.h"
#include "stoverk/Un_DMBaseMat.h"
#include "stoverk/Un_InputBox.h"
#include "stoverk/Un_ModalForms.h"
#include "stoverk/Un_PMMat.h"

namespace stoverk {

namespace {

std::string WithoutApostrophes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\''), s.end());
  return s;
}

// The number of a field; a text that is not one counts as `def`.
double NumberOf(const std::string& text, double def) {
  double v = 0;
  return ParseDecimal(orv::Trim(text), v) ? v : def;
}

// The memo's lines, each followed by a line break.
std::string CommentLines(const std::string& memo) {
  // Turns CRLF into LF and ends the last line as well: "a\r\nb" becomes "a\nb\n". A text already
  // in this form comes out unchanged, and an empty memo stays empty.
  std::string out, line;
  size_t start = 0;
  while (start < memo.size()) {
    size_t end = memo.find('\n', start);
    if (end == std::string::npos) end = memo.size();
    line = memo.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out += line + "\n";
    start = end + 1;
  }
  return out;
}

void ShowOutsideFolder(const std::string& folder) {
  orv::TDialogs::MsgBox(orv::TranslateFmt(OutsideFolderText, {folder}));
}

} // namespace

// ---- opening ----

TFrmCardMat::TFrmCardMat(Tmdm& mdm, TBaseOption& options, TBaseMaterial& material, TListIDClass& listId,
                         TVarCallCardMaterial& call)
    : FMdm(mdm), FOptions(options), FMaterial(material), FListID(listId), FTr(call.Transaction),
      FModeRename(call.IsEdit), FModeGroup(call.IsGroup) {
  // 1. The preview material from the stored texture parameters.
  FTextureFolder = options.DirectoryTexture();
  // A working object of its own, so texture edits do not touch the material until StoreValues
  // copies them over.
  FActiveMt = std::make_unique<TTPMaterial>(material.ParamTexture(), FTextureFolder);
  // 2. The units.
  EnsureStarted(mdm.tr1);
  // Position 0 of both lists is the empty item with id 0. The two lists must grow together,
  // because one index serves both, and an index above 0 means that a unit is chosen.
  FMeasureIds.push_back(0);
  FMeasureNames.push_back("");
  {
    orv::TFbQuery q(mdm.tr1, "SELECT ID_MS, NAME_MEAS FROM MEASURE");
    q.Execute();
    while (q.Next()) {
      FMeasureIds.push_back(static_cast<int32_t>(q.AsInteger("ID_MS")));
      FMeasureNames.push_back(q.AsString("NAME_MEAS"));
    }
  }
  for (size_t i = 1; i < FMeasureIds.size(); ++i)
    if (FMeasureIds[i] == material.ID_MS()) {
      FMeasureIndex = static_cast<int32_t>(i);
      break;
    }
  // Must come before the groove is looked up below, which searches the list filled here.
  ReadGrooves();
  // 3. The fields.
  FName = material.Name();
  FArticle = material.Article();
  FClasses = material.Classes();
  FNum[nfCoef] = FloatToStrGeneral(material.Coef());
  FNum[nfPrice] = FloatToStrGeneral(material.Price());
  // Only the first parameter is shown. The old text is kept because AddParam and DeleteParam
  // change the material at once, so StoreValues could no longer see the change by comparing with
  // it.
  FParamText = FParamTextOld = material.ParamModel().Count() > 0 ? material.ParamModel().Value(0) : "";
  FNoAvailable = material.NoAvailable();
  FHasTexture = material.HasTexture();
  FNum[nfThickness] = FormatDecimals(material.Thickness(), 12);
  FNum[nfLength] = FloatToStrGeneral(material.Length());
  FNum[nfWidth] = FloatToStrGeneral(material.Width());
  FNum[nfWeight] = FloatToStrGeneral(material.Weight());
  FNum[nfOverHang] = FloatToStrGeneral(material.OverHang());
  FLabel = material.LabelMaterial();
  FProfile = material.Profile_Edge();
  if (!FProfile.empty())
    FProfilePicture =
        options.GetBitmapFRW(options.DirectoryFRW() + FProfile, ProfilePictureWidth, ProfilePictureHeight);
  // Finds the name for the stored id. An id of 0 means no groove and must not match a row.
  for (const auto& [id, name] : FGrooves)
    if (id == material.Groove_Edge() && id > 0) {
      FGroove = name;
      break;
    }
  // 5. The rounding rule.
  FNum[nfRoundValue] = "1";
  // ModeRound holds both the rule and its value, so the field is filled from it only for the
  // multiple rule and otherwise shows 1.
  switch (RoundModeKind(material.ModeRound())) {
  case 2: FRound = rcUpToWhole; break;
  case 3:
    FRound = rcUpToMultiple;
    FNum[nfRoundValue] = FloatToStrGeneral(material.ModeRound());
    break;
  default: FRound = rcNone; break;
  }
  // 6. The comment and the texture tab.
  FComment = material.Comment();
  // Comes last because it needs FActiveMt and the texture folder, and it also draws the first
  // preview.
  RefreshTexture();
}

TFrmCardMat::~TFrmCardMat() = default;

void TFrmCardMat::ReadGrooves() {
  // Cleared first, because AddGroove reads the list again.
  FGrooves.clear();
  EnsureStarted(FMdm.tr1);
  orv::TFbQuery q(FMdm.tr1, "SELECT ID_GRPM, NAME_GROUP FROM GROUP_PARAM_MODEL WHERE ENTRY = 14 AND USER_GROUP = 1");
  q.Execute();
  while (q.Next())
    FGrooves.emplace_back(static_cast<int32_t>(q.AsInteger("ID_GRPM")), q.AsString("NAME_GROUP"));
}

// Gives 0 for an empty or unknown name, which StoreValues then stores as no groove. Case is
// ignored, and of several equal names the first one wins.
int32_t TFrmCardMat::GrooveIdOf(const std::string& name) {
  if (name.empty()) return 0;
  for (const auto& [id, n] : FGrooves)
    if (orv::SameText(n, name)) return id;
  return 0;
}

std::string TFrmCardMat::ParamsCaption() const {
  switch (FMaterial.TypeMaterial()) {
  case 2: return "Параметры листового и погонного материалов";
  case 3: return "Параметры кромочного материала";
  default: return "Параметры";
  }
}

bool TFrmCardMat::ParamsVisible() const {
  // These are the two types for which ParamsCaption has a caption of its own.
  return FMaterial.TypeMaterial() == 2 || FMaterial.TypeMaterial() == 3;
}

std::string TFrmCardMat::WidthCaption() const {
  return FMaterial.TypeMaterial() == 2 ? "Макс. ширина" : "Ширина";
}

// ---- editing ----

void TFrmCardMat::LeaveName() {
  FName = orv::Trim(FName);
}

void TFrmCardMat::LeaveArticle() {
  FArticle = orv::Trim(FArticle);
}

void TFrmCardMat::LeaveNumber(TNumField f) {
  double v = 0;
  // A readable number stays as typed; only other text is replaced. The rounding value falls back
  // to 1 and not 0, because a stored 0 means no rounding.
  if (!ParseDecimal(orv::Trim(FNum[f]), v)) FNum[f] = f == nfRoundValue ? "1" : "0";
}

char32_t TFrmCardMat::NumericKey(char32_t key) {
  return FilterNumericKey(key, true, false);
}

void TFrmCardMat::SetHasTexture(bool v) {
  FHasTexture = v;
  // Switching the texture off keeps the picture and its parameters, so switching it on again
  // brings them back.
  if (v) RefreshTexture();
}

bool TFrmCardMat::AddClass() {
  // The link goes straight to the database, so a card opened without a transaction cannot change
  // classes.
  if (!FTr) return false;
  int32_t idClass = 0;
  std::string abbv;
  if (!TFrmClasses::GetABBV(FMdm, TBaseTable::btMaterial, idClass, abbv, FTr)) return false;
  // Refuses a class whose code overlaps one the material already has.
  if (ClassCodesOverlap(abbv, FClasses, false)) return false;
  // The code and the id are taken only once the link is written.
  try {
    LinkClass(FMdm, TBaseTable::btMaterial, FMaterial.ID(), idClass, FTr);
  } catch (const std::exception& e) {
    orv::TDialogs::ErrBox(orv::TranslateStr(ClassUpdateErrorText) + "\n" + BaseErrorText(e));
    return false;
  }
  // Trim removes the leading space when the material had no class: "" and "K1" give "K1".
  FClasses = orv::Trim(FClasses + " " + abbv);
  FListID.push_back(idClass);
  return true;
}

bool TFrmCardMat::DeleteClass() {
  if (!FTr) return false;
  // The dialog gets a copy of the codes, so the card's text changes only when it reports success.
  std::string classes = FClasses;
  if (!TFrmClassDel::ShowForm(TBaseTable::btMaterial, FMaterial.ID(), *FTr, classes, FListID)) return false;
  FClasses = classes;
  return true;
}

bool TFrmCardMat::AddParam() {
  int32_t idParam = 0;
  std::string text;
  if (!TFrmPMMat::GetParam(FMdm, idParam, text)) return false;
  FParamText = text;
  // The material keeps a single parameter through this card, so the old one is cleared before the
  // new one is added. This happens before OK is pressed.
  FMaterial.ParamModel().Clear();
  FMaterial.ParamModel().Add(idParam, text);
  if (FTr) {
    try {
      // The old links go first, so that the new one is the only one left. Without a transaction
      // only the material in memory changes.
      UnlinkModelParameters(FMdm, FMaterial.ID(), FTr);
      LinkModelParameter(FMdm, FMaterial.ID(), idParam, FTr);
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(BaseErrorText(e));
    }
  }
  return true;
}

bool TFrmCardMat::DeleteParam() {
  // Nothing to delete: neither the card nor the database is touched.
  if (FMaterial.ParamModel().Count() == 0) return false;
  FParamText.clear();
  FMaterial.ParamModel().Clear();
  if (FTr) {
    try {
      UnlinkModelParameters(FMdm, FMaterial.ID(), FTr);
    } catch (const std::exception& e) {
      orv::TDialogs::ErrBox(BaseErrorText(e));
    }
  }
  return true;
}

bool TFrmCardMat::AssignProfile() {
  const std::string folder = FOptions.DirectoryFRW();
  // Goes in as the full path of the current profile and comes back as the chosen file.
  std::string file = folder + FProfile;
  if (!FOptions.GetFileNameFRW(file)) return false;
  // Only the part below the folder is kept, because the constructor builds the full path again as
  // the folder plus FProfile. A file outside the folder has no such part and is refused.
  const std::string tail = TexturePathTail(file, folder);
  if (folder.empty() || tail.empty()) {
    ShowOutsideFolder(folder);
    return false;
  }
  FProfile = tail;
  FProfilePicture = FOptions.GetBitmapFRW(file, ProfilePictureWidth, ProfilePictureHeight);
  return true;
}

void TFrmCardMat::DeleteProfile() {
  FProfile.clear();
  FProfilePicture.reset();
}

bool TFrmCardMat::AddGroove() {
  std::string name;
  orv::TIntf<orv::IOrvelInterface> intf;
  try {
    // Without the interface the groove chooser cannot be opened, and the card simply keeps its
    // groove.
    orv::GetOrvelInterface(intf);
  } catch (const orv::Exception&) {
    return false;
  }
  if (!intf) return false;
  name = intf->ChooseEdgeCut();
  if (name.empty()) return false;
  // Read again because the list was filled when the card opened and the chooser may have added a
  // groove since.
  ReadGrooves();
  for (const auto& [id, n] : FGrooves)
    if (orv::SameText(n, name)) {
      // Takes the spelling of the list and not that of the chooser, as the comparison ignores
      // case.
      FGroove = n;
      return true;
    }
  orv::TDialogs::MsgBox(orv::TranslateStr(GrooveMissingText));
  return false;
}

void TFrmCardMat::RoundExamples() {
  orv::TDialogs::MsgBox(orv::TranslateStr(CommandInDevelopmentText));
}

// ---- the texture tab ----

void TFrmCardMat::TextureChanged() {
  // Without this flag StoreValues leaves the stored texture parameters alone. Changes that need
  // the picture loaded again go through RefreshTexture instead and set the flag themselves.
  FEditParam = true;
  DrawPreview();
}

void TFrmCardMat::SetOverlayIndex(int32_t i) {
  // Item 0 is the plain colour; any other index means the picture.
  FActiveMt->SetColorUse(i == 0);
  FEditParam = true;
  RefreshTexture();
}

bool TFrmCardMat::ChooseColor() {
  uint32_t c = static_cast<uint32_t>(FActiveMt->DiffuseColor());
  if (!orv::TDialogs::ColorDialog(c)) return false;
  // Keeps the low 24 bits, so 0xFF112233 is stored as 0x112233.
  FActiveMt->SetDiffuseColor(static_cast<int32_t>(c & 0xFFFFFF));
  // Picking a colour switches to colour mode, just as picking a file in AssignTexture switches it
  // off.
  FActiveMt->SetColorUse(true);
  FEditParam = true;
  RefreshTexture();
  return true;
}

bool TFrmCardMat::AssignTexture() {
  std::string file, dir;
  // The dialog opens on the current picture, or in the texture folder when there is none.
  if (!FActiveMt->Path().empty()) {
    const std::filesystem::path p(FActiveMt->Path());
    dir = p.parent_path().string();
    file = p.filename().string();
  } else {
    dir = FTextureFolder;
  }
  const std::vector<orv::TFileDialogFilter> filters = {
      {"", orv::TranslateStr("Изображения"), "*.jpg;*.jpeg;*.bmp;*.png;*.gif;*.tif;*.tiff;*.ico", "", "", ""}};
  if (!orv::TDialogs::OpenDialog(filters, file, orv::TranslateStr("Загрузить"), "", dir)) return false;
  // The texture is kept relative to the texture folder, so a file outside it is refused before
  // anything changes.
  if (FTextureFolder.empty() || TexturePathTail(file, FTextureFolder).empty()) {
    ShowOutsideFolder(FTextureFolder);
    return false;
  }
  FActiveMt->SetPath(file);
  // Must come before RefreshTexture, which loads the picture only when the colour is not in use.
  FActiveMt->SetColorUse(false);
  FEditParam = true;
  RefreshTexture();
  return true;
}

bool TFrmCardMat::CancelTexture() {
  if (FActiveMt->Path().empty()) return false;
  if (!orv::TDialogs::MsgDlgYesNo(orv::TranslateStr(DeleteTextureText), orv::mtConfirmation)) return false;
  FActiveMt->SetPath("");
  // The picture and file name are cleared here because TextureChanged only redraws the preview.
  FTexturePicture = orv::TBmpImage();
  FTextureFile.clear();
  TextureChanged();
  return true;
}

void TFrmCardMat::SetMirrored(bool v) {
  FActiveMt->SetRetry(v);
  TextureChanged();
}

void TFrmCardMat::SetStretched(bool v) {
  FActiveMt->SetStretch(v);
  TextureChanged();
}

void TFrmCardMat::SetStep(int32_t x, int32_t y) {
  // A step is at least 1, while an offset may be 0. SetStep(0, 20000) sets 1 and 10000.
  FActiveMt->SetTexSX(static_cast<float>(std::clamp(x, 1, 10000)));
  FActiveMt->SetTexSY(static_cast<float>(std::clamp(y, 1, 10000)));
  TextureChanged();
}

void TFrmCardMat::SetOffset(int32_t x, int32_t y) {
  FActiveMt->SetTexDX(static_cast<float>(std::clamp(x, 0, 10000)));
  FActiveMt->SetTexDY(static_cast<float>(std::clamp(y, 0, 10000)));
  TextureChanged();
}

// The first three values are stored as fractions and shown as percent, so 0.25 gives 25; shininess
// and angle are taken as they are. SetSliderValue does the reverse.
int32_t TFrmCardMat::SliderValue(TSlider s) const {
  const TTPMaterial& m = *FActiveMt;
  double v = 0;
  switch (s) {
  case slTransparency: v = m.Transparent() * 100.0; break;
  case slReflection: v = m.Mirror() * 100.0; break;
  case slBrightness: v = m.Bright() * 100.0; break;
  case slShininess: v = m.Shiness(); break;
  case slAngle: v = m.Angle(); break;
  default: break;
  }
  // Converting a value that is not finite, or beyond the range of int32_t, would be undefined;
  // hence this test and the limits of the clamp.
  if (!std::isfinite(v)) return 0;
  // Rounds instead of cutting off: 0.29 * 100 comes out just below 29 and would otherwise show as
  // 28.
  return static_cast<int32_t>(std::clamp(std::nearbyint(v), -1e9, 1e9));
}

void TFrmCardMat::SetSliderValue(TSlider s, int32_t v) {
  // The slider's own range is applied before the value is scaled.
  v = std::clamp(v, 0, SliderMax(s));
  TTPMaterial& m = *FActiveMt;
  switch (s) {
  case slTransparency: m.SetTransparent(static_cast<float>(v / 100.0)); break;
  case slReflection: m.SetMirror(static_cast<float>(v / 100.0)); break;
  case slBrightness: m.SetBright(static_cast<float>(v / 100.0)); break;
  case slShininess: m.SetShiness(static_cast<float>(v)); break;
  case slAngle: m.SetAngle(static_cast<float>(v)); break;
  default: return;
  }
  TextureChanged();
}

// Fits a picture of w by h into a panel of pw by ph, keeping its proportions and a margin of 3,
// and returns left, top, width and height. A 200 by 100 picture in a 106 by 106 panel has 100 by
// 100 available, is limited by its width and gives {3, 28, 100, 50}.
std::array<int32_t, 4> TFrmCardMat::FitPicture(int32_t w, int32_t h, int32_t pw, int32_t ph) {
  const int32_t aw = std::max(pw - 6, 1), ah = std::max(ph - 6, 1);
  // Keeps the divisions below from dividing by zero; an empty picture gets an empty rectangle.
  if (w < 1 || h < 1) return {3, 3, 0, 0};
  // Compares w/h with aw/ah by cross-multiplying, which needs no fractions; 64 bits keep the
  // products from overflowing.
  if (int64_t(w) * ah >= int64_t(h) * aw) {
    const int32_t fh = static_cast<int32_t>(int64_t(h) * aw / w);
    return {3, (ph - fh) / 2, aw, fh};
  }
  const int32_t fw = static_cast<int32_t>(int64_t(w) * ah / h);
  return {(pw - fw) / 2, 3, fw, ah};
}

void TFrmCardMat::RefreshTexture() {
  const std::string path = FActiveMt->Path();
  // A missing file only leaves the picture empty: the path stays in FActiveMt and no message
  // appears.
  const bool exists = !path.empty() && orv::FileExists(path);
  FTextureFile = exists ? TexturePathTail(path, FTextureFolder) : std::string();
  FTexturePicture = orv::TBmpImage();
  if (exists && !FActiveMt->ColorUse() && !LoadPicture(path, FTexturePicture)) {
    FTexturePicture = orv::TBmpImage();
    FTextureFile.clear();
    // A file that exists but cannot be read loses its path, so the next refresh does not show the
    // message again. FEditParam is not set here, so this alone does not change the stored
    // parameters.
    FActiveMt->SetPath("");
    orv::TDialogs::MsgBox(orv::TranslateFmt(PictureLoadFailedText, {path}));
  }
  DrawPreview();
}

void TFrmCardMat::DrawPreview() {
  FPreview.SetSize(PreviewWidth, PreviewHeight);
  FActiveMt->DrawPreview(FPreview, TPreviewModeTP::mpmFull, TPreviewShapeTP::mpsSphere);
}

// ---- closing ----

bool TFrmCardMat::ExistsBy(const char* where, const std::vector<orv::TFbValue>& values) {
  // Uses the card's own transaction when there is one, so the check also sees what that
  // transaction has not yet committed.
  orv::TFbTransaction& t = FTr ? *FTr : FMdm.tr1;
  EnsureStarted(t);
  // The material itself does not count: renaming it with its own article
  // is no duplicate.
  orv::TFbQuery q(t, std::string("SELECT FIRST 1 ID_M FROM MATERIAL WHERE ") + where + " AND ID_M <> ?");
  std::vector<orv::TFbValue> args = values;
  // The id goes last because its placeholder ends the statement. That part is joined with AND, so
  // a condition containing OR would need brackets of its own.
  args.emplace_back(int64_t{FMaterial.ID()});
  q.Execute(args);
  return q.Next();
}

bool TFrmCardMat::Exists(TCheckRule rule) {
  // The casts give the parameters a type, which Firebird cannot work out for a bare placeholder
  // inside UPPER.
  static const char* byName = "UPPER(NAME_MAT) = UPPER(CAST(? AS VARCHAR(250)))";
  static const char* byArticle = "UPPER(ARTICLE) = UPPER(CAST(? AS VARCHAR(250)))";
  static const char* byBoth =
      "UPPER(NAME_MAT) = UPPER(CAST(? AS VARCHAR(250))) AND UPPER(ARTICLE) = UPPER(CAST(? AS VARCHAR(250)))";
  // An empty article is never looked up, so materials without one do not count as duplicates of
  // each other. crArticle then finds nothing, and crNameAndArticle falls back to the name alone.
  const bool article = !FArticle.empty();
  switch (rule) {
  case crArticle: return article && ExistsBy(byArticle, {FArticle});
  case crName: return ExistsBy(byName, {FName});
  case crNameAndArticle: return article ? ExistsBy(byBoth, {FName, FArticle}) : ExistsBy(byName, {FName});
  case crArticleOrName: return (article && ExistsBy(byArticle, {FArticle})) || ExistsBy(byName, {FName});
  }
  return false;
}

TFrmCardMat::TCloseResult TFrmCardMat::CloseQuery() {
  FChanged = false;
  FFocusName = false;
  // A group edit skips the checks of name, duplicates and unit, and goes straight to storing.
  if (!FModeGroup) {
    // A blank name closes the card as cancelled, and nothing is stored.
    if (orv::Trim(FName).empty()) return TCloseResult::Cancel;
    FArticle = WithoutApostrophes(orv::Trim(FArticle));
    FName = WithoutApostrophes(orv::Trim(FName));
    const bool sameName = FModeRename && orv::AnsiUpperCase(FName) == orv::AnsiUpperCase(FMaterial.Name());
    if (!sameName && Exists(FCheck)) {
      orv::TDialogs::MsgBox(orv::TranslateStr(MaterialExistsText));
      FFocusName = true;
      return TCloseResult::StayOpen;
    }
    // Index 0 is the empty item, so a single material cannot be saved without a unit.
    if (FMeasureIndex <= 0 || FMeasureIndex >= static_cast<int32_t>(FMeasureNames.size())) {
      orv::TDialogs::MsgBox(orv::TranslateStr(NoMeasureText));
      return TCloseResult::StayOpen;
    }
  }
  // Runs only after all checks have passed, so a card that stays open has not yet written its
  // fields to the material.
  StoreValues();
  return TCloseResult::Ok;
}

// Compares each field with the material and sets only those that differ. FChanged was cleared by
// CloseQuery and ends up true if at least one did.
void TFrmCardMat::StoreValues() {
  TBaseMaterial& m = FMaterial;
  bool& changed = FChanged;
  // Name and article belong to a single material, so a group edit leaves them alone.
  if (!FModeGroup) {
    if (FName != m.Name()) m.SetName(FName), changed = true;
    if (FArticle != m.Article()) m.SetArticle(FArticle), changed = true;
  }
  // The unit by its name (0 for the empty item).
  int32_t idMs = 0;
  std::string measure;
  if (FMeasureIndex > 0 && FMeasureIndex < static_cast<int32_t>(FMeasureNames.size())) {
    const std::string& name = FMeasureNames[static_cast<size_t>(FMeasureIndex)];
    // Takes the first unit with the chosen name, ignoring case, so of two rows with equal names
    // the earlier id is stored.
    for (size_t i = 1; i < FMeasureNames.size(); ++i)
      if (orv::SameText(FMeasureNames[i], name)) {
        idMs = FMeasureIds[i];
        measure = FMeasureNames[i];
        break;
      }
  }
  if (idMs != m.ID_MS()) {
    m.SetID_MS(idMs);
    m.SetMeasure(measure);
    changed = true;
  }
  if (FClasses != m.Classes()) m.SetClasses(FClasses), changed = true;
  // Only marks the change; the parameter itself was already put into the material by AddParam or
  // DeleteParam.
  if (FParamText != FParamTextOld) changed = true;
  // The tolerance keeps a number that merely went to text and back from counting as a change. A
  // text that is not a number is stored as 0.
  auto number = [&changed](const std::string& text, double old, auto set) {
    const double v = NumberOf(text, 0);
    if (!NearlyEqual(1e-8, v, old)) {
      set(v);
      changed = true;
    }
  };
  number(FNum[nfCoef], m.Coef(), [&m](double v) { m.SetCoef(v); });
  number(FNum[nfPrice], m.Price(), [&m](double v) { m.SetPrice(v); });
  number(FNum[nfThickness], m.Thickness(), [&m](double v) { m.SetThickness(v); });
  number(FNum[nfLength], m.Length(), [&m](double v) { m.SetLength(v); });
  number(FNum[nfWidth], m.Width(), [&m](double v) { m.SetWidth(v); });
  number(FNum[nfWeight], m.Weight(), [&m](double v) { m.SetWeight(v); });
  number(FNum[nfOverHang], m.OverHang(), [&m](double v) { m.SetOverHang(v); });
  if (FNoAvailable != m.NoAvailable()) m.SetNoAvailable(FNoAvailable), changed = true;
  // A stored comment ends with a line break; an untouched memo is no change.
  if (orv::Trim(FComment) != orv::Trim(m.Comment())) m.SetComment(CommentLines(FComment)), changed = true;
  if (orv::Trim(FLabel) != m.LabelMaterial()) m.SetLabelMaterial(orv::Trim(FLabel)), changed = true;
  if (FProfile != m.Profile_Edge()) m.SetProfile_Edge(FProfile), changed = true;
  // A name that is not in the list gives 0 and so removes the groove.
  const int32_t groove = GrooveIdOf(FGroove);
  if (groove != m.Groove_Edge()) m.SetGroove_Edge(groove), changed = true;
  if (FHasTexture != m.HasTexture()) m.SetHasTexture(FHasTexture), changed = true;
  // The rounding rule.
  const int32_t kind = RoundModeKind(m.ModeRound());
  // The rule is stored in one number: 0 for none, -1 for up to a whole, and the multiple itself
  // for the third rule. Going from a multiple of 5 to whole numbers changes the stored 5 to -1.
  if (FRound == rcNone && kind != 1) m.SetModeRound(0), changed = true;
  if (FRound == rcUpToWhole && kind != 2) m.SetModeRound(-1.0), changed = true;
  if (FRound == rcUpToMultiple) {
    const double v = NumberOf(FNum[nfRoundValue], 1);
    if (kind != 3 || !NearlyEqual(1e-8, v, m.ModeRound())) m.SetModeRound(v), changed = true;
  }
  // The texture parameters.
  if (m.HasTexture() && FEditParam) {
    // HasTexture already has its new value here, so texture edits are dropped when the card closes
    // with the texture switched off.
    FActiveMt->CopyToBaseTexture(m.ParamTexture(), FTextureFolder);
    changed = true;
  }
}

// ---- the call ----

bool ShowMaterialCard(Tmdm& mdm, TBaseOption& options, TBaseMaterial& material, TListIDClass& listId,
                      TVarCallCardMaterial& call) {
  TFrmCardMat card(mdm, options, material, listId, call);
  // Brings the caller's number into the range of the four rules before the cast; 7, for example,
  // becomes 3.
  card.SetCheckRule(static_cast<TFrmCardMat::TCheckRule>(std::clamp(call.CheckByArtName, 0, 3)));
  const bool ok = TModalForm<TFrmCardMat>::Execute(card);
  // The rule goes back to the caller even after Cancel, so the choice made in the card is not
  // lost.
  call.CheckByArtName = card.CheckRule();
  // OK without a change reports false, like Cancel.
  return ok && card.Changed();
}

void RegisterMaterialCard() {
  TModalForm<TVarCallCardMaterial>::SetRunner([](TVarCallCardMaterial& call) {
    // The material and the connection are required. Missing options fall back to the process-wide
    // ones, and a missing class list to a temporary one that ends with the call.
    if (!call.Mdm || !call.Material) return false;
    TListIDClass own;
    return ShowMaterialCard(*call.Mdm, call.Options ? *call.Options : BaseOption(), *call.Material,
                            call.ClassIds ? *call.ClassIds : own, call);
  });
}

} // namespace stoverk
