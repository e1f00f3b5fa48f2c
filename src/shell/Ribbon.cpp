#include "shell/Ribbon.h"

#include "shell/Naredbe.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Picture sizes: the quick-access toolbar and menus, and the ribbon's groups.
constexpr int kMalaIkona = 16;
constexpr int kVelikaIkona = 32;

QStyle::StandardPixmap ikona(const QString& stavka)
{
    static const QHash<QString, QStyle::StandardPixmap> ikone = {
        {QStringLiteral("GTvrtka"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("GParametri"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("GPrijevod"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("dxAdminUser"), QStyle::SP_DialogApplyButton},
        {QStringLiteral("GKontrolna"), QStyle::SP_ComputerIcon},
        {QStringLiteral("GArtikli"), QStyle::SP_FileDialogListView},
        {QStringLiteral("GKategorije"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("GStickers"), QStyle::SP_FileLinkIcon},
        {QStringLiteral("GManufacture"), QStyle::SP_DriveHDIcon},
        {QStringLiteral("GSekcije"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("GDobavljaci"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("GBanneri"), QStyle::SP_DesktopIcon},
        {QStringLiteral("BBonovi"), QStyle::SP_DialogYesButton},
        {QStringLiteral("dxKorisnici"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("dxNarudzbe"), QStyle::SP_FileIcon},
        {QStringLiteral("GCloseDB"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("GReport"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("BFtp"), QStyle::SP_DriveNetIcon},
        {QStringLiteral("BRedirekcije"), QStyle::SP_ArrowForward},
        {QStringLiteral("BSEO"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("BRecenzija"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("BDatoteke"), QStyle::SP_DirIcon},
        {QStringLiteral("GPitanja"), QStyle::SP_MessageBoxQuestion},
        {QStringLiteral("GPonuda"), QStyle::SP_FileDialogNewFolder},
        {QStringLiteral("BNewsTicker"), QStyle::SP_MediaSeekForward},
        {QStringLiteral("BRabati"), QStyle::SP_ArrowDown},
        {QStringLiteral("BMPPopusti"), QStyle::SP_ArrowDown},
        {QStringLiteral("BLokacije"), QStyle::SP_DirLinkIcon},
        {QStringLiteral("GMarArtikli"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("GMarParametri"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("GMarNewsletter"), QStyle::SP_MessageBoxInformation},
        {QStringLiteral("BAlarm"), QStyle::SP_MessageBoxWarning},
        {QStringLiteral("GMarPretrazivanje"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("BPromoLanding"), QStyle::SP_DesktopIcon},
        {QStringLiteral("BGift"), QStyle::SP_DialogYesButton},
        {QStringLiteral("BGalerija"), QStyle::SP_DirOpenIcon},
        {QStringLiteral("btnEmailTemplate"), QStyle::SP_FileIcon},
        {QStringLiteral("BGPT"), QStyle::SP_ComputerIcon},
        {QStringLiteral("BLogInfo"), QStyle::SP_FileDialogListView},
        {QStringLiteral("GMarIzvjestaji"), QStyle::SP_FileDialogInfoView},
        {QStringLiteral("BNadogradnja"), QStyle::SP_BrowserReload},
        {QStringLiteral("BPomoc"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("GumbExporti"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("GumbImporti"), QStyle::SP_DialogOpenButton},
        {QStringLiteral("GumbIspis"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("GumbAlati"), QStyle::SP_FileDialogListView},
        {QStringLiteral("GumbPomoc"), QStyle::SP_DialogHelpButton},
    };
    return ikone.value(stavka, QStyle::SP_FileIcon);
}

// The picture at exactly `size`: a smaller one is enlarged, and any is centred on a square.
QPixmap naVelicinu(const QIcon& izvor, int size)
{
    QPixmap pm = izvor.pixmap(QSize(size, size), 1.0);
    if (pm.width() != size || pm.height() != size)
        pm = pm.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPixmap kvadrat(size, size);
    kvadrat.fill(Qt::transparent);
    QPainter p(&kvadrat);
    p.drawPixmap((size - pm.width()) / 2, (size - pm.height()) / 2, pm);
    return kvadrat;
}

// A disabled command's picture: light grey and faded.
QPixmap posivljeno(const QPixmap& pm)
{
    QImage im = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < im.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(im.scanLine(y));
        for (int x = 0; x < im.width(); ++x) {
            const int g = 150 + qGray(line[x]) * 80 / 255;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) * 3 / 5);
        }
    }
    return QPixmap::fromImage(im);
}

// A command's picture at every size the ribbon shows, with a greyed one for when it is disabled.
QIcon ikonaNaredbe(const QString& stavka, const QStyle* style)
{
    const QIcon izvor = style->standardIcon(ikona(stavka));
    QIcon out;
    // Both sizes, and twice the larger for screens of high density.
    for (const int size : {kMalaIkona, kVelikaIkona, 2 * kVelikaIkona}) {
        const QPixmap pm = naVelicinu(izvor, size);
        out.addPixmap(pm, QIcon::Normal);
        out.addPixmap(pm, QIcon::Active);
        out.addPixmap(pm, QIcon::Selected);
        out.addPixmap(posivljeno(pm), QIcon::Disabled);
    }
    return out;
}

}  // namespace

QString Ribbon::nijeDostupno()
{
    return QStringLiteral("Još nije dostupno");
}

Ribbon::Ribbon(const Naredbe& naredbe, QWidget* parent) : QWidget(parent), m_naredbe(naredbe)
{
    setObjectName(QStringLiteral("dxRibbon"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Quick-access toolbar: one button per menu.
    m_brzi = new QToolBar(this);
    m_brzi->setObjectName(QStringLiteral("BrziPristup"));
    m_brzi->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_brzi->setIconSize(QSize(kMalaIkona, kMalaIkona));
    m_brzi->setMovable(false);
    layout->addWidget(m_brzi);
    for (const QString& stavka : m_naredbe.izbornici()) {
        QAction* menuAction = napravi(stavka);
        auto* menu = new QMenu(this);
        menu->setObjectName(stavka + QStringLiteral("Menu"));
        for (const QString& s : m_naredbe.stavkeIzbornika(stavka))
            menu->addAction(m_akcije.contains(s) ? m_akcije.value(s) : napravi(s));
        menuAction->setMenu(menu);
        m_brzi->addAction(menuAction);
        if (auto* button = qobject_cast<QToolButton*>(m_brzi->widgetForAction(menuAction)))
            button->setPopupMode(QToolButton::InstantPopup);
    }

    // Ribbon tabs, one group each.
    m_kartice = new QTabWidget(this);
    m_kartice->setObjectName(QStringLiteral("RibbonTabs"));
    m_kartice->setDocumentMode(true);
    layout->addWidget(m_kartice);
    for (const Kartica& k : m_naredbe.kartice()) {
        auto* page = new QWidget;
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        auto* group = new QWidget(page);
        auto* column = new QVBoxLayout(group);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);

        auto* bar = new QToolBar(group);
        bar->setObjectName(k.grupa);
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar->setIconSize(QSize(kVelikaIkona, kVelikaIkona));
        for (const QString& s : k.stavke)
            bar->addAction(m_akcije.contains(s) ? m_akcije.value(s) : napravi(s));
        column->addWidget(bar);

        auto* caption = new QLabel(k.grupa, group);
        caption->setAlignment(Qt::AlignHCenter);
        caption->setStyleSheet(QStringLiteral("color: #3b5b8a;"));
        column->addWidget(caption);

        row->addWidget(group);
        row->addStretch(1);
        m_kartice->addTab(page, k.naziv);
        m_trake.append(bar);
    }

    // Commands on no visible tab ("Web Browser").
    for (const Naredba& n : m_naredbe.sve())
        if (!m_akcije.contains(n.stavka))
            napravi(n.stavka);

    for (const Naredba& n : m_naredbe.sve()) {
        m_zeljeno.insert(n.stavka, n.skupina == Skupina::Pocetna || n.skupina == Skupina::Skrivena);
        if (n.skupina == Skupina::LogInfo || n.skupina == Skupina::AiAsistent)
            m_akcije.value(n.stavka)->setVisible(false);
    }
    for (const QString& s : m_redoslijed)
        primijeni(s);
}

QAction* Ribbon::napravi(const QString& stavka)
{
    const Naredba* n = m_naredbe.nadji(stavka);
    auto* a = new QAction(ikonaNaredbe(stavka, style()), n->naziv.trimmed(), this);
    a->setObjectName(stavka);
    if (n->tok != Tok::Izbornik)
        connect(a, &QAction::triggered, this, [this, stavka] { emit pokreni(stavka); });
    m_akcije.insert(stavka, a);
    m_redoslijed.append(stavka);
    return a;
}

void Ribbon::primijeni(const QString& stavka)
{
    QAction* a = m_akcije.value(stavka);
    const Naredba* n = m_naredbe.nadji(stavka);
    if (!a || !n)
        return;
    const bool dostupna = m_naredbe.dostupna(stavka);
    bool on = m_zeljeno.value(stavka) && dostupna;
    if (n->tok == Tok::Izbornik) {
        bool neka = false;
        for (const QString& s : m_naredbe.stavkeIzbornika(stavka))
            neka = neka || (m_akcije.value(s) && m_akcije.value(s)->isEnabled());
        on = on && neka;
    }
    a->setEnabled(on);
    a->setToolTip(dostupna ? n->naziv.trimmed() : nijeDostupno());

    // Some commands sit in a menu too.
    if (!n->izbornik.isEmpty())
        primijeni(n->izbornik);
}

void Ribbon::omoguci(const QString& stavka, bool on)
{
    if (!m_akcije.contains(stavka))
        return;
    m_zeljeno.insert(stavka, on);
    primijeni(stavka);
}

void Ribbon::prikazi(const QString& stavka, bool on)
{
    if (QAction* a = m_akcije.value(stavka))
        a->setVisible(on);
}

void Ribbon::osvjezi(const QString& stavka)
{
    primijeni(stavka);
}

void Ribbon::naredbeBaze(bool enabled, bool administrator)
{
    for (const Naredba& n : m_naredbe.sve()) {
        switch (n.skupina) {
        case Skupina::Baza:
            omoguci(n.stavka, enabled);
            break;
        case Skupina::LogInfo:
            omoguci(n.stavka, enabled && administrator);
            prikazi(n.stavka, enabled && administrator);
            break;
        case Skupina::AiAsistent:
        case Skupina::Artikli:
            // Enabled by their own events; all go when the database closes.
            if (!enabled) {
                omoguci(n.stavka, false);
                if (n.skupina == Skupina::AiAsistent)
                    prikazi(n.stavka, false);
            }
            break;
        case Skupina::Pocetna:
        case Skupina::Skrivena:
            break;
        }
    }
}

}  // namespace shell
