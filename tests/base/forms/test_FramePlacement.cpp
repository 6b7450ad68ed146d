/*
 * Saves the placement of a window into an XML node and loads it into another window, for a normal
 * and a maximized one. An empty node must make both calls do nothing.
 */
#include "base/forms/FramePlacement.h"

#include <QWidget>
#include <gtest/gtest.h>

#include "QtFormsTestSupport.h"
#include "formats/NativeXml.h"

using namespace orv;
using namespace orv::test;

TEST(FramePlacement, ANormalWindowComesBackWithItsBounds) {
  TQtFormsEnvironment::App();
  TNativeXml doc;
  TXmlNode node = doc.Root();
  {
    QWidget form;
    form.setGeometry(40, 50, 700, 420);
    const TFormPlacement bounds = FrameBounds(form);
    EXPECT_EQ(bounds.WindowState, TWindowState::wsNormal);
    EXPECT_EQ(bounds.Width, 700);
    EXPECT_EQ(bounds.Height, 420);
    SaveFramePlacement(form, node);
  }
  // The default of -1 is no window state, so a value that was never written cannot pass.
  EXPECT_EQ(node.ReadInteger("WindowState", -1), static_cast<int32_t>(TWindowState::wsNormal));
  EXPECT_EQ(node.ReadInteger("Width", 0), 700);
  EXPECT_EQ(node.ReadInteger("Height", 0), 420);
  QWidget form;
  // Starts at another size, so 700 by 420 can only have come from the node.
  form.resize(300, 200);
  LoadFramePlacement(form, node);
  EXPECT_EQ(form.size(), QSize(700, 420));
  EXPECT_FALSE(form.isMaximized());
}

TEST(FramePlacement, AMaximizedWindowIsMaximizedAgainAndNothingHappensWithoutANode) {
  TQtFormsEnvironment::App();
  TNativeXml doc;
  TXmlNode node = doc.Root();
  {
    QWidget form;
    form.resize(500, 300);
    form.setWindowState(Qt::WindowMaximized);
    SaveFramePlacement(form, node);
  }
  EXPECT_EQ(node.ReadInteger("WindowState", -1), static_cast<int32_t>(TWindowState::wsMaximized));
  QWidget form;
  form.resize(300, 200);
  LoadFramePlacement(form, node);
  EXPECT_TRUE(form.isMaximized());

  // With a default-made node nothing is saved or loaded, and the window keeps its 320 by 240.
  QWidget untouched;
  untouched.resize(320, 240);
  SaveFramePlacement(untouched, TXmlNode());
  LoadFramePlacement(untouched, TXmlNode());
  EXPECT_EQ(untouched.size(), QSize(320, 240));
  EXPECT_FALSE(untouched.isMaximized());
}
