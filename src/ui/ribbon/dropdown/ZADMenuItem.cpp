/*
 * Builds and frees the item tree: each item deletes its sub-items, and they theirs in turn.
 */
#include "ui/ribbon/dropdown/ZADMenuItem.h"

TZADMenuItem::~TZADMenuItem()
{
    Clear();
}

TZADMenuItem* TZADMenuItem::Add()
{
    auto* item = new TZADMenuItem;
    item->FParentItem = this;
    FItems.Add(item);
    return item;
}

void TZADMenuItem::Clear()
{
    for (int i = 0; i < FItems.Count(); ++i)
        delete FItems[i];
    FItems.Clear();
}
