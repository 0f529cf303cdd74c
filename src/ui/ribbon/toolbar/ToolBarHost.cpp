#include "ui/ribbon/toolbar/ToolBarHost.h"

#include "ui/menus_styles/CustomizeOption.h"

#include "platform/forms/Control.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

IToolBarHost& NoToolBarHost()
{
    static TNoToolBarHost none;
    return none;
}

IToolBarHost& ToolBarHostOf(const plat::TControl* Control)
{
    if (!Control)
        return NoToolBarHost();
    // Every layout pass and paint of a toolbar asks; a cross cast walks the whole class tree of the
    // parent each time, while the host part's place in a class never changes: it is found once
    // per class (the classes have no virtual bases). Classes are told apart by their type_info's
    // address, without comparing names: a class met under a second address only costs one more
    // cross cast.
    struct TKnownClass {
        const std::type_info* Type;
        std::ptrdiff_t Offset;
        bool Host;
    };
    thread_local std::vector<TKnownClass> known;
    auto* control = const_cast<plat::TControl*>(Control);
    const std::type_info& type = typeid(*control);
    auto* bytes = reinterpret_cast<char*>(control);
    for (const TKnownClass& k : known)
        if (k.Type == &type)
            return k.Host ? *reinterpret_cast<IToolBarHost*>(bytes + k.Offset) : NoToolBarHost();
    auto* host = dynamic_cast<IToolBarHost*>(control);
    known.push_back({ &type, host ? reinterpret_cast<char*>(host) - bytes : 0, host != nullptr });
    return host ? *host : NoToolBarHost();
}

bool IsToolBarDropDownForm(const plat::TControl* Control)
{
    return dynamic_cast<const TOptionSelectorWindow*>(Control) != nullptr
        || ToolBarHostOf(Control).HostKind() == TToolBarHostKind::CompactWindow;
}
