/*
 * Carries a list of 3D objects through the clipboard as an XBS document: saving fills a document
 * and streams it into the clip data, loading reads it back in the same layout. Both functions
 * answer an Exception by discarding the clip data, showing the clipboard error and returning
 * false.
 */
#include "doc2d/forms/ExtClipboard3D.h"

#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Object.h"
#include "view3d/FileFormatX3D.h"

namespace orv {

bool SaveObjects3D(TExtClipboard& clip, TDesigner3D* DS, const TList3D& List, const TVector3d& Pos) {
  if (List.Count() == 0) return false;
  try {
    clip.NewClipData();
    TXBS3DFile doc(DS);
    doc.WriteVersion();
    doc.WriteDataOf("Pos", Pos);
    if (DS && DS->Camera()) DS->Camera()->SaveToXBS(doc.CameraNode(true));
    (void)doc.FurnListNode();
    doc.SaveList(List, doc.ModelNode());
    doc.SaveToStream(*clip.ClipData());
    clip.PutClipData(ClipboardFormat3D());
  } catch (const Exception& e) {
    clip.DiscardClipData();
    TExtClipboard::ShowClipboardError(e);
    return false;
  }
  return true;
}

bool LoadObjects3D(TExtClipboard& clip, TDesigner3D* DS, TList3D& List, bool LoadCamera) {
  TList3D read;
  try {
    clip.FetchClipData(ClipboardFormat3D());
    TXBS3DFile doc(DS);
    doc.SetIgnoreUnknownObjects(true);
    doc.LoadFromStream(*clip.ClipData());
    TVector3d pos{};
    (void)doc.ReadDataOf("Pos", pos);
    if (LoadCamera && DS && DS->Camera())
      if (TXBSNode* camera = doc.CameraNode(false)) DS->Camera()->LoadFromXBS(camera);
    // Objects go into a local list first, so a failure part way can delete them and leave the
    // caller's List untouched.
    doc.LoadList(doc.ModelNode(), read);
    for (int32_t i = 0; i < read.Count(); ++i)
      read.Items(i)->Translate(-pos);
  } catch (const Exception& e) {
    clip.DiscardClipData();
    for (int32_t i = 0; i < read.Count(); ++i)
      delete read.Items(i);
    TExtClipboard::ShowClipboardError(e);
    return false;
  }
  clip.DiscardClipData();
  // From here the caller's list holds the pointers; read gives them up without deleting the
  // objects.
  for (int32_t i = 0; i < read.Count(); ++i)
    List.Add(read.Items(i));
  return true;
}

} // namespace orv
