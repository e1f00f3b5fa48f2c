// The article list's layout: "Izgled.ini", the column chooser and the option captions.
#include "catalog/Online.h"

#include "common/System.h"

#include <QDir>
#include <QFileInfo>

namespace catalog {

QString TFOnline::datotekaIzgleda() const
{
    return QFileInfo(common::AppDataFolder()).dir().filePath(u"Izgled.ini"_qs);
}

void TFOnline::UrediIzbor() {}

void TFOnline::SpremiIzbor() {}

void TFOnline::VratiIzvorniIzgled() {}

void TFOnline::ucitajIzgled() {}

void TFOnline::ucitajNaslove() {}

}  // namespace catalog
