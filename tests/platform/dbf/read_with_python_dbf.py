# Prints what python3-dbf reads from a table file: one line per field, then one per record.
import sys

import dbf

table = dbf.Table(sys.argv[1], codepage='utf8')
table.open()
for name in table.field_names:
    info = table.field_info(name)
    print('field', name, chr(info[0]), info[1], info[2], sep='|')
for record in table:
    values = []
    for name in table.field_names:
        value = record[name]
        if isinstance(value, str):
            value = value.rstrip(' ')
        values.append('' if value is None else str(value))
    print('record', '*' if dbf.is_deleted(record) else ' ', *values, sep='|')
table.close()
