/*
 * Shows a layer table and a small layer chooser, each a view over a model held by reference. In
 * the table, clicks and edits act on the model at once and ShowModel then reloads the grid, while
 * the cell delegate reads pictures and colours straight from the model when painting. Grid rows
 * count from 0 and model rows from 1, so indexes shift by one at each crossing. In both dialogs
 * FUpdating marks a reload, so that signals raised by filling the controls do not write back into
 * the model.
 */
#include "commands2d/forms/FormSloy2D.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "draw2d/TypebufOkn.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// Serves both as background and as the colour to cut out, so anything drawn in exactly this colour
// ends up transparent.
const QColor Silver(192, 192, 192);

// The picture on silver, its silver made transparent.
QPixmap Picture(const std::function<void(QPainter&)>& draw) {
  QImage img(16, 16, QImage::Format_RGB32);
  img.fill(Silver);
  {
    // The inner block ends the painter before the image is converted below.
    QPainter p(&img);
    // Smoothed edges would blend into the silver, miss the exact colour match of the mask and
    // leave a grey fringe.
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
  }
  QPixmap pix = QPixmap::fromImage(img);
  // MaskInColor makes the matching pixels the transparent ones.
  pix.setMask(pix.createMaskFromColor(Silver, Qt::MaskInColor));
  return pix;
}

void Eye(QPainter& p, bool open) {
  p.setPen(QPen(Qt::black, 1));
  // The closed eye is filled with silver, so the cell's background shows through its inside.
  p.setBrush(open ? QColor(255, 255, 255) : Silver);
  p.drawEllipse(2, 5, 11, 6);
  if (open) {
    p.setBrush(Qt::black);
    p.drawEllipse(6, 6, 4, 4);
  } else {
    p.drawLine(2, 13, 13, 3);
  }
}

} // namespace

// The numbers are shared: the delegate passes what CellPicture returns, the legend takes 1 to 5 in
// the order of its labels, and the two tool buttons take 6 and 7. Another number gives an empty
// pixmap, so renumbering means changing all of these together.
QPixmap LayerPicture(int n) {
  switch (n) {
  case 1: // current: an arrow
    return Picture([](QPainter& p) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0, 0, 160));
      const QPoint tri[3] = {{4, 2}, {12, 8}, {4, 14}};
      p.drawPolygon(tri, 3);
    });
  case 2: return Picture([](QPainter& p) { Eye(p, true); });
  case 3: return Picture([](QPainter& p) { Eye(p, false); });
  case 4: // active: a green tick
    return Picture([](QPainter& p) {
      p.setPen(QPen(QColor(0, 128, 0), 2));
      p.drawLine(3, 8, 6, 12);
      p.drawLine(6, 12, 13, 3);
    });
  case 5: // inactive: a red cross
    return Picture([](QPainter& p) {
      p.setPen(QPen(QColor(192, 0, 0), 2));
      p.drawLine(4, 4, 12, 12);
      p.drawLine(12, 4, 4, 12);
    });
  case 6: // every inactive layer visible
    return Picture([](QPainter& p) {
      Eye(p, true);
      p.setPen(QPen(QColor(192, 0, 0), 1));
      p.drawLine(11, 11, 15, 15);
      p.drawLine(15, 11, 11, 15);
    });
  case 7: // every inactive layer invisible
    return Picture([](QPainter& p) {
      Eye(p, false);
      p.setPen(QPen(QColor(192, 0, 0), 1));
      p.drawLine(11, 11, 15, 15);
      p.drawLine(15, 11, 11, 15);
    });
  default: return QPixmap();
  }
}

namespace {

// The cells of columns 0 to 3: framed, with the model's picture or the
// layer's colour swatch.
class TLayerCellDelegate : public QStyledItemDelegate {
public:
  TLayerCellDelegate(TFormSloy2D& model, QObject* parent) : QStyledItemDelegate(parent), FModel(model) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Row 0 of the model is not a grid row, so the first grid row asks for model row 1.
    const int column = index.column(), row = index.row() + 1;
    // Column 4 holds the layer name as ordinary item text and keeps Qt's own drawing and selection
    // colours.
    if (column == 4) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, option.palette.base());
    p->setPen(option.palette.mid().color());
    // drawRect with a one pixel pen reaches one pixel past the width and height, so the frame is
    // shrunk to stay inside the cell.
    p->drawRect(r.adjusted(0, 0, -1, -1));
    if (column == 3) {
      // A row without a layer gets colour 0 and so a black swatch.
      const TOblBufer* l = FModel.RowLayer(row);
      const uint32_t c = l ? l->Color : 0;
      const QRect swatch(r.center().x() - 10, r.top() + 3, 18, 17);
      // Red is in the lowest byte, unlike in Qt's own packed colours: 0xC08040 gives red 64, green
      // 128 and blue 192.
      p->fillRect(swatch, QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
      p->setPen(Qt::black);
      p->drawRect(swatch.adjusted(0, 0, -1, -1));
      p->setPen(Qt::white);
      // The black frame lies on the swatch's outer pixels and this white one runs just outside it,
      // so dark colours still stand out.
      p->drawRect(swatch.adjusted(-1, -1, 0, 0));
    } else if (const int pic = FModel.CellPicture(column, row); pic != TFormSloy2D::picNone) {
      const QPixmap pix = LayerPicture(pic);
      // Column 0 has its picture at the left edge; the others are centred, a 16 pixel picture
      // starting 8 pixels left of the middle.
      const QPoint at =
          column == 0 ? r.topLeft() + QPoint(4, 2) : QPoint(r.center().x() - pix.width() / 2, r.top() + 2);
      p->drawPixmap(at, pix);
    }
    p->restore();
  }

private:
  TFormSloy2D& FModel;
};

} // namespace

TFormSloy2DDialog::TFormSloy2DDialog(TFormSloy2D& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormSloy2D::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  FGrid = new QTableWidget(this);
  FGrid->setObjectName(QStringLiteral("StringGrid1"));
  FGrid->setColumnCount(TFormSloy2D::ColumnCount);
  QStringList headers;
  for (int c = 0; c < TFormSloy2D::ColumnCount; ++c)
    headers << Tr(TFormSloy2D::HeaderText(c).c_str());
  FGrid->setHorizontalHeaderLabels(headers);
  FGrid->verticalHeader()->hide();
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The grid does not take ownership of a delegate, so it is made the parent in order to delete
  // it.
  FGrid->setItemDelegate(new TLayerCellDelegate(model, FGrid));
  // These triggers hold for the whole grid; which columns can really be edited is decided by the
  // item flags set in ShowModel.
  FGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                         QAbstractItemView::AnyKeyPressed);
  // The stored widths may be fewer than the columns; the remaining columns keep Qt's default
  // width.
  for (int c = 0; c < TFormSloy2D::ColumnCount && c < static_cast<int>(model.Columns.Widths.size()); ++c)
    FGrid->setColumnWidth(c, model.Columns.Widths[static_cast<size_t>(c)]);
  FGrid->setMinimumWidth(560);

  auto* legend = new QGroupBox(this);
  auto* legendLayout = new QGridLayout(legend);
  const char* const labels[5] = {"Текущий", "Видимый", "Невидимый", "Активный", "Неактивный"};
  for (int i = 0; i < 5; ++i) {
    auto* pic = new QLabel(legend);
    // The labels must stay in the order of the pictures: "Текущий" at index 0 goes with picture 1,
    // "Неактивный" at index 4 with picture 5.
    pic->setPixmap(LayerPicture(i + 1));
    legendLayout->addWidget(pic, i, 0);
    legendLayout->addWidget(new QLabel(Tr(labels[i]), legend), i, 1);
  }

  FNew = new QPushButton(Tr("Новый"), this);
  FNew->setObjectName(QStringLiteral("ButtonNew"));
  FDel = new QPushButton(Tr("Удалить"), this);
  FDel->setObjectName(QStringLiteral("ButtonDel"));
  auto bitButton = [this](const char* name, int pic, const char* hint) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(LayerPicture(pic)));
    b->setToolTip(Tr(hint));
    return b;
  };
  FVisible = bitButton("NoActiveVisible", 6, "Все неактивные - видимыми");
  FInvisible = bitButton("NoActiveNoVisible", 7, "Все неактивные - невидимыми");
  FNotAll = new QCheckBox(Tr("Всегда активен только текущий слой"), this);
  FNotAll->setObjectName(QStringLiteral("CheckBoxNotAll"));
  auto* ok = new QPushButton(Tr("ОК"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(Tr("Отмена"), this);

  auto* side = new QVBoxLayout;
  side->addWidget(legend);
  side->addWidget(FNew);
  side->addWidget(FDel);
  auto* bits = new QHBoxLayout;
  bits->addWidget(FVisible);
  bits->addWidget(FInvisible);
  bits->addStretch();
  side->addLayout(bits);
  side->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(FGrid, 1);
  top->addLayout(side);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FNotAll);
  bottom->addStretch();
  bottom->addWidget(ok);
  bottom->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addLayout(bottom);
  // A placement without a positive width and height is ignored, and Qt then chooses size and
  // position.
  if (model.Placement.Width > 0 && model.Placement.Height > 0)
    setGeometry(model.Placement.Left, model.Placement.Top, model.Placement.Width, model.Placement.Height);

  connect(FGrid, &QTableWidget::cellPressed, this, [this](int row, int column) {
    // MouseDown runs before the new selection is stored, so during this call the model still has
    // the previous row and column selected.
    FModel.MouseDown(column, row + 1);
    FModel.SelectedRow = row + 1;
    FModel.SelectedColumn = column;
    ShowModel();
  });
  connect(FGrid, &QTableWidget::cellChanged, this, [this](int row, int column) {
    // Filling the name cells in ShowModel raises this signal too; without the guard each reload
    // would call SetName for texts that came from the model.
    if (FUpdating || column != 4) return;
    FModel.SetName(row + 1, FGrid->item(row, column)->text().toStdString());
  });
  connect(FNew, &QPushButton::clicked, this, [this] {
    FModel.ButtonNew();
    ShowModel();
  });
  connect(FDel, &QPushButton::clicked, this, [this] {
    // The arrow keys move the current row without a cellPressed signal, so the row is taken from
    // the grid before deleting. With no current row, currentRow is -1 and the model's own
    // selection stands.
    if (const int r = FGrid->currentRow(); r >= 0) FModel.SelectedRow = r + 1;
    FModel.ButtonDel();
    ShowModel();
  });
  connect(FVisible, &QToolButton::clicked, this, [this] {
    FModel.NoActiveVisible();
    ShowModel();
  });
  connect(FInvisible, &QToolButton::clicked, this, [this] {
    FModel.NoActiveNoVisible();
    ShowModel();
  });
  connect(FNotAll, &QCheckBox::toggled, this, [this](bool on) {
    // setChecked in ShowModel also raises toggled when the state differs, and that is not a click.
    if (FUpdating) return;
    FModel.CheckBoxClick(on);
    ShowModel();
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  ShowModel();
}

TFormSloy2DDialog::~TFormSloy2DDialog() = default;

void TFormSloy2DDialog::ShowModel() {
  FUpdating = true;
  // RowCount includes row 0: a count of 6 gives 5 grid rows. Reducing the count deletes the
  // surplus items.
  FGrid->setRowCount(FModel.RowCount() - 1);
  for (int r = 1; r < FModel.RowCount(); ++r)
    for (int c = 0; c < TFormSloy2D::ColumnCount; ++c) {
      // Items are created once per cell and reused, so a reload after a click only refreshes flags
      // and names.
      auto* item = FGrid->item(r - 1, c);
      if (!item) {
        item = new QTableWidgetItem;
        FGrid->setItem(r - 1, c, item);
      }
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (FModel.CanEdit(c)) flags |= Qt::ItemIsEditable;
      item->setFlags(flags);
      if (c == 4) item->setText(QString::fromStdString(FModel.Names[static_cast<size_t>(r)]));
    }
  // A selected row of 0 or past the end leaves the grid's current cell as it is.
  if (FModel.SelectedRow >= 1 && FModel.SelectedRow < FModel.RowCount())
    FGrid->setCurrentCell(FModel.SelectedRow - 1, FModel.SelectedColumn);
  FVisible->setEnabled(FModel.BitButtonsEnabled);
  FInvisible->setEnabled(FModel.BitButtonsEnabled);
  FNotAll->setChecked(FModel.CheckBoxNotAll);
  // Pictures and swatches are not stored in the items, so a change in the model alone would not
  // make the grid repaint them.
  FGrid->viewport()->update();
  FUpdating = false;
}

// Widths and placement are stored for OK and Cancel alike, before the window is hidden. The
// geometry excludes the window frame, the same form setGeometry takes in the constructor, so the
// window does not creep by the frame size each time it opens.
void TFormSloy2DDialog::done(int r) {
  for (int c = 0; c < TFormSloy2D::ColumnCount && c < static_cast<int>(FModel.Columns.Widths.size()); ++c)
    FModel.Columns.Widths[static_cast<size_t>(c)] = FGrid->columnWidth(c);
  const QRect g = geometry();
  FModel.Placement.Left = g.left();
  FModel.Placement.Top = g.top();
  FModel.Placement.Width = g.width();
  FModel.Placement.Height = g.height();
  QDialog::done(r);
}

// ---- layer separation ----

TFormRassloenieDialog::TFormRassloenieDialog(TFormRassloenie& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormRassloenie::Caption));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* group = new QGroupBox(Tr(TFormRassloenie::GroupCaption), this);
  FCombo = new QComboBox(group);
  FCombo->setObjectName(QStringLiteral("ComboBoxSl"));
  FCombo->setMinimumWidth(200);
  FLayers = new QToolButton(group);
  FLayers->setObjectName(QStringLiteral("SpeedButtonSloy"));
  FLayers->setIcon(QIcon(LayerPicture(2)));
  FLayers->setToolTip(Tr("Параметры слоев"));
  auto* row = new QHBoxLayout(group);
  row->addWidget(FCombo, 1);
  row->addWidget(FLayers);
  auto* ok = new QPushButton(Tr("ОК"), this);
  ok->setToolTip(Tr("Сохранить изменения в базе"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(Tr("Отмена"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* all = new QVBoxLayout(this);
  all->addWidget(group);
  all->addLayout(buttons);
  // Clearing and refilling the combo raises this signal as well: clear gives -1 and the first
  // added item 0. Without the guard the stored ItemIndex would be lost before ShowModel reads it
  // back.
  connect(FCombo, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!FUpdating) FModel.ItemIndex = i;
  });
  // There is no reload here; the list is refreshed when the model calls OnChanged.
  connect(FLayers, &QToolButton::clicked, this, [this] { FModel.SpeedButtonSloyClick(); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  FModel.OnChanged = [this] { ShowModel(); };
  ShowModel();
}

TFormRassloenieDialog::~TFormRassloenieDialog() {
  // The callback holds a pointer to this dialog, so it must go before the dialog does. The model
  // must still exist at this point.
  FModel.OnChanged = nullptr;
}

void TFormRassloenieDialog::ShowModel() {
  FUpdating = true;
  FCombo->clear();
  for (const std::string& name : FModel.Items)
    FCombo->addItem(QString::fromStdString(name));
  // Set only after the items are in, since an index needs its item; -1 shows no choice.
  FCombo->setCurrentIndex(FModel.ItemIndex);
  FUpdating = false;
}

} // namespace orv
