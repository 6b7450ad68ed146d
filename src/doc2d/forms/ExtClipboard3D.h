// 3D objects on the clipboard ("Orvel 3d objects",
// "application/x-orvel-3d-objects"): an XBS model document of the designer
// with its version, the vector "Pos", the node "Camera", the furniture list
// and the objects under "Model".
//
// The data may come from any program: it is read with the checked XBS
// reader, and damaged data is reported as a clipboard error ("Ошибка
// буфера обмена Windows: %s") with nothing pasted.
#pragma once

#include "doc2d/ExtClipboard.h"
#include "geometry/Geometry3D.h"

namespace orv {

class TDesigner3D;
class TList3D;

// Puts the objects of the list on the clipboard; false when nothing was
// handed over (an empty list or a clipboard error).
bool SaveObjects3D(TExtClipboard& clip, TDesigner3D* DS, const TList3D& List, const TVector3d& Pos);
// Appends the objects of the clipboard to the list (objects without owner,
// created in the designer), moved by minus "Pos"; with LoadCamera the
// designer's camera takes the stored one. False on a clipboard error or
// damaged data, the list then as it was.
bool LoadObjects3D(TExtClipboard& clip, TDesigner3D* DS, TList3D& List, bool LoadCamera);

} // namespace orv
