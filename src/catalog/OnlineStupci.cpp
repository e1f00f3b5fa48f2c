#include "catalog/OnlineStupci.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QSettings>

namespace catalog {

const QList<StupacArtikla>& stupciArtikala()
{
    static const QList<StupacArtikla> k = {
        {"id", "Id"},
        {"sifra1", "Šifra"},
        {"ImaVarijantu", "Var", VrstaStupca::Kvacica},
        {"KateId", "Kat"},
        {"PodKateId", "Podkat"},
        {"artikl", "Artikl"},
        {"PriceMP", "MP cijena", VrstaStupca::Novac},
        {"PriceVP", "VP cijena", VrstaStupca::Novac},
        {"Skladiste", "Skladište"},
        {"MinKolicina", "Min. kol."},
        {"DModified", "Izmjena", VrstaStupca::Datum},
        {"Status", "", VrstaStupca::Kvacica},
        {"Akcija", "", VrstaStupca::Kvacica},
        {"Izdvajamo", "", VrstaStupca::Kvacica},
        {"Rasprodaja", "", VrstaStupca::Kvacica},
        {"Slika", "", VrstaStupca::Kvacica},
        {"Seo", "", VrstaStupca::Kvacica},
        {"RabatNaziv", "Vrsta popusta"},
        {"ImaTemplate", "Teh. spec.", VrstaStupca::Kvacica},
        {"Download", "", VrstaStupca::Kvacica},
        {"Varijanta", "", VrstaStupca::Tekst, true},
        {"ManufactureId", "", VrstaStupca::Tekst, true},
    };
    return k;
}

QList<ui::ServerModel::Stupac> stupciModela()
{
    QList<ui::ServerModel::Stupac> out;
    for (const StupacArtikla& k : stupciArtikala()) {
        const QString ime = QString::fromUtf8(k.ime);
        out.append({ime, QString::fromUtf8(k.naslov), u"a."_qs + ime});
    }
    return out;
}

QString naslovOpcije(QSettings* ini, const QString& polje)
{
    QString kljuc = polje, zadani;
    if (polje.startsWith(u"OpcijaFloat"_qs)) {
        kljuc += u"Titl"_qs;
        zadani = u"Opcija broj "_qs + polje.mid(11);
    } else if (polje.startsWith(u"OpcijaText"_qs)) {
        kljuc += u"Titl"_qs;
        zadani = u"Opcija text "_qs + polje.mid(10);
    } else {
        zadani = u"Opcija "_qs + polje.mid(6);
    }
    if (!ini) return zadani;
    const QString v = ini->value(u"Artikli/"_qs + kljuc).toString();
    return v.isEmpty() ? zadani : v;
}

namespace {

QDate datum(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    const QString s = v.toString();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

}  // namespace


// Stored as blue-green-red: $0000FF, $002248D0, $008AB77B, $00C56A31.
const QColor PrikazArtikala::kCrveno(0xFF, 0x00, 0x00);
const QColor PrikazArtikala::kBezKategorije(0xD0, 0x48, 0x22);
const QColor PrikazArtikala::kVarijanta(0x7B, 0xB7, 0x8A);
const QColor PrikazArtikala::kOznaceno(0x31, 0x6A, 0xC5);

QVariant PrikazArtikala::vrijednost(int row, const QString& stupac) const
{
    const auto* m = qobject_cast<const ui::ServerModel*>(sourceModel());
    return m ? m->vrijednost(row, stupac) : QVariant();
}

QVariant PrikazArtikala::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= stupciArtikala().size()) return QIdentityProxyModel::data(index, role);
    const StupacArtikla& k = stupciArtikala().at(index.column());
    const auto* m = qobject_cast<const ui::ServerModel*>(sourceModel());
    switch (role) {
    case Qt::DisplayRole: {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if (v.isNull()) return v;
        switch (k.vrsta) {
        case VrstaStupca::Kvacica: return {};
        case VrstaStupca::Novac: return QLocale().toString(v.toDouble(), 'f', 2);
        case VrstaStupca::Datum: {
            const QDate d = datum(v);
            return d.isValid() ? QVariant(d.toString(u"dd.MM.yyyy"_qs)) : v;
        }
        case VrstaStupca::Tekst: return v;
        }
        return v;
    }
    case Qt::CheckStateRole: {
        if (k.vrsta != VrstaStupca::Kvacica || !m || !m->ucitano(index.row())) return {};
        return QIdentityProxyModel::data(index, Qt::DisplayRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        if (!m || !m->ucitano(index.row())) return {};
        const int r = index.row();
        QVariant tekst, pozadina;
        const int skladiste = vrijednost(r, u"Skladiste"_qs).toInt();
        if (skladiste < vrijednost(r, u"MinKolicina"_qs).toInt() || skladiste < upozoriSkladiste) tekst = kCrveno;
        if (vrijednost(r, u"KateId"_qs).isNull() || vrijednost(r, u"PodKateId"_qs).isNull()) {
            pozadina = kBezKategorije;
            tekst = QColor(Qt::white);
        }
        if (vrijednost(r, u"Varijanta"_qs).toInt() == 1) tekst = kVarijanta;
        return role == Qt::ForegroundRole ? tekst : pozadina;
    }
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

}  // namespace catalog
