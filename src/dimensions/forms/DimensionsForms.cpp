/*
 * Shows the dimension settings model in a Qt dialog and registers the dialogs of the dimension
 * builders. The constructor copies the model into seven combo boxes, the event filter passes typed
 * characters through the model's FiltrKey, and done copies the boxes back and lets the model
 * decide whether the dialog may close. The index in FBoxes is shared by the constructor, the
 * layout and done, so all three must change together. Arrow pictures are painted in code and serve
 * both the closed box, as item icons, and its list, through a delegate.
 */
#include "dimensions/forms/DimensionsForms.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "dimensions/forms/Form811Dialog.h"
#include "dimensions/forms/Form81Dialog.h"
#include "dimensions/forms/SpecznakTextDialog.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}
// For text that is shown as it stands, without the translation Tr applies.
QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The arrow items: the picture at 4 pixels right and 2 down, red pixels
// left out.
class TArrowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    // Rows count from 0 and pictures from 1: row 2 shows picture 3, the oblique stroke. A row past
    // 3 gets a null image and keeps just its background.
    QImage picture = LoadBitmapSTR(index.row() + 1);
    if (picture.isNull()) return;
    // The picture arrives as RGB32, which carries no alpha; without the conversion the red pixels
    // could not become transparent.
    QImage shown = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) == qRgb(255, 0, 0)) shown.setPixel(x, y, qRgba(0, 0, 0, 0));
    painter->drawImage(option.rect.topLeft() + QPoint(4, 2), shown);
  }
  // Leaves 4 pixels at each side and 2 above and below, to match the offset used in paint: 78 by
  // 16 for a 70 by 12 picture.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return {ArrowPictureWidth + 8, ArrowPictureHeight + 4};
  }
};

QComboBox* Box(QWidget* parent, const char* name, const std::vector<std::string>& items, bool editable) {
  auto* b = new QComboBox(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setEditable(editable);
  // Items of an editable box are values and stay as they are; items of a fixed list are wording
  // and are translated. The box belongs to its parent.
  for (const std::string& s : items)
    b->addItem(editable ? Q(s) : Tr(s.c_str()));
  return b;
}

} // namespace

QImage LoadBitmapSTR(int n) {
  if (n < 1 || n > 4) return {};
  QImage img(ArrowPictureWidth, ArrowPictureHeight, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setPen(Qt::black);
  // With a 70 by 12 picture the line runs at y = 6 from x = 4 to x = 64, which leaves 6 pixels on
  // the right for marks that pass its end.
  const int y = ArrowPictureHeight / 2, end = ArrowPictureWidth - 6;
  p.drawLine(4, y, end, y);
  switch (n) {
  case 1: { // closed arrow at the line end
    // The tip is at (64, 6) and the base at x = 52, from y = 3 to y = 9.
    const QPoint pts[3] = {{end, y}, {end - 12, y - 3}, {end - 12, y + 3}};
    p.setBrush(Qt::black);
    p.drawPolygon(pts, 3);
    break;
  }
  case 2: { // turned outward beyond the end
    const QPoint pts[3] = {{end - 12, y}, {end, y - 3}, {end, y + 3}};
    p.setBrush(Qt::black);
    p.drawPolygon(pts, 3);
    break;
  }
  case 3: // oblique stroke
    // Runs from (60, 10) to (68, 2), so it crosses the line end and still fits the picture.
    p.drawLine(end - 4, y + 4, end + 4, y - 4);
    break;
  default: // small circle
    p.drawEllipse(QPoint(end, y), 3, 3);
    break;
  }
  return img;
}

TFormParRazmDialog::TFormParRazmDialog(TFormParRazm& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr("Параметры размеров"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Four empty items make the rows; the pictures come from the icons set below and, in the open
  // list, from the delegate.
  FBoxes[0] = Box(this, "ComboBox1", {"", "", "", ""}, false);
  FBoxes[0]->setItemDelegate(new TArrowDelegate(FBoxes[0]));
  FBoxes[1] = Box(this, "ComboBox2", model.HeightItems, true);
  FBoxes[2] = Box(this, "ComboBox3", TFormParRazm::SlopeItems(), false);
  FBoxes[3] = Box(this, "ComboBox4", TFormParRazm::MethodItems(), false);
  FBoxes[4] = Box(this, "ComboBox5", model.ArrowSizeItems, true);
  FBoxes[5] = Box(this, "ComboboxTL", TFormParRazm::LinearItems(), false);
  FBoxes[6] = Box(this, "ComboboxTU", TFormParRazm::AngularItems(), false);
  for (int i = 0; i < 4; ++i)
    FBoxes[0]->setItemIcon(i, QPixmap::fromImage(LoadBitmapSTR(i + 1)));
  FBoxes[0]->setIconSize(QSize(ArrowPictureWidth, ArrowPictureHeight));
  // Indexes are set after the items are in place, since a combo box without items cannot hold a
  // current index.
  FBoxes[0]->setCurrentIndex(model.ArrowItem);
  FBoxes[1]->setEditText(Q(model.HeightText));
  FBoxes[2]->setCurrentIndex(model.SlopeItem);
  FBoxes[3]->setCurrentIndex(model.MethodItem);
  FBoxes[4]->setEditText(Q(model.ArrowSizeText));
  FBoxes[5]->setCurrentIndex(model.LinearItem);
  FBoxes[6]->setCurrentIndex(model.AngularItem);
  for (QComboBox* b : {FBoxes[1], FBoxes[4]})
    b->lineEdit()->installEventFilter(this);

  const char* labels[7] = {"Тип стрелки",
                           "Высота размерной надписи",
                           "Угол наклона размерной надписи",
                           "Написание допусков и квалитета",
                           "Размер стрелки",
                           "Точность вычисления линейных размеров",
                           "Точность вычисления угловых размеров"};
  auto* grid = new QGridLayout;
  for (int i = 0; i < 7; ++i) {
    grid->addWidget(new QLabel(Tr(labels[i]), this), i, 0);
    grid->addWidget(FBoxes[i], i, 1);
  }
  FOk = new QPushButton(Tr("ОК"), this);
  FCancel = new QPushButton(Tr("Отмена"), this);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(grid);
  main->addLayout(buttons);
}

// Offers a single printable character to FiltrKey together with the text already in the field. A
// result of 0 drops the key, another character replaces it, and the same character goes on to the
// normal handling. Codes below 32, such as Backspace, pass by the filter.
bool TFormParRazmDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const QString t = k->text();
    if (edit && t.size() == 1 && t[0].unicode() >= 32) {
      const char32_t key = TFormParRazm::FiltrKey(t[0].unicode(), edit->text().toStdString());
      if (key == 0) return true;
      if (key != t[0].unicode()) {
        // The replacement goes in at the cursor, over a selection if there is one; returning true
        // then keeps the typed character from being added as well.
        edit->insert(QString(QChar(static_cast<char16_t>(key))));
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, e);
}

// OK, Cancel and closing the window all come through here. The boxes are copied into the model in
// each case, before FormCloseQuery, because the model checks its own fields and does not see the
// widgets.
void TFormParRazmDialog::done(int r) {
  const bool ok = r == QDialog::Accepted;
  FModel.ArrowItem = FBoxes[0]->currentIndex();
  FModel.HeightText = FBoxes[1]->currentText().toStdString();
  FModel.SlopeItem = FBoxes[2]->currentIndex();
  FModel.MethodItem = FBoxes[3]->currentIndex();
  FModel.ArrowSizeText = FBoxes[4]->currentText().toStdString();
  FModel.LinearItem = FBoxes[5]->currentIndex();
  FModel.AngularItem = FBoxes[6]->currentIndex();
  // A refusal returns without QDialog::done, so exec goes on running. The arrow size box takes the
  // focus for fcArrowSize, the height box for any other value.
  if (!FModel.FormCloseQuery(ok)) {
    (FModel.Focus == TFormParRazm::fcArrowSize ? FBoxes[4] : FBoxes[1])->setFocus();
    return;
  }
  FModel.FormClose(ok);
  QDialog::done(r);
}

void RegisterDimensionsForms() {
  // Each call builds a new dialog, so nothing but the model carries over from one showing to the
  // next.
  SetParRazmDialog([](TFormParRazm& model) {
    TFormParRazmDialog dialog(model);
    return dialog.exec() == QDialog::Accepted;
  });
  RegisterForm811Dialog();
  RegisterForm81Dialog();
  RegisterSpecznakTextDialogs();
}

} // namespace orv
