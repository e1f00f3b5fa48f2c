#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QPlainTextEdit;

namespace ui {
class Kontekst;
}

namespace izvjestaji {

// "Uredi ispis": a report template of the program folder in a text editor, with a preview filled
// from the data of the last report shown from that template.
class TFUrediIspis : public QDialog {
    Q_OBJECT
public:
    explicit TFUrediIspis(ui::Kontekst& g, QWidget* parent = nullptr);

    // The templates the folder holds, by name.
    static QStringList predlosci(const QString& mapa);

    QString predlozak() const { return m_ime; }
    // Opens template `ime`; unsaved changes of the one open are offered for saving first.
    bool otvori(const QString& ime);
    // Writes the text to the template file; false (after a message) when it cannot be written.
    bool spremi();
    void pregledaj();

private:
    bool pitajZaSpremanje();
    QString put(const QString& ime) const;

    ui::Kontekst& m_g;
    QComboBox* m_izbor = nullptr;
    QPlainTextEdit* m_tekst = nullptr;
    QString m_ime;
};

}  // namespace izvjestaji
