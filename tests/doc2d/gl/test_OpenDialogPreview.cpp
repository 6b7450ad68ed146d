// The preview pane of the open dialogs, on the X display (the 3D view
// needs a real OpenGL context).
#include <gtest/gtest.h>

#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "../../base/BaseTestSupport.h"
#include "../../base/OrvParamsTestSupport.h"
#include "../../view3d/gl/GLControlTestSupport.h"
#include "base/FileDialogTable.h"
#include "base/OrvParams.h"
#include "base/forms/OpenMainDlg.h"
#include "doc2d/forms/OpenDialogPreview.h"
#include "doc2d/forms/PaintBoxWMF.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/GLControl.Pictures.h"
#include "view3d/qt/Control3D.h"

namespace orv {
namespace {

const char kTetrahedron[] = "v 0 0 0\nv 100 0 0\nv 0 100 0\nv 0 0 100\n"
                            "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n";

class OpenDialogPreview : public ::testing::Test {
protected:
  test::TSettingsSandbox Box;
  TOvParams Params{"", false};
  TOvParams* Old = nullptr;
  std::string Dir;
  // Tells TearDown that the settings were really exchanged. GoogleTest runs TearDown after a
  // skipped SetUp too, and without this flag it would then install the null in Old.
  bool Set = false;

  void SetUp() override {
    if (!test::GLApp()) GTEST_SKIP() << "no display";
    Old = SetOvParams(&Params);
    Set = true;
    Params.Main().OpenDialogPreview = true;
    Dir = Box.Root + "preview/";
    std::filesystem::create_directories(Dir);
  }
  void TearDown() override {
    if (Set) SetOvParams(Old);
  }

  std::string Write(const std::string& name, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the path is returned.
    std::ofstream(Dir + name, std::ios::binary) << bytes;
    return Dir + name;
  }
  std::string Thumbnail(const std::string& name) {
    TPictureBitmap red;
    red.SetSize(256, 128);
    // Pixels take three bytes each; filling the third one gives the whole bitmap a single plain
    // colour.
    for (size_t i = 0; i < red.Pixels.size(); i += 3)
      red.Pixels[i + 2] = 255;
    // The file gets only a header and a thumbnail, no model, so a picture in the preview can come
    // only from the thumbnail.
    TXBS3DFile file(nullptr);
    file.WriteHeader();
    file.ThumbnailNode()->SetData(EncodePNG(red));
    file.SaveToFile(Dir + name);
    return Dir + name;
  }
  // An empty preview is the visible paint box with nothing in it. The 3D view is made on demand,
  // so it may still be null here, which counts as not visible.
  static bool Empty(TOpenPreviewPane& pane) {
    return pane.PaintBox()->isVisible() && !pane.PaintBox()->HasGraphic() &&
           (!pane.Control3D() || !pane.Control3D()->isVisible());
  }
};

TEST_F(OpenDialogPreview, EachKindOfFileInItsView) {
  test::TScriptedPresenter messages;
  TOpenPreviewPane pane;
  pane.resize(169, 200);
  pane.show();
  test::ProcessFor(50);
  EXPECT_TRUE(pane.PreviewButton()->isChecked());
  EXPECT_EQ(pane.Control3D(), nullptr); // made on first need

  pane.ShowPreview(Write("mesh.obj", kTetrahedron));
  ASSERT_NE(pane.Control3D(), nullptr);
  EXPECT_TRUE(pane.Control3D()->isVisible());
  EXPECT_FALSE(pane.PaintBox()->isVisible());
  EXPECT_EQ(pane.Control3D()->Model()->Count(), 1);
  EXPECT_DOUBLE_EQ(pane.Control3D()->DS()->Camera()->AngleX(), 20);
  EXPECT_DOUBLE_EQ(pane.Control3D()->DS()->Camera()->AngleY(), -20);

  pane.ShowPreview(Thumbnail("model.B3D"));
  // The two views take turns: showing a picture hides the 3D view, but the view is kept for the
  // next mesh.
  EXPECT_TRUE(pane.PaintBox()->isVisible());
  EXPECT_FALSE(pane.Control3D()->isVisible());
  ASSERT_TRUE(pane.PaintBox()->HasGraphic());
  EXPECT_TRUE(pane.PaintBox()->IsBitmap());
  EXPECT_DOUBLE_EQ(pane.PaintBox()->Geometry().ZoomKoef(), pane.PaintBox()->Geometry().MinScale()); // fitted
  EXPECT_EQ(pane.PaintBox()->PictureSize(), pane.PaintBox()->size());

  // No previewer of drawings is registered: an empty box, no message.
  pane.ShowPreview(Write("sheet.ldw", "*ORVEL*LDW*"));
  EXPECT_TRUE(Empty(pane));

  // A mesh file that breaks off: an empty preview.
  const std::string whole = kTetrahedron;
  // The first two vertex lines take 8 + 10 = 18 characters, so a cut at 22 falls inside the third
  // vertex, before any face.
  pane.ShowPreview(Write("cut.obj", whole.substr(0, 22)));
  EXPECT_TRUE(Empty(pane));
  // The tetrahedron shown earlier must be gone from the model too, not just hidden.
  EXPECT_EQ(pane.Control3D()->Model()->Count(), 0);
  pane.ShowPreview(Write("garbage.3ds", std::string("\x4d\x4d\xff\xff\xff\x7f", 6)));
  EXPECT_TRUE(Empty(pane));
  EXPECT_TRUE(messages.Shown.empty());

  // The pane still answers.
  pane.ShowPreview(Dir + "mesh.obj");
  EXPECT_TRUE(pane.Control3D()->isVisible());
}

TEST_F(OpenDialogPreview, TheDialogSkipsWhatItMayNotPreviewAndGoesOn) {
  // The factory is global. It is taken out to show that a dialog then has no pane, and the one
  // found here is put back at the end.
  auto old = SetOpenDialogPreviewFactory(nullptr);
  {
    TOpenMainDlg plain;
    EXPECT_EQ(plain.PreviewPane(), nullptr);
  }
  RegisterOpenDialogPreview();
  TOpenMainDlg dlg;
  auto* pane = dynamic_cast<TOpenPreviewPane*>(dlg.PreviewPane());
  ASSERT_NE(pane, nullptr);
  dlg.show();
  test::ProcessFor(50);
  dlg.SelectionChanged(QString::fromStdString(Thumbnail("a.f3d")));
  EXPECT_TRUE(pane->PaintBox()->HasGraphic());
  dlg.SelectionChanged(QString::fromStdString(Dir)); // a folder
  EXPECT_TRUE(Empty(*pane));
  std::ofstream(Dir + "big.fr3d").close();
  // Extends the file to one byte over the limit, the smallest size to be refused, without the test
  // writing that much data.
  std::filesystem::resize_file(Dir + "big.fr3d", MaxPreviewFileSize + 1);
  dlg.SelectionChanged(QString::fromStdString(Dir + "big.fr3d"));
  EXPECT_TRUE(Empty(*pane));
  dlg.SelectionChanged(
      QString::fromStdString(Write("cut.wrl", "#VRML V2.0 utf8\nShape { geometry IndexedFaceSet { coord")));
  EXPECT_TRUE(Empty(*pane));
  dlg.SelectionChanged(QString::fromStdString(Write("b.obj", kTetrahedron)));
  EXPECT_TRUE(pane->Control3D()->isVisible());
  // The dialog is closed before the factory it was made with is replaced.
  dlg.reject();
  SetOpenDialogPreviewFactory(old);
}

TEST_F(OpenDialogPreview, TheButtonUpClearsAndIsRemembered) {
  const std::string thumb = Thumbnail("c.b3d");
  {
    TOpenPreviewPane pane;
    pane.resize(169, 200);
    pane.show();
    test::ProcessFor(20);
    pane.ShowPreview(thumb);
    ASSERT_TRUE(pane.PaintBox()->HasGraphic());
    pane.PreviewButton()->click();
    EXPECT_FALSE(pane.PreviewButton()->isChecked());
    EXPECT_FALSE(pane.PaintBox()->HasGraphic());
    EXPECT_FALSE(Params.Main().OpenDialogPreview);
  }
  TOpenPreviewPane next;
  next.resize(169, 200);
  next.show();
  test::ProcessFor(20);
  EXPECT_FALSE(next.PreviewButton()->isChecked());
  next.ShowPreview(thumb);
  EXPECT_FALSE(next.PaintBox()->HasGraphic());
  // Pressing the button shows the picture without another ShowPreview, so the pane remembers the
  // file it was given while the button was up.
  next.PreviewButton()->click();
  EXPECT_TRUE(next.PaintBox()->HasGraphic());
  EXPECT_TRUE(Params.Main().OpenDialogPreview);
}

} // namespace
} // namespace orv
