/*
 * Handlers registered on the parameter and language datasets copy values from the rows into the
 * shared Session and pass some of them on to Host. Registering reads nothing, so wireParametri
 * must run before the datasets open, or the work tied to that opening is missed.
 */
#include "data/Parametri.h"

#include "data/Data.h"
#include "data/Data2.h"
#include "data/Host.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "db/Dataset.h"

namespace data {

using db::Dataset;
using Ev = Dataset::Event;

void postaviWebPutanje(Session& s, const QString& webUrl)
{
    QString base = webUrl.trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    s.WebUrl = base;
    s.SWebMale = base + u"/slike/male/"_qs;
    s.SWebVelike = base + u"/slike/velike/"_qs;
    s.SWebImages = base + u"/images/"_qs;
    s.NewsWebMale = base + u"/images/news/"_qs;
    s.NewsWebVelike = s.NewsWebMale;
    s.SBanner = base + u"/banner/"_qs;
    s.PromoBanner = base + u"/promolanding/banner/"_qs;
    s.PromoBg = base + u"/promolanding/bg/"_qs;
    s.SWebGallery = base + u"/gallery/"_qs;
}


// The handlers keep references to `d`, `s` and `host`, which must therefore outlive the datasets'
// events.
void wireParametri(TFData& d, TFData2& d2, Session& s, Host& host)
{
    // The debug switch: the trace starts when it is on and writes only while it stays on.
    auto debugMode = [&d, &s](Dataset& p) {
        s.DebugMode = polje(p, u"DebugMode"_qs).toInt();
        // A later 0 changes only the session value; the monitor stays active.
        if (s.DebugMode == 1 && !d.Monitor.isActive()) d.Monitor.setActive(true);
    };

    // `debugMode` is captured by copy, since the local lambda is gone when the event fires.
    d.Parametri->on(Ev::AfterOpen, [&d, &s, &host, debugMode](Dataset& p) {
        postaviWebPutanje(s, polje(p, u"WebUrl"_qs).toString());
        s.IznosPDV = polje(p, u"PDV"_qs).toDouble();   // null reads as 0
        d.Korisnici->setParam(u"Koliko"_qs, 1000);
        host.setDatabaseCommandsEnabled(true, s.UserAdmin == 1);
        if (d.ThreadPitanja) d.ThreadPitanja();
        debugMode(p);
    });
    d.Parametri->on(Ev::AfterPost, debugMode);
    d.Parametri->on(Ev::AfterRefresh, debugMode);

    // A refresh also resets the working language to the main one, replacing any other choice in
    // the session.
    auto glavniJezik = [&s, &host](Dataset& g) {
        s.GlavniJezik = polje(g, u"TwoLetterISOCode"_qs).toString();
        s.IzborJezika = s.GlavniJezik;
        s.IzborJezikaNaziv = polje(g, u"Name"_qs).toString();
        host.setWorkingLanguage(s.IzborJezika);
    };
    d2.GlavniJezik->on(Ev::AfterOpen, glavniJezik);
    d2.GlavniJezik->on(Ev::AfterRefresh, glavniJezik);

    // `LangZbroj` counts every language; the list shows the active ones.
    d2.Jezik->on(Ev::AfterOpen, [](Dataset& j) {
        j.setFilter(u"Active = 1"_qs);
        j.setFiltered(true);
    });
}

int langZbroj(const TFData2& d2)
{
    // A closed or empty `Jezik` yields null, which toInt turns into 0.
    return polje(*d2.Jezik, u"LangZbroj"_qs).toInt();
}

}  // namespace data
