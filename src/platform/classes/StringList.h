#pragma once
// String list with optional owned objects per line, as the class library's TStringList.

#include "platform/classes/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {

class TStringList {
public:
    TStringList() = default;
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);
    TStringList(TStringList&&) noexcept = default;
    TStringList& operator=(TStringList&&) noexcept = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool Empty() const { return FItems.empty(); }
    const std::string& operator[](int index) const { return FItems.at(static_cast<size_t>(index)).text; }
    const std::string& Strings(int index) const { return (*this)[index]; }
    void SetString(int index, const std::string& s) { FItems.at(static_cast<size_t>(index)).text = s; }
    TObject* Objects(int index) const { return FItems.at(static_cast<size_t>(index)).object.get(); }

    int Add(const std::string& s);
    int AddObject(const std::string& s, std::unique_ptr<TObject> object);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // Case-insensitive, like the class library's default; -1 when absent.
    int IndexOf(const std::string& s) const;
    // Lines joined with CR LF after each line.
    std::string Text() const;
    // Splits at CR LF, LF or CR.
    void SetText(const std::string& text);
    // Name=Value access.
    std::string Names(int index) const;
    std::string Values(const std::string& name) const;
    void Sort();
    // The lines joined by commas; a line holding a blank, comma, double quote or control
    // character is enclosed in double quotes with its double quotes doubled. A list of one
    // empty line gives "\"\"".
    std::string CommaText() const;
    // Replaces the lines with the parts of Text: parts are separated by commas or by blanks and
    // control characters; a part starting with a double quote runs to its closing double quote
    // (a doubled one stands for one, an unclosed one runs to the end); a trailing comma adds an
    // empty line.
    void SetCommaText(const std::string& Text);

private:
    struct Item {
        std::string text;
        std::shared_ptr<TObject> object; // shared so a copied list keeps the objects alive
    };
    std::vector<Item> FItems;
};

} // namespace plat
