#pragma once
#include "db/Connection.h"

#include <QObject>
#include <memory>

namespace data {

class Host;

// The further connections to the shop database, each serving one paged list: the article list
// grid and the order list.
class TFData4 : public QObject {
    Q_OBJECT
public:
    explicit TFData4(Host& host, QObject* parent = nullptr);
    db::Connection ADOConn;
    db::Connection ADONarudzbe;
    // Opens both connections with the same profile as the first.
    void spoji(const db::ConnectionParams& params);
    void zatvori();
    // A further connection with the same profile, for a paged list of a dialog (the caller owns it;
    // a ui::ServerModel takes it over in its worker). Throws db::DbError when it cannot open.
    std::unique_ptr<db::Connection> novaVeza(const QString& ime) const;

    // The article list's source `ADOArtikli`, as "SELECT <odabir> FROM <izvor>": every article
    // column with the names of its lookups; variants are left out by the condition
    // ADOArtikliUvjet, which the list switches. Key `id`.
    QString ADOArtikliOdabir() const;
    QString ADOArtikliIzvor() const;
    static QString ADOArtikliUvjet() { return QStringLiteral("Varijanta = 0"); }
    // The articles alone under the source's alias "a.": what the list counts while no condition
    // names a joined column.
    QString ADOArtikliGlavna() const { return ADOConn.dialect().readTable(QStringLiteral("Artikli"), QStringLiteral("a")); }

private:
    Host& m_host;
    db::ConnectionParams m_params;   // with the password, in memory only
};

}  // namespace data
