"""Stored procedures the tests declare, and the variables of a procedure call's batch.

The shop's own procedures live in the shop database and are not emulated here.

A test declares its procedures in a JSON file (tdsserver.py --procedures FILE), a list of:

    {"name": "GenerateBon",
     "parameters": [{"name": "Koliko", "default": 8}, {"name": "MsgText", "output": true, "default": null}],
     "body": ["SELECT ... AS Bon"],
     "outputs": {"MsgText": "'Gotovo: ' || :Koliko"},
     "return": 0}

- parameters: in order; one without "default" must be supplied; "output" ones may be passed OUTPUT.
- body: SQLite statements run on the shop with the parameters as :Name; each one that returns
  columns is a result set of the call.
- outputs: SQLite expressions (parameters as :Name) evaluated after the body, given back through
  the arguments passed OUTPUT; a parameter without one gives back its value as it came in.
- return: the return value, an integer or a SQLite expression; 0 when missing.

The batch the program sends to call a procedure,

    SET NOCOUNT ON; DECLARE @RETURN_VALUE int, @o nvarchar(max); SET @o = @P1;
    EXEC @RETURN_VALUE = dbo.[X] @a = @P2, @o = @o OUTPUT; SELECT @RETURN_VALUE AS RETURN_VALUE, @o AS [o]

runs here statement by statement: DECLARE, SET and the SELECT of variables keep the batch's
variables in the session; EXEC runs a declared procedure. Each call is logged as
"EXEC <name> <arguments>" and "EXEC <name> returns <value> <outputs>".
"""
import json
import re
import sys

import tsql

IDENT = r"(?:\[(?:[^\]]|\]\])+\]|[A-Za-z_#][\w#$]*)"
NAME = re.compile(r"^(?:%s\s*\.\s*){0,2}%s(?:;\d+)?$" % (IDENT, IDENT))
DECLARE = re.compile(r"^declare\s+(.*)$", re.I | re.S)
SET = re.compile(r"^set\s+(@\w+)\s*=\s*(.*)$", re.I | re.S)
EXEC = re.compile(r"^exec(?:ute)?\s+(?:(@\w+)\s*=\s*)?(%s(?:\s*\.\s*%s){0,2}(?:;\d+)?)(?:\s+(.*))?$" % (IDENT, IDENT), re.I | re.S)
SELECT = re.compile(r"^select\s+(@\w.*)$", re.I | re.S)
SELECT_ITEM = re.compile(r"^(@\w+)(?:\s+(?:as\s+)?(%s))?$" % IDENT, re.I)
ARG = re.compile(r"^(?:(@\w+)\s*=\s*)?(.*?)(?:\s+(output|out))?$", re.I | re.S)


def load(path):
    """The procedures of a declaration file by lower-case name; empty without a file."""
    if not path:
        return {}
    with open(path, encoding="utf-8") as f:
        declared = json.load(f)
    out = {}
    for p in declared:
        for key in ("name", "body"):
            if key not in p:
                raise ValueError("procedure %r: no %s" % (p.get("name"), key))
        out[p["name"].lower()] = p
    return out


def _server(session):
    """The server module (tdsserver.py runs as __main__): its tokens and its SqlError."""
    return sys.modules[type(session).__module__]


def _unquote(ident):
    ident = ident.strip()
    if ident.startswith("["):
        return ident[1:-1].replace("]]", "]")
    return ident


def _split(text, sep=","):
    """Splits at `sep` outside quotes, brackets and parentheses."""
    return tsql.split_outside(text, sep)


class _Batch:
    """The variables declared in one batch: name (lower case) -> [type, value]."""

    def __init__(self, bound):
        self.bound = bound
        self.vars = {}


def _batch(session, bound, declaring=False):
    b = getattr(session, "proc_batch", None)
    # A DECLARE opens the batch's variables; the statements of another batch do not see them.
    if declaring and (b is None or b.bound is not bound):
        b = session.proc_batch = _Batch(bound)
    if b is None or b.bound is not bound:
        return _Batch(bound)
    return b


def _variable(session, batch, name):
    v = batch.vars.get(name.lower())
    if v is None:
        srv = _server(session)
        raise srv.SqlError(137, 2, 15, "Must declare the scalar variable \"%s\"." % name)
    return v


def _value(session, batch, text, bound):
    """The value of a literal, a bound parameter (@P1...) or a declared variable."""
    srv = _server(session)
    t = text.strip()
    if t.startswith("@"):
        if bound and re.fullmatch(r"@P\d+", t, re.I) and t[1:].upper() in bound:
            return bound[t[1:].upper()]
        return _variable(session, batch, t)[1]
    if t.upper() == "NULL":
        return None
    if re.fullmatch(r"[-+]?\d+", t):
        return int(t)
    if re.fullmatch(r"[-+]?(\d+\.\d*|\.\d+|\d+)(e[-+]?\d+)?", t, re.I):
        return float(t)
    m = re.fullmatch(r"N?'((?:[^']|'')*)'", t, re.S)
    if m:
        return m.group(1).replace("''", "'")
    raise srv.SqlError(50000, 1, 16, "Value %r is not supported by the test server." % t)


def _as_type(kind, value):
    """A value stored into a variable of the declared type."""
    if value is None:
        return None
    k = kind.lower()
    if k.startswith(("nvarchar", "varchar", "nchar", "char", "ntext", "text")):
        if isinstance(value, float) and value.is_integer():
            value = int(value)
        return str(value)
    if k in ("int", "bigint", "smallint", "tinyint", "bit"):
        return int(value)
    return value


def _inproc(reply):
    """A statement's reply inside a procedure: its DONE becomes DONEINPROC."""
    return reply[:-13] + bytes([_DONEINPROC]) + reply[-12:]


_DONEINPROC = 0xFF


def _declare(session, stmt, more, bound):
    srv = _server(session)
    batch = _batch(session, bound, declaring=True)
    for item in _split(DECLARE.match(stmt).group(1)):
        m = re.fullmatch(r"(@\w+)\s+(?:as\s+)?(.+?)(?:\s*=\s*(.+))?", item, re.I | re.S)
        if not m:
            raise srv.SqlError(102, 1, 15, "Incorrect syntax near '%s'." % item)
        name, kind = m.group(1), m.group(2).strip()
        if name.lower() in batch.vars:
            raise srv.SqlError(134, 1, 15, "The variable name '%s' has already been declared. "
                               "Variable names must be unique within a query batch or stored procedure." % name)
        value = _value(session, batch, m.group(3), bound) if m.group(3) else None
        batch.vars[name.lower()] = [kind, _as_type(kind, value)]
    return srv.done(more, curcmd=0xC1)


def _set(session, stmt, more, bound):
    srv = _server(session)
    batch = _batch(session, bound)
    m = SET.match(stmt)
    var = _variable(session, batch, m.group(1))
    var[1] = _as_type(var[0], _value(session, batch, m.group(2), bound))
    return srv.done(more, curcmd=0xC1)


def _select(session, stmt, more, bound):
    batch = _batch(session, bound)
    names, values, kinds = [], [], []
    for item in _split(SELECT.match(stmt).group(1)):
        m = SELECT_ITEM.match(item)
        if not m:
            return None   # not a plain list of variables
        kind, value = _variable(session, batch, m.group(1))
        names.append(_unquote(m.group(2)) if m.group(2) else "")
        values.append(value)
        kinds.append(kind)
    # Each column has its variable's declared type, also when the value is NULL.
    return session.result(names, [tuple(values)], more, kinds)


def _exec(session, stmt, more, bound):
    srv = _server(session)
    batch = _batch(session, bound)
    m = EXEC.match(stmt)
    status_var, written, args_text = m.group(1), m.group(2), m.group(3) or ""
    parts = [_unquote(p) for p in re.split(r"\s*\.\s*", written.split(";")[0])]
    proc = session.server.procedures.get(parts[-1].lower())
    if proc is None or (len(parts) > 1 and parts[-2].lower() != "dbo"):
        raise srv.SqlError(2812, 62, 16, "Could not find stored procedure '%s'." % ".".join(parts))
    name = proc["name"]
    declared = proc.get("parameters", [])
    by_name = {"@" + p["name"].lower(): p for p in declared}

    # The arguments: named (@p = value [OUTPUT]) or by position.
    given, outputs = {}, {}
    for pos, arg in enumerate(_split(args_text)):
        a = ARG.match(arg)
        pname, expr, output = a.group(1), a.group(2), a.group(3)
        if pname is None:
            if pos >= len(declared):
                raise srv.SqlError(8144, 2, 16, "Procedure or function %s has too many arguments specified." % name)
            p = declared[pos]
        else:
            p = by_name.get(pname.lower())
            if p is None:
                raise srv.SqlError(8145, 2, 16, "%s is not a parameter for procedure %s." % (pname, name))
        if output:
            if not p.get("output"):
                raise srv.SqlError(8162, 2, 16, "The formal parameter \"@%s\" was not declared as an OUTPUT parameter, "
                                   "but the actual parameter passed in requested output." % p["name"])
            if not expr.strip().startswith("@"):
                raise srv.SqlError(179, 1, 15, "Cannot use the OUTPUT option when passing a constant to a stored procedure.")
            outputs[p["name"]] = _variable(session, batch, expr.strip())
        given[p["name"]] = _value(session, batch, expr, bound)
    params = {}
    for p in declared:
        if p["name"] in given:
            params[p["name"]] = given[p["name"]]
        elif "default" in p:
            params[p["name"]] = p["default"]
        else:
            raise srv.SqlError(201, 4, 16, "Procedure or function '%s' expects parameter '@%s', which was not supplied."
                               % (name, p["name"]))
    session.log("EXEC %s %s" % (name, json.dumps(params, ensure_ascii=False, sort_keys=True)))

    reply = b""
    cur = session.db.cursor()
    for sql in proc["body"]:
        cur.execute(sql, params)
        if cur.description is not None:
            rows = cur.fetchall()
            reply += _inproc(session.result([d[0] for d in cur.description], rows, srv.DONE_MORE))
        else:
            reply += srv.done(srv.DONE_MORE, curcmd=0xC3, token=_DONEINPROC)
    for pname, expr in proc.get("outputs", {}).items():
        params[pname] = cur.execute("SELECT " + expr, params).fetchone()[0]
    for pname, var in outputs.items():
        var[1] = _as_type(var[0], params[pname])
    ret = proc.get("return", 0)
    if isinstance(ret, str):
        ret = cur.execute("SELECT " + ret, params).fetchone()[0]
    ret = int(ret or 0)
    if status_var:
        var = _variable(session, batch, status_var)
        var[1] = _as_type(var[0], ret)
    session.log("EXEC %s returns %d %s" % (name, ret, json.dumps({k: params[k] for k in outputs}, ensure_ascii=False, sort_keys=True)))
    return reply + srv.returnstatus(ret) + srv.done(more, curcmd=0xE0, token=srv.TOK_DONEPROC)


def statement(session, stmt, more, bound):
    """Runs `stmt` when it is a procedure call or a variable statement; returns the reply's
    tokens, or None when the statement is not one of those."""
    s = stmt.strip()
    if DECLARE.match(s):
        return _declare(session, s, more, bound)
    if SET.match(s):
        return _set(session, s, more, bound)
    if EXEC.match(s):
        return _exec(session, s, more, bound)
    if SELECT.match(s) and not s[6:].lstrip().startswith("@@"):
        return _select(session, s, more, bound)
    return None
