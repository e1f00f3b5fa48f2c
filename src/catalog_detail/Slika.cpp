#include "catalog_detail/Slika.h"

#include "catalog_detail/PutSlike.h"
#include "net/Http.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QThread>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace catalog_detail {

namespace {

// Half of n rounded to the nearest integer, a half to the even one.
int polovina(int n)
{
    const int h = n / 2;
    return (n % 2 != 0 && h % 2 != 0) ? h + 1 : h;
}

}  // namespace

TFSlika::TFSlika(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"FSlika"_qs);
    setWindowTitle(u"Slika"_qs);

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_qs);
    Image1->setAlignment(Qt::AlignCenter);
    // The picture keeps its size: a window smaller than it cuts it at the edges.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Image1->setMinimumSize(1, 1);

    Putanja = new QLabel(this);
    Putanja->setObjectName(u"Putanja"_qs);
    Putanja->setTextFormat(Qt::PlainText);
    Putanja->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Putanja->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    web = new QToolButton(this);
    web->setObjectName(u"web"_qs);
    web->setText(u"web"_qs);
    connect(web, &QToolButton::clicked, this, &TFSlika::otvoriWeb);

    auto* dno = new QHBoxLayout;
    dno->setContentsMargins(0, 0, 0, 0);
    dno->addWidget(Putanja, 1);
    dno->addWidget(web);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(4);
    l->addWidget(Image1, 1);
    l->addLayout(dno);

    resize(400, 430);
}

TFSlika::~TFSlika() = default;

QSize TFSlika::velicinaZa(const QSize& slika)
{
    if (slika.width() <= 1200) return {slika.width() + 40, slika.height() + 70};
    return {polovina(slika.width()) + 40, polovina(slika.height()) + 70};
}

void TFSlika::postaviSliku(const QPixmap& slika)
{
    Image1->setPixmap(slika);
}

void TFSlika::postaviPutanju(const QString& adresa)
{
    Putanja->setText(adresa);
}

void TFSlika::showEvent(QShowEvent* e)
{
    const QPixmap p = Image1->pixmap();
    if (!p.isNull()) {
        resize(velicinaZa(p.size()));
        // Centred on the window of its parent (the main window or a dialog over it) with the new size.
        if (QWidget* w = parentWidget() ? parentWidget()->window() : nullptr) {
            QRect r = frameGeometry();
            r.moveCenter(w->frameGeometry().center());
            move(r.topLeft());
        }
    }
    QDialog::showEvent(e);
    update();
}

void TFSlika::ucitajSaWeba(const QString& adresa)
{
    const quint64 zahtjev = ++m_zahtjev;
    m_ucitava = true;
    // The worker only downloads and decodes; the answer is taken here, and dropped with the window.
    auto slika = std::make_shared<QImage>();
    QThread* nit = QThread::create([adresa, slika] {
        QByteArray tijelo;
        if (net::HttpGetStream(adresa, tijelo)) *slika = QImage::fromData(tijelo);
    });
    connect(nit, &QThread::finished, nit, &QObject::deleteLater);
    connect(nit, &QThread::finished, this, [this, zahtjev, slika] {
        if (zahtjev != m_zahtjev) return;
        m_ucitava = false;
        QPixmap p;
        if (!slika->isNull()) {
            p = QPixmap::fromImage(*slika);
            Image1->setPixmap(p);
            resize(p.width() + 40, p.height() + 70);
            update();
        }
        emit ucitano(p);
    });
    nit->start();
}

void TFSlika::otvoriWeb()
{
    // Only a web address goes to the browser: the text comes from the shop's data.
    const QUrl url(Putanja->text().trimmed());
    const QString shema = url.scheme().toLower();
    if (!url.isValid() || (shema != u"http"_qs && shema != u"https"_qs) || url.host().isEmpty()) return;
    QDesktopServices::openUrl(url);
}

QPixmap TFSlika::preuzmi(const QString& adresa)
{
    // Fetched and decoded off the interface thread.
    QImage slika;
    uPozadini([&] {
        QByteArray tijelo;
        if (net::HttpGetStream(adresa, tijelo)) slika = QImage::fromData(tijelo);
    });
    return QPixmap::fromImage(slika);
}

void TFSlika::prikazi(QWidget* parent, const QPixmap& slika, const QString& naslov, const QString& adresa)
{
    TFSlika f(parent);
    f.setWindowTitle(naslov);
    f.postaviSliku(slika);
    f.postaviPutanju(adresa);
    f.exec();
}

bool TFSlika::otvoren()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TFSlika*>(w) && w->isVisible()) return true;
    return false;
}

}  // namespace catalog_detail
