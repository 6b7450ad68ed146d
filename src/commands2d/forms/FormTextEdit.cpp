#include "commands2d/forms/FormTextEdit.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/Localization.h"
#include "base/MessageDialogs.h"

namespace orv {

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}
QString T(const char* s) {
  return QString::fromStdString(TranslateStr(s));
}

Qt::Alignment AlignmentOf(int32_t tag) {
  return tag == 1 ? Qt::AlignHCenter : tag == 2 ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

TFormTextEditDialog::TFormTextEditDialog(TFormTextEdit& model, QWidget* parent) : QDialog(parent), FModel(model) {
  setWindowTitle(Q(model.Caption));
  setMinimumSize(MinWidth, MinHeight);

  FMemo = new QTextEdit(this);
  FMemo->setObjectName("Memo1");
  FMemo->setAcceptRichText(false);
  FMemo->setLineWrapMode(QTextEdit::NoWrap);
  FMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo->setMinimumWidth(200);

  auto* fields = new QGridLayout;
  const std::array<std::pair<const char*, const char*>, 5> names{{{"EditHsim", "Высота символов"},
                                                                  {"EditNakSim", "Наклон символов"},
                                                                  {"EditSug", "Сужение"},
                                                                  {"EditNakStr", "Наклон строки"},
                                                                  {"StepStr", "Шаг строк"}}};
  for (size_t i = 0; i < names.size(); ++i) {
    auto* label = new QLabel(T(names[i].second), this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(names[i].first);
    edit->installEventFilter(this);
    FFields[i] = edit;
    fields->addWidget(label, static_cast<int>(i), 0);
    fields->addWidget(edit, static_cast<int>(i), 1);
    if (i == 4) {
      label->setObjectName("Label2");
      FStepLabel = label;
    }
  }
  auto* align = new QHBoxLayout;
  const std::array<std::pair<const char*, const char*>, 3> aligns{
      {{"ButtonLeft", "По левому краю"}, {"ButtonCentr", "По центру"}, {"ButtonRight", "По правому краю"}}};
  const std::array<const char*, 3> marks{"|≡ ", " ≡ ", " ≡|"};
  for (size_t i = 0; i < aligns.size(); ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(aligns[i].first);
    b->setToolTip(T(aligns[i].second));
    b->setText(QString::fromUtf8(marks[i]));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    const int tag = static_cast<int>(i);
    connect(b, &QToolButton::clicked, this,
            [this, tag](bool down) { Run([this, tag, down] { FModel.AlignmentClick(tag, down); }); });
    FAlign[i] = b;
    align->addWidget(b);
  }
  align->addStretch();
  fields->addLayout(align, 5, 0, 1, 2);
  fields->setRowStretch(6, 1);

  auto* palette = new QGridLayout;
  palette->setSpacing(0);
  const auto& codes = TFormTextEdit::PaletteCodes();
  // The codes in a small type, so that two digits fit a 30 x 30 button.
  QFont small = font();
  small.setPixelSize(9);
  for (int32_t i = 0; i < TFormTextEdit::PaletteCount; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(Q(TFormTextEdit::PaletteName(i)));
    const int32_t code = codes[static_cast<size_t>(i)];
    b->setText(QString::number(code));
    b->setFixedSize(PaletteButtonSize, PaletteButtonSize);
    b->setFont(small);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QToolButton::clicked, this, [this, code] { Run([this, code] { FModel.PaletteClick(code); }); });
    palette->addWidget(b, i / TFormTextEdit::PaletteColumns, i % TFormTextEdit::PaletteColumns);
    FPalette.push_back(b);
  }

  auto* top = new QHBoxLayout;
  top->addWidget(FMemo, 1);
  top->addLayout(fields);
  top->addLayout(palette);

  FOpen = new QPushButton(T("Взять из текстового файла"), this);
  FOpen->setObjectName("ButtonOpenFile");
  FSave = new QPushButton(T("Сохранить в текстовый файл"), this);
  FSave->setObjectName("ButtonCloseFile");
  FBlank = new QToolButton(this);
  FBlank->setObjectName("SpeedButtonZagTxt");
  FBlank->setText(T("Выбор из списка"));
  FBlank->setFocusPolicy(Qt::NoFocus);
  FOk = new QPushButton(T("ОК"), this);
  FOk->setObjectName("Button1");
  FOk->setDefault(true);
  FCancel = new QPushButton(T("Отмена"), this);
  FCancel->setObjectName("Button2");
  connect(FOpen, &QPushButton::clicked, this, [this] { Run([this] { FModel.OpenFileClick(); }); });
  connect(FSave, &QPushButton::clicked, this, [this] { Run([this] { FModel.SaveFileClick(); }); });
  connect(FBlank, &QToolButton::clicked, this, [this] { Run([this] { FModel.ChooseBlank(); }); });
  connect(FOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(FOpen);
  bottom->addWidget(FSave);
  bottom->addWidget(FBlank);
  bottom->addStretch();
  bottom->addWidget(FOk);
  bottom->addWidget(FCancel);

  auto* main = new QVBoxLayout(this);
  main->addLayout(top, 1);
  main->addLayout(bottom);

  connect(FMemo, &QTextEdit::textChanged, this, [this] {
    if (FUpdating) return;
    ToModel();
    FOk->setEnabled(FModel.OkEnabled());
  });
  FromModel();
  const QSize hint = sizeHint();
  resize(std::max(hint.width(), MinWidth), std::max(hint.height(), MinHeight));
}

void TFormTextEditDialog::ToModel() {
  const QStringList lines = FMemo->toPlainText().split(QChar('\n'));
  FModel.Memo.clear();
  for (const QString& l : lines)
    FModel.Memo.push_back(l.toStdString());
  if (FMemo->document()->isEmpty()) FModel.Memo.clear();
  const QTextCursor c = FMemo->textCursor();
  FModel.CaretLine = c.blockNumber();
  FModel.CaretColumn = c.positionInBlock();
  for (size_t i = 0; i < FFields.size(); ++i)
    FModel.FieldText(static_cast<TFormTextEdit::TField>(i)) = FFields[i]->text().toStdString();
}

void TFormTextEditDialog::ApplyAlignment() {
  const QTextCursor keep = FMemo->textCursor();
  QTextCursor all(FMemo->document());
  all.select(QTextCursor::Document);
  QTextBlockFormat f;
  f.setAlignment(AlignmentOf(FModel.IndexNapr < 0 ? 0 : FModel.IndexNapr));
  all.mergeBlockFormat(f);
  FMemo->setTextCursor(keep);
}

void TFormTextEditDialog::FromModel() {
  FUpdating = true;
  QStringList lines;
  for (const std::string& l : FModel.Memo)
    lines.push_back(Q(l));
  const QString text = lines.join(QChar('\n'));
  if (FMemo->toPlainText() != text) FMemo->setPlainText(text);
  QTextBlock block = FMemo->document()->findBlockByNumber(std::max(0, FModel.CaretLine));
  if (block.isValid()) {
    QTextCursor c(block);
    c.setPosition(block.position() + std::clamp(FModel.CaretColumn, 0, block.length() - 1));
    FMemo->setTextCursor(c);
  }
  ApplyAlignment();
  for (size_t i = 0; i < FFields.size(); ++i) {
    const QString t = Q(FModel.FieldText(static_cast<TFormTextEdit::TField>(i)));
    if (FFields[i]->text() != t) FFields[i]->setText(t);
  }
  for (size_t i = 0; i < FAlign.size(); ++i)
    FAlign[i]->setChecked(FModel.IndexNapr == static_cast<int32_t>(i));
  FOk->setEnabled(FModel.OkEnabled());
  FUpdating = false;
}

void TFormTextEditDialog::Run(const std::function<void()>& action) {
  ToModel();
  try {
    action();
  } catch (const std::exception& e) {
    TDialogs::MessageDlg(e.what(), mtError, {mbOK});
  }
  FromModel();
}

void TFormTextEditDialog::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FStepLabel->setVisible(FModel.CountStr);
  FFields[TFormTextEdit::fStep]->setVisible(FModel.CountStr);
  FMemo->setFocus();
}

bool TFormTextEditDialog::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    for (size_t i = 0; i < 4; ++i) {
      if (watched != FFields[i]) continue;
      auto* k = static_cast<QKeyEvent*>(e);
      const auto f = static_cast<TFormTextEdit::TField>(i);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Run([this, f] { FModel.FieldKeyPress(f, 13); });
        return true;
      }
      const QString text = k->text();
      if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127) return false;
      const char32_t key = text[0].unicode();
      const char32_t passed = FModel.FieldKeyPress(f, key);
      if (passed == 0) return true;
      if (passed == key) return false;
      FFields[i]->insert(QString(QChar(static_cast<char16_t>(passed))));
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TFormTextEditDialog::done(int r) {
  if (r == QDialog::Accepted) {
    bool close = false;
    Run([this, &close] { close = FModel.FormCloseQuery(true); });
    if (!close) return;
  }
  QDialog::done(r);
}

} // namespace orv
