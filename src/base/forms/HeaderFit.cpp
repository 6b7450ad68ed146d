#include "base/forms/HeaderFit.h"

#include <QEvent>
#include <QHeaderView>

namespace orv {

namespace {

void WidenToCaptions(QHeaderView* header) {
  for (int i = 0; i < header->count(); ++i) {
    if (header->isSectionHidden(i)) continue;
    const int caption = header->sectionSizeHint(i);
    if (header->sectionSize(i) < caption) header->resizeSection(i, caption);
  }
}

class THeaderShowFit : public QObject {
public:
  explicit THeaderShowFit(QHeaderView* header) : QObject(header), FHeader(header) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == FHeader && event->type() == QEvent::Show) WidenToCaptions(FHeader);
    return false;
  }

private:
  QHeaderView* FHeader;
};

} // namespace

void FitHeaderCaptions(QHeaderView* header) {
  if (!header) return;
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  WidenToCaptions(header);
  QObject::connect(header, &QHeaderView::sectionCountChanged, header, [header] { WidenToCaptions(header); });
  header->installEventFilter(new THeaderShowFit(header));
}

} // namespace orv
