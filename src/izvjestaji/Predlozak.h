#pragma once
#include "common/Greska.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <stdexcept>

namespace izvjestaji {

// A report template is an HTML file:
//   {{Polje}}          the field of the current row (searched from the innermost band outwards,
//                      then among the report variables such as Logo); a name no row or variable
//                      has gives nothing. Text is HTML-escaped; numbers with a fraction show
//                      two decimals Croatian style ("1.234,56"), whole numbers as they are,
//                      dates dd.MM.yyyy, yes/no fields "Da"/"Ne".
//   {{Polje|N}}        a number with N decimals ("1.234" for N = 0).
//   {{slika:Polje}}    an <img> of the picture file the field names (nothing when it is empty);
//   {{slika:Polje|N}}  the same, N pixels high.
//   <!-- traka: Ime --> ... <!-- kraj: Ime -->
//                      a band repeated for every row of dataset Ime; bands may nest: an inner
//                      band's rows are asked for with the current row of the band around it.

// A template that cannot be read or filled, or a report that cannot be written; the message is
// for the user.
using Greska = common::Greska;

// The rows of band `traka` for the current row of the band around it (empty at the top).
using Izvor = std::function<QList<QVariantMap>(const QString& traka, const QVariantMap& nadredjeni)>;

// A value as the report shows it (not escaped); `decimala` < 0: as the type says.
QString oblikuj(const QVariant& v, int decimala = -1);

class Predlozak {
public:
    // Parses the template text; throws Greska for a band that is not closed or is
    // closed under another name.
    explicit Predlozak(const QString& tekst);
    ~Predlozak();
    Predlozak(Predlozak&&) noexcept;
    Predlozak& operator=(Predlozak&&) noexcept;

    // The filled HTML. `nepoznata` gets the names no row or variable had, once each.
    QString popuni(const QVariantMap& varijable, const Izvor& izvor, QStringList* nepoznata = nullptr) const;

    struct Cvor;

private:
    std::unique_ptr<Cvor> m_korijen;
};

}  // namespace izvjestaji
