#include "catalog/OnlineIzbornik.h"

#include "catalog/Online.h"

#include <QMenu>

namespace catalog {

IzbornikOnline::IzbornikOnline(TFOnline& lista) : QObject(&lista), m_lista(lista)
{
    PopupMenu1 = new QMenu(&lista);
    PopupMenu1->setObjectName(u"PopupMenu1"_qs);
}

void IzbornikOnline::primijeniPrava() {}

void IzbornikOnline::prikazano(QSettings*) {}

void IzbornikOnline::tehnickeSpecifikacije(bool) {}

QAction* IzbornikOnline::stavka(const QString&) const
{
    return nullptr;
}

}  // namespace catalog
