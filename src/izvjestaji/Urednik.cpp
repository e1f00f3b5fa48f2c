#include "izvjestaji/Urednik.h"

#include "izvjestaji/Ispis.h"
#include "izvjestaji/Pregled.h"
#include "ui/Kontekst.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace izvjestaji {

QStringList TFUrediIspis::predlosci(const QString& mapa)
{
    return QDir(mapa).entryList({u"*.html"_qs, u"*.htm"_qs}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

TFUrediIspis::TFUrediIspis(ui::Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"TFUrediIspis"_qs);
    setWindowTitle(u"Uredi ispis"_qs);
    resize(900, 650);

    m_izbor = new QComboBox(this);
    m_izbor->setObjectName(u"Predlozak"_qs);
    m_izbor->addItems(predlosci(g.mape().aplikacija));
    m_tekst = new QPlainTextEdit(this);
    m_tekst->setObjectName(u"Tekst"_qs);
    m_tekst->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_tekst->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* gumbi = new QDialogButtonBox(this);
    auto* pregled = gumbi->addButton(u"Pregled"_qs, QDialogButtonBox::ActionRole);
    pregled->setObjectName(u"Pregled"_qs);
    auto* spremiGumb = gumbi->addButton(u"Spremi"_qs, QDialogButtonBox::AcceptRole);
    spremiGumb->setObjectName(u"Spremi"_qs);
    auto* odustani = gumbi->addButton(u"Odustani"_qs, QDialogButtonBox::RejectRole);
    odustani->setObjectName(u"Odustani"_qs);
    connect(pregled, &QPushButton::clicked, this, [this] { pregledaj(); });
    connect(spremiGumb, &QPushButton::clicked, this, [this] {
        if (spremi()) accept();
    });
    connect(odustani, &QPushButton::clicked, this, &QDialog::reject);

    auto* vrh = new QHBoxLayout;
    vrh->addWidget(new QLabel(u"Predložak:"_qs, this));
    vrh->addWidget(m_izbor, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(vrh);
    l->addWidget(m_tekst, 1);
    l->addWidget(gumbi);

    // The template of the last report shown, else the first.
    QString prvi = m_izbor->count() > 0 ? m_izbor->itemText(0) : QString();
    for (int i = 0; i < m_izbor->count(); ++i) {
        Izvor izvor;
        QVariantMap v;
        if (zadnjiIzvjestaj(g, m_izbor->itemText(i), izvor, v)) prvi = m_izbor->itemText(i);
    }
    if (!prvi.isEmpty()) otvori(prvi);
    connect(m_izbor, &QComboBox::currentTextChanged, this, [this](const QString& ime) {
        if (ime != m_ime && !otvori(ime)) {
            const QSignalBlocker b(m_izbor);
            m_izbor->setCurrentText(m_ime);
        }
    });
}

QString TFUrediIspis::put(const QString& ime) const
{
    return m_g.mape().aplikacija + ime;
}

bool TFUrediIspis::pitajZaSpremanje()
{
    if (m_ime.isEmpty() || !m_tekst->document()->isModified()) return true;
    if (!m_g.pitanje(u"Predložak \"%1\" je promijenjen. Želite li spremiti promjene?"_qs.arg(m_ime))) return true;
    return spremi();
}

bool TFUrediIspis::otvori(const QString& ime)
{
    if (!pitajZaSpremanje()) return false;
    QFile f(put(ime));
    if (!f.open(QIODevice::ReadOnly)) {
        m_g.upozorenje(u"Predložak ispisa \"%1\" nije moguće otvoriti: %2"_qs.arg(ime, f.errorString()));
        return false;
    }
    m_tekst->setPlainText(QString::fromUtf8(f.readAll()));
    m_tekst->document()->setModified(false);
    m_ime = ime;
    const QSignalBlocker b(m_izbor);
    m_izbor->setCurrentText(ime);
    return true;
}

bool TFUrediIspis::spremi()
{
    if (m_ime.isEmpty()) return true;
    QSaveFile f(put(m_ime));
    if (!f.open(QIODevice::WriteOnly) || f.write(m_tekst->toPlainText().toUtf8()) < 0 || !f.commit()) {
        m_g.upozorenje(u"Predložak ispisa \"%1\" nije moguće spremiti: %2"_qs.arg(m_ime, f.errorString()));
        return false;
    }
    m_tekst->document()->setModified(false);
    return true;
}

void TFUrediIspis::pregledaj()
{
    Izvor izvor;
    QVariantMap varijable;
    zadnjiIzvjestaj(m_g, m_ime, izvor, varijable);
    QString html;
    try {
        QVariantMap v = varijable;
        v.insert(u"Logo"_qs, m_g.mape().logo);
        html = Predlozak(m_tekst->toPlainText()).popuni(v, izvor);
    } catch (const Greska& e) {
        m_g.upozorenje(e.poruka());
        return;
    }
    const QString naslov = varijable.value(u"Naslov"_qs).toString();
    TFPregled p(html, naslov.isEmpty() ? QFileInfo(m_ime).completeBaseName() : naslov, this);
    p.exec();
}

}  // namespace izvjestaji
