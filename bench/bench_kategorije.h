#pragma once

// (r) the category form on a shop of 5,000 categories (250 top categories with 19 subcategories
// each) and 20,000 manufacturers: the ribbon command "Kategorije" until its tree shows every top
// category, and "Osvježi podatke" on the open form, beside reading the same rows on the SQLite
// C API; the longest stall of the event loop meanwhile; the manufacturers' form the same way.
// The form needs the widget application, so the figures run in a process of their own:
// kategorijeFigures() starts this program again with "--kategorije".
void kategorijeFigures(int runs);
int kategorijeMain(int argc, char** argv);
