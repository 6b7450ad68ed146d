#include "commands2d/forms/FormTablica.h"

#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "doc2d/forms/NumEdit.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// "Текстовые файлы(*.txt) |*.txt|Все файлы (*.*)|*.*" as Qt writes filters.
QString QtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QChar('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    if (!name.contains(QChar('('))) name += " (" + parts[i + 1] + ")";
    out.push_back(name);
  }
  return out.join(";;");
}

} // namespace

TFormTablicaDialog::TFormTablicaDialog(TFormTablica& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Tr(TFormTablica::Caption));
  setMinimumSize(MinWidth, MinHeight);

  auto* tools = new QHBoxLayout;
  const std::array<std::pair<const char*, const char*>, 8> buttons{{{"SpeedButton1", "Открыть файл"},
                                                                    {"SpeedButton2", "Сохранить в файле"},
                                                                    {"SpeedButton3", "Развернуть таблицу"},
                                                                    {"SpeedButton4", "Удалить строку"},
                                                                    {"SpeedButton5", "Удалить столбец"},
                                                                    {"SpeedButton6", "Добавить строку"},
                                                                    {"SpeedButton7", "Добавить столбец"},
                                                                    {"SpeedButtonPartxt", "Параметры текста"}}};
  for (size_t i = 0; i < buttons.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(buttons[i].first));
    b->setToolTip(Tr(buttons[i].second));
    b->setText(i + 1 == buttons.size() ? QStringLiteral("?") : Tr(buttons[i].second));
    b->setFocusPolicy(Qt::NoFocus);
    tools->addWidget(b);
    FButtons[i] = b;
  }
  tools->addStretch();

  auto* counts = new QHBoxLayout;
  FNumEdit1 = new TNumEdit(this);
  FNumEdit1->setObjectName(QStringLiteral("NumEdit1"));
  FNumEdit2 = new TNumEdit(this);
  FNumEdit2->setObjectName(QStringLiteral("NumEdit2"));
  for (TNumEdit* e : {FNumEdit1, FNumEdit2}) {
    e->SetMin(1);
    e->SetMax(TFormTablica::MaxCount);
    e->setMaximumWidth(70);
  }
  counts->addWidget(new QLabel(Tr("Столбцов"), this));
  counts->addWidget(FNumEdit1);
  counts->addSpacing(12);
  counts->addWidget(new QLabel(Tr("Строк"), this));
  counts->addWidget(FNumEdit2);
  counts->addStretch();

  FGrid = new QTableWidget(this);
  FGrid->setObjectName(QStringLiteral("StringGrid1"));
  FGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  FGrid->setTabKeyNavigation(true);
  FGrid->horizontalHeader()->setSectionsMovable(true);
  FGrid->verticalHeader()->setSectionsMovable(true);
  FGrid->verticalHeader()->setFixedWidth(TFormTablica::FixedColWidth);
  FGrid->horizontalHeader()->setDefaultSectionSize(TFormTablica::DefaultColWidth);

  FBottom = new QWidget(this);
  auto* bottom = new QHBoxLayout(FBottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  auto* titleLabel = new QLabel(Tr("Заголовок"), FBottom);
  FEdit1 = new QLineEdit(FBottom);
  FEdit1->setObjectName(QStringLiteral("Edit1"));
  FOk = new QPushButton(Tr("ОК"), FBottom);
  FOk->setObjectName(QStringLiteral("BitBtn1"));
  FCancel = new QPushButton(Tr("Отмена"), FBottom);
  FCancel->setObjectName(QStringLiteral("BitBtn2"));
  bottom->addWidget(titleLabel);
  bottom->addWidget(FEdit1, 1);
  bottom->addWidget(FOk);
  bottom->addWidget(FCancel);

  auto* main = new QVBoxLayout(this);
  main->addLayout(tools);
  main->addLayout(counts);
  main->addWidget(FGrid, 1);
  main->addWidget(FBottom);

  model.TextWidth = [this](const std::string& s) {
    return QFontMetrics(FGrid->font()).horizontalAdvance(QString::fromStdString(s));
  };
  model.OpenDialog = [this](const std::string& title, const std::string& filter, const std::string& folder,
                            std::string& name) {
    const QString chosen = QFileDialog::getOpenFileName(this, QString::fromStdString(title),
                                                        QString::fromStdString(folder), QtFilter(filter));
    name = chosen.toStdString();
    return !chosen.isEmpty();
  };

  connect(FButtons[0], &QToolButton::clicked, this, [this] {
    FGrid->setFocus();
    Run([this] { FModel.OpenFileClick(); });
  });
  connect(FButtons[1], &QToolButton::clicked, this, [this] {
    FGrid->setFocus();
    Run([this] { FModel.SaveFileClick(); });
  });
  connect(FButtons[2], &QToolButton::clicked, this, [this] { Run([this] { FModel.Transpose(); }); });
  connect(FButtons[3], &QToolButton::clicked, this, [this] { Run([this] { FModel.DeleteRow(); }); });
  connect(FButtons[4], &QToolButton::clicked, this, [this] { Run([this] { FModel.DeleteCol(); }); });
  connect(FButtons[5], &QToolButton::clicked, this, [this] { Run([this] { FModel.AddRow(); }); });
  connect(FButtons[6], &QToolButton::clicked, this, [this] { Run([this] { FModel.AddCol(); }); });
  connect(FButtons[7], &QToolButton::clicked, this, [this] { Run([this] { FModel.TextParamClick(); }); });
  connect(FNumEdit1, &QLineEdit::editingFinished, this, [this] {
    if (FUpdating || FNumEdit1->Error()) return;
    Run([this] { FModel.NumEdit1Exit(); });
  });
  connect(FNumEdit2, &QLineEdit::editingFinished, this, [this] {
    if (FUpdating || FNumEdit2->Error()) return;
    Run([this] { FModel.NumEdit2Exit(); });
  });
  connect(FGrid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { SectionMoved(false); });
  connect(FGrid->verticalHeader(), &QHeaderView::sectionMoved, this, [this] { SectionMoved(true); });
  connect(FOk, &QPushButton::clicked, this, [this] {
    ToModel();
    accept();
  });
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  FromModel();
  resize(std::max(sizeHint().width(), MinWidth), std::max(sizeHint().height(), MinHeight));
}

TFormTablicaDialog::~TFormTablicaDialog() {
  FUpdating = true;
  FNumEdit1->disconnect(this);
  FNumEdit2->disconnect(this);
  FGrid->horizontalHeader()->disconnect(this);
  FGrid->verticalHeader()->disconnect(this);
}

void TFormTablicaDialog::ToModel() {
  const QHeaderView* cols = FGrid->horizontalHeader();
  const QHeaderView* rows = FGrid->verticalHeader();
  for (int vr = 0; vr < FGrid->rowCount(); ++vr)
    for (int vc = 0; vc < FGrid->columnCount(); ++vc) {
      const QTableWidgetItem* item = FGrid->item(rows->logicalIndex(vr), cols->logicalIndex(vc));
      FModel.SetCell(vc + 1, vr + 1, item ? item->text().toStdString() : std::string());
    }
  for (int vc = 0; vc < FGrid->columnCount(); ++vc)
    FModel.ColWidths[static_cast<size_t>(vc) + 1] = cols->sectionSize(cols->logicalIndex(vc));
  if (FGrid->currentRow() >= 0) FModel.Row = rows->visualIndex(FGrid->currentRow()) + 1;
  if (FGrid->currentColumn() >= 0) FModel.Col = cols->visualIndex(FGrid->currentColumn()) + 1;
  FModel.Edit1 = FEdit1->text().toStdString();
  FModel.NumEdit1 = FNumEdit1->text().toStdString();
  FModel.NumEdit2 = FNumEdit2->text().toStdString();
}

void TFormTablicaDialog::FromModel() {
  FUpdating = true;
  const int cols = FModel.ColCount() - 1, rows = FModel.RowCount() - 1;
  FGrid->setColumnCount(cols);
  FGrid->setRowCount(rows);
  QStringList colLabels, rowLabels;
  for (int c = 1; c <= cols; ++c)
    colLabels.push_back(QString::fromStdString(FModel.Cells(c, 0)));
  for (int r = 1; r <= rows; ++r)
    rowLabels.push_back(QString::fromStdString(FModel.Cells(0, r)));
  FGrid->setHorizontalHeaderLabels(colLabels);
  FGrid->setVerticalHeaderLabels(rowLabels);
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const QString text = QString::fromStdString(FModel.Cells(c, r));
      QTableWidgetItem* item = FGrid->item(r - 1, c - 1);
      if (!item)
        FGrid->setItem(r - 1, c - 1, new QTableWidgetItem(text));
      else if (item->text() != text)
        item->setText(text);
    }
  for (int c = 1; c <= cols; ++c)
    FGrid->setColumnWidth(c - 1, FModel.ColWidths[static_cast<size_t>(c)]);
  FGrid->setCurrentCell(FModel.Row - 1, FModel.Col - 1);
  FNumEdit1->setText(QString::fromStdString(FModel.NumEdit1));
  FNumEdit2->setText(QString::fromStdString(FModel.NumEdit2));
  if (FEdit1->text().toStdString() != FModel.Edit1) FEdit1->setText(QString::fromStdString(FModel.Edit1));
  FUpdating = false;
}

void TFormTablicaDialog::Run(const std::function<void()>& action) {
  ToModel();
  try {
    action();
  } catch (const std::exception& e) {
    TDialogs::MessageDlg(e.what(), mtError, {mbOK});
  }
  FromModel();
}

// The cells follow the moved row or column; the headers go back to their
// order and are numbered again.
void TFormTablicaDialog::SectionMoved(bool rows) {
  if (FUpdating) return;
  ToModel();
  QHeaderView* h = rows ? FGrid->verticalHeader() : FGrid->horizontalHeader();
  FUpdating = true;
  const QSignalBlocker block(h);
  for (int i = 0; i < h->count(); ++i)
    h->moveSection(h->visualIndex(i), i);
  FUpdating = false;
  FModel.NumberTableHeaders();
  FromModel();
}

} // namespace orv
