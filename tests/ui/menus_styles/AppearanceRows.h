#pragma once
// Table rows of an appearance object's properties: how to read and write one, its value on a
// fresh object and what kind of writer it has, checked by counting OnChange calls.

#include "ui/menus_styles/ToolBarAppearance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

enum class WriterKind { OnChange, Always, Store };

template <typename C, typename T> struct PropRow {
    std::string name;
    std::function<T(const C&)> get;
    std::function<void(C&, T)> set;
    T initial;
    WriterKind kind;
};

// Row of a property N of class C with getter N() and writer SetN.
#define APPEARANCE_ROW(C, T, N, INIT, KIND)                                                                  \
    PropRow<C, T>                                                                                            \
    {                                                                                                        \
#N, [](const C& a) { return a.N(); }, [](C & a, T v) { a.Set##N(v); }, INIT, WriterKind::KIND        \
    }

// For each row on a fresh object: the initial value, a different value (notified unless the
// writer only stores), then the same value again (notified by an always writer only).
template <typename C, typename T>
void CheckWriterRows(const std::vector<PropRow<C, T>>& rows, T other, T fallback)
{
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        C object;
        int changes = 0;
        object.OnChange = [&](plat::TObject* sender) {
            EXPECT_EQ(sender, &object);
            ++changes;
        };
        EXPECT_EQ(row.get(object), row.initial);
        const T value = row.initial == other ? fallback : other;
        row.set(object, value);
        EXPECT_EQ(row.get(object), value);
        EXPECT_EQ(changes, row.kind == WriterKind::Store ? 0 : 1);
        row.set(object, value);
        EXPECT_EQ(row.get(object), value);
        EXPECT_EQ(changes, row.kind == WriterKind::Store ? 0 : (row.kind == WriterKind::Always ? 2 : 1));
    }
}
