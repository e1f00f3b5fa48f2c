#pragma once
#include <QString>

// The article list window itself (catalog::TFOnline, opened from the ribbon of the logged-in main
// window) on the shop the engine figures built: (o) a prefix typed in the grid sorted by name, its
// first row far down the list; (p) the search box with a word of many hits and with one of none;
// (q) Ctrl+A in the grid and one column of every listed article set by the bulk engine. Each
// beside its statements on the SQLite C API, with the longest gap of the interface thread's
// event loop while it runs.
// The window needs the widget application, so the figures run in a process of their own:
// listaFigures() starts this program again with "--lista" and the shop's file (handled by
// listaMain) and waits; the login's name and password go in its environment.
void listaFigures(const QString& file, const QString& korisnik, const QString& lozinka, int runs, bool plans, bool coldHeap);
int listaMain(int argc, char** argv);
