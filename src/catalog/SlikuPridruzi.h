#pragma once
// "Pridruži sliku": the user picks one article that has pictures, and its pictures are given to
// every article selected in the article list.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace db {
class Dataset;
class DatasetModel;
}

namespace ui {
class Kontekst;
}

namespace catalog {

class TFOnline;

class TFSlikuPridruzi : public QDialog {
    Q_OBJECT
public:
    // Reads the articles that have pictures (`SlikuPridruzi`) again, in the background.
    TFSlikuPridruzi(ui::Kontekst& g, TFOnline& lista, QWidget* parent = nullptr);
    ~TFSlikuPridruzi() override;

    QLineEdit* cxTrazi = nullptr;
    QTableView* grid = nullptr;
    QLabel* cxBroj = nullptr;   // the number of listed articles, under "Šifra"
    QPushButton* Trazi = nullptr;
    QPushButton* Pridruzi = nullptr;
    QPushButton* Zatvori = nullptr;

    // The articles have been read (or their reading failed).
    bool ucitano() const { return m_ucitano; }
    // The assignment is running.
    bool radi() const { return m_radi; }
    bool filtrirano() const { return m_filtrirano; }

    // "Traži": the articles the shop's search finds for the search text, or a message.
    void trazi();
    // "Pridruži": after a question, the pictures of the focused article to every article
    // selected in the list, in one transaction; then the list is read again and the dialog closes.
    void pridruzi();
    // A double click: the focused article's main picture in the viewer.
    void pogledaj(int red);
    // Esc: with the grid filtered, asks and clears the filter.
    void iskljuciFilter();

signals:
    // The articles have been read (or their reading failed).
    void ucitavanjeZavrseno();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ucitaj();
    void ocistiFilter();
    void prebroji();

    ui::Kontekst& m_g;
    TFOnline& m_lista;
    db::Dataset& m_skup;
    db::DatasetModel* m_model = nullptr;
    bool m_ucitano = false;
    bool m_radi = false;
    bool m_filtrirano = false;
};

}  // namespace catalog
