#pragma once
#include "data/DataModule.h"
#include "db/Connection.h"

namespace data {

// The energy-label registry: its own connection and search procedure.
class TFData3 : public DataModule {
    Q_OBJECT
public:
    explicit TFData3(QObject* parent = nullptr);
    ~TFData3() override;

    db::Connection BazaEprel;
    db::Dataset* ProductSearch;
};

}  // namespace data
