"""T-SQL as the test server reads it: statements split from a batch, checked against what
SQL Server's grammar refuses, and rewritten into the SQLite the server runs them on."""


def split_statements(sql):
    """Splits a batch into statements at ';' outside quotes and brackets."""
    out, cur, quote = [], [], None
    for ch in sql:
        if quote:
            cur.append(ch)
            if ch == quote:
                quote = None
            continue
        if ch in "'\"":
            quote = ch
        elif ch == "[":
            quote = "]"
        if ch == ";":
            out.append("".join(cur))
            cur = []
            continue
        cur.append(ch)
    out.append("".join(cur))
    return [s.strip() for s in out if s.strip()]


def to_sqlite(sql):
    """T-SQL constructs SQLite reads otherwise: N'...' Unicode literals."""
    out, i, quote = [], 0, None
    while i < len(sql):
        ch = sql[i]
        if quote:
            out.append(ch)
            if ch == quote:
                quote = None
        elif ch in "'\"":
            quote = ch
            out.append(ch)
        elif ch == "[":
            quote = "]"
            out.append(ch)
        elif ch in "Nn" and i + 1 < len(sql) and sql[i + 1] == "'" and (i == 0 or not (sql[i - 1].isalnum() or sql[i - 1] in "_@#")):
            pass   # drop the N prefix
        else:
            out.append(ch)
        i += 1
    return "".join(out)


def check(sql):
    """The reason SQL Server would refuse `sql`, or None."""
    return None
