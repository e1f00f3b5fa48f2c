#include "data/TQThread.h"

#include "db/Connection.h"
#include "db/Errors.h"

#include <QAtomicInt>
#include <QThread>
#include <QTimer>
#include <exception>

namespace data {

struct TQThread::Ishod {
    db::ResultSet rows;
    QString greska;
};

namespace {

QAtomicInt g_brojVeza;

QString nemaBaze(const db::Dataset& d)
{
    return QStringLiteral("%1: nema veze s bazom.").arg(d.name());
}

}  // namespace

TQThread::TQThread(db::Dataset& skup, QObject* parent)
    : QObject(parent), m_skup(&skup), m_baza(skup.connection()), m_ishod(std::make_shared<Ishod>())
{
    // What the worker needs is taken here, on the interface thread: the connection's parameters
    // with the password its source gives now, and what the dataset reads.
    db::ConnectionParams params;
    db::Dataset::Read citaj;
    QString greska;
    bool spremno = false;
    try {
        if (!m_baza || !m_baza->isOpen()) throw db::DbError(nemaBaze(skup), db::DbError::Kind::NotOpen);
        params = m_baza->params();
        if (params.passwordSource) {
            const QString lozinka = params.passwordSource();
            params.password = lozinka;
            // A reconnect of the worker's connection asks again: a copy, not the owner's source.
            params.passwordSource = [lozinka] { return lozinka; };
        }
        citaj = skup.beginOpen();
        spremno = true;
    } catch (const db::DbError& e) {
        greska = e.message();
    } catch (const db::Abort&) {
    }
    if (!spremno) {
        // Reported once the creator has had the chance to connect to zavrseno.
        QTimer::singleShot(0, this, [this, greska] { zavrsi(false, greska); });
        return;
    }

    connect(m_baza, &db::Connection::afterDisconnect, this, [this] { m_odbaceno = true; });

    const QString ime = QStringLiteral("%1-nit-%2").arg(skup.name()).arg(g_brojVeza.fetchAndAddRelaxed(1) + 1);
    std::shared_ptr<Ishod> ishod = m_ishod;
    m_nit = QThread::create([params, citaj, ishod, ime] {
        try {
            db::Connection veza(ime);
            veza.open(params);
            ishod->rows = citaj.run(veza);
            veza.close();
        } catch (const db::DbError& e) {
            ishod->greska = e.message();
        } catch (const std::exception& e) {
            ishod->greska = QString::fromLocal8Bit(e.what());
        }
    });
    m_nit->setObjectName(ime);
    connect(m_nit, &QThread::finished, this, &TQThread::predaj);
    m_nit->start();
}

TQThread::~TQThread()
{
    if (m_nit) {
        m_nit->wait();
        delete m_nit;
    }
}

void TQThread::predaj()
{
    m_nit->wait();
    m_nit->deleteLater();
    m_nit = nullptr;

    if (!m_ishod->greska.isEmpty()) {
        zavrsi(false, m_ishod->greska);
        return;
    }
    // Rows of a database that has closed meanwhile (or was opened again) are not this one's.
    if (m_odbaceno || !m_skup || !m_baza || !m_baza->isOpen() || m_skup->isOpen()) {
        zavrsi(false, QString());
        return;
    }
    try {
        m_skup->finishOpen(std::move(m_ishod->rows));
    } catch (const db::DbError& e) {
        zavrsi(false, e.message());
        return;
    } catch (const db::Abort&) {
        zavrsi(false, QString());
        return;
    }
    zavrsi(true, QString());
}

void TQThread::zavrsi(bool ucitano, QString greska)
{
    m_ishod.reset();
    m_zavrsen = true;
    emit zavrseno(ucitano, greska);
    deleteLater();
}

}  // namespace data
