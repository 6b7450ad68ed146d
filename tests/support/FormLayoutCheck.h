// The layout faults of a window's visible controls: smaller than they
// need, outside their parent, a label's text cut, or two controls of one
// parent overlapping. One line a fault.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

namespace orv::test {

inline std::string DescribeWidget(const QWidget* w) {
  const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  QString text;
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  return (name + (text.isEmpty() ? QString() : " \"" + text + "\"")).toStdString();
}

inline std::vector<std::string> LayoutFaults(QWidget* window) {
  std::vector<std::string> faults;
  std::vector<QWidget*> shown;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow()) continue;
    // The parts of scroll areas (viewports, scroll bars) and of spin boxes
    // (their line edits) are the control's own.
    bool inArea = false;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (qobject_cast<QAbstractScrollArea*>(p) || qobject_cast<QAbstractSpinBox*>(p)) inArea = true;
    if (inArea) continue;
    shown.push_back(w);
    const QSize need = w->minimumSizeHint();
    if (w->width() + 1 < need.width() || w->height() + 1 < need.height())
      faults.push_back("smaller than it needs: " + DescribeWidget(w));
    const QWidget* p = w->parentWidget();
    if (p && !p->rect().contains(w->geometry())) faults.push_back("clipped: " + DescribeWidget(w));
    if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty())
      if (l->fontMetrics().horizontalAdvance(l->text()) > l->contentsRect().width() + 1)
        faults.push_back("label cut: " + DescribeWidget(w));
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
      if (b->fontMetrics().horizontalAdvance(b->text()) > b->width())
        faults.push_back("caption cut: " + DescribeWidget(w));
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i]->parentWidget() == shown[j]->parentWidget() && shown[i]->geometry().intersects(shown[j]->geometry()))
        faults.push_back("overlap: " + DescribeWidget(shown[i]) + " and " + DescribeWidget(shown[j]));
  return faults;
}

} // namespace orv::test
