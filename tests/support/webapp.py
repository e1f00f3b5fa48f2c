#!/usr/bin/python3
"""A small stand-in of the shop's web application for the tests, on 127.0.0.1.

    webapp.py --root DIR --db FILE [--key KEY] [--delay-ms N] [--port N]

DIR is the web site's folder (the FTP server's root, "PathRoot" = "/"); FILE is the shop's
SQLite file. Listens on --port (default: a free one) and prints the port on the first line of stdout.

    GET /api/images/...     the picture API: checks the path, the keys in their order and the
                            encoding of every value, then works like the web application:
                            "obrada" and "promo" take the file from slike/obrada/, write the big
                            (slike/velike/) and the small (slike/male/) picture with the sizes of
                            the parameter set, remove the file from slike/obrada/ and record the
                            picture row in Slike (an article's, "obrada", also sets the
                            article's Slika flag). 400 names what is wrong with the request,
                            404 a missing file, 415 a file that is no picture, 403 a wrong key.
    GET /api/pdf/order/     the order's PDF: only the request is checked and recorded
    GET /__zahtjevi         the API requests so far as JSON: [{"target": raw path?query, "status": n}]
    GET /<path>             a file of DIR (a picture of slike/male/ or slike/velike/ waits --delay-ms first)
"""
import argparse
import http.server
import json
import mimetypes
import os
import re
import sqlite3
import sys
import threading
import time
import urllib.parse

from PIL import Image

# path -> the key orders the web application accepts
KEYS = {
    "/api/images/obrada": [
        ["artiklid", "slika", "imgparam", "promo", "webp"],
        ["artiklid", "slika", "imgparam", "promo", "resize", "webp"],
        ["artiklid", "slika", "imgparam", "promo", "resize", "webp", "slikeimport", "id"],
    ],
    "/api/images/promo": [["artikl", "sifra", "slika", "imgparam", "promo", "resize", "webp"]],
    "/api/images/banner": [["id", "slika"], ["id", "slika", "promo"]],
    "/api/images/indexsection": [["id", "slika"]],
    "/api/images/slikeimport": [["key"]],
    "/api/images/slike_db_obrisi": [["key"]],
    "/api/images/slike_ftp_obrisi": [["key"]],
    "/api/pdf/order/": [["id", "order", "status", "lang"]],
}
# a query as a client that encodes each value sends it
RAW_PAIR = re.compile(r"^[A-Za-z0-9_.~-]+=(?:[A-Za-z0-9_.~-]|%[0-9A-F]{2})*$")
NUMERIC = {"artiklid", "imgparam", "promo", "resize", "webp", "slikeimport", "id"}

args = None
requests = []
lock = threading.Lock()


class Refused(Exception):
    def __init__(self, code, text):
        super().__init__(text)
        self.code = code


def parse(target):
    path, _, query = target.partition("?")
    if path not in KEYS:
        raise Refused(400, "unknown path " + path)
    pairs = query.split("&") if query else []
    for p in pairs:
        if not RAW_PAIR.match(p):
            raise Refused(400, "not encoded: " + p)
    keys = [p.split("=", 1)[0] for p in pairs]
    if keys not in KEYS[path]:
        raise Refused(400, "keys %s not in %s" % (keys, KEYS[path]))
    values = {}
    for p in pairs:
        k, v = p.split("=", 1)
        try:
            values[k] = urllib.parse.unquote(v, encoding="utf-8", errors="strict")
        except UnicodeDecodeError:
            raise Refused(400, "not UTF-8: " + p)
        if k in NUMERIC and not re.fullmatch(r"-?[0-9]+", values[k]):
            raise Refused(400, "not a number: " + p)
    if "slika" in values and ("/" in values["slika"] or "\\" in values["slika"] or values["slika"] in ("", ".", "..")):
        raise Refused(400, "the picture name names a folder: " + values["slika"])
    return path, values


def size_of_set(db, imgparam):
    row = db.execute("SELECT SlikaVW, SlikaVH, SlikaMW, SlikaMH FROM ParamSlike WHERE id = ?", (imgparam,)).fetchone()
    return row if row else (800, 800, 200, 200)


def process(path, v):
    root = args.root
    src = os.path.join(root, "slike", "obrada", v["slika"])
    if not os.path.isfile(src):
        raise Refused(404, "no file slike/obrada/" + v["slika"])
    try:
        img = Image.open(src)
        img.load()
    except Exception:
        raise Refused(415, "not a picture: " + v["slika"])
    db = sqlite3.connect(args.db, timeout=30)
    try:
        imgparam = int(v["imgparam"])
        vw, vh, mw, mh = size_of_set(db, imgparam)
        resize = v.get("resize", "1") == "1" and imgparam != 0
        name = v["slika"]
        if v["webp"] == "1":
            name = os.path.splitext(name)[0] + ".webp"
        big = img.copy()
        if resize:
            big.thumbnail((vw, vh))
        small = img.copy()
        small.thumbnail((mw, mh))
        for folder, picture in (("velike", big), ("male", small)):
            os.makedirs(os.path.join(root, "slike", folder), exist_ok=True)
            out = picture if picture.mode in ("RGB", "L") or name.endswith((".png", ".webp")) else picture.convert("RGB")
            out.save(os.path.join(root, "slike", folder, name))
        os.remove(src)
        if path == "/api/images/promo":
            sifra, promo = v["sifra"], 1
        else:
            row = db.execute("SELECT sifra FROM Artikli WHERE id = ?", (int(v["artiklid"]),)).fetchone()
            if not row:
                raise Refused(404, "no article " + v["artiklid"])
            sifra, promo = row[0], 0
        broj = db.execute("SELECT COALESCE(MAX(broj), 0) + 1 FROM Slike WHERE sifra = ?", (sifra,)).fetchone()[0]
        db.execute("INSERT INTO Slike (sifra, Slika, broj, Promo) VALUES (?, ?, ?, ?)", (sifra, name, broj, promo))
        # As the web application does: an article that got a picture is marked as having one.
        if not promo:
            db.execute("UPDATE Artikli SET Slika = 1 WHERE id = ?", (int(v["artiklid"]),))
        db.commit()
    finally:
        db.close()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *a):  # quiet
        pass

    def answer(self, code, body=b"", ctype="text/plain; charset=utf-8"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        target = self.path
        if target == "/__zahtjevi":
            with lock:
                body = json.dumps(requests).encode("utf-8")
            return self.answer(200, body, "application/json")
        if target.startswith("/api/"):
            code, text = 200, "OK"
            try:
                path, values = parse(target)
                if path in ("/api/images/obrada", "/api/images/promo"):
                    process(path, values)
                elif "key" in values and values["key"] != args.key:
                    raise Refused(403, "wrong key")
            except Refused as e:
                code, text = e.code, str(e)
            with lock:
                requests.append({"target": target, "status": code, "text": text})
            return self.answer(code, text.encode("utf-8"))
        rel = urllib.parse.unquote(target.split("?", 1)[0]).lstrip("/")
        full = os.path.realpath(os.path.join(args.root, rel))
        if not full.startswith(os.path.realpath(args.root) + os.sep) or not os.path.isfile(full):
            return self.answer(404, b"Not Found")
        if args.delay_ms and rel.startswith(("slike/male/", "slike/velike/")):
            time.sleep(args.delay_ms / 1000.0)
        with open(full, "rb") as f:
            data = f.read()
        return self.answer(200, data, mimetypes.guess_type(full)[0] or "application/octet-stream")


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--db", required=True)
    p.add_argument("--key", default="")
    p.add_argument("--delay-ms", type=int, default=0)
    p.add_argument("--port", type=int, default=0)
    args = p.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # ends when the test closes stdin or is gone


if __name__ == "__main__":
    main()
