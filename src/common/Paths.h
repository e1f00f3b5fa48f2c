#pragma once
#include <QString>

namespace common {

// Folder of the per-user files ("Izgled.ini", "Import-New.txt", ...), with a
// trailing "/" so that a file name can be appended; created when missing.
// On Windows these live in the parent of the roaming application-data folder;
// here they live in the application-data folder itself, which is private to
// this program. Empty when the system has no such folder.
QString KorisnickaMapa();

}  // namespace common
