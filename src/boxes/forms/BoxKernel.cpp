/*
 * Shows pictures, switches controls and moves numbers between property lists and grids for the
 * parameter pages. A picture name goes through the process-wide bundle, is decoded as SVG, bitmap
 * or drawing fragment, and ends in TBoxImage, which refits it at each resize. A property list
 * writes its rows to a grid together with pointers to its own items, and reading the grid back
 * goes through those pointers. The list must therefore stay alive and unchanged between saving and
 * loading.
 */
#include "boxes/forms/BoxKernel.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QResource>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>

#include "base/Localization.h"
#include "base/MaterialDB.h"
#include "base/MessageDialogs.h"
#include "base/NumberText.h"
#include "base/OrvParams.Paths.h"
#include "boxes/forms/BoxStringGrid.h"
#include "furniture/ParamFasteners.h"
#include "geometry/FragmentReader.h"
#include "platform/StrUtils.h"

namespace orv {

// ---- the picture control ----

TBoxImage::TBoxImage(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
}

QSize TBoxImage::sizeHint() const {
  return FPicture.isNull() ? QSize(0, 0) : FPicture.deviceIndependentSize().toSize();
}

QSize TBoxImage::minimumSizeHint() const {
  // The picture itself, scaled down to at most MinPictureSide on its longer
  // side: a layout never makes it a dot.
  if (FPicture.isNull()) return QSize(0, 0);
  // For example, a 400 x 200 picture asks for at least 96 x 48, while one of 50 x 40 asks for its
  // own size.
  const QSize pic = FPicture.deviceIndependentSize().toSize();
  if (pic.width() <= MinPictureSide && pic.height() <= MinPictureSide) return pic;
  return pic.scaled(MinPictureSide, MinPictureSide, Qt::KeepAspectRatio);
}

void TBoxImage::SetPicture(const QPixmap& picture) {
  FPicture = picture;
  // The size hints come from the picture, so the layout is told of the change first; Fit then
  // draws at the present size, and a resize that follows draws again.
  updateGeometry();
  Fit();
}

void TBoxImage::resizeEvent(QResizeEvent* e) {
  QLabel::resizeEvent(e);
  Fit();
}

// Scales from the stored FPicture and not from the pixmap on show, so repeated resizing does not
// add up losses.
void TBoxImage::Fit() {
  if (FPicture.isNull()) {
    clear();
    return;
  }
  setAlignment(Center ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
  QSize box = size();
  QSize pic = FPicture.size();
  bool larger = pic.width() > box.width() || pic.height() > box.height();
  // A 400 x 200 picture in a 100 x 100 control becomes 100 x 50. One of 50 x 25 keeps its size
  // there unless Stretch is set, which enlarges it to 100 x 50. Without Proportional, Stretch
  // alone distorts the picture to the control's shape.
  if (Proportional && (larger || Stretch))
    setPixmap(FPicture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else if (Stretch)
    setPixmap(FPicture.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  else
    setPixmap(FPicture);
}

// ---- the picture bundle ----

namespace {

// The state of the one bundle of the process. Tried means that registration was attempted, Loaded
// that it succeeded. Registered keeps the path that was used, because unregistering needs the same
// path even when FileName has changed.
struct TBundle {
  std::string FileName; // empty: beside the program
  bool Tried = false;
  bool Loaded = false;
  QString Registered;
};

TBundle& Bundle() {
  static TBundle b;
  return b;
}

const char* const kBundleName = "TessalornRes.rcc";

bool EnsureBundle() {
  TBundle& b = Bundle();
  if (b.Tried) return b.Loaded;
  // Set before the attempt, so a failure is reported once and later calls return false in silence
  // until SetResourceFile clears the flag.
  b.Tried = true;
  QString file = QString::fromStdString(TBoxKernel::ResourceFile());
  if (QFile::exists(file) && QResource::registerResource(file)) {
    b.Loaded = true;
    b.Registered = file;
  } else {
    TDialogs::ErrBox(TranslateStr("Библиотека TessalornRes.rcc не найдена"));
  }
  return b.Loaded;
}

// A drawing fragment's lines, arcs and circles in black on white, fitted
// into 2000 units on the longer side.
class TCollectTarget : public T2DDrawTarget {
public:
  void Begin(TPrimitive mode) override {
    Mode = mode;
    // Each Begin opens a new strip that Vertex fills, so Vertex and End need a Begin before them.
    Strips.emplace_back();
  }
  void Vertex(const T2DPoint& p) override { Strips.back().push_back(p); }
  void End() override {
    // Separate lines are split into strips of two points, so that the drawing loop does not join
    // them: a, b, c, d become a-b and c-d. An odd last point is dropped.
    if (Mode == TPrimitive::Lines) {
      std::vector<T2DPoint> pts = std::move(Strips.back());
      Strips.pop_back();
      for (size_t i = 0; i + 1 < pts.size(); i += 2)
        Strips.push_back({pts[i], pts[i + 1]});
    }
  }
  TPrimitive Mode = TPrimitive::LineStrip;
  std::vector<std::vector<T2DPoint>> Strips;
};

// Returns a null pixmap when the data cannot be stored or read or holds nothing to draw. The data
// goes through a temporary file because the reader takes a file name.
QPixmap DrawFragment(const QByteArray& data) {
  QTemporaryFile tmp(QDir::tempPath() + "/orv_box_XXXXXX.frw");
  if (!tmp.open() || tmp.write(data) != data.size()) return QPixmap();
  // The reader opens the file by its name, so buffered bytes must be written out first.
  tmp.flush();
  T2DElemList list;
  if (!ReadFragmentFile(tmp.fileName().toStdString(), list, false)) return QPixmap();
  TCollectTarget target;
  list.Draw(target, 0.1);
  // The limits start inverted: if no point arrives, x1 stays below x0, which marks an empty
  // drawing below.
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  for (const auto& s : target.Strips)
    for (const T2DPoint& p : s) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  if (x1 < x0) return QPixmap();
  // The lower bound keeps the division valid when all points coincide, and gives a straight
  // horizontal or vertical line a size in both directions.
  double w = std::max(x1 - x0, 1e-6), h = std::max(y1 - y0, 1e-6);
  // A drawing of 400 x 100 gives k = 5 and a pixmap of 2002 x 502; the two extra pixels leave a
  // margin of one on each side.
  double k = 2000 / std::max(w, h);
  QPixmap pix(std::max(1, int(std::ceil(w * k))) + 2, std::max(1, int(std::ceil(h * k))) + 2);
  pix.fill(Qt::white);
  QPainter p(&pix);
  p.setPen(QPen(Qt::black, 4));
  for (const auto& s : target.Strips)
    for (size_t i = 0; i + 1 < s.size(); ++i)
      p.drawLine(QPointF((s[i].x - x0) * k + 1, (y1 - s[i].y) * k + 1),
                 QPointF((s[i + 1].x - x0) * k + 1, (y1 - s[i + 1].y) * k + 1));
  return pix;
}

} // namespace

void TBoxKernel::SetResourceFile(const std::string& fileName) {
  FreeResourceLibrary();
  Bundle().FileName = fileName;
  Bundle().Tried = false;
}

std::string TBoxKernel::ResourceFile() {
  if (!Bundle().FileName.empty()) return Bundle().FileName;
  return TOvFolders::ProgramFolder() + kBundleName;
}

// Tried stays as it is: after a bundle was loaded and freed, pictures stay empty until
// SetResourceFile allows a new attempt.
void TBoxKernel::FreeResourceLibrary() {
  TBundle& b = Bundle();
  if (b.Loaded) QResource::unregisterResource(b.Registered);
  b.Loaded = false;
  b.Registered.clear();
}

void TBoxKernel::LoadImage(TBoxImage* image, const std::vector<QPixmap>& list, int index) {
  if (!image) return;
  image->Clear();
  if (index >= 0 && index < static_cast<int>(list.size())) image->SetPicture(list[static_cast<size_t>(index)]);
}

void TBoxKernel::LoadImageR(TBoxImage* image, const std::string& resName) {
  if (!image) return;
  image->ResName = resName;
  image->Proportional = true;
  image->Center = true;
  // Cleared before the first early return, so a name that cannot be loaded leaves an empty image
  // and not the previous picture. ResName holds the requested name even then.
  image->Clear();
  if (!EnsureBundle() || resName.empty()) return;
  QFile res(":/Boxes/" + QString::fromStdString(resName));
  if (!res.open(QIODevice::ReadOnly)) return;
  QByteArray data = res.readAll();
  QSvgRenderer svg(data);
  if (svg.isValid()) {
    // A drawing that states no size is rendered at 200 x 140.
    QSize size = svg.defaultSize().isEmpty() ? QSize(200, 140) : svg.defaultSize();
    QPixmap pix(size);
    pix.fill(Qt::white);
    QPainter p(&pix);
    svg.render(&p);
    // The painter must release the pixmap before SetPicture copies it.
    p.end();
    image->Stretch = false;
    image->SetPicture(pix);
    return;
  }
  QPixmap bitmap;
  if (bitmap.loadFromData(data)) {
    image->Stretch = false;
    image->SetPicture(bitmap);
    return;
  }
  // What is neither SVG nor bitmap is tried as a fragment. Stretch lets the line drawing fill the
  // control in both directions; a null result leaves the image empty.
  image->Stretch = true;
  image->SetPicture(DrawFragment(data));
}

std::unique_ptr<TParamFastener> TBoxKernel::SelectFast(const TParamFastener* fast, TBoxFastFilter filter) {
  return SelectBoxFast(fast, filter);
}

void TBoxKernel::SetFocusControl(QWidget* ctrl) {
  if (!ctrl) return;
  // The recursion runs before the control's own turn, so outer tabs open before inner ones and the
  // control asks for focus last, after its parents.
  if (QWidget* parent = ctrl->parentWidget()) SetFocusControl(parent);
  // A page of a tab widget sits in its stack.
  if (auto* stack = qobject_cast<QStackedWidget*>(ctrl->parentWidget()))
    if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) tabs->setCurrentWidget(ctrl);
  if (ctrl->isEnabled() && ctrl->focusPolicy() != Qt::NoFocus) ctrl->setFocus();
}

// With true this also enables children that were disabled one by one, so a page's own enabling
// rules have to be applied after it.
void TBoxKernel::EnableComponents(QWidget* control, bool value) {
  if (!control) return;
  for (QObject* o : control->children())
    if (auto* w = qobject_cast<QWidget*>(o)) {
      EnableComponents(w, value);
      w->setEnabled(value);
    }
}

void TBoxKernel::EnableComponentsSelf(QWidget* control, bool value) {
  if (!control) return;
  control->setEnabled(value);
  EnableComponents(control, value);
}

void TBoxKernel::EnableControlAndParent(QWidget* control) {
  // The loop ends after the window itself, so the owner of a dialog is not touched.
  for (QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget())
    w->setEnabled(true);
}

// ---- property grids ----

bool BoxStrToFloat(const std::string& text, double& value) {
  // "12,5" is read as 12.5; blank text gives false.
  std::string s = Trim(text);
  std::replace(s.begin(), s.end(), ',', '.');
  return !s.empty() && ParseFloat(s, value);
}

// Binds the rows present now, so Add comes first. The rows keep the bare pointer, and obj must
// outlive their use.
void TPropList::SetObj(const TFloatProperties* obj) {
  for (TPropValue& v : FItems)
    v.Obj = obj;
  FLoaded = true;
}

void TPropList::ClearStringGrid(TStringGrid* grid) {
  if (!grid) return;
  for (int r = 0; r < grid->RowCount(); ++r)
    grid->SetObject(r, nullptr);
  // The grid keeps at least one row, so the texts of row 0 survive this call; SaveToStringGrid
  // blanks them itself for an empty list.
  grid->SetRowCount(0);
}

void TPropList::SaveToStringGrid(TStringGrid* grid) const {
  if (!grid) return;
  ClearStringGrid(grid);
  grid->SetRowCount(Count());
  grid->setEnabled(Count() > 0);
  if (Count() == 0) {
    grid->SetCell(0, 0, "");
    grid->SetCell(1, 0, "");
    grid->SetObject(0, nullptr);
    return;
  }
  for (int i = 0; i < Count(); ++i) {
    const TPropValue& v = FItems[static_cast<size_t>(i)];
    grid->SetCell(0, i, v.GridName);
    grid->SetCell(1, i, ChisloToStrN(2, v.Value()));
    // The address of an element of FItems: Add or Clear can make it invalid, after which the grid
    // must be saved again before it is read.
    grid->SetObject(i, const_cast<TPropValue*>(&v));
  }
}

// Const for the list itself; the numbers go through the row objects into the bound properties.
// With "12,5", "abc" and "7", the values 12.5 and 7 are written, one message is added and the
// result is false.
bool TPropList::LoadFromStringGrid(TStringGrid* grid, std::vector<std::string>* errorList) const {
  if (!grid) return false;
  if (Count() == 0) return true; // the grid's one empty row carries nothing to read
  bool result = true;
  for (int r = 0; r < grid->RowCount(); ++r) {
    double value = 0;
    auto* item = grid->ObjectAs<TPropValue>(r);
    // A row without an item counts as an error too, even when its text is a number.
    if (BoxStrToFloat(grid->Cell(1, r), value) && item) {
      item->SetValue(value);
      continue;
    }
    result = false;
    if (errorList) errorList->push_back(TranslateStr("Некорректный ввод параметров в таблице"));
    TBoxKernel::SetFocusControl(grid);
  }
  return result;
}

void ShowHoleInGrid(TStringGrid* grid, const TParamFastener* hole) {
  if (!grid) return;
  // Grows the grid but does not shrink it; rows after the second stay as they are.
  if (grid->RowCount() < 2) grid->SetRowCount(2);
  grid->SetCell(0, 0, TranslateStr("Наименование"));
  grid->SetCell(1, 0, TranslateStr("Артикул"));
  std::string caption = hole ? BoxHoleCaption(*hole) : std::string();
  grid->SetCell(0, 1, hole ? ExtractMaterialName(caption) : std::string());
  grid->SetCell(1, 1, hole ? ExtractMaterialArticle(caption) : std::string());
}

} // namespace orv
