#pragma once
// The GDI+ wrapper unit: one object per GDI+ object, each method one call of the drawing
// interface, the last failure kept in the object and nothing raised. Callers make and free their
// objects within one paint.

#include "ui/foundation/GPBrush.h"
#include "ui/foundation/GPColor.h"
#include "ui/foundation/GPFont.h"
#include "ui/foundation/GPGraphics.h"
#include "ui/foundation/GPGraphicsPath.h"
#include "ui/foundation/GPImage.h"
#include "ui/foundation/GPImageAttributes.h"
#include "ui/foundation/GPMatrix.h"
#include "ui/foundation/GPPen.h"
#include "ui/foundation/GPStringFormat.h"
#include "ui/foundation/GdiplusBase.h"
