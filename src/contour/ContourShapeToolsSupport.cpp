#include "contour/ContourShapeToolsSupport.h"

#include "base/Localization.h"

namespace orv {

namespace {

template <class I> class TStandInItem : public I {
public:
  void SetEnabled(bool) override {}
  void SetVisible(bool v) override { FVisible = v; }
  bool GetVisible() const override { return FVisible; }
  void SetCaption(const std::string&) override {}
  void SetTag(int32_t t) override { FTag = t; }
  int32_t GetTag() const override { return FTag; }
  void SetShortCut(const std::string&) override {}
  void SetOnChange(TDynChangeEvent) override {}
  void SetAutoFocus(bool) override {}

private:
  bool FVisible = true;
  int32_t FTag = 0;
};

class TStandInButton : public TStandInItem<IDynButton> {
public:
  void SetAutoCheck(bool) override {}
  bool GetChecked() const override { return FChecked; }
  void SetChecked(bool v) override { FChecked = v; }
  void SetImageIndex(int32_t) override {}
  void SetDisplayMode(int32_t) override {}

private:
  bool FChecked = false;
};

class TStandInInteger : public TStandInItem<IDynInteger> {
public:
  int32_t GetValue() const override { return FValue; }
  void SetValue(int32_t v) override { FValue = v; }
  bool GetFixed() const override { return FFixed; }
  void SetFixed(bool v) override { FFixed = v; }

private:
  int32_t FValue = 0;
  bool FFixed = false;
};

} // namespace

IDynButton* AddTopMenuItem(TBaseAction& tool, const std::string& caption, int32_t image, TDynChangeEvent onChange,
                           std::unique_ptr<IDynControl>& own) {
  IDynButton* b;
  if (IDynToolParameters* panel = ToolParameters(tool.Params())) {
    b = panel->AddMenuItemTop(TranslateStr(caption));
  } else {
    own = std::make_unique<TStandInButton>();
    b = static_cast<IDynButton*>(own.get());
  }
  b->SetImageIndex(image);
  b->SetOnChange(std::move(onChange));
  return b;
}

IDynInteger* AddPanelInteger(TBaseAction& tool, const std::string& caption, int32_t value, TDynChangeEvent onChange,
                             std::unique_ptr<IDynControl>& own) {
  IDynInteger* f;
  if (IDynToolParameters* panel = ToolParameters(tool.Params())) {
    f = panel->AddInteger(caption, value);
  } else {
    own = std::make_unique<TStandInInteger>();
    f = static_cast<IDynInteger*>(own.get());
  }
  f->SetValue(value);
  f->SetAutoFocus(true);
  f->SetOnChange(std::move(onChange));
  return f;
}

} // namespace orv
