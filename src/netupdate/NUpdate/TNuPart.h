#pragma once
// A part the update component owns and that acts on the component's settings and events (its friend).

class TNetUpdate;

class TNuPart {
public:
    explicit TNuPart(TNetUpdate& Update)
        : U(Update)
    {
    }
    TNuPart(const TNuPart&) = delete;
    TNuPart& operator=(const TNuPart&) = delete;

protected:
    ~TNuPart() = default;

    TNetUpdate& U;
};
