/*
 * Looks up the restarter program's bytes by their resource name.
 */
#include "platform/restarter/RestarterResource.h"

#include "platform/canvas/ProgramResources.h"

namespace plat {

std::optional<std::string> RestarterImage()
{
    return FindRCData(kRestarterResource);
}

} // namespace plat
