#pragma once
// The two-pane FTP client: the folders and files of the shop's web server on its own FTP
// session, the user's computer beside them, and transfers between the two by buttons or by
// drag and drop.
#include <QDialog>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class Kontekst;
}

namespace tools {

// "File Exists Dialog": a file to be transferred is already there.
class TFileExistsDialog : public QDialog {
    Q_OBJECT
public:
    enum Odgovor { Replace = 6, Resume = 7, Cancel = 2 };

    explicit TFileExistsDialog(const QString& datoteka, QWidget* parent = nullptr);

    QLabel* lblCaption = nullptr;   // "File already exists <name>"
    QPushButton* BReplace = nullptr;
    QPushButton* BResume = nullptr;
    QPushButton* BCancel = nullptr;

    void reject() override;   // closing the window: Cancel
};

// Asks about `datoteka` modally: Replace, Resume or Cancel.
int ShowFileDialog(const QString& datoteka, QWidget* parent = nullptr);

// A file or folder name that may travel between this computer and the server as it is: not
// empty, not only dots, without "/", "\" or a control character.
bool dopustenNaziv(const QString& naziv);

class TFFTP2 : public QWidget {
    Q_OBJECT
public:
    explicit TFFTP2(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFFTP2() override;

    // Toolbar
    QPushButton* BConnect = nullptr;   // "Spoji se" / "Prekini"
    QPushButton* BHome = nullptr;      // "Početak"
    QPushButton* BUp = nullptr;        // "Iznad"
    QPushButton* BCreate = nullptr;    // "Kreiraj"
    QPushButton* BDelete = nullptr;    // "Obriši"
    QPushButton* BDown = nullptr;      // "Skini"
    QPushButton* BUpload = nullptr;    // "Postavi"
    QPushButton* BRoot = nullptr;      // "Putanja"
    QPushButton* BStop = nullptr;      // "Zaustavi": stops the running transfer or listing

    // The server
    QLineEdit* edfolder = nullptr;     // the current remote folder
    QTreeWidget* Mape = nullptr;       // its sub-folders, "/" + name
    QTreeWidget* Datoteke = nullptr;   // its files: "Datoteka", "Veličina", "Datum promjene"
    QPlainTextEdit* memLog = nullptr;  // the conversation with the server

    // This computer
    QComboBox* cxShellComboBox1 = nullptr;   // the folder shown and the folders above it
    QTreeView* cxShellListView1 = nullptr;   // its contents
    QFileSystemModel* lokalniModel = nullptr;

    // The file chooser of "Skini" (proposing the remote file's name) and of "Postavi"; an empty
    // answer cancels. QFileDialog unless replaced.
    std::function<QString(const QString& prijedlog)> SaveFile;
    std::function<QString()> OpenDialog;

    QString FtpRoot;            // the remote folder right after connecting
    QString IzabranaMapa;       // the local path last pointed at
    bool MozeDrag = false;      // the last drag started in the local view
    int SelektiranaMapa = 0;    // 1: the folder tree was used last, 0: the file list

    // Remote file names dragged from the file list.
    static const QString kMimeDatoteke;

    void postaviLokalnuMapu(const QString& mapa);
    QString lokalnaMapa() const;
    bool prijenosUTijeku() const { return m_zauzet > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Zauzeto;
    friend struct Zauzeto;

    void BConnectClick();
    void BHomeClick();
    void BUpClick();
    void BCreateClick();
    void BDeleteClick();
    void BDownClick();
    void BUploadClick();
    void BRootClick();
    void preimenuj();

    void odspoji();
    void nakonZatvaranja();
    void osvjeziGumbe();
    bool spojen() const;
    // Runs FTP work; an error is shown (a stopped transfer only in the status bar). False when it
    // failed or when the form was closed meanwhile: the caller then touches nothing of it.
    bool ftp(const std::function<void()>& posao);
    bool promijeniMapu(const QString& putanja);
    bool idiNa(const QString& putanja);
    bool listaj();   // false when the listing failed or was stopped
    // The size of the remote file `naziv` of the current folder, -1 when it is not there: the
    // server's SIZE, else the listing's. False when asking failed (the user has been told).
    bool velicinaUdaljene(const QString& naziv, qint64& velicina);
    QString trenutnaMapa() const;
    void odbij(const QString& naziv);
    void skini(QTreeWidgetItem* item);

    void mapaDvoklik(QTreeWidgetItem* item);
    void lokalniDvoklik(const QModelIndex& index);
    void pokazivacLokalno(const QPoint& pos);
    void povlacenjePrekoPopisa();
    void spustenoNaPopis();
    void spustenoLokalno();

    ui::Kontekst& m_g;
    int m_zauzet = 0;     // FTP work running
    int m_prijenos = 0;   // of it, transfers and listings (they can be stopped)
};

}  // namespace tools
