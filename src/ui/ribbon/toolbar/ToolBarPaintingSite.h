#pragma once
// What the toolbar's painting (TToolBarParts) needs of the toolbar beyond its public API.

class IToolBarPaintingSite {
public:
    // The width of the drag grip along the toolbar's length.
    virtual int DragGripWidth() const = 0;

protected:
    ~IToolBarPaintingSite() = default;
};
