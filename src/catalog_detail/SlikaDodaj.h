#pragma once
// The add-picture dialog: the picture parameter sets and the upload roads of local files, of a
// web address, of the local editor, and the watermark picture of a set.
#include <QColor>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;

namespace db {
class Dataset;
}

namespace ui {
class Veze;
}

namespace ui {
class Kontekst;
}

namespace catalog_detail {

class PutSlike;
class RjecnikModel;

class TFSlikaDodaj : public QDialog {
    Q_OBJECT
public:
    // Pictures of an article (its code and name), or of a promotional item, which takes one
    // picture from the computer only.
    enum class Nacin { Artikl, Promo };
    TFSlikaDodaj(ui::Kontekst& glavna, Nacin nacin, const QString& sifra, const QString& naziv,
                 QWidget* parent = nullptr);
    ~TFSlikaDodaj() override;

    // Run after an upload road ends outside promo mode: the caller reloads its gallery.
    std::function<void()> PregledSlika;
    // True once a promotional item's picture is on the server and its old rows are gone.
    bool promoPoslana() const { return m_promoPoslana; }
    Nacin nacin() const { return m_nacin; }
    const QString& sifraArtikla() const { return m_sifra; }
    const QString& nazivArtikla() const { return m_naziv; }

    // The picture dialogs: the dialog's own (OPD, for the roads with processing and the local
    // editor) and the main window's (OpenPic, for "Bez obrade" and the watermark picture).
    // Returns the chosen files in the dialog's order; empty = cancelled.
    enum class Dijalog { OPD, OpenPic };
    std::function<QStringList(Dijalog koji, bool vise)> odaberiDatoteke;

    // Parameter sets.
    QTableView* cxGrid = nullptr;
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxObrisi = nullptr;
    QPushButton* cxOdustani = nullptr;
    QPushButton* cxSpremi = nullptr;
    QTabWidget* cxPageControl1 = nullptr;
    QLineEdit* Naziv = nullptr;
    QPushButton* BFont = nullptr;            // watermark text colour
    QToolButton* cxWatermarkSlika = nullptr; // upload of the watermark picture
    // Upload roads.
    QToolButton* cxButton6 = nullptr;        // with processing
    QPushButton* cxBezObrade = nullptr;      // without processing
    QToolButton* cxButton5 = nullptr;        // local editor first
    QLineEdit* cxUrl = nullptr;
    QToolButton* cxWebImg = nullptr;
    // A batch of files: "n / total" and the stop between files.
    QLabel* cxNapredak = nullptr;
    QPushButton* cxPrekini = nullptr;

    // The colour the swatch shows; invalid = no colour.
    QColor bojaFonta() const { return m_bojaFonta; }
    // A batch of uploads is running.
    bool saljem() const { return m_serija.aktivna; }

    // The buttons' work.
    void dodaj();
    void obrisi();
    void odustani();
    void spremi();
    void bojaKlik();
    void watermarkSlika();
    void sObradom();     // cxButton6
    void bezObrade();    // cxBezObrade
    void uredivac();     // cxButton5
    void saWeba();       // cxWebImg
    void prekini();      // cxPrekini

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    enum class Rod { SObradom, BezObrade };
    struct Serija {
        bool aktivna = false;
        bool prekid = false;
        Rod rod = Rod::SObradom;
        bool promo = false;
        QStringList datoteke;
        int sljedeca = 0;
        qint64 artiklId = 0, imgparam = 0;
        int webp = 0;
        QString artikl, sifra;
        QVariant stariNajveciId;   // promo: the newest Slike row of the item before the upload
        int razina = 0;            // the event loop the batch runs in
        std::shared_ptr<PutSlike> put;   // the road of the batch: it knows the names it gave
    };

    QStringList odaberi(Dijalog koji, bool vise);
    bool pocetakRoda();              // posts the pending set and shop parameters
    // The files that are pictures (each read whole off the interface thread); the others are
    // named to the user with the reason.
    QStringList samoSlike(const QStringList& datoteke);
    bool spojiFtp();
    void pokreniSeriju(Rod rod, const QStringList& datoteke);
    void korak();                    // one picture of the batch
    void posliPromo(bool prihvacena);   // after a promotional item's picture went
    void krajRoda();                 // the common end: session closed, dialog closed, gallery
    void prekidGreskom(const QString& poruka);   // a failed step: the dialog stays open
    void zauzet(bool da);
    void zatvori();                  // closes the dialog from a road
    void pregledSlika();
    void obojiUzorak(bool lokalnoPravilo);
    void potvrdiUpisano();
    bool prikaziGreske(const std::function<void()>& fn);   // false (the error shown) when it failed
    db::Dataset& skup() const;

    ui::Kontekst& m_g;
    const Nacin m_nacin;
    const QString m_sifra, m_naziv;
    bool m_promoPoslana = false;
    ui::Veze* m_veze = nullptr;
    RjecnikModel* m_model = nullptr;
    QList<QSpinBox*> m_spinovi;
    QList<QWidget*> m_kontrole;     // disabled while a road runs
    QColor m_bojaFonta;
    Serija m_serija;
    bool m_zatvaram = false;
};

}  // namespace catalog_detail
