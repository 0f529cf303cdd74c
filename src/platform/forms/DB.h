#pragma once
// The class library's data-access trio: a data set (a cursor over records with browse, edit and
// insert states), a data source that hands it to controls, and data links through which controls
// hear that the set opened or closed, moved or changed, or began or ended editing. TMemDataSet is
// a small set of text rows kept in memory.

#include "platform/classes/Component.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

class TDataSource;
class TDataLink;

class EDatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

class TDataSet : public TComponent {
public:
    explicit TDataSet(TComponent* AOwner);
    ~TDataSet() override;

    bool Active() const { return FState != TDataSetState::dsInactive; }
    void SetActive(bool Value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }
    bool Bof() const { return FBof; }
    bool Eof() const { return FEof; }
    bool IsEmpty() const { return RecordCount() == 0; }
    virtual bool CanModify() const { return true; }
    virtual int RecordCount() const = 0;
    // The current record, 0-based; -1 when closed or empty.
    int RecNo() const { return Active() && !IsEmpty() ? FCursor : -1; }

    void First();
    void Prior();
    void Next();
    void Last();
    void Insert();
    void Append();
    void Delete();
    void Edit();
    void Post();
    void Cancel();
    void Refresh();
    // Posts a pending edit or insert; a closed set raises.
    void CheckBrowseMode();

protected:
    // Storage of the records: an empty record is added at Index (Insert, Append), one removed.
    virtual void InternalInsert(int Index) = 0;
    virtual void InternalDelete(int Index) = 0;
    // Fills the edit buffer from record Index.
    virtual void InternalEdit(int Index) = 0;
    // Makes the edit buffer the current record's; may raise to refuse.
    virtual void InternalPost(int Index) = 0;
    // Drops the edit buffer.
    virtual void InternalCancel(int Index) = 0;
    virtual void InternalRefresh() { }
    int Cursor() const { return FCursor; }

private:
    friend class TDataSource;
    enum class TDataEvent { deUpdateState, deDataSetChange };
    void CheckActive() const;
    void CheckModify() const;
    void SetState(TDataSetState Value);
    void Changed();
    void Notify(TDataEvent Event);

    TDataSetState FState = TDataSetState::dsInactive;
    bool FBof = true;
    bool FEof = true;
    int FCursor = 0;
    int FInsertedAt = -1; // the record an insert added, until posted or cancelled
    std::vector<TDataSource*> FSources;
};

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    TDataSetState State() const { return FDataSet ? FDataSet->State() : TDataSetState::dsInactive; }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;
    void NotifyLinks(TDataSet::TDataEvent Event);

    TDataSet* FDataSet = nullptr;
    std::vector<TDataLink*> FLinks;
};

class TDataLink : public TObject {
public:
    TDataLink() = default;
    ~TDataLink() override;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* Value);
    TDataSet* DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }
    // A data source with an open data set.
    bool Active() const { return FActive; }
    // The linked set is in edit or insert state.
    bool Editing() const { return FEditing; }

protected:
    virtual void ActiveChanged() { }
    virtual void DataSetChanged() { }
    virtual void EditingChanged() { }

private:
    friend class TDataSource;
    // Follows the set's state; true when the link is still registered afterwards.
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
};

// Rows of text in memory. ReadOnly refuses every change; BeforePost may refuse a post by raising.
class TMemDataSet : public TDataSet {
public:
    explicit TMemDataSet(TComponent* AOwner, std::vector<std::string> Rows = {});

    const std::vector<std::string>& Rows() const { return FRows; }
    void SetRows(std::vector<std::string> Rows);
    bool ReadOnly = false;
    bool CanModify() const override { return !ReadOnly; }
    int RecordCount() const override { return static_cast<int>(FRows.size()); }
    // The current record's text, or the edit buffer while editing or inserting.
    std::string Value() const;
    // Changes the edit buffer; raises unless editing or inserting.
    void SetValue(const std::string& Text);
    std::function<void(TMemDataSet& Sender)> BeforePost;
    // How often each storage step ran, for tests.
    int PostCount = 0;
    int RefreshCount = 0;

protected:
    void InternalInsert(int Index) override;
    void InternalDelete(int Index) override;
    void InternalEdit(int Index) override;
    void InternalPost(int Index) override;
    void InternalCancel(int Index) override;
    void InternalRefresh() override { ++RefreshCount; }

private:
    std::vector<std::string> FRows;
    std::string FBuffer;
};

} // namespace plat
