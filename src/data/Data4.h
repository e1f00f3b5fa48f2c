#pragma once
#include "db/Connection.h"

#include <QObject>

namespace data {

class Host;

// The second connection to the shop database, which serves only the article list grid.
class TFData4 : public QObject {
    Q_OBJECT
public:
    explicit TFData4(Host& host, QObject* parent = nullptr);
    db::Connection ADOConn;
    // Opens the second connection with the same profile as the first.
    void spoji(const db::ConnectionParams& params);

private:
    Host& m_host;
};

}  // namespace data
