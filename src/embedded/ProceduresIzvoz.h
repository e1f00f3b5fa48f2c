#pragma once
#include <QString>

namespace embedded {

// The read behind Export_XML: `izbor` 1 = articles, 2 = customers; empty for anything else.
// Also streamed as it stands by the XML export on the embedded database.
QString exportXmlUpit(int izbor);
// The read behind Export_Custom_XLS: articles with prices, stock and category names.
QString exportCustomUpit();

}  // namespace embedded
