/*
 * Lets the user pick one order status and confirm it, without writing anything to an order itself.
 * The combo box holds the state: each item shows a status name and carries its id, and status()
 * turns the selection into that id or -1. napuniStatuse() rebuilds the items around status(), and
 * potvrdi() checks it before asking and ending the dialog.
 */
#include "orders/StatusPostavi.h"

#include "data/Data.h"
#include "data/Pravila.h"
#include "db/Dataset.h"
#include "orders/StatusNarudzbe.h"
#include "ui/Kontekst.h"
#include "ui/Pokusaj.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace orders {

TFNarudzbeStatusPostavi::TFNarudzbeStatusPostavi(ui::Kontekst& g, QWidget* parent) : QDialog(parent), m_g(g)
{
    setObjectName(u"FNarudzbeStatusPostavi"_qs);
    setWindowTitle(u"Status narudžbe"_qs);
    setModal(true);

    cxStatus = new QComboBox;
    cxStatus->setObjectName(u"cxStatus"_qs);
    cxStatus->setMinimumWidth(220);
    Statusi = new QToolButton;
    Statusi->setObjectName(u"Statusi"_qs);
    Statusi->setText(u"..."_qs);
    Potvrdi = new QPushButton(u"Potvrdi"_qs);
    Potvrdi->setObjectName(u"Potvrdi"_qs);
    Potvrdi->setDefault(true);

    auto* upozorenje1 = new QLabel(u"Postavljanje statusa \"Riješeno\" ne označava narudžbu kao \"Dostavljena\"."_qs);
    auto* upozorenje2 = new QLabel(u"Postavljanje statusa \"Kupac odustao\" ne označava narudžbu kao \"Otkazana\"."_qs);
    for (QLabel* l : {upozorenje1, upozorenje2}) {
        l->setStyleSheet(u"color: #C00000;"_qs);
        l->setWordWrap(true);
    }

    auto* l = new QGridLayout(this);
    l->addWidget(new QLabel(u"Odaberite status narudžbe:"_qs), 0, 0, 1, 2);
    l->addWidget(cxStatus, 1, 0);
    l->addWidget(Statusi, 1, 1);
    l->addWidget(upozorenje1, 2, 0, 1, 2);
    l->addWidget(upozorenje2, 3, 0, 1, 2);
    l->addWidget(Potvrdi, 4, 0, 1, 2, Qt::AlignRight);

    connect(Potvrdi, &QPushButton::clicked, this, &TFNarudzbeStatusPostavi::potvrdi);
    // The editor may change the statuses, so the list is read again however it was closed; the
    // result of exec() is not looked at.
    connect(Statusi, &QToolButton::clicked, this, [this] {
        TFNarudzbeStatus d(m_g, false, this);
        d.exec();
        napuniStatuse();
    });
    napuniStatuse();
    cxStatus->setCurrentIndex(-1);
}

TFNarudzbeStatusPostavi::~TFNarudzbeStatusPostavi() = default;

int TFNarudzbeStatusPostavi::status() const
{
    const QVariant v = cxStatus->currentData();
    return cxStatus->currentIndex() >= 0 && v.isValid() ? v.toInt() : -1;
}

void TFNarudzbeStatusPostavi::napuniStatuse()
{
    // The choice is remembered by id, since clear() drops it and a position could mean another
    // status after the reload.
    const int bio = status();
    cxStatus->clear();
    ui::pokusaj(m_g, [&] {
        db::Dataset& s = *m_g.podaci()->OrderStatus;
        if (s.isOpen()) s.refresh();
        else s.open();
        for (int r = 0; r < s.recordCount(); ++r) cxStatus->addItem(s.valueAt(r, u"Naziv"_qs).toString(), s.valueAt(r, u"id"_qs));
    });
    // Adding items to an empty combo box selects the first one, so the index is set in both cases.
    // With id 7 chosen before, findData(7) gives its new row, or -1 when that status is gone,
    // which leaves nothing chosen.
    cxStatus->setCurrentIndex(bio >= 0 ? cxStatus->findData(bio) : -1);
}

void TFNarudzbeStatusPostavi::potvrdi()
{
    if (status() < 0) return;
    if (m_g.pitanje(u"Jeste li sigurni da želite nastaviti?"_qs)) accept();
    else reject();
}

}  // namespace orders
