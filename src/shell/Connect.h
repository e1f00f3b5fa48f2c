#pragma once
#include "shell/Profiles.h"

#include <QDialog>
#include <functional>

namespace shell {

// The connect dialog "Spajanje na web trgovinu": chooses, edits, saves and deletes profiles and
// connects with one. The connecting itself (the login) is the caller's, given as `spoji`.
class TFConnect : public QDialog {
    Q_OBJECT
public:
    // Connects and logs in with the profile and the typed user and password; true on success.
    using Spoji = std::function<bool(const Profil& profil, const QString& korisnik, const QString& lozinka)>;
    // Creates the embedded demo shop in `file` with its first administrator; false + message on failure.
    using KreirajDemo = std::function<bool(const QString& file, const QString& admin, const QString& lozinka, QString* greska)>;

    TFConnect(ConnectionProfiles& profiles, QWidget* parent = nullptr);
    ~TFConnect() override;

    void setSpoji(Spoji fn) { m_spoji = std::move(fn); }
    void setKreirajDemo(KreirajDemo fn, const QString& demoFile);
    // The online check made before connecting to SQL Server; common::ImaInterneta by default.
    void setImaInterneta(std::function<bool()> fn);

    bool Execute();                 // modal; true when closed with OK
    Profil trenutni() const;        // the profile as the fields show it

private:
    struct Ui;
    Ui* m_ui;
    ConnectionProfiles& m_profiles;
    Spoji m_spoji;
    KreirajDemo m_kreirajDemo;
    QString m_demoFile;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace shell
