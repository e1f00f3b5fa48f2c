#pragma once
// The categories and departments in the shop's other languages: names, SEO texts and notes per
// language, typed or machine-translated.
#include "db/Dataset.h"
#include "ui/Prava.h"

#include <QDialog>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QTreeWidget>

class QPushButton;
class QTabWidget;

namespace ui {
class JezikForme;
class Kontekst;
class VLineEdit;
class VLookupCombo;
class VMemo;
class Veze;
}

namespace taxonomy {

// A tree of a dataset's rows: `kljuc` is a row's key, `roditelj` the key of its parent (0 or
// none: a top row; an empty name: a flat list). It follows the dataset's current row, and a
// node chosen moves it.
class StabloSkupa : public QTreeWidget {
public:
    explicit StabloSkupa(ui::Kontekst& g, QWidget* parent = nullptr);
    void postavi(db::Dataset* ds, const QString& kljuc, const QString& roditelj, const QStringList& polja);
    db::Dataset* skup() const { return m_ds.data(); }
    QTreeWidgetItem* cvor(const QVariant& kljuc) const;   // nullptr when no node has it
    void napuni();

private:
    void oznaci();
    void odabrano(QTreeWidgetItem* item);

    ui::Kontekst& m_g;
    QPointer<db::Dataset> m_ds;
    QString m_kljuc, m_roditelj;
    QStringList m_polja;
    QList<QMetaObject::Connection> m_veze;
    bool m_punim = false;
};

// "Kategorije i podkategorije" of one working language. It starts in the main language, where
// the editors show the rows of Kategorije (read only while the form is open) and KateLevel; any
// other language shows the rows of KategorijeLang and KateLevelLang filtered to it.
class TFKategorijeLang : public QDialog {
    Q_OBJECT
public:
    TFKategorijeLang(ui::Kontekst& g, const ui::Prava& prava, QWidget* parent = nullptr);
    ~TFKategorijeLang() override;

    ui::VLookupCombo* cxJezik = nullptr;
    QTabWidget* stranice = nullptr;
    QWidget *stranicaOdjeli = nullptr, *stranicaKategorije = nullptr, *stranicaNapomena = nullptr;
    StabloSkupa* cxOdjeli = nullptr;
    StabloSkupa* cxGrupe = nullptr;
    ui::VLineEdit *cxLevelNaziv = nullptr, *cxLevelTitle = nullptr, *cxLevelKeywords = nullptr;
    ui::VMemo *cxLevelNapomena = nullptr, *cxLevelDescription = nullptr;
    QPushButton* PrevediOdjel = nullptr;
    ui::VMemo* cxDodatna = nullptr;
    QWidget* urednikKategorije = nullptr;
    ui::VLineEdit *cxKateNaziv = nullptr, *cxSEOTitle = nullptr, *cxSEOKeywords = nullptr, *cxSEOName = nullptr,
                  *cxTemp1 = nullptr;
    ui::VMemo* cxSEODescription = nullptr;
    QPushButton* PrevediKategoriju = nullptr;
    QPushButton *btnZatvori = nullptr, *btnSpremi = nullptr, *btnOsvjezi = nullptr;

    void odaberiJezik(int index);
    void prevediKategoriju();
    void prevediOdjel();
    void spremi();
    void osvjezi();

    void done(int r) override;

private:
    void stranica();
    void jezikPovezan(bool glavni);
    void izbornikStabla(const QPoint& pos);

    ui::Kontekst& m_g;
    ui::Prava m_prava;
    ui::JezikForme* m_jezik = nullptr;
    ui::Veze *m_vKategorije = nullptr, *m_vKategorijeLang = nullptr, *m_vOdjel = nullptr, *m_vOdjelLang = nullptr;
    bool m_zatvoren = false;
};

}  // namespace taxonomy
