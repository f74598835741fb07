"""The map's tables that the layer check compares with the code.

docs/ARCHITECTURE.md keeps two tables the code must match:
  - the functions lent to modules below, between the markers
    <!-- lent slots: begin --> and <!-- lent slots: end -->: one row per slot
    of a *_lent.h header (a struct of LentFunction members), with the module
    that fills it and the name it fills it with, as `--lent` prints them;
  - the chosen libraries (the table under "## Where the chosen libraries are
    wrapped"): one row per library naming every file of the library folders
    that includes its headers. A cell names files as `folder/file.cpp`;
    a name without a folder is in the folder of the name before it.
A library header included from a file its row does not name, or a row that
names a file that does not include it, is a break.
"""
import os
import re

LENT_BEGIN, LENT_END = '<!-- lent slots: begin -->', '<!-- lent slots: end -->'
LIBRARIES_HEADING = '## Where the chosen libraries are wrapped'

NAMESPACE = re.compile(r'\bnamespace\s+([\w:]+)\s*\{')
STRUCT = re.compile(r'\bstruct\s+(\w+)\s*\{(.*?)\};', re.S)
SLOT = re.compile(r'\bLentFunction\s+(\w+)\s*;')
FILL = re.compile(r'service<(?:[\w:]*::)?(\w+)>\(\)\s*\.\s*(\w+)\s*=\s*\{\s*("[^"]*"|[\w:]+)')
CONSTANT_USE = re.compile(r'^(?:(?:kob::)?(\w+)::)?(names|to_come)::(k\w+)$')

# The include forms of each chosen library.
LIBRARY_INCLUDES = {
    'zlib': re.compile(r'^zlib\.h$'),
    'minizip': re.compile(r'^(minizip/.*|unzip\.h|zip\.h)$'),
    'libharu': re.compile(r'^hpdf.*\.h$'),
    'libpng': re.compile(r'^png\.h$'),
    'libxlsxwriter': re.compile(r'^xlsxwriter.*\.h$'),
    'PCRE2': re.compile(r'^pcre2\.h$'),
    'pugixml': re.compile(r'^pugixml\.hpp$'),
    'libxml2': re.compile(r'^libxml/'),
    'libxslt': re.compile(r'^libx?e?xslt/'),
    'libcurl': re.compile(r'^curl/'),
    'libcrypto': re.compile(r'^openssl/'),
    'libcups': re.compile(r'^cups/'),
    'SDL2': re.compile(r'^(SDL2/.*|SDL\.h)$'),
}
SYSTEM_INCLUDE = re.compile(r'^\s*#\s*include\s*<([^>]+)>')


def _read(root, path):
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        return f.read()


def lent_slots(root, sources):
    """[(namespace::Struct::slot, header)] of every *_lent.h, in file order."""
    slots = []
    for path in sources:
        if not path.endswith('_lent.h'):
            continue
        text = _read(root, path)
        space = NAMESPACE.search(text)
        prefix = space.group(1).replace('kob::', '', 1) if space else ''
        for struct, body in STRUCT.findall(text):
            for slot in SLOT.findall(body):
                slots.append((f'{prefix}::{struct}::{slot}', path))
    return slots


def lent_fills(root, sources, owner, names):
    """{Struct::slot: (module filling it, NAME)} from the sources' fills."""
    fills = {}
    for path in sources:
        if path.endswith('.h'):
            continue
        text = _read(root, path)
        for struct, slot, given in FILL.findall(text):
            if not struct.endswith('Lent'):
                continue
            here = owner(path)
            if given.startswith('"'):
                name = given.strip('"').upper()
            else:
                m = CONSTANT_USE.match(given)
                found = names.resolve(m.group(1), m.group(2), m.group(3), here) if m else None
                name = found[1] if found else given
            fills[f'{struct}::{slot}'] = (here, name)
    return fills


def lent_lines(root, sources, owner, names):
    """The rows of the map's table of lent slots, as the code has them."""
    fills = lent_fills(root, sources, owner, names)
    lines = ['| Slot | Declared in | Filled by | Function |', '| --- | --- | --- | --- |']
    for slot, header in lent_slots(root, sources):
        short = slot.split('::', 1)[1]
        module, name = fills.get(short, (None, None))
        filler = module.split('/')[-1] if module else '(none)'
        lines.append(f'| `{slot}` | `{header}` | {filler} | {name or "-"} |')
    return lines


def lent_breaks(map_text, lines, map_path):
    if LENT_BEGIN not in map_text or LENT_END not in map_text:
        return [f'{map_path}: the table of lent slots is missing']
    listed = [l for l in map_text.split(LENT_BEGIN, 1)[1].split(LENT_END, 1)[0].splitlines() if l.startswith('|')]
    if listed != lines:
        missing = [l for l in lines if l not in listed]
        return [f'{map_path}: the table of lent slots differs from the code '
                f'(tools/layers/check_layers.py --lent prints it)' + (f'; missing: {missing[0]}' if missing else '')]
    return []


def library_rows(map_text):
    """{library: set of files} of the map's libraries table."""
    if LIBRARIES_HEADING not in map_text:
        return {}
    section = map_text.split(LIBRARIES_HEADING, 1)[1].split('\n## ', 1)[0]
    rows = {}
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) < 2 or cells[0] in ('Library', '---') or not line.startswith('|'):
            continue
        files, folder = set(), ''
        for token in re.findall(r'`([^`]+)`', cells[1]):
            if '/' in token:
                folder, _, base = token.rpartition('/')
                files.add(token)
            else:
                files.add(f'{folder}/{token}' if folder else token)
        for library in re.split(r',\s*', cells[0]):
            rows.setdefault(library, set()).update(files)
    return rows


def library_breaks(root, sources, map_text, map_path):
    """Library headers included from files the map does not name, and names of files that include none."""
    rows = library_rows(map_text)
    if not rows:
        return [f'{map_path}: the table of the chosen libraries is missing']
    breaks, including = [], {}
    for path in sources:
        for number, line in enumerate(_read(root, path).splitlines(), 1):
            m = SYSTEM_INCLUDE.match(line)
            if not m:
                continue
            for library, pattern in LIBRARY_INCLUDES.items():
                if pattern.match(m.group(1)):
                    including.setdefault(library, set()).add(path)
                    if path not in rows.get(library, set()):
                        breaks.append(f'{path}:{number}: includes <{m.group(1)}> of {library}, '
                                      f'which {map_path} does not name for this file')
    for library, files in sorted(rows.items()):
        for path in sorted(files - including.get(library, set())):
            breaks.append(f'{map_path}: names {path} for {library}, which it does not include')
    return breaks
