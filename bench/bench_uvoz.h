#pragma once
#include <QString>

// Import figure on an embedded shop file: 100,000 rows of an .xlsx imported in update mode by the
// article code, beside a raw prepared UPDATE loop over the same values on the SQLite C API.
void uvozFigures(const QString& dbFile, int articles, int runs);
