#pragma once
#include "tablice/Tablica.h"

// The readers behind otvori(); each throws Greska for a file it cannot read.
namespace tablice::detail {

std::unique_ptr<Citac> otvoriXlsx(const QString& datoteka);
std::unique_ptr<Citac> otvoriXls(const QString& datoteka);
std::unique_ptr<Citac> otvoriCsv(const QString& datoteka);

// The file's name as the user sees it in a message.
QString ime(const QString& datoteka);

}  // namespace tablice::detail
