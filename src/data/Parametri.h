#pragma once
#include <QString>

namespace data {

class Host;
class TFData;
class TFData2;
struct Session;

// The web addresses derived from the shop's `WebUrl` into the session (SWebMale, SWebVelike, ...).
// Surrounding blanks and trailing "/" of `WebUrl` are dropped, so that "https://shop.hr/" gives
// the same addresses as "https://shop.hr"; an empty `WebUrl` gives relative ones ("/slike/male/").
void postaviWebPutanje(Session& s, const QString& webUrl);

// Hangs the shop-parameter and language rules on their datasets:
// - `Parametri` after open: web addresses, `IznosPDV`, the database commands of the ribbon
//   (with "Log Info" for administrators), then the SQL trace when `DebugMode` = 1; after a post
//   or refresh only the debug switch follows the row.
// - `GlavniJezik` after open or refresh: the main and the working language.
// - `Jezik` after open: the list shows the active languages only.
void wireParametri(TFData& d, TFData2& d2, Session& s, Host& host);

// Number of all languages of the shop (`LangZbroj` of `Jezik`); 0 when `Jezik` lists none.
// Forms enable their language choice when it is greater than 1.
int langZbroj(const TFData2& d2);

}  // namespace data
