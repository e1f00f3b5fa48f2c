#pragma once
#include <QString>

// Spreadsheet figures on an embedded shop file: all articles exported to .xlsx (time and memory
// growth) and a 100,000-row .xlsx read back as an import reads it (rows per second), each beside
// the same work done straight on the SQLite C API, libxlsxwriter and libzip.
void tabliceFigures(const QString& dbFile, int articles, int runs);
