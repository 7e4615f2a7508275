# The same three jobs as dbf_vs_python_bench, done with python3-dbf; prints "job seconds" lines.
#   python_dbf_side.py EMPTY_TABLE FULL_TABLE ROWS FILTER_PASSES
import sys
import time

import dbf

empty_path, full_path, rows, passes = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])


def row_values(i):
    return {
        'poradi': i % 500, 'idadresy': i % 700, 'rok': 2024 + i % 2, 'cislodokl': 24000000 + i,
        'prijem': i % 2, 'sklad': 10 + i % 4, 'typdokladu': 100 + i % 3, 'idfirmy': i % 3,
        'celkem': 1250.5, 'odbermisto': 'Hlavni 12, Brno', 'jmeno': 'Odberatel',
        'uzavren': False,
    }


start = time.perf_counter()
table = dbf.Table(empty_path, codepage='utf8')
table.open(dbf.READ_WRITE)
for i in range(rows):
    table.append(row_values(i))
table.close()
print('append', time.perf_counter() - start)

start = time.perf_counter()
table = dbf.Table(full_path, codepage='utf8')
table.open(dbf.READ_ONLY)
names = table.field_names
total = 0
for record in table:
    for name in names:
        value = record[name]
        total += 1 if value else 0
table.close()
print('read', time.perf_counter() - start)

table = dbf.Table(full_path, codepage='utf8')
table.open(dbf.READ_ONLY)
start = time.perf_counter()
found = 0
for p in range(passes):
    number, year, kind = 24000000 + p * 37 % rows, 2024 + p % 2, 100 + p % 3
    for record in table:
        if record.cislodokl == number and record.rok == year and record.typdokladu == kind:
            found += 1
print('filter', time.perf_counter() - start)
print('found', found)
table.close()
