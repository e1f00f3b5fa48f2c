#pragma once
// Pictures, colours, custom links and files of categories and departments, and the one upload
// routine for every picture of a row (also the manufacturer logo).
#include "ui/ColorPick.h"
#include "ui/Kontekst.h"
#include "ui/Prava.h"

#include <QColor>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QTableView;

namespace db {
class Dataset;
class DatasetModel;
}

namespace ui {
class Veze;
class VLineEdit;
}

class QDateTimeEdit;
class QToolButton;

namespace taxonomy {

// --- names -------------------------------------------------------------------------------------

// The base name of a row's picture: the lower-case slug of `naziv` cut to 40 characters, then
// `sufiks` ("_" + id), so that a long name keeps its id.
QString imeSlikeReda(const QString& naziv, const QString& sufiks = {});
// The suffixes of the category and department pictures (first: "_" + id, second: "_2_" + id).
QString sufiksSlike(int broj, const QVariant& id);
// The name of a category's file on the server: id + "_" + the slug of the chosen file's name
// (case kept, not cut) + its extension ("7_Upute-verzija-2.pdf").
QString imeDatotekeKategorije(const QVariant& kateId, const QString& datoteka);

// The open dialogs of pictures and files; tests put their own in.
using IzborDatoteke = std::function<QString(QWidget* roditelj, const QString& filter)>;
IzborDatoteke& izborSlike();
IzborDatoteke& izborDatoteke();

// --- the upload ----------------------------------------------------------------------------------

// "Postavi sliku" of the current row of `ds`: asks for a picture and sends it by FTP into
// PathRoot + `mapa` ("other/") under `ime`() + the chosen file's extension (its case kept), then
// stores that name in `stupac` and posts. A row still being inserted is posted first, so `ime`
// sees its id. Nothing is stored when the upload fails (the user has been told why). True when
// the name was stored.
bool postaviSlikuReda(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, const std::function<QString()>& ime,
                      const QString& mapa, QWidget* parent);
bool postaviSlikuReda(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, const QString& ime, const QString& mapa,
                      QWidget* parent);
// The same with the picture already chosen.
bool posaljiSlikuReda(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, const QString& datoteka,
                      const std::function<QString()>& ime, const QString& mapa);

// "Pogledaj sliku": the picture `ime` of the web folder `mapa` ("other"), its name lower-cased,
// downloaded and shown in the picture viewer; nothing when the download fails.
void pogledajSliku(ui::Kontekst& g, const QString& ime, const QString& mapa, QWidget* parent);

// --- widgets ------------------------------------------------------------------------------------

// A colour swatch painted from a "#RRGGBB" text column of the current row (white when the text
// is none); a click opens the colour picker in its mode.
class BojaSwatch : public QPushButton {
    Q_OBJECT
public:
    BojaSwatch(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, ui::ColorOpcije mode, QWidget* parent);
    QColor boja() const { return m_boja; }
    void osvjezi();
    void odaberi();   // the picker, then the swatch again

private:
    ui::Kontekst& m_g;
    db::Dataset& m_ds;
    QString m_stupac;
    ui::ColorOpcije m_mode;
    QColor m_boja;
};

// One picture of a row: its name, "Postavi sliku", "Pogledaj sliku" and a GPT button.
struct SlikaReda {
    ui::VLineEdit* naziv = nullptr;
    QPushButton* postavi = nullptr;
    QPushButton* pogledaj = nullptr;
    QPushButton* gpt = nullptr;   // disabled until wired
};

// Category "  Slika  ": the home-page flag and the two pictures.
class KategorijaSlike : public QWidget {
    Q_OBJECT
public:
    KategorijaSlike(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent);
    void postavi(int broj);   // 1 or 2
    void pogledaj(int broj);

    QCheckBox* IndexPage = nullptr;
    SlikaReda slika1, slika2;

private:
    void stanje();
    ui::Kontekst& m_g;
    db::Dataset& m_ds;
    ui::Veze* m_veze;
    bool m_pravo;
};

// Category "  Datoteke  ": the files of the category.
class KategorijaDatoteke : public QWidget {
    Q_OBJECT
public:
    KategorijaDatoteke(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent);
    void dodaj();
    // A chosen file sent and stored as a file row of the current category.
    bool dodajDatoteku(const QString& datoteka);
    void obrisi();

    QTableView* grid = nullptr;
    QPushButton* Dodaj = nullptr;
    QPushButton* Obrisi = nullptr;

    // The short random part of a name that would replace another file on the server.
    static std::function<QString()>& slucajniNiz();

protected:
    void showEvent(QShowEvent* e) override;

private:
    ui::Kontekst& m_g;
    db::Dataset& m_ds;
    db::DatasetModel* m_model;
};

// A date and time field of the current row with a clear and a "now" button; empty shows no date.
class DatumPolje : public QWidget {
    Q_OBJECT
public:
    DatumPolje(ui::Kontekst& g, db::Dataset& ds, const QString& stupac, QWidget* parent);
    void prikazi();
    void upisi(const QVariant& v);   // into the row (the rules run); refused values are told

    QDateTimeEdit* edit = nullptr;
    QToolButton* brisi = nullptr;
    QToolButton* sada = nullptr;

private:
    ui::Kontekst& m_g;
    db::Dataset& m_ds;
    QString m_stupac;
    bool m_prikazujem = false;
};

// Url, the two dates and (for categories) the link colour of the current row.
class LinkReda : public QWidget {
    Q_OBJECT
public:
    ui::VLineEdit* CustomLink = nullptr;
    DatumPolje* StartDate = nullptr;
    DatumPolje* StopDate = nullptr;
    BojaSwatch* boja = nullptr;   // categories only

protected:
    LinkReda(ui::Kontekst& g, db::Dataset& ds, const ui::Prava& prava, std::optional<ui::ColorOpcije> boja, QWidget* parent);
    void showEvent(QShowEvent* e) override;

private:
    ui::Veze* m_veze;
};

// Category "  Korisnički prilagođen link  ".
class KategorijaLink : public LinkReda {
    Q_OBJECT
public:
    KategorijaLink(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent);
};

// Department "  Korisnički prilagođen link  ".
class OdjelLink : public LinkReda {
    Q_OBJECT
public:
    OdjelLink(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent);
};

// Department "  Slika  ": two pictures and the two colours.
class OdjelSlike : public QWidget {
    Q_OBJECT
public:
    OdjelSlike(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent);
    void postavi(int broj);
    void pogledaj(int broj);

    SlikaReda slika1, slika2;
    BojaSwatch* BojaOdjela = nullptr;
    BojaSwatch* BojaFonta = nullptr;

private:
    ui::Kontekst& m_g;
    db::Dataset& m_ds;
    ui::Veze* m_veze;
};

}  // namespace taxonomy
