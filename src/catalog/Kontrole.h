#pragma once
#include "ui/Vezani.h"

#include <QComboBox>
#include <QList>
#include <QStringList>
#include <utility>

namespace db {
class Dataset;
}

namespace catalog {

// An integer field with a fixed list of values, each shown as its text.
class VIzbor : public QComboBox, public ui::Vezano {
    Q_OBJECT
public:
    explicit VIzbor(const QList<std::pair<int, QString>>& stavke, QWidget* parent = nullptr);
    QWidget* widget() override { return this; }
    void prikazi(const QVariant& v) override;
    void samoCitanje(bool ro) override { setEnabled(!ro); }
};

// A percentage shown with at most two decimals.
class VPostotak : public ui::VNumberEdit {
    Q_OBJECT
public:
    explicit VPostotak(QWidget* parent = nullptr) : ui::VNumberEdit(-1, parent) {}
    void prikazi(const QVariant& v) override;
};

// The article's notes: a list of check items (text, and the note id as its data). Closed, the
// combo shows the stored list of ids; opening it checks those ids, closing it hands over the
// ids checked.
class NapomeneCombo : public QComboBox {
    Q_OBJECT
public:
    explicit NapomeneCombo(QWidget* parent = nullptr);
    // One check item per note: the first 100 characters of `Napomena`, data = `id`.
    void napuni(db::Dataset& napomene);
    void setTekst(const QString& t);
    const QString& tekst() const { return m_tekst; }
    QStringList oznaceni() const;
    void oznaci(const QStringList& ids);
    void showPopup() override;
    void hidePopup() override;

signals:
    void otvara();
    void zatvoren(const QStringList& ids);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_tekst;
    bool m_otvoren = false;
};

}  // namespace catalog
