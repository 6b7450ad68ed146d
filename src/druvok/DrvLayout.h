// The sheet layout of the print program: images (drawings, fragments and
// library members read into element layers) placed in one plane in
// millimetres, and the grid of equal printer sheets from (0, 0) that covers
// them. The layout adds images, keeps the extents and the grid following
// them, marks empty sheets, numbers the sheets, hit-tests and snaps, and
// draws itself on the kernel's current canvas.
//
// Layout coordinates: X to the right, Y upwards. A deleted image keeps its
// entry and its layer (an empty name marks it) so that indices stay valid.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "druvok/DrvGlobals.h"
#include "druvok/OblBufer.h"

namespace orv::druvok {

struct TLst {
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  uint8_t Pechat = 1;
  uint8_t Zapoln = 0;
  double NomX = 0, NomY = 0;
  std::string NomText;
};

struct TIzo {
  std::string ImjIzo;
  int32_t AdrLib = 0, DlinLib = 0;
  double Mstb = 1, Ugol = 0, SmX = 0, SmY = 0, SmXt = 0, SmYt = 0;
  Pnt GabIzoMin{0, 0}, GabIzoMax{0, 0};
  Pnt Ug1{0, 0}, Ug2{0, 0}, Ug3{0, 0}, Ug4{0, 0};
  int32_t NomLst = 0;
  bool Deleted() const { return ImjIzo.empty(); }
  TPlacement Placement() const { return {Ugol, SmX, SmY, Mstb}; }
};

// One recorded image state of the undo history: added (1), placement
// changed (2) or deleted (3).
struct TIzoRC {
  int32_t VidIzm = 0;
  int32_t NomIzo = 0;
  std::string ImjIzo;
  double Mstb = 1, Ugol = 0, SmX = 0, SmY = 0;
};
// One step: records in pairs, before (even entries) and after (odd) the
// change of one image.
using TElOtkat = std::vector<TIzoRC>;
struct TMasOtkat {
  uint8_t Nazad = 1;
  std::vector<TElOtkat> Steps;
};

using TMasizo = std::vector<TIzo>;
using TMasOblIzo = std::vector<std::unique_ptr<TOblBufer>>;
using TMaslst = std::vector<TLst>;

// The silver of hidden elements on the screen (0x00BBGGRR).
constexpr uint32_t DrvHiddenColor = 0xC0C0C0;
constexpr double SnapStartDistance = 1e21;
// The most sheets the grid has along either side.
constexpr int32_t MaxSheetsPerSide = 256;

// The text of a sheet number from the template: the first "%1" becomes the
// number, the first "%2" the count, "%3" the order, "%4" the product and
// "%5" the date (short form); cut to 255 characters.
std::string FormatSheetNumber(const std::string& templ, int32_t number, int32_t count, const std::string& order,
                              const std::string& product, const std::string& date);
// The short date form (dd.mm.yyyy) of a day count from 30.12.1899.
std::string ShortDateText(double date);
// A unique file "Print" + extension in a new folder of this user only
// (mode 0700); empty when none can be made. RemovePrivateTemp removes the
// file and its folder.
std::string PrivateTempFile(const std::string& extension);
void RemovePrivateTemp(const std::string& file);

class TDrvLayout {
public:
  TDrvLayout();

  // Printable sheet size in whole millimetres.
  double ShirL = 210, VysL = 297;
  int32_t KolX = 1, KolY = 1;
  TMasizo MasIzo;
  TMasOblIzo MasOblIzo;
  TMaslst MasLst;
  int32_t TekIzo = -1;
  Pnt GabMin{0, 0}, GabMax{210, 297};
  bool BatchLoad = false;
  bool MarkEmpty = true;
  // Set while a drag of the current image is armed or running.
  bool DragArmed = false;
  // While printing invisible elements are left out.
  bool Printing = false;

  // The image list box: one entry an image, copies numbered.
  std::vector<std::string> ListEntries;
  int32_t ListIndex = -1;
  // Command text 20.
  std::string CopyText = "Копия";

  // Seams: an error text to show (caption "Ошибка"), a note after the undo
  // step of an added image, a redraw request, the toolbar's scale and angle.
  std::function<void(const std::string&)> ShowError;
  std::function<void(int32_t index)> RecordAdded;
  std::function<void()> RequestRedraw;
  std::function<void(double scale, double angle)> ShowScaleAngle;
  // Copies a library member (library file, inner path) to a file; false
  // when it cannot.
  std::function<bool(const std::string& library, const std::string& inner, const std::string& target)>
      ExtractLibraryMember;
  // The pending second parameter of the hand-over (image name or "/R").
  std::string PendingName;
  // The library windows: a ".bln" library shown in its window, which hands
  // the chosen members to OpenLibraryMember and stays open; an old drawing
  // library shown in the old-library picker, all its drawings placed at once
  // when asked ("/R"). Without them such a file opens nothing.
  std::function<void(const std::string& library)> ShowLibraryWindow;
  std::function<void(const std::string& library, bool placeAll)> ShowOldLibraryPicker;
  // The folder of the last old library opened (while RememberPaths is on).
  std::string LibrariesDir;

  int32_t ImageCount() const;
  // Where the next image starts: right of all images, level with their
  // lowest point; (0, 0) without images.
  Pnt NextPosition() const;

  // Reads a sheet or fragment file (then a DOS sheet, then a DOS fragment)
  // into a new image; false with the kernel's error code set on failure
  // (the error text was shown).
  bool LoadImageFile(const std::string& file, double x, double y, double angle, double scale);
  // Adds an image of a layer already read; false (layer dropped) when it
  // has no elements.
  bool AddImage(std::unique_ptr<TOblBufer> layer, const std::string& name, double x, double y, double angle,
                double scale, int32_t adrLib = 0, int32_t dlinLib = 0);
  // The "Добавить" road for one file: the image at NextPosition, made
  // current, the layout recomputed and the addition recorded.
  bool OpenFile(const std::string& file);
  // One file of the "Добавить" commands or of the hand-over, by its kind: a
  // missing file is reported (error 10) unless it came as a parameter; a
  // ".bln" library goes to its library window and an old drawing library
  // (its first short string the library mark) to the picker, and the files
  // after either are not taken; anything else is read as an image.
  enum class TOpenRoute { Missing, Library, OldLibrary, Image, Failed };
  TOpenRoute OpenAnyFile(const std::string& file, bool fromParameter = false, bool placeAll = false);
  // Whether a route ends the list of files being opened.
  static bool EndsFileList(TOpenRoute r) { return r == TOpenRoute::Library || r == TOpenRoute::OldLibrary; }
  // A member of a library: "library\\inner" path; mode −1 extracts only,
  // 0 adds one, n ≥ 1 counts down a group. Extracted to a private unique
  // temporary file that is removed after the read.
  bool OpenLibraryMember(const std::string& path, int32_t mode);
  bool LoadOldLibraryMember(const std::string& library, const std::string& member, int32_t start, int32_t end,
                            bool noArrangement, int32_t count);

  void RecalcLayout(bool redraw);
  void FitSheetCount(int32_t& columns, int32_t& rows);
  void BuildSheets(bool keep);
  int32_t MarkEmptySheets();
  bool SheetPrinted(int32_t index) const;
  // Top-left point of the number text of a sheet for a device's pixels per
  // millimetre and the text's width in pixels.
  Pnt NumberPosition(const TLst& sheet, double pixMMX, double pixMMY, int32_t textWidthPx) const;
  void RedrawLayout(bool keep);
  void DrawImage(bool toBuffer, int32_t index, bool draw);
  void MoveImage(int32_t index, double dx, double dy);
  void MakeCurrent(int32_t index);
  void ChooseListEntry(const std::string& entry);
  int32_t SheetAtPoint(Pnt p) const;
  int32_t ImageAtPoint(Pnt p) const;
  Pnt SnapToImages(Pnt p) const;
  Pnt SnapToSheets(Pnt p) const;
  // "Удалить все": images, layers, the list and both undo lists emptied.
  void DeleteAll();

  // Arranging and editing (the current image unless an index is given).
  // The fitting rule: scale k and offset (X, Y) that centre an image at its
  // angle in an area, half a millimetre left free on each side.
  void FitToArea(int32_t index, double ax, double ay, double w, double h, double& x, double& y, double& k) const;
  // The extents of an image's elements placed at scale 1 and its angle.
  void OwnExtents(int32_t index, Pnt& min, Pnt& max) const;
  void FitImageToSheet(int32_t index, int32_t sheet, bool withUndo);
  void FitImageToArea(Pnt a, Pnt b);
  void SetPlacement(bool withUndo, double y, double x, double angle, double scale);
  // "Разместить изображение на указанном листе": false when the point is on
  // no sheet.
  bool PlaceOnSheetAt(Pnt p);
  void ArrangeOnOneSheet();
  void ArrangeEachOnSheet(bool allowTurn);
  // Reorders the images: both undo lists are emptied, since their records
  // address images by index.
  void ArrangeTwoPerSheet(bool landscape);
  // "Удалить текущее" with its undo step (recorded when withUndo).
  void DeleteCurrentImage(bool withUndo = false);
  void ResetLayout();
  // "Копировать часть изображения" and "Вырезать часть изображения": the
  // part of the current image inside the rectangle becomes a new image
  // ("Фрагмент" and a number) right of the layout; a cut leaves the rest
  // in the source, every remaining element keeping its place on the sheet.
  // False (error 6 shown) when the part is empty.
  bool CopyCutPart(Pnt a, Pnt b, bool cut);
  // "Сохранить в формате DOS": the current image's elements, in their own
  // coordinates, as a DOS sheet.
  void SaveImageDos(const std::string& fileName) const;
  // The name the save dialog proposes: the image name without extension.
  std::string DosSaveName() const;
  // A member of a ".bln" library ("library\\inner path") read into a
  // layer through a private temporary file, removed afterwards; false when
  // it cannot be extracted (the reader's exceptions pass).
  bool ReadLibraryMember(const std::string& path, TOblBufer& layer);
  // The image list box filled again from the images that are left.
  void RefillList();

  // Undo history.
  TMasOtkat MasOtkat{1, {}}, MasVozwrat{0, {}};
  int32_t NomFragm = 0;
  void RecordUndo(TMasOtkat& list, int32_t kind, int32_t image, bool newStep);
  void InsertUndoAfter(TMasOtkat& list, int32_t kind, int32_t image, int32_t position);
  void UndoStep();
  void RedoStep();
  // The redo list emptied; images that only a redo could bring back lose
  // their elements.
  void ClearRedo();
  // The number room above or below the sheet number (0 without numbering
  // or with fewer than two images).
  double NumberRoom() const;
  // Marks an image deleted.
  void DeleteImage(int32_t index);
  // Recomputes an image's corners from its placement.
  void UpdateCorners(int32_t index);
  // The numbering: the sheets to print is the count "%2".
  std::string SheetNumberText(int32_t number, int32_t count) const;
  // Pixel line widths of the print program before images are drawn
  // (the print part sets them; nil leaves the kernel's).
  std::function<void()> SetLineWidths;

  // "Разместить каждое на отдельном листе" as the command runs it (with its
  // question); without the seam each image goes on its sheet unturned.
  std::function<void()> ArrangeEachCommand;
  void ArrangeEach();
  // The undo step of an image added (two records of kind 1).
  void RecordAddition(int32_t index);

private:
  void AddListEntry(const std::string& name);
  void DrawFrame(int32_t index);
};

} // namespace orv::druvok
