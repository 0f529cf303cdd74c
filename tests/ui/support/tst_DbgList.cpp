/*
 * Checks a pointer list for order, duplicates, range checks and copying. The tests store the
 * addresses of three shared ints and compare pointers, so the ints' values play no part.
 */
#include "ui/support/DbgList.h"

#include "platform/classes/SysUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int a, b, c;

// An action that returns normally gives a text no row expects, so a missing exception fails the
// comparison.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const plat::Exception& e) {
        return e.Message();
    }
    return "(nothing raised)";
}

} // namespace

TEST(DbgList, AddIndexOfRemoveKeepOrderAndDuplicates)
{
    TDbgList<int> list;
    EXPECT_EQ(list.Add(&a), 0);
    list.Add(&b);
    list.Add(&a);
    list.Add(&c);
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.IndexOf(&a), 0);
    EXPECT_EQ(list.IndexOf(&c), 3);
    EXPECT_EQ(list.IndexOf(nullptr), -1);

    // The list is a, b, a, c here. Taking out index 0 moves the second a to 1, where the next
    // Remove finds it; a third finds none.
    EXPECT_EQ(list.Remove(&a), 0); // first occurrence only
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], &b);
    EXPECT_EQ(list[1], &a);
    EXPECT_EQ(list.Remove(&a), 1);
    EXPECT_EQ(list.Remove(&a), -1);
    list.Delete(0);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0], &c);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(DbgList, OutOfRangeAccessRaisesTheNamedMessageAndChangesNothing)
{
    TDbgList<int> list;
    list.Add(&a);
    list.Add(&b);
    EXPECT_EQ(list.GetItemsEx(1), &b); // Count - 1 is the last item

    // Reads and writes past the end name the kind of access; a negative index, or Delete, gives
    // the index instead.
    struct Row {
        const char* name;
        std::function<void()> action;
        std::string message;
    } rows[] = {
        { "read at Count", [&] { list.GetItemsEx(2); }, "Index out of bounds in list read access" },
        { "read far past", [&] { list.GetItemsEx(1000); }, "Index out of bounds in list read access" },
        { "write at Count", [&] { list.SetItemsEx(2, &c); }, "Index out of bounds in list write access" },
        { "read below zero", [&] { list.GetItemsEx(-1); }, "List index out of bounds (-1)" },
        { "delete past end", [&] { list.Delete(2); }, "List index out of bounds (2)" },
    };
    // The rows share one list, so each must leave both items in place for the next.
    for (const Row& r : rows) {
        EXPECT_EQ(MessageOf(r.action), r.message) << r.name;
        ASSERT_EQ(list.Count(), 2) << r.name;
        EXPECT_EQ(list[0], &a) << r.name;
        EXPECT_EQ(list[1], &b) << r.name;
    }
    list.SetItemsEx(0, &c);
    EXPECT_EQ(list[0], &c);
}

TEST(DbgList, AssignListCopiesInOrderAfterClearing)
{
    TDbgList<int> source, target;
    source.Add(&c);
    source.Add(&a);
    // This item must be gone afterwards: a count of 2, not 3, shows that the copy replaces.
    target.Add(&b);
    target.AssignList(source);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target[0], &c);
    EXPECT_EQ(target[1], &a);
    target.AssignList(target); // assigning itself keeps it whole
    EXPECT_EQ(target.Count(), 2);
}
