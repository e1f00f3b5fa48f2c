#include "shell/Profiles.h"

#include "data/ApiSlika.h"

#include <QRegularExpression>
#include <algorithm>

namespace shell {

namespace {

const QString kLista = QStringLiteral("Konekcija");
const QString kZadnji = QStringLiteral("Zadnji");
const QStringList kLozinke = {QStringLiteral("pwd"), QStringLiteral("Fpwd"), QStringLiteral("Lozinka")};

// QSettings takes "/" and "\" in a key as group separators: a profile name used as a key or
// group has them (and "%", the escape itself) written as %2F, %5C and %25.
QString escaped(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'%') out += QLatin1String("%25");
        else if (c == u'/') out += QLatin1String("%2F");
        else if (c == u'\\') out += QLatin1String("%5C");
        else out += c;
    }
    return out;
}

QString unescaped(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QStringView code = QStringView(key).mid(i + 1, 2);
        if (key[i] == u'%' && code.size() == 2) {
            if (code.compare(QLatin1String("25"), Qt::CaseInsensitive) == 0) { out += u'%'; i += 2; continue; }
            if (code.compare(QLatin1String("2F"), Qt::CaseInsensitive) == 0) { out += u'/'; i += 2; continue; }
            if (code.compare(QLatin1String("5C"), Qt::CaseInsensitive) == 0) { out += u'\\'; i += 2; continue; }
        }
        out += key[i];
    }
    return out;
}

QString profilGrupa(const QString& naziv) { return kLista + u'/' + escaped(naziv.trimmed()); }
QString profilTajne(const QString& naziv) { return kLista + u'/' + naziv.trimmed() + u'/'; }
const QString& zadnjiTajne()
{
    static const QString prefix = kZadnji + u'/';
    return prefix;
}

// A text value; an unquoted "a, b" in a hand-written INI file comes back as a list.
QString text(const QSettings& s, const QString& key, const QString& fallback = {})
{
    const QVariant v = s.value(key);
    if (!v.isValid()) return fallback;
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1String(", "));
    return v.toString();
}

bool flag(const QSettings& s, const QString& key, bool fallback)
{
    const QVariant v = s.value(key);
    return v.isValid() ? v.toInt() == 1 : fallback;
}

}  // namespace

ConnectionProfiles::ConnectionProfiles(QSettings& settings, common::SecretStore& secrets)
    : m_settings(settings), m_secrets(secrets)
{
}

bool ConnectionProfiles::pamtiLozinke() const { return m_secrets.available(); }

QStringList ConnectionProfiles::nazivi() const
{
    m_settings.beginGroup(kLista);
    const QStringList keys = m_settings.childKeys();
    m_settings.endGroup();
    QStringList out;
    for (const QString& key : keys) {
        const QString naziv = unescaped(key);
        if (naziv != kZadnji && naziv != QLatin1String("Dm_User")) out << naziv;
    }
    std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return out;
}

// Reads the values of one group (a profile or the last-used values). A password still in the
// file as text wins over the store: it has not been moved yet.
static Profil citaj(QSettings& s, common::SecretStore& secrets, const QString& grupa, const QString& tajne)
{
    Profil p;
    s.beginGroup(grupa);
    p.baza = text(s, QStringLiteral("baza")).compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0 ? db::Backend::Sqlite
                                                                                                  : db::Backend::SqlServer;
    p.datoteka = text(s, QStringLiteral("datoteka"));
    p.host = text(s, QStringLiteral("host"));
    p.user = text(s, QStringLiteral("user"));
    p.database = text(s, QStringLiteral("database"));
    p.port = text(s, QStringLiteral("port"));
    // Off only when written off; profiles saved before the value existed are encrypted.
    const QString encrypt = text(s, QStringLiteral("Encrypt")).trimmed();
    p.sifriranje = encrypt != QLatin1String("0") && encrypt.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    p.fhost = text(s, QStringLiteral("Fhost"));
    p.fuser = text(s, QStringLiteral("Fuser"));
    p.fport = text(s, QStringLiteral("FPort"), p.fport);
    p.ftproot = text(s, QStringLiteral("Ftproot"));
    p.korisnik = text(s, QStringLiteral("Korisnik"));
    p.zapamti = flag(s, QStringLiteral("Zapamti"), false);
    p.fpassive = flag(s, QStringLiteral("FPassive"), true);
    p.fnoop = flag(s, QStringLiteral("FNoop"), false);
    p.ftls = flag(s, QStringLiteral("FTls"), false);
    QString* polja[] = {&p.pwd, &p.fpwd, &p.lozinka};
    for (int i = 0; i < 3; ++i) {
        const QString& ime = kLozinke[i];
        if (s.contains(ime)) *polja[i] = text(s, ime);
        else *polja[i] = secrets.read(tajne + ime).value_or(QString());
    }
    s.endGroup();
    return p;
}

enum class Korisnika { Pisi, Preskoci };

// Writes the values of one group. Passwords go to the store (or nowhere); any plain one left
// in the file is removed. With Korisnika::Preskoci "Korisnik" and "Lozinka" stay as they are.
static void pisi(QSettings& s, common::SecretStore& secrets, const QString& grupa, const QString& tajne, const Profil& p,
                 Korisnika korisnika)
{
    s.beginGroup(grupa);
    s.setValue(QStringLiteral("baza"), p.baza == db::Backend::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("mssql"));
    s.setValue(QStringLiteral("datoteka"), p.datoteka);
    s.setValue(QStringLiteral("host"), p.host);
    s.setValue(QStringLiteral("user"), p.user);
    s.setValue(QStringLiteral("database"), p.database);
    s.setValue(QStringLiteral("port"), p.port);
    s.setValue(QStringLiteral("Encrypt"), p.sifriranje ? 1 : 0);
    s.setValue(QStringLiteral("Fhost"), p.fhost);
    s.setValue(QStringLiteral("Fuser"), p.fuser);
    s.setValue(QStringLiteral("FPort"), p.fport);
    if (korisnika == Korisnika::Pisi) s.setValue(QStringLiteral("Korisnik"), p.korisnik);
    s.setValue(QStringLiteral("Zapamti"), p.zapamti ? 1 : 0);
    s.setValue(QStringLiteral("FPassive"), p.fpassive ? 1 : 0);
    s.setValue(QStringLiteral("FNoop"), p.fnoop ? 1 : 0);
    s.setValue(QStringLiteral("FTls"), p.ftls ? 1 : 0);

    const bool store = secrets.available();
    const QString lozinka = p.zapamti ? p.lozinka : QString();
    const QString* vrijednosti[] = {&p.pwd, &p.fpwd, &lozinka};
    for (int i = 0; i < 3; ++i) {
        const QString& ime = kLozinke[i];
        if (i == 2 && korisnika == Korisnika::Preskoci) continue;
        s.remove(ime);
        if (!store) continue;
        if (vrijednosti[i]->isEmpty()) secrets.remove(tajne + ime);
        else secrets.write(tajne + ime, *vrijednosti[i]);
    }
    s.endGroup();
}

std::optional<Profil> ConnectionProfiles::ucitaj(const QString& naziv) const
{
    if (naziv.trimmed().isEmpty()) return std::nullopt;
    const QString grupa = profilGrupa(naziv);
    m_settings.beginGroup(grupa);
    const bool postoji = !m_settings.childKeys().isEmpty();
    m_settings.endGroup();
    if (!postoji) return std::nullopt;
    Profil p = citaj(m_settings, m_secrets, grupa, profilTajne(naziv));
    p.naziv = naziv;
    return p;
}

std::optional<Profil> ConnectionProfiles::zadnji() const
{
    m_settings.beginGroup(kZadnji);
    const bool postoji = !m_settings.childKeys().isEmpty();
    m_settings.endGroup();
    if (!postoji) return std::nullopt;
    Profil p = citaj(m_settings, m_secrets, kZadnji, zadnjiTajne());
    p.naziv = text(m_settings, kZadnji + QLatin1String("/konekcija"));
    return p;
}

void ConnectionProfiles::spremiFtproot(const QString& naziv, const QString& ftproot)
{
    if (!naziv.trimmed().isEmpty()) m_settings.setValue(profilGrupa(naziv) + QLatin1String("/Ftproot"), ftproot);
    m_settings.setValue(kZadnji + QLatin1String("/Ftproot"), ftproot);
    m_settings.sync();
}

void ConnectionProfiles::spremiFtp(const QString& naziv, const Profil& ftp)
{
    const auto pisiFtp = [&](const QString& grupa, const QString& tajne) {
        m_settings.beginGroup(grupa);
        m_settings.setValue(QStringLiteral("Fhost"), ftp.fhost);
        m_settings.setValue(QStringLiteral("Fuser"), ftp.fuser);
        m_settings.setValue(QStringLiteral("FPort"), ftp.fport);
        m_settings.setValue(QStringLiteral("FPassive"), ftp.fpassive ? 1 : 0);
        m_settings.setValue(QStringLiteral("FTls"), ftp.ftls ? 1 : 0);
        m_settings.remove(QStringLiteral("Fpwd"));
        m_settings.endGroup();
        if (!m_secrets.available()) return;
        if (ftp.fpwd.isEmpty()) m_secrets.remove(tajne + QStringLiteral("Fpwd"));
        else m_secrets.write(tajne + QStringLiteral("Fpwd"), ftp.fpwd);
    };
    if (ucitaj(naziv)) pisiFtp(profilGrupa(naziv), profilTajne(naziv));
    pisiFtp(kZadnji, zadnjiTajne());
    m_settings.sync();
}

bool ConnectionProfiles::imaApiKljuc() const
{
    return m_secrets.available() && !m_secrets.read(QLatin1String(data::ApiSlika::kKljucTajne)).value_or(QString()).isEmpty();
}

bool ConnectionProfiles::spremiApiKljuc(const QString& kljuc)
{
    return m_secrets.available() && m_secrets.write(QLatin1String(data::ApiSlika::kKljucTajne), kljuc);
}

QString ConnectionProfiles::ispravanApiKljuc(const QString& upisano)
{
    static const QRegularExpression oblik(QStringLiteral("^[0-9a-f]{43}$"));
    const QString kljuc = upisano.trimmed().toLower();
    return oblik.match(kljuc).hasMatch() ? kljuc : QString();
}

void ConnectionProfiles::spremi(const Profil& p)
{
    if (p.naziv.trimmed().isEmpty()) return;   // never a list entry without a name
    pisi(m_settings, m_secrets, profilGrupa(p.naziv), profilTajne(p.naziv), p, Korisnika::Pisi);
    m_settings.setValue(kZadnji + QLatin1String("/konekcija"), p.naziv);
    pisi(m_settings, m_secrets, kZadnji, zadnjiTajne(), p, Korisnika::Pisi);
    m_settings.setValue(kLista + u'/' + escaped(p.naziv), QString());
    m_settings.sync();
}

void ConnectionProfiles::odabran(const Profil& fromFields)
{
    m_settings.setValue(kZadnji + QLatin1String("/konekcija"), fromFields.naziv);
    pisi(m_settings, m_secrets, kZadnji, zadnjiTajne(), fromFields,
         fromFields.zapamti ? Korisnika::Pisi : Korisnika::Preskoci);
    m_settings.sync();
}

void ConnectionProfiles::obrisi(const QString& naziv)
{
    if (naziv.trimmed().isEmpty()) return;
    m_settings.remove(profilGrupa(naziv));
    m_settings.remove(kLista + u'/' + escaped(naziv));
    m_settings.remove(kZadnji);
    for (const QString& ime : kLozinke) {
        m_secrets.remove(profilTajne(naziv) + ime);
        m_secrets.remove(zadnjiTajne() + ime);
    }
    m_settings.sync();
}

}  // namespace shell
