#pragma once
// The company data: address, registration and bank data, contacts, the texts printed on orders,
// the logo (on the web site and a local copy for the reports) and the shop's social networks
// with their icons.
#include <QDialog>
#include <QPixmap>
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace db {
class Dataset;
class DatasetModel;
}

namespace ui {
class Veze;
}

namespace ui {
class Kontekst;
}

namespace tools {

// The name of a network's icon on the web site: the lower-case slug of the network's name and
// the extension of the chosen file as it is written ("Facebook", "fb.PNG" -> "facebook.PNG").
// Empty when the name has no letter or digit to name the file by.
QString ImeIkone(const QString& naziv, const QString& datoteka);

class TFTvrtka : public QDialog {
    Q_OBJECT
public:
    explicit TFTvrtka(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFTvrtka() override;

    // The file dialogs: the logo's own (JPEG pictures) and the main window's picture dialog for
    // an icon. Returns the chosen file; empty = cancelled.
    enum class Dijalog { Logo, OpenPic };
    std::function<QString(Dijalog koji)> odaberiDatoteku;

    QTabWidget* cxPageControl1 = nullptr;
    QLineEdit* Naziv = nullptr;              // the company's name
    // The logo.
    QPushButton* cxPostaviLogo = nullptr;
    QPushButton* cxPogledajLogo = nullptr;
    QLabel* WebImage1 = nullptr;
    // The social networks.
    QTableView* cxMreze = nullptr;
    QLineEdit* MrezaNaziv = nullptr;
    QLineEdit* MrezaIcon = nullptr;
    QPushButton* cxPostaviSliku = nullptr;
    QPushButton* cxDodaj = nullptr;
    QPushButton* cxObrisi = nullptr;
    QPushButton* cxSpremi = nullptr;
    QPushButton* cxZatvori = nullptr;

    // The logo as it came from the web site (null until one has loaded).
    QPixmap logotip() const { return m_logo; }
    // An upload is under way (the window's controls are disabled).
    bool radi() const { return m_radi; }

    // The buttons' work.
    void postaviLogo();
    void pogledajLogo();
    void dodaj();
    void obrisi();
    void postaviSliku();
    void spremi();

    void done(int r) override;

signals:
    // A load of the web logo ended: with the picture, or a null one when it failed.
    void logoUcitan(const QPixmap& slika);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString odaberi(Dijalog koji);
    void ucitajLogo(const QString& adresa);
    QString logoAdresa() const;
    bool prikaziGreske(const std::function<void()>& fn);
    void zauzet(bool da);
    db::Dataset& tvrtka() const;
    db::Dataset& mreze() const;

    ui::Kontekst& m_g;
    ui::Veze* m_veze = nullptr;
    ui::Veze* m_vezeMreza = nullptr;
    db::DatasetModel* m_model = nullptr;
    QWidget* m_sadrzaj = nullptr;
    QPixmap m_logo;
    quint64 m_zahtjev = 0;   // the latest web load; older answers are dropped
    bool m_radi = false;
};

}  // namespace tools
