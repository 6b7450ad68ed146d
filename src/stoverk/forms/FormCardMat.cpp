/*
 * Shows and edits one material card in a dialog with a general tab and a texture tab, while the
 * values and rules live in TFrmCardMat. Most buttons follow one path: Take copies the typed fields
 * into the card, the card's command runs, and Show copies the card's state back to the widgets.
 * Simple choices such as the measure or the rounding go straight to the card from their own
 * handlers. FShowing marks the time when Show itself sets the widgets, so that sliders and spin
 * boxes do not report those changes as the user's. Closing with OK passes through accept, where
 * the card decides whether the dialog may close.
 */
#include "stoverk/forms/FormCardMat.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "base/forms/FieldSignals.h"
#include "stoverk/forms/BaseDataModels.h"
#include "stoverk/forms/BaseWindowCommon.h"

namespace stoverk {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Qt's image readers as the pictures' loader.
bool ReadPicture(const std::string& fileName, orv::TBmpImage& picture) {
  QImageReader reader(QString::fromStdString(fileName));
  // Applies the orientation stored in the file, so the width and height below are those of the
  // picture as it is meant to be seen.
  reader.setAutoTransform(true);
  // A failed read gives a null image, and converting it gives null again, so one test below covers
  // both. In that case picture is left untouched.
  const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
  if (image.isNull() || image.width() < 1 || image.height() < 1) return false;
  picture.Width = image.width();
  picture.Height = image.height();
  // The factors are widened before multiplying, so the product is not computed in int. Pixels are
  // stored row after row: with a width of 4, the pixel x = 1 of row y = 2 has index 2 * 4 + 1 = 9.
  // The mask below drops the top byte, so 0xFF102030 is stored as 0x102030.
  picture.Pixels.resize(static_cast<size_t>(picture.Width) * static_cast<size_t>(picture.Height));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      picture.Pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.Width) + static_cast<size_t>(x)] =
          row[x] & 0xFFFFFF;
  }
  return true;
}

// The reverse of ReadPicture: the top byte is set to 0xFF again, as Format_RGB32 expects. Pixels
// must hold at least Width * Height entries.
QImage ImageOf(const orv::TBmpImage& b) {
  QImage image(b.Width, b.Height, QImage::Format_RGB32);
  for (int y = 0; y < b.Height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < b.Width; ++x)
      row[x] = 0xFF000000u | b.Pixels[static_cast<size_t>(y) * static_cast<size_t>(b.Width) + static_cast<size_t>(x)];
  }
  return image;
}

QImage ImageOf(const TPreviewBitmap& b) {
  // The row length is given explicitly because the rows are packed without padding: a width of 5
  // takes 15 bytes, where Qt would otherwise assume 16. QImage only refers to the foreign buffer,
  // so copy() is needed for the result to outlive b.
  return QImage(b.Bits.data(), b.Width, b.Height, b.Width * 3, QImage::Format_RGB888).copy();
}

// The picture fitted into the label, as the card computes it.
void ShowFitted(QLabel* label, const orv::TBmpImage& picture) {
  // An empty picture clears the label, and FitPicture is not called with zero sizes.
  if (picture.Width < 1 || picture.Height < 1) {
    label->setPixmap(QPixmap());
    return;
  }
  const QSize size = label->size();
  const auto [left, top, w, h] = TFrmCardMat::FitPicture(picture.Width, picture.Height, size.width(), size.height());
  // A new pixmap has undefined contents. Filling it with the window colour makes the margins
  // around the fitted picture blend with the dialog.
  QPixmap canvas(size);
  canvas.fill(label->palette().color(QPalette::Window));
  QPainter p(&canvas);
  p.drawImage(QRect(left, top, w, h), ImageOf(picture));
  // The painter must let go of the canvas before the pixmap is handed to the label.
  p.end();
  label->setPixmap(canvas);
}

// Double clicks on a widget call a function.
class TDoubleClick : public QObject {
public:
  // The filter is a child of the owner widget, so Qt deletes it along with the widget.
  TDoubleClick(QObject* owner, std::function<void()> run) : QObject(owner), FRun(std::move(run)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) {
      FRun();
      // True stops the event here, so the widget does not handle the double click as well; other
      // events pass through.
      return true;
    }
    return false;
  }

private:
  std::function<void()> FRun;
};

// The fixed size keeps the layout from changing the area that ShowFitted measures.
QLabel* PictureLabel(QWidget* owner, const char* name, int w, int h) {
  auto* l = new QLabel(owner);
  l->setObjectName(name);
  l->setFixedSize(w, h);
  l->setFrameShape(QFrame::StyledPanel);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

QToolButton* SmallButton(QWidget* owner, const char* hint, bool remove) {
  auto* b = new QToolButton(owner);
  b->setText(QString::fromUtf8(remove ? "−" : "…"));
  b->setToolTip(Tr(hint));
  return b;
}

} // namespace

// The card is held by reference and must outlive the dialog. Show comes near the end because it
// touches widgets of both tabs, all of which must exist by then.
FormCardMat::FormCardMat(TFrmCardMat& card, QWidget* parent) : QDialog(parent), FCard(card) {
  setObjectName("FrmCardMat");
  setWindowTitle(Tr(TFrmCardMat::Caption));
  auto* layout = new QVBoxLayout(this);
  FTabs = new QTabWidget(this);
  FTabs->setObjectName("Tabs");
  layout->addWidget(FTabs);

  // Runs a command of the card, then shows its state.
  auto command = [this](std::function<void()> f) {
    // The result is a closure for a signal that fires long after the constructor has returned, so
    // f is captured by value. Take comes first so that the command sees text still being typed.
    // Show does not rewrite the name, article, numbers, label or comment.
    return [this, f]() {
      Take();
      RunCommand(f);
      Show();
    };
  };

  // ---- "Общие параметры" ----
  auto* general = new QWidget(FTabs);
  auto* columns = new QHBoxLayout(general);
  auto* gl = new QVBoxLayout();
  auto* gr = new QVBoxLayout();
  columns->addLayout(gl, 1);
  columns->addLayout(gr, 1);
  auto* form = new QFormLayout();
  FName = new QLineEdit(Q(card.Name()), general);
  FName->setObjectName("NameEdit");
  FArticle = new QLineEdit(Q(card.Article()), general);
  FArticle->setObjectName("ArticleEdit");
  BindNameAndArticle(this, FName, FArticle, FCard);
  if (card.NameVisible()) {
    form->addRow(Tr("Наименование"), FName);
    form->addRow(Tr("Артикул"), FArticle);
  } else {
    // The hidden fields still exist because Take and accept read and write them in either case.
    FName->hide();
    FArticle->hide();
  }
  FMeasure = new QComboBox(general);
  FMeasure->setObjectName("MeasureBox");
  for (const auto& m : card.MeasureItems())
    FMeasure->addItem(Q(m));
  // activated comes only from the user's choice, so filling the list and setCurrentIndex in Show
  // do not call back into the card.
  connect(FMeasure, &QComboBox::activated, this, [this](int i) { FCard.SetMeasureIndex(i); });
  form->addRow(Tr("Единица измерения"), FMeasure);

  // Builds a row whose text only the card can change: the edit is read-only, its buttons run card
  // commands, and the Show that follows refreshes the text. The edit is returned so that the
  // caller can keep it for Show.
  auto readOnlyRow = [&](QWidget* owner, QFormLayout* f, const char* caption, const char* name,
                         std::vector<std::pair<const char*, std::function<void()>>> buttons) {
    auto* row = new QHBoxLayout();
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    row->addWidget(edit);
    for (auto& [hint, run] : buttons) {
      // The start of the hint chooses the sign: "Удалить класс" gets the minus, "Добавить класс"
      // the ellipsis. Rewording a hint can therefore change its button.
      auto* b = SmallButton(owner, hint, std::string(hint).starts_with("Удалить"));
      connect(b, &QToolButton::clicked, this, command(run));
      row->addWidget(b);
    }
    f->addRow(Tr(caption), row);
    return edit;
  };
  FClasses = readOnlyRow(
      general, form, "Классы материала", "ClassesEdit",
      {{"Добавить класс", [this]() { FCard.AddClass(); }}, {"Удалить класс", [this]() { FCard.DeleteClass(); }}});
  auto numberEdit = [&](QWidget* owner, TFrmCardMat::TNumField f, const char* name) {
    auto* e = new QLineEdit(Q(card.Text(f)), owner);
    e->setObjectName(name);
    InstallKeyFilter(e, TFrmCardMat::NumericKey);
    // When editing ends, the raw text goes to the card, LeaveNumber processes it, and the field
    // then shows the card's version of it.
    connect(e, &QLineEdit::editingFinished, this, [this, e, f]() {
      FCard.SetText(f, e->text().toStdString());
      FCard.LeaveNumber(f);
      e->setText(Q(FCard.Text(f)));
    });
    // Take walks FNum up to nfCount and uses each pointer, so a new TNumField value needs an edit
    // made here, even if its group is hidden.
    FNum[f] = e;
    return e;
  };
  form->addRow(Tr("Коэффициент"), numberEdit(general, TFrmCardMat::nfCoef, "CoefEdit"));
  form->addRow(Tr("Цена"), numberEdit(general, TFrmCardMat::nfPrice, "PriceEdit"));
  FParam = readOnlyRow(general, form, "Наименование ФНП", "ParamEdit",
                       {{"Добавить группу ФНП", [this]() { FCard.AddParam(); }},
                        {"Удалить группу ФНП", [this]() { FCard.DeleteParam(); }}});
  FParam->setToolTip(Tr("Наименование фурнитуры для назначения параметра"));
  gl->addLayout(form);

  auto* checks = new QHBoxLayout();
  FNoAvailable = new QCheckBox(Tr("Нет в наличии"), general);
  FNoAvailable->setObjectName("NoAvailableCheck");
  // The state is set before the connection, so the initial value is not sent back to the card.
  FNoAvailable->setChecked(card.NoAvailable());
  connect(FNoAvailable, &QCheckBox::toggled, this, [this](bool v) { FCard.SetNoAvailable(v); });
  FHasTexture = new QCheckBox(Tr("Текстура"), general);
  FHasTexture->setObjectName("TextureCheck");
  FHasTexture->setChecked(card.HasTexture());
  // clicked is used and not toggled, because the command ends in Show, which calls setChecked on
  // this box; a toggled handler would then start the command again. The closure is built with the
  // new state and called at once.
  connect(FHasTexture, &QCheckBox::clicked, this,
          [this, command](bool v) { command([this, v]() { FCard.SetHasTexture(v); })(); });
  checks->addWidget(FNoAvailable);
  checks->addWidget(FHasTexture);
  checks->addStretch(1);
  FSmallTexture = PictureLabel(general, "SmallTexture", 48, 48);
  // FTextureTab is created further down, but it is read through this at the time of the double
  // click, when it exists.
  FSmallTexture->installEventFilter(new TDoubleClick(FSmallTexture, [this, command]() {
    command([this]() { FCard.PictureDoubleClick(); })();
    FTabs->setCurrentWidget(FTextureTab);
  }));
  checks->addWidget(FSmallTexture);
  gl->addLayout(checks);

  FParams = new QGroupBox(Tr(card.ParamsCaption().c_str()), general);
  FParams->setObjectName("ParamsGroup");
  auto* pf = new QFormLayout(FParams);
  pf->addRow(Tr("Толщина"), numberEdit(FParams, TFrmCardMat::nfThickness, "ThicknessEdit"));
  FLabel = new QLineEdit(Q(card.LabelText()), FParams);
  FLabel->setObjectName("LabelEdit");
  pf->addRow(Tr("Обозначение"), FLabel);
  pf->addRow(Tr("Макс. длина"), numberEdit(FParams, TFrmCardMat::nfLength, "LengthEdit"));
  FWidthLabel = new QLabel(Tr(card.WidthCaption().c_str()), FParams);
  pf->addRow(FWidthLabel, numberEdit(FParams, TFrmCardMat::nfWidth, "WidthEdit"));
  pf->addRow(Tr("Масса ед. изм."), numberEdit(FParams, TFrmCardMat::nfWeight, "WeightEdit"));
  // Only visibility depends on the card. The fields inside are made regardless, since Take reads
  // them.
  FParams->setVisible(card.ParamsVisible());
  gl->addWidget(FParams);

  FExtra = new QGroupBox(Tr("Дополнительные параметры"), general);
  FExtra->setObjectName("ExtraGroup");
  auto* ef = new QFormLayout(FExtra);
  ef->addRow(Tr("Свес"), numberEdit(FExtra, TFrmCardMat::nfOverHang, "OverHangEdit"));
  FProfile = readOnlyRow(FExtra, ef, "Фрагмент сечения канта", "ProfileEdit",
                         {{"Назначить фрагмент сечения канта", [this]() { FCard.AssignProfile(); }},
                          {"Удалить фрагмент сечения канта", [this]() { FCard.DeleteProfile(); }}});
  FProfilePicture =
      PictureLabel(FExtra, "ProfilePicture", TFrmCardMat::ProfilePictureWidth, TFrmCardMat::ProfilePictureHeight);
  FProfilePicture->installEventFilter(new TDoubleClick(FProfilePicture, [this, command]() {
    command([this]() { FCard.PictureDoubleClick(); })();
    FTabs->setCurrentWidget(FTextureTab);
  }));
  ef->addRow(QString(), FProfilePicture);
  FGroove = readOnlyRow(FExtra, ef, "Паз под кант", "GrooveEdit",
                        {{"Добавить паз под кант", [this]() { FCard.AddGroove(); }},
                         {"Удалить паз под кант", [this]() { FCard.DeleteGroove(); }}});
  FExtra->setVisible(card.ExtraVisible());
  gl->addWidget(FExtra);
  gl->addStretch(1);

  gr->addWidget(new QLabel(Tr("Примечание"), general));
  FComment = new QPlainTextEdit(Q(card.Comment()), general);
  FComment->setObjectName("CommentEdit");
  FComment->setMinimumHeight(60);
  gr->addWidget(FComment);

  auto* round = new QGroupBox(Tr("Способ округления количества"), general);
  auto* rl = new QGridLayout(round);
  const char* roundCaptions[] = {"Не округлять", "Всегда округлять в большую сторону до целого",
                                 "Округление в большую сторону до кратного числа"};
  const char* roundNames[] = {"NoRound", "RoundUp", "RoundMultiple"};
  // The index is cast to TRoundChoice, and Show uses RoundChoice() as an index into FRound, so
  // captions, names and enumeration must keep one order. The three buttons fill rows 0 to 2, and
  // the value with its examples button goes into row 3.
  for (int i = 0; i < 3; ++i) {
    FRound[i] = new QRadioButton(Tr(roundCaptions[i]), round);
    FRound[i]->setObjectName(roundNames[i]);
    rl->addWidget(FRound[i], i, 0, 1, 2);
    connect(FRound[i], &QRadioButton::clicked, this, [this, i]() {
      FCard.SetRoundChoice(static_cast<TFrmCardMat::TRoundChoice>(i));
      // The value's edit is added after this loop, which is fine because the handler runs only on
      // a click.
      FNum[TFrmCardMat::nfRoundValue]->setEnabled(FCard.RoundValueEnabled());
    });
  }
  rl->addWidget(numberEdit(round, TFrmCardMat::nfRoundValue, "RoundValueEdit"), 3, 0);
  auto* examples = new QPushButton(Tr("Примеры типов округления"), round);
  connect(examples, &QPushButton::clicked, this, [this]() { FCard.RoundExamples(); });
  rl->addWidget(examples, 3, 1);
  gr->addWidget(round);

  auto* checkRow = new QHBoxLayout();
  auto* checkLabel = new QLabel(Tr("Проверять уникальность материала"), general);
  FCheck = new QComboBox(general);
  FCheck->setObjectName("CheckBox");
  for (const char* item :
       {"только по артикулу", "только по наименованию", "по артикулу И наименованию", "по артикулу ИЛИ наименованию"})
    FCheck->addItem(Tr(item));
  // The item positions are the TCheckRule values: the index is set from the rule here and cast
  // back to it when the user chooses.
  FCheck->setCurrentIndex(card.CheckRule());
  connect(FCheck, &QComboBox::activated, this,
          [this](int i) { FCard.SetCheckRule(static_cast<TFrmCardMat::TCheckRule>(i)); });
  checkRow->addWidget(checkLabel);
  checkRow->addWidget(FCheck, 1);
  // The uniqueness rule is hidden together with the name and article fields it refers to.
  checkLabel->setVisible(card.NameVisible());
  FCheck->setVisible(card.NameVisible());
  gr->addLayout(checkRow);
  gr->addStretch(1);
  FTabs->addTab(general, Tr("Общие параметры"));

  // ---- "Параметры текстуры" ----
  FTextureTab = new QWidget(FTabs);
  FTextureTab->setObjectName("TextureTab");
  auto* tl = new QGridLayout(FTextureTab);
  auto* buttons = new QHBoxLayout();
  auto toolButton = [&](const char* caption, const char* name) {
    auto* b = new QToolButton(FTextureTab);
    b->setText(Tr(caption));
    b->setObjectName(name);
    b->setCheckable(true);
    buttons->addWidget(b);
    return b;
  };
  FMirror = toolButton("Зеркально", "MirrorButton");
  FStretch = toolButton("Растянуть", "StretchButton");
  FAdjust = toolButton("Настроить", "AdjustButton");
  buttons->addStretch(1);
  connect(FMirror, &QToolButton::clicked, this,
          [this, command](bool v) { command([this, v]() { FCard.SetMirrored(v); })(); });
  // Растянуть and Настроить are two views of one flag. Clicking the one already pressed would
  // release it, but the command's Show sets both from Stretched() again, so exactly one stays
  // pressed.
  connect(FStretch, &QToolButton::clicked, this,
          [this, command]() { command([this]() { FCard.SetStretched(true); })(); });
  connect(FAdjust, &QToolButton::clicked, this,
          [this, command]() { command([this]() { FCard.SetStretched(false); })(); });
  tl->addLayout(buttons, 0, 0, 1, 3);
  const char* sliderCaptions[] = {"Прозрачность", "Зеркальность", "Резкость блика", "Яркость блика", "Угол поворота"};
  // Slider i takes grid row i + 1, below the buttons in row 0, so five sliders end in row 5 and
  // the pictures start in row 6. A further slider needs a caption and a shift of the rows below.
  for (int i = 0; i < TFrmCardMat::slCount; ++i) {
    const auto s = static_cast<TFrmCardMat::TSlider>(i);
    tl->addWidget(new QLabel(Tr(sliderCaptions[i]), FTextureTab), i + 1, 0);
    FSliders[i] = new QSlider(Qt::Horizontal, FTextureTab);
    FSliders[i]->setRange(0, TFrmCardMat::SliderMax(s));
    FSliderBoxes[i] = new QSpinBox(FTextureTab);
    FSliderBoxes[i]->setRange(0, 100);
    FSliderBoxes[i]->setSingleStep(10);
    tl->addWidget(FSliders[i], i + 1, 1);
    tl->addWidget(FSliderBoxes[i], i + 1, 2);
    // valueChanged also fires when code sets the value. If the user drags to 40, the card gets 40
    // and Show sets the slider and its box; the box then reports 40 while FShowing is true, and
    // its handler returns at once. Without this test Show would be entered again from within
    // itself.
    connect(FSliders[i], &QSlider::valueChanged, this, [this, s](int v) {
      if (FShowing) return;
      FCard.SetSliderValue(s, v);
      Show();
    });
    connect(FSliderBoxes[i], &QSpinBox::valueChanged, this, [this, s](int v) {
      if (FShowing) return;
      FCard.SetSliderValue(s, v);
      Show();
    });
  }
  FTexturePicture = PictureLabel(FTextureTab, "TexturePicture", 136, 126);
  FPreview = PictureLabel(FTextureTab, "PreviewPicture", TFrmCardMat::PreviewWidth, TFrmCardMat::PreviewHeight);
  FPreview->setFrameShape(QFrame::NoFrame);
  auto* pictures = new QHBoxLayout();
  pictures->addWidget(FTexturePicture);
  pictures->addWidget(FPreview);
  tl->addLayout(pictures, 6, 0, 1, 3);
  // The range also limits what Show can display: a spin box clamps the value it is given, so a
  // step of 0 appears as 1.
  auto spin = [&](int lo, int hi, const char* name) {
    auto* b = new QSpinBox(FTextureTab);
    b->setObjectName(name);
    b->setRange(lo, hi);
    b->setSingleStep(10);
    return b;
  };
  FStepX = spin(1, 10000, "StepX");
  FStepY = spin(1, 10000, "StepY");
  FOffsetX = spin(0, 10000, "OffsetX");
  FOffsetY = spin(0, 10000, "OffsetY");
  auto* steps = new QHBoxLayout();
  steps->addWidget(new QLabel(Tr("Шаг"), FTextureTab));
  steps->addWidget(FStepX);
  steps->addWidget(FStepY);
  steps->addWidget(new QLabel(Tr("Смещение"), FTextureTab));
  steps->addWidget(FOffsetX);
  steps->addWidget(FOffsetY);
  tl->addLayout(steps, 7, 0, 1, 3);
  // The card takes both axes together, so a change in either box sends the current values of the
  // two.
  for (QSpinBox* b : {FStepX, FStepY})
    connect(b, &QSpinBox::valueChanged, this, [this]() {
      if (FShowing) return;
      FCard.SetStep(FStepX->value(), FStepY->value());
      Show();
    });
  for (QSpinBox* b : {FOffsetX, FOffsetY})
    connect(b, &QSpinBox::valueChanged, this, [this]() {
      if (FShowing) return;
      FCard.SetOffset(FOffsetX->value(), FOffsetY->value());
      Show();
    });
  auto* overlay = new QGroupBox(Tr("Параметры наложения"), FTextureTab);
  auto* ol = new QHBoxLayout(overlay);
  FUseColor = new QRadioButton(Tr("Цвет"), overlay);
  FUseColor->setObjectName("UseColor");
  FUseTexture = new QRadioButton(Tr("Текстура"), overlay);
  FUseTexture->setObjectName("UseTexture");
  ol->addWidget(FUseColor);
  ol->addWidget(FUseTexture);
  // The overlay index is 0 for colour and 1 for texture, and Show chooses the button by the same
  // numbers.
  connect(FUseColor, &QRadioButton::clicked, this,
          [this, command]() { command([this]() { FCard.SetOverlayIndex(0); })(); });
  connect(FUseTexture, &QRadioButton::clicked, this,
          [this, command]() { command([this]() { FCard.SetOverlayIndex(1); })(); });
  FSwatch = new QPushButton(FTextureTab);
  FSwatch->setObjectName("Swatch");
  FSwatch->setFixedSize(40, 24);
  connect(FSwatch, &QPushButton::clicked, this, command([this]() { FCard.ChooseColor(); }));
  ol->addWidget(FSwatch);
  tl->addWidget(overlay, 8, 0, 1, 3);
  auto* assign = new QPushButton(Tr("Назначить текстуру"), FTextureTab);
  assign->setObjectName("AssignTexture");
  connect(assign, &QPushButton::clicked, this, command([this]() { FCard.AssignTexture(); }));
  auto* cancel = new QPushButton(Tr("Отменить текстуру"), FTextureTab);
  cancel->setObjectName("CancelTexture");
  connect(cancel, &QPushButton::clicked, this, command([this]() { FCard.CancelTexture(); }));
  FTextureFile = new QLineEdit(FTextureTab);
  FTextureFile->setObjectName("TextureFileEdit");
  FTextureFile->setReadOnly(true);
  auto* files = new QHBoxLayout();
  files->addWidget(assign);
  files->addWidget(cancel);
  files->addWidget(FTextureFile, 1);
  tl->addLayout(files, 9, 0, 1, 3);
  tl->setRowStretch(10, 1);
  FTabs->addTab(FTextureTab, Tr("Параметры текстуры"));

  layout->addWidget(OkCancelBox(this));
  setMinimumWidth(900);
  // This is the dialog's own Show, which fills the widgets, and not QWidget::show. It runs before
  // adjustSize so that the size is computed for the filled state.
  Show();
  adjustSize();
}

// A window destroyed while shown loses the focus of its field only in the
// dialog's own destructor, after this part of it is gone: the fields'
// leave handlers must not run then.
FormCardMat::~FormCardMat() {
  orv::MuteFieldSignals(this);
}

// Qt may deliver this event more than once, after hiding and showing again, so the steps here must
// remain repeatable.
void FormCardMat::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  ShowTexture();
  if (FCard.FocusOnName()) FName->setFocus();
}

// Collects only the typed fields, since the other inputs reach the card through their own
// handlers. The numbers are passed as raw text without LeaveNumber, which runs when editing of a
// field ends.
void FormCardMat::Take() {
  FCard.SetName(FName->text().toStdString());
  FCard.SetArticle(FArticle->text().toStdString());
  for (int f = 0; f < TFrmCardMat::nfCount; ++f)
    FCard.SetText(static_cast<TFrmCardMat::TNumField>(f), FNum[f]->text().toStdString());
  FCard.SetLabelText(FLabel->text().toStdString());
  FCard.SetComment(FComment->toPlainText().toStdString());
}

void FormCardMat::Show() {
  // The guard matters for the sliders and spin boxes, whose valueChanged fires on setValue. The
  // buttons and the measure box use clicked or activated, which code does not trigger.
  FShowing = true;
  FClasses->setText(Q(FCard.ClassText()));
  FParam->setText(Q(FCard.ParamText()));
  FMeasure->setCurrentIndex(FCard.MeasureIndex());
  FProfile->setText(Q(FCard.ProfileName()));
  FGroove->setText(Q(FCard.GrooveName()));
  FHasTexture->setChecked(FCard.HasTexture());
  FRound[FCard.RoundChoice()]->setChecked(true);
  FNum[TFrmCardMat::nfRoundValue]->setEnabled(FCard.RoundValueEnabled());
  if (const orv::TBmpImage* p = FCard.ProfilePicture())
    FProfilePicture->setPixmap(QPixmap::fromImage(ImageOf(*p)));
  else
    FProfilePicture->setPixmap(QPixmap());
  // Tab 1 is the texture page only because it is added second in the constructor; a page inserted
  // before it would be hidden in its place.
  FTabs->setTabVisible(1, FCard.TextureTabVisible());
  FMirror->setChecked(FCard.Mirrored());
  FStretch->setChecked(FCard.Stretched());
  FAdjust->setChecked(!FCard.Stretched());
  TTPMaterial& m = FCard.ActiveMt();
  // The cast drops any fraction, so 12.7 is shown as 12. With the guard set, the shown value is
  // not written back to the card.
  FStepX->setValue(static_cast<int>(m.TexSX()));
  FStepY->setValue(static_cast<int>(m.TexSY()));
  FOffsetX->setValue(static_cast<int>(m.TexDX()));
  FOffsetY->setValue(static_cast<int>(m.TexDY()));
  for (QSpinBox* b : {FStepX, FStepY, FOffsetX, FOffsetY})
    b->setEnabled(FCard.StepEnabled());
  for (int i = 0; i < TFrmCardMat::slCount; ++i) {
    const int v = FCard.SliderValue(static_cast<TFrmCardMat::TSlider>(i));
    FSliders[i]->setValue(v);
    FSliderBoxes[i]->setValue(v);
  }
  (FCard.OverlayIndex() == 0 ? FUseColor : FUseTexture)->setChecked(true);
  const int32_t c = m.DiffuseColor();
  // When the card shows no swatch, the button takes the ordinary button colour, so no earlier
  // material colour remains on it.
  const QColor swatch =
      FCard.SwatchShown() ? QColor(ColorRed(c), ColorGreen(c), ColorBlue(c)) : palette().color(QPalette::Button);
  FSwatch->setStyleSheet(QString("background-color: %1").arg(swatch.name()));
  FTextureFile->setText(Q(FCard.TextureFileText()));
  // ShowTexture only changes labels and needs no guard.
  FShowing = false;
  ShowTexture();
}

// Redraws the picture labels and the preview from the card. The small picture on the general tab
// needs HasTexture as well, while the large one depends on TexturePicturesVisible alone.
void FormCardMat::ShowTexture() {
  const bool shown = FCard.TexturePicturesVisible();
  FTexturePicture->setVisible(shown);
  FSmallTexture->setVisible(shown && FCard.HasTexture());
  if (FCard.TexturePicture().Width > 0) {
    FTexturePicture->setText(QString());
    ShowFitted(FTexturePicture, FCard.TexturePicture());
    ShowFitted(FSmallTexture, FCard.TexturePicture());
  } else {
    // A QLabel holds either a pixmap or a text, and setting one removes the other, so the notice
    // must be set after the pixmap is cleared.
    FTexturePicture->setPixmap(QPixmap());
    FTexturePicture->setText(Tr(NoTextureText));
    FSmallTexture->setPixmap(QPixmap());
  }
  if (!FCard.HasTexture()) FSmallTexture->setPixmap(QPixmap());
  FPreview->setPixmap(QPixmap::fromImage(ImageOf(FCard.Preview())));
}

void FormCardMat::accept() {
  // The card must have the latest typed text before CloseQuery examines it.
  Take();
  // StayOpen is the starting value, so if the command ends before r is assigned, the dialog stays
  // open with the user's input.
  TFrmCardMat::TCloseResult r = TFrmCardMat::TCloseResult::StayOpen;
  RunCommand([&]() { r = FCard.CloseQuery(); });
  // CloseQuery may have changed the name or article, and Show does not rewrite these two fields,
  // so they are refreshed here.
  FName->setText(Q(FCard.Name()));
  FArticle->setText(Q(FCard.Article()));
  if (r == TFrmCardMat::TCloseResult::Ok)
    QDialog::accept();
  else if (r == TFrmCardMat::TCloseResult::Cancel)
    reject();
  else if (FCard.FocusOnName())
    FName->setFocus();
}

// Joins the dialog to its plain class for modal running and hands over ReadPicture as the picture
// loader. ReadPicture is local to this unit, so other code can reach it only through this pointer.
void RegisterMaterialCardWindow() {
  RegisterModalRunner<FormCardMat, TFrmCardMat>();
  RegisterMaterialCard();
  SetPictureLoader(ReadPicture);
}

} // namespace stoverk
