#include "data/UpitAI.h"

#include "common/System.h"
#include "data/Session.h"
#include "db/Batch.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/StoredProc.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <exception>
#include <memory>

namespace data {

namespace {

constexpr int kDuljinaKorisnika = 50;   // GPTTrans.UserId
QAtomicInt g_brojVezaAI;

// An index or a number as the text the request row keeps.
QVariant tekstIliPrazno(bool ima, const QString& v)
{
    return ima ? QVariant(v) : QVariant(QMetaType::fromType<QString>());
}

}  // namespace

QString korisnikAI(int userId, const QString& racunalo)
{
    return (QString::number(userId) + u'@' + racunalo).left(kDuljinaKorisnika);
}

QString korisnikAI(const Session& s)
{
    return korisnikAI(s.Iduser, common::NazivRacunala());
}

void zapisiUpitAI(db::Connection& c, const QString& korisnik, const RedUpitaAI& red)
{
    const bool o = red.opcijeSlike;
    db::Batch b(c);
    b.add(u"DELETE FROM GPTTrans WHERE UserId = ?"_qs, {korisnik});
    b.add(u"INSERT INTO GPTTrans (UpitId, Upit, CustomUpit, UserId, Title, VrstaUpita, OdabirDimenzije, Width, Height, "
          "ImageStyle, resize, position) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_qs,
          {red.upitId, red.upit, red.customUpit, korisnik, red.title, QString::number(red.vrsta),
           tekstIliPrazno(o, QString::number(red.odabirDimenzije)), tekstIliPrazno(o, red.width),
           tekstIliPrazno(o, red.height), tekstIliPrazno(o, QString::number(red.imageStyle)),
           tekstIliPrazno(o, QString::number(red.resize)), tekstIliPrazno(o, QString::number(red.position))});
    b.execute();
}

OdgovorAI pozoviAI(db::Connection& c, int promptId, const QString& jezik, const QString& korisnik, const QString& upitId,
                   int vrsta)
{
    db::StoredProc p(c, u"A_GPT_API"_qs);
    p.in(u"PromptId"_qs, promptId)
        .in(u"Jezik"_qs, jezik)
        .in(u"UserId"_qs, korisnik)
        .in(u"UpitId"_qs, upitId)
        .in(u"VrstaUpita"_qs, vrsta);
    const db::ResultSet rs = p.rows();
    if (rs.isEmpty()) return {};
    return {rs.value(0, u"Rezultat"_qs).toString(), rs.value(0, u"MsgError"_qs).toString()};
}

OdgovorAI posaljiUpitAI(db::Connection& c, int promptId, const QString& jezik, const QString& korisnik,
                        const RedUpitaAI& red)
{
    zapisiUpitAI(c, korisnik, red);
    return pozoviAI(c, promptId, jezik, korisnik, red.upitId, red.vrsta);
}

void spremiOdgovorAI(db::Connection& c, const CiljAI& cilj, const QString& vrijednost, const QString& jezik)
{
    bool broj = false;
    const qlonglong id = cilj.id.trimmed().toLongLong(&broj);
    db::StoredProc p(c, u"A_GPT_Result"_qs);
    p.in(u"Tabela"_qs, cilj.tabela)
        .in(u"Polje"_qs, cilj.polje)
        .in(u"Vrijednost"_qs, vrijednost)
        .in(u"Kljuc"_qs, cilj.kljuc)
        .in(u"Id"_qs, broj ? QVariant(id) : QVariant(cilj.id))
        .in(u"Jezik"_qs, jezik);
    p.exec();
}

void naDrugojVezi(db::Connection& c, const std::function<void(db::Connection&)>& posao)
{
    db::ConnectionParams params = c.params();
    const bool uMemoriji = params.backend == db::Backend::Sqlite
                           && (params.file.isEmpty() || params.file == u":memory:"_qs);
    const bool bezLozinke = params.backend == db::Backend::SqlServer && !params.passwordSource;
    const bool naSucelju = QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
    if (uMemoriji || bezLozinke || c.inTransaction() || !c.isOpen() || !naSucelju) {
        posao(c);
        return;
    }
    if (params.passwordSource) {
        // The worker's connection asks a copy, not the owner's source, from its thread.
        const QString lozinka = params.passwordSource();
        params.password = lozinka;
        params.passwordSource = [lozinka] { return lozinka; };
    }

    const QString ime = u"%1-ai-%2"_qs.arg(c.name()).arg(g_brojVezaAI.fetchAndAddRelaxed(1) + 1);
    auto greska = std::make_shared<std::exception_ptr>();
    std::unique_ptr<QThread> nit(QThread::create([params, ime, greska, &posao] {
        try {
            db::Connection veza(ime);
            veza.open(params);
            posao(veza);
            veza.close();
        } catch (...) {
            *greska = std::current_exception();
        }
    }));
    QEventLoop petlja;
    QObject::connect(nit.get(), &QThread::finished, &petlja, &QEventLoop::quit, Qt::QueuedConnection);
    nit->start();
    while (!nit->isFinished()) petlja.exec(QEventLoop::ExcludeUserInputEvents);
    nit->wait();
    if (*greska) std::rethrow_exception(*greska);
}

}  // namespace data
