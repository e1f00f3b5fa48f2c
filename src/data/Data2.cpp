#include "data/Data2.h"

#include "data/Data.h"
#include "data/Host.h"
#include "data/Parametri.h"
#include "data/PravilaArtikla.h"
#include "data/PravilaKataloga.h"
#include "data/Session.h"

namespace data {

TFData2::TFData2(TFData& data, Session& session, QObject* parent) : DataModule(parent), m_session(session)
{
    db::Connection& baza = data.Baza;
    // Every language with the number of all of them; the list then shows the active ones.
    Jezik = &add(baza, u"Jezik"_qs)
                 .sql(u"SELECT l.*, (SELECT COUNT(*) FROM Lang) AS LangZbroj FROM Lang l ORDER BY l.GlavniJezik DESC, l.Name"_qs)
                 .key(u"id"_qs)
                 .tag(0);
    GlavniJezik = &add(baza, u"GlavniJezik"_qs)
                       .sql(u"SELECT id, Name, TwoLetterISOCode, ThreeLetterISOCode, Active, GlavniJezik FROM Lang WHERE GlavniJezik = 1"_qs)
                       .key(u"id"_qs)
                       .tag(0)
                       .readOnly();
    SocialNetworks = &add(baza, u"SocialNetworks"_qs).table(u"SocialNetworks"_qs).key(u"Id"_qs);

    wireParametri(data, *this, session, data.host());
    // Messages of the rules go to the debug log until the main window passes a message box.
    Host& host = data.host();
    const Poruka poruka = [&host](const QString& text) { host.appendLog(text); };
    wireArtikli(data, session, poruka);
    wireKatalog(data, *this, session, poruka);
}

}  // namespace data
