"""T-SQL as the test server reads it: statements split from a batch, checked against what
SQL Server's grammar refuses, and rewritten into the SQLite the server runs them on."""
import re


def split_outside(text, sep):
    """Splits at `sep` outside quotes, brackets and parentheses; empty parts dropped."""
    out, cur, quote, depth = [], [], None, 0
    for ch in text:
        if quote:
            cur.append(ch)
            if ch == quote:
                quote = None
            continue
        if ch in "'\"":
            quote = ch
        elif ch == "[":
            quote = "]"
        elif ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        elif ch == sep and depth == 0:
            out.append("".join(cur).strip())
            cur = []
            continue
        cur.append(ch)
    out.append("".join(cur).strip())
    return [s for s in out if s]


def split_statements(sql):
    """Splits a batch into statements at ';'."""
    return split_outside(sql, ";")


# --- tokens -----------------------------------------------------------------------------

class Tok:
    """One token: kind is 'ws', 'comment', 'str', 'ident' ([x] or "x"), 'word', 'num', 'param'
    (? or :name) or 'op'."""

    __slots__ = ("kind", "text")

    def __init__(self, kind, text):
        self.kind, self.text = kind, text

    def upper(self):
        return self.text.upper() if self.kind == "word" else None

    def name(self):
        """The identifier the token names, unquoted; None for other tokens."""
        if self.kind == "word":
            return self.text
        if self.kind == "ident":
            return self.text[1:-1].replace("]]", "]") if self.text[0] == "[" else self.text[1:-1].replace('""', '"')
        return None

    def __repr__(self):
        return "%s:%s" % (self.kind, self.text)


WORD_CHARS = re.compile(r"[\w@#$]+")


def tokens(sql):
    out, i, n = [], 0, len(sql)
    while i < n:
        ch = sql[i]
        if ch.isspace():
            j = i
            while j < n and sql[j].isspace():
                j += 1
            out.append(Tok("ws", sql[i:j]))
        elif sql.startswith("--", i):
            j = sql.find("\n", i)
            j = n if j < 0 else j
            out.append(Tok("comment", sql[i:j]))
        elif sql.startswith("/*", i):
            j = sql.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(Tok("comment", sql[i:j]))
        elif ch == "'" or (ch in "Nn" and sql.startswith("'", i + 1)):
            j = i + (2 if ch != "'" else 1)
            while j < n:
                if sql[j] == "'":
                    if sql.startswith("''", j):
                        j += 2
                        continue
                    j += 1
                    break
                j += 1
            out.append(Tok("str", sql[i:j]))
        elif ch in '["':
            close = "]" if ch == "[" else '"'
            j = i + 1
            while j < n:
                if sql[j] == close:
                    if sql.startswith(close * 2, j):
                        j += 2
                        continue
                    j += 1
                    break
                j += 1
            out.append(Tok("ident", sql[i:j]))
        elif ch.isdigit() or (ch == "." and i + 1 < n and sql[i + 1].isdigit()):
            m = re.compile(r"\d*\.?\d+(?:[eE][+-]?\d+)?|\d+\.").match(sql, i)
            j = m.end()
            out.append(Tok("num", sql[i:j]))
        elif ch == "?":
            j = i + 1
            out.append(Tok("param", "?"))
        elif ch == ":" and i + 1 < n and (sql[i + 1].isalpha() or sql[i + 1] == "_") and not sql.startswith("::", i - 1):
            m = WORD_CHARS.match(sql, i + 1)
            j = m.end()
            out.append(Tok("param", sql[i:j]))
        elif WORD_CHARS.match(sql, i):
            j = WORD_CHARS.match(sql, i).end()
            out.append(Tok("word", sql[i:j]))
        elif sql.startswith("||", i):
            j = i + 2
            out.append(Tok("op", "||"))
        else:
            j = i + 1
            out.append(Tok("op", ch))
        i = j
    return out


def text(toks):
    return "".join(t.text for t in toks)


def code(toks):
    """Indexes of the tokens that are not white space or comments."""
    return [i for i, t in enumerate(toks) if t.kind not in ("ws", "comment")]


# Words after which a name is not a table's alias.
KEYWORDS = {
    "WHERE", "ORDER", "GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT", "JOIN", "INNER", "LEFT", "RIGHT",
    "FULL", "CROSS", "OUTER", "ON", "SET", "VALUES", "OUTPUT", "SELECT", "FROM", "INTO", "OPTION", "FOR",
    "WITH", "AND", "OR", "NOT", "DEFAULT", "APPLY", "PIVOT", "UNPIVOT", "TABLESAMPLE", "WHEN", "THEN",
    "ELSE", "END", "AS", "IS", "IN", "BY", "USING",
}

TABLE_HINTS = {
    "NOLOCK", "READUNCOMMITTED", "READCOMMITTED", "READCOMMITTEDLOCK", "REPEATABLEREAD", "SERIALIZABLE",
    "HOLDLOCK", "UPDLOCK", "ROWLOCK", "PAGLOCK", "TABLOCK", "TABLOCKX", "XLOCK", "NOWAIT", "READPAST",
    "NOEXPAND", "FORCESEEK", "FORCESCAN", "SNAPSHOT", "INDEX",
}

DATE_FUNCTIONS = {"DATEADD", "DATEDIFF", "DATEDIFF_BIG", "DATEPART", "DATENAME", "DATETRUNC"}

DATE_PARTS = {
    "YEAR", "YY", "YYYY", "QUARTER", "QQ", "Q", "MONTH", "MM", "M", "DAYOFYEAR", "DY", "Y", "DAY", "DD", "D",
    "WEEK", "WK", "WW", "WEEKDAY", "DW", "HOUR", "HH", "MINUTE", "MI", "N", "SECOND", "SS", "S",
    "MILLISECOND", "MS", "MICROSECOND", "MCS", "NANOSECOND", "NS",
}

# SQLite's own functions and words that SQL Server has no such name for.
SQLITE_ONLY = {
    "IFNULL", "SUBSTR", "INSTR", "STRFTIME", "JULIANDAY", "DATETIME", "DATE_ADD", "GROUP_CONCAT", "PRINTF",
    "RANDOM", "TYPEOF", "TOTAL", "LAST_INSERT_ROWID", "CHANGES", "RANDOMBLOB", "GLOB", "RETURNING",
    "AUTOINCREMENT", "PRAGMA", "SQLITE_MASTER", "SQLITE_SCHEMA", "PRAGMA_TABLE_INFO", "UNIXEPOCH",
}


def hint_at(toks, c, k):
    """When code token c[k] starts a table hint "WITH (NOLOCK, ...)", the code index just after it."""
    if toks[c[k]].upper() != "WITH" or k + 2 >= len(c) or toks[c[k + 1]].text != "(":
        return None
    j = k + 2
    if toks[c[j]].upper() not in TABLE_HINTS:
        return None
    depth = 1
    while j < len(c) and depth:
        t = toks[c[j]].text
        depth += 1 if t == "(" else -1 if t == ")" else 0
        j += 1
    return j


def check(sql):
    """The reason SQL Server would refuse `sql`, or None."""
    toks = tokens(sql)
    c = code(toks)
    for k, i in enumerate(c):
        t = toks[i]
        up = t.upper()
        nxt = toks[c[k + 1]] if k + 1 < len(c) else None
        if t.kind == "op" and t.text == "||":
            return "|| is no operator in T-SQL"
        if t.kind == "param":
            return "parameter %s that the server cannot resolve" % t.text
        if up == "LIMIT" and nxt is not None and (nxt.kind in ("num", "param") or nxt.text.startswith("@")):
            return "LIMIT is not T-SQL"
        if up in DATE_FUNCTIONS and nxt is not None and nxt.text == "(" and k + 2 < len(c):
            part = toks[c[k + 2]]
            if part.kind == "str":
                return "quoted date part in %s" % up
            if part.upper() not in DATE_PARTS:
                return "unknown date part %s in %s" % (part.text, up)
        if up in SQLITE_ONLY and (up not in ("DATETIME", "TOTAL", "CHANGES", "RANDOM") or (nxt is not None and nxt.text == "(")):
            if not (k > 0 and toks[c[k - 1]].text == "."):
                return "%s is not known to SQL Server" % t.text
        if up == "WITH":
            end = hint_at(toks, c, k)
            if end is not None and end < len(c):
                after = toks[c[end]]
                if (after.kind == "ident" or (after.kind == "word" and after.upper() not in KEYWORDS)) or after.upper() == "AS":
                    return "table hint before the alias %s" % after.text
    return None


# --- rewrites into SQLite ---------------------------------------------------------------

# INFORMATION_SCHEMA.COLUMNS as SQLite can read it.
INFORMATION_SCHEMA_COLUMNS = (
    "(SELECT 'dbo' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME, p.cid + 1 AS ORDINAL_POSITION, "
    "lower(p.type) AS DATA_TYPE FROM sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type = 'table')")


def drop_schema(toks):
    """dbo.[T] -> [T]"""
    out = []
    i = 0
    while i < len(toks):
        t = toks[i]
        if t.kind in ("word", "ident") and (t.name() or "").lower() == "dbo" and i + 2 < len(toks) \
                and toks[i + 1].text == "." and toks[i + 2].kind in ("word", "ident") \
                and not (out and out[-1].text == "."):
            i += 2
            continue
        out.append(t)
        i += 1
    return out


def drop_hints(toks):
    """Table hints: "T d WITH (NOLOCK)" -> "T d"."""
    c = code(toks)
    drop = set()
    for k, i in enumerate(c):
        end = hint_at(toks, c, k)
        if end is not None:
            start = c[k - 1] + 1 if k else 0
            drop.update(range(start, c[end - 1] + 1))
    return [t for n, t in enumerate(toks) if n not in drop]


def top_to_limit(toks):
    """SELECT TOP n rest -> SELECT rest LIMIT n, at the end of that SELECT (its closing parenthesis)."""
    while True:
        c = code(toks)
        found = None
        for k, i in enumerate(c):
            if toks[i].upper() == "SELECT" and k + 1 < len(c) and toks[c[k + 1]].upper() == "TOP":
                found = k
                break
        if found is None:
            return toks
        k = found
        j = k + 2
        if toks[c[j]].text == "(":
            depth, start = 0, j
            while True:
                t = toks[c[j]].text
                depth += 1 if t == "(" else -1 if t == ")" else 0
                j += 1
                if depth == 0:
                    break
            count = text(toks[c[start]:c[j - 1] + 1])
        else:
            count = toks[c[j]].text
            j += 1
        # The end: the parenthesis that closes the one this SELECT stands in, or the statement's end.
        depth, end = 0, len(toks)
        for m in range(j, len(c)):
            t = toks[c[m]].text
            if t == "(":
                depth += 1
            elif t == ")":
                if depth == 0:
                    end = c[m]
                    break
                depth -= 1
        toks = toks[:c[k + 1]] + toks[c[j]:end] + [Tok("ws", " "), Tok("word", "LIMIT"), Tok("ws", " "),
                                                   Tok("word", count)] + toks[end:]


def rename_calls(toks):
    """ISNULL(a, b) -> IFNULL(a, b); SCOPE_IDENTITY() -> last_insert_rowid(); a bare date part quoted
    for the registered DATEADD/DATEDIFF; INFORMATION_SCHEMA.COLUMNS as a SQLite query."""
    out = []
    c = code(toks)
    skip = set()
    for k, i in enumerate(c):
        t = toks[i]
        up = t.upper()
        nxt = toks[c[k + 1]] if k + 1 < len(c) else None
        if nxt is None or nxt.text != "(":
            if up == "INFORMATION_SCHEMA" and k + 2 < len(c) and toks[c[k + 1]].text == "." \
                    and (toks[c[k + 2]].name() or "").upper() == "COLUMNS":
                toks[i] = Tok("word", INFORMATION_SCHEMA_COLUMNS)
                skip.update(range(i + 1, c[k + 2] + 1))
            continue
        if up == "ISNULL":
            toks[i] = Tok("word", "IFNULL")
        elif up == "SCOPE_IDENTITY":
            toks[i] = Tok("word", "last_insert_rowid")
        elif up == "OPENJSON":
            toks[i] = Tok("word", "json_each")
        elif up in ("DATEADD", "DATEDIFF") and k + 2 < len(c) and toks[c[k + 2]].kind == "word":
            toks[c[k + 2]] = Tok("str", "'%s'" % toks[c[k + 2]].text.lower())
    out = [t for n, t in enumerate(toks) if n not in skip]
    return out


def output_clause(toks):
    """(code positions of OUTPUT and of the clause's end, INTO present) of an INSERT, UPDATE or
    DELETE, or None."""
    c = code(toks)
    if not c or toks[c[0]].upper() not in ("INSERT", "UPDATE", "DELETE"):
        return None
    depth = 0
    for k, i in enumerate(c):
        t = toks[i].text
        depth += 1 if t == "(" else -1 if t == ")" else 0
        if depth == 0 and toks[i].upper() == "OUTPUT":
            for m in range(k + 1, len(c)):
                u = toks[c[m]].upper()
                if u == "INTO":
                    return k, m, True
                if u in ("VALUES", "SELECT", "DEFAULT", "FROM", "WHERE"):
                    return k, m, False
            return k, len(c), False
    return None


def output_without_into(sql):
    """("INSERT" | "UPDATE" | "DELETE", table) of a statement with OUTPUT but no INTO, else None."""
    toks = tokens(sql)
    clause = output_clause(toks)
    if clause is None or clause[2]:
        return None
    c = [toks[i] for i in code(toks)]
    action = c[0].upper()
    k = 1
    while k < len(c) and c[k].upper() in ("INTO", "FROM", "TOP"):
        k += 1
    while k + 2 < len(c) and c[k + 1].text == ".":   # schema.table
        k += 2
    return action, c[k].name() if k < len(c) else None


def output_to_returning(toks):
    """INSERT ... OUTPUT INSERTED.a VALUES (...) -> INSERT ... VALUES (...) RETURNING a"""
    clause = output_clause(toks)
    if clause is None or clause[2]:
        return toks
    k, end, _ = clause
    c = code(toks)
    items = toks[c[k] + 1:c[end - 1] + 1]
    items = [t for n, t in enumerate(items)
             if not (t.upper() in ("INSERTED", "DELETED") and n + 1 < len(items) and items[n + 1].text == ".")
             and not (t.text == "." and n > 0 and items[n - 1].upper() in ("INSERTED", "DELETED"))]
    rest = toks[c[end]:] if end < len(c) else []
    return toks[:c[k]] + rest + [Tok("ws", " "), Tok("word", "RETURNING"), Tok("ws", " ")] + items


def drop_unicode_prefix(toks):
    """N'...' Unicode literals -> '...'"""
    return [Tok("str", t.text[1:]) if t.kind == "str" and t.text[0] in "Nn" else t for t in toks]


def offset_fetch(toks):
    """ORDER BY ... OFFSET x ROWS FETCH NEXT y ROWS ONLY -> ORDER BY ... LIMIT y OFFSET x"""
    c = code(toks)
    for k, i in enumerate(c):
        if toks[i].upper() != "OFFSET":
            continue
        words = [toks[c[m]] for m in range(k, min(k + 7, len(c)))]
        if len(words) < 7:
            continue
        if words[2].upper() not in ("ROW", "ROWS") or words[3].upper() != "FETCH" \
                or words[4].upper() not in ("NEXT", "FIRST") or words[6].upper() not in ("ROW", "ROWS") \
                or k + 7 >= len(c) or toks[c[k + 7]].upper() != "ONLY":
            continue
        start, end = i, c[k + 7] + 1
        return toks[:start] + [Tok("word", "LIMIT"), Tok("ws", " "), words[5], Tok("ws", " "), Tok("word", "OFFSET"),
                               Tok("ws", " "), words[1]] + offset_fetch(toks[end:])
    return toks


def to_sqlite(sql):
    """The T-SQL constructs SQLite reads otherwise, rewritten: N'...' literals, the dbo. schema,
    table hints, SELECT TOP n, ISNULL, SCOPE_IDENTITY(), DATEADD/DATEDIFF's bare date part,
    INFORMATION_SCHEMA.COLUMNS, OUTPUT INSERTED.x without INTO (as RETURNING), OPENJSON (its default
    schema) and OFFSET ... FETCH NEXT ... ROWS ONLY. GETDATE, DATEADD and DATEDIFF are functions of the session's SQLite
    connection."""
    toks = tokens(sql)
    for step in (drop_unicode_prefix, drop_schema, drop_hints, top_to_limit, rename_calls, output_to_returning, offset_fetch):
        toks = step(toks)
    return text(toks)
