#pragma once
// The notification pass after a login: the six counts of work waiting in the shop, each
// non-zero one shown as a balloon of the tray icon.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QTimer;

namespace db {
class Connection;
}

namespace ui {
class Kontekst;
class Registar;
}

namespace tools {

// One pass per reading of the shop parameters at a login, when `ProvjeriPoruke` = 1: the counts
// (`PitanjaCount`) are read on a connection of their own, then each count above 0 is shown with
// its title and text, stays for its time, is taken away, and 1 s passes before the next. All
// waiting is done by a timer on the interface thread. Closing the database or a new login ends
// a running pass.
class TObavijesti : public QObject {
    Q_OBJECT
public:
    explicit TObavijesti(ui::Kontekst& g);
    ~TObavijesti() override;

    // The pass plugged into `g`; nullptr when none is.
    static TObavijesti* od(ui::Kontekst& g);

    // Every wait is multiplied by this (1: the times as stated).
    void setMjerilo(double mjerilo) { m_mjerilo = mjerilo; }
    double mjerilo() const { return m_mjerilo; }

    // A pass is counting or showing.
    bool radi() const { return m_stanje != Stanje::Miruje; }

    // The shop parameters have been read: a running pass ends and a new one begins.
    void pokreni();
    // Ends a running pass: nothing more is shown.
    void zaustavi();

signals:
    // A balloon is shown and stays for `ms` (the stated time, before the multiplier).
    void prikazano(const QString& naslov, int ms);
    // A wait of `ms` (stated) began: after a balloon, or the second between balloons.
    void cekanje(int ms);
    // A pass has ended: everything shown, nothing to show, the count failed, or it was ended.
    void zavrseno();

private:
    enum class Stanje { Miruje, Broji, Prikazuje };
    void procitano(int prolaz, bool ucitano, const QString& greska);
    void prikaziSljedeci();
    void skloni();
    void cekaj(int ms, std::function<void()> dalje);
    void kraj();

    ui::Kontekst& m_g;
    QTimer* m_sat = nullptr;
    std::function<void()> m_dalje;
    Stanje m_stanje = Stanje::Miruje;
    int m_prolaz = 0;            // which pass the running count belongs to
    double m_mjerilo = 1.0;
    QList<int> m_redom;          // the notices still to show, in their order
    QString m_statusBalona;      // what a balloon put in the status bar (where there is no tray)
    QPointer<db::Connection> m_baza;
};

// Plugs the pass into the main window: it runs each time the shop parameters are read at a login.
void prikljuciObavijesti(ui::Registar& g);

}  // namespace tools
