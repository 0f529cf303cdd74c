#pragma once
// The class library's persistent base: an object that copies its values from another through
// Assign, and refuses, with the library's own message, a source it cannot take them from.

#include "platform/classes/Component.h"
#include "platform/classes/SysUtils.h"

#include <string>

namespace plat {

// Raised by a refused assignment: "Cannot assign a <source class> to a <target class>".
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class TPersistent : public TObject {
public:
    TPersistent() = default;
    TPersistent(const TPersistent&) = delete;
    TPersistent& operator=(const TPersistent&) = delete;

    // The class's own name, as the assignment error shows it.
    virtual std::string ClassName() const { return "TPersistent"; }
    // Copies Source's values. The base asks Source to assign itself to this object and raises
    // EConvertError when neither side knows the other; a null Source names "nil".
    virtual void Assign(const TPersistent* Source);

protected:
    // Lets a source that knows its target copy itself over; the base refuses.
    virtual void AssignTo(TPersistent* Dest) const;

private:
    [[noreturn]] static void AssignError(const TPersistent* Source, const TPersistent* Dest);
};

} // namespace plat
