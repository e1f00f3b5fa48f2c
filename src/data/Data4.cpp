#include "data/Data4.h"

#include "data/Host.h"

namespace data {

TFData4::TFData4(Host& host, QObject* parent) : QObject(parent), ADOConn(QStringLiteral("ADOConn")), m_host(host) {}

void TFData4::spoji(const db::ConnectionParams& params) { ADOConn.open(params); }

}  // namespace data
