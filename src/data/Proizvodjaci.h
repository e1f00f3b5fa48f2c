#pragma once
// Statements of the manufacturer and model forms and of their pickers.
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {
class Batch;
class Connection;
}

namespace data {

// What still points at a manufacturer or model: the articles that name it or one of its models
// (directly or through `Modeli`), and its models.
struct KoristenjeProizvodjaca {
    int artikala = 0;
    int modela = 0;
};
KoristenjeProizvodjaca koristenjeProizvodjaca(db::Connection& c, const QVariant& id);

// Deletes a manufacturer (or model) with its models in one transaction; the articles that named
// any of them are left without a manufacturer (`ManufactureId` = 0).
void obrisiProizvodjaca(db::Connection& c, const QVariant& id);

// Adds to `b` the move of model `model` under manufacturer `proizvodjac`.
void premjestiModel(db::Batch& b, const QVariant& model, const QVariant& proizvodjac);

// Sets `ManufactureId` of the articles with these ids, in one transaction; returns how many
// articles were changed (ids of articles gone meanwhile are skipped).
int postaviProizvodjaca(db::Connection& c, const QVariantList& artikli, const QVariant& proizvodjac);

// The link tables a manufacturer is added to (the manufacturer picker's callers).
enum class VezaProizvodjaca { Banner = 1, Placanje = 2, Bon = 3 };
// Adds to `b` the link of manufacturer `proizvodjac` to owner `vlasnik` (banner, payment method
// or voucher); a link the owner already has is not added again.
void dodajVezuProizvodjaca(db::Batch& b, VezaProizvodjaca koja, const QVariant& vlasnik, const QVariant& proizvodjac);
// Adds to `b` the link of shop department `odjel` to banner `banner`, unless it is there.
void dodajOdjelBannera(db::Batch& b, const QVariant& banner, const QVariant& odjel);

}  // namespace data
