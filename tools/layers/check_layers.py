#!/usr/bin/env python3
"""The layer check: fails on an include or a link that goes up or sideways.

The order of the library folders is the list KOB_LIBRARY_DIRS of the top
CMakeLists.txt (bottom first); ${KOB_MODULE_DIRS} in it stands for the module
folders of books/, books/common first. Rules:
  - a source of a listed folder includes only headers of its own folder and
    of the folders before it in the list;
  - a module of books/ includes another module only through that module's
    public headers: books/<module>/<module>_module.h and the headers its
    kob_module(... PUBLIC_HEADERS ...) names (and then links it); every
    other header of a module is its own;
  - a library links only the libraries of its own folder and of the folders
    before it (and, for a module, the modules whose public header it uses);
  - tests of platform/ and vorlan/ never include books/ or app/, tests of
    books/ never include app/;
  - calls by name between the modules follow the rules of by_name.py: a
    module's names are the constants of its <module>_names.h (public, like
    <module>_module.h), every name called is registered or to come, and no
    call by name closes a cycle between modules;
  - the map (docs/ARCHITECTURE.md) lists the calls by name, the lent slots
    and the files that include each chosen library as the code has them
    (map_tables.py);
  - only books/journal writes the journal: no other module adds, replaces,
    updates or erases rows of "mov" in a data::Document (it posts through
    the journal's gateway, books/journal/journal_gateway.h);
  - the modules that read files from outside the program (received
    invoices, receipts, signed files, orders, importers' files, archives,
    statements, service answers) read them through the bounded reader
    (platform/files/bounded_read.h): a call of readAll in them is refused.
Usage: check_layers.py [--edges | --lent] [source root]. Prints one line per
break, exit 1 if any; with --edges, prints the calls by name between the
modules instead, one line per pair: "books/a -> books/b: NAME, NAME"; with
--lent, the map's table of lent slots as the code has it.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import by_name  # noqa: E402
import map_tables  # noqa: E402

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LIBRARY_CALL = re.compile(r'\b(kob_library|kob_module)\s*\(\s*(\w+)([^)]*)\)', re.S)
KEYWORDS = ('DEPS', 'PUBLIC_HEADERS')
ADD_LIBRARY = re.compile(r'\badd_library\s*\(\s*(\w+)\s')
JOURNAL_WRITE = re.compile(r'(\.\s*(append|replace|update|erase)\s*\(|\baddRemoval\s*\([^,()]*,)\s*"mov"')
JOURNAL_MODULE = 'books/journal'
WHOLE_READ = re.compile(r'\breadAll\s*\(')
OUTSIDE_READERS = ('books/archives', 'books/bank', 'books/einvoice', 'books/exchange', 'books/fatturapa',
                   'books/felimport', 'books/importers', 'books/intermediary', 'books/invoices')
BOUNDED_READER = 'platform/files/bounded_read.h'
LINK_CALL = re.compile(r'\btarget_link_libraries\s*\(\s*(\w+)\s+([^)]*)\)', re.S)


def library_dirs(root):
    """The listed folders, bottom first."""
    with open(os.path.join(root, 'CMakeLists.txt'), encoding='utf-8') as f:
        text = f.read()
    m = re.search(r'set\(KOB_LIBRARY_DIRS\s+([^)]*)\)', text)
    if not m:
        raise SystemExit('CMakeLists.txt: KOB_LIBRARY_DIRS not found')
    modules = ['books/common'] + sorted(
        'books/' + d for d in os.listdir(os.path.join(root, 'books'))
        if d != 'common' and os.path.isfile(os.path.join(root, 'books', d, 'CMakeLists.txt'))
    ) if os.path.isdir(os.path.join(root, 'books')) else []
    dirs = []
    for word in m.group(1).split():
        dirs.extend(modules if word == '${KOB_MODULE_DIRS}' else [word])
    return [d for d in dirs if os.path.isdir(os.path.join(root, d))]


def owner(path, dirs):
    """The listed folder a path belongs to (the longest listed prefix)."""
    best = None
    for d in dirs:
        if path == d or path.startswith(d + '/'):
            if best is None or len(d) > len(best):
                best = d
    return best


def is_module(folder):
    return folder.startswith('books/') and folder != 'books/common'


def arguments(words):
    """The words of a kob_library/kob_module call, by keyword."""
    out = {k: [] for k in KEYWORDS}
    key = None
    for w in words.split():
        if w in KEYWORDS:
            key = w
        elif key:
            out[key].append(w)
    return out


def module_headers(root, folder):
    """The headers of a module other modules may include."""
    name = folder.split('/')[-1]
    headers = {f'{folder}/{name}_module.h'}
    lists = os.path.join(root, folder, 'CMakeLists.txt')
    if os.path.isfile(lists):
        with open(lists, encoding='utf-8') as f:
            text = re.sub(r'#[^\n]*', '', f.read())
        for kind, _, words in LIBRARY_CALL.findall(text):
            if kind == 'kob_module':
                headers.update(f'{folder}/{h}' for h in arguments(words)['PUBLIC_HEADERS'])
    return headers


def names_header(folder):
    """The header of a module's names, public to every module."""
    return f'{folder}/{folder.split("/")[-1]}_names.h'


def public_headers_text(headers):
    return ', '.join(sorted(headers))


def sources(root, top):
    for base, subdirs, files in os.walk(os.path.join(root, top)):
        subdirs[:] = sorted(d for d in subdirs if d != 'build' and not d.startswith('.'))
        for f in sorted(files):
            if f.endswith(('.cpp', '.h', '.cc', '.hpp')):
                yield os.path.relpath(os.path.join(base, f), root)


def includes(root, path):
    with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def check_include(src_folder, target, target_folder, rank, public):
    """Why including `target` from `src_folder` breaks the order, or None."""
    if target_folder is None:
        return 'outside the library folders'
    if target_folder == src_folder:
        return None
    if is_module(src_folder) and is_module(target_folder):
        if target in public[target_folder] or target == names_header(target_folder):
            return None
        return f'sideways into module {target_folder} (public: {public_headers_text(public[target_folder])})'
    if rank[target_folder] > rank[src_folder]:
        return f'up into {target_folder}'
    return None


def libraries(root, dirs):
    """{library: folder} and {library: libraries it links}."""
    folder_of = {}
    deps_of = {}
    for d in dirs:
        lists = os.path.join(root, d, 'CMakeLists.txt')
        if not os.path.isfile(lists):
            continue
        with open(lists, encoding='utf-8') as f:
            text = re.sub(r'#[^\n]*', '', f.read())
        for _, name, words in LIBRARY_CALL.findall(text):
            folder_of[name] = d
            deps_of.setdefault(name, []).extend(arguments(words)['DEPS'])
        for name in ADD_LIBRARY.findall(text):
            folder_of.setdefault(name, d)
        for name, deps in LINK_CALL.findall(text):
            if name in folder_of and folder_of[name] == d:
                deps_of.setdefault(name, []).extend(deps.split())
    return folder_of, deps_of


def module_includes(root, dirs, names_too=True):
    """{module: other modules whose headers it includes}."""
    used_headers = {}
    for d in dirs:
        if not is_module(d):
            continue
        for path in sources(root, d):
            if owner(path, dirs) != d:
                continue
            for _, target in includes(root, path):
                t = owner(target, dirs)
                if t and is_module(t) and t != d and (names_too or target != names_header(t)):
                    used_headers.setdefault(d, set()).add(t)
    return used_headers


def library_breaks(root, dirs, rank):
    breaks = []
    folder_of, deps_of = libraries(root, dirs)
    used_headers = module_includes(root, dirs, names_too=False)
    for name, deps in sorted(deps_of.items()):
        src = folder_of[name]
        for dep in deps:
            target = folder_of.get(dep)
            if target is None or target == src:
                continue
            if is_module(src) and is_module(target):
                if target not in used_headers.get(src, set()):
                    breaks.append(f'{src}/CMakeLists.txt: {name} links {dep}: sideways into module {target}')
            elif rank[target] > rank[src]:
                breaks.append(f'{src}/CMakeLists.txt: {name} links {dep}: up into {target}')
    return breaks


def test_breaks(root):
    breaks = []
    forbidden = {'tests/platform': ('books/', 'app/'), 'tests/vorlan': ('books/', 'app/'), 'tests/books': ('app/',)}
    for top, tops in forbidden.items():
        if not os.path.isdir(os.path.join(root, top)):
            continue
        for path in sources(root, top):
            for number, target in includes(root, path):
                if target.startswith(tops):
                    breaks.append(f'{path}:{number}: includes "{target}": a test of a lower layer')
    return breaks


def journal_write_breaks(root, dirs):
    """Writes of the journal's rows outside the journal module."""
    out = []
    for path in sources(root, 'books'):
        src = owner(path, dirs)
        if src is None or src == JOURNAL_MODULE or not is_module(src):
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                if JOURNAL_WRITE.search(line):
                    out.append(f'{path}:{number}: writes rows of "mov" itself: post them through '
                               f'{JOURNAL_MODULE}/journal_gateway.h')
    return out


def whole_read_breaks(root, dirs):
    """Whole-file reads in the modules that read files from outside."""
    out = []
    for path in sources(root, 'books'):
        if owner(path, dirs) not in OUTSIDE_READERS:
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                if WHOLE_READ.search(line.split('//', 1)[0]):
                    out.append(f'{path}:{number}: reads a file whole: a module that reads files from outside '
                               f'reads them through {BOUNDED_READER} (readBounded)')
    return out


def module_depends(root, dirs):
    """{module: modules it links or includes}, names headers left out."""
    folder_of, deps_of = libraries(root, dirs)
    out = {m: set(t) for m, t in module_includes(root, dirs, names_too=False).items()}
    for name, deps in deps_of.items():
        src = folder_of[name]
        for dep in deps:
            target = folder_of.get(dep)
            if target and target != src and is_module(src) and is_module(target):
                out.setdefault(src, set()).add(target)
    return out


def scan_names(root, dirs):
    """The name constants and what the sources register and call by name."""
    names = by_name.Names(root, [d for d in dirs if is_module(d)], [d for d in dirs if d.startswith(by_name.FRAMEWORK)])
    scan = by_name.Scan()
    for top in sorted({d.split('/')[0] for d in dirs}):
        for path in sources(root, top):
            src = owner(path, dirs)
            if src is not None:
                with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
                    scan.file(path, src, f.read(), names)
    return names, scan


MAP = 'docs/ARCHITECTURE.md'
MAP_BEGIN, MAP_END = '<!-- calls by name: begin -->', '<!-- calls by name: end -->'


def edge_lines(scan):
    return [f'{a} -> {b}: {", ".join(called)}' for (a, b), called in by_name.edges(scan, is_module).items()]


def map_breaks(root, scan):
    """The map's list of calls by name against the code, when there is a map."""
    path = os.path.join(root, MAP)
    if not os.path.isfile(path):
        return []
    with open(path, encoding='utf-8') as f:
        text = f.read()
    if MAP_BEGIN not in text or MAP_END not in text:
        return [f'{MAP}: the list of calls by name between modules is missing']
    listed = [l for l in text.split(MAP_BEGIN, 1)[1].split(MAP_END, 1)[0].splitlines() if '->' in l]
    if listed != edge_lines(scan):
        return [f'{MAP}: the list of calls by name between modules differs from the code '
                f'(tools/layers/check_layers.py --edges prints it)']
    return []


def library_sources(root, dirs):
    """The sources of the listed folders."""
    return [p for top in sorted({d.split('/')[0] for d in dirs}) for p in sources(root, top)
            if owner(p, dirs) is not None]


def table_breaks(root, dirs, names):
    """The map's tables of lent slots and libraries against the code, when there is a map."""
    path = os.path.join(root, MAP)
    if not os.path.isfile(path):
        return []
    with open(path, encoding='utf-8') as f:
        text = f.read()
    files = library_sources(root, dirs)
    lines = map_tables.lent_lines(root, files, lambda p: owner(p, dirs), names)
    return map_tables.lent_breaks(text, lines, MAP) + map_tables.library_breaks(root, files, text, MAP)


def main():
    args = sys.argv[1:]
    show_edges, show_lent = '--edges' in args, '--lent' in args
    args = [a for a in args if a not in ('--edges', '--lent')]
    root = os.path.abspath(args[0] if args else os.path.join(os.path.dirname(__file__), '..', '..'))
    dirs = library_dirs(root)
    names, scan = scan_names(root, dirs)
    if show_edges:
        for line in edge_lines(scan):
            print(line)
        return 0
    if show_lent:
        for line in map_tables.lent_lines(root, library_sources(root, dirs), lambda p: owner(p, dirs), names):
            print(line)
        return 0
    rank = {d: i for i, d in enumerate(dirs)}
    public = {d: module_headers(root, d) for d in dirs if is_module(d)}
    breaks = []
    for top in sorted({d.split('/')[0] for d in dirs}):
        for path in sources(root, top):
            src = owner(path, dirs)
            if src is None:
                continue
            for number, target in includes(root, path):
                if '/' not in target:
                    continue  # a header of the same folder
                why = check_include(src, target, owner(target, dirs), rank, public)
                if why:
                    breaks.append(f'{path}:{number}: includes "{target}": {why}')
    breaks += library_breaks(root, dirs, rank)
    breaks += test_breaks(root)
    breaks += journal_write_breaks(root, dirs)
    breaks += whole_read_breaks(root, dirs)
    breaks += by_name.breaks(scan, names, module_depends(root, dirs), is_module)
    breaks += map_breaks(root, scan)
    breaks += table_breaks(root, dirs, names)
    for b in breaks:
        print(b)
    if breaks:
        print(f'{len(breaks)} layer break(s); the order is KOB_LIBRARY_DIRS of CMakeLists.txt', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
