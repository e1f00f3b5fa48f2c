#pragma once
// The dashboard datasets of the data module: their automatic refresh, refreshes read off the
// interface thread, and the new-order alarm.
#include "db/Dataset.h"
#include "db/ResultSet.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

class QThread;
class QTimer;

namespace ui {
class Kontekst;
}

namespace tools {

// Lives with the data module `TFData` (one per module, made by the first za()) and watches the
// fourteen dashboard datasets:
// - The login of the dashboard's module leaves their opening to it (TFData::otvoriUPozadini):
//   they open as osvjezi() reads them, so the login and the window do not wait for the figures.
// - Before a dashboard dataset opens, with the shop parameter DashAutoRefresh = 1 its automatic
//   refresh starts, every DashRefreshInterval seconds; it lasts while the dataset is open.
// - osvjezi() reads datasets: the procedures run in a worker thread on a connection of its own
//   to the same database, one after another, and each dataset takes its rows back here, on the
//   interface thread, where it opens (a closed one) or goes on as refreshed (an open one). The
//   window stays responsive however long a figure takes. A failed read is shown as a database
//   error, once per pass (reads started from idle, or all of one login), and drops the refreshes waiting behind it.
// - After DashOrder opens, NarudzbaPrije is its latest order number; after it refreshes,
//   NarudzbaPoslije is, and a higher number than before starts the main window's alarm and shows
//   the "Nova narudžba!" balloon once.
class DashOsvjezavanje : public QObject {
    Q_OBJECT
public:
    // The one of `g.podaci()`; made when there is none yet. The datasets already open at that
    // moment are taken as if they were opening now.
    static DashOsvjezavanje& za(ui::Kontekst& g);
    ~DashOsvjezavanje() override;

    // Reads the datasets among `skupovi` (each once, after those already waiting): a closed one
    // opens with its rows, an open one is refreshed.
    void osvjezi(const QList<db::Dataset*>& skupovi);
    // Reads are waiting or running.
    bool radi() const { return !m_red.isEmpty() || m_uTijeku; }
    // The automatic refresh of `skup` in milliseconds; 0 when it does not refresh by itself.
    int interval(const db::Dataset* skup) const;

    // The balloon of a new order: "Broj narudžbe: ", "Korisnik: ", "Iznos narudžbe : " lines.
    static QString tekstNoveNarudzbe(int broj, const QString& ime, double iznos);
    // An amount as money with two decimals and the euro sign, at least nine characters wide.
    static QString novac(double iznos);

signals:
    // `skup` has been opened or refreshed (its rows are in).
    void osvjezeno(db::Dataset* skup);
    // Nothing waits to be read any more.
    void zavrseno();

private:
    explicit DashOsvjezavanje(ui::Kontekst& g);
    void prikljuci(db::Dataset* skup);
    void prijeOtvaranja(db::Dataset* skup);
    void zatvoren(db::Dataset* skup);
    void dodaj(const QList<db::Dataset*>& skupovi);   // osvjezi() within the pass that runs
    void dalje();
    void primi(quint64 narastaj, db::ResultSet redovi, const QString& greska);
    void nakonNarudzbe(db::Dataset& skup);
    void javi(const QString& poruka);   // a database error, once, the refreshes waiting dropped
    void citajOdmah(db::Dataset& s);   // on this thread
    void prekiniCitanje();   // the database closed: reads waiting or running are dropped

    struct Radnik;
    ui::Kontekst& m_g;
    QHash<const db::Dataset*, QTimer*> m_timeri;
    QList<QPointer<db::Dataset>> m_red;
    QPointer<db::Dataset> m_tekuci;   // the one being read
    bool m_otvaram = false;   // m_tekuci is being opened
    bool m_uTijeku = false;
    bool m_javljam = false;   // an error is being shown
    bool m_javljeno = false;  // an error was shown in this pass (since the reads began from idle)
    quint64 m_narastaj = 0;   // grows when the database closes; older reads are not taken
    QThread* m_nit = nullptr;
    QObject* m_radnik = nullptr;   // lives in m_nit
    std::shared_ptr<Radnik> m_stanje;
};

}  // namespace tools
