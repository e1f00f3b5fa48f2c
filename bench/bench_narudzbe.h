#pragma once
#include <QString>

// (s) the order list on a shop of 1,000,000 orders over ten years (about 100,000 a year) with ten
// lines each on average: through the real list window (the ribbon command "Narudžbe" of the
// logged-in main window) a 30-day and a 365-day window opened, a jump to the last row, a search
// of an order number and of a customer's name, the focused order switched until its lines show;
// each beside the statements the list's connection ran, replayed on the SQLite C API; the longest
// stall of the event loop; the memory the 365-day window takes. The shop file is kept beside the
// program and reused by the next run. A process of its own: narudzbeFigures() starts this program
// again with "--narudzbe".
void narudzbeFigures(int runs);
int narudzbeMain(int argc, char** argv);
