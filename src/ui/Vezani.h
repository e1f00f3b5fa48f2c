#pragma once
#include "data/Pravila.h"
#include "db/Dataset.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <vector>

namespace ui {

class Veze;

// The colour of a mandatory field left empty (the Windows colour $A5F5FF).
QColor bojaObaveznog();

// What every widget bound to a dataset field does: shows the current row's value and takes the
// look of a field that cannot be edited.
class Vezano {
public:
    virtual ~Vezano() = default;
    virtual QWidget* widget() = 0;
    virtual void prikazi(const QVariant& v) = 0;
    virtual void samoCitanje(bool ro) = 0;
    // The user changed the shown value and it has not reached the row yet.
    virtual bool imaPromjenu() const { return false; }

    const QString& polje() const { return m_polje; }

protected:
    friend class Veze;
    // Hands the value to the row; false when it was refused (the row's value is shown again).
    bool upisi(const QVariant& v);
    void pocetakPromjene();   // the first keystroke: the dataset goes into edit

    Veze* m_veze = nullptr;
    QString m_polje;
    // A rule refused what is being typed for now (data::ZadrziUpisano): it stays in the field
    // until the form saves or the field shows the row again.
    bool m_odgodeno = false;
};

// A text field; the column's length limits what can be typed.
class VLineEdit : public QLineEdit, public Vezano {
    Q_OBJECT
public:
    explicit VLineEdit(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override;
    void samoCitanje(bool ro) override { setReadOnly(ro); }
    bool imaPromjenu() const override { return m_promjena; }
    void potvrdi();   // hands the typed text to the row

private:
    bool m_promjena = false;
};

// A number in the Croatian way ("1.234,5"); `decimale` fixes the decimals shown (-1: as many
// as the value has). A money edit shows two.
class VNumberEdit : public QLineEdit, public Vezano {
    Q_OBJECT
public:
    explicit VNumberEdit(int decimale = -1, QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override;
    void samoCitanje(bool ro) override { setReadOnly(ro); }
    bool imaPromjenu() const override { return m_promjena; }
    void potvrdi();
    int decimale() const { return m_decimale; }

    static QString tekst(const QVariant& v, int decimale);

private:
    int m_decimale;
    bool m_promjena = false;
};

class VMoneyEdit : public VNumberEdit {
    Q_OBJECT
public:
    explicit VMoneyEdit(QWidget* parent = nullptr) : VNumberEdit(2, parent) {}
};

// A 0/1 flag: checked is 1.
class VCheckBox : public QCheckBox, public Vezano {
    Q_OBJECT
public:
    explicit VCheckBox(const QString& text = {}, QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override;
    void samoCitanje(bool ro) override;
};

// A date that may be empty: an empty field shows no text and stores NULL; the date is cleared
// by deleting its text.
class VDateEdit : public QDateEdit, public Vezano {
    Q_OBJECT
public:
    explicit VDateEdit(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override;
    void samoCitanje(bool ro) override { setReadOnly(ro); }
    bool imaPromjenu() const override { return m_promjena; }
    bool prazan() const { return date() == minimumDate(); }
    void isprazni() { setDate(minimumDate()); }
    void potvrdi();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool m_promjena = false;
    bool m_prikazujem = false;
};

// The rows of another dataset to choose from: shows `prikaz`, stores `kljuc`.
class VLookupCombo : public QComboBox, public Vezano {
    Q_OBJECT
public:
    using Filter = std::function<bool(const db::Dataset& izvor, int row)>;
    VLookupCombo(db::Dataset& izvor, const QString& kljuc, const QString& prikaz, QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override;
    void samoCitanje(bool ro) override { setEnabled(!ro); }
    // Only the rows the filter takes are offered; an empty filter offers all.
    void setFilter(Filter f);
    void napuni();   // reads the offered rows again (after a filter's condition changed)

private:
    QPointer<db::Dataset> m_izvor;
    QString m_kljuc, m_prikaz;
    Filter m_filter;
    QVariant m_vrijednost;
};

// Multi-line text, handed to the row when the field is left.
class VMemo : public QPlainTextEdit, public Vezano {
    Q_OBJECT
public:
    explicit VMemo(QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override;
    void samoCitanje(bool ro) override { setReadOnly(ro); }
    bool imaPromjenu() const override { return m_promjena; }
    void potvrdi();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    bool m_promjena = false;
    bool m_prikazujem = false;
};

// Hands what was typed into any bound widget under `korijen` to its row (before a save).
void potvrdiSve(QWidget* korijen);

// Binds a form's widgets to the fields of one dataset: each shows the current row, follows the
// navigation and the state, is read-only when the dataset cannot be edited, writes through
// Dataset::set (the rules run), and tells the user through `poruka` why a value was refused.
class Veze : public QObject {
    Q_OBJECT
public:
    Veze(db::Dataset& ds, data::Poruka poruka, QObject* parent = nullptr);
    ~Veze() override;

    db::Dataset* dataset() const { return m_ds.data(); }   // null once the dataset is gone
    // Binds `w` to `polje`; a field that is not in the dataset is a programming fault.
    template <class W> W* veza(W* w, const QString& polje, bool samoCitanje = false)
    {
        dodaj(w, polje, samoCitanje);
        return w;
    }
    Vezano* za(const QString& polje) const;
    // Unbinds a widget (its mark is taken off): it no longer shows nor writes this dataset.
    void odvezi(Vezano* w);
    void prikazi();   // every widget shows the current row again

    // The mandatory mark: the field's background in bojaObaveznog(), or as it was.
    void oznaci(const QString& polje, bool obavezno = true);
    void ocistiOznake();
    bool oznaceno(const QString& polje) const;

    bool upisi(Vezano& v, const QVariant& vrijednost);
    void pocetakPromjene(Vezano& v);
    // Shows the row's value again in `v` and tells the user why what was typed is refused.
    void odbij(Vezano& v, const QString& poruka);

private:
    struct Veza {
        Vezano* v;
        QPointer<QWidget> w;
        bool samoCitanje;
        bool oznaceno = false;
        QPalette paleta;   // as it was before the mark
    };
    void dodaj(Vezano* v, const QString& polje, bool samoCitanje);
    void prikazi(Veza& x, bool iPromijenjene);
    bool mozeUredivati(const Veza& x) const;
    Veza* nadji(const QString& polje);
    const Veza* nadji(const QString& polje) const;

    QPointer<db::Dataset> m_ds;
    data::Poruka m_poruka;
    std::vector<Veza> m_veze;
    bool m_pisem = false;
};

}  // namespace ui
