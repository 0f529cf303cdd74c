/*
 * Keeps a cursor over records whose storage a subclass supplies, and passes news of each change
 * from the set to its sources and on to their links. Moves and inserts first post a pending edit,
 * then adjust storage, cursor and flags, and announce the result last, so handlers see a finished
 * state. An insert puts an empty record into storage at once, and FInsertedAt remembers it until
 * it is posted or withdrawn. The lists of sources and links hold plain pointers that are removed
 * on destruction or relinking, and broadcasts run over a copy because handlers may change those
 * lists.
 */
#include "platform/forms/DB.h"

#include <algorithm>

namespace plat {

namespace {

template <class T> bool Contains(const std::vector<T*>& List, const T* Item)
{
    return std::find(List.begin(), List.end(), Item) != List.end();
}

template <class T> void Remove(std::vector<T*>& List, const T* Item)
{
    List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

bool EditMode(TDataSetState State)
{
    return State == TDataSetState::dsEdit || State == TDataSetState::dsInsert;
}

} // namespace

TDataSet::TDataSet(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TDataSet::~TDataSet()
{
    MarkDestroying();
    // Set directly, since SetState would broadcast while the sources still point at a set being
    // destroyed.
    FState = TDataSetState::dsInactive;
    // The sources forget the set before their links hear that it is gone.
    const auto sources = FSources;
    FSources.clear();
    for (TDataSource* source : sources) {
        source->FDataSet = nullptr;
        source->NotifyLinks(TDataEvent::deUpdateState);
    }
}

void TDataSet::SetActive(bool Value)
{
    if (Value == Active())
        return;
    if (Value) {
        FCursor = 0;
        FBof = true;
        FEof = IsEmpty();
        SetState(TDataSetState::dsBrowse);
        return;
    }
    // Closing discards a pending edit instead of posting it. An unposted insert also takes its
    // empty record back out, which depends on FState still being dsInsert here.
    if (EditMode(FState)) {
        InternalCancel(FCursor);
        if (FState == TDataSetState::dsInsert)
            InternalDelete(FInsertedAt);
    }
    FInsertedAt = -1;
    FBof = FEof = true;
    SetState(TDataSetState::dsInactive);
}

void TDataSet::CheckActive() const
{
    if (!Active())
        throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckModify() const
{
    if (!CanModify())
        throw EDatabaseError("Cannot modify a read-only dataset");
}

// If the post is refused, the exception leaves before the caller has touched the cursor, so a
// failed move changes nothing.
void TDataSet::CheckBrowseMode()
{
    CheckActive();
    if (EditMode(FState))
        Post();
}

void TDataSet::SetState(TDataSetState Value)
{
    if (FState == Value)
        return;
    FState = Value;
    Notify(TDataEvent::deUpdateState);
}

void TDataSet::Changed()
{
    Notify(TDataEvent::deDataSetChange);
}

// A handler may destroy the set or detach a source during the loop. The token is therefore tested
// before FSources is read, and sources that have left since the copy are skipped.
void TDataSet::Notify(TDataEvent Event)
{
    const TAliveToken alive = AliveToken();
    const auto sources = FSources;
    for (TDataSource* source : sources) {
        if (!alive)
            return;
        if (Contains(FSources, source))
            source->NotifyLinks(Event);
    }
}

void TDataSet::First()
{
    CheckBrowseMode();
    FCursor = 0;
    FBof = true;
    FEof = IsEmpty();
    Changed();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    FCursor = std::max(RecordCount() - 1, 0);
    FEof = true;
    FBof = IsEmpty();
    Changed();
}

// FEof is set by trying to pass the last record, not by reaching it. With 3 records, two calls go
// from 0 to 2 with FEof false, and the third leaves the cursor at 2 and sets it.
void TDataSet::Next()
{
    CheckBrowseMode();
    if (IsEmpty())
        return;
    if (FCursor + 1 < RecordCount()) {
        ++FCursor;
        FEof = false;
    } else {
        FEof = true;
    }
    FBof = false;
    Changed();
}

void TDataSet::Prior()
{
    CheckBrowseMode();
    if (IsEmpty())
        return;
    if (FCursor > 0) {
        --FCursor;
        FBof = false;
    } else {
        FBof = true;
    }
    FEof = false;
    Changed();
}

void TDataSet::Insert()
{
    CheckBrowseMode();
    CheckModify();
    // The new record takes the current one's place and pushes it up: with the cursor at 1, the old
    // record 1 becomes record 2.
    const int at = IsEmpty() ? 0 : FCursor;
    InternalInsert(at);
    FInsertedAt = FCursor = at;
    FBof = FEof = false;
    SetState(TDataSetState::dsInsert);
    Changed();
}

void TDataSet::Append()
{
    CheckBrowseMode();
    CheckModify();
    // Counted after CheckBrowseMode, whose post may run code that alters the records.
    const int at = RecordCount();
    InternalInsert(at);
    FInsertedAt = FCursor = at;
    FBof = FEof = false;
    SetState(TDataSetState::dsInsert);
    Changed();
}

// A second call while editing returns early, because loading the buffer again would lose what was
// typed. An empty set has no record to load, so it starts an insert.
void TDataSet::Edit()
{
    CheckActive();
    if (EditMode(FState))
        return;
    CheckModify();
    if (IsEmpty()) {
        Insert();
        return;
    }
    InternalEdit(FCursor);
    SetState(TDataSetState::dsEdit);
}

void TDataSet::Post()
{
    CheckActive();
    if (!EditMode(FState))
        return;
    InternalPost(FCursor); // may refuse; the set stays in its edit state
    FInsertedAt = -1;
    SetState(TDataSetState::dsBrowse);
    Changed();
}

void TDataSet::Cancel()
{
    CheckActive();
    if (!EditMode(FState))
        return;
    InternalCancel(FCursor);
    if (FState == TDataSetState::dsInsert) {
        InternalDelete(FInsertedAt);
        // Cancelling an append to 3 records removes index 3 and brings the cursor back to 2. The
        // inner max keeps the upper bound at 0 when nothing is left.
        FCursor = std::clamp(FCursor, 0, std::max(RecordCount() - 1, 0));
        FBof = FEof = IsEmpty();
    }
    FInsertedAt = -1;
    SetState(TDataSetState::dsBrowse);
    Changed();
}

void TDataSet::Delete()
{
    CheckActive();
    // The current record exists only because of the unposted insert, so cancelling is the whole
    // deletion.
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (IsEmpty())
        throw EDatabaseError("Cannot perform this operation on an empty dataset");
    CheckModify();
    if (FState == TDataSetState::dsEdit)
        InternalCancel(FCursor);
    InternalDelete(FCursor);
    // The cursor now names the record that followed the deleted one, or the new last record if
    // there was none.
    FCursor = std::clamp(FCursor, 0, std::max(RecordCount() - 1, 0));
    FBof = FEof = IsEmpty();
    SetState(TDataSetState::dsBrowse);
    Changed();
}

void TDataSet::Refresh()
{
    CheckBrowseMode();
    InternalRefresh();
    Changed();
}

TDataSource::TDataSource(TComponent* AOwner)
    : TComponent(AOwner)
{
}

TDataSource::~TDataSource()
{
    MarkDestroying();
    if (FDataSet)
        Remove(FDataSet->FSources, this);
    FDataSet = nullptr;
    const auto links = FLinks;
    FLinks.clear();
    for (TDataLink* link : links) {
        link->FDataSource = nullptr;
        link->UpdateState();
    }
}

// Links are told last, once the registrations have moved, so they read their state from the new
// set.
void TDataSource::SetDataSet(TDataSet* Value)
{
    if (Value == FDataSet)
        return;
    if (FDataSet) {
        Remove(FDataSet->FSources, this);
        RemoveFreeNotification(FDataSet);
    }
    FDataSet = Value;
    if (FDataSet) {
        FDataSet->FSources.push_back(this);
        FreeNotification(FDataSet);
    }
    NotifyLinks(TDataSet::TDataEvent::deUpdateState);
}

void TDataSource::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FDataSet)
        SetDataSet(nullptr);
}

// UpdateState runs first so that Active() is current when it decides about DataSetChanged.
// Membership is tested again in between because the first callback may have detached the link.
void TDataSource::NotifyLinks(TDataSet::TDataEvent Event)
{
    const TAliveToken alive = AliveToken();
    const auto links = FLinks;
    for (TDataLink* link : links) {
        if (!alive)
            return;
        if (!Contains(FLinks, link))
            continue;
        link->UpdateState();
        if (Event == TDataSet::TDataEvent::deDataSetChange && Contains(FLinks, link) && link->Active())
            link->DataSetChanged();
    }
}

// Only unregisters: overrides in a derived class can no longer be reached from here.
TDataLink::~TDataLink()
{
    if (FDataSource)
        Remove(FDataSource->FLinks, this);
}

void TDataLink::SetDataSource(TDataSource* Value)
{
    if (Value == FDataSource)
        return;
    if (FDataSource)
        Remove(FDataSource->FLinks, this);
    FDataSource = Value;
    if (FDataSource)
        FDataSource->FLinks.push_back(this);
    UpdateState();
}

// Compares the set's state with the stored flags, so repeated calls without a change stay silent.
// On closing, FEditing is cleared beforehand, and ActiveChanged alone reports the end of an edit.
void TDataLink::UpdateState()
{
    const TDataSet* set = DataSet();
    const bool active = set && set->Active();
    const bool editing = active && EditMode(set->State());
    if (active != FActive) {
        FActive = active;
        if (!active)
            FEditing = false;
        ActiveChanged();
    }
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

TMemDataSet::TMemDataSet(TComponent* AOwner, std::vector<std::string> Rows)
    : TDataSet(AOwner)
    , FRows(std::move(Rows))
{
}

// Closing first drops a pending edit of the old rows, and the next opening puts the cursor back at
// 0.
void TMemDataSet::SetRows(std::vector<std::string> Rows)
{
    Close();
    FRows = std::move(Rows);
}

std::string TMemDataSet::Value() const
{
    if (EditMode(State()))
        return FBuffer;
    const int at = RecNo();
    return at < 0 ? std::string() : FRows[static_cast<size_t>(at)];
}

void TMemDataSet::SetValue(const std::string& Text)
{
    if (!EditMode(State()))
        throw EDatabaseError("Dataset not in edit or insert mode");
    FBuffer = Text;
}

void TMemDataSet::InternalInsert(int Index)
{
    FRows.insert(FRows.begin() + Index, std::string());
    FBuffer.clear();
}

void TMemDataSet::InternalDelete(int Index)
{
    FRows.erase(FRows.begin() + Index);
}

void TMemDataSet::InternalEdit(int Index)
{
    FBuffer = FRows[static_cast<size_t>(Index)];
}

// The hook runs while the set is still editing, so it may call SetValue and the row receives the
// altered text. If it throws, the row and PostCount stay as they were.
void TMemDataSet::InternalPost(int Index)
{
    if (BeforePost)
        BeforePost(*this);
    FRows[static_cast<size_t>(Index)] = FBuffer;
    ++PostCount;
}

void TMemDataSet::InternalCancel(int)
{
    FBuffer.clear();
}

} // namespace plat
