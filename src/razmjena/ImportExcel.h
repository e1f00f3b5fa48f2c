#pragma once
#include "razmjena/Uvoznik.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ui {
class Kontekst;
}

namespace razmjena {

// The options of a spreadsheet import and its run: mapping, key field, first row, mode, trial.
class TFImportExcel : public QDialog {
    Q_OBJECT
public:
    // What is imported: articles, categories and SEO texts each have something of their own.
    enum class Vrsta { Ostalo, Artikli, Kategorije, Seo };
    explicit TFImportExcel(ui::Kontekst& g, Vrsta vrsta = Vrsta::Ostalo, QWidget* parent = nullptr);
    ~TFImportExcel() override;

    QString TablicaUvoza;   // the table the rows go into, set by the caller
    int PopisMjesta = 0;    // the country whose places are imported; 0: none
    Vrsta vrsta() const { return m_vrsta; }

    QRadioButton* cxDodavanje = nullptr;
    QRadioButton* cxObnavljanje = nullptr;
    QSpinBox* Red = nullptr;
    QLineEdit* cxSifra = nullptr;
    QCheckBox* Proba = nullptr;
    QPushButton* BPokreni = nullptr;
    QPlainTextEdit* Mapiranje = nullptr;
    QPushButton* BSpremi = nullptr;
    QPushButton* BUcitaj = nullptr;
    QLabel* Obrada = nullptr;
    QPushButton* BPrekini = nullptr;   // stops a running import
    QPushButton* BZatvori = nullptr;

    static QStringList zadanoMapiranje();

    void PokreniObradu();
    void SpremiSpecifikaciju();
    void UcitajSpecifikaciju();
    bool radi() const { return m_radi; }

    // Chooses a file to open (`spremi` false) or to save; empty when cancelled. Tests replace it.
    using IzborDatoteke = std::function<QString(QWidget* roditelj, const QString& filter, bool spremi)>;
    static IzborDatoteke& izborDatoteke();

    // The log of an append or update run, in the folder that holds the application-data folder.
    static QString logDatoteka(Nacin nacin);

    void done(int r) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void izvrsi(const QString& datoteka);
    bool napredak(int broj, int ukupno);
    void isprazniRedove();

    ui::Kontekst& m_g;
    const Vrsta m_vrsta;
    bool m_nakonUvoza;   // A_Update_After_Import_XLS still to run after an import
    bool m_radi = false;
    bool m_prekid = false;
    QStringList m_redovi;    // every statement of the run, for the log
    QStringList m_naCekanju; // not yet shown in ImportLines
};

// The dialog as an Import menu command prepares it (`stavka`: GImportArtikli, GImportKategorije,
// GImportSlike, GImportOpisi, GImportSEO, GImportNewsletter); nullptr for another item.
std::unique_ptr<TFImportExcel> pripremiUvoz(ui::Kontekst& g, const QString& stavka);

}  // namespace razmjena
