#!/usr/bin/python3
"""A small TDS 7.4 server for the tests: answers pre-login, login and SQL batches
and runs the statements on a SQLite file.

    tdsserver.py --db FILE --user NAME --password SECRET [--database NAME] [--log FILE]
                 [--cert FILE --key FILE] [--refuse-encryption] [--procedures FILE]

With --control FILE the session reads FILE before each request (SQL batch, procedure call,
transaction manager request); each line is one command, used once and then removed from the file:

    drop <text>         the next request whose statement contains <text> is run, then the link is
                        closed without an answer (the work stays done unless its transaction is open:
                        that one is rolled back with the session)
    cut <text>          the next request containing <text> is not run: the link is closed as it
                        arrives (an open transaction is rolled back with the session)
    slow <ms> <text>    the next request containing <text> waits <ms> milliseconds before its answer
    deadlock <text>     the next request containing <text> is not run: it is chosen as a deadlock
                        victim (error 1205) and the open transaction is rolled back

A transaction manager request contains "BEGIN", "COMMIT" or "ROLLBACK". "drop COMMIT" also takes
the commit that ends a request run outside a transaction when that request wrote rows (SQL Server
commits such a write as it runs it): the rows stay written and the link is closed.

With --cert and --key it offers encryption in pre-login: the TLS handshake travels in
PRELOGIN packets; then either only LOGIN7 is encrypted (the client said ENCRYPT_OFF) or the
whole connection (ENCRYPT_ON/ENCRYPT_REQ). With --refuse-encryption it answers ENCRYPT_NOT_SUP.

Prints the port it listens on (127.0.0.1) as the first line of stdout.
"""
import argparse
import datetime
import os
import re
import socket
import sqlite3
import ssl
import struct
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import procs  # noqa: E402
import tsql  # noqa: E402
from tsql import split_statements, to_sqlite  # noqa: E402

# Packet types
PKT_SQL_BATCH = 0x01
PKT_RPC = 0x03
PKT_REPLY = 0x04
PKT_ATTENTION = 0x06
PKT_TRANS_MGR = 0x0E
PKT_LOGIN7 = 0x10
PKT_PRELOGIN = 0x12

# Tokens
TOK_COLMETADATA = 0x81
TOK_ERROR = 0xAA
TOK_INFO = 0xAB
TOK_LOGINACK = 0xAD
TOK_FEATUREEXTACK = 0xAE
TOK_ROW = 0xD1
TOK_ENVCHANGE = 0xE3
TOK_DONE = 0xFD
TOK_DONEPROC = 0xFE
TOK_DONEINPROC = 0xFF
TOK_RETURNSTATUS = 0x79
TOK_RETURNVALUE = 0xAC

DONE_FINAL = 0x00
DONE_MORE = 0x01
DONE_ERROR = 0x02
DONE_COUNT = 0x10
DONE_ATTN = 0x20

# Data types
TYPE_INTN = 0x26
TYPE_FLTN = 0x6D
TYPE_NVARCHAR = 0xE7
TYPE_BIGVARBINARY = 0xA5

# SQL_Latin1_General_CP1_CI_AS
COLLATION = bytes([0x09, 0x04, 0xD0, 0x00, 0x34])
TDS74 = 0x74000004
SERVER_NAME = "tdstest"

# Pre-login ENCRYPTION values
ENCRYPT_OFF = 0x00
ENCRYPT_ON = 0x01
ENCRYPT_NOT_SUP = 0x02
ENCRYPT_REQ = 0x03
ENCRYPT_NAMES = {ENCRYPT_OFF: "OFF", ENCRYPT_ON: "ON", ENCRYPT_NOT_SUP: "NOT_SUP", ENCRYPT_REQ: "REQ"}


class ProtocolError(Exception):
    pass


class LinkDropped(ProtocolError):
    """The control file asked to close the link without answering."""


class SqlError(Exception):
    def __init__(self, number, state, cls, text):
        super().__init__(text)
        self.number, self.state, self.cls, self.text = number, state, cls, text


def b_varchar(s):
    data = s.encode("utf-16-le")
    return bytes([len(s)]) + data


def us_varchar(s):
    data = s.encode("utf-16-le")
    return struct.pack("<H", len(data) // 2) + data


def done(status, count=0, curcmd=0xC1, token=0xFD):
    return struct.pack("<BHHQ", token, status, curcmd, count)


def returnstatus(value):
    return struct.pack("<Bi", TOK_RETURNSTATUS, value)


def returnvalue(ordinal, name, value):
    """An int output parameter."""
    data = b"\x00" if value is None else b"\x04" + struct.pack("<i", value)
    return (struct.pack("<BH", TOK_RETURNVALUE, ordinal) + b_varchar(name) + b"\x01"
            + struct.pack("<IH", 0, 0x0001) + bytes([TYPE_INTN, 4]) + data)


PROC_IDS = {1: "sp_cursor", 2: "sp_cursoropen", 3: "sp_cursorprepare", 4: "sp_cursorexecute",
            5: "sp_cursorprepexec", 6: "sp_cursorunprepare", 7: "sp_cursorfetch", 8: "sp_cursoroption",
            9: "sp_cursorclose", 10: "sp_executesql", 11: "sp_prepare", 12: "sp_execute",
            13: "sp_prepexec", 14: "sp_prepexecrpc", 15: "sp_unprepare"}


class Reader:
    """Reads the parameters of an RPC request."""

    def __init__(self, data, pos):
        self.data, self.pos = data, pos

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ProtocolError("RPC request ends early")
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def plp(self):
        total = struct.unpack("<Q", self.take(8))[0]
        if total == 0xFFFFFFFFFFFFFFFF:
            return None
        out = b""
        while True:
            n = self.u32()
            if n == 0:
                return out
            out += self.take(n)

    def param(self):
        """(name, status, value) of one parameter."""
        name = self.take(2 * self.u8()).decode("utf-16-le")
        status = self.u8()
        t = self.u8()
        if t in (0x26, 0x6D, 0x68):   # INTN, FLTN, BITN
            self.u8()
            n = self.u8()
            raw = self.take(n)
            if n == 0:
                return name, status, None
            if t == 0x6D:
                return name, status, struct.unpack("<d" if n == 8 else "<f", raw)[0]
            return name, status, int.from_bytes(raw, "little", signed=t != 0x68)
        if t in (0x28, 0x29, 0x2A, 0x6F):   # DATEN, TIMEN, DATETIME2N, DATETIMEN: as SQLite's text
            scale = self.u8() if t in (0x29, 0x2A, 0x6F) else 0
            raw = self.take(self.u8())
            if not raw:
                return name, status, None
            if t == 0x6F:
                if len(raw) == 8:   # days since 1900 and 1/300 s; smalldatetime: days and minutes
                    days, ticks = struct.unpack("<iI", raw)
                else:
                    days, minutes = struct.unpack("<HH", raw)
                    ticks = minutes * 18000
                moment = datetime.datetime(1900, 1, 1) + datetime.timedelta(days=days, milliseconds=round(ticks * 10 / 3))
                return name, status, moment.strftime("%Y-%m-%d %H:%M:%S.%f")[:23].removesuffix(".000")
            date_raw = raw[-3:] if t != 0x29 else b""
            time_raw = raw[:-3] if t == 0x2A else (raw if t == 0x29 else b"")
            parts = []
            if date_raw:
                day = datetime.date(1, 1, 1) + datetime.timedelta(days=int.from_bytes(date_raw, "little"))
                parts.append(day.isoformat())
            if t != 0x28:
                units = int.from_bytes(time_raw, "little")
                micro = units * 10 ** 6 // 10 ** scale
                sec, micro = divmod(micro, 10 ** 6)
                text = "%02d:%02d:%02d" % (sec // 3600, sec // 60 % 60, sec % 60)
                if micro:
                    text += ".%03d" % (micro // 1000)
                parts.append(text)
            return name, status, " ".join(parts)
        if t in (0xE7, 0xA7, 0xA5):   # NVARCHAR, BIGVARCHAR, BIGVARBINARY
            maxlen = self.u16()
            if t != 0xA5:
                self.take(5)
            if maxlen == 0xFFFF:
                raw = self.plp()
            else:
                n = self.u16()
                raw = None if n == 0xFFFF else self.take(n)
        elif t in (0x63, 0x23, 0x22):   # NTEXT, TEXT, IMAGE
            self.u32()
            if t != 0x22:
                self.take(5)
            n = self.u32()
            raw = None if n == 0xFFFFFFFF else self.take(n)
        else:
            raise SqlError(50000, 1, 16, "Parameter type %#x is not supported by the test server." % t)
        if raw is None:
            return name, status, None
        if t in (0xE7, 0x63):
            return name, status, raw.decode("utf-16-le")
        if t in (0xA7, 0x23):
            return name, status, raw.decode("cp1252")
        return name, status, raw


def message(token, number, state, cls, text):
    body = (struct.pack("<iBB", number, state, cls) + us_varchar(text) + b_varchar(SERVER_NAME)
            + b_varchar("") + struct.pack("<i", 1))
    return struct.pack("<BH", token, len(body)) + body


def tran_envchange(kind, new, old):
    """Begin (8), commit (9) or rollback (10) of a transaction: B_VARBYTE descriptors."""
    body = bytes([kind, len(new)]) + new + bytes([len(old)]) + old
    return struct.pack("<BH", TOK_ENVCHANGE, len(body)) + body


def error_tokens(e):
    """The ERROR token of `e`; a statement ended by a constraint is followed by the line SQL Server adds."""
    out = message(TOK_ERROR, e.number, e.state, e.cls, e.text)
    if e.number in (2601, 2627, 547):
        out += message(TOK_INFO, 3621, 0, 0, "The statement has been terminated.")
    return out


def envchange(kind, new, old):
    if kind == 7:   # collation: B_VARBYTE values
        body = bytes([kind, len(new)]) + new + bytes([len(old)]) + old
    else:
        body = bytes([kind]) + b_varchar(new) + b_varchar(old)
    return struct.pack("<BH", TOK_ENVCHANGE, len(body)) + body


DATETIME_TEXT = re.compile(r"^\d{4}-\d\d-\d\d(?:[ T]\d\d:\d\d(?::\d\d(?:\.\d{1,7})?)?)?$")
TYPE_DATETIMN = 0x6F
PLP_NULL = b"\xff" * 8


def plp(data):
    """A value of a (max) column: total length, one chunk, terminator."""
    return struct.pack("<QI", len(data), len(data)) + data + b"\x00\x00\x00\x00" if data else struct.pack("<QI", 0, 0)


def datetime_value(text):
    """SQL Server's datetime: days since 1900-01-01 and 1/300 seconds since midnight."""
    moment = datetime.datetime.fromisoformat(text.replace("T", " ")[:26])
    delta = moment - datetime.datetime(1900, 1, 1)
    ticks = round((delta.seconds + delta.microseconds / 1e6) * 300)
    return struct.pack("<iI", delta.days, ticks)


class Column:
    """The wire type of one result column: from the declared type of the table column it comes from
    (INTEGER int/bigint, REAL float, NVARCHAR(n)/VARCHAR(n) nvarchar(n), TEXT nvarchar(max) or
    datetime), else from its values; text that is all dates and times goes as datetime."""

    def __init__(self, name, values, declared=None):
        self.name = name or ""
        self.size = 4
        self.length = 4000   # characters of an nvarchar(n)
        present = [v for v in values if v is not None]
        kinds = {type(v) for v in present}
        decl = (declared or "").upper()
        base = decl.split("(")[0].strip()
        if "INT" in base and kinds <= {int}:
            self.kind = "int"
        elif base in ("REAL", "FLOAT", "DOUBLE", "NUMERIC", "DECIMAL", "MONEY") and kinds <= {int, float}:
            self.kind = "float"
        elif "CHAR" in base or base in ("TEXT", "CLOB"):
            self.kind = "text"
            if "(" in decl and decl.split("(")[1].split(")")[0].strip().isdigit():
                self.length = int(decl.split("(")[1].split(")")[0])
            else:
                self.length = None   # max
        elif not kinds:
            self.kind = "int"
        elif kinds <= {int}:
            self.kind = "int"
        elif kinds <= {int, float}:
            self.kind = "float"
        elif kinds <= {bytes}:
            self.kind = "binary"
        else:
            self.kind = "text"
        if self.kind == "int":
            self.size = 4 if all(-2**31 <= v < 2**31 for v in present) else 8
        if self.kind == "text" and present and not decl.startswith(("NVARCHAR", "VARCHAR", "NCHAR", "CHAR")) \
                and all(isinstance(v, str) and DATETIME_TEXT.match(v) for v in present):
            self.kind = "datetime"
        if self.kind == "text" and self.length is not None:
            longest = max((len(str(v)) for v in present), default=0)
            if longest > self.length:
                self.length = longest
            if self.length > 4000:
                self.length = None
        if self.kind == "binary" and any(len(v) > 8000 for v in present):
            self.length = None

    def metadata(self):
        flags = 0x0001 | 0x0008   # nullable, updateable unknown
        head = struct.pack("<IH", 0, flags)
        if self.kind == "int":
            info = bytes([TYPE_INTN, self.size])
        elif self.kind == "float":
            info = bytes([TYPE_FLTN, 8])
        elif self.kind == "datetime":
            info = bytes([TYPE_DATETIMN, 8])
        elif self.kind == "binary":
            info = bytes([TYPE_BIGVARBINARY]) + struct.pack("<H", 0xFFFF if self.length is None else 8000)
        else:
            size = 0xFFFF if self.length is None else max(2, 2 * self.length)
            info = bytes([TYPE_NVARCHAR]) + struct.pack("<H", size) + COLLATION
        return head + info + b_varchar(self.name)

    def value(self, v):
        if self.kind == "int":
            if v is None:
                return b"\x00"
            return bytes([self.size]) + int(v).to_bytes(self.size, "little", signed=True)
        if self.kind == "float":
            if v is None:
                return b"\x00"
            return b"\x08" + struct.pack("<d", float(v))
        if self.kind == "datetime":
            return b"\x00" if v is None else b"\x08" + datetime_value(v)
        data = None if v is None else bytes(v) if self.kind == "binary" else str(v).encode("utf-16-le")
        if self.length is None:
            return PLP_NULL if data is None else plp(data)
        if data is None:
            return b"\xff\xff"
        return struct.pack("<H", len(data)) + data


def declared_types(db, sql, names):
    """The declared type of each result column found by name in the tables the SQLite statement
    reads (FROM and JOIN), the first table first; None where no table has it."""
    toks = [t for t in tsql.tokens(sql) if t.kind not in ("ws", "comment")]
    columns = {}
    for i, t in enumerate(toks[:-1]):
        if t.upper() in ("FROM", "JOIN") and toks[i + 1].name():
            for row in db.execute("SELECT name, type FROM pragma_table_info(?)", (toks[i + 1].name(),)):
                columns.setdefault(row[0].lower(), row[1])
    return [columns.get((n or "").lower()) for n in names]


# SQL Server's functions the shop's statements use, on the session's SQLite connection.
DATE_PART_NAMES = {
    "year": "year", "yy": "year", "yyyy": "year", "month": "month", "mm": "month", "m": "month",
    "day": "day", "dd": "day", "d": "day", "week": "week", "wk": "week", "ww": "week",
    "hour": "hour", "hh": "hour", "minute": "minute", "mi": "minute", "n": "minute",
    "second": "second", "ss": "second", "s": "second",
}


def sql_datetime(v):
    if v is None:
        return None
    text = str(v).replace("T", " ")
    return datetime.datetime.fromisoformat(text[:26]) if len(text) > 10 else datetime.datetime.fromisoformat(text[:10])


def sql_dateadd(part, n, value):
    moment = sql_datetime(value)
    if moment is None or n is None:
        return None
    unit, n = DATE_PART_NAMES[str(part).lower()], int(n)
    if unit in ("year", "month"):
        months = moment.month - 1 + n * (12 if unit == "year" else 1)
        year, month = moment.year + months // 12, months % 12 + 1
        last = (datetime.date(year + month // 12, month % 12 + 1, 1) - datetime.timedelta(days=1)).day
        moment = moment.replace(year=year, month=month, day=min(moment.day, last))
    else:
        moment += datetime.timedelta(**{unit + "s": n})
    return moment.strftime("%Y-%m-%d %H:%M:%S")


def sql_datediff(part, start, end):
    a, b = sql_datetime(start), sql_datetime(end)
    if a is None or b is None:
        return None
    unit = DATE_PART_NAMES[str(part).lower()]
    if unit == "year":
        return b.year - a.year
    if unit == "month":
        return (b.year - a.year) * 12 + b.month - a.month
    if unit == "day":
        return (b.date() - a.date()).days
    if unit == "week":   # Sundays crossed
        return b.date().toordinal() // 7 - a.date().toordinal() // 7
    seconds = {"hour": 3600, "minute": 60, "second": 1}[unit]
    return int(b.replace(microsecond=0).timestamp() // seconds - a.replace(microsecond=0).timestamp() // seconds)


def register_functions(db):
    db.create_function("GETDATE", 0, lambda: datetime.datetime.now().strftime("%Y-%m-%d %H:%M:%S"))
    db.create_function("DATEADD", 3, sql_dateadd, deterministic=True)
    db.create_function("DATEDIFF", 3, sql_datediff, deterministic=True)
    db.create_function("LEN", 1, lambda s: None if s is None else len(str(s).rstrip(" ")), deterministic=True)


# --- T-SQL handling -------------------------------------------------------------------

# Values of the @@ variables a client may ask for on connect; SELECT @@TRANCOUNT alone gives the
# session's own count (Session.transaction_statement).
GLOBALS = {
    "@@spid": 51,
    "@@trancount": 0,
    "@@version": "Microsoft SQL Server (test server)",
    "@@servername": SERVER_NAME,
    "@@language": "us_english",
    "@@max_precision": 38,
    "@@textsize": 2147483647,
    "@@options": 5496,
    "@@identity": None,
    "@@rowcount": 0,
    "@@error": 0,
}


TRANSACTION_STATEMENT = re.compile(r"^(if\s+@@trancount\s*>\s*0\s+)?(?:(begin)\s+(?:tran|transaction)|(commit|rollback)"
                                   r"(?:\s+(?:tran|transaction|work))?)(\s+begin\s+(?:tran|transaction))?$", re.I)
IMPLICIT_TRANSACTIONS = re.compile(r"^set\s+implicit_transactions\s+(on|off)$", re.I)
SELECT_TRANCOUNT = re.compile(r"^select\s+@@trancount(?:\s+(?:as\s+)?(\w+))?$", re.I)
DUPLICATE = "UNIQUE constraint failed: "

NOCOUNT = re.compile(r"^set\s+nocount\s+(on|off)$", re.I)
SELECT_GLOBALS = re.compile(r"^\s*select\s+(@@\w+(?:\s*(?:as\s+)?\w+)?(?:\s*,\s*@@\w+(?:\s*(?:as\s+)?\w+)?)*)\s*$", re.I)


class Session:
    def __init__(self, server, sock):
        self.server = server
        self.sock = sock
        self.packet_size = 4096
        self.db = None
        self.user = ""
        self.buffer = b""
        self.prepared = {}
        self.encryption = ENCRYPT_NOT_SUP   # what pre-login agreed
        self.tls = None                     # SSLObject while the link is encrypted
        self.tls_in = self.tls_out = None
        self.wire = b""   # what arrived on the socket up to the login, to look for the password in it

    # --- framing
    def read_message(self):
        """Reads packets until end of message; returns (type, payload) or None on EOF."""
        payload = b""
        while True:
            head = self.read_exact(8)
            if head is None:
                return None
            ptype, status, length = struct.unpack(">BBH", head[:4])
            body = self.read_exact(length - 8)
            if body is None:
                return None
            payload += body
            if status & 0x01:
                return ptype, payload

    def read_exact(self, n):
        while len(self.buffer) < n:
            chunk = self.recv()
            if not chunk:
                return None
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def recv(self):
        """The next bytes of the TDS stream, decrypted while TLS is on; b"" at EOF."""
        if self.tls is None:
            chunk = self.sock.recv(65536)
            self.note_wire(chunk)
            return chunk
        while True:
            try:
                return self.tls.read(65536)
            except ssl.SSLWantReadError:
                chunk = self.sock.recv(65536)
                if not chunk:
                    return b""
                self.note_wire(chunk)
                self.tls_in.write(chunk)
            except ssl.SSLZeroReturnError:
                return b""
            except ssl.SSLError as e:
                raise ProtocolError("TLS: %s" % e)

    def note_wire(self, chunk):
        if self.db is None and len(self.wire) < 1 << 20:
            self.wire += chunk

    def write(self, data):
        if self.tls is None:
            self.sock.sendall(data)
        else:
            self.tls.write(data)
            self.sock.sendall(self.tls_out.read())

    def send(self, payload, ptype=PKT_REPLY):
        step = self.packet_size - 8
        pid = 1
        pos = 0
        while True:
            part = payload[pos:pos + step]
            pos += step
            last = pos >= len(payload)
            self.write(struct.pack(">BBHHBB", ptype, 0x01 if last else 0x00, len(part) + 8, 0, pid & 0xFF, 0) + part)
            pid += 1
            if last:
                return

    def log(self, text):
        self.server.log(text)

    # --- conversation
    def run(self):
        self.trancount = 0        # @@TRANCOUNT
        self.descriptor = b""     # the open transaction's descriptor (ENVCHANGE), empty without one
        self.implicit = False     # SET IMPLICIT_TRANSACTIONS ON
        try:
            while True:
                msg = self.read_message()
                if msg is None:
                    return
                ptype, payload = msg
                if ptype == PKT_PRELOGIN:
                    self.prelogin(payload)
                elif ptype == PKT_LOGIN7:
                    self.log("LOGIN7 over TLS" if self.tls is not None else "LOGIN7 in clear")
                    if self.encryption == ENCRYPT_OFF and self.tls is not None:
                        self.tls = None   # only the login was to be encrypted
                        self.log("TLS off after LOGIN7")
                    if not self.login(payload):
                        return
                    self.db.execute("PRAGMA foreign_keys = ON")   # SQL Server always checks them
                elif ptype == PKT_SQL_BATCH:
                    self.batch(payload)
                elif ptype == PKT_ATTENTION:
                    self.log("ATTENTION")
                    self.send(done(DONE_ATTN))
                elif ptype == PKT_RPC:
                    self.rpc(payload)
                elif ptype == PKT_TRANS_MGR:
                    self.trans_mgr(payload)
                else:
                    raise ProtocolError("unexpected packet type %#x" % ptype)
        except (ProtocolError, OSError) as e:
            self.log("connection ended: %s" % e)
        finally:
            self.sock.close()
            if self.db is not None:
                self.db.close()

    def prelogin(self, payload):
        opts = {}
        pos = 0
        while pos < len(payload) and payload[pos] != 0xFF:
            tok, off, ln = struct.unpack(">BHH", payload[pos:pos + 5])
            opts[tok] = payload[off:off + ln]
            pos += 5
        self.log("PRELOGIN %r" % {k: v.hex() for k, v in opts.items()})
        client = (opts.get(0x01) or bytes([ENCRYPT_NOT_SUP]))[0]
        if self.server.tls_context is None or client == ENCRYPT_NOT_SUP:
            answer = ENCRYPT_NOT_SUP
        elif client == ENCRYPT_OFF:
            answer = ENCRYPT_OFF   # the login alone goes encrypted
        else:
            answer = ENCRYPT_ON
        self.log("ENCRYPTION client=%s server=%s" % (ENCRYPT_NAMES.get(client, hex(client)), ENCRYPT_NAMES[answer]))
        options = [
            (0x00, bytes([16, 0, 0x10, 0x00, 0, 0])),   # VERSION 16.0.4096
            (0x01, bytes([answer])),                     # ENCRYPTION
            (0x02, b"\x00"),                             # INSTOPT
            (0x03, b""),                                 # THREADID
            (0x04, b"\x00"),                             # MARS off
        ]
        head_len = len(options) * 5 + 1
        head, data = b"", b""
        for tok, value in options:
            head += struct.pack(">BHH", tok, head_len + len(data), len(value))
            data += value
        self.send(head + b"\xff" + data)
        self.encryption = answer
        if answer != ENCRYPT_NOT_SUP:
            self.handshake()

    def handshake(self):
        """TLS handshake whose records travel as the payload of PRELOGIN packets."""
        self.tls_in, self.tls_out = ssl.MemoryBIO(), ssl.MemoryBIO()
        tls = self.server.tls_context.wrap_bio(self.tls_in, self.tls_out, server_side=True)
        while True:
            try:
                tls.do_handshake()
                break
            except ssl.SSLWantReadError:
                pass
            except ssl.SSLError as e:
                raise ProtocolError("TLS handshake: %s" % e)
            out = self.tls_out.read()
            if out:
                self.send(out, PKT_PRELOGIN)
            msg = self.read_message()
            if msg is None:
                raise ProtocolError("connection closed during the TLS handshake")
            if msg[0] != PKT_PRELOGIN:
                raise ProtocolError("packet type %#x during the TLS handshake" % msg[0])
            self.tls_in.write(msg[1])
        out = self.tls_out.read()
        if out:
            self.send(out, PKT_PRELOGIN)
        # From here on the TLS records go on the socket as they are, not in packets.
        self.tls_in.write(self.buffer)
        self.buffer = b""
        self.tls = tls
        self.log("TLS handshake done (%s)" % tls.version())

    def login(self, p):
        (length, version, packet_size) = struct.unpack("<III", p[0:12])
        flags3 = p[27]

        def field(at):
            off, ln = struct.unpack("<HH", p[at:at + 4])
            return p[off:off + 2 * ln]

        user = field(40).decode("utf-16-le")
        pw_raw = field(44)
        password = bytes((((b ^ 0xA5) << 4) & 0xF0) | ((b ^ 0xA5) >> 4) for b in pw_raw).decode("utf-16-le")
        app = field(48).decode("utf-16-le")
        host = field(36).decode("utf-16-le")
        database = field(68).decode("utf-16-le")
        language = field(64).decode("utf-16-le")
        # LOGIN7 only scrambles the password (nibbles swapped, XOR 0xA5): seen on the wire is readable.
        self.log("password on the wire: %s" % ("readable" if pw_raw and pw_raw in self.wire else "not readable"))
        self.wire = b""
        self.log("LOGIN7 version=%#x packet=%d user=%r app=%r host=%r database=%r language=%r flags3=%#x"
                 % (version, packet_size, user, app, host, database, language, flags3))
        # The typed fields exactly as they arrived, for the tests (JSON: one line, any character).
        import json
        self.log("LOGIN7 fields %s" % json.dumps({"server": field(52).decode("utf-16-le"), "user": user,
                                                  "password": password, "database": database, "app": app}))
        self.server.logins.append({"user": user, "password": password, "database": database, "app": app})
        self.user = user
        if user != self.server.user or password != self.server.password:
            self.send(message(TOK_ERROR, 18456, 1, 14, "Login failed for user '%s'." % user) + done(DONE_ERROR, curcmd=0))
            return False
        if database and database != self.server.database:
            self.send(message(TOK_ERROR, 4060, 1, 11,
                              "Cannot open database \"%s\" requested by the login. The login failed." % database)
                      + message(TOK_ERROR, 18456, 1, 14, "Login failed for user '%s'." % user) + done(DONE_ERROR, curcmd=0))
            return False
        if packet_size:
            self.packet_size = max(512, min(packet_size, 32767))
        self.db = sqlite3.connect(self.server.db_file, isolation_level=None, check_same_thread=False)
        register_functions(self.db)
        db_name = self.server.database
        out = envchange(1, db_name, "master")
        out += message(TOK_INFO, 5701, 2, 0, "Changed database context to '%s'." % db_name)
        out += envchange(7, COLLATION, b"")
        out += envchange(2, "us_english", "")
        out += message(TOK_INFO, 5703, 1, 0, "Changed language setting to us_english.")
        prog = b"\x01" + struct.pack(">I", TDS74) + b_varchar("Microsoft SQL Server") + bytes([16, 0, 0x10, 0x00])
        out += struct.pack("<BH", TOK_LOGINACK, len(prog)) + prog
        out += envchange(4, str(self.packet_size), "4096")
        if flags3 & 0x10:   # fExtension: the client sent FeatureExt; acknowledge none of it
            out += bytes([TOK_FEATUREEXTACK, 0xFF])
        out += done(DONE_FINAL, curcmd=0)
        self.send(out)
        return True

    def batch(self, payload):
        total = struct.unpack("<I", payload[:4])[0]
        if total < 4 or total > len(payload):
            raise ProtocolError("bad ALL_HEADERS")
        sql = payload[total:].decode("utf-16-le")
        self.log("SQL %s" % sql)
        self.server.statements.append(sql)
        command = self.control(sql)
        self.cut(command)
        if command and command[0] == "deadlock":
            self.send(self.victim() + done(DONE_ERROR))
            return
        changes = self.db.total_changes if self.db is not None else 0
        statements = split_statements(sql)
        out = b""
        for i, stmt in enumerate(statements):
            more = DONE_MORE if i + 1 < len(statements) else 0
            try:
                reply = self.transaction_statement(stmt, more)
                out += reply if reply is not None else self.implicit_begin(stmt) + self.statement(stmt, more)
            except SqlError as e:
                out += error_tokens(e) + done(DONE_ERROR | more)
            except sqlite3.Error as e:
                out += error_tokens(self.sql_error(e, stmt)) + done(DONE_ERROR | more)
        if not statements:
            out = done(DONE_FINAL)
        self.answer(out, self.autocommitted(command, changes))

    def rpc(self, payload):
        total = struct.unpack("<I", payload[:4])[0]
        r = Reader(payload, total)
        name_len = r.u16()
        if name_len == 0xFFFF:
            proc = PROC_IDS.get(r.u16(), "?")
        else:
            proc = r.take(2 * name_len).decode("utf-16-le")
        r.u16()   # option flags
        params = []
        out = b""
        command = None
        changes = self.db.total_changes if self.db is not None else 0
        try:
            while r.pos < len(payload) and payload[r.pos] not in (0xFF, 0x80):
                params.append(r.param())
            self.log("RPC %s %r" % (proc, params))
            sql = self.rpc_statement(proc.lower(), [p[2] for p in params])
            command = self.control(sql)
            self.cut(command)
            if command and command[0] == "deadlock":
                out = self.victim() + done(DONE_ERROR, curcmd=0xE0, token=TOK_DONEPROC)
            else:
                out = self.implicit_begin(sql) + self.run_rpc(proc.lower(), params)
        except SqlError as e:
            out = error_tokens(e) + done(DONE_ERROR, curcmd=0xE0, token=TOK_DONEPROC)
        except sqlite3.Error as e:
            out = error_tokens(self.sql_error(e)) + done(DONE_ERROR, curcmd=0xE0, token=TOK_DONEPROC)
        self.answer(out, self.autocommitted(command, changes))

    def rpc_statement(self, proc, values):
        """The statement a procedure call runs, or the procedure's name."""
        if proc in ("sp_prepexec", "sp_prepare") and len(values) > 2:
            return values[2]
        if proc == "sp_executesql" and values:
            return values[0]
        if proc == "sp_execute" and values:
            return self.prepared.get(values[0], proc)
        return proc

    # --- transactions, the control file, SQL Server's errors

    def control(self, text, words=("drop", "slow", "deadlock", "cut")):
        """The control file's command for a request that runs `text`: ("drop"|"slow"|"deadlock"|"cut", ms),
        or None; only commands of `words` are taken. A command is used once: its line is taken out of
        the file."""
        path = self.server.control_file
        if not path or not isinstance(text, str):
            return None
        with self.server.lock:
            try:
                with open(path, encoding="utf-8") as f:
                    lines = f.read().splitlines()
            except FileNotFoundError:
                return None
            for i, line in enumerate(lines):
                word, _, rest = line.partition(" ")
                ms = 0
                if word == "slow":
                    ms, _, rest = rest.partition(" ")
                    ms = int(ms) if ms.isdigit() else 0
                if word in words and rest and rest in text:
                    del lines[i]
                    with open(path, "w", encoding="utf-8") as f:
                        f.write("".join(x + "\n" for x in lines))
                    break
            else:
                return None
        self.log("CONTROL %s" % line)
        return word, ms

    def cut(self, command):
        """Closes the link before the request runs when the control file says so."""
        if command and command[0] == "cut":
            raise LinkDropped("cut by the control file")

    def autocommitted(self, command, changes):
        """The command for the commit that ends a request run outside a transaction, when the request
        wrote rows and the control file has no command of its own for it."""
        if command or self.trancount or self.db is None or self.db.total_changes == changes:
            return command
        return self.control("COMMIT", ("drop",))

    def answer(self, out, command):
        """Sends a reply, slowly or not at all when the control file says so."""
        if command and command[0] == "slow":
            time.sleep(command[1] / 1000)
        if command and command[0] == "drop":
            raise LinkDropped("dropped by the control file")
        self.send(out)

    def begin_tran(self):
        self.trancount += 1
        if self.trancount > 1:
            return b""
        self.db.execute("BEGIN")
        self.descriptor = struct.pack("<Q", self.server.next_handle())
        self.log("TRANSACTION BEGIN")
        return tran_envchange(8, self.descriptor, b"")

    def commit_tran(self):
        if self.trancount == 0:
            raise SqlError(3902, 1, 16, "The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")
        if self.trancount > 1:
            self.trancount -= 1
            return b""
        self.db.execute("COMMIT")
        self.trancount = 0
        old, self.descriptor = self.descriptor, b""
        self.log("TRANSACTION COMMIT")
        return tran_envchange(9, b"", old)

    def rollback_tran(self):
        if self.trancount == 0:
            raise SqlError(3903, 1, 16, "The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION.")
        self.trancount = 0
        if self.db.in_transaction:
            self.db.execute("ROLLBACK")
        old, self.descriptor = self.descriptor, b""
        self.log("TRANSACTION ROLLBACK")
        return tran_envchange(10, b"", old)

    def transaction_statement(self, stmt, more):
        """The reply to a statement that starts or ends a transaction, or None for any other."""
        m = IMPLICIT_TRANSACTIONS.match(stmt)
        if m:
            self.implicit = m.group(1).lower() == "on"
            return done(more, curcmd=0xC1)
        m = SELECT_TRANCOUNT.match(stmt)
        if m:
            return self.result([m.group(1) or ""], [(self.trancount,)], more)
        m = TRANSACTION_STATEMENT.match(stmt)
        if not m:
            return None
        out = b""
        if not m.group(1) or self.trancount > 0:   # IF @@TRANCOUNT > 0 ...
            if m.group(2):
                out += self.begin_tran()
            elif m.group(3).lower() == "commit":
                out += self.commit_tran()
            else:
                out += self.rollback_tran()
        if m.group(4):   # ... COMMIT BEGIN TRANSACTION: a new one at once
            out += self.begin_tran()
        return out + done(more, curcmd=0xC1)

    def implicit_begin(self, stmt):
        """With SET IMPLICIT_TRANSACTIONS ON a statement that reads or writes data opens a transaction."""
        if not self.implicit or self.trancount or not isinstance(stmt, str):
            return b""
        low = stmt.lower()
        if low.startswith(("set ", "use ", "sp_")) or SELECT_GLOBALS.match(stmt):
            return b""
        return self.begin_tran()

    def trans_mgr(self, payload):
        """A transaction manager request (TDS 7.2+): begin, commit or roll back, maybe with a new one."""
        total = struct.unpack("<I", payload[:4])[0]
        r = Reader(payload, total)
        kind = r.u16()
        text = {5: "BEGIN", 7: "COMMIT", 8: "ROLLBACK"}.get(kind, "REQUEST %d" % kind)
        self.log("TRANSACTION MANAGER %s" % text)
        command = self.control(text)
        self.cut(command)
        try:
            if command and command[0] == "deadlock":
                out = self.victim() + done(DONE_ERROR, curcmd=0)
            elif kind == 5:   # TM_BEGIN_XACT: isolation level, name
                out = self.begin_tran() + done(0, curcmd=0)
            elif kind in (7, 8):   # TM_COMMIT_XACT, TM_ROLLBACK_XACT: name, fBeginXact, ...
                r.take(2 * r.u8())
                again = r.pos < len(payload) and r.u8()
                if kind == 7:
                    out = self.commit_tran()
                else:   # after a deadlock the server has rolled back already
                    out = self.rollback_tran() if self.trancount else b""
                if again:
                    out += self.begin_tran()
                out += done(0, curcmd=0)
            else:
                raise SqlError(50000, 1, 16, "Transaction manager request %d is not supported by the test server." % kind)
        except SqlError as e:
            out = error_tokens(e) + done(DONE_ERROR, curcmd=0)
        except sqlite3.Error as e:
            out = error_tokens(self.sql_error(e)) + done(DONE_ERROR, curcmd=0)
        self.answer(out, command)

    def victim(self):
        """Error 1205 of a deadlock victim; SQL Server rolls its transaction back."""
        out = self.rollback_tran() if self.trancount else b""
        return out + message(TOK_ERROR, 1205, 45, 13, "Transaction (Process ID %d) was deadlocked on lock resources with "
                             "another process and has been chosen as the deadlock victim. Rerun the transaction."
                             % GLOBALS["@@spid"])

    def sql_error(self, e, stmt=None, bound=None):
        """SQL Server's error for SQLite's error `e` of `stmt`: 2601 and 2627 for a duplicate key, 547 for a
        foreign key; 50000 with SQLite's text for the rest."""
        text = str(e)
        try:
            if stmt and text.startswith(DUPLICATE):
                return self.duplicate_key(text[len(DUPLICATE):], stmt, bound)
            if stmt and text == "FOREIGN KEY constraint failed":
                return self.fk_conflict(stmt, bound)
        except sqlite3.Error as probe:
            self.log("could not name the constraint: %s" % probe)
        return SqlError(50000, 1, 16, text)

    def rerun(self, stmt, bound, setup, read):
        """Runs `stmt` once more after the `setup` statements, inside a savepoint that is then rolled back,
        and returns read(): what SQLite's error leaves out is read from that second run."""
        self.db.execute("SAVEPOINT tds_probe")
        try:
            for s in setup:
                self.db.execute(s)
            try:
                self.db.execute(to_sqlite(stmt), bound or {})
            except sqlite3.Error:
                pass
            return read()
        finally:
            self.db.execute("ROLLBACK TO tds_probe")
            self.db.execute("RELEASE tds_probe")

    def duplicate_key(self, columns, stmt, bound):
        """2601 (unique index) or 2627 (primary key, unique constraint) for "T.a, T.b"."""
        table = columns.split(".", 1)[0]
        cols = [c.split(".", 1)[1] for c in columns.split(", ")]
        origin, index = "pk", None   # no index: the rowid (INTEGER PRIMARY KEY)
        for row in self.db.execute('PRAGMA index_list("%s")' % table).fetchall():
            if row[2] and [c[2] for c in self.db.execute('PRAGMA index_info("%s")' % row[1])] == cols:
                origin, index = row[3], row[1]
                break
        # The row that failed: a trigger hands each new row to a function; the last one is the duplicate.
        seen = []
        self.db.create_function("tds_probe", -1, lambda *v: seen.append(v))
        news = ", ".join('NEW."%s"' % c for c in cols)
        self.rerun(stmt, bound, ['CREATE TEMP TRIGGER tds_probe_%s BEFORE %s ON main."%s" BEGIN SELECT tds_probe(%s); END'
                                 % (event, event, table, news) for event in ("INSERT", "UPDATE")], lambda: None)
        value = ", ".join("<NULL>" if v is None else str(v) for v in (seen[-1] if seen else ()))
        if origin == "c":
            return SqlError(2601, 1, 14, "Cannot insert duplicate key row in object 'dbo.%s' with unique index '%s'. "
                            "The duplicate key value is (%s)." % (table, index, value))
        kind, name = ("PRIMARY KEY", "PK_" + table) if origin == "pk" else ("UNIQUE KEY", "UQ_%s_%s" % (table, "_".join(cols)))
        return SqlError(2627, 1, 14, "Violation of %s constraint '%s'. Cannot insert duplicate key in object 'dbo.%s'. "
                        "The duplicate key value is (%s)." % (kind, name, table, value))

    def fk_conflict(self, stmt, bound):
        """547: the foreign key a write broke, found by running it again with the keys checked later."""
        check = lambda: set(self.db.execute("PRAGMA foreign_key_check").fetchall())  # noqa: E731
        before = check()
        try:
            broken = sorted(self.rerun(stmt, bound, ["PRAGMA defer_foreign_keys = ON"], check) - before)
        finally:
            self.db.execute("PRAGMA defer_foreign_keys = OFF")
        verb = stmt.split(None, 1)[0].upper()
        if not broken:
            return SqlError(547, 0, 16, "The %s statement conflicted with a FOREIGN KEY constraint." % verb)
        child, _, parent, fkid = broken[0]
        ref = [r for r in self.db.execute('PRAGMA foreign_key_list("%s")' % child) if r[0] == fkid][0]
        parent_col = ref[4] or [c[1] for c in self.db.execute('PRAGMA table_info("%s")' % parent) if c[5]][0]
        name = "FK_%s_%s" % (child, parent)
        target = re.match(r"update\s+(?:\[?dbo\]?\.)?\[?(\w+)", stmt, re.I)
        if verb == "INSERT" or (target and target.group(1).lower() == child.lower()):
            return SqlError(547, 0, 16, 'The %s statement conflicted with the FOREIGN KEY constraint "%s". The conflict '
                            'occurred in database "%s", table "dbo.%s", column \'%s\'.'
                            % (verb, name, self.server.database, parent, parent_col))
        return SqlError(547, 0, 16, 'The %s statement conflicted with the REFERENCE constraint "%s". The conflict '
                        'occurred in database "%s", table "dbo.%s", column \'%s\'.'
                        % (verb, name, self.server.database, child, ref[3]))

    def run_rpc(self, proc, params):
        values = [p[2] for p in params]
        # The declared parameter types, for the tests: "PARAMS <declaration> FOR <statement>".
        if proc in ("sp_prepexec", "sp_prepare") and len(values) > 2:
            self.log("PARAMS %s FOR %s" % (values[1], values[2]))
        elif proc == "sp_executesql" and len(values) > 1:
            self.log("PARAMS %s FOR %s" % (values[1], values[0]))
        if proc == "sp_prepexec":
            handle = self.server.next_handle()
            self.prepared[handle] = values[2]
            body = self.run_sql(values[2], values[3:])
            return body + returnstatus(0) + returnvalue(0, params[0][0], handle) + done(0, curcmd=0xE0, token=TOK_DONEPROC)
        if proc == "sp_prepare":
            handle = self.server.next_handle()
            self.prepared[handle] = values[2]
            return returnstatus(0) + returnvalue(0, params[0][0], handle) + done(0, curcmd=0xE0, token=TOK_DONEPROC)
        if proc == "sp_execute":
            sql = self.prepared.get(values[0])
            if sql is None:
                raise SqlError(8179, 4, 16, "Could not find prepared statement with handle %s." % values[0])
            return self.run_sql(sql, values[1:]) + returnstatus(0) + done(0, curcmd=0xE0, token=TOK_DONEPROC)
        if proc == "sp_unprepare":
            self.prepared.pop(values[0], None)
            return returnstatus(0) + done(0, curcmd=0xE0, token=TOK_DONEPROC)
        if proc == "sp_executesql":
            return self.run_sql(values[0], values[2:]) + returnstatus(0) + done(0, curcmd=0xE0, token=TOK_DONEPROC)
        raise SqlError(2812, 62, 16, "Could not find stored procedure '%s'." % proc)

    def run_sql(self, sql, args):
        """Runs one statement inside a procedure call; @P1.. are its parameters."""
        self.log("SQL(rpc) %s %r" % (sql, args))
        self.server.statements.append(sql)
        bound = {"P%d" % (i + 1): v for i, v in enumerate(args)}
        reply = b""
        for stmt in split_statements(sql):
            try:
                out = self.statement(stmt, DONE_MORE, bound)
            except SqlError as e:
                return reply + message(TOK_ERROR, e.number, e.state, e.cls, e.text) + done(DONE_ERROR | DONE_MORE, token=TOK_DONEINPROC)
            except sqlite3.Error as e:
                return reply + error_tokens(self.sql_error(e, stmt, bound)) + done(DONE_ERROR | DONE_MORE, token=TOK_DONEINPROC)
            # The statement's own DONE becomes DONEINPROC inside a procedure call.
            reply += out[:-13] + bytes([TOK_DONEINPROC]) + out[-12:]
        return reply

    def statement(self, stmt, more, bound=None):
        refused = tsql.check(stmt)
        if refused:
            # Logged for the tests: SQL Server would refuse the statement.
            self.log("REFUSED %s: %s" % (refused, stmt))
            raise SqlError(102, 1, 15, "Incorrect syntax (%s): %s" % (refused, stmt))
        reply = procs.statement(self, stmt, more, bound)
        if reply is not None:
            return reply
        low = stmt.lower()
        nocount = NOCOUNT.match(stmt)
        if nocount:
            self.set_nocount(bound, nocount.group(1).lower() == "on")
        if low.startswith("set ") or low.startswith("use "):
            return done(more, curcmd=0xC1)
        self.check_triggers(stmt)
        m = SELECT_GLOBALS.match(stmt)
        if m:
            names, values = [], []
            for item in m.group(1).split(","):
                parts = item.split()
                var = parts[0].lower()
                if var not in GLOBALS:
                    raise SqlError(137, 2, 15, "Must declare the scalar variable \"%s\"." % parts[0])
                names.append(parts[-1] if len(parts) > 1 else "")
                values.append(self.trancount if var == "@@trancount" else GLOBALS[var])
            return self.result(names, [tuple(values)], more)
        cur = self.db.cursor()
        lite = to_sqlite(stmt)
        if bound:
            cur.execute(lite, bound)
        else:
            cur.execute(lite)
        if cur.description is not None:
            rows = cur.fetchall()
            names = [d[0] for d in cur.description]
            return self.result(names, rows, more, declared_types(self.db, lite, names), self.nocount(bound))
        count = cur.rowcount
        if count < 0 or self.nocount(bound):
            return done(more, curcmd=0xC1)
        return done(more | DONE_COUNT, count=count, curcmd=0xC3)

    # SET NOCOUNT ON holds for the rest of the session when a batch sets it, and only to the end of
    # the call when a parameterised statement (sp_prepexec, sp_executesql) does.
    def set_nocount(self, bound, on):
        if bound is None:
            self.nocount_batch = on
        else:
            self.nocount_call = (bound, on)

    def nocount(self, bound):
        call = getattr(self, "nocount_call", None)
        if bound is not None and call is not None and call[0] is bound:
            return call[1]
        return getattr(self, "nocount_batch", False)

    def check_triggers(self, stmt):
        """OUTPUT without INTO on a table with an enabled trigger for the statement's action: error 334."""
        target = tsql.output_without_into(stmt)
        if target is None:
            return
        action, table = target
        for (body,) in self.db.execute("SELECT sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE",
                                       (table,)):
            m = re.search(r"\b(?:BEFORE|AFTER|INSTEAD\s+OF)?\s*(INSERT|UPDATE|DELETE)\b", body.split(None, 3)[3], re.I)
            if m and m.group(1).upper() == action:
                raise SqlError(334, 1, 16, "The target table 'dbo.%s' of the DML statement cannot have any enabled triggers "
                                           "if the statement contains an OUTPUT clause without INTO clause." % table)

    def result(self, names, rows, more, declared=None, nocount=False):
        declared = declared or [None] * len(names)
        cols = [Column(n, [r[i] for r in rows], declared[i]) for i, n in enumerate(names)]
        out = struct.pack("<BH", TOK_COLMETADATA, len(cols)) + b"".join(c.metadata() for c in cols)
        for r in rows:
            out += bytes([TOK_ROW]) + b"".join(c.value(v) for c, v in zip(cols, r))
        return out + done(more | (0 if nocount else DONE_COUNT), count=len(rows), curcmd=0xC1)


class Server:
    def __init__(self, args):
        self.db_file = args.db
        self.user = args.user
        self.password = args.password
        self.database = args.database
        self.control_file = args.control
        self.log_file = open(args.log, "a", encoding="utf-8") if args.log else None
        self.lock = threading.Lock()
        self.logins = []
        self.statements = []
        self.handles = 0
        self.procedures = procs.load(args.procedures)   # the test procedures, by lower-case name
        self.tls_context = None
        if args.cert and not args.refuse_encryption:
            ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            ctx.load_cert_chain(args.cert, args.key)
            # TLS 1.2 as SQL Server in TDS 7.x: FreeTDS with GnuTLS leaves its TLS 1.3 Finished unsent
            # in the pre-login packet buffer, and the handshake never ends.
            ctx.maximum_version = ssl.TLSVersion.TLSv1_2
            self.tls_context = ctx

    def next_handle(self):
        with self.lock:
            self.handles += 1
            return self.handles

    def log(self, text):
        if self.log_file:
            with self.lock:
                self.log_file.write(text + "\n")
                self.log_file.flush()

    def serve(self):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind(("127.0.0.1", 0))
        listener.listen(16)
        print(listener.getsockname()[1], flush=True)
        # Ends with the test that started it: its stdin closes then.
        threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
        while True:
            sock, _ = listener.accept()
            threading.Thread(target=Session(self, sock).run, daemon=True).start()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--db", required=True)
    ap.add_argument("--user", required=True)
    ap.add_argument("--password", required=True)
    ap.add_argument("--database", default="shop")
    ap.add_argument("--log")
    ap.add_argument("--cert", help="certificate (PEM) offered for encryption")
    ap.add_argument("--key", help="private key (PEM) of --cert")
    ap.add_argument("--control", help="file with commands for the next requests: drop <text>, cut <text>, "
                                      "slow <ms> <text>, deadlock <text> (see above)")
    ap.add_argument("--refuse-encryption", action="store_true", help="answer ENCRYPT_NOT_SUP in pre-login")
    ap.add_argument("--procedures", help="JSON file declaring the test procedures (see procs.py)")
    args = ap.parse_args()
    try:
        Server(args).serve()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
