#include "tools/Alati.h"

#include "shell/Glavna.h"

namespace tools {

void prikljuci(shell::TFGlavna&)
{
}

}  // namespace tools
