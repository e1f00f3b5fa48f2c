#include "ui/FtpSpajanje.h"
#include "ui/Gumb.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ui {

TFFtpSpajanje::TFFtpSpajanje(const FtpPrijava& p, const QString& profil, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"TFFtpSpajanje"_qs);
    setWindowTitle(u"Spajanje na FTP server"_qs);
    const auto polje = [this](const QString& ime, const QString& tekst) {
        auto* e = new QLineEdit(tekst, this);
        e->setObjectName(ime);
        return e;
    };
    lProfil = new QLabel(profil.trimmed(), this);
    lProfil->setObjectName(u"lProfil"_qs);
    lProfil->setTextFormat(Qt::PlainText);
    FServer = polje(u"FServer"_qs, p.host);
    FPort = polje(u"FPort"_qs, p.port);
    FUsername = polje(u"FUsername"_qs, p.user);
    FPass = polje(u"FPass"_qs, p.password);
    FPass->setEchoMode(QLineEdit::Password);
    cbUseTLS = new QCheckBox(u"SSL / TLS"_qs, this);
    cbUseTLS->setObjectName(u"cbUseTLS"_qs);
    cbUseTLS->setChecked(p.tls);
    cbPassiveMode = new QCheckBox(u"Passive mode"_qs, this);
    cbPassiveMode->setObjectName(u"cbPassiveMode"_qs);
    cbPassiveMode->setChecked(p.passive);

    auto* form = new QFormLayout;
    if (!profil.trimmed().isEmpty()) form->addRow(u"Web stranica:"_qs, lProfil);
    else lProfil->hide();
    form->addRow(u"FTP server:"_qs, FServer);
    form->addRow(u"Port:"_qs, FPort);
    form->addRow(u"Korisničko ime:"_qs, FUsername);
    form->addRow(u"Lozinka:"_qs, FPass);
    auto* kucice = new QHBoxLayout;
    kucice->addWidget(cbUseTLS);
    kucice->addWidget(cbPassiveMode);
    kucice->addStretch();
    form->addRow(kucice);

    auto* gumbi = new QHBoxLayout;
    gumbi->addStretch();
    cxSpoji = gumb(u"Spoji se"_qs, u"cxSpoji"_qs, gumbi);
    cxSpoji->setDefault(true);
    Godustani = gumb(u"Odustani"_qs, u"Godustani"_qs, gumbi);

    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(gumbi);
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(cbUseTLS, &QCheckBox::toggled, this, &TFFtpSpajanje::primijeniTls);
    connect(cxSpoji, &QPushButton::clicked, this, &QDialog::accept);
    connect(Godustani, &QPushButton::clicked, this, &QDialog::reject);
    primijeniTls();
}

FtpPrijava TFFtpSpajanje::prijava() const
{
    FtpPrijava p;
    p.host = FServer->text().trimmed();
    p.port = FPort->text().trimmed();
    p.user = FUsername->text();
    p.password = FPass->text();
    p.passive = cbPassiveMode->isChecked();
    p.tls = cbUseTLS->isChecked();
    return p;
}

// TLS needs passive mode: checking TLS checks and locks it; clearing TLS only unlocks it.
void TFFtpSpajanje::primijeniTls()
{
    if (cbUseTLS->isChecked()) cbPassiveMode->setChecked(true);
    cbPassiveMode->setEnabled(!cbUseTLS->isChecked());
}

// Typing starts in the password; in the server or the user name while they are empty.
void TFFtpSpajanje::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    QLineEdit* e = FServer->text().trimmed().isEmpty() ? FServer : FUsername->text().isEmpty() ? FUsername : FPass;
    e->selectAll();
    e->setFocus();
}

}  // namespace ui
