/*
 * Assignment is a double dispatch: the target's Assign hands the work to the source's AssignTo,
 * and a pair that no override handles ends in an EConvertError naming both classes.
 */
#include "platform/classes/Persistent.h"

namespace plat {

void TPersistent::Assign(const TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr, this);
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    AssignError(this, Dest);
}

void TPersistent::AssignError(const TPersistent* Source, const TPersistent* Dest)
{
    const std::string from = Source ? Source->ClassName() : "nil";
    throw EConvertError("Cannot assign a " + from + " to a " + Dest->ClassName());
}

} // namespace plat
