// How the plain classes of the base windows show their modal windows.
//
// Each window's state and commands live in a plain class (the input box's
// TfrmInputBox, the classes window's TFrmClasses, ...). To show one, the
// code calls TModalForm<T>::Execute(state): the runner registered for T
// runs the window modally on that state and answers true when it was
// closed with OK. The window library registers Qt runners when it is
// connected; tests register runners that act as the user would, step by
// step. Without a runner nothing is shown and the answer is false, as for a
// cancelled window.
#pragma once

#include <functional>
#include <utility>

namespace stoverk {

template <class TForm> class TModalForm {
public:
  using TRunner = std::function<bool(TForm& form)>;
  // Replaces the runner of TForm; returns the previous one.
  static TRunner SetRunner(TRunner runner) {
    TRunner old = std::move(Slot());
    Slot() = std::move(runner);
    return old;
  }
  static bool HasRunner() { return static_cast<bool>(Slot()); }
  static bool Execute(TForm& form) {
    // A copy: the runner may replace itself while it runs.
    TRunner run = Slot();
    return run ? run(form) : false;
  }

private:
  static TRunner& Slot() {
    static TRunner runner;
    return runner;
  }
};

} // namespace stoverk
