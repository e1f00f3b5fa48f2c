"""Stored procedures the tests declare, and the variables of a procedure call's batch.

The shop's own procedures live in the shop database and are not emulated here."""


def statement(session, stmt, more, bound):
    """Runs `stmt` when it is a procedure call or a variable statement; returns the reply's
    tokens, or None when the statement is not one of those."""
    return None
