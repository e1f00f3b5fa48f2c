# Writes the test workbooks with openpyxl: python3 openpyxl_pisi.py <target.xlsx>
import datetime
import sys

from openpyxl import Workbook

wb = Workbook()
ws = wb.active
ws.title = "Artikli"
ws.append(["Šifra", "Naziv", "Cijena", "Datum", "Vrijeme", "Aktivan", "Napomena"])
ws.append(["A-1", 'Čaša "kristal" <&>', 12.5, datetime.date(2024, 2, 29),
           datetime.datetime(2024, 3, 1, 14, 30, 15), True, None])
# Row 3 with gaps; row 4 left out.
ws["A3"] = "B-2"
ws["C3"] = 0
ws["F3"] = False
ws["G3"] = "x"
ws["D5"] = datetime.date(1999, 12, 31)
ws["D5"].number_format = "mm-dd-yy"   # built-in format 14
ws["H5"] = -3.25
ws["B6"] = "#N/A"                      # an error value
ws["C6"] = 1234567

druga = wb.create_sheet("Drugi list")
druga["A1"] = "jedan"
druga["B2"] = 42
druga["C3"] = datetime.date(2020, 1, 2)
druga["C3"].number_format = "yyyy\\-mm\\-dd"
druga["D3"] = 7.5
druga["D3"].number_format = '#,##0.00 "dana"'
druga["E3"] = 8.25
druga["E3"].number_format = "[Red]0.00"
druga["F3"] = datetime.datetime(2021, 6, 7, 8, 9, 0)
druga["F3"].number_format = "d.m.yyyy h:mm"
druga["G3"] = 0.75
druga["G3"].number_format = "h:mm"

veliki = wb.create_sheet("Veliki")
start = datetime.date(2020, 1, 1)
for i in range(1, 10001):
    veliki.append([i, "red %d" % i, start + datetime.timedelta(days=i % 1000), i * 0.5])

wb.save(sys.argv[1])
