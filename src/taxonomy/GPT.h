#pragma once
// The AI request form: a request for a text or a picture is written for the shop's AI service,
// its answer shown, and an accepted answer stored into a column of a database row.
#include <QDialog>
#include <QString>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class Kontekst;
class OkvirCekanja;
}

namespace taxonomy {

// The picture options offered, in the order whose indexes the request carries.
const QStringList& velicineSlikeAI();   // "1024 x 1024", ...
const QStringList& stiloviSlikeAI();    // "Natural", "Vivid"
const QStringList& resizeSlikeAI();     // "Pad", ... "Stretch"
const QStringList& pozicijeSlikeAI();   // "Center", ... "TopRight"

// The file name of a generated picture: the lower-case slug of `naziv` cut to 40 characters,
// then `sufiks` ("_1", "_2") and ".webp".
QString nazivSlikeAI(const QString& naziv, const QString& sufiks);

// "GPT": one request to the AI service for the target the caller sets, its answer, "Prihvati".
class TFGPT : public QDialog {
    Q_OBJECT
public:
    explicit TFGPT(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFGPT() override;

    // Loads prompt `promptId` (GPTPrompts) and the system messages (GPTSystemMsg) for the combo
    // "Vrsta upita". Throws db::DbError.
    void ucitajPrompt(int promptId);
    // A picture request: the pages "Opis" and "Odgovor" disabled, the request button "Generiraj
    // sliku", the picture options shown, "Korisnički unos" hidden, the page "Korisnički upit" open.
    void pripremiZaSliku();

    // What the caller sets before showing it.
    QString Tabela, Polje, Kljuc, Id;   // where an accepted answer goes
    QString Naziv;                      // a picture's file name
    QString vrstaUpita;                 // "1" ... "4"; empty is "1"
    int PokreniUpit = 0;                // 1: the request runs once as soon as the form shows
    QString Vrijednost;                 // the accepted answer

    // "Kreiraj upit" and "Prihvati".
    void KreirajUpit();
    void prihvati();

    QLineEdit* cxNaslov = nullptr;
    QComboBox* cxVrsta = nullptr;
    QTabWidget* stranice = nullptr;
    QWidget *stranicaOpis = nullptr, *stranicaKorisnicki = nullptr, *stranicaOdgovor = nullptr;
    QPlainTextEdit* Upit = nullptr;
    QPlainTextEdit* CustomInput = nullptr;
    QPlainTextEdit* Odgovor = nullptr;
    QGroupBox* opcijeSlike = nullptr;
    QLineEdit *cxSirina = nullptr, *cxVisina = nullptr;
    QComboBox *cxVelicina = nullptr, *cxStil = nullptr, *cxResize = nullptr, *cxPozicija = nullptr;
    QPushButton *cxPitaj = nullptr, *btnPrihvati = nullptr, *btnZatvori = nullptr, *btnKorisnicki = nullptr;

    // The wait box over the form while the service works.
    ui::OkvirCekanja* cekanje() const { return m_cekanje; }

public slots:
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void vrstaOdabrana(int index);
    void pokreniAutomatski();
    void otvoriKorisnicki();
    void prikaziSliku(int vrsta);
    bool spremi(const QString& vrijednost);
    int promptId() const;

    ui::Kontekst& m_g;
    ui::OkvirCekanja* m_cekanje = nullptr;
    int m_promptId = 0;
    bool m_radi = false;
    bool m_spremljeno = false;
    bool m_zatvoriPoruke = false;   // GPTSystemMsg was opened here
};

// "GPT Upit": a free prompt to the AI service; the answer is copied by hand.
class TFGPTCustom : public QDialog {
    Q_OBJECT
public:
    explicit TFGPTCustom(ui::Kontekst& g, QWidget* parent = nullptr);

    static constexpr int kPromptId = 8;

    void KreirajUpit();

    QTabWidget* stranice = nullptr;
    QWidget *stranicaUpit = nullptr, *stranicaOdgovor = nullptr;
    QPlainTextEdit* Upit = nullptr;
    QPlainTextEdit* Odgovor = nullptr;
    QPushButton *cxPitaj = nullptr, *btnZatvori = nullptr;
    ui::OkvirCekanja* cekanje() const { return m_cekanje; }

private:
    ui::Kontekst& m_g;
    ui::OkvirCekanja* m_cekanje = nullptr;
    bool m_radi = false;
};

// One request of a caller.
struct ZahtjevGPT {
    int promptId = 0;
    QString tabela, polje, kljuc, id;   // target of an accepted answer
    int vrsta = 1;                       // 1 text, 2 category text, 3 picture "/other/", 4 banner "/banner/"
    QString upit, naslov;                // request memo, title box
    QString naslovProzora;               // dialog caption
    QString naziv;                       // picture file name (kinds 3, 4)
    bool pokreni = false;                // run at once when shown
};
// Loads the prompt, shows TFGPT modally for one request; true when an answer was accepted.
bool pitajGPT(ui::Kontekst& g, const ZahtjevGPT& z, QWidget* parent);

}  // namespace taxonomy
