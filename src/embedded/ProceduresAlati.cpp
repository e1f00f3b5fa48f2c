// The embedded procedures of the notification count and the request log.
#include "embedded/EmbeddedShop.h"

namespace embedded {

void registerToolProcedures()
{
}

}  // namespace embedded
