# Writes packages by hand that openpyxl does not make: inline and rich strings, cells and rows
# without references, formula results, the 1904 calendar, prefixed names, and broken packages.
# python3 rucno_xlsx.py <folder>
import os
import sys
import zipfile

folder = sys.argv[1]

CT = ('<?xml version="1.0" encoding="UTF-8"?>'
      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/></Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
        'Target="knjiga/glavna.xml"/></Relationships>')
WB = ('<?xml version="1.0" encoding="UTF-8"?>'
      '<x:workbook xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
      '<x:workbookPr date1904="1"/><x:sheets>'
      '<x:sheet name="Prvi" sheetId="1" r:id="rId7"/><x:sheet name="Prazan" sheetId="2" r:id="rId8"/>'
      '</x:sheets></x:workbook>')
WB_RELS = ('<?xml version="1.0" encoding="UTF-8"?>'
           '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
           '<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="listovi/a.xml"/>'
           '<Relationship Id="rId8" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/knjiga/listovi/b.xml"/>'
           '<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="stil.xml"/>'
           '</Relationships>')
STIL = ('<?xml version="1.0" encoding="UTF-8"?>'
        '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
        '<numFmts count="1"><numFmt numFmtId="170" formatCode="&quot;d&quot;0.0"/></numFmts>'
        '<cellStyleXfs count="2"><xf numFmtId="14"/><xf numFmtId="14"/></cellStyleXfs>'
        '<cellXfs count="3"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="170"/></cellXfs>'
        '</styleSheet>')
LIST_A = ('<?xml version="1.0" encoding="UTF-8"?>'
          '<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>'
          '<x:row r="2"><x:c r="B2" t="inlineStr"><x:is><x:t>obični &lt;tekst&gt; &amp; "navodnici"</x:t></x:is></x:c>'
          '<x:c r="D2" t="inlineStr"><x:is><x:r><x:t>bo</x:t></x:r><x:r><x:rPr><x:b/></x:rPr><x:t xml:space="preserve">gat </x:t></x:r>'
          '<x:rPh sb="0" eb="1"><x:t>FONETSKI</x:t></x:rPh></x:is></x:c></x:row>'
          '<x:row><x:c t="str"><x:f>A1&amp;"x"</x:f><x:v>rezultat</x:v></x:c><x:c><x:v>3</x:v></x:c>'
          '<x:c t="b"><x:v>1</x:v></x:c><x:c t="e"><x:v>#DIV/0!</x:v></x:c><x:c s="1"><x:f>TODAY()</x:f></x:c></x:row>'
          '<x:row r="5" spans="1:3"><x:c r="A5" s="1"/></x:row>'
          '<x:row r="6"><x:c r="A6" s="1"><x:v>0</x:v></x:c><x:c r="B6" s="2"><x:v>1.5</x:v></x:c>'
          '<x:c r="C6" t="inlineStr"><x:is><x:t>red_x000A_drugi</x:t></x:is></x:c></x:row>'
          '</x:sheetData></x:worksheet>')
LIST_B = ('<?xml version="1.0" encoding="UTF-8"?>'
          '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData/></worksheet>')


def paket(ime, dijelovi):
    with zipfile.ZipFile(os.path.join(folder, ime), "w", zipfile.ZIP_DEFLATED) as z:
        for naziv, sadrzaj in dijelovi.items():
            z.writestr(naziv, sadrzaj)


dobar = {"[Content_Types].xml": CT, "_rels/.rels": RELS, "knjiga/glavna.xml": WB,
         "knjiga/_rels/glavna.xml.rels": WB_RELS, "knjiga/stil.xml": STIL,
         "knjiga/listovi/a.xml": LIST_A, "knjiga/listovi/b.xml": LIST_B}
paket("rucno.xlsx", dobar)
paket("nije_tablica.xlsx", {"a.txt": "samo tekst"})
paket("odrezan.xlsx", dict(dobar, **{"knjiga/listovi/a.xml": LIST_A[:len(LIST_A) // 2]}))
nizovi_rels = WB_RELS.replace('</Relationships>',
                              '<Relationship Id="rId10" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="nizovi.xml"/></Relationships>')
paket("los_niz.xlsx", dict(dobar, **{
    "knjiga/_rels/glavna.xml.rels": nizovi_rels,
    "knjiga/nizovi.xml": '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>jedini</t></si></sst>',
    "knjiga/listovi/a.xml": LIST_B.replace("<sheetData/>", '<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>5</v></c></row></sheetData>')}))
with open(os.path.join(folder, "nije_zip.xlsx"), "wb") as f:
    f.write(b"PK\x03\x04 ovo nije zip" + bytes(range(256)))
# Formulas without a calculated result, as openpyxl and many generators write them: an empty <v>
# or none, of every cell kind.
LIST_F = ('<?xml version="1.0" encoding="UTF-8"?>'
          '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
          '<row r="1"><c r="A1"><f>SUM(B1:C1)</f><v></v></c><c r="B1"><v>2</v></c>'
          '<c r="C1" t="str"><f>B1&amp;"x"</f><v/></c><c r="D1" t="b"><f>TRUE()</f><v></v></c>'
          '<c r="E1" s="1"><f>TODAY()</f><v></v></c><c r="F1" t="e"><f>1/0</f><v></v></c>'
          '<c r="G1"><f>1+1</f></c><c r="H1" t="s"><f>A1</f><v></v></c><c r="I1" t="d"><f>NOW()</f><v/></c></row>'
          '<row r="2"><c r="A2" t="inlineStr"><is><t>poslije</t></is></c></row>'
          '</sheetData></worksheet>')
paket("formule.xlsx", dict(dobar, **{"knjiga/listovi/a.xml": LIST_F}))
# Sheets for the two ways of reading: the plain XML the direct reader takes (comments, entities
# and character references, CR LF, indentation, a byte-order mark, self-closed rows and cells),
# and XML it leaves to QXmlStreamReader (CDATA after two rows, another encoding).
LIST_P = ('\ufeff<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
          '<!-- list -->\r\n<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">\r\n'
          '  <sheetData>\r\n'
          '    <row r="1" spans="1:4">\r\n'
          '      <c r="A1" t="inlineStr"><is><t xml:space="preserve"> a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos; </t></is></c>\r\n'
          '      <c r="B1" t="inlineStr"><is><t>&#269;&#x107;&#x17E;?</t></is></c>\r\n'
          '      <c r="C1" t="inlineStr"><is><t>red\r\ndrugi\rtreći</t></is></c>\r\n'
          '      <c r="D1" s="0"><!-- broj --><v> 2.5E3 </v></c>\r\n'
          '    </row>\r\n'
          '    <row r="2"/>\r\n'
          "    <row r='3'><c r='B3' t='b'><v>1</v></c><c/><c t='inlineStr'><is><t>poslije praznog</t></is></c></row>\r\n"
          '  </sheetData>\r\n'
          '</worksheet>\r\n<!-- kraj -->\r\n').encode('utf-8')
LIST_CDATA = ('<?xml version="1.0" encoding="UTF-8"?>'
              '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
              '<row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c></row>'
              '<row r="3"><c r="A3" t="inlineStr"><is><t><![CDATA[<treći>]]></t></is></c></row>'
              '<row r="4"><c r="A4"><v>4</v></c></row></sheetData></worksheet>')
LIST_L2 = ('<?xml version="1.0" encoding="ISO-8859-2"?>'
           '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
           '<row r="1"><c r="A1" t="inlineStr"><is><t>čćžšđ</t></is></c></row></sheetData></worksheet>').encode('iso-8859-2')
paket("posebni.xlsx", dict(dobar, **{"knjiga/listovi/a.xml": LIST_P}))
paket("cdata.xlsx", dict(dobar, **{"knjiga/listovi/a.xml": LIST_CDATA}))
paket("latin2.xlsx", dict(dobar, **{"knjiga/listovi/a.xml": LIST_L2}))
