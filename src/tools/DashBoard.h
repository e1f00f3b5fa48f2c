#pragma once
// "Kontrolna ploča": the shop at a glance over the fourteen dashboard datasets of the data module.
#include "shell/Prijava.h"

#include <QWidget>
#include <functional>

class QAction;
class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QDateEdit;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QUrl;
class QValueAxis;

namespace db {
class Dataset;
}

namespace ui {
class Kontekst;
}

namespace tools {

class DashOsvjezavanje;

class TFDashBoard : public QWidget {
    Q_OBJECT
public:
    // The datasets may still be opening (the module's login leaves them to be read off the
    // interface thread): each panel fills when its rows come. The review commands follow the
    // rights of the command that opens the window (`g.pravaNaredbe()`).
    explicit TFDashBoard(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFDashBoard() override;

    // Date range of the searched terms, the three daily figures and the reviews.
    QDateEdit* OdDatuma = nullptr;
    QDateEdit* DoDatuma = nullptr;
    QPushButton* Kreni = nullptr;

    // Top left and top right panels with their pages.
    QTabWidget* lijevo = nullptr;
    QTabWidget* desno = nullptr;
    QTableView* gridSearch = nullptr;            // "Najtraženiji pojmovi"
    QTableView* gridMostViewed = nullptr;        // "Najpregledavaniji artikli"
    QTableView* gridReview = nullptr;
    QLabel* ReviewTitle = nullptr;
    QPlainTextEdit* Review = nullptr;
    QTableView* gridProdaja = nullptr;
    QTableView* gridRezultatSearch = nullptr;
    QTableView* gridOrderLast = nullptr;
    QTableView* gridNajKupac = nullptr;
    QTableView* gridLastRegistered = nullptr;
    QTableView* gridMessage = nullptr;           // on a page that is not shown
    QPlainTextEdit* MessageText = nullptr;

    // Context menu of the reviews.
    QAction* Odobri = nullptr;     // "Odobri prikazivanje recenzije artikla"
    QAction* Zabrani = nullptr;    // "Zabrani prikazivanje recenzije artikla"
    QAction* Obrisi = nullptr;     // "Obriši recenziju"

    // Side panel: the figures of DashInfo by their column names.
    QLabel* info(const QString& polje) const;

    QChart* ChartOrder = nullptr;        // "Zarada po danima"
    QChart* ChartLastOrder = nullptr;    // "Zadnje narudžbe"
    QChart* ChartNew = nullptr;          // orders and registrations per day

    // Opens a web address in the user's browser (the desktop's default unless replaced).
    std::function<void(const QUrl&)> otvoriAdresu;

    // "Kreni": the searched terms, the three daily figures and the reviews read again for the
    // chosen range, with the wait cursor.
    void kreni();
    // F5: every dashboard dataset read again with its current parameters, with the wait cursor.
    void osvjeziSve();
    // A double click in the search results: the shop's search page for that row's term.
    void otvoriPretragu(int red);
    // Review moderation of the selected review, through the shared batch.
    void odobri();
    void zabrani();
    void obrisiRecenziju();
    // The dashboard's datasets are still being opened or read again.
    bool radi() const;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* gradiBocnuPlocu();
    QWidget* gradiLijevo();
    QWidget* gradiDesno();
    QWidget* gradiGrafove();
    void osvjezeno(db::Dataset* skup);
    void pokreni(const QList<db::Dataset*>& skupovi);
    void zavrseno();
    void prikaziInfo();
    void prikaziRecenziju();
    void prikaziPoruku();
    void crtajNovo();
    void crtajZaradu();
    void crtajZadnje();
    void smjestiNatpise();
    void omoguciRecenzije();
    bool odabranaRecenzija() const;
    void postaviAktivnu(int aktivna);

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    DashOsvjezavanje& m_osvjezavanje;
    QList<QPair<QString, QLabel*>> m_info;
    QBarSet* m_zarada = nullptr;
    QBarCategoryAxis* m_daniZarade = nullptr;
    QValueAxis* m_osZarade = nullptr;
    QBarSet* m_zadnje = nullptr;
    QBarCategoryAxis* m_brojevi = nullptr;
    QValueAxis* m_osZadnjih = nullptr;
    QLineSeries* m_narudzbe = nullptr;
    QLineSeries* m_korisnici = nullptr;
    QDateTimeAxis* m_dani = nullptr;
    QValueAxis* m_osNovih = nullptr;
    bool m_cekam = false;
    bool m_prikazan = false;
};

}  // namespace tools
