// The embedded procedures of the exports.
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

void registerExportProcedures() {}

}  // namespace embedded
