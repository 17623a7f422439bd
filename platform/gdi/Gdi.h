#pragma once

// The whole drawing layer: contexts, objects, shapes, blits, icons, text, edges, vector
// pictures and the desktop's metrics, with GDI's rules (see each header).
#include "platform/gdi/Blits.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Edges.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Icons.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Shapes.h"
#include "platform/gdi/SystemMetrics.h"
#include "platform/gdi/Text.h"
#include "platform/gdi/VectorPictures.h"
