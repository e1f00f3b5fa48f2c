#pragma once
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

// While this lives, a modal dialog of type T that opens is handed to `fn` once; if it is still
// open afterwards (and not working), it is closed.
template <class T>
class KadSeOtvori {
public:
    explicit KadSeOtvori(std::function<void(T*)> fn)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, fn = std::move(fn)] {
            auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!d || m_radi || d == m_zadnji) return;
            m_radi = true;
            m_zadnji = d;
            ++broj;
            fn(d);
            if (d->isVisible()) d->reject();
            m_radi = false;
        });
        m_timer.start();
    }
    int broj = 0;

private:
    QTimer m_timer;
    bool m_radi = false;
    T* m_zadnji = nullptr;
};
