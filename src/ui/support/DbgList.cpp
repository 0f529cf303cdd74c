/*
 * Throws the checked list's exceptions; the bad-index text carries the index, the two past-the-end
 * texts do not.
 */
#include "ui/support/DbgList.h"

#include "platform/classes/SysUtils.h"

void RaiseDbgListReadError()
{
    throw plat::Exception("Index out of bounds in list read access");
}

void RaiseDbgListWriteError()
{
    throw plat::Exception("Index out of bounds in list write access");
}

void RaiseListIndexError(int Index)
{
    throw plat::Exception("List index out of bounds (" + plat::IntToStr(Index) + ")");
}
