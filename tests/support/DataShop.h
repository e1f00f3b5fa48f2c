#pragma once
#include "data/Data.h"
#include "data/Data2.h"
#include "data/Pravila.h"
#include "data/Session.h"
#include "embedded/EmbeddedShop.h"
#include "support/FakeHost.h"
#include "support/TdsServer.h"
#include "support/DemoShop.h"

#include <QDateTime>
#include <QFile>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <memory>

// The procedures the test server knows for the shop's datasets, with the contracts of the
// embedded ones. GenerateBon (Koliko): a voucher code of Koliko upper-case letters and digits
// (8 when Koliko is missing or below 4, at most 50) that no voucher holds yet.
// Lang_Translate (source, target, translateText): "target:text" as the translation; the text
// "kvar" gets the service's error instead, "djelomicno" the error with a translation as well.
// A_Update_Table (ArtiklIdString, Table, Column, KeyField, Value): the bulk change, here only of
// the articles' Garancija by Id (what the tests change); Broj: the rows changed.
// The order procedures (POrder_Delete, Order_Cancel, Order_Shipped, SoldNum, A_Order_Send_Mail,
// Export_Order_XML, POrder_Naruci, CartHead_Kreiraj, CartHead_Brisi, POrder_Clone) as the embedded
// ones do them, in short: the XML holds the order's number only, a copy or an order of a cart
// the main columns, and the mail refuses only a status the customer is not told of.
inline const char* const kTestProcedures = R"json([
  {"name": "A_Update_Table",
   "parameters": [{"name": "ArtiklIdString"}, {"name": "Table"}, {"name": "Column"}, {"name": "KeyField"}, {"name": "Value"}],
   "body": ["UPDATE Artikli SET Garancija = :Value WHERE :Table = 'Artikli' AND :Column = 'Garancija' AND :KeyField = 'Id' AND id IN (SELECT value FROM json_each('[' || :ArtiklIdString || ']'))",
            "SELECT changes() AS Broj"]},
  {"name": "Lang_Translate",
   "parameters": [{"name": "source"}, {"name": "target"}, {"name": "translateText"}],
   "body": ["SELECT CASE WHEN :translateText = 'kvar' THEN '' ELSE :target || ':' || :translateText END AS Rezultat, CASE :translateText WHEN 'kvar' THEN 'Usluga prevođenja trenutno ne radi.' WHEN 'djelomicno' THEN 'Prijevod je djelomičan.' ELSE '' END AS MsgError"]},
  {"name": "GenerateBon",
   "parameters": [{"name": "Koliko", "default": null}],
   "body": ["WITH RECURSIVE duljina(n) AS (SELECT CASE WHEN :Koliko IS NULL OR :Koliko < 4 THEN 8 WHEN :Koliko > 50 THEN 50 ELSE CAST(:Koliko AS INTEGER) END), pokusaj(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM pokusaj WHERE i < 100), kod(Bon) AS (SELECT substr(upper(hex(randomblob(25))), 1, (SELECT n FROM duljina)) FROM pokusaj) SELECT Bon FROM kod WHERE Bon NOT IN (SELECT BonCode FROM Bonovi WHERE BonCode IS NOT NULL) LIMIT 1"]},
  {"name": "POrder_Delete", "parameters": [{"name": "OrderId"}], "body": ["DELETE FROM OrderItem WHERE OrderId = :OrderId", "DELETE FROM OrderHead WHERE id = :OrderId"]},
  {"name": "Order_Cancel", "parameters": [{"name": "OrderId"}, {"name": "OrderLink"}], "body": ["UPDATE OrderHead SET Canceled = 1, CanceledDate = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), Status = 7 WHERE id = :OrderId AND (COALESCE(:OrderLink, '') = '' OR COALESCE(OrderLink, '') = :OrderLink)"]},
  {"name": "Order_Shipped", "parameters": [{"name": "OrderId"}, {"name": "Korisnik"}], "body": ["INSERT INTO UserPoints (KorisnikId, Grupa, GrupaNaziv, Code, Points, OrderId) SELECT :Korisnik, 1, 'Narudžba', '', CAST((SELECT COALESCE(SveUkupno, 0) FROM OrderHead WHERE id = :OrderId) / 10 AS INTEGER), :OrderId WHERE (SELECT COALESCE(Shipped, 0) = 0 AND COALESCE(WholeSale, 0) <> 1 FROM OrderHead WHERE id = :OrderId) AND CAST((SELECT COALESCE(SveUkupno, 0) FROM OrderHead WHERE id = :OrderId) / 10 AS INTEGER) > 0 AND EXISTS (SELECT 1 FROM Korisnici WHERE id = :Korisnik)", "UPDATE Korisnici SET Points = COALESCE(Points, 0) + CAST((SELECT COALESCE(SveUkupno, 0) FROM OrderHead WHERE id = :OrderId) / 10 AS INTEGER) WHERE id = :Korisnik AND (SELECT COALESCE(Shipped, 0) = 0 AND COALESCE(WholeSale, 0) <> 1 FROM OrderHead WHERE id = :OrderId) AND CAST((SELECT COALESCE(SveUkupno, 0) FROM OrderHead WHERE id = :OrderId) / 10 AS INTEGER) > 0", "SELECT CAST(COALESCE((SELECT Points FROM Korisnici WHERE id = :Korisnik), 0) AS INTEGER) AS UkupanIznos, CASE WHEN (SELECT COALESCE(Shipped, 0) = 0 AND COALESCE(WholeSale, 0) <> 1 FROM OrderHead WHERE id = :OrderId) AND EXISTS (SELECT 1 FROM Korisnici WHERE id = :Korisnik) THEN CAST((SELECT COALESCE(SveUkupno, 0) FROM OrderHead WHERE id = :OrderId) / 10 AS INTEGER) ELSE 0 END AS DodanIznos, CAST(COALESCE((SELECT ReferralPoints FROM Korisnici WHERE id = :Korisnik), 0) AS INTEGER) AS UkupnoReferralPointa, 0 AS DodanIznosReferralPointa", "UPDATE OrderHead SET Shipped = 1, ShippedDate = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), Status = 5 WHERE id = :OrderId"]},
  {"name": "SoldNum", "parameters": [{"name": "OrderId"}], "body": []},
  {"name": "A_Order_Send_Mail", "parameters": [{"name": "Id"}, {"name": "Email"}, {"name": "OrderLink"}, {"name": "Status"}, {"name": "Jezik"}, {"name": "VrstaMaila"}, {"name": "MsgText", "output": true, "default": null}], "body": ["INSERT INTO OrderMail (OrderId, Email, OrderLink, Status, Jezik, VrstaMaila) SELECT :Id, :Email, :OrderLink, :Status, :Jezik, :VrstaMaila WHERE NOT (:VrstaMaila = 1 AND COALESCE((SELECT ValidSend FROM OrderStatus WHERE id = :Status), 0) <> 1) AND COALESCE(:Email, '') <> '' AND EXISTS (SELECT 1 FROM OrderHead WHERE id = :Id)", "UPDATE OrderHead SET EmailSend = 1, EmailSendDate = strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime') WHERE id = :Id AND NOT (:VrstaMaila = 1 AND COALESCE((SELECT ValidSend FROM OrderStatus WHERE id = :Status), 0) <> 1) AND COALESCE(:Email, '') <> '' AND EXISTS (SELECT 1 FROM OrderHead WHERE id = :Id)"], "outputs": {"MsgText": "CASE WHEN (:VrstaMaila = 1 AND COALESCE((SELECT ValidSend FROM OrderStatus WHERE id = :Status), 0) <> 1) THEN 'Status narudžbe se ne šalje kupcu.' WHEN :VrstaMaila = 1 THEN 'Kupcu je poslan mail o statusu narudžbe.' END"}},
  {"name": "Export_Order_XML", "parameters": [{"name": "OrderId"}], "body": ["SELECT '<?xml version=\"1.0\" encoding=\"UTF-8\"?><Narudzba><id>' || id || '</id></Narudzba>' AS XMLExport FROM OrderHead WHERE id = :OrderId"]},
  {"name": "POrder_Naruci", "parameters": [{"name": "Narudzbe"}, {"name": "Naruci"}], "body": ["SELECT i.Sifra AS Sifra, MAX(i.Artikl) AS Artikl, a.Nabavna AS Nabavna, a.Supplier AS Supplier, s.Naziv AS Naziv, SUM(i.Kolicina) AS Kolicina, a.KateId AS KateId, m.Mjera AS Mjera FROM OrderItem i LEFT JOIN Artikli a ON a.sifra = i.Sifra LEFT JOIN Supplier s ON s.id = a.Supplier LEFT JOIN Mjera m ON m.id = a.Mjera WHERE i.OrderId IN (SELECT value FROM json_each('[' || :Narudzbe || ']')) GROUP BY i.Sifra ORDER BY s.Naziv, i.Sifra", "UPDATE OrderHead SET naruceno = 1 WHERE :Naruci = 1 AND id IN (SELECT value FROM json_each('[' || :Narudzbe || ']'))"]},
  {"name": "CartHead_Kreiraj", "parameters": [{"name": "User_Id"}, {"name": "WebKorisnikId"}], "body": ["INSERT INTO OrderHead (OrderGUID, KorisnikGUID, KorisnikId, Datum, SveUkupno, Ukupno, PorezOsnovica, PorezIznos, Dostava, DostavaNaziv, DostavaId, PlacanjeNaziv, PlacanjeId, PlacanjePopust, Status, Canceled, Shipped, PuniNaziv, Email, DIme, DPrezime, DAdresa, DPosta, DMjesto, DTel, DDrzava, OrderLink, WebOrder) SELECT lower(hex(randomblob(16))), k.CustomerGUID, COALESCE(k.id, 0), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), h.SveUkupno, h.Ukupno, h.PorezOsnovica, h.PorezIznos, h.Dostava, h.DostavaNaziv, h.DostavaId, h.PlacanjeNaziv, h.PlacanjeId, h.PlacanjePopust, 1, 0, 0, COALESCE(k.PuniNaziv, trim(COALESCE(h.DPrezime, '') || ' ' || COALESCE(h.DIme, ''))), COALESCE(k.Email, h.Email), h.DIme, h.DPrezime, h.DAdresa, h.DPosta, h.DMjesto, h.DTel, h.DDrzava, substr(hex(randomblob(5)), 1, 10), 1 FROM CartHead h LEFT JOIN Korisnici k ON COALESCE(:User_Id, '') <> '' AND k.User_Id = :User_Id WHERE ((COALESCE(:User_Id, '') <> '' AND h.User_Id = :User_Id) OR (COALESCE(:User_Id, '') = '' AND h.WebKorisnikId = :WebKorisnikId)) ORDER BY h.id DESC LIMIT 1", "INSERT INTO OrderItem (OrderId, OrderGUID, KorisnikId, Sifra, Artikl, Price, Kolicina, Popust, PorezPosto, PorezOsnovica, PorezIznos, Ukupno, Delivered, Download, Active) SELECT o.id, o.OrderGUID, o.KorisnikId, c.Sifra, c.Artikl, c.Price, c.Kolicina, c.Popust, c.PorezPosto, c.PorezOsnovica, c.PorezIznos, c.Ukupno, 0, c.Download, c.Download FROM Cart c JOIN OrderHead o ON o.id = (SELECT max(id) FROM OrderHead) WHERE ((COALESCE(:User_Id, '') <> '' AND c.User_Id = :User_Id) OR (COALESCE(:User_Id, '') = '' AND c.WebKorisnikId = :WebKorisnikId)) ORDER BY c.id", "DELETE FROM Cart WHERE ((COALESCE(:User_Id, '') <> '' AND User_Id = :User_Id) OR (COALESCE(:User_Id, '') = '' AND WebKorisnikId = :WebKorisnikId))", "DELETE FROM CartHead WHERE ((COALESCE(:User_Id, '') <> '' AND User_Id = :User_Id) OR (COALESCE(:User_Id, '') = '' AND WebKorisnikId = :WebKorisnikId))", "SELECT (SELECT max(id) FROM OrderHead) AS OrderId"]},
  {"name": "CartHead_Brisi", "parameters": [{"name": "User_Id"}, {"name": "WebKorisnikId"}], "body": ["DELETE FROM Cart WHERE ((COALESCE(:User_Id, '') <> '' AND User_Id = :User_Id) OR (COALESCE(:User_Id, '') = '' AND WebKorisnikId = :WebKorisnikId))", "DELETE FROM CartHead WHERE ((COALESCE(:User_Id, '') <> '' AND User_Id = :User_Id) OR (COALESCE(:User_Id, '') = '' AND WebKorisnikId = :WebKorisnikId))"]},
  {"name": "POrder_Clone", "parameters": [{"name": "OrderId"}], "body": ["INSERT INTO OrderHead (OrderGUID, OrderLink, Datum, Status, Canceled, Shipped, EmailSend, naruceno, KorisnikGUID, KorisnikId, SveUkupno, Ukupno, CustomerPopust, PorezOsnovica, PorezIznos, Dostava, DostavaNaziv, DostavaId, Opcija, OpcijaNaziv, OpcijaId, PlacanjeNaziv, PlacanjeId, PlacanjePopust, PlacanjeIznos, Bon, BonCode, Points, PuniNaziv, Ime, Prezime, Tvrtka, Adresa, Posta, Mjesto, Tel, Email, Maticni, DIme, DPrezime, DTvrtka, DAdresa, DPosta, DMjesto, DTel, DDrzava, Popust, NazivGrupe, Country, Napomena, CarrierNote, WholeSale, GroupOn, Jezik, UkupnaTezina, TipRacuna, Digital, Rate, Kartica, KarticaNaziv, Tecaj, WebOrder, DodatnaNaknada, TrgovinaNaziv) SELECT lower(hex(randomblob(16))), substr(hex(randomblob(5)), 1, 10), strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), 1, 0, 0, 0, 0, KorisnikGUID, KorisnikId, SveUkupno, Ukupno, CustomerPopust, PorezOsnovica, PorezIznos, Dostava, DostavaNaziv, DostavaId, Opcija, OpcijaNaziv, OpcijaId, PlacanjeNaziv, PlacanjeId, PlacanjePopust, PlacanjeIznos, Bon, BonCode, Points, PuniNaziv, Ime, Prezime, Tvrtka, Adresa, Posta, Mjesto, Tel, Email, Maticni, DIme, DPrezime, DTvrtka, DAdresa, DPosta, DMjesto, DTel, DDrzava, Popust, NazivGrupe, Country, Napomena, CarrierNote, WholeSale, GroupOn, Jezik, UkupnaTezina, TipRacuna, Digital, Rate, Kartica, KarticaNaziv, Tecaj, WebOrder, DodatnaNaknada, TrgovinaNaziv FROM OrderHead WHERE id = :OrderId", "INSERT INTO OrderItem (OrderId, OrderGUID, Delivered, Preuzeto, KorisnikId, Sifra, Artikl, OpcijeNaziv, Price, Kolicina, Popust, PopustIznos, PorezPosto, PorezOsnovica, PorezIznos, IznosValuta, Ukupno, WholeSale, VrstaArtikla, RealPrice, SumPopust, Komplet, Download, StopDate, DownNum, Active, Supplier, Digital, PakTezina, ErpCode, UkupnoRealPrice, Gift, Napomena, MjeraId) SELECT o.id, o.OrderGUID, 0, 0, i.KorisnikId, i.Sifra, i.Artikl, i.OpcijeNaziv, i.Price, i.Kolicina, i.Popust, i.PopustIznos, i.PorezPosto, i.PorezOsnovica, i.PorezIznos, i.IznosValuta, i.Ukupno, i.WholeSale, i.VrstaArtikla, i.RealPrice, i.SumPopust, i.Komplet, i.Download, i.StopDate, i.DownNum, i.Active, i.Supplier, i.Digital, i.PakTezina, i.ErpCode, i.UkupnoRealPrice, i.Gift, i.Napomena, i.MjeraId FROM OrderItem i JOIN OrderHead o ON o.id = (SELECT max(id) FROM OrderHead) WHERE i.OrderId = :OrderId ORDER BY i.id", "SELECT (SELECT max(id) FROM OrderHead) AS OrderId"]}
])json";

// A demo shop in a temporary file with the data modules connected to it: straight to the file
// (the embedded database), or through the TDS test server over the same file (SQL Server).
struct DataShop {
    explicit DataShop(db::Backend backend = db::Backend::Sqlite)
    {
        embedded::registerProcedures();
        file = dir.path() + QStringLiteral("/shop.db");
        testshop::demo(file);
        params.file = file;
        if (backend == db::Backend::SqlServer) {
            const QString procedures = dir.path() + QStringLiteral("/procedures.json");
            QFile f(procedures);
            if (!f.open(QIODevice::WriteOnly) || f.write(kTestProcedures) < 0) qFatal("cannot write %s", qPrintable(procedures));
            f.close();
            server = std::make_unique<TdsServer>();
            QString error;
            if (!server->start(file, QStringLiteral("qel"), QStringLiteral("Test-lozinka-1"), dir.path() + QStringLiteral("/server.log"),
                               {QStringLiteral("--procedures"), procedures}, error))
                qFatal("test server: %s", qPrintable(error));
            params = server->params();
            // As the program's login: the password at hand for a reconnect.
            params.passwordSource = [password = params.password] { return password; };
        }
        data.spojiBazu(params);
    }
    ~DataShop()
    {
        // What the server saw, for a failed test on SQL Server.
        if (server && QTest::currentTestFailed()) qWarning().noquote() << server->log();
    }
    bool sqlServer() const { return server != nullptr; }
    // The shop file itself, beside the connection under test: for arranging rows and reading
    // back what was stored.
    db::Connection& datoteka()
    {
        if (!m_datoteka.isOpen()) {
            db::ConnectionParams p;
            p.file = file;
            m_datoteka.open(p);
        }
        return m_datoteka;
    }
    // A value read straight from the shop database.
    QVariant izBaze(const QString& sql, const QVariantList& params = {}) { return datoteka().scalar(sql, params); }
    // A statement run straight on the shop database.
    void uBazu(const QString& sql, const QVariantList& params = {}) { datoteka().execute(sql, params); }
    // A dataset of either data module by name.
    db::Dataset& skup(const QString& name)
    {
        db::Dataset* d = data.dataset(name);
        if (!d) d = data2.dataset(name);
        if (!d) qFatal("no dataset %s", qPrintable(name));
        return *d;
    }

    // The master chain of `d` open, each master with a current row (a new posted one when empty).
    void otvoriGospodare(db::Dataset& d)
    {
        db::Dataset* m = d.masterDataset();
        if (!m) return;
        otvoriGospodare(*m);
        m->open();
        if (m->isEmpty()) {
            m->append();
            m->post();
        }
    }

    QTemporaryDir dir;
    QString file;
    std::unique_ptr<TdsServer> server;   // SQL Server: the test server in front of `file`
    db::ConnectionParams params;
    db::Connection m_datoteka{QStringLiteral("datoteka")};
    FakeHost host;
    data::Session session;
    data::TFData data{host, session};
    data::TFData2 data2{data, session};
};

Q_DECLARE_METATYPE(db::Backend)

// The two backends a table of cases runs on, with the name their rows carry.
inline const QList<QPair<db::Backend, const char*>> kObjeBaze{{db::Backend::Sqlite, "ugrađena"},
                                                              {db::Backend::SqlServer, "SQL Server"}};

// Assignments made one after another: field and value.
using Koraci = QList<QPair<QString, QVariant>>;

// A date-and-time value is `ocekivano` give or take the few seconds a test step takes.
inline bool oko(const QVariant& v, const QDateTime& ocekivano)
{
    const QDateTime t = data::datumVrijeme(v);
    return t.isValid() && qAbs(t.secsTo(ocekivano)) <= 5;
}
