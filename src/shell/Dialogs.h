#pragma once
#include "ui/Dialogs.h"

namespace shell {

using Dialogs = ui::Dialogs;
using ui::porukaKaoTekst;

}  // namespace shell
