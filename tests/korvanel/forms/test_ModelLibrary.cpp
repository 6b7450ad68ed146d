/*
 * Writes a small model file with the classes linked into the test, then loads the built shared
 * library and reads that file back through the interface its exported function hands out. The
 * first half works on kernel objects and the second only on interface pointers, so the file on
 * disk is all they share. Pointers got from the library are released by hand, the model last.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>

#include "base/LibManager.h"
#include "furniture/FurnArticles.h"
#include "furniture/FurnPanel.h"
#include "kernel/BodyOnTrajectory.h"
#include "kernel/Kernel3D.h"
#include "korvanel/Intf3D.h"
#include "platform/Classes.h"
#include "view3d/FileFormatX3D.h"
#include "view3d/Startup.h"

namespace orv {
namespace {

using TInitModel3D = void (*)(IModel3D**);

// A host that loads the built library and walks a model file through the
// library's own objects only.
TEST(ModelLibrary, HostOpensAndWalksAModelThroughTheBuiltLibrary) {
  StartUp();
  const auto folder = std::filesystem::path(ORV_TEST_OUTPUT_DIR) / "korvanel" / "library-host";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string file = (folder / "Тумба.b3d").string();
  {
    TDesigner3D ds;
    TFurnPanel* panel = TFurnPanel::CreateOwned(ds.Model());
    panel->SetName("Бок");
    panel->MakeRectangleContour(300, 200);
    T3DObjectList* group = T3DObjectList::CreateOwned(ds.Model());
    group->SetName("Группа");
    // The sphere sits inside the group, so the model has two top-level objects and the third name
    // is reached only through the list.
    TSphere3D::CreateOwned(group)->SetName("Внутри");
    auto article = TFurnArticle::Create(&ds);
    GetLibManager().WriteFile(file, [&](TStream& s) {
      TXBS3DFile doc(&ds);
      doc.WriteHeader();
      article->SaveToXBS(doc.ArticleNode());
      doc.SaveList(ds.Model(), doc.ModelNode());
      doc.SaveToStream(s);
    });
  }

  const std::string lib = std::string(ORV_TEST_OUTPUT_DIR) + "/../apps/tessalorn8/libKorvanel.so";
  // RTLD_NOW makes an unresolved symbol fail here, where dlerror can name it, and not at a later
  // call. RTLD_LOCAL keeps the library's symbols out of the lookups of libraries loaded after it.
  void* handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  auto init = reinterpret_cast<TInitModel3D>(dlsym(handle, "InitModel3D"));
  ASSERT_NE(init, nullptr);
  ASSERT_NE(dlsym(handle, "InitControl3D"), nullptr);

  IModel3D* model = nullptr;
  init(&model);
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->OpenFile(file));
  ASSERT_EQ(model->GetCount(), 2);
  std::vector<std::string> names;
  for (int32_t i = 0; i < model->GetCount(); ++i) {
    IObject3D* item = model->GetItem(i);
    names.push_back(item->GetName());
    if (item->IsList()) {
      IList3D* list = item->AsList();
      for (int32_t j = 0; j < list->GetCount(); ++j) {
        IObject3D* child = list->GetItem(j);
        names.push_back(child->GetName());
        child->Release();
      }
      list->Release();
    }
    item->Release();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Бок", "Группа", "Внутри"}));
  EXPECT_FALSE(model->OpenFile((folder / "missing.b3d").string()));
  // The expected zero is the remaining count, so a reference to the model left over from the walk
  // would show here.
  EXPECT_EQ(model->Release(), 0);
  // The library stays loaded: its start-up registered handlers of its own.
}

} // namespace
} // namespace orv
