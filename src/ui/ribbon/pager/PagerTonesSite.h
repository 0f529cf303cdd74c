#pragma once
// What the pager's colour tones (TPagerToneSteps, PagerTones.h) need of the pager beyond its public
// API; the pager implements it.

class IPagerTonesSite {
public:
    virtual ~IPagerTonesSite() = default;
    // Every size-dependent layout runs again, as a resize runs it, and the pager repaints: a look
    // lays out the same whatever look came before.
    virtual void RelayoutForTones() = 0;

protected:
    IPagerTonesSite() = default;
    IPagerTonesSite(const IPagerTonesSite&) = default;
    IPagerTonesSite& operator=(const IPagerTonesSite&) = default;
};
