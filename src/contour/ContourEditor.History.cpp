#include "contour/ContourEditor.h"

namespace orv {

TEditedContour::~TEditedContour() = default;

void TEditedContour::AppendSnapshot(const T2DElemList& source) {
  auto snapshot = std::make_unique<T2DElemList>();
  snapshot->AddList(source, true);
  FHistory.push_back(std::move(snapshot));
}

void TEditedContour::Changed() {
  // After an undo the state being left stays in the history behind a copy
  // of the state the change starts from.
  if (CanRedo()) AppendSnapshot(*FHistory[static_cast<size_t>(FHistoryIndex)]);
  AppendSnapshot(*this);
  FHistoryIndex = HistoryCount() - 1;
}

void TEditedContour::RestoreSnapshot() {
  Clear();
  AddList(*FHistory[static_cast<size_t>(FHistoryIndex)], true);
}

void TEditedContour::Undo() {
  if (!CanUndo()) return;
  --FHistoryIndex;
  RestoreSnapshot();
}

void TEditedContour::Redo() {
  if (!CanRedo()) return;
  ++FHistoryIndex;
  RestoreSnapshot();
}

TEditedObject::TEditedObject(T2DElement* element) : OrigObj(element) {
  NewObj = element->CreateNew();
  NewObj->Assign(*element);
  if (element->IsArc()) ArcAngle = element->AsArc().ArcAngle();
}

void TEditedObject::Revert() {
  NewObj->Assign(*OrigObj);
}

} // namespace orv
