#pragma once
// The Down rule of the buttons that may be check buttons or members of a group (the glass, glow
// and toolbar buttons): a push button outside a group never stays down; a check button follows
// Value; a grouped button goes down exclusively, telling the rest of its group, and comes up only
// where the group allows all up (otherwise another button of the group releases it).

struct TDownRule {
    bool Push = false; // a plain push button
    bool Check = false; // a check button
    int GroupIndex = 0; // 0: in no group
    bool AllowAllUp = false;
    bool RepaintNow = false; // a changed check button or a released one repaints at once, else later
};

// TState has absUp, absDown and absExclusive; TButton has Invalidate and Repaint; NotifyGroup tells
// the other buttons of the group that this one went down.
template <typename TState, typename TButton, typename TNotify>
void SetGroupedDown(
    TButton& Button, bool Value, const TDownRule& Rule, bool& Down, TState& State, TNotify&& NotifyGroup)
{
    auto redraw = [&] {
        if (Rule.RepaintNow)
            Button.Repaint();
        else
            Button.Invalidate();
    };
    if (Rule.GroupIndex == 0 && Rule.Push)
        Value = false;
    if (Rule.Check) {
        Down = Value;
        State = Value ? TState::absDown : TState::absUp;
        redraw();
        return;
    }
    if (Value == Down || (Down && !Rule.AllowAllUp))
        return;
    Down = Value;
    if (Value) {
        if (State == TState::absUp)
            Button.Invalidate();
        State = TState::absExclusive;
        NotifyGroup();
    } else {
        State = TState::absUp;
        redraw();
    }
}
