// The embedded procedures of the imports.
#include "db/StoredProc.h"
#include "embedded/EmbeddedShop.h"

namespace embedded {

void registerImportProcedures() {}

}  // namespace embedded
