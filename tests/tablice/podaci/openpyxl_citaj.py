# Prints a workbook's cells as JSON, as openpyxl reads them: python3 openpyxl_citaj.py <file.xlsx>
# {"sheets": [{"name": ..., "rows": [[{"v": value, "t": kind, "f": number format} | null, ...], ...]}]}
import datetime
import json
import sys

from openpyxl import load_workbook

wb = load_workbook(sys.argv[1])
out = {"sheets": []}
for ws in wb.worksheets:
    rows = []
    for row in ws.iter_rows():
        cells = []
        for c in row:
            v = c.value
            if v is None:
                cells.append(None)
                continue
            if isinstance(v, bool):
                t = "bool"
            elif isinstance(v, datetime.datetime):
                t, v = "datetime", v.strftime("%Y-%m-%d %H:%M:%S")
            elif isinstance(v, datetime.date):
                t, v = "date", v.strftime("%Y-%m-%d")
            elif isinstance(v, datetime.time):
                t, v = "time", v.strftime("%H:%M:%S")
            elif isinstance(v, (int, float)):
                t = "number"
            else:
                t, v = "text", str(v)
            cells.append({"v": v, "t": t, "f": c.number_format})
        rows.append(cells)
    out["sheets"].append({"name": ws.title, "rows": rows})
json.dump(out, sys.stdout, ensure_ascii=False)
