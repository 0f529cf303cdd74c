/*
 * Takes the factor from the environment if it is a number of at least 1, else the build's default.
 */
#include "TimeFactor.h"

#include <cstdlib>

namespace testenv {

double timeFactor()
{
    if (const char* text = std::getenv("TESSALY_TIME_FACTOR")) {
        char* end = nullptr;
        const double factor = std::strtod(text, &end);
        // end equals text when no digits were read.
        if (end != text && factor >= 1)
            return factor;
    }
    return TESSALY_TIME_FACTOR_DEFAULT;
}

} // namespace testenv
