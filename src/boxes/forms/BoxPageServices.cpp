/*
 * Connects the pages to the dialogs, the fastener chooser and picture files on disk. The install
 * call fills process-wide tables and so comes before the pages use them; the free call releases
 * the picture bundle. Loading a picture file is independent of both and reports failure by its
 * result.
 */
#include "boxes/forms/BoxPageServices.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <filesystem>
#include <system_error>

#include "base/FileDialogTable.h"
#include "base/forms/FileDialogs.h"
#include "boxes/forms/BoxKernel.h"
#include "view3d/FileDialogHooks.h"

namespace orv {

void InstallBoxPageServices(TBoxFastChooser chooser) {
  InstallQtFileDialogs();
  // A kind the 3D table does not know returns false and leaves result untouched.
  TFileDialogTable::SetKindHook([](int32_t kind, TFileDialogKind& result) {
    TSaveDialogKind info;
    if (!SaveDialogKindOf(kind, info)) return false;
    result.Caption = info.Title;
    result.Filter = info.Filter;
    result.InitialDir = info.InitialDir;
    return true;
  });
  // Without a chooser the one set before stays in place.
  if (chooser) SetBoxFastChooser(std::move(chooser));
}

void FreeBoxPageServices() {
  TBoxKernel::FreeResourceLibrary();
}

bool LoadBoxPictureFile(TBoxImage* image, const std::string& fileName) {
  if (!image) return false;
  image->Clear();
  if (fileName.empty()) return false;
  // Checked before the file is opened: a device or a pipe would block the
  // window, a huge file would fill the memory.
  std::error_code ec;
  // The name is UTF-8; the char8_t cast makes the path read it so on every platform.
  const std::filesystem::path path(reinterpret_cast<const char8_t*>(fileName.c_str()));
  if (!std::filesystem::is_regular_file(path, ec) || ec) return false;
  const auto size = std::filesystem::file_size(path, ec);
  // Exactly 64 MiB is still accepted.
  if (ec || size > static_cast<uintmax_t>(MaxBoxPictureFileSize)) return false;
  QImageReader reader(QString::fromStdString(fileName));
  // The bytes decide the format, so a PNG named .jpg can be read.
  reader.setDecideFormatFromContent(true);
  if (!reader.canRead()) return false;
  const QImage picture = reader.read();
  if (picture.isNull()) return false;
  image->SetPicture(QPixmap::fromImage(picture));
  return true;
}

} // namespace orv
