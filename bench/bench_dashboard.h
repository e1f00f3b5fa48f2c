#pragma once

// The dashboard on a shop of 1,000,000 orders and 100,000 customers (with 1,000,000 articles,
// their order lines, page views, searches, reviews and questions): (m) each of the fourteen panels read
// again through the program (procedure, rows, dataset) beside the same figure's statement on the
// SQLite C API; the login of the dashboard's module, until its fourteen datasets are open, with the
// longest stall of the event loop meanwhile; (n) F5 on the open dashboard, with the longest stall
// of the event loop while the figures are read.
// The dashboard needs the widget application, so the figures run in a process of their own:
// dashboardFigures() starts this program again with "--dashboard" (handled by dashboardMain).
void dashboardFigures(int runs);
int dashboardMain(int argc, char** argv);
