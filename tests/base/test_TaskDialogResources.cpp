/*
 * Checks how the dialog emulation resolves texts given as resource numbers and how it treats icons
 * supplied by the caller. A helper shows a configuration and runs a check on the laid-out controls
 * before closing the dialog. String tables belong to a module number and are registered for the
 * lifetime of a scope object, so they must be in place before the dialog is shown.
 */
#include <gtest/gtest.h>

#include "BaseTestSupport.h"

using namespace orv;
using namespace orv::test;

namespace {

// Shows the configuration through the emulation and hands the laid-out
// dialog to `check` while it is "shown".
void Show(const TTaskDialogConfig& config, const std::function<void(TTaskDialogEmu&)>& check) {
  TScriptedViews views;
  // The script holds `check` by reference; that is valid because it runs inside the call below,
  // before this function returns.
  views.Script = [&](TTaskDialogEmu& d) {
    check(d);
    // Closing comes last, as the check looks at the controls while the dialog is up.
    d.ButtonClicked(IDOK);
  };
  int32_t button = 0;
  ASSERT_EQ(TaskDialogIndirectEmu(config, &button, nullptr, nullptr), S_OK);
}

HICON Icon(int32_t size, uint32_t pixel) {
  auto i = std::make_shared<TTaskIconImage>();
  i->Width = i->Height = size;
  // One colour throughout, so that a scaled copy can still be verified by a single pixel.
  i->Pixels.assign(static_cast<size_t>(size * size), pixel);
  return i;
}

// Registers a module's strings and, on destruction, replaces them with an empty table so that
// later tests do not see them.
class TResourceScope {
public:
  TResourceScope(HINSTANCE module, std::vector<std::pair<uint16_t, std::string>> table) : FModule(module) {
    RegisterResourceStrings(module, std::move(table));
  }
  ~TResourceScope() { RegisterResourceStrings(FModule, {}); }

private:
  HINSTANCE FModule;
};

} // namespace

TEST(TaskDialogResources, FieldsNamingResourceStringsShowTheirText) {
  // String 7 is longer than the limit: only 4096 of its 5000 characters reach the dialog.
  TResourceScope program(0, {{1, "Сохранить изменения?"}, {2, "Да"}, {7, std::string(5000, 'x')}});
  TResourceScope other(42, {{1, "Другой модуль"}});
  TTaskDialogConfig c;
  c.pszContent = MakeIntResource(1);
  c.pszMainInstruction = MakeIntResource(7);
  c.pszFooter = MakeIntResource(99); // no such string: no footer
  c.pButtons = {{100, MakeIntResource(2)}};
  Show(c, [](TTaskDialogEmu& d) {
    EXPECT_EQ(d.Controls()[d.FindControl(TTaskControlKind::Content)].Text, "Сохранить изменения?");
    EXPECT_EQ(d.Controls()[d.FindControl(TTaskControlKind::MainInstruction)].Text.size(), 4096u);
    EXPECT_EQ(d.FindControl(TTaskControlKind::Footer), -1);
    EXPECT_GE(FindButton(d, "Да"), 0);
  });
  // The same number 1 now gives another text, because numbers are looked up in the table of
  // hInstance. The button is removed since its string 2 exists only in module 0.
  c.hInstance = 42;
  c.pButtons.clear();
  Show(c, [](TTaskDialogEmu& d) {
    EXPECT_EQ(d.Controls()[d.FindControl(TTaskControlKind::Content)].Text, "Другой модуль");
  });
  {
    TLanguageScope en("en");
    c.hInstance = 0;
    // The table still holds "Да"; the text found there is translated to the active language before
    // it is shown.
    c.pszContent = MakeIntResource(2);
    Show(c, [](TTaskDialogEmu& d) { EXPECT_EQ(d.Controls()[d.FindControl(TTaskControlKind::Content)].Text, "Yes"); });
  }
  // Ordinary texts are left alone, even ones that look like numbers.
  uint16_t id = 0;
  EXPECT_FALSE(IsIntResource("1", id));
  // The literal is split because a hex escape would otherwise swallow the digits after it. 70000
  // exceeds 65535, the largest resource number, so even a marked text is refused.
  EXPECT_FALSE(IsIntResource("\x01"
                             "70000",
                             id));
  EXPECT_TRUE(IsIntResource(MakeIntResource(65535), id));
  EXPECT_EQ(id, 65535);
}

TEST(TaskDialogResources, TheCallersIconsAreShownWithoutASound) {
  TTaskDialogConfig c;
  c.pszContent = "Текст";
  c.dwFlags = TDF_USE_HICON_MAIN | TDF_USE_HICON_FOOTER;
  c.MainIcon = TD_ERROR_ICON; // ignored with the flag
  HICON main = Icon(32, 0xFF112233);
  c.hMainIcon = main;
  c.hFooterIcon = Icon(48, 0xFF445566);
  Show(c, [&](TTaskDialogEmu& d) {
    const TTaskControl& m = d.Controls()[d.FindControl(TTaskControlKind::MainIcon)];
    ASSERT_TRUE(m.Image);
    // Icons are shared pointers, so a different pointer with equal pixels proves that the dialog
    // has an image of its own.
    EXPECT_NE(m.Image, main); // a copy
    EXPECT_EQ(m.Image->Pixels, main->Pixels);
    EXPECT_EQ(m.Icon, 0u);
    EXPECT_EQ(d.Sound(), TTaskSound::None);
    const TTaskControl& f = d.Controls()[d.FindControl(TTaskControlKind::FooterIcon)];
    ASSERT_TRUE(f.Image);
    EXPECT_EQ(f.Image->Width, 24); // redrawn at 24 pixels
    // 24 × 24 = 576 pixels, all in the colour of the 48-pixel original.
    EXPECT_EQ(f.Image->Pixels.size(), 576u);
    EXPECT_EQ(f.Image->Pixels[0], 0xFF445566u);
    // A null image hides the control but leaves it in the list, so a later image can bring it
    // back.
    d.UpdateIconImage(TDIE_ICON_MAIN, nullptr);
    EXPECT_FALSE(d.Controls()[d.FindControl(TTaskControlKind::MainIcon)].Visible);
    d.UpdateIconImage(TDIE_ICON_MAIN, Icon(16, 1));
    EXPECT_TRUE(d.Controls()[d.FindControl(TTaskControlKind::MainIcon)].Visible);
    EXPECT_EQ(d.Controls()[d.FindControl(TTaskControlKind::MainIcon)].Image->Width, 16);
  });
  // Without the flag the standard icon and its sound.
  c.dwFlags = 0;
  // Both icon handles are still set in the configuration; without the flags they are ignored, and
  // no standard footer icon was named.
  Show(c, [](TTaskDialogEmu& d) {
    const TTaskControl& m = d.Controls()[d.FindControl(TTaskControlKind::MainIcon)];
    EXPECT_FALSE(m.Image);
    EXPECT_EQ(m.Icon, TD_ERROR_ICON);
    EXPECT_EQ(d.Sound(), TTaskSound::Hand);
    EXPECT_EQ(d.FindControl(TTaskControlKind::FooterIcon), -1);
  });
  // The flag without an icon: none.
  c.dwFlags = TDF_USE_HICON_MAIN;
  // MainIcon still names the error icon, but with the flag set it is no fallback.
  c.hMainIcon.reset();
  Show(c, [](TTaskDialogEmu& d) { EXPECT_EQ(d.FindControl(TTaskControlKind::MainIcon), -1); });
}
