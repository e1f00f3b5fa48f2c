#include "embedded/Masovno.h"

#include <QSet>

namespace embedded {

namespace {

// Columns of an article the list's bulk commands set, by the article's id.
const QSet<QString>& stupciArtikla()
{
    static const QSet<QString> s = [] {
        QSet<QString> x;
        for (const char* c :
             {"Status", "MP", "VP", "Izdvajamo", "Rasprodaja", "Promocija", "GumbKupi", "SakrijCijenu", "ZahtjevaRegistraciju",
              "BackOrder", "PredNarudzba", "Digital", "PakKolIzracun", "Paketomat", "Shipping", "ZabraniPouzece", "CartListOption",
              "Opcija1", "Opcija2", "Opcija3", "Opcija4", "Opcija5", "Opcija6", "Opcija7", "Opcija8", "Opcija9", "Opcija10",
              "ManufactureId", "Supplier", "Garancija", "Porez", "MaxBrojRata", "DispOrd", "CartMinKolicina", "CartMaxKolicina",
              "DostavaNaknada", "PakDuljina", "PakSirina", "PakVisina", "PakTezina", "PakKol", "OpcijaFloat1", "OpcijaFloat2",
              "OpcijaText1", "OpcijaText2", "ErpCode", "Barcode", "MaxPopust", "PriceMP", "PriceVP"})
            x.insert(QString::fromLatin1(c).toLower());
        return x;
    }();
    return s;
}

// Tables whose rows belong to articles and may be deleted for a selection of them.
const QSet<QString>& djecaArtikla()
{
    static const QSet<QString> s = [] {
        QSet<QString> x;
        for (const char* t : {"Mapping", "OpisiDodatni", "ArtikliDownload", "Artikli_Combination", "Opisi", "ArtikliReview", "SEO", "Slike"})
            x.insert(QString::fromLatin1(t).toLower());
        return x;
    }();
    return s;
}

}  // namespace

bool smijePostaviti(const QString& tablica, const QString& stupac, const QString& kljuc)
{
    return tablica.compare(u"Artikli"_qs, Qt::CaseInsensitive) == 0 && kljuc.compare(u"Id"_qs, Qt::CaseInsensitive) == 0
           && stupciArtikla().contains(stupac.toLower());
}

bool smijeBrisati(const QString& tablica, const QString& kljuc)
{
    if (tablica.compare(u"Artikli"_qs, Qt::CaseInsensitive) == 0) return kljuc.compare(u"Id"_qs, Qt::CaseInsensitive) == 0;
    return kljuc.compare(u"ArtiklId"_qs, Qt::CaseInsensitive) == 0 && djecaArtikla().contains(tablica.toLower());
}

std::optional<QList<qint64>> kljuceviOdabira(const QString& tekst)
{
    // Digits in groups split by single commas, a trailing comma allowed; checked by hand, as a
    // pattern gives up on a selection of many thousands of keys.
    if (tekst.isEmpty() || !tekst.front().isDigit()) return std::nullopt;
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar z = tekst.at(i);
        if (z == u',' ? tekst.at(i - 1) == u',' : !(z >= u'0' && z <= u'9')) return std::nullopt;
    }
    QList<qint64> kljucevi;
    for (const QString& k : tekst.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = k.toLongLong(&ok);
        if (!ok) return std::nullopt;
        kljucevi << v;
    }
    return kljucevi;
}

}  // namespace embedded
