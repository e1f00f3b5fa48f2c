/*
 * Creates datasets as children of the module; a repeated name replaces the earlier one in lookups,
 * but both stay in the list.
 */
#include "data/DataModule.h"

namespace data {

db::Dataset& DataModule::add(db::Connection& c, const QString& name)
{
    auto* ds = new db::Dataset(&c, name, this);
    m_list.append(ds);
    m_byName.insert(name.toLower(), ds);
    return *ds;
}

}  // namespace data
