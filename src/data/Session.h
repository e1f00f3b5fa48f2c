#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <map>

namespace data {

// The session state of the program: the public fields that the main window keeps and that
// the data modules, rules and forms read and write.
struct Session {
    // user
    QString NazivKonekcije;
    QString UserNaziv;
    int Iduser = 0;
    int UserAdmin = 0;
    // rights of the command checked last
    int VUlaz = 0, VDodaj = 0, VIzmjeni = 0, VObrisi = 0;
    // modules
    int KojiTag = 0;
    std::map<int, int> Flags;   // module tag -> datasets opened since connecting (Flag0, Flag30, ...)
    int FlagSifra = 0;
    int UcitaneSveTabele = 0;
    int ZbrojArtikala = 0;
    // price-edit guards and shop values
    QVariant IznosPDV;
    double OldMP = 0, OldVP = 0;
    int MijenjamMPCijenu = 0, MijenjamVPCijenu = 0;
    QString GlavniJezik, IzborJezika, IzborJezikaNaziv, PrijevodValue;
    int PromjeneNaKategorijama = 0;
    int PrikaziGPT = 0;   // 1: the AI buttons are offered for the rest of the run
    int DebugMode = 0;   // the shop parameter, as last read
    // web addresses derived from the shop parameters
    QString WebUrl;   // the shop's web address, without a trailing "/"
    QString SWebVelike, SWebMale, SWebImages, SWebGallery, NewsWebVelike, NewsWebMale, SBanner, PromoBanner, PromoBg;

    // Tick stamps of the load-timing record (BPBaza, BBaza, BPArtikli, ...), in milliseconds.
    std::map<QString, qint64> Ticks;
    void stamp(const QString& field);
    qint64 tick(const QString& field) const;

    // The module-loaded flags that exist (Flag0 ... Flag100).
    static const int ModuleTags[11];
    void resetModuleFlags();
    int flag(int tag) const;
};

}  // namespace data
