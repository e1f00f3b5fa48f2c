#pragma once
// The demo shop in a temporary file with the main window logged in and the article list at hand.
#include "catalog/Katalog.h"
#include "catalog/Online.h"
#include "common/Lozinka.h"
#include "data/Data.h"
#include "data/Data4.h"
#include "db/Dataset.h"
#include "embedded/EmbeddedShop.h"
#include "shell/Prijava.h"
#include "support/GlavnaTest.h"
#include "support/Prijava.h"
#include "ui/ServerModel.h"

#include <QMutex>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace lista {

using catalog::TFOnline;

const QString kAdmin = u"admin"_qs;
const QString kLozinka = u"Lista-lozinka-1"_qs;

// The main window logged in to the demo shop with the catalogue plugged in.
struct Trgovina : PrijavljenaTrgovina {
    // What the second connection ran, in order.
    QMutex mutex;
    QStringList naredbe;

    Trgovina() : PrijavljenaTrgovina(kLozinka, [](Glavna& g) { catalog::prikljuci(g); }, kAdmin)
    {
        g->FData4->ADOConn.setTrace([this](db::TraceKind k, const QString& t) {
            if (k != db::TraceKind::Execute) return;
            QMutexLocker l(&mutex);
            naredbe << t;
        });
    }
    ~Trgovina() { g->closeAllTabs(); }
    QList<qint64> ids(const QString& sql, const QVariantList& v = {})
    {
        QList<qint64> out;
        for (const QVariant& k : stupac(sql, v)) out << k.toLongLong();
        return out;
    }
    QStringList uzmiNaredbe()
    {
        QMutexLocker l(&mutex);
        return std::exchange(naredbe, {});
    }

    // "Pregled artikla" from the ribbon; the list with its first rows.
    TFOnline* otvori()
    {
        g->show();
        g->izvrsiNaredbu(u"GArtikli"_qs);
        auto* f = g->GPage->findChild<TFOnline*>(u"FOnline"_qs);
        if (!f) {
            qWarning() << "not opened:" << g->obavijesti << g->upozorenja << g->GPage->count();
            return nullptr;
        }
        for (int i = 0; i < 10 && f->model()->naCekanju(); ++i) f->model()->cekaj();
        if (f->model()->naCekanju()) qFatal("the list did not load");
        return f;
    }
    QString izvor() const { return g->FData4->ADOArtikliIzvor(); }
    // The list counts the articles alone: its conditions name no joined column.
    QString upitBroja(const QString& uvjeti) const { return u"SELECT COUNT(*) FROM \"Artikli\" a WHERE "_qs + uvjeti; }
};

// Until nothing is pending: what the list does once rows arrive may ask for more.
inline void cekaj(TFOnline* f)
{
    QTRY_VERIFY_WITH_TIMEOUT(f->model()->cekaj() && !f->model()->naCekanju(), 30000);
}

// The user's folders under `dom`: "Izgled.ini" is written there and nowhere else.
inline void korisnikovaMapaU(const QTemporaryDir& dom)
{
    qputenv("XDG_DATA_HOME", dom.filePath(u"data"_qs).toUtf8());
    qputenv("XDG_CONFIG_HOME", dom.filePath(u"config"_qs).toUtf8());
}

inline QToolButton* gumb(TFOnline* f, const char* ime)
{
    auto* b = f->findChild<QToolButton*>(QLatin1String(ime));
    if (!b) qFatal("no %s", ime);
    return b;
}

inline QTreeWidgetItem* nadjiCvor(QTreeWidget* t, const QString& tekst)
{
    const auto l = t->findItems(tekst, Qt::MatchExactly | Qt::MatchRecursive);
    return l.isEmpty() ? nullptr : l.first();
}

inline void klikni(QTreeWidget* t, QTreeWidgetItem* item)
{
    t->scrollToItem(item);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(item).center());
}

}  // namespace lista
