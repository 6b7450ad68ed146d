#include "view3d/forms/FormPanelsCompare.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"
#include "base/forms/FramePlacement.h"

namespace orv {

namespace {

QString Tr(const char* text) {
  return QString::fromStdString(TranslateStr(text));
}

// Picture 0: a stage not yet done (an empty circle); picture 1: a finished
// stage (a filled circle with a tick).
QPixmap StagePicture(int index) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (index == 0) {
    p.setPen(QPen(QColor(128, 128, 128), 2));
    p.drawEllipse(4, 4, 24, 24);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 60));
    p.drawEllipse(4, 4, 24, 24);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(10, 16, 14, 21);
    p.drawLine(14, 21, 22, 11);
  }
  return pixmap;
}

QWidget* StageRow(QWidget* parent, QLabel*& image, const char* caption) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  image = new QLabel(row);
  image->setFixedSize(32, 32);
  layout->addWidget(image);
  layout->addWidget(new QLabel(Tr(caption), row), 1);
  return row;
}

// The modal result of Retry.
constexpr int ResultRetry = 4;

} // namespace

TFormPanelsCompare::TFormPanelsCompare(THoleDrilling* holeDrilling, TModel3D* model, TPanelsCompareType compareType,
                                       TUndo3D* undo, QWidget* parent)
    : QDialog(parent), FWork(std::make_unique<TPanelsCompare>(holeDrilling, model, compareType, undo)) {
  setWindowTitle(Tr("Сравнение..."));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);

  auto* panelInfo = new QWidget(this);
  auto* infoLayout = new QVBoxLayout(panelInfo);
  FPanelPos = StageRow(panelInfo, FImage2, "Проверка позиций (сравнение панелей)");
  FPanelDrill = StageRow(panelInfo, FImage1, "Расстановка отверстий");
  infoLayout->addWidget(FPanelPos);
  infoLayout->addWidget(FPanelDrill);
  layout->addWidget(panelInfo);

  FPanelProgress = new QWidget(this);
  auto* progressLayout = new QHBoxLayout(FPanelProgress);
  FProgressBar = new QProgressBar(FPanelProgress);
  FProgressBar->setRange(0, 100);
  progressLayout->addWidget(FProgressBar, 1);
  FButtonCancel = new QPushButton(Tr("Отмена"), FPanelProgress);
  FButtonCancel->setDefault(true);
  progressLayout->addWidget(FButtonCancel);
  layout->addWidget(FPanelProgress);

  FPanelErrors = new QWidget(this);
  auto* errorsLayout = new QVBoxLayout(FPanelErrors);
  FErrorLabel = new QLabel(FPanelErrors);
  FErrorLabel->setVisible(false);
  errorsLayout->addWidget(FErrorLabel);
  FLabel3 = new QLabel(Tr("Найденные ошибки"), FPanelErrors);
  errorsLayout->addWidget(FLabel3);
  FListBoxErrors = new QListWidget(FPanelErrors);
  errorsLayout->addWidget(FListBoxErrors, 1);
  auto* buttons = new QHBoxLayout();
  FButtonFix = new QPushButton(Tr("Исправить"), FPanelErrors);
  FButtonRePos = new QPushButton(Tr("Расставить заново"), FPanelErrors);
  FButtonNext = new QPushButton(Tr("Продолжить"), FPanelErrors);
  FButtonCancel2 = new QPushButton(Tr("Отмена"), FPanelErrors);
  FCheckBoxPrompt = new QCheckBox(Tr("Применить для всех"), FPanelErrors);
  FCheckBoxPrompt->setVisible(false);
  buttons->addWidget(FCheckBoxPrompt);
  buttons->addStretch(1);
  for (QPushButton* b : {FButtonFix, FButtonRePos, FButtonNext, FButtonCancel2})
    buttons->addWidget(b);
  errorsLayout->addLayout(buttons);
  FPanelErrors->setVisible(false);
  layout->addWidget(FPanelErrors, 1);

  // Creation: both stage rows show picture 0.
  FImage1->setPixmap(StagePicture(0));
  FImage2->setPixmap(StagePicture(0));

  connect(FButtonCancel, &QPushButton::clicked, this, [this] { FWork->ButtonCancelClick(); });
  connect(FButtonCancel2, &QPushButton::clicked, this, [this] { FWork->ButtonCancel2Click(); });
  connect(FButtonNext, &QPushButton::clicked, this, [this] { FWork->ButtonNextClick(); });
  connect(FButtonFix, &QPushButton::clicked, this, [this] { FWork->ButtonFixClick(); });
  connect(FButtonRePos, &QPushButton::clicked, this, [this] { FWork->ButtonRePosClick(); });

  FWork->OnProcessMessages = [] { QCoreApplication::processEvents(); };
  FWork->OnStateChanged = [this] { UpdateState(); };
  FWork->OnClose = [this](TCompareModalResult result) {
    UpdateState();
    done(result == cmrOk ? QDialog::Accepted : result == cmrRetry ? ResultRetry : QDialog::Rejected);
  };
  if (compareType == pctPositions) HidePanelDrill();
  if (compareType == pctDrill) HidePanelPos();
  UpdateState();
}

TFormPanelsCompare::~TFormPanelsCompare() {
  FWork->OnClose = nullptr;
  FWork->OnStateChanged = nullptr;
  FWork->OnProcessMessages = nullptr;
}

void TFormPanelsCompare::HidePanelDrill() {
  FDrillHidden = true;
  FPanelDrill->setVisible(false);
}

void TFormPanelsCompare::HidePanelPos() {
  FPosHidden = true;
  FPanelPos->setVisible(false);
}

void TFormPanelsCompare::UpdateState() {
  const TPanelsCompare& w = *FWork;
  if (FPosImage != w.PosImage()) {
    FPosImage = w.PosImage();
    FImage2->setPixmap(StagePicture(FPosImage));
  }
  if (FDrillImage != w.DrillImage()) {
    FDrillImage = w.DrillImage();
    FImage1->setPixmap(StagePicture(FDrillImage));
  }
  FProgressBar->setValue(std::clamp(w.Progress(), 0, 100));
  if (FListBoxErrors->count() != static_cast<int>(w.Items().size())) {
    FListBoxErrors->clear();
    int widest = 0;
    const QFontMetrics metrics(FListBoxErrors->font());
    for (const TCompareListItem& item : w.Items()) {
      const QString text = QString::fromStdString(item.Text);
      auto* line = new QListWidgetItem(text, FListBoxErrors);
      line->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(item.Object)));
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    FListBoxErrors->setMinimumWidth(std::min(widest + 24, 800));
  }
  FErrorLabel->setText(QString::fromStdString(w.ErrorMessage()));
  FErrorLabel->setVisible(!w.ErrorMessage().empty());
  FButtonFix->setVisible(w.ButtonFixVisible());
  FLabel3->setVisible(w.ListVisible());
  FListBoxErrors->setVisible(w.ListVisible());
  FCheckBoxPrompt->setVisible(w.CheckBoxPromptVisible());
  FPanelErrors->setVisible(w.PanelErrorsVisible());
  FPanelProgress->setVisible(w.PanelProgressVisible());
}

void TFormPanelsCompare::SaveWindowSize(TXmlNode node) const {
  SaveFormPosition(FrameBounds(*this), node);
}

void TFormPanelsCompare::LoadWindowSize(TXmlNode node) {
  TFormPlacement placement = FrameBounds(*this);
  LoadFormPosition(placement, node);
  setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
}

bool TFormPanelsCompare::ShowForm(THoleDrilling* holeDrilling, TModel3D* model, TPanelsCompareType compareType,
                                  TUndo3D* undo, const std::string& fileName,
                                  const std::function<void(TFormPanelsCompare&)>& onShown) {
  TFormPanelsCompare form(holeDrilling, model, compareType, undo);
  if (!fileName.empty())
    form.setWindowTitle(QString::fromStdString(TranslateFmt("Расстановка позиций для файла %s", {fileName})));
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    form.move(area.center() - form.rect().center());
  }
  // The posted start message: the work begins once the dialog runs.
  QMetaObject::invokeMethod(
      &form,
      [&form, onShown] {
        form.Work().Start();
        if (onShown && !form.Work().Closed()) onShown(form);
      },
      Qt::QueuedConnection);
  form.exec();
  return form.Work().Result();
}

} // namespace orv
