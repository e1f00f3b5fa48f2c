#pragma once
#include "data/Izvozi.h"
#include "db/ResultSet.h"

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

namespace db {
class Connection;
}

namespace razmjena {

// The XML export format, written row by row: UTF-8 with a byte-order mark, lines ending in CR LF,
// no declaration; one element per record, one per field named in lower case, the value in CDATA.
class PisacXml {
public:
    PisacXml(QIODevice& izlaz, const QString& oznakaZapisa, const QString& oznakaRetka);
    // The opening tag; `stupci` names the fields of every row.
    void pocni(const db::Columns& stupci);
    void red(const db::Row& red);
    void zavrsi();

    // A value as CDATA sections: "]]>" inside it is split between "]]" and ">".
    static QByteArray cdata(const QString& vrijednost);

private:
    void pisi(const QByteArray& b);
    QIODevice& m_izlaz;
    QByteArray m_zapisi, m_redak;
    QList<QByteArray> m_otvori, m_zatvori;   // "   <name><![CDATA[" and "]]></name>\r\n" per field
};

// Streams the rows of `izvor` into `datoteka` in the XML export format. `napredak` gets the number of
// rows written every so often and stops the export by returning false: the file is then not
// created and -1 is returned. Otherwise the number of rows written. Throws tablice::Greska when
// the file cannot be written, db::DbError for the database.
qint64 ExportXML(db::Connection& veza, const data::IzvorIzvoza& izvor, const QString& oznakaZapisa,
                 const QString& oznakaRetka, const QString& datoteka,
                 const std::function<bool(qint64)>& napredak = {});

}  // namespace razmjena
