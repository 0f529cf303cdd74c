#pragma once
// Settings of the patch tool run, kept in a component of their own that an update component
// refers to.

#include "platform/classes/Component.h"

#include <string>

class TNetUpdateUtility : public plat::TComponent {
public:
    using plat::TComponent::TComponent;
    bool ShowAnimation = false;
    bool ShowWindow = false;
    std::string StatusMessage;
    std::string StatusCaption;
};
