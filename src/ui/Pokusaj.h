#pragma once
#include "db/Errors.h"
#include "ui/Dialogs.h"

#include <functional>

namespace ui {

// Runs a step of a form: a database error is shown through `g`, a step abandoned by a rule
// (db::Abort, whose message was already given) stays quiet. False when either stopped it.
inline bool pokusaj(Dialogs& g, const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const db::Abort&) {
    } catch (const db::DbError& e) {
        g.upozorenje(e.message());
    }
    return false;
}

}  // namespace ui
