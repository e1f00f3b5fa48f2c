#pragma once
#include "common/Secrets.h"
#include "shell/Glavna.h"

#include <QList>
#include <QStringList>

// The main window with its messages and status texts recorded, its questions answered from a
// list (No when none is left) and its passwords kept in memory.
class Glavna : public shell::TFGlavna {
public:
    QStringList upozorenja, obavijesti, pitanja, statusi;
    QList<QPair<QString, QString>> baloni;   // title, text
    QList<bool> odgovori;
    Glavna() { setSecretStore(&store); }
    void upozorenje(const QString& t) override { upozorenja << t; }
    void obavijest(const QString& t) override { obavijesti << t; }
    void showMessage(const QString& t) override { upozorenja << t; }
    bool pitanje(const QString& t) override
    {
        pitanja << t;
        return !odgovori.isEmpty() && odgovori.takeFirst();
    }
    void cekanje(bool) override {}
    void balon(const QString& naslov, const QString& tekst, int trajanjeMs) override
    {
        baloni.append({naslov, tekst});
        trajanjaBalona.append(trajanjeMs);
    }
    QList<int> trajanjaBalona;
    void setStatusText(const QString& t) override
    {
        statusi << t;
        shell::TFGlavna::setStatusText(t);
    }
    common::MemorySecretStore store;
};
