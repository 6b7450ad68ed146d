/*
 * Carries the 2D clipboard's formats as MIME data through QClipboard, which each call fetches
 * anew, with EClipboardError raised when it cannot be had.
 */
#include "doc2d/qt/QtClipboard2D.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orv {

namespace {

QClipboard* SystemClipboard() {
  if (!QGuiApplication::instance()) throw EClipboardError(ClipboardNoAccessText);
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) throw EClipboardError(ClipboardNoAccessText);
  return c;
}

} // namespace

bool TQtClipboard2D::HasFormat(const std::string& mime) {
  const QMimeData* data = SystemClipboard()->mimeData();
  return data && data->hasFormat(QString::fromStdString(mime));
}

bool TQtClipboard2D::GetData(const std::string& mime, std::vector<uint8_t>& data) {
  const QMimeData* md = SystemClipboard()->mimeData();
  const QString type = QString::fromStdString(mime);
  // On false, data keeps its old contents; a format that is present but empty gives true and an
  // empty vector.
  if (!md || !md->hasFormat(type)) return false;
  const QByteArray bytes = md->data(type);
  data.assign(reinterpret_cast<const uint8_t*>(bytes.constData()),
              reinterpret_cast<const uint8_t*>(bytes.constData()) + bytes.size());
  return true;
}

void TQtClipboard2D::SetData(const std::string& mime, const std::vector<uint8_t>& data) {
  QClipboard* c = SystemClipboard();
  auto* md = new QMimeData;
  md->setData(QString::fromStdString(mime),
              QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
  // The clipboard takes ownership of md and drops its former contents, so formats set by separate
  // calls do not add up.
  c->setMimeData(md);
}

void RegisterQtClipboard2D() {
  // Static, because SetClipboard2D is given a pointer to it.
  static TQtClipboard2D clipboard;
  SetClipboard2D(&clipboard);
}

} // namespace orv
