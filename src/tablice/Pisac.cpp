#include "tablice/Tablica.h"

#include "db/Connection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cmath>
#include <filesystem>
#include <xlsxwriter.h>

namespace tablice {

namespace {

constexpr int kNajviseRedova = 1048576;
constexpr int kNajviseStupaca = 16384;
constexpr int kNajviseZnakova = 32767;
constexpr int kKorakNapretka = 1000;

// Excel's day number of a date: day 1 is 1.1.1900; its calendar has a 29.2.1900, so the numbers
// are exact from 1.3.1900 on. Earlier dates are written as text.
bool danUExcelu(const QDate& d, double& dan)
{
    static const QDate prvi(1900, 3, 1), nula(1899, 12, 30);
    if (!d.isValid() || d < prvi || d.year() > 9999) return false;
    dan = double(nula.daysTo(d));
    return true;
}

QString ocistiImeLista(const QString& ime)
{
    QString s = ime;
    for (QChar& c : s)
        if (QStringView(u"[]:*?/\\").contains(c)) c = u'_';
    s = s.left(31).trimmed();
    return s.isEmpty() ? u"List1"_qs : s;
}

// Excel reads "_xHHHH_" in a text as the character HHHH; such a text written as it is would come
// back changed, so its leading "_" is written as "_x005F_".
QString zastiti(const QString& s)
{
    if (!s.contains(u"_x"_qs, Qt::CaseInsensitive)) return s;
    static const QRegularExpression kod(u"_(?=[xX][0-9A-Fa-f]{4}_)"_qs);
    return QString(s).replace(kod, u"_x005F_"_qs);
}

}  // namespace

// The workbook is written into a temporary file beside the target and put in its place only when
// complete: a stopped or failed export leaves the file that was there as it was.
struct Pisac::Stanje {
    QString datoteka;   // the target
    QString radna;      // the temporary file the workbook is written into
    QByteArray putanja, privremeno;
    lxw_workbook* knjiga = nullptr;
    lxw_worksheet* list = nullptr;
    lxw_format* novac = nullptr;
    lxw_format* datum = nullptr;
    lxw_format* datumVrijeme = nullptr;
    lxw_format* vrijeme = nullptr;
    qint64 redova = 0;

    ~Stanje() { makni(); }

    void makni()
    {
        if (knjiga) lxw_workbook_free(knjiga);
        knjiga = nullptr;
        list = nullptr;
        if (!radna.isEmpty()) QFile::remove(radna);
        radna.clear();
    }

    void tekst(lxw_row_t r, lxw_col_t c, const QString& s)
    {
        QString t = zastiti(s);
        if (t.size() > kNajviseZnakova) {
            t.truncate(kNajviseZnakova);
            if (t.back().isHighSurrogate()) t.chop(1);
        }
        const QByteArray u = t.toUtf8();
        provjeri(worksheet_write_string(list, r, c, u.constData(), nullptr), r, c);
    }

    void provjeri(lxw_error e, lxw_row_t r, lxw_col_t c)
    {
        if (e != LXW_NO_ERROR)
            throw Greska(QStringLiteral("Ćelija %1%2 se ne može zapisati u tablicu.").arg(slovaStupca(int(c))).arg(r + 1));
    }
};

Pisac::Pisac(const QString& datoteka, const QString& imeLista) : d(std::make_unique<Stanje>())
{
    d->datoteka = datoteka;
    const QFileInfo cilj(datoteka);
    const QString nemoze = QStringLiteral("U datoteku \"%1\" se ne može pisati.").arg(QDir::toNativeSeparators(datoteka));
    if (cilj.isDir() || (cilj.exists() && !cilj.isWritable())) throw Greska(nemoze);
    // The temporary file is made now, in the target's folder, so that a folder that cannot be
    // written is known before the first row and the finished file can be renamed into place.
    {
        QTemporaryFile t(cilj.absolutePath() + u"/."_qs + cilj.fileName() + u".XXXXXX"_qs);
        t.setAutoRemove(false);
        if (!t.open()) throw Greska(nemoze);
        d->radna = t.fileName();
    }
    d->putanja = QFile::encodeName(d->radna);
    d->privremeno = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opcije{};
    opcije.constant_memory = LXW_TRUE;
    opcije.tmpdir = d->privremeno.data();
    opcije.use_zip64 = LXW_TRUE;
    d->knjiga = workbook_new_opt(d->putanja.constData(), &opcije);
    if (d->knjiga) {
        const QByteArray ime = ocistiImeLista(imeLista).toUtf8();
        d->list = workbook_add_worksheet(d->knjiga, ime.constData());
    }
    if (!d->list) {
        d->makni();
        throw Greska(QStringLiteral("Tablica \"%1\" se ne može stvoriti (nema mjesta za privremene datoteke?).")
                         .arg(QDir::toNativeSeparators(datoteka)));
    }
    d->novac = workbook_add_format(d->knjiga);
    format_set_num_format(d->novac, "#,##0.00");
    d->datum = workbook_add_format(d->knjiga);
    format_set_num_format(d->datum, "d.m.yyyy");
    d->datumVrijeme = workbook_add_format(d->knjiga);
    format_set_num_format(d->datumVrijeme, "d.m.yyyy h:mm:ss");
    d->vrijeme = workbook_add_format(d->knjiga);
    format_set_num_format(d->vrijeme, "h:mm:ss");
}

Pisac::~Pisac() = default;

qint64 Pisac::redova() const { return d->redova; }

void Pisac::red(const QVariantList& celije)
{
    if (!d->list) throw Greska(u"Tablica je već zatvorena."_qs);
    if (d->redova >= kNajviseRedova)
        throw Greska(QStringLiteral("Tablica može imati najviše %1 redova.").arg(QLocale(QLocale::Croatian).toString(kNajviseRedova)));
    if (celije.size() > kNajviseStupaca)
        throw Greska(QStringLiteral("Tablica može imati najviše %1 stupaca.").arg(QLocale(QLocale::Croatian).toString(kNajviseStupaca)));
    const auto r = lxw_row_t(d->redova);
    for (qsizetype i = 0; i < celije.size(); ++i) {
        const QVariant& v = celije.at(i);
        const auto c = lxw_col_t(i);
        if (!v.isValid() || v.isNull()) continue;
        switch (v.typeId()) {
        case QMetaType::Bool:
            d->provjeri(worksheet_write_boolean(d->list, r, c, v.toBool(), nullptr), r, c);
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
        case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
            d->provjeri(worksheet_write_number(d->list, r, c, v.toDouble(), nullptr), r, c);
            break;
        case QMetaType::Double: case QMetaType::Float: {
            const double x = v.toDouble();
            if (std::isfinite(x)) d->provjeri(worksheet_write_number(d->list, r, c, x, d->novac), r, c);
            break;
        }
        case QMetaType::QDate: {
            double dan = 0;
            if (danUExcelu(v.toDate(), dan)) d->provjeri(worksheet_write_number(d->list, r, c, dan, d->datum), r, c);
            else if (v.toDate().isValid()) d->tekst(r, c, v.toDate().toString(u"d.M.yyyy"_qs));
            break;
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            double dan = 0;
            if (danUExcelu(dt.date(), dan))
                d->provjeri(worksheet_write_number(d->list, r, c, dan + dt.time().msecsSinceStartOfDay() / 86400000.0, d->datumVrijeme), r, c);
            else if (dt.isValid())
                d->tekst(r, c, dt.toString(u"d.M.yyyy H:mm:ss"_qs));
            break;
        }
        case QMetaType::QTime:
            if (v.toTime().isValid())
                d->provjeri(worksheet_write_number(d->list, r, c, v.toTime().msecsSinceStartOfDay() / 86400000.0, d->vrijeme), r, c);
            break;
        case QMetaType::QByteArray:
            break;   // binary data has no cell
        default:
            d->tekst(r, c, v.toString());
        }
    }
    ++d->redova;
}

void Pisac::zatvori()
{
    if (!d->knjiga) throw Greska(u"Tablica je već zatvorena."_qs);
    lxw_workbook* knjiga = d->knjiga;
    d->knjiga = nullptr;
    d->list = nullptr;
    const QString nijeZapisana = QStringLiteral("Tablica \"%1\" nije zapisana: u datoteku se ne može pisati ili nema mjesta na disku.")
                                     .arg(QDir::toNativeSeparators(d->datoteka));
    if (workbook_close(knjiga) != LXW_NO_ERROR) {
        d->makni();
        throw Greska(nijeZapisana);
    }
    // The temporary file was made private; the new file gets the permissions of the one it
    // replaces, or those of a new file.
    const QFileInfo cilj(d->datoteka);
    QFile::setPermissions(d->radna, cilj.exists() ? cilj.permissions()
                                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    std::error_code greska;
    // Replaces the earlier file in one step (a rename in one folder).
    std::filesystem::rename(QFileInfo(d->radna).filesystemFilePath(), cilj.filesystemFilePath(), greska);
    if (greska) {
        d->makni();
        throw Greska(nijeZapisana);
    }
    d->radna.clear();
}

void Pisac::odustani()
{
    d->makni();
}

namespace {

// How the rows of the embedded database hold what the shop keeps as dates: text "yyyy-MM-dd"
// or "yyyy-MM-dd HH:mm:ss" (seconds and milliseconds optional).
QVariant datumIzTeksta(const QString& s)
{
    const qsizetype n = s.size();
    if (n != 10 && n != 16 && n != 19 && n != 23) return {};
    if (s[4] != u'-' || s[7] != u'-') return {};
    const QDate dan = QDate::fromString(s.left(10), Qt::ISODate);
    if (!dan.isValid()) return {};
    if (n == 10) return dan;
    if (s[10] != u' ' && s[10] != u'T') return {};
    const QString t = s.mid(11);
    const QTime vrijeme = QTime::fromString(t, n == 16 ? u"HH:mm"_qs : n == 19 ? u"HH:mm:ss"_qs : u"HH:mm:ss.zzz"_qs);
    if (!vrijeme.isValid()) return {};
    return QDateTime(dan, vrijeme);
}

// A database value as the cell it becomes.
QVariant zaCeliju(QVariant v, const db::ColumnType& tip, bool ugradena)
{
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString s = v.toString();
        if (tip.kind == db::ColumnType::Number || tip.kind == db::ColumnType::Integer) {
            // A driver that hands decimals over as text.
            bool ok = false;
            const double x = QLocale::c().toDouble(s, &ok);
            if (ok) return tip.kind == db::ColumnType::Integer && std::floor(x) == x && std::abs(x) < 9e15 ? QVariant(qint64(x)) : QVariant(x);
        } else if (ugradena && tip.length < 0) {
            const QVariant d = datumIzTeksta(s);
            if (d.isValid()) return d;
        }
        return v;
    }
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        // A decimal column of the embedded database keeps a whole amount as an integer.
        if (tip.kind == db::ColumnType::Number) return v.toDouble();
        return v;
    default:
        return v;
    }
}

struct Prekinuto {};

}  // namespace

qint64 izvezi(db::Connection& veza, const QString& sql, const QVariantMap& params, const QString& datoteka,
              const std::function<bool(qint64)>& napredak)
{
    Pisac pisac(datoteka);
    const bool ugradena = veza.backend() == db::Backend::Sqlite;
    QVector<db::ColumnType> tipovi;
    bool stupci = false;
    qint64 redova = 0;
    QVariantList celije;
    try {
        veza.read(
            sql, params,
            [&](const db::Columns& c) {
                // The engine reads again after a lost link: the rows already written cannot be taken back.
                if (stupci) throw Greska(u"Veza s bazom prekinuta je tijekom izvoza; tablica nije zapisana."_qs);
                stupci = true;
                tipovi.resize(c.count());
                QVariantList naslov;
                for (int i = 0; i < c.count(); ++i) {
                    tipovi[i] = c.type(i);
                    naslov.append(c.name(i));
                }
                pisac.red(naslov);
            },
            [&](db::Row&& r) {
                celije.resize(r.size());
                for (qsizetype i = 0; i < r.size(); ++i) celije[i] = zaCeliju(std::move(r[i]), tipovi.value(i), ugradena);
                pisac.red(celije);
                ++redova;
                if (redova % kKorakNapretka == 0 && napredak && !napredak(redova)) throw Prekinuto{};
            });
    } catch (const Prekinuto&) {
        pisac.odustani();
        return -1;
    } catch (const db::DbError& e) {
        pisac.odustani();
        throw Greska(QStringLiteral("Izvoz nije uspio: %1").arg(e.message()));
    }
    pisac.zatvori();
    return redova;
}

}  // namespace tablice
