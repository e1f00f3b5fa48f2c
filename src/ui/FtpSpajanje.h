#pragma once
// The FTP client's question before it connects: only what its FTP session needs.
#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

// The FTP server of the shop's web site as the FTP client's session reaches it.
struct FtpPrijava {
    QString host, port = QStringLiteral("21"), user, password;
    bool passive = true, tls = false;
};

// "Spajanje na FTP server": the server, port, user and password, passive mode and TLS, filled
// from the profile used last (`profil` names it). The cursor starts in the password.
class TFFtpSpajanje : public QDialog {
    Q_OBJECT
public:
    TFFtpSpajanje(const FtpPrijava& prijava, const QString& profil, QWidget* parent = nullptr);

    FtpPrijava prijava() const;   // as the fields show it

    QLabel* lProfil = nullptr;     // "Web stranica:" and the profile's name
    QLineEdit* FServer = nullptr;  // "FTP server:"
    QLineEdit* FPort = nullptr;    // "Port:"
    QLineEdit* FUsername = nullptr;   // "Korisničko ime:"
    QLineEdit* FPass = nullptr;    // "Lozinka:" (masked)
    QCheckBox* cbUseTLS = nullptr;       // "SSL / TLS"
    QCheckBox* cbPassiveMode = nullptr;  // "Passive mode"
    QPushButton* cxSpoji = nullptr;      // "Spoji se"
    QPushButton* Godustani = nullptr;    // "Odustani"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void primijeniTls();
};

}  // namespace ui
