/*
 * Runs a modal dialog over a TReplaceWindowsDialog, which holds the choices while the widgets
 * mostly show them. Clicks on ticks and headers go to the logic first, and the ticks are then read
 * back from it. Refresh rebuilds the rows, Repaint renews only the ticks, and ShowPreview draws
 * the earlier document of the current row. OK and Cancel both end in done, which gives the logic
 * the box's state before closing it; GetReplaceWindows copies the record back on OK alone.
 */
#include "drawings/forms/OrvReplaceWindows.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Draw2DState.h"
#include "base/Localization.h"
#include "doc2d/Child2D.h"
#include "doc2d/RWFiles.h"
#include "doc2d/forms/Child2D.h"
#include "doc2d/forms/PaintBoxWMF.h"
#include "doc2d/qt/FilePreviewQt.h"
#include "drawgen/Drawings.Kernel.h"
#include "drawings/forms/OrvSmallDialogs.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// A null child or a window of another type gives null, which ShowPreview turns into an empty
// preview.
TOblOkn* SheetDocument(TCustomChild* child) {
  auto* sheet = dynamic_cast<TChild2DWindow*>(child);
  return sheet ? sheet->Core().OknObl() : nullptr;
}

// The size of the dialog with the assembly box alone.
constexpr int BoxOnlyWidth = 320;
constexpr int BoxOnlyHeight = 103;

} // namespace

// DocumentOf is set in the initializer list because the Refresh at the end of the constructor
// already draws a preview through it.
TFormReplaceWindows::TFormReplaceWindows(TReplaceWindowsDialog& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), DocumentOf(SheetDocument),
      FLogic(logic) {
  setWindowTitle(Tr("Повторное создание чертежей"));
  auto* v = new QVBoxLayout(this);
  FObjectPanel = new QWidget(this);
  auto* h = new QHBoxLayout(FObjectPanel);
  h->setContentsMargins(0, 0, 0, 0);
  FGrid = new QTableWidget(0, 3, FObjectPanel);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view does not own its delegate, so the grid is made its parent. Column 0 carries no
  // TickRole data and is therefore painted as plain text.
  FGrid->setItemDelegate(new TTickCellDelegate(FGrid));
  FGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  FGrid->horizontalHeader()->setSectionsClickable(true);
  FGrid->verticalHeader()->hide();
  h->addWidget(FGrid, 3);
  FPreview = new TPaintBoxWMF(FObjectPanel);
  FPreview->SetKoefTransfocation(Draw2D().ZoomFactor);
  FPreview->setMinimumSize(200, 200);
  h->addWidget(FPreview, 2);
  v->addWidget(FObjectPanel, 1);
  FBoxPanel = new QWidget(this);
  auto* bh = new QHBoxLayout(FBoxPanel);
  bh->setContentsMargins(0, 0, 0, 0);
  FAssembly = new QCheckBox(Tr("Заменять сборочный чертеж"), FBoxPanel);
  FAssembly->setChecked(logic.AssemblyReplace);
  bh->addWidget(FAssembly);
  bh->addStretch(1);
  v->addWidget(FBoxPanel);
  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(Tr("ОК"), QDialogButtonBox::AcceptRole);
  box->addButton(Tr("Отмена"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(box);

  FAssembly->setVisible(logic.AssemblyShown());
  FBoxPanel->setVisible(logic.AssemblyShown());
  const bool objects = logic.ObjectsShown();
  FObjectPanel->setVisible(objects);
  if (objects) {
    // The grid asks for room for at most 12 rows and at least 200 pixels. With a header of 24 and
    // rows of 30, 5 rows give 178, raised to 200, while 12 or more give 388.
    const int header = FGrid->horizontalHeader()->sizeHint().height();
    const int rows = FGrid->verticalHeader()->defaultSectionSize() * std::min(logic.Count(), 12);
    FGrid->setMinimumHeight(std::max(200, header + rows + 4));
    resize(std::max(560, sizeHint().width()), sizeHint().height());
  } else {
    resize(BoxOnlyWidth, BoxOnlyHeight);
  }

  // The first header renews texts and rows and puts the selection back on the first row; the
  // others touch only the ticks, so the selection stays.
  connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    FLogic.HeaderClicked(column);
    if (column == 0)
      Refresh();
    else
      Repaint();
  });
  connect(FGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (column < 1) return;
    FLogic.CellClicked(row, column);
    Repaint();
  });
  connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    // The signal also comes when only the column changes; the preview depends on the row alone, so
    // it is not drawn again then.
    if (row != previous) ShowPreview();
  });
  Refresh();
}

void TFormReplaceWindows::Refresh() {
  FGrid->setHorizontalHeaderLabels({QString::fromStdString(FLogic.Header(0)), QString::fromStdString(FLogic.Header(1)),
                                    QString::fromStdString(FLogic.Header(2))});
  {
    // Without the blocker, setting the current cell would draw the preview here and again below.
    // Both tick items of a row must be created, since Repaint uses them without a null test.
    QSignalBlocker block(FGrid);
    FGrid->setRowCount(FLogic.Count());
    for (int32_t r = 0; r < FLogic.Count(); ++r) {
      auto* name = new QTableWidgetItem(QString::fromStdString(FLogic.RowText(r)));
      name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      FGrid->setItem(r, 0, name);
      for (int c = 1; c <= 2; ++c) {
        auto* item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        FGrid->setItem(r, c, item);
      }
    }
    FGrid->resizeColumnToContents(1);
    FGrid->resizeColumnToContents(2);
    if (FLogic.Count() > 0) FGrid->setCurrentCell(0, 0);
  }
  Repaint();
  ShowPreview();
}

void TFormReplaceWindows::Repaint() {
  // A stored false is still a valid value, so the delegate draws a picture for unticked cells too.
  for (int32_t r = 0; r < FGrid->rowCount() && r < FLogic.Count(); ++r)
    for (int c = 1; c <= 2; ++c)
      FGrid->item(r, c)->setData(TTickCellDelegate::TickRole, FLogic.Ticked(r, c));
  FGrid->viewport()->update();
}

void TFormReplaceWindows::ShowPreview() {
  FPreview->ClearImage();
  // In an empty grid the current row is -1 and is passed on as such. An empty DocumentOf is
  // allowed and leaves the preview blank.
  TCustomChild* window = FLogic.PreviewWindow(FGrid->currentRow());
  TOblOkn* document = window && DocumentOf ? DocumentOf(window) : nullptr;
  if (document) {
    TPictureMetafile picture;
    TRWFiles::DrawOblOknToWMF(document, picture);
    if (picture.Width() > 0 && picture.Height() > 0)
      FPreview->SetPicture(picture.Picture(), QSize(picture.Width(), picture.Height()));
  }
  FPreview->ShowAll();
}

// QDialog::done ends the exec loop, so the logic takes its final state before that call.
void TFormReplaceWindows::done(int result) {
  FLogic.AssemblyReplace = FAssembly->isChecked();
  FLogic.Close();
  QDialog::done(result);
}

bool TFormReplaceWindows::GetReplaceWindows(TReplaceWindowsData& data) {
  // The form keeps a reference to logic, so logic is declared first and destroyed last.
  TReplaceWindowsDialog logic(data);
  TFormReplaceWindows form(logic);
  const bool ok = form.exec() == QDialog::Accepted;
  if (ok) data = logic.Data();
  return ok;
}

bool ShowFormReplaceWindows(TReplaceWindowsData& data) {
  return TFormReplaceWindows::GetReplaceWindows(data);
}

} // namespace orv
