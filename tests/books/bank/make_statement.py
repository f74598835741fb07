# Writes a bank statement workbook for the tests with openpyxl, then turns
# texts marked "S:" into shared strings and "R:" into shared strings of two
# runs (openpyxl writes inline strings), and gives the formula its cached
# value. Usage: make_statement.py OUT VARIANT, VARIANT one of basic, again,
# faulty, evil.
import re
import sys
import zipfile

import openpyxl

out, variant = sys.argv[1], sys.argv[2]
wb = openpyxl.Workbook()
ws = wb.active
ws["A1"] = "Estratto conto"
ws["A3"] = "Conto"
ws["B3"] = "S:C/C 000123456789012"
for col, text in zip("ABCDE", ["Data", "Addebiti", "Importi", "Causale", "Descrizione"]):
    ws[col + "5"] = text
rows = {
    "basic": [
        (46037, None, -50, "R:Bonifico a vostro favore", "S:BONIFICO"),
        ("16/01/2026", None, 80, "Accredito stipendio", "S:ACCREDITO"),
        ("17-01-2026", None, "=40+40", "Giroconto", "S:GIROCONTO"),
        ("18.01.2026", None, 12.5, "S:Commissioni \u00e0 saldo", "S:COMMISSIONI"),
        (46022, None, 10, "Anno precedente", "S:ALTRO"),
        ("20/01/2026", None, -7.5, "S:Canone", "S:CANONE"),
        ("20/01/2026", None, -7.5, "S:Canone", "S:CANONE"),
    ],
    "again": [
        ("25/02/2026", 30, None, "Bonifico", "S:BONIFICO"),
    ],
    "faulty": [
        ("16/01/2026", None, 80, "Accredito", "S:ACCREDITO"),
        ("17/01/2026", None, "S:ottanta", "Accredito", "S:ACCREDITO"),
    ],
}
data = rows["basic" if variant == "evil" else variant]
for i, (date, debit, amount, causal, describe) in enumerate(data):
    r = str(6 + i)
    ws["A" + r] = date
    if debit is not None:
        ws["B" + r] = debit
    if amount is not None:
        ws["C" + r] = amount
    ws["D" + r] = causal
    ws["E" + r] = describe
    ws["AB" + r] = "A" + r  # a column beyond Z must not be taken for column A
wb.save(out)

src = zipfile.ZipFile(out)
parts = {n: src.read(n) for n in src.namelist()}
src.close()
sheet = parts["xl/worksheets/sheet1.xml"].decode("utf-8")
shared = []


def to_shared(m):
    ref, text = m.group(1), m.group(2)
    if not (text.startswith("S:") or text.startswith("R:")):
        return m.group(0)
    body = text[2:]
    if text.startswith("R:"):
        half = len(body) // 2
        shared.append('<si><r><t xml:space="preserve">%s</t></r><r><rPr><b/></rPr><t>%s</t></r></si>' % (body[:half], body[half:]))
    else:
        shared.append("<si><t>%s</t></si>" % body)
    return '<c r="%s" t="s"><v>%d</v></c>' % (ref, len(shared) - 1)


sheet = re.sub(r'<c r="([A-Z]+[0-9]+)" t="inlineStr"><is><t(?: [^>]*)?>(.*?)</t></is></c>', to_shared, sheet)
sheet = sheet.replace("<f>40+40</f><v></v>", "<f>40+40</f><v>80</v>").replace("<f>40+40</f><v/>", "<f>40+40</f><v>80</v>")
doctype = ""
if variant == "evil":
    doctype = '<!DOCTYPE sst [<!ENTITY xxe SYSTEM "file:///etc/hostname">]>'
    shared.append("<si><t>&xxe;</t></si>")
parts["xl/worksheets/sheet1.xml"] = sheet.encode("utf-8")
parts["xl/sharedStrings.xml"] = (
    '<?xml version="1.0" encoding="UTF-8"?>' + doctype +
    '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
    % (len(shared), len(shared), "".join(shared))).encode("utf-8")
types = parts["[Content_Types].xml"].decode("utf-8")
types = types.replace("</Types>", '<Override PartName="/xl/sharedStrings.xml" ContentType="application/'
                      'vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
parts["[Content_Types].xml"] = types.encode("utf-8")
rels = parts["xl/_rels/workbook.xml.rels"].decode("utf-8")
rels = rels.replace("</Relationships>", '<Relationship Id="rIdSS" Type="http://schemas.openxmlformats.org/officeDocument/'
                    '2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>')
parts["xl/_rels/workbook.xml.rels"] = rels.encode("utf-8")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for name, content in parts.items():
        z.writestr(name, content)
    if variant == "evil":
        z.writestr("../evil", b"escaped")
