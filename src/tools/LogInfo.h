#pragma once
// "Log Info": the web shop's request log and the list of addresses the web shop refuses.
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace db {
class Dataset;
class DatasetModel;
}

namespace ui {
class Kontekst;
}

namespace tools {

class TFLogInfo : public QWidget {
    Q_OBJECT
public:
    // Opens the log (`LogInfo`) and the blocked addresses (`BlockedIp`); a database error
    // while opening is thrown before the form is built.
    TFLogInfo(ui::Kontekst& g, QWidget* parent = nullptr);
    ~TFLogInfo() override;

    QTableView* grid = nullptr;            // the log, read-only
    QLabel* cxBroj = nullptr;              // the number of logged rows
    QPlainTextEdit* cxPoruka = nullptr;    // the focused row's Message
    QLineEdit* cxIpAdrese = nullptr;       // "Blokirane IP adrese odvojene zarezom:"
    QPushButton* Potvrdi = nullptr;
    QAction* KopirajIp = nullptr;          // "Kopiraj IP adresu"

    static constexpr int kNajviseZnakova = 1000;

    // Why the list of blocked addresses cannot be stored (empty when it can): each entry between
    // the commas, without its spaces, must be an IPv4 address in dotted decimal form or an IPv6
    // address; an empty list is allowed.
    static QString provjeriIpAdrese(const QString& popis);

    // "Potvrdi": the list as typed is stored when it is valid; otherwise the user is told what is
    // wrong and the text stays in the edit.
    void potvrdi();
    // "Kopiraj IP adresu": the focused row's address to the clipboard.
    void kopirajIp();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void prikaziRedak();
    void prebroji();

    ui::Kontekst& m_g;
    QPointer<db::Dataset> m_log;         // LogInfo
    QPointer<db::Dataset> m_blokirane;   // BlockedIp
    db::DatasetModel* m_model = nullptr;
};

}  // namespace tools
