#pragma once

namespace shell {
class TFGlavna;
}

namespace tools {

// Plugs the dashboard, the request log, the company data and the FTP client into the main
// window's ribbon commands.
void prikljuci(shell::TFGlavna& g);

}  // namespace tools
