#pragma once
#include "db/Connection.h"
#include "db/ResultSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

class QThread;

namespace ui {

// A table over a SQL source that is never read whole: the database counts the rows and gives
// them page by page as the view asks for them; at most a bounded number of pages is kept.
// Sorting and filtering run in SQL, every value bound. The count and the pages are read in a
// worker thread that alone uses the model's connection while the model exists (it is closed here,
// opened again in that thread at the first read and opened back here when the model goes); the
// window never waits for them. Results of an older filter or sort are dropped.
class ServerModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Stupac {
        QString ime;     // the name the query gives the column
        QString naslov;  // caption in the header; the name when empty
        QString izraz;   // what WHERE and ORDER BY use ("m.Naziv"); the name when empty
    };

    // The conditions of one filter; the caller replaces the whole set in one call.
    class Filter {
    public:
        // The column equals the value (IS NULL for a null value).
        Filter& jednako(const QString& stupac, const QVariant& vrijednost);
        // The key is one of these (an empty list lets no row through).
        Filter& kljucevi(const QVariantList& kljucevi);
        // The column LIKE the pattern, as given ("%dio%"), "\\" escaping the character after it.
        Filter& slicno(const QString& stupac, const QString& uzorak);
        // The column starts with the text, every character of it taken literally.
        Filter& pocinje(const QString& stupac, const QString& tekst);
        // The column lies from `od` (included) to `doVrijednosti` (left out); a null bound bounds nothing.
        Filter& raspon(const QString& stupac, const QVariant& od, const QVariant& doVrijednosti);
        // One of the columns is LIKE its pattern (as in slicno); the group is one condition.
        Filter& iliSlicno(const QList<QPair<QString, QString>>& uvjeti);
        bool isEmpty() const
        {
            return m_jednako.isEmpty() && !m_imaKljuceve && m_slicno.isEmpty() && m_raspon.isEmpty() && m_ili.isEmpty();
        }
        const QList<QPair<QString, QVariant>>& jednakosti() const { return m_jednako; }
        const QList<QPair<QString, QString>>& slicnosti() const { return m_slicno; }
        struct Raspon {
            QString stupac;
            QVariant od, doVrijednosti;
        };
        const QList<Raspon>& rasponi() const { return m_raspon; }
        const QList<QList<QPair<QString, QString>>>& iliGrupe() const { return m_ili; }
        const QVariantList& kljuceviFiltra() const { return m_kljucevi; }
        bool imaKljuceve() const { return m_imaKljuceve; }

    private:
        friend class ServerModel;
        QList<QPair<QString, QVariant>> m_jednako;
        QList<QPair<QString, QString>> m_slicno;
        QList<Raspon> m_raspon;
        QList<QList<QPair<QString, QString>>> m_ili;
        QVariantList m_kljucevi;
        QString m_kljuceviJson;  // the keys as the bound JSON array, written once
        bool m_imaKljuceve = false;
    };

    static constexpr int kVelicinaStranice = 200;
    static constexpr int kNajviseStranica = 25;

    // `odabir` is the select list and `izvor` what follows FROM (tables and joins, no WHERE):
    // "SELECT <odabir> FROM <izvor>". `kljuc` names the unique key among `stupci` or as the
    // query returns it. `uvjet` is the fixed condition the switch turns on and off ("Varijanta = 0");
    // it starts switched on. Nothing is read until osvjezi() or a change of filter or sort.
    ServerModel(db::Connection& veza, const QString& odabir, const QString& izvor, const QString& kljuc,
                const QList<Stupac>& stupci, const QString& uvjet = {}, QObject* parent = nullptr);
    // Waits for the statement the worker is running.
    ~ServerModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    const QList<Stupac>& stupci() const { return m_stupci; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sort by a shown column (-1: by the key only); the key always follows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Sort by a declared column name; throws db::DbError for a name not declared.
    void postaviSort(const QString& stupac, Qt::SortOrder order);
    // Replaces the filter; throws db::DbError for a column not declared (nothing changes then).
    void postaviFilter(const Filter& filter);
    void ocistiFilter();
    const Filter& filter() const { return m_filter; }
    void ukljuciUvjet(bool ukljucen);
    bool uvjetUkljucen() const { return m_uvjetUkljucen; }

    // The count reads only `izvor` (the main table under its alias) while every condition names
    // columns beginning with `prefiks` ("a."): the joins of the full source, left joins on unique
    // keys, do not change the number of rows; a page then finds its keys there first and joins
    // only those rows. The fixed condition must name the main table's columns.
    void postaviIzvorBroja(const QString& izvor, const QString& prefiks);

    // Changes between these two run one count and one first page at the end.
    void pocniIzmjene();
    void zavrsiIzmjene();

    // Counts and reads again with the same filter and sort.
    void osvjezi();

    // The key of a loaded row; invalid when the row is not loaded.
    QVariant kljuc(int row) const;
    // The row of a loaded key; -1 when it is not loaded.
    int red(const QVariant& kljuc) const;
    bool ucitano(int row) const;
    // A value of a loaded row by the column's name; invalid when not loaded.
    QVariant vrijednost(int row, const QString& stupac) const;
    int brojStranica() const { return int(m_stranice.size()); }
    // Something was asked of the database and has not come back yet.
    bool naCekanju() const { return m_naCekanju > 0; }
    // Processes events until nothing is pending (true) or `ms` have passed (false).
    bool cekaj(int ms = 30000);

    // A selection named by key: the keys of the chosen rows as the list showed them. Rows loaded
    // when it is made give their keys at once; a range with rows not loaded is read in the worker
    // right away, with the filter and sort of that moment, and checked against what the list showed
    // (its count and the keys of the loaded rows at their places): a list that had changed makes
    // the selection stale, and work over it changes nothing.
    class Odabir {
    public:
        int brojRedova() const { return m_brojRedova; }
        // The keys in selection order; empty, with *poznati false, while they are being read or
        // when the selection is stale.
        QVariantList kljucevi(bool* poznati = nullptr) const;
        // Why work over it is refused (stale, or the read failed); empty while it is sound.
        QString greska() const;

    private:
        friend class ServerModel;
        mutable QMutex m_mutex;
        QVariantList m_kljucevi;
        bool m_poznati = false;
        QString m_greska;
        int m_brojRedova = 0;
    };
    using OdabirPtr = std::shared_ptr<Odabir>;

    // The rows in `rasponi` (first and last row of each, in selection order, no row twice).
    OdabirPtr snimiOdabir(const QList<QPair<int, int>>& rasponi);
    // What a stale selection says.
    void postaviPorukuPromjene(const QString& poruka) { m_porukaPromjene = poruka; }
    const QString& porukaPromjene() const { return m_porukaPromjene; }

    // Work over a selection: `posao` runs in the worker on the model's connection with the
    // selection's keys (after their read), and `gotovo` gets its result here, or the error message
    // (a stale selection's included; the result is then invalid). Nothing of it blocks the window.
    // `kontekst` gone: `gotovo` is not called.
    using Posao = std::function<QVariant(db::Connection& veza, const QVariantList& kljucevi)>;
    using Gotovo = std::function<void(const QVariant& rezultat, const QVariantList& kljucevi, const QString& greska)>;
    void izvrsiNadOdabirom(const OdabirPtr& odabir, Posao posao, QObject* kontekst, Gotovo gotovo);
    // Any work on the model's connection in the worker, in turn with the reads.
    void uPozadini(std::function<QVariant(db::Connection& veza)> posao, QObject* kontekst,
                   std::function<void(const QVariant& rezultat, const QString& greska)> gotovo);

    // Where these keys are now, with the current filter and sort (-1: not listed), found by key in
    // the worker; `gotovo` gets them in the same order, unless the list changed meanwhile.
    void nadjiRedove(const QVariantList& kljucevi, QObject* kontekst, std::function<void(const QList<int>& redovi)> gotovo);
    // The first row at or after `odReda` (after it when `iza`; from the top when it is not loaded)
    // whose column `stupac` starts with `tekst` (case as the database compares), from the top again
    // when none follows: found by one query in the worker and placed by a count. `gotovo` gets the
    // row, or -1; it is not called when the list changed or a newer search began.
    void traziPocetak(int stupac, const QString& tekst, int odReda, bool iza, QObject* kontekst, std::function<void(int red)> gotovo);

    // Asks for the pages of these rows (those not loaded yet).
    void ucitajRedove(const QList<int>& redovi) const;

    // The statements the model builds (for the current filter and sort), with their values.
    QString upitBroja(QVariantList* params = nullptr) const;
    QString upitStranice(int stranica, QVariantList* params = nullptr) const;
    // The keys of `broj` rows from row `od` on.
    QString upitKljuceva(qint64 od, qint64 broj, QVariantList* params = nullptr) const;
    // The first key (k) and its sort value (s) whose column starts with `tekst`: after the row of
    // `kljuc` with sort value `vrijednost` (that row too when `ukljucivo`) and else from the top,
    // when `kljuc` is valid; from the top when not.
    QString upitPocetka(int stupac, const QString& tekst, const QVariant& vrijednost, const QVariant& kljuc, bool ukljucivo,
                        QVariantList* params = nullptr) const;
    // The number of rows before the row of `kljuc` whose sort value is `vrijednost`.
    QString upitPolozaja(const QVariant& vrijednost, const QVariant& kljuc, QVariantList* params = nullptr) const;
    // Aggregates over every listed row ("COUNT(*)", "SUM(o.SveUkupno)"), one row with one column each;
    // read from the count's source (see postaviIzvorBroja) when the conditions allow, so the
    // expressions must then name the main table's columns.
    QString upitZbirova(const QStringList& izrazi, QVariantList* params = nullptr) const;
    // Every listed row in the list's order, unpaged (for a reader that streams them).
    QString upitSvih(QVariantList* params = nullptr) const;
    // The sort column's value of the row of `kljuc` (no row: not listed).
    QString upitReda(const QVariant& kljuc, QVariantList* params = nullptr) const;

signals:
    // The count arrived (the rows were reset).
    void izbrojano(int broj);
    // Rows prvi..zadnji arrived.
    void stranicaStigla(int prvi, int zadnji);
    // A count or a page failed with this message.
    void greska(const QString& poruka);
    // Nothing is pending any more.
    void mirno();

private:
    struct Stranica {
        QVector<db::Row> redovi;
        quint64 koristena = 0;
    };
    // The connection as the worker thread uses it; touched only there.
    struct RadnikVeza {
        db::Connection* veza = nullptr;
        db::ConnectionParams params;
        bool otvorenaOvdje = false;
        db::Connection& otvorena();   // opened in the worker thread at the first use
        void zatvori();
    };

    int indeksStupca(const QString& ime) const;   // throws for a name not declared
    QString where(QVariantList& params) const;
    QString orderBy() const;
    QString izrazKljuca() const;
    // The sort column's expression; the key when the list is sorted by the key only.
    QString izrazSorta() const;
    // A statement or condition whose row's sort value (v) and key (k) are put in later.
    struct Predlozak {
        QString sql;
        QVariantList params;
        QList<int> v, k;   // where in `params` the row's value and key go
        void postavi(const QVariant& vrijednost, const QVariant& kljuc);
        void dodaj(const Predlozak& d);
    };
    // The rows before (prije) or at and after (after only, not `ukljucivo`) a row whose sort value
    // is null (nula) or not, as disjoint conditions in the list's order.
    QList<Predlozak> dijeloviPolozaja(bool prije, bool nula, bool ukljucivo) const;
    Predlozak predlozakPocetka(int stupac, const QString& tekst, bool odTekuceg, bool nula, bool ukljucivo) const;
    Predlozak predlozakPolozaja(bool nula) const;
    // Queues fn for the worker, counted as pending until its answer has been handled here.
    void uRadnika(std::function<void()> fn);
    // The conditions (and with iSort the sort) name only columns of the main table.
    bool samoGlavna(bool iSort) const;
    void promjena();
    void pokreni();
    void trazi(int stranica) const;
    void stigaoBroj(quint64 gen, qint64 broj, const QString& poruka);
    void stiglaStranica(quint64 gen, int stranica, const db::ResultSet& rs, const QString& poruka);
    void gotovZahtjev();
    const db::Row* redak(int row) const;

    db::Connection& m_veza;
    QString m_odabir;
    QString m_izvor;
    QString m_izvorBroja, m_prefiksBroja;   // the count's own source, when the conditions allow it
    QString m_kljuc;
    QList<Stupac> m_stupci;
    QHash<QString, int> m_poImenu;   // a column's name as declared and in lower case
    QString m_uvjet;
    bool m_uvjetUkljucen = true;
    Filter m_filter;
    int m_sortStupac = -1;
    Qt::SortOrder m_sortSmjer = Qt::AscendingOrder;
    int m_izmjene = 0;
    bool m_promijenjeno = false;

    // Rows and pages of the current generation.
    quint64 m_gen = 0;
    quint64 m_genBroja = 0;   // the generation the shown count belongs to
    int m_broj = 0;
    bool m_brojNeuspio = false;
    QVector<int> m_indeksi;   // where each shown column is in a page's rows
    int m_indeksKljuca = -1;
    mutable QHash<int, Stranica> m_stranice;
    mutable QSet<int> m_trazene;   // asked or failed in this generation
    mutable quint64 m_sat = 0;
    mutable int m_naCekanju = 0;

    std::shared_ptr<std::atomic<quint64>> m_trenutna;   // the worker skips older generations
    std::shared_ptr<RadnikVeza> m_radnikVeza;
    bool m_bilaOtvorena = false;
    QThread* m_nit = nullptr;
    QObject* m_radnik = nullptr;
    QString m_porukaPromjene = QStringLiteral("Popis se promijenio od odabira. Osvježite popis i odaberite ponovno.");
    quint64 m_pretraga = 0;   // the newest incremental search
    std::shared_ptr<std::atomic<quint64>> m_pretragaRadnik = std::make_shared<std::atomic<quint64>>(0);   // the worker skips older ones
};

}  // namespace ui
