// The embedded dashboard procedures.
#include "embedded/EmbeddedShop.h"

namespace embedded {

void registerDashboardProcedures()
{
}

}  // namespace embedded
