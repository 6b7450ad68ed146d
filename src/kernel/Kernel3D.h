// Kernel3D: the 3D model kernel: the object tree (TObject3D, lists, layers,
// clones), identifiers, rays, the model, the renderer interface, the
// designer with its viewports and cameras, meshes, triangles, edges,
// materials, lights and the stroke font.
#pragma once

#include "kernel/Kernel3D.Camera.h"
#include "kernel/Kernel3D.Designer.h"
#include "kernel/Kernel3D.Edges.h"
#include "kernel/Kernel3D.Enumerators.h"
#include "kernel/Kernel3D.Font3D.h"
#include "kernel/Kernel3D.GLCanvas.h"
#include "kernel/Kernel3D.Lights.h"
#include "kernel/Kernel3D.Lists.h"
#include "kernel/Kernel3D.Materials.h"
#include "kernel/Kernel3D.Mesh.h"
#include "kernel/Kernel3D.Model.h"
#include "kernel/Kernel3D.Object.h"
#include "kernel/Kernel3D.Ray.h"
#include "kernel/Kernel3D.Renderer.h"
#include "kernel/Kernel3D.Snap.h"
#include "kernel/Kernel3D.Triangles.h"
#include "kernel/Kernel3D.Types.h"
#include "kernel/Kernel3D.UID.h"
#include "kernel/Kernel3D.Viewports.h"
