// The fixture of the text-editing tests: a drawing window with the command
// framework, settings of its own, the text-edit command standing for the
// command class (its step runs the text-edit step) and a scripted text
// dialog.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../doc2d/Child2DTestSupport.h"
#include "Commands2DTestSupport.h"
#include "base/OrvParams.Drawing.h"
#include "base/OrvParams.h"
#include "commands2d/KomTextEdit.h"
#include "commands2d/OrvCommands.Default.h"
#include "commands2d/TextEditDialog.h"
#include "doc2d/TextDraw2D.h"
#include "draw2d/Typebuf.Primitives.h"
#include "draw2d/Typebuf.Structures.h"
#include "draw2d/TypebufOkn.h"

namespace orv::test {

class TTextEditTestCommand : public TcmPanelCommand {
public:
  TTextEditTestCommand(const std::string& name, IDynParameters* params) : TcmPanelCommand(name, params) {}
  void ComDrawProc(int32_t draw) override {
    TcmPanelCommand::ComDrawProc(draw);
    TextEditStep(draw != 0);
  }
};

struct TTextLine {
  std::string Text;
  Pnt At;
  double H = 5;
  uint8_t Align = 0;
  int16_t Slant = 90;
  double Angle = 0;
  double K = 1;
};

class TTextEditTest : public TCommands2DTest {
protected:
  void SetUp() override {
    TCommands2DTest::SetUp();
    RegisterCommand2D<TTextEditTestCommand>(cmOformTextEdit);
    Gpr().SpisNajd->AllClear();
    TextEditPoints() = {};
  }
  void TearDown() override {
    SetTextEditDialog(nullptr);
    Gpr().SpisNajd->AllClear();
    RegisterCommandClass2D(cmOformTextEdit, nullptr);
    TCommands2DTest::TearDown();
  }
  TOvParamsText& Settings() { return OvParams()->Text(); }

  TText* AddText(const TTextLine& l, TOblBufer* list = nullptr) {
    TOblBufer* to = list ? list : Layer();
    NewTextEl(to, TPColor{}, l.Slant, l.Angle, l.H, l.K, l.Align, 0, l.At, l.Text);
    return static_cast<TText*>(to->Items(to->Count() - 1));
  }
  // The record of element i of the current layer into the found list.
  void Find(int32_t i) {
    Primitiv p;
    Layer()->dai_lod(i, p);
    p.OblAdres = Layer();
    p.adres = i;
    Gpr().SpisNajd->Add(p);
  }
  TText* TextAt(int32_t i) { return dynamic_cast<TText*>(Layer()->Items(i)); }
  // The dialog: the script runs on the model, then OK (through the close
  // check) or cancel.
  void Dialog(std::function<void(TFormTextEdit&)> script, bool ok = true) {
    SetTextEditDialog([this, script, ok](TFormTextEdit& f) {
      ++Shown;
      Captions.push_back(f.Caption);
      if (script) script(f);
      return ok && f.FormCloseQuery(true);
    });
  }
  // A pass of the step as the window makes it.
  void StepAt(double x, double y, bool click) {
    TCommandState2D& s = CommandState2D();
    s.Point = {x, y};
    s.Click = click;
    TextEditStep(true);
    s.Click = false;
  }
  TBlokTxt* AddBlock(const Pnt& b, const Pnt& a, double step, const std::vector<std::string>& lines, double h = 5) {
    auto blk = std::make_unique<TBlokTxt>(TPColor{}, b, a, step);
    TBlokTxt* block = static_cast<TBlokTxt*>(Layer()->Add(std::move(blk)));
    double y = b.yp;
    for (const std::string& l : lines) {
      AddText({l, {b.xp, y}, h}, block->InnerLayer());
      y -= step;
    }
    return block;
  }
  static std::vector<std::string> Texts(TOblBufer* list) {
    std::vector<std::string> r;
    for (int32_t i = 0; i < list->Count(); ++i)
      if (auto* t = dynamic_cast<TText*>(list->Items(i))) r.push_back(t->Tte.txt);
    return r;
  }

  int Shown = 0;
  std::vector<std::string> Captions;
  TScriptedDialogs Dialogs;
};

} // namespace orv::test
