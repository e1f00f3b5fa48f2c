#pragma once

namespace ui {
class Kontekst;
class Registar;
}

namespace tools {

// Plugs the dashboard, the request log, the company data and the FTP client into the main
// window's ribbon commands.
void prikljuci(ui::Registar& g);

}  // namespace tools
