#include "tablice/Tablica.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace tablice {

namespace {

constexpr size_t kPaket = 256;        // rows handed over at once
constexpr size_t kNajvisePaketa = 16;  // read ahead at most this many

// Reads the rows of another reader on a thread of its own while the caller works on the rows
// before: unpacking and parsing a sheet then costs the caller almost nothing. The other reader is
// only ever used by one thread at a time.
class CitacUnaprijed final : public Citac {
public:
    explicit CitacUnaprijed(std::unique_ptr<Citac> c) : m_c(std::move(c)) { pokreni(); }
    ~CitacUnaprijed() override { zaustavi(); }

    QStringList listovi() const override { return m_c->listovi(); }

    void odaberiList(int list) override
    {
        zaustavi();
        m_c->odaberiList(list);
        pokreni();
    }

    bool sljedeciRed(int& broj, QVariantList& celije) override
    {
        if (m_idx >= m_trenutni.size()) {
            std::unique_lock l(m_m);
            m_cv.wait(l, [this] { return !m_paketi.empty() || m_gotovo; });
            if (m_paketi.empty()) {
                // The rows read before an error come first, then the error.
                if (m_greska) std::rethrow_exception(std::exchange(m_greska, nullptr));
                return false;
            }
            m_trenutni = std::move(m_paketi.front());
            m_paketi.pop_front();
            m_idx = 0;
            m_cv.notify_all();
        }
        Red& r = m_trenutni[m_idx++];
        broj = r.broj;
        celije = std::move(r.celije);
        m_greskaReda = std::move(r.greska);
        return true;
    }

    QString greskaReda() const override { return m_greskaReda; }

private:
    struct Red {
        int broj = 0;
        QVariantList celije;
        QString greska;
    };

    void pokreni()
    {
        m_paketi.clear();
        m_trenutni.clear();
        m_idx = 0;
        m_gotovo = m_stani = false;
        m_greska = nullptr;
        m_nit = std::thread([this] { citaj(); });
    }

    void zaustavi()
    {
        {
            std::lock_guard l(m_m);
            m_stani = true;
        }
        m_cv.notify_all();
        if (m_nit.joinable()) m_nit.join();
    }

    // Hands a full (or the last) batch over; false when the reader is to stop.
    bool predaj(std::vector<Red>& paket)
    {
        std::unique_lock l(m_m);
        m_cv.wait(l, [this] { return m_paketi.size() < kNajvisePaketa || m_stani; });
        if (m_stani) return false;
        m_paketi.push_back(std::move(paket));
        paket = {};
        paket.reserve(kPaket);
        m_cv.notify_all();
        return true;
    }

    void citaj()
    {
        std::vector<Red> paket;
        paket.reserve(kPaket);
        std::exception_ptr greska;
        try {
            Red r;
            while (m_c->sljedeciRed(r.broj, r.celije)) {
                r.greska = m_c->greskaReda();
                paket.push_back(std::move(r));
                r = {};
                if (paket.size() == kPaket && !predaj(paket)) return;
            }
        } catch (...) {
            greska = std::current_exception();
        }
        if (!paket.empty() && !predaj(paket)) return;
        std::lock_guard l(m_m);
        m_greska = greska;
        m_gotovo = true;
        m_cv.notify_all();
    }

    std::unique_ptr<Citac> m_c;
    std::thread m_nit;
    std::mutex m_m;
    std::condition_variable m_cv;
    std::deque<std::vector<Red>> m_paketi;   // read, not yet taken
    bool m_gotovo = false, m_stani = false;
    std::exception_ptr m_greska;
    // Taken by the caller: the batch it reads from.
    std::vector<Red> m_trenutni;
    size_t m_idx = 0;
    QString m_greskaReda;
};

}  // namespace

std::unique_ptr<Citac> citajUnaprijed(std::unique_ptr<Citac> citac)
{
    return std::make_unique<CitacUnaprijed>(std::move(citac));
}

}  // namespace tablice
