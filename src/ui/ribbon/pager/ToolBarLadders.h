#pragma once
// What a page's fitting remembers of its toolbars between runs. A toolbar on a page steps down from
// its largest buttons always the same way, whichever toolbar the page shrinks next: its ladder
// records, rung by rung, the toolbar's width, what the next step frees and its controls' states
// and places. The page fits on the ladders' numbers and puts each toolbar on its rung once at the
// end. A ladder holds while the toolbar's measure inputs do (its controls, their size inputs, its
// height and the scale); the probes of one resize are remembered beside it.
//
// Source: ToolBarLadders.cpp.

#include "ui/controls/DizGlowButton.h"

#include "platform/canvas/Types.h"

#include <map>
#include <vector>

class TDizCustomToolBar;

// How many times, in this process, a toolbar did not come out on the rung its ladder recorded (the
// page then fitted it step by step): for tests, which expect none.
unsigned long long ToolBarLadderMisses();

// What the next shrink step of a toolbar would free and the state it reaches, remembered within
// one resize of the page per toolbar until that toolbar changes. A toolbar found at another size
// than when probed changed some other way and is probed again.
class TToolBarProbeCache {
public:
    int Probe(TDizCustomToolBar* Bar, bool ShrinkStep, TButtonSizeState& State);
    // Takes the step on the toolbar; answers what it freed or needed.
    int Apply(TDizCustomToolBar* Bar, bool ShrinkStep);
    void Forget(TDizCustomToolBar* Bar);

private:
    struct TProbe {
        int Width = 0;
        TButtonSizeState State = TButtonSizeState::bsGlyph;
        int BarWidth = 0, BarHeight = 0;
    };
    std::map<TDizCustomToolBar*, TProbe> FShrink, FGrow;
};

// One rung: the toolbar after so many shrink steps from its largest buttons.
struct TLadderRung {
    int BarWidth = 0;
    int Probe = 0; // what the next step would free, as a probe measures it; 0 on the last rung
    TButtonSizeState ProbeState = TButtonSizeState::bsGlyph;
    int Freed = 0; // what taking that step freed
    std::vector<TButtonSizeState> States; // per control of the toolbar, in its order
    std::vector<plat::TRect> Places;
};

class TToolBarLadders {
public:
    // What a ladder was built on: a change of any of it makes a new ladder.
    struct TKey {
        float Scale = 0;
        int Height = 0, CaptionHeight = 0;
        bool Steps = false; // auto positioned and auto sized
        struct TControl {
            const void* Control = nullptr;
            const TDizCustomGlowButton* Glow = nullptr; // the control, when a glow button
            bool Visible = false;
            unsigned long long Inputs = 0; // a glow button's size inputs
            int Width = 0, Height = 0; // another control's size
        };
        std::vector<TControl> Controls;
        // Whether Bar's inputs are still these, without casting its controls again.
        bool Holds(const TDizCustomToolBar& Bar) const;
    };
    struct TLadder {
        TKey Key;
        std::vector<TLadderRung> Rungs;
        int At = -1; // the rung the toolbar was last found on or put on
    };

    // Bar's ladder while its inputs are those it was built on, else nullptr.
    TLadder* Valid(TDizCustomToolBar& Bar);
    // Steps Bar from its largest buttons down to its smallest, recording each rung; leaves it on
    // the last rung. nullptr when its steps do not end.
    TLadder* Build(TDizCustomToolBar& Bar);
    // The rung Bar stands on, -1 when on none (its buttons came to their states another way).
    static int Where(TDizCustomToolBar& Bar, TLadder& Ladder);
    // Puts Bar on rung K; false when its controls did not come out as recorded.
    static bool Put(TDizCustomToolBar& Bar, TLadder& Ladder, int K);
    // Drops the ladders of toolbars no longer listed.
    void KeepOnly(const std::vector<const TDizCustomToolBar*>& Bars);
    void Clear() { FLadders.clear(); }
    // The probes of the current resize, while one runs.
    TToolBarProbeCache* Probes = nullptr;

private:
    std::map<const TDizCustomToolBar*, TLadder> FLadders;
};
