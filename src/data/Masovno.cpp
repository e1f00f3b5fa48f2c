#include "data/Masovno.h"

#include "data/StupciArtikla.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "embedded/Masovno.h"

namespace data {

QString tekstOdabira(const QList<qint64>& kljucevi)
{
    QStringList t;
    t.reserve(kljucevi.size());
    for (qint64 k : kljucevi) t << QString::number(k);
    return t.join(u',');
}

namespace {

// What the procedure says it changed, or else the number of keys sent.
int broj(const db::ResultSet& rs, int kljuceva)
{
    if (!rs.isEmpty() && rs.columns.contains(u"Broj"_qs)) return rs.value(0, u"Broj"_qs).toInt();
    return kljuceva;
}

}  // namespace

bool smijeUrediti(const QString& stupac)
{
    return embedded::smijePostaviti(u"Artikli"_qs, stupac, u"Id"_qs);
}

int postaviStupac(db::Connection& baza, const QString& odabir, QString tablica, const QString& stupac, QString kljuc,
                  const QString& vrijednost)
{
    if (tablica.isEmpty()) tablica = u"Artikli"_qs;
    if (kljuc.isEmpty()) kljuc = u"Id"_qs;
    if (!embedded::smijePostaviti(tablica, stupac, kljuc)) throw db::DbError(u"Ova skupna izmjena nije dopuštena."_qs);
    const auto kljucevi = embedded::kljuceviOdabira(odabir);
    if (!kljucevi) throw db::DbError(u"Popis odabranih artikala nije ispravan."_qs);
    // A number the column cannot hold is refused here, on either database, naming its label.
    provjeriBroj(tablica, stupac, vrijednost);
    db::StoredProc p(baza, u"A_Update_Table"_qs);
    p.in(u"ArtiklIdString"_qs, odabir).in(u"Table"_qs, tablica).in(u"Column"_qs, stupac).in(u"KeyField"_qs, kljuc).in(u"Value"_qs, vrijednost);
    return broj(p.rows(), int(kljucevi->size()));
}

int obrisiRetke(db::Connection& baza, const QString& odabir, QString tablica, QString kljuc)
{
    if (tablica.isEmpty()) tablica = u"Artikli"_qs;
    if (kljuc.isEmpty()) kljuc = u"ArtiklId"_qs;
    if (!embedded::smijeBrisati(tablica, kljuc)) throw db::DbError(u"Ovo skupno brisanje nije dopušteno."_qs);
    const auto kljucevi = embedded::kljuceviOdabira(odabir);
    if (!kljucevi) throw db::DbError(u"Popis odabranih artikala nije ispravan."_qs);
    db::StoredProc p(baza, u"A_Delete_Table"_qs);
    p.in(u"ArtiklIdString"_qs, odabir).in(u"Table"_qs, tablica).in(u"KeyField"_qs, kljuc);
    return broj(p.rows(), int(kljucevi->size()));
}

}  // namespace data
