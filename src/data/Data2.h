#pragma once
#include "data/DataModule.h"

namespace data {

class TFData;
struct Session;

// The second set of shared datasets, all on the shop connection of TFData.
class TFData2 : public DataModule {
    Q_OBJECT
public:
    TFData2(TFData& data, Session& session, QObject* parent = nullptr);

    db::Dataset* Jezik;
    db::Dataset* GlavniJezik;
    db::Dataset* SocialNetworks;

private:
    Session& m_session;
};

}  // namespace data
