# Writes a small .xls (BIFF8 in an OLE2 compound file) byte by byte: python3 biff8_xls.py <target.xls>
# Sheet "Cjenik": shared and plain strings, a number, an integer (RK), a date and a date-time,
# an empty row and a gap; sheet "Drugi": one number at B1.
import datetime
import struct
import sys


def zapis(vrsta, tijelo):
    return struct.pack("<HH", vrsta, len(tijelo)) + tijelo


def niz16(s, duljina_bajt=2):
    u = s.encode("utf-16-le")
    return struct.pack("<H" if duljina_bajt == 2 else "<B", len(s)) + b"\x01" + u


def bof(vrsta):
    return zapis(0x0809, struct.pack("<HHHHII", 0x0600, vrsta, 0x0DBB, 0x07CC, 0, 6))


def xf(ifmt):
    return zapis(0x00E0, struct.pack("<HHHBBBBIIH", 0, ifmt, 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0))


def dan(d):
    return float((d - datetime.datetime(1899, 12, 30)).total_seconds()) / 86400.0


nizovi = ["Šifra", "Naziv", "Cijena", "Datum", "A-1", "B-2"]


def labelsst(r, c, tekst):
    return zapis(0x00FD, struct.pack("<HHHI", r, c, 0, nizovi.index(tekst)))


def number(r, c, x, ixfe=0):
    return zapis(0x0203, struct.pack("<HHHd", r, c, ixfe, x))


def list_(redaka, stupaca, celije):
    return bof(0x0010) + zapis(0x0200, struct.pack("<IIHHH", 0, redaka, 0, stupaca, 0)) + b"".join(celije) + zapis(0x000A, b"")


cjenik = list_(4, 4, [
    labelsst(0, 0, "Šifra"), labelsst(0, 1, "Naziv"), labelsst(0, 2, "Cijena"), labelsst(0, 3, "Datum"),
    labelsst(1, 0, "A-1"),
    zapis(0x0204, struct.pack("<HHH", 1, 1, 0) + niz16('Čaša "kristal"')),
    number(1, 2, 12.5),
    number(1, 3, dan(datetime.datetime(2024, 2, 29)), 1),
    labelsst(3, 0, "B-2"),
    zapis(0x027E, struct.pack("<HHHi", 3, 2, 0, (-7 << 2) | 2)),
    number(3, 3, dan(datetime.datetime(2024, 3, 1, 14, 30)), 2),
])
drugi = list_(1, 2, [number(0, 1, 42.0)])

sst = zapis(0x00FC, struct.pack("<II", len(nizovi), len(nizovi)) + b"".join(niz16(s) for s in nizovi))
fmt = zapis(0x041E, struct.pack("<H", 165) + niz16("dd.mm.yyyy hh:mm"))


def globalni(pomaci):
    listovi = b"".join(zapis(0x0085, struct.pack("<IBB", p, 0, 0) + niz16(ime, 1))
                       for p, ime in zip(pomaci, ["Cjenik", "Drugi"]))
    return (bof(0x0005) + zapis(0x0042, struct.pack("<H", 1200)) + zapis(0x0022, struct.pack("<H", 0)) + fmt
            + xf(0) + xf(14) + xf(165) + listovi + sst + zapis(0x000A, b""))


duljina = len(globalni([0, 0]))
knjiga = globalni([duljina, duljina + len(cjenik)]) + cjenik + drugi
knjiga += b"\x00" * (max(4096, (len(knjiga) + 511) // 512 * 512) - len(knjiga))

# The compound file: sector 0 the FAT, then the workbook's sectors, then the directory.
SEKTOR, KRAJ, FAT, SLOBODAN = 512, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF
n = len(knjiga) // SEKTOR
imenik_sektor = 1 + n
tablica = [FAT] + [i + 1 for i in range(1, n)] + [KRAJ] + [KRAJ]
tablica += [SLOBODAN] * (128 - len(tablica))
zaglavlje = (b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\x00" * 16
             + struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\x00" * 6
             + struct.pack("<IIIIIIIII", 0, 1, imenik_sektor, 0, 4096, KRAJ, 0, KRAJ, 0)
             + struct.pack("<I", 0) + struct.pack("<I", SLOBODAN) * 108)


def unos(ime, vrsta, dijete, pocetak, velicina):
    u = ime.encode("utf-16-le") + b"\x00\x00" if ime else b""
    return (u.ljust(64, b"\x00") + struct.pack("<HBB", len(u), vrsta, 1 if ime else 0)
            + struct.pack("<III", SLOBODAN, SLOBODAN, dijete) + b"\x00" * 16 + struct.pack("<I", 0) + b"\x00" * 16
            + struct.pack("<IQ", pocetak, velicina))


imenik = unos("Root Entry", 5, 1, KRAJ, 0) + unos("Workbook", 2, SLOBODAN, 1, len(knjiga))
imenik += unos("", 0, SLOBODAN, 0, 0) * 2
with open(sys.argv[1], "wb") as f:
    f.write(zaglavlje + b"".join(struct.pack("<I", x) for x in tablica) + knjiga + imenik)
