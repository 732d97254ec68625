#include "frame/core/workstation.h"

namespace nuvra::frame {

Workstation &workstation()
{
    static Workstation settings;
    return settings;
}

} // namespace nuvra::frame
