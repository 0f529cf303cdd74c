/*
 * Runs a data set operation when its button is clicked and keeps the button's enabled state and
 * glyph in step with that set. The data link turns activation, data and editing changes into calls
 * of UpdateEnabled, which weighs the set's state against the disabling conditions and then loads
 * the matching glyph. A click runs the base class's click first, then DoAction, which confirms,
 * consults OnBeforeAction, runs the operation and reports to OnAfterAction. Event handlers may
 * destroy the button, so these paths test a TAliveGuard before touching members again. During
 * loading, the property setters leave the refresh to Loaded.
 */
#include "ui/controls/DBDizGlowButton.h"

#include "platform/canvas/Bitmap.h"

using namespace plat;

namespace {

using enum TDBBDisableControl;

// The class library's confirmation text for deleting a record.
const char* const SDeleteRecordQuestion = "Delete record?";

bool Loading(const TComponent& c)
{
    return c.ComponentState().csLoading;
}

} // namespace

TDBBDisableControls DBButtonDisableControls(TDBGlowButtonType Type, TDBBDisableControls Current)
{
    switch (Type) {
    case TDBGlowButtonType::dbFirst:
    case TDBGlowButtonType::dbPrior:
        return { drBOF, drEditing, drEmpty };
    case TDBGlowButtonType::dbNext:
    case TDBGlowButtonType::dbLast:
        return { drEOF, drEditing, drEmpty };
    case TDBGlowButtonType::dbInsert:
    case TDBGlowButtonType::dbAppend:
        return { drReadonly, drEditing };
    case TDBGlowButtonType::dbDelete:
    case TDBGlowButtonType::dbEdit:
        return { drReadonly, drEditing, drEmpty };
    case TDBGlowButtonType::dbPost:
    case TDBGlowButtonType::dbCancel:
        return { drNotEditing };
    case TDBGlowButtonType::dbRefresh:
        return { drEditing };
    case TDBGlowButtonType::dbCustom:
        break;
    }
    // Only dbCustom gets here: it has no operation of its own, so the conditions set by the
    // program stay.
    return Current;
}

void TDBGlowButtonDataLink::ActiveChanged()
{
    if (FOnActiveChanged)
        FOnActiveChanged(this);
}

void TDBGlowButtonDataLink::DataSetChanged()
{
    if (FOnDataSetChanged)
        FOnDataSetChanged(this);
}

void TDBGlowButtonDataLink::EditingChanged()
{
    if (FOnEditingChanged)
        FOnEditingChanged(this);
}

TDBDizGlowButton::TDBDizGlowButton(TComponent* AOwner)
    : TDizCustomGlowButton(AOwner)
    , FDataLink(std::make_unique<TDBGlowButtonDataLink>())
{
    // Capturing the bare pointer is sound because the button owns the link, and the destructor
    // resets it while the button's members still exist.
    auto update = [this](TObject*) { UpdateEnabled(); };
    FDataLink->FOnActiveChanged = update;
    FDataLink->FOnDataSetChanged = update;
    FDataLink->FOnEditingChanged = update;
}

TDBDizGlowButton::~TDBDizGlowButton()
{
    MarkDestroying();
    FDataLink.reset();
    // InternalImages points at the list FGlyphs owns, so it is cleared before that list is freed.
    InternalImages = nullptr;
    FGlyphs.reset();
}

void TDBDizGlowButton::SetDataSource(TDataSource* Value)
{
    // Setting the same source again must not drop the notification that tells the button when the
    // source is destroyed.
    if (TDataSource* old = FDataLink->DataSource(); old && old != Value)
        RemoveFreeNotification(old);
    FDataLink->SetDataSource(Value);
    if (Value)
        FreeNotification(Value);
    if (!Loading(*this))
        UpdateEnabled();
}

void TDBDizGlowButton::Notification(TComponent* AComponent, TOperation Operation)
{
    TDizCustomGlowButton::Notification(AComponent, Operation);
    // The link is tested for null because the destructor resets it. Letting go of a source that is
    // being removed also disables the button through UpdateEnabled when AutoDisable is on.
    if (Operation == TOperation::opRemove && FDataLink && AComponent == FDataLink->DataSource())
        SetDataSource(nullptr);
}

void TDBDizGlowButton::SetDBButtonType(TDBGlowButtonType Value)
{
    if (Value == FDBButtonType)
        return;
    // Fills in the text only when none was set, so a custom question survives. Whether it is asked
    // at all still depends on ConfirmAction.
    if (Value == TDBGlowButtonType::dbDelete && FConfirmActionString.empty())
        FConfirmActionString = SDeleteRecordQuestion;
    FDBButtonType = Value;
    if (!Loading(*this))
        LoadDBGlyph();
    // A value read from a form file after the type replaces these.
    FDisableControls = DBButtonDisableControls(Value, FDisableControls);
}

void TDBDizGlowButton::Loaded()
{
    TDizCustomGlowButton::Loaded();
    // UpdateEnabled returns before its own glyph load at design time or with AutoDisable off, so
    // the glyph is loaded here for those cases.
    if (ImageIndex() <= 0)
        LoadDBGlyph();
    UpdateEnabled();
}

void TDBDizGlowButton::Click()
{
    TAliveGuard alive(this);
    TDizCustomGlowButton::Click();
    if (alive.Alive())
        DoAction();
}

void TDBDizGlowButton::WndProc(TMessage& Message)
{
    if (Message.Msg != CM_ENABLEDCHANGED) {
        TDizCustomGlowButton::WndProc(Message);
        return;
    }
    TAliveGuard alive(this);
    TDizCustomGlowButton::WndProc(Message);
    // A change of Enabled from elsewhere is recomputed from the data set, so with AutoDisable on
    // the set's state wins. The flag keeps the SetEnabled call inside UpdateEnabled from starting
    // the update again.
    if (alive.Alive() && !FInProcUpdateEnabled && !Loading(*this) && !ComponentState().csDestroying)
        UpdateEnabled();
}

void TDBDizGlowButton::DoBeforeAction(bool& DoAction)
{
    if (!ComponentState().csDesigning && OnBeforeAction)
        OnBeforeAction(this, DoAction);
}

void TDBDizGlowButton::GetConfirmation(std::string& Question, std::vector<TMsgDlgBtn>& Buttons, int& HelpCtx)
{
    Question = ConfirmAction ? FConfirmActionString : std::string();
    Buttons = { TMsgDlgBtn::mbOK, TMsgDlgBtn::mbCancel };
    HelpCtx = 0;
    // The handler may rewrite the question and the buttons; leaving the question empty skips the
    // dialog and counts as consent.
    if (ConfirmAction && OnGetConfirm)
        OnGetConfirm(this, Question, Buttons, HelpCtx);
}

bool TDBDizGlowButton::AskConfirmation()
{
    std::string question;
    std::vector<TMsgDlgBtn> buttons;
    int helpCtx = 0;
    GetConfirmation(question, buttons, helpCtx);
    if (question.empty())
        return true;
    const int answer = MessageDlg(question, TMsgDlgType::mtConfirmation, buttons);
    // mrYes counts too, since OnGetConfirm can swap the default OK and Cancel for other buttons.
    return answer == mrOk || answer == mrYes;
}

// Needs a link with a data set; DoAction checks that the source is not inactive before calling
// this.
void TDBDizGlowButton::RunOperation()
{
    TDataSet& set = *FDataLink->DataSet();
    switch (FDBButtonType) {
    case TDBGlowButtonType::dbFirst:
        return set.First();
    case TDBGlowButtonType::dbPrior:
        return set.Prior();
    case TDBGlowButtonType::dbNext:
        return set.Next();
    case TDBGlowButtonType::dbLast:
        return set.Last();
    case TDBGlowButtonType::dbInsert:
        return set.Insert();
    case TDBGlowButtonType::dbAppend:
        return set.Append();
    case TDBGlowButtonType::dbDelete:
        return set.Delete();
    case TDBGlowButtonType::dbEdit:
        return set.Edit();
    case TDBGlowButtonType::dbPost:
        return set.Post();
    case TDBGlowButtonType::dbCancel:
        return set.Cancel();
    case TDBGlowButtonType::dbRefresh:
        return set.Refresh();
    case TDBGlowButtonType::dbCustom:
        return;
    }
}

void TDBDizGlowButton::DoAction()
{
    TAliveGuard alive(this);
    if (!AskConfirmation() || !alive.Alive())
        return;
    // Starts false for dbCustom. A handler that sets it to true gets no operation, as RunOperation
    // does nothing for that type, but OnAfterAction is then called.
    bool doAction = FDBButtonType != TDBGlowButtonType::dbCustom;
    try {
        DoBeforeAction(doAction);
        if (!alive.Alive())
            return;
        // Looked up only after OnBeforeAction, because that handler may have changed the source or
        // closed the set.
        const TDataSource* source = DataSource();
        if (doAction && source && source->State() != TDataSetState::dsInactive)
            RunOperation();
    } catch (...) {
        // Exceptions from OnBeforeAction land here as well as those of the operation. Without an
        // OnAfterAction handler they go on to the caller; with one, it can swallow them by
        // clearing showException.
        if (!alive.Alive() || !OnAfterAction)
            throw;
        bool showException = true;
        OnAfterAction(this, showException);
        if (showException)
            throw;
        return;
    }
    if (alive.Alive() && doAction && OnAfterAction) {
        bool showException = false;
        OnAfterAction(this, showException);
    }
}

void TDBDizGlowButton::UpdateEnabled()
{
    const TComponentState& cs = ComponentState();
    if (cs.csDesigning || cs.csDestroying || !AutoDisable)
        return;
    TAliveGuard alive(this);
    // Clears the flag on every way out, exceptions included, but not when a handler has destroyed
    // the button that holds it.
    struct TInProc {
        TDBDizGlowButton& Button;
        TAliveGuard& Alive;
        ~TInProc()
        {
            if (Alive.Alive())
                Button.FInProcUpdateEnabled = false;
        }
    } inProc { *this, alive };
    FInProcUpdateEnabled = true;

    const bool was = Enabled();
    // Without an active link the button is disabled and OnGetEnabled is not asked.
    bool enabled = false;
    if (FDataLink->Active()) {
        const TDataSet& set = *FDataLink->DataSet();
        TDBBDisableControls now;
        auto add = [&now](bool cond, TDBBDisableControl c) {
            if (cond)
                now = now.With(c);
        };
        add(set.Bof(), drBOF);
        add(set.Eof(), drEOF);
        add(!set.CanModify(), drReadonly);
        add(set.Bof() && set.Eof(), drEmpty);
        add(FDataLink->Editing(), drEditing);
        add(!FDataLink->Editing(), drNotEditing);
        // One shared condition is enough to disable. For dbFirst on the first of several records,
        // not editing, now holds drBOF and drNotEditing; drBOF is also in the type's set, so the
        // button is disabled. In the middle only drNotEditing remains, which dbFirst does not
        // list, so it is enabled. drEvent is no state of the set: it only lets OnGetEnabled
        // overrule the result.
        enabled = !FDisableControls.Without(drEvent).Meets(now);
        if (FDisableControls.Has(drEvent) && OnGetEnabled) {
            OnGetEnabled(this, enabled);
            if (!alive.Alive())
                return;
        }
    }
    SetEnabled(enabled);
    if (!alive.Alive())
        return;
    if (Enabled() != was && OnEnabledChanged) {
        OnEnabledChanged(this);
        if (!alive.Alive())
            return;
    }
    // Comes after SetEnabled because the glyph's resource name depends on Enabled.
    LoadDBGlyph();
}

void TDBDizGlowButton::LoadDBGlyph()
{
    // Images supplied by the program take precedence over the built-in glyph; a disabled-image
    // list does so only while the button is disabled.
    if (Loading(*this) || Images() || (!Enabled() && DisabledImages())
        || FDBButtonType == TDBGlowButtonType::dbCustom)
        return;
    if (!FGlyphs) {
        FGlyphs.reset(new TCustomImageList(nullptr));
        InternalImages = FGlyphs.get();
    }
    // The list is emptied and refilled on each call, so index 0 is the glyph for the current type
    // and state; if no glyph is found it stays empty.
    FGlyphs->Clear();
    FGlyphs->SetDrawingStyle(TDrawingStyle::dsTransparent);
    // The resource's bitmap added with fuchsia as its mask, as the process keeps it ready.
    if (const TCustomImageList* glyph = DBGlyphList(DBGlyphResourceName(FDBButtonType, Enabled())))
        FGlyphs->AddImage(*glyph, 0);
    SetImageIndex(0);
    Invalidate();
}
