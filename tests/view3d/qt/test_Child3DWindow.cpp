/*
 * Exercises the 3D document window where it meets Qt: writing the document to a QIODevice and
 * asking for a file name in a QFileDialog. The dialog test drives a real modal dialog from a timer
 * and reads back its title, folder and filters. It also swaps process-wide state, the current
 * settings and the save dialog runner, so the order of setting and resetting matters.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>

#include "../../base/OrvParamsTestSupport.h"
#include "../../support/WidgetTestApp.h"
#include "../ChildTestHost.h"
#include "base/OrvParams.h"
#include "view3d/FileDialogHooks.h"
#include "view3d/UndoRedo3D.h"
#include "view3d/qt/Child3DWindow.h"

using namespace orv;

namespace {

QApplication* App() {
  return &test::WidgetApp();
}

} // namespace

TEST(Child3DWindow, TheDocumentGoesIntoAnEmbeddingHostsDevice) {
  App();
  test::TRecordingHost host;
  auto* w = TCustomChild::Create<TCustomChild3D>(&host);
  TSolidBody* body = TSolidBody::CreateOwned(w->Model());
  // Gives the window an unsaved change, which must still be there after the document has been
  // copied to the device.
  w->Undo()->Added(body);

  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  SaveToIODevice(w, buffer);
  buffer.close();
  ASSERT_GT(buffer.data().size(), 4);
  EXPECT_EQ(buffer.data().left(4).toStdString(), "OV85");
  EXPECT_TRUE(w->ContentChanged()); // the host's copy is no save

  // This buffer was never opened, so writing fails; the failure has to reach the host as an
  // exception instead of passing for a finished copy.
  QBuffer closed;
  EXPECT_THROW(SaveToIODevice(w, closed), EStreamError);
  w->Free();
}

TEST(Child3DWindow, TheQtSaveDialogShowsTheTextsOfItsKind) {
  App();
  test::TSettingsSandbox sandbox;
  TOvParams settings("", false);
  // The global settings now point at a local object, so the old pointer must be put back before
  // this function returns.
  TOvParams* old = SetOvParams(&settings);
  const std::string models = sandbox.Root + "models/", hardware = sandbox.Root + "hardware/";
  std::filesystem::create_directories(models);
  std::filesystem::create_directories(hardware);
  settings.Paths().B3D.SetPath(models);
  settings.Paths().FAST.SetPath(hardware);

  RegisterChild3DQtSide();
  SetChild3DViewFactory(nullptr); // the windows of this program stay plain

  struct TSeen {
    std::string Title, Folder;
    QStringList Filters;
  };
  // The filters as the window library shows them: files made on Windows in
  // upper case match as well.
  auto run = [](int32_t kind, const std::string& answer, std::string& name) {
    TSeen seen;
    QTimer timer;
    // ExecuteSaveDialog blocks until the dialog closes, so the answer has to come from inside its
    // event loop. The timer ticks every 20 ms and does nothing until a file dialog is the active
    // modal window.
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // Stopped before answering, so that no further tick handles the same dialog.
      timer.stop();
      seen.Title = dialog->windowTitle().toStdString();
      // absolutePath() has no slash at the end, while the configured folders do.
      seen.Folder = dialog->directory().absolutePath().toStdString() + "/";
      seen.Filters = dialog->nameFilters();
      if (answer.empty()) {
        dialog->reject();
      } else {
        dialog->selectFile(QString::fromStdString(answer));
        // QFileDialog declares accept() protected; through QDialog it is public, and being virtual
        // it still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
      }
    });
    timer.start(20);
    const bool result = ExecuteSaveDialog(kind, name, 1);
    return std::make_pair(result, seen);
  };

  std::string name = "Шкаф";
  auto [saved, model] = run(SaveDialogModel, models + "Шкаф.b3d", name);
  EXPECT_TRUE(saved);
  EXPECT_EQ(name, models + "Шкаф.b3d");
  EXPECT_EQ(model.Title, "Сохранение файла");
  EXPECT_EQ(model.Folder, models);
  EXPECT_EQ(model.Filters, (QStringList{"Трехмерные модели (*.b3d *.B3D)", "Трехмерные шаблоны (*.b3dt *.B3DT)"}));

  name = "Петля";
  auto [cancelled, furniture] = run(SaveDialogHardware, "", name);
  EXPECT_FALSE(cancelled);
  // Cancelling leaves the suggested name as it was, whereas accepting replaced it with the full
  // path.
  EXPECT_EQ(name, "Петля");
  EXPECT_EQ(furniture.Title, "Сохранение файла");
  EXPECT_EQ(furniture.Folder, hardware);
  EXPECT_EQ(furniture.Filters, (QStringList{"Модели фурнитуры (*.f3d *.F3D)"}));

  SetDefaultSaveDialogRunner(nullptr);
  name = "x";
  EXPECT_FALSE(ExecuteSaveDialog(SaveDialogModel, name, 1)); // nothing can show it
  EXPECT_FALSE(ExecuteSaveDialog(12, name, 1));
  SetOvParams(old);
}
