#pragma once
#include "tablice/Tablica.h"

// The readers behind otvori(); each throws Greska for a file it cannot read.
namespace tablice::detail {

// How an .xlsx reader reads its sheets: a plain sheet straight from its bytes and any other
// through QXmlStreamReader (the same rows either way), only through QXmlStreamReader, or only
// straight (a sheet that is not plain is then an error; for comparing the two).
enum class CitanjeListova { Brzo, SamoXml, SamoBrzo };
std::unique_ptr<Citac> otvoriXlsx(const QString& datoteka, CitanjeListova nacin = CitanjeListova::Brzo);
std::unique_ptr<Citac> otvoriXls(const QString& datoteka);
std::unique_ptr<Citac> otvoriCsv(const QString& datoteka);

// The file's name as the user sees it in a message.
QString ime(const QString& datoteka);

}  // namespace tablice::detail
