/*
 * Keeps two named connections open on one profile and remembers that profile so further
 * connections can be made from it. spoji() must succeed before novaVeza() can work, and zatvori()
 * forgets the profile. The two text builders supply the column list and the FROM part of one
 * SELECT, so the table aliases must agree between them.
 */
#include "data/Data4.h"

#include "data/Host.h"
#include "db/Errors.h"

namespace data {

TFData4::TFData4(Host& host, QObject* parent)
    : QObject(parent), ADOConn(QStringLiteral("ADOConn")), ADONarudzbe(QStringLiteral("ADONarudzbe")), m_host(host)
{
}

void TFData4::spoji(const db::ConnectionParams& params)
{
    // Kept for novaVeza(), which opens its connection with the same values.
    m_params = params;
    ADOConn.open(params);
    ADONarudzbe.open(params);
}

void TFData4::zatvori()
{
    ADOConn.close();
    ADONarudzbe.close();
    m_params = {};
}

std::unique_ptr<db::Connection> TFData4::novaVeza(const QString& ime) const
{
    // After zatvori() the profile is empty, so an open ADOConn is the sign that m_params can be
    // used.
    if (!ADOConn.isOpen()) throw db::DbError(u"Veza s bazom nije otvorena."_qs);
    auto veza = std::make_unique<db::Connection>(ime);
    veza->open(m_params);
    return veza;
}

QString TFData4::ADOArtikliOdabir() const
{
    return QStringLiteral(
        "a.*, m.Naziv AS ManufactureNaziv, va.Vrsta AS VrstaArtiklaNaziv, s.Naziv AS SupplierNaziv, mo.Naziv AS NazivModula, "
        "vp.Vrsta AS VrstaProdajeNaziv, mj.Mjera AS MjeraNaziv, vi.Naziv AS VrijemeIsporukeNaziv, pak.Vrsta AS VrstaPakiranja, "
        "sv.Naziv AS PratiSkladisteNaziv, PakKolMjera.Mjera AS PakKolMjeraNaziv, PretvorbaMjera.Mjera AS PretvorbaMjereNaziv");
}

// Outer joins keep an article whose lookup value is null or has no matching row; its name column
// is then null. Mjera is joined three times under different aliases, once for each unit column of
// the article. A new alias here needs its column in ADOArtikliOdabir(), and the reverse.
QString TFData4::ADOArtikliIzvor() const
{
    const db::Dialect& d = ADOConn.dialect();
    const auto spoj = [&d](const char* tablica, const char* alias, const char* uvjet) {
        return QStringLiteral(" LEFT OUTER JOIN ") + d.readTable(QLatin1String(tablica), QLatin1String(alias)) + QStringLiteral(" ON ")
               + QLatin1String(uvjet);
    };
    return d.readTable(QStringLiteral("Artikli"), QStringLiteral("a")) + spoj("Manufacture", "m", "m.id = a.ManufactureId")
           + spoj("VrstaArtikla", "va", "va.id = a.VrstaArtikla") + spoj("Supplier", "s", "s.id = a.Supplier")
           + spoj("Moduli", "mo", "mo.Id = a.Modul") + spoj("VrstaProdaje", "vp", "vp.id = a.VrstaProdaje")
           + spoj("Mjera", "mj", "mj.id = a.Mjera") + spoj("VrijemeIsporuke", "vi", "vi.id = a.VrijemeIsporuke")
           + spoj("VrstaPakiranja", "pak", "pak.id = a.PakVrsta") + spoj("SkladisteVrsta", "sv", "sv.Id = a.PratiSkladiste")
           + spoj("Mjera", "PakKolMjera", "PakKolMjera.id = a.PakKolMjera")
           + spoj("Mjera", "PretvorbaMjera", "PretvorbaMjera.id = a.PretvorbaMjere");
}

}  // namespace data
