#pragma once
// What the pager hands to the ribbon form it sits on when its colour tones change, without
// knowing the form: the ribbon form (form/ZuzAdirAdoForm.h) implements it.

#include "ui/foundation/DizStyleIF.h"

#include "platform/canvas/Colors.h"

class IPagerFormTones {
public:
    virtual ~IPagerFormTones() = default;
    // A scheme waits for the end of the form's loading.
    virtual bool TonesPending() const = 0;
    // The form is applying a scheme itself (and hands it down to the pager).
    virtual bool TonesBeingSet() const = 0;
    // The pager's flat tones: the form's tones frame with two-pixel side lines.
    virtual void TakePagerTones(const TColorTones& Tones) = 0;
    // The Office looks' tones: a thin frame in Border, two-pixel side lines, the Office frame.
    virtual void TakePagerOfficeTones(const TColorTones& Tones, plat::TColor Border) = 0;
    // The pager left its flat look: the frame from before the tones.
    virtual void LeaveTonesMode() = 0;
};
