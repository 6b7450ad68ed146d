/*
 * Extends Qt's file dialog with a preview that follows the currentChanged signal. TOpenMainDlg
 * asks a process-wide factory for its pane once, in the constructor, so a factory set later serves
 * only dialogs made after it. TOpenPictureDlg decodes the picture itself into a label. Both ask
 * MayPreviewFile before a file is previewed.
 */
#include "base/forms/OpenMainDlg.h"

#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <exception>
#include <mutex>

#include "base/FileDialogTable.h"

namespace orv {

namespace {

struct TFactory {
  std::mutex Lock;
  TOpenDialogPreviewFactory Make;
};

TFactory& Factory() {
  static TFactory f;
  return f;
}

// Puts the widget in a column of its own right of the dialog's controls.
void AddBeside(QFileDialog* dlg, QWidget* w) {
  // A grid of 3 columns and 4 rows gets the widget at row 0, column 3, spanning all 4 rows.
  if (auto* grid = qobject_cast<QGridLayout*>(dlg->layout()))
    grid->addWidget(w, 0, grid->columnCount(), grid->rowCount(), 1);
}

} // namespace

TOpenDialogPreviewFactory SetOpenDialogPreviewFactory(TOpenDialogPreviewFactory factory) {
  std::lock_guard<std::mutex> g(Factory().Lock);
  TOpenDialogPreviewFactory old = std::move(Factory().Make);
  Factory().Make = std::move(factory);
  return old;
}

TOpenMainDlg::TOpenMainDlg(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
  // Has to come before AddBeside: only Qt's own dialog has a grid layout to extend, a native one
  // offers none.
  setOption(QFileDialog::DontUseNativeDialog);
  TOpenDialogPreviewFactory make;
  {
    // The factory is copied under the lock and called after its release, so it may itself call
    // SetOpenDialogPreviewFactory without a deadlock.
    std::lock_guard<std::mutex> g(Factory().Lock);
    make = Factory().Make;
  }
  if (make) FPane = make(this);
  if (FPane) {
    FPane->setObjectName(QStringLiteral("PicturePanel"));
    AddBeside(this, FPane);
    connect(this, &QFileDialog::currentChanged, this, &TOpenMainDlg::SelectionChanged);
  }
}

void TOpenMainDlg::SelectionChanged(const QString& path) {
  if (!FPane) return;
  const std::string name = path.toStdString();
  try {
    if (MayPreviewFile(name))
      FPane->ShowPreview(name);
    else
      FPane->ClearPreview();
  } catch (const std::exception&) {
    // The preview stays empty; the dialog goes on.
    try {
      // Clearing may fail too; that exception also ends here, since none may travel out of a slot
      // into Qt's event loop.
      FPane->ClearPreview();
    } catch (const std::exception&) {
    }
  }
}

TOpenPictureDlg::TOpenPictureDlg(QWidget* parent, const QString& caption) : QFileDialog(parent, caption) {
  setOption(QFileDialog::DontUseNativeDialog);
  FPreview = new QLabel(this);
  FPreview->setObjectName(QStringLiteral("PicturePreview"));
  FPreview->setFixedSize(169, 200);
  FPreview->setAlignment(Qt::AlignCenter);
  FPreview->setFrameShape(QFrame::StyledPanel);
  AddBeside(this, FPreview);
  connect(this, &QFileDialog::currentChanged, this, &TOpenPictureDlg::SelectionChanged);
}

void TOpenPictureDlg::SelectionChanged(const QString& path) {
  // Cleared first, so that every early return and every failed read leaves the label empty.
  FPreview->clear();
  if (!MayPreviewFile(path.toStdString())) return;
  QImageReader reader(path);
  // The limit is in megabytes of decoded image: a small file can unpack to a huge one, and read()
  // then returns a null image.
  reader.setAllocationLimit(64);
  const QSize size = reader.size();
  // The target is 165 by 196, the label less 4 each way. A picture of 1650 by 980 is read as 165
  // by 98, and a small one is enlarged. A format that does not report its size is read unscaled.
  if (size.isValid() && size.width() > 0 && size.height() > 0)
    reader.setScaledSize(size.scaled(FPreview->size() - QSize(4, 4), Qt::KeepAspectRatio));
  const QImage image = reader.read();
  if (!image.isNull()) FPreview->setPixmap(QPixmap::fromImage(image));
}

} // namespace orv
