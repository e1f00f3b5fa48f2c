#pragma once
// The toolbar and context menu of the memos that hold HTML source: tags around the selection,
// links, uploaded files and pictures.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolBar>
#include <functional>

class QAction;
class QActionEvent;
class QComboBox;
class QMenu;
class QPlainTextEdit;

namespace ui {

class Kontekst;

// How one editor uses the bar.
struct HtmlPostavke {
    bool poravnanjeKlasom = false;      // <p class="left"> instead of <p align="left">
    bool naslovi = false;               // the heading combo CHeading: "no heading", then h1..h6
    bool meduspremnik = false;          // cut, copy, paste on the bar
    QString mapaDatoteka = QStringLiteral("download/");   // FTP folder of linked files under PathRoot
    QString webDatoteka = QStringLiteral("/download/");   // their address after WebUrl
    QString mapaSlika = QStringLiteral("images/news/");   // FTP folder of pictures under PathRoot
    QString webSlika;                   // address prefix of pictures; empty: the session's NewsWebVelike
    bool lijeneSlike = true;            // loading="lazy" on the img
    bool divUvijek = false;             // the picture inside the div also without an alignment
};

// Serves one or more memos: each command works on the selection of the served memo that has the
// keyboard focus (the buttons never take it) and does nothing when none has it. Every change is
// one undo step and reaches a bound memo's row as typing does. Callers add their own buttons
// after the standard ones.
class HtmlTraka : public QToolBar {
    Q_OBJECT
public:
    explicit HtmlTraka(Kontekst& g, const HtmlPostavke& p = {}, QWidget* parent = nullptr);

    // A memo the bar serves; it gets the context menu.
    void dodajMemo(QPlainTextEdit* memo);
    // The served memo with the keyboard focus; nullptr when none has it.
    QPlainTextEdit* GetMemo() const;

    std::function<bool()> uredi;             // before a change: the caller's rows into edit; false stops
    std::function<void()> spremi;            // after a file link or a picture: the caller saves
    std::function<QStringList()> stilovi;    // tags of the "Stilovi" submenu; unset: no submenu

    QAction *GBold = nullptr, *GItalic = nullptr, *GUnderline = nullptr, *GQuote = nullptr;
    QAction *GALeft = nullptr, *GACenter = nullptr, *GARight = nullptr, *GColor = nullptr;
    QAction *GCut = nullptr, *GCopy = nullptr, *GPaste = nullptr;   // only with meduspremnik
    QComboBox* CHeading = nullptr;                                  // only with naslovi
    // The snippet commands of the context menu, for callers that also want them elsewhere.
    QAction *GLink = nullptr, *GDatoteka = nullptr, *GSlika = nullptr;

    // The file chooser (empty: cancelled); tests put their own here.
    using IzborDatoteke = std::function<QString(QWidget* roditelj, const QString& naslov, const QString& filter)>;
    static IzborDatoteke& izborDatoteke();
    // Eight random hexadecimal digits of an uploaded name; tests put their own here.
    static std::function<QString()>& slucajniNiz();

    // The picture's file name without its extension: the lower-case slug of the title cut to 40
    // characters, "_" and the random part (the random part alone when the slug is empty).
    static QString imeSlike(const QString& naslov, const QString& slucajno);
    // The snippets as they go into the text; the texts are escaped here.
    static QString linkHtml(const QString& adresa, const QString& cilj, const QString& naslov, bool naslovJeHtml);
    static QString datotekaHtml(const QString& adresa, const QString& ime, const QString& odabrano);
    static QString slikaHtml(const QString& adresa, const QString& alt, const QString& poravnanje, bool lijena,
                             bool divUvijek);

    // The commands, on the memo with the focus (as the buttons run them).
    void omotaj(const QString& otvori, const QString& zatvori);
    void poravnaj(const QString& kako);   // "left", "center", "right"
    void bojaFonta();
    void dodajLink();
    void postaviDatoteku();
    void postaviSliku();

protected:
    void actionEvent(QActionEvent* event) override;

private:
    QPlainTextEdit* cilj(QPlainTextEdit* memo) const;
    bool zapocni();   // not busy and the caller's rows went into edit
    // Replaces the selection of `memo` by what `tekst` makes of it, as one undo step.
    void zamijeni(QPlainTextEdit* memo, const std::function<QString(const QString&)>& tekst);
    void omotaj(QPlainTextEdit* memo, const QString& otvori, const QString& zatvori);
    void poravnaj(QPlainTextEdit* memo, const QString& kako);
    void bojaFonta(QPlainTextEdit* memo);
    void dodajLink(QPlainTextEdit* memo);
    void postaviDatoteku(QPlainTextEdit* memo);
    void postaviSliku(QPlainTextEdit* memo);
    void izbornik(QPlainTextEdit* memo, const QPoint& pos);
    // Hands the text to a bound memo's row and lets the caller save.
    void predaj(QPlainTextEdit* memo);
    // The FTP name that is free in the current folder; `ime(i)` gives the i-th candidate.
    QString slobodnoIme(const std::function<QString(int)>& ime);
    // Sends the file as `ime` into the open FTP folder; the progress bar is emptied afterwards.
    void posalji(const QString& datoteka, const QString& ime);

    Kontekst& m_g;
    HtmlPostavke m_p;
    QList<QPointer<QPlainTextEdit>> m_memo;
    bool m_zauzeto = false;   // a file or picture is on its way
};

}  // namespace ui
