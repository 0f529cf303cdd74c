// The rows of a dock panel: laying them out across the panel, placing and sizing the toolbars
// along each row, turning a dragged toolbar's requested bounds into allowed ones (another row or
// a row of its own included), and sizing the panel after its last row. Every change made here
// bypasses the panel's constraint, so it does not come back through it.
#include "ui/ribbon/dock/DockPanel.h"
#include "ui/ribbon/dock/ToolBarDocking.h"
#include "ui/ribbon/toolbar/CustomToolBar.h"

#include "platform/classes/ScopedRestore.h"
#include "platform/classes/SysUtils.h"

#include <algorithm>

namespace {

// Least thickness of a row, measured across it, so that even an empty row takes up 26.
constexpr int MinRowHeight = 26;

bool IsHorizontalPanel(const TDizDockPanel* P)
{
    return P->Horizontal();
}

} // namespace

// ---- one row ----

TRowCollectionItem::TRowCollectionItem(TRowCollection* Collection)
    : FCollection(Collection)
{
}

TRowCollectionItem::~TRowCollectionItem() = default;

int TRowCollectionItem::Index() const
{
    return FCollection->IndexOf(this);
}

int TRowCollectionItem::IndexOf(const TDizCustomToolBar* T) const
{
    const auto it = std::find(FToolBarList.begin(), FToolBarList.end(), T);
    return it == FToolBarList.end() ? -1 : static_cast<int>(it - FToolBarList.begin());
}

bool TRowCollectionItem::Horizontal() const
{
    return IsHorizontalPanel(FCollection->GetOwner());
}

int TRowCollectionItem::Height() const
{
    int h = MinRowHeight;
    for (const TDizCustomToolBar* t : FToolBarList)
        h = std::max(h, Horizontal() ? t->Height() : t->Width());
    return h;
}

int TRowCollectionItem::RowStart() const
{
    return Horizontal() ? FRowRect.Left : FRowRect.Top;
}

int TRowCollectionItem::RowEnd() const
{
    return Horizontal() ? FRowRect.Right : FRowRect.Bottom;
}

int TRowCollectionItem::Off() const
{
    return FCollection->OffSetX();
}

int TRowCollectionItem::Start(int I) const
{
    const TDizCustomToolBar* t = ToolBar(I);
    return Horizontal() ? t->Left() : t->Top();
}

int TRowCollectionItem::Length(int I) const
{
    const TDizCustomToolBar* t = ToolBar(I);
    return Horizontal() ? t->Width() : t->Height();
}

int TRowCollectionItem::Grow(int I) const
{
    return std::max(0, ToolBar(I)->GetGrowableLength());
}

int TRowCollectionItem::Shrink(int I) const
{
    return std::max(0, ToolBar(I)->GetShrinkableLength());
}

// S and L run along the row; place and thickness across it are kept. The flag returns to its
// former value, so nested placements don't clear it early.
void TRowCollectionItem::Place(TDizCustomToolBar* T, int S, int L)
{
    plat::TScopedRestore<bool> bypass(Docking(*T).AllowBoundChange(), true);
    if (Horizontal())
        T->SetBounds(S, T->Top(), L, T->Height());
    else
        T->SetBounds(T->Left(), S, T->Width(), L);
}

// From may be negative and To past the end, and a From beyond To moves nothing; the loops below
// rely on this when they pass f + 1 and C for the last toolbar.
void TRowCollectionItem::Move(int From, int To, int D)
{
    if (D == 0)
        return;
    for (int k = std::max(0, From); k <= To && k < Count(); ++k)
        Place(ToolBar(k), Start(k) + D, Length(k));
}

// With StartShift at -D the far end stays put and the toolbar grows backwards; with 0 it grows
// forwards.
void TRowCollectionItem::Resize(int I, int D, int StartShift)
{
    Place(ToolBar(I), Start(I) + StartShift, Length(I) + D);
}

// Room between A and B beyond the required offset, negative when they overlap. An index outside
// the list stands for an edge: FreeSpace(-1, 0) measures from the row's start, FreeSpace(last, -1)
// to its end. With offset 2, A at 10 and 50 long, B at 70, it is 70 - 10 - 50 - 2 = 8.
int TRowCollectionItem::FreeSpace(int A, int B) const
{
    const bool hasA = A >= 0 && A < Count();
    const bool hasB = B >= 0 && B < Count();
    if (hasA && hasB)
        return Start(B) - Start(A) - Length(A) - Off();
    if (hasA)
        return RowEnd() - Start(A) - Length(A) - Off();
    if (hasB)
        return Start(B) - RowStart() - Off();
    return 0;
}

bool TRowCollectionItem::IsAllowed(const TDizCustomToolBar* T) const
{
    if (!FToolBarList.empty() && FToolBarList.front()->FullSize())
        return false;
    return !T->FullSize() || FToolBarList.empty();
}

void TRowCollectionItem::PinFullSize(TDizCustomToolBar* T)
{
    // Never 0 long, however narrow the panel: a toolbar of no length is no toolbar to save.
    const int len = std::max(1, RowEnd() - RowStart() - 2 * Off());
    plat::TScopedRestore<bool> bypass(Docking(*T).AllowBoundChange(), true);
    if (Horizontal()) {
        // The minimum drops to 0 first so that it never exceeds the maximum: going from 300 to
        // 200, a maximum of 200 would otherwise meet a minimum of 300.
        T->Constraints().SetMinWidth(0);
        T->Constraints().SetMaxWidth(len);
        T->Constraints().SetMinWidth(len);
    } else {
        T->Constraints().SetMinHeight(0);
        T->Constraints().SetMaxHeight(len);
        T->Constraints().SetMinHeight(len);
    }
    Place(T, RowStart() + Off(), len);
}

int TRowCollectionItem::AddToolBar(TDizCustomToolBar* T)
{
    if (IndexOf(T) >= 0 || !IsAllowed(T))
        return -1;
    FToolBarList.push_back(T);
    const int index = Count() - 1;
    if (T->FullSize()) {
        PinFullSize(T);
        Docking(*T).Refit();
    } else {
        const int start = index == 0 ? RowStart() + Off() : Start(index - 1) + Length(index - 1) + Off();
        Place(T, start, Length(index));
    }
    // Set here because UpdateRows returns at once while a layout is running, and T would then keep
    // its old row number.
    T->SetRow(Index());
    FCollection->UpdateRows();
    return index;
}

// Puts T in front of the first toolbar that starts further along: with toolbars at 2 and 80, T at
// 50 gets index 1. True means others follow it; false covers both last place and refusal.
bool TRowCollectionItem::InsertToolBar(TDizCustomToolBar* T, int)
{
    if (!T || IndexOf(T) >= 0 || T->FullSize() || !IsAllowed(T))
        return false;
    const int start = Horizontal() ? T->Left() : T->Top();
    int at = Count();
    for (int i = 0; i < Count(); ++i)
        if (Start(i) > start) {
            at = i;
            break;
        }
    FToolBarList.insert(FToolBarList.begin() + at, T);
    T->SetRow(Index());
    FCollection->UpdateRows();
    return at < Count() - 1;
}

// T keeps its old row number, which UpdateToolBarVisibility uses to bring it back later.
void TRowCollectionItem::RemoveToolBar(TDizCustomToolBar* T, bool DeleteIfEmpty)
{
    const int i = IndexOf(T);
    if (i < 0)
        return;
    FToolBarList.erase(FToolBarList.begin() + i);
    ArrangeToolBars();
    // Must stay last: it can destroy this row, after which no member may be touched.
    if (DeleteIfEmpty)
        FCollection->DeleteRowIfEmpty(this);
}

// True on an overlap or overrun, or if there is spare room that some toolbar could take. Spare
// room nobody can use counts as settled.
bool TRowCollectionItem::NeedsArrange() const
{
    if (FToolBarList.empty())
        return false;
    if (FToolBarList.front()->FullSize())
        return Length(0) != RowEnd() - RowStart() - 2 * Off() || Start(0) != RowStart() + Off();
    int total = 0;
    bool growable = false;
    for (int i = 0; i < Count(); ++i) {
        const int e = FreeSpace(i, i + 1 < Count() ? i + 1 : -1);
        if (e < 0)
            return true;
        total += e;
        growable = growable || Grow(i) > 0;
    }
    return total > 0 && growable;
}

// E is a shortage, held as a negative number and raised towards 0 by pulling C back. Gaps in front
// go first, then length, C's own before that of the toolbars ahead. With E at -30, a gap of 10 and
// 15 to lose in C, -5 passes to the toolbar before it. What can't be found stays in E.
void TRowCollectionItem::PullBack(int C, int& E)
{
    for (int f = C; f >= 0 && E < 0; --f) {
        const int g = std::min(FreeSpace(f - 1, f), -E);
        if (g > 0) {
            Move(f, C, -g);
            E += g;
        }
    }
    for (int f = C; f >= 0 && E < 0; --f) {
        const int g = std::min(Shrink(f), -E);
        if (g > 0) {
            Resize(f, -g);
            Move(f + 1, C, -g);
            E += g;
        }
    }
}

// Settles toolbar C against its next neighbour or the row's end. Stop is set for a full-size
// toolbar, which has the row to itself.
void TRowCollectionItem::FirstPass(int C, bool& Stop)
{
    TDizCustomToolBar* t = ToolBar(C);
    {
        plat::TScopedRestore<bool> bypass(Docking(*t).AllowBoundChange(), true);
        if (Horizontal() && t->Top() != FRowRect.Top)
            t->SetBounds(t->Left(), FRowRect.Top, t->Width(), t->Height());
        else if (!Horizontal() && t->Left() != FRowRect.Left)
            t->SetBounds(FRowRect.Left, t->Top(), t->Width(), t->Height());
    }
    if (t->Row() != Index())
        t->SetRow(Index());
    if (C == 0 && t->FullSize()) {
        PinFullSize(t);
        Stop = true;
        return;
    }
    int e = FreeSpace(C, C + 1 < Count() ? C + 1 : -1);
    if (e > 0) {
        // C grows first, then the toolbars ahead of it; those between the grown one and C shift
        // forward, closing the gap behind C.
        for (int f = C; f >= 0 && e >= 1; --f) {
            const int g = std::min(Grow(f), e);
            if (g > 0) {
                Resize(f, g);
                Move(f + 1, C, g);
                e -= g;
            }
        }
        // What is left goes to later toolbars without shifting anything. One may overlap its
        // successor for now; its own pass then pulls it back into the gap.
        if (Horizontal())
            for (int k = C + 1; k < Count() && e >= 1; ++k) {
                const int g = std::min(Grow(k), e);
                if (g > 0) {
                    Resize(k, g);
                    e -= g;
                }
            }
    } else if (e < 0) {
        PullBack(C, e);
    }
    // If C can still grow, gaps in front are closed by moving toolbars back and lengthening C by
    // the same amount, so its far end stays put.
    int budget = Grow(C);
    for (int g = C; g >= 0 && budget > 0; --g) {
        const int h = std::min(FreeSpace(g - 1, g), budget);
        if (h > 0) {
            Move(g, C, -h);
            Resize(C, h);
            budget -= h;
        }
    }
}

// The first pass grows and shrinks toolbars to fit. The second clears remaining overlaps front to
// back, each push forward being checked against the next toolbar, and pulls the last one back. If
// shrinking can't free enough, the last toolbar still overruns the row.
void TRowCollectionItem::ArrangeToolBars()
{
    const int n = Count();
    bool stop = false;
    for (int c = 0; c < n && !stop; ++c)
        FirstPass(c, stop);
    for (int d = 0; d < n; ++d) {
        if (d == 0 && FreeSpace(-1, 0) < 0)
            Move(0, 0, -FreeSpace(-1, 0));
        if (d == n - 1) {
            int e = FreeSpace(d, -1);
            if (e < 0)
                PullBack(d, e);
        } else if (const int e = FreeSpace(d, d + 1); e < 0) {
            Move(d + 1, d + 1, -e);
        }
    }
}

void TRowCollectionItem::DragBack(int I, int ALeft)
{
    int b = Start(I) - ALeft;
    for (int k = I; k >= 0 && b >= 1; --k) {
        const int c = std::min(FreeSpace(k - 1, k), b);
        if (c > 0) {
            Move(k, I, -c);
            b -= c;
        }
    }
    if (b > 0 && FreeSpace(Count() - 1, -1) < 1) {
        for (int k = I - 1; k >= 0 && b >= 1; --k) {
            int rooms = 0;
            for (int j = I; j < Count(); ++j)
                rooms += Grow(j);
            int f = std::min({ Shrink(k), b, rooms });
            if (f <= 0)
                continue;
            Resize(k, -f);
            Move(k + 1, I - 1, -f);
            b -= f;
            // The given-up length goes to t and the toolbars after it, each growing backwards.
            int shift = f;
            for (int j = I; j < Count() && f > 0; ++j) {
                const int g = std::min(Grow(j), f);
                Resize(j, g, -shift);
                f -= g;
                shift -= g;
            }
        }
    }
    if (b > 0 && I > 0 && !ToolBar(I)->ComponentState().csLoading && Start(I) - b <= Start(I - 1) + 5) {
        std::swap(FToolBarList[static_cast<size_t>(I)], FToolBarList[static_cast<size_t>(I - 1)]);
        ArrangeToolBars();
    }
}

void TRowCollectionItem::DragForward(int I, int ALeft)
{
    int c = ALeft - Start(I);
    for (int d = I; d < Count() && c >= 1; ++d) {
        const int e = std::min(FreeSpace(d, d + 1 < Count() ? d + 1 : -1), c);
        if (e > 0) {
            Move(I, d, e);
            c -= e;
        }
    }
    int before = 0;
    for (int k = I; k >= 0; --k)
        before += FreeSpace(k - 1, k);
    if (c <= 0 || before >= 1)
        return;
    int rooms = 0;
    for (int k = 0; k < I; ++k)
        rooms += Grow(k);
    // Moving further than the front toolbars can grow would open a hole before I.
    c = std::min(c, rooms);
    for (int k = Count() - 1; k >= I && c > 0; --k) {
        const int g = std::min(Shrink(k), c);
        if (g <= 0)
            continue;
        Resize(k, -g, g);
        Move(I, k - 1, g);
        // The toolbars in front of t take the length, nearest first, each growing forward.
        int left = g;
        for (int j = I - 1; j >= 0 && left > 0; --j) {
            const int h = std::min(Grow(j), left);
            Resize(j, h);
            Move(j + 1, I - 1, h);
            left -= h;
        }
        c -= g;
    }
}

void TRowCollectionItem::DragWiden(int I, int AWidth)
{
    int c = AWidth - Length(I);
    for (int d = I; d < Count() && c > 0; ++d) {
        const int e = std::min(FreeSpace(d, d + 1 < Count() ? d + 1 : -1), c);
        if (e > 0) {
            Move(I + 1, d, e);
            Resize(I, e);
            c -= e;
        }
    }
    for (int d = I; d >= 0 && c >= 1; --d) {
        const int e = std::min(FreeSpace(d - 1, d), c);
        if (e > 0) {
            Move(d, I - 1, -e);
            Resize(I, e, -e);
            c -= e;
        }
    }
}

// Moves the toolbars first, then overwrites AStart and ALength with where T ended up. A changed
// start takes precedence over a changed length in the same call. Throws if T isn't in this row; a
// call for the other axis leaves both values alone.
void TRowCollectionItem::ConstrainAlong(TDizCustomToolBar* T, int& AStart, int& ALength, bool HorizontalCall)
{
    const int i = IndexOf(T);
    if (i < 0)
        throw plat::Exception("Invalid ToolBar Index");
    if (HorizontalCall != Horizontal())
        return;
    if (AStart < Start(i)) {
        AStart = std::max(AStart, RowStart() + Off());
        // No neighbour has to give way to the first toolbar, so the clamped start and the asked
        // length are granted.
        if (i == 0)
            return;
        DragBack(i, AStart);
    } else if (AStart > Start(i)) {
        DragForward(i, AStart);
    } else if (ALength < Length(i)) {
        // Shortening is granted as asked, except for a lone toolbar in a horizontal row, which
        // gets the length the layout gives it.
        if (Count() == 1 && Horizontal()) {
            ArrangeToolBars();
            ALength = Length(IndexOf(T));
        }
        return;
    } else if (ALength > Length(i)) {
        DragWiden(i, ALength);
    }
    // DragBack may have swapped T with its neighbour, so its index is looked up again.
    const int now = IndexOf(T);
    AStart = Start(now);
    ALength = Length(now);
}

void TRowCollectionItem::SetToolBarLeftAndWidth(TDizCustomToolBar* T, int& ALeft, int& AWidth)
{
    ConstrainAlong(T, ALeft, AWidth, true);
}

void TRowCollectionItem::SetToolBarTopAndHeight(TDizCustomToolBar* T, int& ATop, int& AHeight)
{
    ConstrainAlong(T, ATop, AHeight, false);
}

// ---- the rows ----

TRowCollection::TRowCollection(TDizDockPanel* AOwner)
    : FOwner(AOwner)
{
}

TRowCollection::~TRowCollection()
{
    Clear();
}

TRowCollectionItem* TRowCollection::Add()
{
    return Insert(Count());
}

// Any Index is accepted, as it is clamped. The new layout also corrects the row numbers of
// toolbars behind the new row, through FirstPass.
TRowCollectionItem* TRowCollection::Insert(int Index)
{
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, std::make_unique<TRowCollectionItem>(this));
    TRowCollectionItem* row = FItems[static_cast<size_t>(Index)].get();
    UpdateRows();
    return row;
}

void TRowCollection::Delete(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    // The row lives until this function returns, so the handler runs while the emptied slot is
    // still in the list. Toolbars in later rows aren't renumbered here; DeleteRowIfEmpty does
    // that.
    auto row = std::move(FItems[static_cast<size_t>(Index)]);
    if (OnDeleteItem)
        OnDeleteItem(nullptr, Index);
    FItems.erase(FItems.begin() + Index);
}

void TRowCollection::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
}

int TRowCollection::IndexOf(const TRowCollectionItem* Row) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<size_t>(i)].get() == Row)
            return i;
    return -1;
}

bool TRowCollection::RowsFrozen() const
{
    return FOwner->Frozen();
}

int TRowCollection::IsToolBarAlreadyAdded(const TDizCustomToolBar* T) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i)->IndexOf(T) >= 0)
            return i;
    return -1;
}

void TRowCollection::MoveToolBarToRow(TDizCustomToolBar* T, int ARowIndex)
{
    if (ARowIndex < 0 || ARowIndex >= Count())
        throw plat::Exception("Invalid Row Index");
    if (!T || ARowIndex == T->Row() || !GetItem(ARowIndex)->IsAllowed(T))
        return;
    TRowCollectionItem* target = GetItem(ARowIndex);
    TRowCollectionItem* old = T->Row() >= 0 && T->Row() < Count() ? GetItem(T->Row()) : nullptr;
    // The old row stays until T is placed, even if empty, and deleting it then renumbers T too:
    // alone in row 0 and moved to row 1, T gets number 1 and then 0.
    if (old)
        old->RemoveToolBar(T, false);
    target->AddToolBar(T);
    if (old)
        DeleteRowIfEmpty(old);
}

// A frozen panel keeps its empty rows. Otherwise Row may be destroyed here and must not be used
// afterwards.
void TRowCollection::DeleteRowIfEmpty(TRowCollectionItem* Row)
{
    if (!Row || Row->Count() > 0 || RowsFrozen())
        return;
    const int index = IndexOf(Row);
    if (index < 0)
        return;
    Delete(index);
    // Rows after the deleted one move up an index.
    for (int i = index; i < Count(); ++i)
        for (int k = 0; k < GetItem(i)->Count(); ++k)
            GetItem(i)->ToolBar(k)->SetRow(i);
    UpdateRows();
}

// Stacks the rows from the panel's edge, then sizes the panel. With FOffSetY at 2 and rows 26
// thick, the first spans 2 to 30 and the second 30 to 58.
void TRowCollection::UpdateRows()
{
    // Changing bounds below may lead back here; such a call is dropped, and the running one
    // finishes the layout.
    if (FUpdating)
        return;
    plat::TScopedRestore<bool> busy(FUpdating, true);
    const bool horizontal = FOwner->Horizontal();
    const int off = FOwner->OffSetX();
    int p = FOffSetY;
    for (int i = 0; i < Count(); ++i) {
        TRowCollectionItem* row = GetItem(i);
        const int h = row->Height();
        if (horizontal)
            row->SetRowRect(plat::Rect(off, p, FOwner->Width() - off, p + h + FOffSetY));
        else
            row->SetRowRect(plat::Rect(p, off, p + h + FOffSetY, FOwner->Height() - off));
        row->ArrangeToolBars();
        p += row->Height() + FOffSetY;
    }
    UpdateDockSize();
}

void TRowCollection::UpdateDockSize()
{
    if (RowsFrozen())
        return;
    const bool horizontal = FOwner->Horizontal();
    const bool design = FOwner->Designing() && !FOwner->UseRunTimeHeight();
    int e = 0;
    if (Count() == 0) {
        e = design ? 2 * (horizontal ? FOwner->OffSetY() : FOwner->OffSetX()) + (horizontal ? 13 : 15)
                   : FOwner->MinimumSize();
    } else {
        const plat::TRect& last = GetItem(Count() - 1)->RowRect();
        e = horizontal ? last.Bottom + FOwner->OffSetY() : last.Right + FOwner->OffSetX();
        if (design)
            e += 13;
    }
    TDizDockPanel* p = FOwner;
    switch (p->DockAlign()) {
    case TDockAlign::daTop:
        p->SetBounds(p->Left(), p->Top(), p->Width(), e);
        break;
    case TDockAlign::daLeft:
        p->SetBounds(p->Left(), p->Top(), e, p->Height());
        break;
    case TDockAlign::daBottom:
        // A bottom panel that gets thicker moves its top up by the difference: from top 500 and
        // height 30 to height 58, the top becomes 472 and the bottom stays at 530.
        if (p->Height() < e)
            p->SetBounds(p->Left(), p->Top() - (e - p->Height()), p->Width(), e);
        else
            p->SetBounds(p->Left(), p->Top(), p->Width(), e);
        break;
    case TDockAlign::daRight:
        if (p->Width() < e)
            p->SetBounds(p->Left() - (e - p->Width()), p->Top(), e, p->Height());
        else
            p->SetBounds(p->Left(), p->Top(), e, p->Height());
        break;
    }
}

void TRowCollection::ArrangeRows()
{
    const bool horizontal = FOwner->Horizontal();
    for (int i = 0; i < Count(); ++i) {
        TRowCollectionItem* row = GetItem(i);
        row->ArrangeToolBars();
        const plat::TRect& rect = row->RowRect();
        int start = (horizontal ? rect.Left : rect.Top) + OffSetX();
        for (int k = 0; k < row->Count(); ++k) {
            TDizCustomToolBar* t = row->ToolBar(k);
            if (!t->Visible())
                continue;
            if (horizontal)
                t->SetLeft(start);
            else
                t->SetTop(start);
            // The next start comes from where the toolbar now is, not from the value asked for.
            start = (horizontal ? t->Left() + t->Width() : t->Top() + t->Height()) + OffSetX();
        }
    }
}

// The index is read first because removing T can destroy its old row. If other toolbars remain
// there, that row ends up behind the new one.
void TRowCollection::PutToolBarOnOwnRow(TDizCustomToolBar* T)
{
    const int index = T->Row();
    if (index < 0 || index >= Count())
        return;
    TRowCollectionItem* old = GetItem(index);
    old->RemoveToolBar(T, true);
    TRowCollectionItem* row = Insert(std::min(index, Count()));
    row->AddToolBar(T);
    row->ArrangeToolBars();
}

// A hidden toolbar leaves its row. A shown one goes back to its remembered row if that exists and
// admits it, else to the last row when the height is locked, else to a new one.
void TRowCollection::UpdateToolBarVisibility(TDizCustomToolBar* T)
{
    const int index = T->Row();
    const bool valid = index >= 0 && index < Count();
    if (!T->Visible()) {
        if (valid)
            GetItem(index)->RemoveToolBar(T, true);
        return;
    }
    if (IsToolBarAlreadyAdded(T) >= 0)
        return;
    const bool remembered = valid && GetItem(index)->IsAllowed(T) && !T->ComponentState().csDesigning;
    if (remembered) {
        GetItem(index)->InsertToolBar(T, 0);
        return;
    }
    if (FOwner->LockHeight()) {
        if (Count() == 0)
            Add()->AddToolBar(T);
        else
            GetItem(Count() - 1)->AddToolBar(T);
        return;
    }
    Add()->AddToolBar(T);
}

// Index counts the rows with the old one still present, so an emptied row is deleted last. With T
// alone in row 2 and Index 0, the new row pushes the old one to 3 before it goes.
void TRowCollection::MoveToNewRow(TDizCustomToolBar* T, int Index)
{
    TRowCollectionItem* old = GetItem(T->Row());
    old->RemoveToolBar(T, false);
    const bool oldEmpty = old->Count() == 0;
    TRowCollectionItem* row = Insert(Index);
    row->AddToolBar(T);
    if (oldEmpty)
        DeleteRowIfEmpty(old);
}

// Picks a row from the position asked for across the rows, then answers with the one T really has.
// If T shares a row that starts at 30, 25 to 27 gives it a new row in front and 33 to 35 one
// behind; further away an existing row is sought. Smaller moves change nothing.
void TRowCollection::ChooseRow(TDizCustomToolBar* T, int& ACross, int& AThickness, bool HorizontalRows)
{
    const int r = T->Row();
    if (r < 0 || r >= Count() || HorizontalRows != FOwner->Horizontal())
        return;
    TRowCollectionItem* own = GetItem(r);
    const int top = HorizontalRows ? own->RowRect().Top : own->RowRect().Left;
    const bool newRows = !RowsFrozen();
    const auto rowTop
        = [&](int i) { return HorizontalRows ? GetItem(i)->RowRect().Top : GetItem(i)->RowRect().Left; };
    const auto rowBottom
        = [&](int i) { return HorizontalRows ? GetItem(i)->RowRect().Bottom : GetItem(i)->RowRect().Right; };
    if (ACross >= top - 5 && ACross <= top - 3 && own->Count() >= 2) {
        if (newRows)
            MoveToNewRow(T, r);
    } else if (ACross < top - 6 && r > 0) {
        // Going up, the row containing the position is taken; if it refuses T, a new row is made
        // in front of it, unless rows are frozen.
        for (int i = 0; i < Count(); ++i) {
            if (i == r || !(rowTop(i) <= ACross && ACross < rowBottom(i)))
                continue;
            if (GetItem(i)->IsAllowed(T))
                MoveToolBarToRow(T, i);
            else if (newRows)
                MoveToNewRow(T, i);
            break;
        }
    } else if (ACross >= top + 3 && ACross <= top + 5 && own->Count() >= 2) {
        if (newRows)
            MoveToNewRow(T, r + 1);
    } else if (ACross > top + 5 && r < Count() - 1) {
        // Going down, the first later row ending beyond the position is taken; on refusal the new
        // row goes behind it.
        for (int i = r + 1; i < Count(); ++i) {
            if (!(ACross < rowBottom(i)))
                continue;
            if (GetItem(i)->IsAllowed(T))
                MoveToolBarToRow(T, i);
            else if (newRows)
                MoveToNewRow(T, i + 1);
            break;
        }
    } else if (ACross > top + 5 && HorizontalRows && T->ComponentState().csDesigning && own->Count() > 1) {
        MoveToNewRow(T, Count());
    }
    ACross = HorizontalRows ? T->Top() : T->Left();
    const int thickness = HorizontalRows ? T->Height() : T->Width();
    if (AThickness != thickness) {
        {
            plat::TScopedRestore<bool> bypass(Docking(*T).AllowBoundChange(), true);
            if (HorizontalRows)
                T->SetBounds(T->Left(), T->Top(), T->Width(), AThickness);
            else
                T->SetBounds(T->Left(), T->Top(), AThickness, T->Height());
        }
        UpdateRows();
    }
}

// The collection settles the axis across the rows, each row the one along them: top and height
// here, left and width there, in a horizontal panel.
void TRowCollection::SetToolBarTopAndHeight(TDizCustomToolBar* T, int& ATop, int& AHeight)
{
    ChooseRow(T, ATop, AHeight, true);
}

void TRowCollection::SetToolBarLeftAndWidth(TDizCustomToolBar* T, int& ALeft, int& AWidth)
{
    ChooseRow(T, ALeft, AWidth, false);
}
