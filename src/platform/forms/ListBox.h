#pragma once
// The class library's list box: rows of text, each with an object value, of one fixed height;
// an owner-drawn box paints each row through OnDrawItem on its Canvas.

#include "platform/canvas/Canvas.h"
#include "platform/forms/Control.h"
#include "platform/forms/OwnerDraw.h"

#include <memory>
#include <string>

namespace plat {

class FixedItemDelegate;

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed };

// OnClick fires when the user changes the selection (not when code does).
class TListBox : public TControl {
public:
    explicit TListBox(TComponent* AOwner);
    ~TListBox() override;

    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle value);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int value);

    // Answers the new row's index.
    int AddItem(const std::string& Text, TObject* Object = nullptr);
    void InsertItem(int Index, const std::string& Text, TObject* Object = nullptr);
    void DeleteItem(int Index);
    // The row with its object goes to NewIndex; the selection stays where it was.
    void MoveItem(int CurIndex, int NewIndex);
    void Clear();
    int Count() const;
    std::string Items(int Index) const;
    void SetItems(int Index, const std::string& Text);
    TObject* Objects(int Index) const;
    void SetObjects(int Index, TObject* Object);
    int ItemIndex() const;
    void SetItemIndex(int Index);
    // The row under a client point: -1 where there is none when Existing, else Count().
    int ItemAtPos(TPoint Pos, bool Existing) const;
    TRect ItemRect(int Index) const;

    // Draws while OnDrawItem runs.
    TCanvas* Canvas() { return &FCanvas; }
    TDrawItemEvent OnDrawItem;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;

private:
    friend class ListBoxWidget;
    TListBoxStyle FStyle = TListBoxStyle::lbStandard;
    int FItemHeight = 16;
    TCanvas FCanvas;
    FixedItemDelegate* FDelegate;
    bool FFromCode = false;
};

} // namespace plat
