# Times python3-dbf writing the records of the seven table files in SOURCE_DIR into new tables
# of the same fields in TARGET_DIR; prints the milliseconds of the writes alone.
import os
import sys
import time

import dbf

TABLES = ['DBVeskodka', 'DBObalKonto', 'DBAdresy', 'DBDoklad', 'DBDoklDPH', 'DBObaly',
          'DBVraceneObaly']

source, target = sys.argv[1], sys.argv[2]
loaded = []
for name in TABLES:
    table = dbf.Table(os.path.join(source, name + '.dbf'), codepage='utf8')
    table.open()
    records = [tuple(record) for record in table]
    loaded.append((name, table.structure(), records))
    table.close()

start = time.perf_counter()
for name, structure, records in loaded:
    table = dbf.Table(os.path.join(target, 'py_' + name + '.dbf'), structure, dbf_type='db3',
                      codepage='utf8')
    table.open(dbf.READ_WRITE)
    for record in records:
        table.append(record)
    table.close()
print('%.1f' % ((time.perf_counter() - start) * 1000.0))
