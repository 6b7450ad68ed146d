#include "estimate/forms/FrmCorMat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/forms/HeaderFit.h"

namespace estimate {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(orv::TranslateStr(text));
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

} // namespace

TFrmCorMat::TFrmCorMat(TListMaterCorresp& list, TCorrespChoosers choosers, QWidget* parent)
    : QDialog(parent), FList(list), FChoosers(std::move(choosers)) {
  setWindowTitle(Tr("Материалы изделия отсутствующие в базе"));
  resize(562, 310);
  auto* layout = new QVBoxLayout(this);
  FCancelCorresp = new QPushButton(Tr("Отменить соответствие"), this);
  FCancelCorresp->setAutoDefault(false);
  layout->addWidget(FCancelCorresp);
  connect(FCancelCorresp, &QPushButton::clicked, this, [this] { CancelCorresp(); });

  FGrid = new QTableWidget(this);
  FGrid->setColumnCount(2);
  FGrid->setHorizontalHeaderLabels({Tr("Материал изделия отсутствующий в базе"), Tr("Материал в базе")});
  orv::FitHeaderCaptions(FGrid->horizontalHeader());
  FGrid->horizontalHeader()->setStretchLastSection(true);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FList.SortByNameMatMod();
  FGrid->setRowCount(FList.Count());
  for (int32_t i = 0; i < FList.Count(); ++i) {
    const TMaterialCorresp& c = FList.Items(i);
    FGrid->setItem(i, 0, new QTableWidgetItem(Q(CorrespCaption(c.NameMatMod, c.ArticleMatMod))));
    FGrid->setItem(i, 1, new QTableWidgetItem(Q(CorrespCaption(c.NameMatCor, c.ArticleMatCor))));
  }
  layout->addWidget(FGrid);
  connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int row, int col) {
    if (col == 1) ChooseAt(row);
  });
  connect(FGrid, &QTableWidget::currentCellChanged, this, [this] { UpdateButton(); });

  auto* buttons = new QHBoxLayout;
  FOk = new QPushButton("OK", this);
  FCancel = new QPushButton(Tr("Отмена"), this);
  buttons->addStretch();
  buttons->addWidget(FOk);
  buttons->addWidget(FCancel);
  layout->addLayout(buttons);
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
  if (FList.Count() > 0) FGrid->setCurrentCell(0, 1);
  UpdateButton();
}

void TFrmCorMat::UpdateButton() {
  const int row = FGrid->currentRow();
  FCancelCorresp->setEnabled(row >= 0 && FGrid->item(row, 1) && !FGrid->item(row, 1)->text().isEmpty());
}

void TFrmCorMat::ChooseAt(int row) {
  if (row < 0 || row >= FList.Count()) return;
  TMaterialCorresp& c = FList.Items(row);
  if (c.TypeMatCor == TTypeMaterCorresp::tmcMaterial) {
    std::string name, article;
    int32_t id = -1;
    if (!FChoosers.Material || !FChoosers.Material(name, article, id)) return;
    c.NameMatCor = name;
    c.ArticleMatCor = article;
    c.IDMatCor = id;
    FGrid->item(row, 1)->setText(Q(CorrespCaption(name, article)));
  } else {
    std::string name;
    if (!FChoosers.Groove || !FChoosers.Groove(name)) return;
    c.NameMatCor = name;
    FGrid->item(row, 1)->setText(Q(name));
  }
  FGrid->setCurrentCell(row, 1);
  UpdateButton();
}

void TFrmCorMat::CancelCorresp() {
  const int row = FGrid->currentRow();
  if (row < 0 || row >= FList.Count() || FGrid->item(row, 1)->text().isEmpty()) return;
  FGrid->item(row, 1)->setText(QString());
  TMaterialCorresp& c = FList.Items(row);
  c.NameMatCor.clear();
  c.ArticleMatCor.clear();
  c.IDMatCor = -1;
  UpdateButton();
}

bool TFrmCorMat::ShowForm(TListMaterCorresp& list, const std::string& fileName, bool noVisible,
                          const TCorrespChoosers& choosers, QWidget* parent) {
  return ShowCorrespForm(list, fileName, noVisible, choosers.MaterialExists, choosers.GrooveExists,
                         [&](TListMaterCorresp& l) {
                           TFrmCorMat form(l, choosers, parent);
                           return form.exec() == QDialog::Accepted;
                         });
}

} // namespace estimate
