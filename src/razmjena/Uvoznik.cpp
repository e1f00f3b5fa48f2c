#include "razmjena/Uvoznik.h"

#include "data/Uvozi.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Driver.h"
#include "db/Errors.h"
#include "tablice/Tablica.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace razmjena {

namespace {

const QString kPrekinuto = u"Uvoz je prekinut; ništa nije zapisano."_qs;
const QString kPrekidPotvrde = u"Veza je prekinuta tijekom potvrde promjena."_qs;

QString opisCelije(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(u"d.M.yyyy"_qs);
    case QMetaType::QDateTime: return v.toDateTime().toString(u"d.M.yyyy H:mm:ss"_qs);
    case QMetaType::Bool: return v.toBool() ? u"True"_qs : u"False"_qs;
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    default: return v.toString();
    }
}

// "d.M.yyyy", with a time "H:mm" or "H:mm:ss" after it; invalid for anything else.
QVariant datumIzTeksta(const QString& t)
{
    const QString s = t.trimmed();
    const QDate d = QDate::fromString(s, u"d.M.yyyy"_qs);
    if (d.isValid()) return d;
    for (const QString& f : {u"d.M.yyyy H:mm:ss"_qs, u"d.M.yyyy H:mm"_qs}) {
        const QDateTime dt = QDateTime::fromString(s, f);
        if (dt.isValid()) return dt;
    }
    return {};
}

// A number as the import reads it: "." groups thousands (in threes), "," is the decimal
// separator, an exponent may follow ("1,5e3"). Anything else is no number: "12.5" is not read
// as twelve and a half, nor "1.23" as 123.
bool brojUvoza(const QString& tekst, double& out)
{
    static const QRegularExpression oblik(u"^[+-]?(?=[0-9]|,[0-9])(?:[0-9]{1,3}(?:\\.[0-9]{3})+|[0-9]*)(?:,[0-9]+)?(?:[eE][+-]?[0-9]+)?$"_qs);
    if (!oblik.match(tekst).hasMatch()) return false;
    bool ok = false;
    out = QLocale::c().toDouble(QString(tekst).remove(u'.').replace(u',', u'.'), &ok);
    return ok && std::isfinite(out);
}

// A number every column of its kind holds (data::provjeriBroj has nothing to say about it).
bool ocitoUGranicama(const QVariant& v, data::VrstaBroja vrsta)
{
    if (v.isNull()) return true;
    const double d = v.toDouble();
    switch (vrsta) {
    case data::VrstaBroja::Cijeli: return std::fabs(d) < 2e9 && d == std::trunc(d);
    case data::VrstaBroja::Iznos: return std::fabs(d) < 9e14;
    case data::VrstaBroja::Realni: return std::isfinite(d);
    }
    return false;
}

}  // namespace

bool Uvoznik::pretvoriDatum(const QVariant& celija, QVariant& out, QString& zasto)
{
    out = QVariant();
    if (!celija.isValid() || celija.isNull()) return true;
    switch (celija.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        out = celija;
        return true;
    case QMetaType::QString: {
        if (celija.toString().trimmed().isEmpty()) return true;
        out = datumIzTeksta(celija.toString());
        if (out.isValid()) return true;
        break;
    }
    default:
        break;
    }
    zasto = u"nije datum (dan.mjesec.godina, npr. 31.1.2024)"_qs;
    return false;
}

bool Uvoznik::pretvori(const QVariant& celija, const db::ColumnType& tip, QVariant& out, QString& zasto)
{
    out = QVariant();
    if (!celija.isValid() || celija.isNull()) return true;
    const int t = celija.typeId();
    if (tip.isNumber()) {
        double broj = 0;
        if (t == QMetaType::Bool) {
            broj = celija.toBool() ? 1 : 0;
        } else if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong) {
            broj = celija.toDouble();
        } else if (t == QMetaType::QString) {
            QString s = celija.toString().trimmed();
            if (s.isEmpty()) return true;
            if (s.compare(u"True"_qs, Qt::CaseInsensitive) == 0) {
                broj = 1;
            } else if (s.compare(u"False"_qs, Qt::CaseInsensitive) == 0) {
                broj = 0;
            } else {
                if (s.endsWith(u"kn"_qs, Qt::CaseInsensitive)) s = s.chopped(2).trimmed();
                if (!brojUvoza(s, broj)) {
                    zasto = u"nije broj"_qs;
                    return false;
                }
            }
        } else {
            zasto = u"nije broj"_qs;
            return false;
        }
        if (!std::isfinite(broj)) {
            zasto = u"nije broj"_qs;
            return false;
        }
        if (tip.kind == db::ColumnType::Integer) {
            if (broj != std::floor(broj) || std::fabs(broj) > 9.0e15) {
                zasto = u"nije cijeli broj"_qs;
                return false;
            }
            out = qint64(broj);
        } else {
            out = broj;
        }
        return true;
    }
    if (tip.kind == db::ColumnType::Text) {
        QString s;
        if (t == QMetaType::QString) s = celija.toString();
        else if (t == QMetaType::Double) {
            const double d = celija.toDouble();
            s = d == std::floor(d) && std::fabs(d) < 9.0e15 ? QString::number(qint64(d)) : QString::number(d, 'g', 15);
        } else if (t == QMetaType::Bool) s = celija.toBool() ? u"True"_qs : u"False"_qs;
        else if (t == QMetaType::QDate) s = celija.toDate().toString(u"yyyy-MM-dd"_qs);
        else if (t == QMetaType::QDateTime) s = celija.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs);
        else s = celija.toString();
        if (tip.length > 0 && s.size() > tip.length) {
            zasto = QStringLiteral("je dulja od %1 znakova").arg(tip.length);
            return false;
        }
        out = s;
        return true;
    }
    // Dates and other kinds: a date written as text becomes a date, anything else goes as it is.
    if (t == QMetaType::QString) {
        const QVariant d = datumIzTeksta(celija.toString());
        out = d.isValid() ? d : celija;
        return true;
    }
    out = celija;
    return true;
}

namespace {

// A value appended as a literal for reading: 'text' with its quotes doubled, NULL.
void dodajLiteral(QString& out, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) {
        out += u"NULL"_qs;
        return;
    }
    out += u'\'';
    switch (v.typeId()) {
    case QMetaType::QDate: out += v.toDate().toString(u"yyyy-MM-dd"_qs); break;
    case QMetaType::QDateTime: out += v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_qs); break;
    // As few digits as give the number back: what the file held.
    case QMetaType::Double: out += QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest); break;
    case QMetaType::LongLong: out += QString::number(v.toLongLong()); break;
    default: {
        const QString t = v.toString();
        if (t.contains(u'\'')) out += QString(t).replace(u"'"_qs, u"''"_qs);
        else out += t;
    }
    }
    out += u'\'';
}

}  // namespace

QString Uvoznik::literal(const QVariant& v)
{
    QString s;
    dodajLiteral(s, v);
    return s;
}

void Uvoznik::pripremiPolja()
{
    m_polja.clear();
    m_kljucPolje = -1;
    const db::Columns stupci = data::stupciTablice(m_veza, tablica);
    if (stupci.count() == 0) throw GreskaUvoza(QStringLiteral("Tablica %1 ne postoji.").arg(tablica));

    QSet<QString> vidjena;
    auto dodaj = [&](const QString& ime, const QString& redak, int stupac, const QVariant& stalna) {
        const int i = stupci.indexOf(ime);
        if (i < 0)
            throw GreskaUvoza(QStringLiteral("Polje \"%1\" (red specifikacije \"%2\") ne postoji u tablici %3. Ništa nije uvezeno.")
                                  .arg(ime, redak, tablica));
        const QString pravo = stupci.name(i);
        if (vidjena.contains(pravo.toLower()))
            throw GreskaUvoza(QStringLiteral("Polje \"%1\" je u specifikaciji polja više puta. Ništa nije uvezeno.").arg(pravo));
        vidjena.insert(pravo.toLower());
        Polje p{pravo, stupac, stalna, stupci.type(i), data::stupacDatuma(tablica, pravo)};
        p.provjeraBroja = p.tip.isNumber() && tablica.compare(u"Artikli"_qs, Qt::CaseInsensitive) == 0
                          && data::vrstaStupcaArtikla(pravo, p.vrstaBroja);
        m_polja.append(p);
    };
    for (const QString& linija : mapiranje) {
        const QString redak = linija.trimmed();
        if (redak.isEmpty()) continue;
        const qsizetype jednako = redak.indexOf(u'=');
        const QString ime = jednako > 0 ? redak.left(jednako).trimmed() : QString();
        const int stupac = jednako > 0 ? tablice::stupacIzSlova(redak.mid(jednako + 1).trimmed()) : -1;
        if (ime.isEmpty() || stupac < 0)
            throw GreskaUvoza(QStringLiteral("Red specifikacije \"%1\" nije oblika Polje=Stupac (npr. Sifra1=B). Ništa nije uvezeno.")
                                  .arg(redak));
        dodaj(ime, redak, stupac, {});
    }
    if (m_polja.isEmpty()) throw GreskaUvoza(u"Specifikacija polja je prazna. Ništa nije uvezeno."_qs);
    for (const auto& [ime, vrijednost] : stalne) dodaj(ime, ime + u'=' + vrijednost.toString(), -1, vrijednost);

    const int k = stupci.indexOf(kljuc.trimmed());
    if (k < 0)
        throw GreskaUvoza(QStringLiteral("Ključno polje \"%1\" ne postoji u tablici %2. Ništa nije uvezeno.").arg(kljuc.trimmed(), tablica));
    m_kljucIme = stupci.name(k);
    m_kljucTip = stupci.type(k);
    for (int i = 0; i < m_polja.size(); ++i)
        if (m_polja.at(i).stupac >= 0 && m_polja.at(i).ime == m_kljucIme) m_kljucPolje = i;

    m_dodajStupci.clear();
    m_obnoviStupci.clear();
    for (int i = 0; i < m_polja.size(); ++i) {
        m_dodajStupci << m_polja.at(i).ime;
        if (i != m_kljucPolje) m_obnoviStupci << m_polja.at(i).ime;
    }
    if (nacin == Nacin::Obnavljanje) {
        // Without the key's column no row can be found to change.
        if (m_kljucPolje < 0)
            throw GreskaUvoza(QStringLiteral("Za obnavljanje ključno polje \"%1\" mora biti u specifikaciji polja. Ništa nije uvezeno.")
                                  .arg(m_kljucIme));
        if (m_obnoviStupci.isEmpty())
            throw GreskaUvoza(u"Za obnavljanje specifikacija polja mora imati i polja osim ključnog. Ništa nije uvezeno."_qs);
    }
    const db::Dialect& d = m_veza.dialect();
    m_sqlDodaj = data::sqlUvozDodaj(d, tablica, m_dodajStupci);
    m_dodajStupciTekst = m_dodajStupci.join(u", "_qs);
    m_sqlObnovi = m_obnoviStupci.isEmpty() ? QString() : data::sqlUvozObnovi(d, tablica, m_obnoviStupci, m_kljucIme);
}

bool Uvoznik::pripremi()
{
    m_plan.clear();
    m_rez = {};
    pripremiPolja();

    std::unique_ptr<tablice::Citac> citac;
    try {
        // The sheet is unpacked and parsed beside the lookups below.
        citac = tablice::citajUnaprijed(tablice::otvori(datoteka));
    } catch (const tablice::Greska& e) {
        throw GreskaUvoza(e.poruka());
    }
    // One prepared lookup for every row: the per-row cost of an import is mostly this.
    std::unique_ptr<db::Stmt> trazi;
    if (m_kljucPolje >= 0) {
        const QString sqlPostoji = data::sqlKljucPostoji(m_veza.dialect(), tablica, m_kljucIme);
        m_veza.trace(db::TraceKind::Prepare, sqlPostoji);
        try {
            trazi = m_veza.driver()->prepare(sqlPostoji);
        } catch (const db::DbError& e) {
            m_veza.fail(e);
        }
    }
    auto postoji = [&](const QVariant& kljucVrijednost) {
        bool ima = false;
        try {
            trazi->bind(0, kljucVrijednost);
            trazi->exec();
            ima = trazi->next() && trazi->value(0).toInt() == 1;
            trazi->finish();
        } catch (const db::DbError& e) {
            m_veza.fail(e);
        }
        return ima;
    };
    // The lookups run in one read transaction: the embedded database then locks its file once,
    // not once per row. Nothing is written in it.
    struct Citanje {
        db::Connection& veza;
        ~Citanje() { veza.rollback(); }
    };
    m_veza.begin();
    Citanje citanje{m_veza};
    int broj = 0;
    QVariantList celije;
    try {
        while (citac->sljedeciRed(broj, celije)) {
            if (broj < prviRed) continue;
            ++m_rez.procitano;
            if (napredak && m_rez.procitano % korakNapretka == 0 && !napredak(m_rez.procitano, 0)) {
                m_plan.clear();
                m_rez.prekinuto = true;
                if (naGresku) naGresku(kPrekinuto);
                return false;
            }
            Stavka s;
            s.red = broj;
            QString zasto = citac->greskaReda();
            bool dobro = zasto.isEmpty();
            for (qsizetype i = 0; dobro && i < m_polja.size(); ++i) {
                const Polje& p = m_polja.at(i);
                QVariant v = p.stalna;
                if (p.stupac >= 0) {
                    const QVariant celija = celije.value(p.stupac);
                    QString razlog;
                    if (!(p.datum ? pretvoriDatum(celija, v, razlog) : pretvori(celija, p.tip, v, razlog))) {
                        zasto = QStringLiteral("vrijednost \"%1\" u stupcu %2 (%3) %4.")
                                    .arg(opisCelije(celija), tablice::slovaStupca(p.stupac), p.ime, razlog);
                        dobro = false;
                        break;
                    }
                }
                // What the column holds on SQL Server, on either database; the common values are
                // let through without the closer look.
                if (p.provjeraBroja && !ocitoUGranicama(v, p.vrstaBroja)) {
                    try {
                        data::provjeriBroj(tablica, p.ime, v);
                    } catch (const db::DbError& e) {
                        zasto = e.message();
                        dobro = false;
                        break;
                    }
                }
                s.vrijednosti << v;
            }
            QVariant kljucVrijednost;
            if (dobro && m_kljucPolje >= 0) {
                kljucVrijednost = s.vrijednosti.at(m_kljucPolje);
                if (kljucVrijednost.isNull() || kljucVrijednost.toString().trimmed().isEmpty()) {
                    zasto = QStringLiteral("ključno polje %1 (stupac %2) je prazno.")
                                .arg(m_kljucIme, tablice::slovaStupca(m_polja.at(m_kljucPolje).stupac));
                    dobro = false;
                }
            }
            if (!dobro) {
                ++m_rez.preskoceno;
                if (naGresku) naGresku(QStringLiteral("Red %1: %2 Red je preskočen.").arg(broj).arg(zasto));
                continue;
            }
            const bool ima = m_kljucPolje >= 0 && postoji(kljucVrijednost);
            if (ima == (nacin == Nacin::Dodavanje)) continue;
            s.dodaj = !ima;
            if (s.dodaj) ++m_rez.dodano;
            else ++m_rez.obnovljeno;
            if (naRedak) naRedak(citljivo(s));
            m_plan.append(std::move(s));
        }
    } catch (const tablice::Greska& e) {
        m_plan.clear();
        throw GreskaUvoza(e.poruka());
    }
    return true;
}

QString Uvoznik::citljivo(const Stavka& s) const
{
    QString out;
    out.reserve(64 + 32 * s.vrijednosti.size());
    if (s.dodaj) {
        out += u"INSERT INTO "_qs + tablica + u" ("_qs + m_dodajStupciTekst + u") VALUES ("_qs;
        for (qsizetype i = 0; i < s.vrijednosti.size(); ++i) {
            if (i) out += u", "_qs;
            dodajLiteral(out, s.vrijednosti.at(i));
        }
        out += u");"_qs;
        return out;
    }
    out += u"UPDATE "_qs + tablica + u" SET "_qs;
    bool prvi = true;
    for (int i = 0; i < m_polja.size(); ++i) {
        if (i == m_kljucPolje) continue;
        if (!prvi) out += u", "_qs;
        prvi = false;
        out += m_polja.at(i).ime + u" = "_qs;
        dodajLiteral(out, s.vrijednosti.at(i));
    }
    out += u" WHERE "_qs + m_kljucIme + u" = "_qs;
    dodajLiteral(out, s.vrijednosti.at(m_kljucPolje));
    out += u';';
    return out;
}

const Uvoznik::Rezultat& Uvoznik::izvrsi(const QVector<db::Statement>& prije)
{
    m_rez.dodano = m_rez.obnovljeno = m_rez.odbijeno = 0;
    m_rez.poruka.clear();
    const int ukupno = int(m_plan.size());
    auto prekini = [&](const QString& poruka) -> const Rezultat& {
        m_veza.rollback();
        m_rez.dodano = m_rez.obnovljeno = 0;
        m_rez.prekinuto = true;
        if (naGresku) naGresku(poruka);
        return m_rez;
    };
    m_veza.begin();
    // The two statements prepared once and run straight on the driver, inside the transaction.
    std::unique_ptr<db::Stmt> dodaj, obnovi;
    auto pripremljena = [&](std::unique_ptr<db::Stmt>& st, const QString& sql) -> db::Stmt& {
        if (!st) {
            m_veza.trace(db::TraceKind::Prepare, sql);
            st = m_veza.driver()->prepare(sql);
        }
        return *st;
    };
    auto pokreni = [&](db::Stmt& st, const QString& sql, const QVariantList& v) {
        if (m_veza.tracing()) m_veza.trace(db::TraceKind::Execute, sql);
        try {
            for (int p = 0; p < v.size(); ++p) st.bind(p, v.at(p));
            st.exec();
        } catch (const db::DbError&) {
            st.finish();
            throw;
        }
        st.finish();
    };
    for (const db::Statement& st : prije) {
        try {
            m_veza.execute(st.sql, st.params);
        } catch (const db::DbError& e) {
            return prekini(e.message() + u' ' + kPrekinuto);
        }
    }
    QVector<int> izvrsene;   // statements the database took
    for (int i = 0; i < ukupno; ++i) {
        if (napredak && i > 0 && i % korakNapretka == 0 && !napredak(i, ukupno)) return prekini(kPrekinuto);
        const Stavka& s = m_plan.at(i);
        try {
            if (s.dodaj) {
                pokreni(pripremljena(dodaj, m_sqlDodaj), m_sqlDodaj, s.vrijednosti);
                ++m_rez.dodano;
            } else {
                QVariantList v;
                v.reserve(s.vrijednosti.size());
                for (int p = 0; p < s.vrijednosti.size(); ++p)
                    if (p != m_kljucPolje) v << s.vrijednosti.at(p);
                v << s.vrijednosti.at(m_kljucPolje);
                pokreni(pripremljena(obnovi, m_sqlObnovi), m_sqlObnovi, v);
                ++m_rez.obnovljeno;
            }
            izvrsene << i;
        } catch (const db::DbError& e) {
            m_veza.trace(db::TraceKind::Error, e.message());
            ++m_rez.odbijeno;
            if (naGresku) naGresku(QStringLiteral("Red %1 nije zapisan: %2").arg(s.red).arg(e.message()));
            // A lost link or a transaction the server ended takes the rows written so far with it.
            bool otvorena = false;
            if (!e.linkLost()) {
                try {
                    otvorena = data::transakcijaOtvorena(m_veza);
                } catch (const db::DbError&) {
                }
            }
            if (!otvorena) return prekini(QStringLiteral("Baza je prekinula uvoz kod reda %1. %2").arg(s.red).arg(kPrekinuto));
        }
    }
    try {
        m_veza.commit();
    } catch (const db::DbError& e) {
        if (e.kind() != db::DbError::Kind::CommitUnknown) return prekini(e.message() + u' ' + kPrekinuto);
        // Whether the server committed is not known: the rows in the database tell.
        dodaj.reset();
        obnovi.reset();
        const int ima = zapisanih(izvrsene);
        const int svih = int(izvrsene.size());
        if (ima < 0) m_rez.poruka = e.message();
        else if (ima == 0)
            m_rez.poruka = QStringLiteral("%1 Provjera nakon ponovnog spajanja: u bazi nije nijedan od %2 redova uvoza. %3")
                               .arg(kPrekidPotvrde).arg(svih).arg(kPrekinuto);
        else if (ima < svih)
            m_rez.poruka = QStringLiteral("%1 Provjera nakon ponovnog spajanja: u bazi je %2 od %3 redova uvoza. "
                                          "Provjerite podatke prije ponavljanja.")
                               .arg(kPrekidPotvrde).arg(ima).arg(svih);
        if (ima < svih) return prekini(m_rez.poruka);
        m_rez.poruka = QStringLiteral("%1 Provjera nakon ponovnog spajanja: u bazi je %2 od %3 redova uvoza; uvoz je zapisan.")
                           .arg(kPrekidPotvrde).arg(ima).arg(svih);
        if (naGresku) naGresku(m_rez.poruka);
    }
    if (napredak) napredak(ukupno, ukupno);
    return m_rez;
}

int Uvoznik::zapisanih(const QVector<int>& izvrsene)
{
    if (izvrsene.isEmpty() || m_kljucPolje < 0) return -1;
    const db::Dialect& d = m_veza.dialect();
    const QString postoji = data::sqlKljucPostoji(d, tablica, m_kljucIme);
    QStringList stupci;
    for (const QString& s : std::as_const(m_obnoviStupci)) stupci << d.quoteIdent(s);
    const QString procitaj = u"SELECT "_qs + stupci.join(u", "_qs) + u" FROM "_qs + d.table(tablica) + u" WHERE "_qs
                             + d.quoteIdent(m_kljucIme) + u" = ?"_qs;
    int ima = 0;
    try {
        for (int i : izvrsene) {
            const Stavka& s = m_plan.at(i);
            const QVariant kljucVrijednost = s.vrijednosti.at(m_kljucPolje);
            if (s.dodaj) {
                // The key was not in the table when the run was planned.
                if (m_veza.scalar(postoji, {kljucVrijednost}).toInt() == 1) ++ima;
                continue;
            }
            const db::ResultSet rs = m_veza.query(procitaj, {kljucVrijednost});
            if (rs.isEmpty()) continue;
            bool isto = true;
            for (int p = 0, c = 0; p < s.vrijednosti.size() && isto; ++p) {
                if (p == m_kljucPolje) continue;
                isto = db::sameStoredValue(rs.value(0, c++), s.vrijednosti.at(p));
            }
            if (isto) ++ima;
        }
    } catch (const db::DbError& e) {
        m_veza.trace(db::TraceKind::Error, e.message());
        return -1;
    }
    return ima;
}

}  // namespace razmjena
