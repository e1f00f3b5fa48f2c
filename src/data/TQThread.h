#pragma once
#include "db/Dataset.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QThread;

namespace data {

// Loads a dataset (the article-code list `Sifre`) off the interface thread: its procedure runs
// in a worker thread on a connection of its own to the same database, and the rows are handed
// to the dataset back on the interface thread, where its after-open handling runs. The dataset
// is never touched by the worker. Starts when created and deletes itself when done.
class TQThread : public QObject {
    Q_OBJECT
public:
    explicit TQThread(db::Dataset& skup, QObject* parent = nullptr);
    // Waits for the worker when it is still reading.
    ~TQThread() override;

    // The worker has ended and its rows were handed over (or not).
    bool zavrsen() const { return m_zavrsen; }

signals:
    // Emitted once on the interface thread: ucitano when the dataset was opened with the rows;
    // otherwise the error that ended the reading (empty when the rows were dropped because the
    // database closed or the dataset was opened meanwhile).
    void zavrseno(bool ucitano, const QString& greska);

private:
    struct Ishod;
    void predaj();
    void zavrsi(bool ucitano, QString greska);   // a copy: the error may live in m_ishod

    QPointer<db::Dataset> m_skup;
    QPointer<db::Connection> m_baza;
    std::shared_ptr<Ishod> m_ishod;
    QThread* m_nit = nullptr;
    bool m_odbaceno = false;   // the database closed while the worker read
    bool m_zavrsen = false;
};

}  // namespace data
