#pragma once

// The article card's pictures on the embedded demo shop with its web site (the FTP test server
// and the stand-in of the web application): (k) opening the card of an article with 50 pictures
// against one without, beside the raw picture query on the SQLite C API, and the time until
// every thumbnail is in; (l) 20 pictures sent the road of the add-picture dialog ("with
// processing": each file checked, staged, uploaded and processed), with the progress updates and
// the longest stall of the event loop.
// The card needs the widget application, so the figures run in a process of their own:
// slikeFigures() starts this program again with "--slike" (handled by slikeMain) and waits.
void slikeFigures(int runs);
int slikeMain(int argc, char** argv);
