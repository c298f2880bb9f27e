-- The local database "mstdgkcj.dll". Drawn numbers and bets are TEXT so that a leading 0 survives.
PRAGMA journal_mode = DELETE;

CREATE TABLE lishi (
    typeid       INTEGER NOT NULL,
    k_no         INTEGER NOT NULL,
    k_haoma      TEXT,
    k_date       TEXT,
    k_input_date TEXT,
    k_t_num      INTEGER,
    id           INTEGER
);
-- One row per lottery and issue.
CREATE UNIQUE INDEX lishi_typeid_k_no ON lishi (typeid, k_no);
-- Serves the drawn-number lookup of the exclusion row.
CREATE INDEX lishi_typeid_k_haoma ON lishi (typeid, k_haoma, k_no);

CREATE TABLE tbsave (
    id     INTEGER PRIMARY KEY AUTOINCREMENT,
    tbdate TEXT,
    Number TEXT
);
