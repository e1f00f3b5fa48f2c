#pragma once
#include "shell/Connect.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the connect dialog like a user: the shop file, user and password, then
// "Spoji se na bazu". A dialog still open after that (refused login) is cancelled; the
// program's own message boxes are closed and their texts kept.
class Spajanje : public QObject {
public:
    QString datoteka, korisnik, lozinka;
    bool odustani = false;                          // "Odustani" instead
    std::function<void(shell::TFConnect*)> radnja;  // or this, instead of filling the fields
    int prikazan = 0;
    QStringList poruke;

    Spajanje(const QString& file, const QString& user, const QString& password)
        : datoteka(file), korisnik(user), lozinka(password)
    {
        connect(&m_timer, &QTimer::timeout, this, &Spajanje::poll);
        m_timer.start(5);
    }

    template <class T>
    static T* polje(QWidget* dlg, const char* name)
    {
        auto* w = dlg->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("connect dialog: no %s", name);
        return w;
    }

private:
    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            poruke << box->text();
            QAbstractButton* b = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
            b->click();
            return;
        }
        auto* dlg = qobject_cast<shell::TFConnect*>(w);
        if (!dlg)
            return;
        if (dlg->property("tstObraden").toBool()) {
            polje<QPushButton>(dlg, "Godustani")->click();
            return;
        }
        dlg->setProperty("tstObraden", true);
        ++prikazan;
        if (odustani) {
            polje<QPushButton>(dlg, "Godustani")->click();
            return;
        }
        if (radnja) {
            radnja(dlg);
            return;
        }
        polje<QComboBox>(dlg, "ComboBox1")->setEditText(QStringLiteral("Test trgovina"));
        auto* vrsta = polje<QComboBox>(dlg, "cBaza");
        vrsta->setCurrentIndex(vrsta->findData(QStringLiteral("sqlite")));
        polje<QLineEdit>(dlg, "cDatoteka")->setText(datoteka);
        polje<QLineEdit>(dlg, "cxKorisnik")->setText(korisnik);
        polje<QLineEdit>(dlg, "cxLozinka")->setText(lozinka);
        polje<QPushButton>(dlg, "cxSpoji")->click();
    }

    QTimer m_timer;
};
