// FrameBoxParams.AdapterOf: the adapter operations that the kinds with
// their own frame (Board, Korob, Sys, Standart) share, as they differ only
// in the names of the kind's classes: Self the adapter, F its frame, P its
// parameter class.
#pragma once

#include <QTabWidget>
#include <QWidget>

#include <string>

#include "boxes/forms/FrameBoxParams.h"

namespace orv {

template <class Self, class F, class P> class TBoxesFrameAdapterOf : public TBoxesFrameAdapter {
public:
  static bool OfBoxParamsClass(const TBoxParamsCustom* params) { return dynamic_cast<const P*>(params) != nullptr; }

  QWidget* CreateFrame(QWidget* parent) override { return new F(parent); }
  bool IsBoxParamsClass(const TBoxParamsCustom* params) const override { return OfBoxParamsClass(params); }
  std::string GetTabName() const override { return Self::TabName(); }

  F* GetFrame() const { return this->template FrameAs<F>(); }
  // The copy; nil before the first load.
  P* GetParams() const { return FParams ? this->template ParamsAs<P>() : nullptr; }

protected:
  // EnableControls over every page of the page control, in their order.
  void EnablePages(QTabWidget* pages, bool value) {
    for (int i = 0; i < pages->count(); ++i)
      EnableControls(pages->widget(i), value);
  }
};

} // namespace orv
