// "Материал": the card of one material of the base. It edits the
// TBaseMaterial the materials window gives it (names, unit, classes,
// prices, sizes, the edge data, the rounding rule, the comment, the
// hardware parameter and the texture with its preview) and writes class
// and hardware-parameter links at once in the window's card transaction;
// the window writes the material row itself, or rolls everything back to
// its save point.
//
// The window shows the card through TModalForm<TVarCallCardMaterial>;
// RegisterMaterialCard makes ShowMaterialCard its runner. The Qt window
// (forms/FormCardMat) shows TFrmCardMat and forwards the user's actions.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/BmpFile.h"
#include "stoverk/Un_BaseMat.h"
#include "stoverk/Un_ClassDel.h"
#include "stoverk/Un_MainDM.h"
#include "stoverk/Un_TPMaterial.h"
#include "stoverk/Un_TypeBaseData.h"

namespace stoverk {

class TBaseOption;

inline constexpr const char* MaterialExistsText = "Материал с таким наименованием и/или артикулом уже существует";
inline constexpr const char* NoMeasureText = "Не указана единица измерения";
inline constexpr const char* OutsideFolderText = "Файл должен находиться в директории(поддиректории) \"%s\"";
inline constexpr const char* GrooveMissingText = "Данное наименование паза отсутствует в базе";
inline constexpr const char* PictureLoadFailedText = "Невозможно загрузить файл \"%s\"";
inline constexpr const char* DeleteTextureText = "Удалить текстуру?";
inline constexpr const char* CommandInDevelopmentText = "Команда в разработке";
inline constexpr const char* NoTextureText = "Нет текстуры";

class TFrmCardMat {
public:
  static constexpr const char* Caption = "Материал";
  static constexpr int32_t PreviewWidth = 136, PreviewHeight = 126;
  // The size the fragment picture is made at.
  static constexpr int32_t ProfilePictureWidth = 120, ProfilePictureHeight = 80;
  enum class TCloseResult { Ok, Cancel, StayOpen };
  // The numeric fields: they take keys through NumericKey and become "0"
  // ("1" for the rounding value) when left without a number.
  enum TNumField { nfThickness, nfLength, nfWidth, nfWeight, nfCoef, nfPrice, nfOverHang, nfRoundValue, nfCount };
  // "Способ округления количества".
  enum TRoundChoice { rcNone, rcUpToWhole, rcUpToMultiple };
  // "Проверять уникальность материала": only by article, only by name,
  // by article and name, by article or name.
  enum TCheckRule { crArticle, crName, crNameAndArticle, crArticleOrName };

  TFrmCardMat(Tmdm& mdm, TBaseOption& options, TBaseMaterial& material, TListIDClass& listId,
              TVarCallCardMaterial& call);
  ~TFrmCardMat();
  TFrmCardMat(const TFrmCardMat&) = delete;
  TFrmCardMat& operator=(const TFrmCardMat&) = delete;

  bool ModeRename() const { return FModeRename; }
  bool ModeGroup() const { return FModeGroup; }
  bool EditParam() const { return FEditParam; }
  TTPMaterial& ActiveMt() { return *FActiveMt; }
  const TBaseMaterial& Material() const { return FMaterial; }

  // ---- layout ----
  // Name, article and the uniqueness rule are hidden in group mode.
  bool NameVisible() const { return !FModeGroup; }
  // "Параметры" by the material type: sheet and linear (2), edge (3),
  // hidden for the others; "Дополнительные параметры" for edges only.
  std::string ParamsCaption() const;
  bool ParamsVisible() const;
  bool ExtraVisible() const { return FMaterial.TypeMaterial() == 3; }
  std::string WidthCaption() const;
  bool TextureTabVisible() const { return FHasTexture; }
  // The name field takes the focus when the card is shown.
  bool FocusOnName() const { return FFocusName && NameVisible(); }

  // ---- the general tab ----
  const std::string& Name() const { return FName; }
  void SetName(std::string s) { FName = std::move(s); }
  const std::string& Article() const { return FArticle; }
  void SetArticle(std::string s) { FArticle = std::move(s); }
  void LeaveName();
  void LeaveArticle();
  // "Единица измерения": an empty first item, then the units in the
  // server's order.
  const std::vector<std::string>& MeasureItems() const { return FMeasureNames; }
  int32_t MeasureIndex() const { return FMeasureIndex; }
  void SetMeasureIndex(int32_t i) { FMeasureIndex = i; }
  const std::string& ClassText() const { return FClasses; }
  const std::string& ParamText() const { return FParamText; }
  bool NoAvailable() const { return FNoAvailable; }
  void SetNoAvailable(bool v) { FNoAvailable = v; }
  bool HasTexture() const { return FHasTexture; }
  // "Текстура": shows or hides the texture tab; checked, the texture
  // display is refreshed, else the small picture is cleared.
  void SetHasTexture(bool v);
  // A double click on the small texture picture or a fragment picture:
  // "Текстура" checked; the window opens the texture tab.
  void PictureDoubleClick() { SetHasTexture(true); }
  const std::string& Text(TNumField f) const { return FNum[f]; }
  void SetText(TNumField f, std::string s) { FNum[f] = std::move(s); }
  void LeaveNumber(TNumField f);
  static char32_t NumericKey(char32_t key);
  const std::string& LabelText() const { return FLabel; }
  void SetLabelText(std::string s) { FLabel = std::move(s); }
  const std::string& Comment() const { return FComment; }
  void SetComment(std::string s) { FComment = std::move(s); }
  const std::string& ProfileName() const { return FProfile; }
  // The kernel library's picture of the fragment (null: none).
  const orv::TBmpImage* ProfilePicture() const { return FProfilePicture.get(); }
  const std::string& GrooveName() const { return FGroove; }
  TRoundChoice RoundChoice() const { return FRound; }
  void SetRoundChoice(TRoundChoice c) { FRound = c; }
  bool RoundValueEnabled() const { return FRound == rcUpToMultiple; }
  TCheckRule CheckRule() const { return FCheck; }
  void SetCheckRule(TCheckRule r) { FCheck = r; }

  // ---- the general tab's buttons ----
  bool AddClass();
  bool DeleteClass();
  bool AddParam();
  bool DeleteParam();
  bool AssignProfile();
  void DeleteProfile();
  bool AddGroove();
  void DeleteGroove() { FGroove.clear(); }
  void RoundExamples();

  // ---- the texture tab ----
  // "Параметры наложения": 0 "Цвет", 1 "Текстура".
  int32_t OverlayIndex() const { return FActiveMt->ColorUse() ? 0 : 1; }
  void SetOverlayIndex(int32_t i);
  // The swatch: the diffuse colour when the colour is used, else none.
  bool SwatchShown() const { return FActiveMt->ColorUse(); }
  bool ChooseColor();
  bool AssignTexture();
  bool CancelTexture();
  bool Mirrored() const { return FActiveMt->Retry(); }
  void SetMirrored(bool v);
  // "Растянуть" (true) or "Настроить" (false).
  bool Stretched() const { return FActiveMt->Stretch(); }
  void SetStretched(bool v);
  bool StepEnabled() const { return !FActiveMt->Stretch(); }
  void SetStep(int32_t x, int32_t y);
  void SetOffset(int32_t x, int32_t y);
  // Sliders: transparency, reflection, brightness and angle 0 to 100,
  // shininess 0 to 128; the first three are the material's value times 100.
  enum TSlider { slTransparency, slReflection, slShininess, slBrightness, slAngle, slCount };
  int32_t SliderValue(TSlider s) const;
  void SetSliderValue(TSlider s, int32_t v);
  static int32_t SliderMax(TSlider s) { return s == slShininess ? 128 : 100; }
  // The texture file relative to the texture folder while the file exists.
  const std::string& TextureFileText() const { return FTextureFile; }
  // The two pictures are shown only when the texture is used.
  bool TexturePicturesVisible() const { return !FActiveMt->ColorUse(); }
  // The loaded texture picture (empty: "Нет текстуры").
  const orv::TBmpImage& TexturePicture() const { return FTexturePicture; }
  // Where a picture of w x h fits into a panel of pw x ph: the aspect kept
  // inside the panel less 3 pixels on each side, centred along the other
  // axis. {left, top, width, height}.
  static std::array<int32_t, 4> FitPicture(int32_t w, int32_t h, int32_t pw, int32_t ph);
  const TPreviewBitmap& Preview() const { return FPreview; }
  // Reloads the texture picture and redraws the preview.
  void RefreshTexture();

  // ---- closing ----
  TCloseResult CloseQuery();
  // What CloseQuery stored: true when a value of the material changed.
  bool Changed() const { return FChanged; }

private:
  bool Exists(TCheckRule rule);
  bool ExistsBy(const char* where, const std::vector<orv::TFbValue>& values);
  void TextureChanged();
  void DrawPreview();
  int32_t GrooveIdOf(const std::string& name);
  void ReadGrooves();
  void StoreValues();

  Tmdm& FMdm;
  TBaseOption& FOptions;
  TBaseMaterial& FMaterial;
  TListIDClass& FListID;
  orv::TFbTransaction* FTr;
  bool FModeRename, FModeGroup;
  bool FEditParam = false;
  bool FFocusName = true;
  bool FChanged = false;
  std::unique_ptr<TTPMaterial> FActiveMt;
  std::string FTextureFolder;
  std::vector<int32_t> FMeasureIds;
  std::vector<std::string> FMeasureNames;
  int32_t FMeasureIndex = 0;
  std::vector<std::pair<int32_t, std::string>> FGrooves;
  std::string FName, FArticle, FClasses, FParamText, FParamTextOld, FLabel, FComment, FProfile, FGroove;
  std::array<std::string, nfCount> FNum;
  bool FNoAvailable = false, FHasTexture = false;
  TRoundChoice FRound = rcNone;
  TCheckRule FCheck = crNameAndArticle;
  std::unique_ptr<orv::TBmpImage> FProfilePicture;
  std::string FTextureFile;
  orv::TBmpImage FTexturePicture;
  TPreviewBitmap FPreview{PreviewWidth, PreviewHeight};
};

// Shows the card for the material; true when a value of it changed. The
// uniqueness rule of the call is shown and written back.
bool ShowMaterialCard(Tmdm& mdm, TBaseOption& options, TBaseMaterial& material, TListIDClass& listId,
                      TVarCallCardMaterial& call);
// Makes ShowMaterialCard the runner of TModalForm<TVarCallCardMaterial>
// (the call must carry Mdm and Material; without Options the process-wide
// settings are used).
void RegisterMaterialCard();

} // namespace stoverk
