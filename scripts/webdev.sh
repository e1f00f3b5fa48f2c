#!/usr/bin/env bash
# For development: a local web site for the demo shop. Starts the FTP test server (port 2121) and
# the stand-in of the shop's web application with its picture API (http://127.0.0.1:8080) over
# one folder, and points the demo shop's WebUrl and PathRoot at them. Ctrl+C stops both.
#   bash scripts/webdev.sh [shop file]     (default: the demo shop of `bash scripts/run.sh`)
#   bash scripts/webdev.sh --mape DIR      only makes the web site's folders under DIR
set -euo pipefail
cd "$(dirname "$0")/.."
# Every folder under PathRoot that the program changes into or writes to over FTP: pictures on
# their way to processing and the processed big and small ones, the company logo, the icons of
# social networks and pictures of the HTML texts, download products, and the two folders of an
# article's attached files, named where the article card names them.
mapa_datoteka() { sed -n "s/.*$1 = QStringLiteral(\"\([^\"]*\)\").*/\1/p" src/catalog/Artikl.h; }
MAPE=(slike/obrada slike/velike slike/male other img download "$(mapa_datoteka kMapaDatoteka)" "$(mapa_datoteka kMapaListova)")
napravi_mape() {
  local m
  for m in "${MAPE[@]}"; do mkdir -p "$1/$m"; done
}
if [ "${1:-}" = "--mape" ]; then
  napravi_mape "${2:?usage: webdev.sh --mape DIR}"
  exit 0
fi
bash scripts/setup.sh
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/QelAdministracijaSQL/qel-trgovina"
SHOP="${1:-$DATA/demo-trgovina.db}"
WEB="$DATA/web"
FTP_PORT=2121 WEB_PORT=8080 FTP_USER=web
FTP_PASS="${WEBDEV_FTP_PASSWORD:-web-lozinka}"
if [ ! -f "$SHOP" ]; then
  echo "No shop at $SHOP: start the program once (bash scripts/run.sh) and create the demo shop." >&2
  exit 1
fi
napravi_mape "$WEB"
/usr/bin/python3 - "$SHOP" "http://127.0.0.1:$WEB_PORT" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE Parametri SET WebUrl = ?, PathRoot = '/'", (sys.argv[2],))
db.commit()
EOF
trap 'kill 0' EXIT
/usr/bin/python3 tests/net/ftpserver.py --root "$WEB" --user "$FTP_USER" --password "$FTP_PASS" --port "$FTP_PORT" < <(sleep infinity) >/dev/null &
/usr/bin/python3 tests/support/webapp.py --root "$WEB" --db "$SHOP" --port "$WEB_PORT" < <(sleep infinity) >/dev/null &
cat <<EOF
Web site folder: $WEB
Web application: http://127.0.0.1:$WEB_PORT (the demo shop's WebUrl; PathRoot "/")
FTP server:      127.0.0.1, port $FTP_PORT, user "$FTP_USER", password "$FTP_PASS"
In the connect dialog, enter the FTP server above in the demo shop's profile and connect; the
FTP Client's "Spoji se" asks for the same server.
Ctrl+C stops both servers.
EOF
wait
