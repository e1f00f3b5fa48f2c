#include "shell/Alati.h"

#include "common/System.h"
#include "data/Data.h"
#include "data/Session.h"
#include "db/Dataset.h"
#include "db/Errors.h"
#include "db/StoredProc.h"
#include "shell/Dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace shell {

// ------------------------------------------------------------------ wait box

Cekanje::Cekanje(QWidget* parent, const QString& text, int width)
{
    auto* box = new QFrame(parent, Qt::Tool | Qt::FramelessWindowHint);
    box->setObjectName(u"TFLoading"_qs);
    box->setFrameShape(QFrame::Box);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* label = new QLabel(text, box);
    label->setObjectName(u"Label1"_qs);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(label);
    if (width > 0)
        box->setFixedWidth(width);
    box->adjustSize();
    const QWidget* over = parent ? parent->window() : nullptr;
    const QRect area = over ? over->geometry()
                            : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                 : QRect());
    if (area.isValid())
        box->move(area.center() - QPoint(box->width() / 2, box->height() / 2));
    box->show();
    m_box = box;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Cekanje::~Cekanje()
{
    delete m_box.data();
    QApplication::restoreOverrideCursor();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString NemaPravaTekst()
{
    return u"Nemate pravo pristupa! Kontaktirajte administratora."_qs;
}

// ------------------------------------------------------------------ help

namespace {

QString bezKosihCrta(QString s)
{
    s = s.trimmed();
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

}  // namespace

QUrl AdresaPomoci(QSettings& qelIni, const QString& webUrl)
{
    QString address = qelIni.value(u"Cfg/HelpUrl"_qs).toString().trimmed();
    if (address.isEmpty()) {
        QString site = bezKosihCrta(webUrl);
        if (site.isEmpty())
            site = bezKosihCrta(qelIni.value(u"Cfg/WebUrl"_qs).toString());
        if (site.isEmpty())
            return {};
        address = site + u"/help"_qs;
    }
    if (!address.contains(u"://"_qs))
        address.prepend(u"https://"_qs);
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https"_qs && scheme != u"http"_qs))
        return {};
    return url;
}

bool Pomoc(QSettings& qelIni, Dialogs& dialogs, const QString& webUrl)
{
    const QUrl url = AdresaPomoci(qelIni, webUrl);
    if (!url.isValid()) {
        dialogs.upozorenje(u"Adresa online pomoći nije postavljena! Upišite je u QEL.ini, odjeljak [Cfg], ključ HelpUrl."_qs);
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        dialogs.upozorenje(u"Adresu "_qs + url.toString() + u" nije moguće otvoriti u pregledniku."_qs);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ maintenance

namespace {

bool administrator(const data::Session& s, Dialogs& dialogs)
{
    if (s.UserAdmin == 1)
        return true;
    dialogs.upozorenje(NemaPravaTekst());
    return false;
}

// Whether the database has the procedure of a maintenance command; when not, the user is told
// `nedostupno`, which names the work and not the procedure.
bool imaProceduru(data::TFData& d, const QString& procedura, const QString& nedostupno, Dialogs& dialogs)
{
    try {
        if (db::StoredProc::exists(d.Baza, procedura))
            return true;
    } catch (const db::Abort&) {
        return false;
    } catch (const db::DbError& e) {
        dialogs.upozorenje(e.message());
        return false;
    }
    dialogs.obavijest(nedostupno);
    return false;
}

}  // namespace

bool ObrisiCacheKomponenti(data::TFData& d, const data::Session& s, Dialogs& dialogs)
{
    if (!administrator(s, dialogs))
        return false;
    try {
        d.MyBatch.clear();
        d.MyBatch.add(d.Baza.dialect().truncateTable(u"Cache"_qs));
        d.MyBatch.execute();
    } catch (const db::Abort&) {
        return false;
    } catch (const db::DbError& e) {
        dialogs.upozorenje(e.message());
        return false;
    }
    dialogs.obavijest(u"Obrada završena!"_qs);
    return true;
}

bool ObradaPodataka(data::TFData& d, const data::Session& s, Dialogs& dialogs, QWidget* parent)
{
    if (!administrator(s, dialogs))
        return false;
    if (!imaProceduru(d, u"A_Shop_Fixing"_qs, u"Obrada podataka nije dostupna na ovoj bazi podataka."_qs, dialogs))
        return false;
    if (!dialogs.pitanje(u"Želite li pokrenuti obradu podataka?\nVrijeme obrade ovisi o količini povezanih podataka u bazi!"_qs))
        return false;
    QString error;
    bool ok = false;
    {
        Cekanje wait(parent);
        try {
            db::StoredProc(d.Baza, u"A_Shop_Fixing"_qs).exec();
            ok = true;
        } catch (const db::Abort&) {
        } catch (const db::DbError& e) {
            error = QStringLiteral("Greška (%1): %2").arg(u"DbError"_qs, e.message());
        } catch (const std::exception& e) {
            error = QStringLiteral("Greška (%1): %2").arg(u"Exception"_qs, QString::fromLocal8Bit(e.what()));
        }
        common::OslobodiMemoriju();
    }
    if (!error.isEmpty())
        dialogs.upozorenje(error);
    else if (ok)
        dialogs.obavijest(u"Obrada završena!"_qs);
    return ok;
}

bool KreirajIndexPretrage(data::TFData& d, const data::Session& s, Dialogs& dialogs, QWidget* parent)
{
    if (!d.Artikli->isOpen() || !d.imaArtikala())
        return false;
    if (!administrator(s, dialogs))
        return false;
    if (!imaProceduru(d, u"A_Search_Index_Postavi"_qs, u"Index pretrage nije moguće kreirati na ovoj bazi podataka."_qs,
                      dialogs))
        return false;
    if (!dialogs.pitanje(u"Oprez! Želite li postaviti index pretrage?"_qs))
        return false;
    QVariant msgText;
    QString error;
    bool ok = false;
    {
        Cekanje wait(parent, u"Kreiram index pretrage. Pričekajte trenutak!"_qs, 350);
        db::StoredProc proc(d.Baza, u"A_Search_Index_Postavi"_qs);
        proc.inOut(u"MsgText"_qs, QVariant());
        try {
            proc.exec();
            ok = true;
            msgText = proc.out(u"MsgText"_qs);
        } catch (const db::Abort&) {
        } catch (const db::DbError& e) {
            error = e.message();
        }
        common::OslobodiMemoriju();
    }
    if (!msgText.isNull())
        dialogs.obavijest(msgText.toString());
    if (!error.isEmpty())
        dialogs.upozorenje(error);
    return ok;
}

// ------------------------------------------------------------------ update check

std::optional<OpisNadogradnje> ProcitajOpisNadogradnje(const QByteArray& raw)
{
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.contains('\0'))
        return std::nullopt;
    std::optional<QString> version;
    QString address;
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#') || line.startsWith(u'['))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2).trimmed();
        if (key == u"version"_qs || key == u"verzija"_qs) {
            if (version && *version != value)
                return std::nullopt;   // two different versions announced
            version = value;
        } else if (key == u"url"_qs || key == u"download"_qs) {
            address = value;
        }
    }
    static const QRegularExpression format(u"^\\d{1,9}(\\.\\d{1,9}){0,3}$"_qs);
    if (!version || !format.match(*version).hasMatch())
        return std::nullopt;
    return OpisNadogradnje{*version, address};
}

namespace {

std::array<qint64, 4> brojevi(const QString& v)
{
    std::array<qint64, 4> n{0, 0, 0, 0};
    const QStringList parts = v.trimmed().split(u'.');
    if (parts.size() > 4)
        return n;
    std::array<qint64, 4> read{0, 0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        read[size_t(i)] = parts.at(i).toLongLong(&ok);
        if (!ok || read[size_t(i)] < 0)
            return n;
    }
    return read;
}

}  // namespace

int UsporediVerzije(const QString& a, const QString& b)
{
    const auto x = brojevi(a);
    const auto y = brojevi(b);
    for (size_t i = 0; i < 4; ++i) {
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    }
    return 0;
}

QUrl AdresaOpisaNadogradnje(const QString& webUrl, const PravilaNadogradnje& pravila, QString* greska)
{
    auto refuse = [greska](const QString& why) {
        if (greska)
            *greska = why;
        return QUrl();
    };
    QString site = bezKosihCrta(webUrl);
    if (site.isEmpty())
        return refuse(u"Adresa web trgovine (WebUrl) nije upisana u parametrima trgovine!"_qs);
    const qsizetype sep = site.indexOf(u"://"_qs);
    const QString scheme = sep < 0 ? QString() : site.left(sep).toLower();
    if (sep < 0)
        site.prepend(u"https://"_qs);
    else if (scheme == u"http"_qs && !pravila.dopustiHttp)
        site = u"https://"_qs + site.mid(sep + 3);   // read over TLS only
    else if (scheme != u"https"_qs && scheme != u"http"_qs)
        return refuse(u"Adresa web trgovine \""_qs + webUrl.trimmed()
                      + u"\" nije podržana za provjeru nadogradnje; dopuštena je samo https adresa."_qs);
    const QUrl url(site + u"/qel/qel.inf"_qs, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return refuse(u"Adresa web trgovine \""_qs + webUrl.trimmed() + u"\" nije ispravna!"_qs);
    return url;
}

RezultatNadogradnje ProvjeriNadogradnju(const QString& webUrl, const QString& trenutnaVerzija,
                                        const PravilaNadogradnje& pravila)
{
    RezultatNadogradnje r;
    QString why;
    const QUrl url = AdresaOpisaNadogradnje(webUrl, pravila, &why);
    if (!url.isValid()) {
        r.poruka = why;
        return r;
    }

    QNetworkAccessManager nam;
    QNetworkRequest request(url);
    request.setTransferTimeout(pravila.timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, u"QEL Pro+ "_qs + trenutnaVerzija);
    QNetworkReply* reply = nam.get(request);

    bool tooLarge = false, timedOut = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        if (received > pravila.najvecaVelicina || total > pravila.najvecaVelicina) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(pravila.timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();
    if (!reply->isFinished())
        reply->abort();   // the application is quitting

    const QString where = url.toString();
    if (tooLarge) {
        r.stanje = RezultatNadogradnje::Neispravan;
        r.poruka = u"Opis nadogradnje na adresi "_qs + where + u" nije ispravan!"_qs;
    } else if (timedOut || reply->error() == QNetworkReply::OperationCanceledError
               || reply->error() == QNetworkReply::TimeoutError) {
        r.poruka = u"Provjera nadogradnje nije uspjela: adresa "_qs + where + u" nije odgovorila."_qs;
    } else if (reply->error() != QNetworkReply::NoError) {
        r.poruka = u"Provjera nadogradnje nije uspjela ("_qs + where + u"):\n"_qs + reply->errorString();
    } else {
        const std::optional<OpisNadogradnje> opis = ProcitajOpisNadogradnje(reply->read(pravila.najvecaVelicina + 1));
        if (!opis) {
            r.stanje = RezultatNadogradnje::Neispravan;
            r.poruka = u"Opis nadogradnje na adresi "_qs + where + u" nije ispravan!"_qs;
        } else {
            r.verzija = opis->verzija;
            if (UsporediVerzije(opis->verzija, trenutnaVerzija) > 0) {
                const QUrl download(opis->adresa, QUrl::StrictMode);
                const QString scheme = download.scheme().toLower();
                const bool usable = download.isValid() && !download.host().isEmpty()
                                    && (scheme == u"https"_qs || (pravila.dopustiHttp && scheme == u"http"_qs));
                r.adresa = usable ? download.toString() : url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString();
                r.stanje = RezultatNadogradnje::Nova;
                r.poruka = u"Dostupna je nova verzija programa "_qs + opis->verzija + u" (instalirana verzija "_qs
                           + trenutnaVerzija + u").\nNovu verziju preuzmite s adrese:\n"_qs + r.adresa;
            } else {
                r.stanje = RezultatNadogradnje::NemaNove;
                r.poruka = u"Trenutno nema nadogradnje za program!"_qs;
            }
        }
    }
    return r;
}

RezultatNadogradnje NadogradnjaPrograma(data::TFData& d, Dialogs& dialogs, const PravilaNadogradnje& pravila)
{
    QString webUrl;
    try {
        if (!d.Parametri->isOpen())
            d.Parametri->open();
        webUrl = d.Parametri->value(u"WebUrl"_qs).toString();
    } catch (const db::Abort&) {
        return {};
    } catch (const db::DbError& e) {
        dialogs.upozorenje(e.message());
        return {RezultatNadogradnje::Greska, {}, {}, e.message()};
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RezultatNadogradnje r = ProvjeriNadogradnju(webUrl, common::VerzijaPrograma(), pravila);
    QApplication::restoreOverrideCursor();
    if (r.stanje == RezultatNadogradnje::Nova || r.stanje == RezultatNadogradnje::NemaNove)
        dialogs.obavijest(r.poruka);
    else
        dialogs.upozorenje(r.poruka);
    return r;
}

}  // namespace shell
