/*
 * Copies a solid through the 3D clipboard functions and reads it back, then gives the loader
 * damaged and missing data. The fixture puts its own in-memory clipboard behind the global one, so
 * what SaveObjects3D writes is what LoadObjects3D finds. Error texts are collected in Errors
 * instead of waiting for a user.
 */
#include <gtest/gtest.h>

#include "../../kernel/KernelTestObjects.h"
#include "../../support/NotingDialogPresenter.h"
#include "../../support/WidgetTestApp.h"
#include "base/MessageDialogs.h"
#include "doc2d/forms/ExtClipboard3D.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"

namespace orv::test {
namespace {

using TShownErrors = test::TNotingPresenter;

class ExtClipboard3D : public ::testing::Test {
protected:
  void SetUp() override { SetClipboard2D(&Clipboard); }
  // The global pointer is reset because the fixture's clipboard dies with the test.
  void TearDown() override { SetClipboard2D(nullptr); }
  TMemoryClipboard2D Clipboard;
  TRecordingRenderer Render{true};
  // The designer holds the renderer's address, so Render is declared before it and destroyed after
  // it.
  TDesigner3D DS{&Render};
  TShownErrors Errors;
};

TEST_F(ExtClipboard3D, ObjectsKeepTheirPlaceRelativeToPos) {
  TSolidBody* body = AddBoxBody(DS.Model(), {0, 0, 0}, {10, 20, 30});
  body->SetPosition({7, 2, 1});
  TList3D list;
  list.Add(body);
  TExtClipboard clip;
  // The base point is taken off the position: {7, 2, 1} less {5, 0, 1} gives the {2, 2, 0}
  // expected after loading.
  ASSERT_TRUE(SaveObjects3D(clip, &DS, list, {5, 0, 1}));
  EXPECT_EQ(Clipboard.Mime(), MimeType3D);
  EXPECT_TRUE(clip.Is3DAvailable());
  EXPECT_TRUE(clip.IsFRWor3DAvailable());
  EXPECT_FALSE(clip.IsFRWAvailable());

  TList3D back;
  ASSERT_TRUE(LoadObjects3D(clip, &DS, back, false));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_NEAR(back.Items(0)->Position().x, 2, 1e-12);
  EXPECT_NEAR(back.Items(0)->Position().y, 2, 1e-12);
  EXPECT_NEAR(back.Items(0)->Position().z, 0, 1e-12);
  delete back.Items(0);
  EXPECT_TRUE(Errors.Shown.empty());
}

TEST_F(ExtClipboard3D, DamagedDataPastesNothing) {
  Clipboard.SetData(MimeType3D, {'O', 'V', '8', '5', 1, 2, 3, 4, 5, 6, 7});
  TExtClipboard clip;
  TList3D back;
  EXPECT_FALSE(LoadObjects3D(clip, &DS, back, true));
  EXPECT_EQ(back.Count(), 0);
  ASSERT_EQ(Errors.Shown.size(), 1u);
  EXPECT_EQ(Errors.Shown[0].rfind("Ошибка буфера обмена Windows: ", 0), 0u);
  Clipboard.Clear();
  EXPECT_FALSE(LoadObjects3D(clip, &DS, back, true));
  EXPECT_EQ(Errors.Shown.back(), "Ошибка буфера обмена Windows: Can not get clipboard data");
  TList3D empty;
  EXPECT_FALSE(SaveObjects3D(clip, &DS, empty, {}));
}

} // namespace
} // namespace orv::test
