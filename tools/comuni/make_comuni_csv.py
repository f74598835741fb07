#!/usr/bin/env python3
"""Builds resources/municipalities/comuni.csv, the municipalities shipped with
the program, from the ISTAT list in JSON (one object per municipality with
nome, codiceIstat, codiceCatastale, sigla, regioneCodice, regione, cap).

Output: UTF-8, ";"-separated, one header line, then one line per region
(province "IT", no code) and one per municipality:
    codice;comune;provincia;catasto;codreg;cap
Names are upper case. A municipality with several postal codes gets its
general one: the shared three-digit prefix + "00" for a city split into
zones (codes XX1YY), otherwise the lowest code.

Usage: make_comuni_csv.py comuni.json comuni.csv
"""
import json
import sys

FIELDS = ("codice", "comune", "provincia", "catasto", "codreg", "cap")


def general_cap(caps):
    caps = sorted(c.strip() for c in caps if c.strip())
    if not caps:
        return ""
    prefixes = {c[:3] for c in caps}
    if len(caps) > 1 and len(prefixes) == 1 and caps[0][2] == "1":
        return caps[0][:3] + "00"
    return caps[0]


def clean(text):
    text = " ".join(text.split()).upper()
    if ";" in text:
        raise ValueError("separator inside a value: " + text)
    text.encode("cp1252")  # every name must fit the tables' character set
    return text


def rows(data):
    regions = {}
    for c in data:
        regions.setdefault(c["regioneCodice"], c["regione"])
    for code in sorted(regions):
        yield ("", clean(regions[code]), "IT", "", code, "")
    for c in sorted(data, key=lambda c: c["codiceIstat"]):
        yield (c["codiceIstat"], clean(c["nome"]), c["sigla"].upper(), c["codiceCatastale"].upper(),
               c["regioneCodice"], general_cap(c["cap"]))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        data = json.load(f)
    with open(argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write(";".join(FIELDS) + "\n")
        for row in rows(data):
            out.write(";".join(row) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
