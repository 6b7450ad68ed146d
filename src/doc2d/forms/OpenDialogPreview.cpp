/*
 * Shows the file picked in an open dialog, choosing by extension between a 3D view and a picture
 * box that share one panel. ShowPreview empties both and then tries one of three show methods;
 * each returns false when it has nothing to show, and the pane falls back to an empty picture box.
 * The button gates this path, and its state is kept as a setting. The file name is remembered even
 * while the preview is off, so switching it on can show that file at once.
 */
#include "doc2d/forms/OpenDialogPreview.h"

#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "base/FileDialogTable.h"
#include "base/Localization.h"
#include "base/OrvParams.h"
#include "doc2d/forms/PaintBoxWMF.h"
#include "doc2d/qt/FilePreviewQt.h"
#include "kernel/Kernel3D.Model.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/ImportedMesh.h"
#include "view3d/qt/Control3D.h"

namespace orv {

namespace {

// Gives the extension in lower case with its dot: "/a/Part.OBJ" gives ".obj". A dot before the
// last slash belongs to a directory, so "/lib.v2/part" gives an empty string.
std::string LowerExt(const std::string& fileName) {
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
  std::string ext = fileName.substr(dot);
  // The unsigned char parameter matters: std::tolower is undefined for most negative values, which
  // the bytes of non-ASCII names can have as plain char.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool PreviewSetting() {
  TOvParams* params = OvParams();
  // Without a parameter object the preview counts as switched on.
  return params ? params->Main().OpenDialogPreview : true;
}

void StorePreviewSetting(bool on) {
  if (TOvParams* params = OvParams()) params->Main().OpenDialogPreview = on;
}

QImage ToImage(const TPictureBitmap& bmp) {
  QImage image(bmp.Width, bmp.Height, QImage::Format_RGB32);
  for (int32_t y = 0; y < bmp.Height; ++y) {
    const uint8_t* src = bmp.ScanLine(y);
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
    // The source row holds three bytes a pixel in the order blue, green, red, while qRgb takes red
    // first.
    for (int32_t x = 0; x < bmp.Width; ++x)
      dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
  }
  return image;
}

} // namespace

QIcon PreviewButtonIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath eye;
  eye.moveTo(1, 8);
  // A quadratic curve reaches halfway to its control point: the upper lid peaks at y = 4.5, midway
  // between 8 and 1, and the lower one at 11.5.
  eye.quadTo(8, 1, 15, 8);
  eye.quadTo(8, 15, 1, 8);
  p.setPen(QPen(QColor(40, 40, 40), 1.2));
  p.setBrush(Qt::white);
  p.drawPath(eye);
  p.setBrush(QColor(30, 90, 180));
  p.drawEllipse(QPointF(8, 8), 3, 3);
  p.setBrush(Qt::black);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
  // The painter has to let go of the pixmap before the icon takes it.
  p.end();
  return QIcon(pm);
}

TOpenPreviewPane::TOpenPreviewPane(QWidget* parent) : TOpenDialogPreviewPane(parent) {
  // Thumbnails are read before any 3D view exists.
  RegisterQtThumbnailDecoder();
  setMinimumSize(169, 200);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(4);

  FToptPanel = new QWidget(this);
  FToptPanel->setObjectName(QStringLiteral("PanelTop"));
  FToptPanel->setFixedHeight(24);
  auto* top = new QHBoxLayout(FToptPanel);
  top->setContentsMargins(0, 1, 0, 1);
  FPreviewButton = new QToolButton(FToptPanel);
  FPreviewButton->setObjectName(QStringLiteral("PreviewButton"));
  FPreviewButton->setFixedSize(23, 22);
  FPreviewButton->setCheckable(true);
  FPreviewButton->setAutoRaise(true);
  FPreviewButton->setIcon(PreviewButtonIcon());
  FPreviewButton->setToolTip(QString::fromStdString(TranslateStr("Просмотр")));
  // setChecked does not emit clicked, so restoring the stored state does not run
  // PreviewButtonClick.
  FPreviewButton->setChecked(PreviewSetting());
  connect(FPreviewButton, &QToolButton::clicked, this, &TOpenPreviewPane::PreviewButtonClick);
  top->addWidget(FPreviewButton);
  top->addStretch();
  layout->addWidget(FToptPanel);

  FPaintPanel = new QFrame(this);
  FPaintPanel->setObjectName(QStringLiteral("PaintPanel"));
  FPaintPanel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  auto* paint = new QVBoxLayout(FPaintPanel);
  paint->setContentsMargins(2, 2, 2, 2);
  FPreview = new TPaintBoxWMF(FPaintPanel);
  FPreview->setObjectName(QStringLiteral("PaintBox"));
  FPreview->SetAllowZoom(true);
  paint->addWidget(FPreview);
  layout->addWidget(FPaintPanel, 1);
}

// Made on demand, so a dialog that shows no mesh file never creates a 3D view. It starts hidden,
// and ShowMesh reveals it after a successful load.
TControl3D* TOpenPreviewPane::GetControl3D() {
  if (!FControl3D) {
    FControl3D = new TControl3D(FPaintPanel);
    FControl3D->setObjectName(QStringLiteral("Control3D"));
    FPaintPanel->layout()->addWidget(FControl3D);
    FControl3D->DS()->SetAngleX(20);
    FControl3D->DS()->SetAngleY(-20);
    FControl3D->hide();
  }
  return FControl3D;
}

void TOpenPreviewPane::ShowPictureBox() {
  if (FControl3D) FControl3D->hide();
  FPreview->show();
}

void TOpenPreviewPane::ClearPreview() {
  // The name is dropped too, so pressing the button later finds nothing to show again.
  FFileName.clear();
  FPreview->ClearImage();
  if (FControl3D) FControl3D->ClearModel();
  ShowPictureBox();
}

bool TOpenPreviewPane::ShowMesh(const std::string& fileName) {
  TControl3D* control = GetControl3D();
  control->ClearModel();
  try {
    // The mesh is created for the control's model, and both failure paths clear that model instead
    // of deleting the mesh here.
    TImportedMesh* mesh = TImportedMesh::CreateOwned(control->Model());
    mesh->LoadFromFile(fileName);
    // A file that breaks off may give no triangle at all.
    if (mesh->TriCount() <= 0) {
      control->ClearModel();
      return false;
    }
  } catch (const Exception&) {
    control->ClearModel();
    return false;
  }
  // The views are swapped after the load has succeeded, so a bad file never brings up the 3D view.
  FPreview->hide();
  control->show();
  control->ViewAll();
  control->update();
  return true;
}

bool TOpenPreviewPane::ShowThumbnail(const std::string& fileName) {
  TPictureBitmap bitmap;
  // The box may not have a size yet; a side of at least 1 keeps the bitmap from being empty.
  bitmap.SetSize(std::max(FPreview->width(), 1), std::max(FPreview->height(), 1));
  std::fill(bitmap.Pixels.begin(), bitmap.Pixels.end(), uint8_t(0xFF));
  if (!LoadThumbnailToBitmap(fileName, bitmap)) return false;
  FPreview->SetImage(ToImage(bitmap));
  ShowPictureBox();
  FPreview->ShowAll();
  return true;
}

bool TOpenPreviewPane::ShowDrawing(const std::string& fileName) {
  TFilePreviewPainter painter = FindFilePreview(fileName);
  if (!painter) return false;
  QPicture picture;
  if (!painter(fileName, picture)) return false;
  const QRect bounds = picture.boundingRect();
  if (bounds.width() <= 0 || bounds.height() <= 0) return false;
  // The picture is replayed from the origin, so its size has to reach from 0 to its far edges, not
  // just cover its bounds. QRect::right() is left + width - 1: bounds starting at x = 10 with
  // width 50 give right = 59 and a size of 60.
  FPreview->SetPicture(picture, QSize(bounds.right() + 1, bounds.bottom() + 1));
  ShowPictureBox();
  FPreview->ShowAll();
  return true;
}

void TOpenPreviewPane::ShowPreview(const std::string& fileName) {
  FFileName = fileName;
  // Both viewers are emptied before any decision, so the previous file's picture cannot stay
  // behind when this file is not previewed.
  FPreview->ClearImage();
  if (FControl3D) FControl3D->ClearModel();
  if (!FPreviewButton->isChecked() || !MayPreviewFile(fileName)) {
    ShowPictureBox();
    return;
  }
  const std::string ext = LowerExt(fileName);
  bool shown = false;
  try {
    if (ext == ".wrl" || ext == ".3ds" || ext == ".obj")
      shown = ShowMesh(fileName);
    else if (ext == ".b3d" || ext == ".f3d" || ext == ".fr3d")
      shown = ShowThumbnail(fileName);
    else
      shown = ShowDrawing(fileName);
  } catch (const Exception&) {
    // ShowMesh handles its own load errors; the thumbnail and drawing paths have no handler, so
    // their exceptions end here as an empty preview.
    shown = false;
  }
  if (!shown) {
    FPreview->ClearImage();
    ShowPictureBox();
  }
}

void TOpenPreviewPane::PreviewButtonClick() {
  const bool on = FPreviewButton->isChecked();
  if (on) {
    // ShowPreview assigns its argument to FFileName, so it gets a copy and not a reference to that
    // same member.
    const std::string name = FFileName;
    if (!name.empty()) ShowPreview(name);
  } else {
    FPreview->ClearImage();
    if (FControl3D) FControl3D->ClearModel();
    ShowPictureBox();
  }
  StorePreviewSetting(on);
}

void RegisterOpenDialogPreview() {
  SetOpenDialogPreviewFactory([](QWidget* parent) -> TOpenDialogPreviewPane* { return new TOpenPreviewPane(parent); });
}

} // namespace orv
