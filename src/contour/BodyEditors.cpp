// The contour check and the contour editor that closes only with a valid
// contour.
#include "contour/BodyEditors.h"

#include <cmath>
#include <unordered_map>

#include "base/Localization.h"
#include "contour/ContourTools.Internal.h"
#include "geometry/GeomAlgorithm2d.h"

namespace orv {

namespace {

using contour_internal::EndPoints;
using contour_internal::NearPoint;

// Checks a contour for geometric errors and makes the editor's closing depend on the result.
// CheckContour deletes degenerate and duplicate elements, tests the rest for crossings, then pulls
// chains out of a copy, while a TCheckReporter that lives for the one call keeps the verdict and
// fills the notice window. The editor reaches it through CheckContourErrors, which both
// UpdateNotifications and CanClose run. RunRecordedCheck sits between them and records a change
// when the check has shortened the contour.
constexpr double Tolerance = contour_internal::PointTolerance;

// An element for which EndPoints fails has no end, so a point where it meets another element
// counts as a crossing in CheckContour.
bool IsEndPoint(const T2DElement& e, const T2DPoint& p) {
  T2DPoint s, f;
  return EndPoints(e, s, f) && (NearPoint(s, p) || NearPoint(f, p));
}

// Compares only the first element's start with the last one's end, so the chain must already be in
// order and run one way. A lone circle or ellipse is settled before its ends are asked for.
bool ChainClosed(const T2DElemList& chain) {
  if (chain.Count() == 0) return false;
  const T2DElement* first = chain.First();
  if (chain.Count() == 1 && (first->IsCircle() || first->IsEllipse())) return true;
  T2DPoint s1, e1, s2, e2;
  if (!EndPoints(*first, s1, e1) || !EndPoints(*chain.Last(), s2, e2)) return false;
  return NearPoint(s1, e2);
}

// Result starts true and can only turn false. The three pointers are not owned and may be null.
class TCheckReporter {
public:
  TCheckReporter(IActionNotificationWindow* wnd, TContourEditorAction* editor, TObject3D* object)
      : FWnd(wnd), FEditor(editor), FObject(object) {}

  void Report(const std::string& text, int32_t index1 = -1, int32_t index2 = -1) {
    // Set before the window is looked at, so a check without a window still gives its verdict.
    Result = false;
    if (!FWnd) return;
    if (!FWnd->GetVisible()) FWnd->Open(TranslateStr("Ошибки контура"));
    const std::string descr = TranslateStr(text);
    if (FEditor) {
      auto notice = std::make_unique<TFurnContourError>(descr);
      notice->SetEditor(FEditor);
      if (index1 >= 0) notice->AddObject(index1);
      if (index2 >= 0) notice->AddObject(index2);
      TActionNotify* added = FWnd->Add(std::move(notice));
      // Select clears the selection first, so after several errors the elements of the last notice
      // stay selected.
      if (added) added->Select();
    } else if (FObject) {
      FWnd->Add(std::make_unique<TActionObjectNotify>(descr, FObject));
    } else {
      FWnd->Add(std::make_unique<TActionNotify>(descr));
    }
  }

  bool Result = true;

private:
  IActionNotificationWindow* FWnd;
  TContourEditorAction* FEditor;
  TObject3D* FObject;
};

} // namespace

// ---------------------------------------------------------------------------
// TFurnContourError

void TFurnContourError::Select() {
  TActionNotify::Select();
  if (!FEditor || !FEditor->EditContour()) return;
  FEditor->ClearSelection();
  TEditedContour* contour = FEditor->EditContour();
  const TIntegerList& ids = ErrorObjects();
  for (int32_t i = 0; i < ids.Count(); ++i) {
    // The contour may have shrunk since the notice was made, so an index past its end is skipped.
    const int32_t index = ids.GetItem(i);
    if (index >= 0 && index < contour->Count()) FEditor->AddToSelection(contour->Objects(index), false);
  }
}

// ---------------------------------------------------------------------------
// The check

bool TContourCheckEditorAction::CheckContour(T2DElemList& contour, TAllowedContourTypes contourTypes,
                                             int32_t minContourNumber, int32_t maxContourNumber,
                                             IActionNotificationWindow* notifyWnd, TContourEditorAction* contourEditor,
                                             TObject3D* checkedObject) {
  TCheckReporter reporter(notifyWnd, contourEditor, checkedObject);
  // Decided by address: an equal contour held elsewhere is not the editor's and is shortened
  // directly.
  const bool editorsCopy = contourEditor && contourEditor->EditContour() == &contour;
  auto deleteAt = [&](int index) {
    if (editorsCopy)
      contourEditor->RemoveElement(contour.Objects(index));
    else
      contour.Delete(index);
  };

  // Degenerate elements.
  for (int i = contour.Count() - 1; i >= 0; --i)
    if (contour.Objects(i)->ObjLength() < Tolerance) deleteAt(i);

  // Malformed arcs.
  for (int i = 0; i < contour.Count(); ++i) {
    const T2DElement* e = contour.Objects(i);
    if (!e->IsArc()) continue;
    const T2DArc& a = e->AsArc();
    // Both ends must lie on one circle. With centre (0,0), Pos1 (10,0) and Pos2 (0,10.5) the radii
    // 10 and 10.5 differ by 0.5, so the arc is reported.
    if (std::fabs(Distance2D(a.Center, a.Pos1) - Distance2D(a.Center, a.Pos2)) >= Tolerance)
      reporter.Report("Некорректный элемент контура", i);
  }

  // Duplicates: the later copy goes.
  for (int a = contour.Count() - 1; a >= 1; --a)
    for (int b = a - 1; b >= 0; --b)
      if (TContourComparator::CompareElems(*contour.Objects(a), *contour.Objects(b))) {
        deleteAt(a);
        // Index a now names another element or none, so the inner scan must not go on.
        break;
      }

  // Counted on what is left, so a contour of nothing but degenerate
  // elements is reported as empty.
  if (contour.Count() < minContourNumber) reporter.Report("Контур не задан");

  // Crossings.
  for (int i = 0; i < contour.Count(); ++i)
    for (int j = i + 1; j < contour.Count(); ++j) {
      const T2DElement& ei = *contour.Objects(i);
      const T2DElement& ej = *contour.Objects(j);
      if (ei.IsList() || ej.IsList()) continue;
      T2DPoint p1, p2;
      // Elements may meet only at a point that ends both. Lines (0,0)-(10,0) and (10,0)-(10,5)
      // share the end (10,0) and pass; (0,0)-(10,0) and (5,0)-(5,5) meet at (5,0), an end of the
      // second only, and are reported.
      const int n = ei.Intersect(ej, p1, p2);
      if (n > 0 && !(IsEndPoint(ei, p1) && IsEndPoint(ej, p1)))
        reporter.Report("Пересечение элементов", i, j);
      else if (n == 2 && !(IsEndPoint(ei, p2) && IsEndPoint(ej, p2)))
        reporter.Report("Пересечение элементов", i, j);
    }

  // Chains, on a copy that keeps the order.
  T2DElemList rest;
  // Keyed by the address of the copy, so the lookups below work only while the chain holds these
  // same copies.
  std::unordered_map<const T2DElement*, int32_t> indexOf;
  for (int i = 0; i < contour.Count(); ++i) {
    rest.AddCopy(*contour.Objects(i));
    indexOf[rest.Last()] = i;
  }
  // Only actCloset demands closed chains here; actOpen takes both kinds and rejects the closed
  // ones after the search.
  const bool closed = contourTypes == actCloset;
  int32_t chains = 0;
  while (true) {
    T2DElemList chain;
    // The loop ends only because each successful search takes its elements out of rest.
    const bool found = rest.FindContour(chain, closed);
    if (!found) {
      if (chain.Count() > 0)
        reporter.Report("Контур не замкнут: элементы не соединены", indexOf[chain.First()], indexOf[chain.Last()]);
      break;
    }
    if (contourTypes == actOpen && ChainClosed(chain)) reporter.Report("Контур должен быть разомкнут");
    ++chains;
    // Reported once per chain over the limit: three chains with a limit of 1 give two notices.
    if (maxContourNumber > 0 && chains > maxContourNumber) reporter.Report("Слишком много контуров");
  }
  return reporter.Result;
}

// ---------------------------------------------------------------------------
// The editor

void TContourCheckEditorAction::InitAction() {
  TContourEditorAction::InitAction();
  // Limits set on the editor before this point are overwritten, so a host sets its own afterwards.
  FOneContour = true;
  SetNotClosedContour(false);
  FMinContourNumber = 1;
  FMaxContourNumber = 0;
}

void TContourCheckEditorAction::DoneAction() {
  if (IActionNotificationWindow* wnd = GetNotifyWindow()) wnd->Close();
  TContourEditorAction::DoneAction();
}

bool TContourCheckEditorAction::RunRecordedCheck(const std::function<bool()>& check) {
  TEditedContour* contour = EditContour();
  if (!contour) return false;
  // Only the count is compared, which is enough for a check that deletes; one that altered
  // elements in place would go unrecorded.
  const int before = contour->Count();
  const bool ok = check();
  if (contour->Count() != before) ContourChanged();
  return ok;
}

bool TContourCheckEditorAction::CheckContourErrors() {
  IActionNotificationWindow* wnd = GetNotifyWindow();
  if (wnd) wnd->Clear();
  // Without a contour there is nothing to report. The early return is needed because
  // RunRecordedCheck answers false here, which the negation below would turn into an error.
  if (!EditContour()) return false;
  return !RunRecordedCheck([&] {
    return CheckContour(*EditContour(), FAllowedContourTypes, FMinContourNumber, FMaxContourNumber, wnd, this, nullptr);
  });
}

void TContourCheckEditorAction::UpdateNotifications() {
  CheckContourErrors();
}

bool TContourCheckEditorAction::CanClose() {
  // Runs the whole check again, so an attempt to close can itself delete elements and refill the
  // window.
  return !CheckContourErrors();
}

} // namespace orv
