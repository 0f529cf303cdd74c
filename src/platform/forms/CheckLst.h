#pragma once
// A list of rows with check boxes; each row carries an object value, and a disabled row shows grey
// and its check cannot be changed by mouse or key (code still can).

#include "platform/forms/Control.h"

#include <string>
#include <vector>

namespace plat {

class TCheckListBox : public TControl {
public:
    explicit TCheckListBox(TComponent* AOwner);
    // Adds a row; answers its index.
    int AddItem(const std::string& Text, TObject* Object = nullptr);
    void Clear();
    int Count() const;
    std::string Items(int Index) const;
    TObject* Objects(int Index) const;
    void SetObjects(int Index, TObject* Object);
    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
    bool ItemEnabled(int Index) const;
    void SetItemEnabled(int Index, bool Value);
    int ItemIndex() const;
    void SetItemIndex(int Index);
    // Fires when the user changed a row's check.
    TNotifyEvent OnClickCheck;

private:
    std::vector<TObject*> FObjects;
    bool FFromCode = false;
};

} // namespace plat
