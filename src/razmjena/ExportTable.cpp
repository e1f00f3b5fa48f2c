/*
 * Exports one database table, picked by name, to a spreadsheet or to XML. izvezi() first settles
 * the table and the format from the widgets, then hands razmjena::izvezi a callback that builds
 * the query and runs the writer for that format. The name must match an entry of m_tablice, so
 * free text from the editable box does not reach the query.
 */
#include "razmjena/ExportTable.h"

#include "data/Data.h"
#include "data/Izvozi.h"
#include "razmjena/Izvoz.h"
#include "razmjena/IzvozXml.h"
#include "ui/Kontekst.h"
#include "tablice/Tablica.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace razmjena {

TFExportTable::TFExportTable(ui::Kontekst& g, const QStringList& tablice, QWidget* parent)
    : QDialog(parent), m_g(g), m_tablice(tablice)
{
    setObjectName(u"TFExportTable"_qs);
    setWindowTitle(u"Export podataka"_qs);
    auto* izbor = new QLabel(u"Izaberite tabelu:"_qs, this);
    cxIzbor = new QComboBox(this);
    cxIzbor->setObjectName(u"cxIzbor"_qs);
    cxIzbor->setEditable(true);
    // The box is editable for typing with completion; NoInsert keeps typed text from becoming an
    // entry of the list.
    cxIzbor->setInsertPolicy(QComboBox::NoInsert);
    cxIzbor->addItems(m_tablice);
    // completer() is null while a box is not editable, so this relies on setEditable(true) above.
    cxIzbor->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    cxIzbor->setMinimumWidth(260);
    izbor->setBuddy(cxIzbor);
    rbXls = new QRadioButton(u"Xlsx"_qs, this);
    rbXls->setObjectName(u"rbXls"_qs);
    rbXls->setChecked(true);
    rbXml = new QRadioButton(u"Xml"_qs, this);
    rbXml->setObjectName(u"rbXml"_qs);
    bExport = new QPushButton(u"Export"_qs, this);
    bExport->setObjectName(u"bExport"_qs);
    connect(bExport, &QPushButton::clicked, this, &TFExportTable::izvezi);

    auto* vrsta = new QHBoxLayout;
    vrsta->addWidget(rbXls);
    vrsta->addWidget(rbXml);
    vrsta->addStretch();
    vrsta->addWidget(bExport);
    auto* l = new QVBoxLayout(this);
    l->addWidget(izbor);
    l->addWidget(cxIzbor);
    l->addLayout(vrsta);
}

void TFExportTable::izvezi()
{
    const QString upisano = cxIzbor->currentText().trimmed();
    QString tablica;
    // Typing "orders" finds a list entry "Orders", and the list's spelling is what goes on.
    // Without a match tablica stays empty.
    for (const QString& t : m_tablice)
        if (t.compare(upisano, Qt::CaseInsensitive) == 0) tablica = t;
    if (tablica.isEmpty()) {
        m_g.upozorenje(u"Izaberite tabelu s popisa!"_qs);
        return;
    }
    // Read once, so that the format given to razmjena::izvezi and the writer called in the
    // callback agree.
    const bool excel = rbXls->isChecked();
    db::Connection& baza = m_g.podaci()->Baza;
    razmjena::izvezi(m_g, this, excel ? Format::Excel : Format::Xml, tablica,
                     [&](const QString& datoteka, const std::function<bool(qint64)>& napredak) -> qint64 {
                         const data::IzvorIzvoza izvor = data::izvozTablice(baza, tablica);
                         // Thrown here so that neither writer is called with an empty query.
                         if (izvor.sql.isEmpty()) throw tablice::Greska(u"Tabela nema stupaca za izvoz."_qs);
                         if (excel) return tablice::izvezi(baza, izvor.sql, izvor.params, datoteka, napredak);
                         return ExportXML(baza, izvor, u"Items"_qs, u"Item"_qs, datoteka, napredak);
                     });
}

}  // namespace razmjena
