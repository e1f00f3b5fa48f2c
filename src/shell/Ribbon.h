#pragma once
#include <QHash>
#include <QStringList>
#include <QWidget>

class QAction;
class QTabWidget;
class QToolBar;

namespace shell {

class Naredbe;

// The ribbon: the quick-access toolbar with its menus above a tab widget of toolbars, one
// group per tab. Every command is a QAction keyed by its item name.
//
// A command is enabled when the program wants it enabled (omoguci) and its form or work
// exists; a command that is not built yet stays disabled and says so in its tool tip. A
// quick-access menu is enabled when it is wanted and one of its commands is enabled.
class Ribbon : public QWidget {
    Q_OBJECT
public:
    explicit Ribbon(const Naredbe& naredbe, QWidget* parent = nullptr);

    QTabWidget* kartice() const { return m_kartice; }
    QToolBar* brziPristup() const { return m_brzi; }
    QToolBar* traka(int kartica) const { return m_trake.value(kartica); }
    QAction* akcija(const QString& stavka) const { return m_akcije.value(stavka); }
    QStringList stavke() const { return m_redoslijed; }

    void omoguci(const QString& stavka, bool on);
    bool zeljeno(const QString& stavka) const { return m_zeljeno.value(stavka); }
    void prikazi(const QString& stavka, bool on);
    // The command's form or work was plugged in: enables it when wanted.
    void osvjezi(const QString& stavka);
    // The database commands after login (enabled) or after the database closed.
    void naredbeBaze(bool enabled, bool administrator);

    static QString nijeDostupno();   // "Još nije dostupno"

signals:
    void pokreni(const QString& stavka);

private:
    QAction* napravi(const QString& stavka);
    void primijeni(const QString& stavka);

    const Naredbe& m_naredbe;
    QTabWidget* m_kartice = nullptr;
    QToolBar* m_brzi = nullptr;
    QList<QToolBar*> m_trake;
    QHash<QString, QAction*> m_akcije;
    QHash<QString, bool> m_zeljeno;
    QStringList m_redoslijed;
};

}  // namespace shell
