/*
 * Sets up one read-only procedure dataset on a connection the module itself owns, with an empty
 * search text as its parameter.
 */
#include "data/Data3.h"

namespace data {

TFData3::TFData3(QObject* parent) : DataModule(parent), BazaEprel(QStringLiteral("BazaEprel"))
{
    ProductSearch = &add(BazaEprel, u"ProductSearch"_qs).procedure(u"EPREL_Product_Search;1"_qs).param(u"searchText"_qs, QString()).readOnly();
}

// Deletes the datasets while BazaEprel still exists; QObject would delete its children only after
// that member is gone.
TFData3::~TFData3() { qDeleteAll(findChildren<db::Dataset*>(Qt::FindDirectChildrenOnly)); }

}  // namespace data
