#pragma once

namespace ui {

// Rights of one command (1 = allowed).
struct Prava {
    int Ulaz = 0, Dodaj = 0, Izmjeni = 0, Obrisi = 0;
};

}  // namespace ui
