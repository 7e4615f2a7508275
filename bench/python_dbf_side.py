# The same three jobs as dbf_vs_python_bench, done with python3-dbf; prints "job seconds" lines
# (the best of RUNS runs of each) and "found COUNT" for the filter.
#   python_dbf_side.py EMPTY_TABLE FULL_TABLE ROWS RUNS
import shutil
import sys
import time

import dbf

empty_path, full_path, rows, runs = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])


def row_values(i):
    return {
        'poradi': i % 500, 'idadresy': i % 700, 'rok': 2024 + i % 2, 'cislodokl': 24000000 + i,
        'prijem': i % 2, 'sklad': 10 + i % 4, 'typdokladu': 1 + i % 3, 'idfirmy': 1 + i % 5,
        'celkem': 1250.5, 'odbermisto': 'Hlavni 12, Brno', 'jmeno': 'Odberatel %d' % (i % 97),
        'uzavren': i % 4 == 0, 'mena': 'CZK' if i % 2 == 0 else 'EUR',
        'datumobj': dbf.Date(2026, 1 + i % 12, 1 + i % 28),
    }


def append():
    work = empty_path + '.run.dbf'
    shutil.copyfile(empty_path, work)
    start = time.perf_counter()
    table = dbf.Table(work, codepage='utf8')
    table.open(dbf.READ_WRITE)
    for i in range(rows):
        table.append(row_values(i))
    table.close()
    return time.perf_counter() - start


def read():
    start = time.perf_counter()
    table = dbf.Table(full_path, codepage='utf8')
    table.open(dbf.READ_ONLY)
    total = 0
    for record in table:
        values = (record.poradi, record.jmeno, record.cislodokl, record.datumobj, record.uzavren)
        total += 1 if values[4] else 0
    table.close()
    return time.perf_counter() - start


found = 0


def count():
    global found
    start = time.perf_counter()
    table = dbf.Table(full_path, codepage='utf8')
    table.open(dbf.READ_ONLY)
    found = 0
    for record in table:
        if record.idfirmy == 3 and record.typdokladu == 2 and record.mena.rstrip() == 'CZK':
            found += 1
    table.close()
    return time.perf_counter() - start


for name, job in (('append', append), ('read', read), ('filter', count)):
    print(name, min(job() for _ in range(runs)))
print('found', found)
