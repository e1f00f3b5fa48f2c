#pragma once
#include "ui/ServerModel.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QList>
#include <QTableView>

class QTimer;

namespace ui {

class OdabirServera;

// How a column of the filter row filters: not at all, rows starting with the text, rows equal
// to the number, ticked or not.
enum class VrstaFiltra { Nema, Tekst, Broj, Kvacica };

// A header with a filter row under the captions: an editor under every column that filters.
class ZaglavljeFiltra : public QHeaderView {
    Q_OBJECT
public:
    explicit ZaglavljeFiltra(QWidget* parent = nullptr);
    // One kind per column of the model, in the model's order.
    void postaviVrste(const QList<VrstaFiltra>& vrste);
    VrstaFiltra vrsta(int stupac) const { return m_vrste.value(stupac, VrstaFiltra::Nema); }
    // What is typed under the column ("" nothing; for a check box "1" or "0").
    QString tekst(int stupac) const;
    void postaviTekst(int stupac, const QString& tekst);
    // Empties every editor without a signal.
    void ocisti();
    bool prazno() const;
    // The editor under the column; null for a column that does not filter.
    QWidget* urednik(int stupac) const { return m_urednici.value(stupac); }

    QSize sizeHint() const override;

signals:
    // Something was typed and the typing paused (or Enter pressed), or a check box chosen.
    void promijenjeno();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void updateGeometries() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

public:
    // Places the editors under their columns.
    void smjesti();

private:
    int visinaNaslova() const;

    QList<VrstaFiltra> m_vrste;
    QList<QWidget*> m_urednici;
    QTimer* m_odgoda = nullptr;
};

// A grid over a server model (directly or through identity proxies: the view's rows are the
// model's rows). Typing in it finds the row in the database, never by reading the rows between;
// the focused row has its own colours, the others keep the selection's; rows are ruled by
// horizontal lines; an optional filter row sits under the captions.
class TablicaServera : public QTableView {
    Q_OBJECT
public:
    explicit TablicaServera(ServerModel* model, QWidget* parent = nullptr);
    ServerModel* serverModel() const { return m_model; }

    // The focused row's background (its text is white).
    void postaviBojuTekuceg(const QColor& boja);
    QColor bojaTekuceg() const { return m_bojaTekuceg; }

    // The filter row with a kind per column; its conditions are added by dodajUvjete().
    void postaviRedFiltra(const QList<VrstaFiltra>& vrste);
    ZaglavljeFiltra* redFiltra() const { return m_zaglavlje; }
    // The filter row's conditions added to `filter`; a number that is not one adds nothing.
    void dodajUvjete(ServerModel::Filter& filter) const;

    // The selection named by key (made with the view's model set).
    OdabirServera* odabir() const { return m_odabir; }

    void setModel(QAbstractItemModel* model) override;
    // Incremental search in the focused column: the first row at or after the focused one whose
    // value starts with the typed text, found in the database off this thread.
    void keyboardSearch(const QString& search) override;

signals:
    // An incremental search ended: the row found (now focused), or -1.
    void pretrazeno(int red);

private:
    // Focuses and selects the row found; a row not loaded once its page has come, so that the
    // selection knows its key without reading it apart.
    void fokusiraj(int red, int stupac);
    void prekiniCekanje();

    ServerModel* m_model;
    ZaglavljeFiltra* m_zaglavlje = nullptr;
    OdabirServera* m_odabir = nullptr;
    QColor m_bojaTekuceg;
    QString m_upisano;   // the text typed so far
    QElapsedTimer m_zadnjiUpis;
    QMetaObject::Connection m_cekaStranicu;   // a found row waits for its page
};

}  // namespace ui
