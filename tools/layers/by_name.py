"""Calls by name between the modules, for the layer check.

A module offers the names other modules may call in books/<module>/<module>_names.h,
one constant each (`inline constexpr std::string_view kName = "NAME";` in
namespace kob::<module>::names); the names of modules not built yet are the
constants of books/common/names_to_come.h (namespace kob::common::to_come).
This part of the check reads:
  - the names registered: FunctionRegistry::add with a text or one of those
    constants (and the {"NAME", fn} tables a registry is filled from);
  - the names called: a text given to callIfRegistered,
    callLogicalIfRegistered or the registry's contains/find, and every use
    of a name constant outside a registration.
The framework (vorlan/, platform/) offers the names the modules call the same
way, in <folder>/<last part>_names.h (vorlan/forms/forms_names.h: namespace
kob::forms::names).
It reports a name called that is neither registered nor to come, a name of a
module or of the framework called by a bare text from a module elsewhere, a constant whose name is not
registered by its module, a name to come that is registered now, and every
call by name from module A to module B while B depends on A (links it,
includes it or calls it by name, directly or through other modules).
"""
import os
import re

NAMES_TO_COME = 'books/common/names_to_come.h'
FRAMEWORK = ('vorlan/', 'platform/')
CONSTANT = re.compile(r'inline\s+constexpr\s+std::string_view\s+(k\w+)\s*=\s*"([^"]+)"\s*;')
# A use of a name constant: [module::]names::kX or [common::]to_come::kX.
CONSTANT_USE = re.compile(r'(?<![\w:])(?:(?:kob::)?(\w+)::)?(names|to_come)::(k\w+)')
REGISTRY_VAR = re.compile(r'(?:FunctionRegistry|auto)\s*&\s*(\w+)\s*(?:=\s*[\w.>-]*functions\(\)|[,)])')
ADD = re.compile(r'(?:(\w+)|functions\(\))\s*\.\s*add\(\s*("[^"]*"|[\w:.]+)')
TABLE_ENTRY = re.compile(r'\{\s*"([A-Za-z_]\w*)"\s*,\s*[A-Za-z_]\w*\s*\}')
LITERAL_CALL = re.compile(
    r'(?:\bcall(?:Logical)?IfRegistered\(\s*\w+\s*,|(?:(\w+)|functions\(\))\s*\.\s*(?:contains|find)\()\s*"([^"]*)"')
COMMENT = re.compile(r'("(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)+\')|//[^\n]*|/\*.*?\*/', re.S)
TEXT = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CALL_IN_TEXT = re.compile(r'([A-Za-z_]\w*)\s*\(')


def _strip_comments(text):
    """The text with its comments blanked, lines kept."""
    return COMMENT.sub(lambda m: m.group(1) or re.sub(r'[^\n]', ' ', m.group(0)), text)


def _line(text, at):
    return text.count('\n', 0, at) + 1


class Names:
    """The name constants of the modules and the names to come."""

    def __init__(self, root, modules, framework=()):
        self.of_module = {}  # folder -> {constant: NAME}
        self.header_lines = {}  # (folder, NAME) -> line
        self.framework = {}  # last part of a framework folder -> folder
        for folder in framework:
            self.framework.setdefault(folder.split('/')[-1], folder)
        for folder in list(modules) + ['books/common'] + list(framework):
            name = folder.split('/')[-1]
            header = NAMES_TO_COME if folder == 'books/common' else f'{folder}/{name}_names.h'
            path = os.path.join(root, header)
            consts = {}
            if os.path.isfile(path):
                with open(path, encoding='utf-8') as f:
                    text = _strip_comments(f.read())
                for m in CONSTANT.finditer(text):
                    consts[m.group(1)] = m.group(2).upper()
                    self.header_lines[(folder, m.group(2).upper())] = (header, _line(text, m.start()))
            self.of_module[folder] = consts

    def resolve(self, qualifier, kind, constant, here):
        """(folder, NAME) of a constant used in folder `here`, or None."""
        if kind == 'to_come':
            folder = 'books/common'
        elif qualifier and f'books/{qualifier}' in self.of_module:
            folder = f'books/{qualifier}'
        elif qualifier and qualifier in self.framework:
            folder = self.framework[qualifier]
        else:
            folder = here
        name = self.of_module.get(folder, {}).get(constant)
        return (folder, name) if name else None


class Scan:
    """What the sources register and call by name."""

    def __init__(self):
        self.registered = {}  # NAME -> set of folders
        self.calls = []  # (path, line, folder, NAME, target folder of the constant or None)
        self.texts = []  # (path, line, folder, NAME): NAME( inside a text, an expression

    def file(self, path, folder, text, names):
        text = _strip_comments(text)
        registries = set(REGISTRY_VAR.findall(text))
        added = set()
        for m in ADD.finditer(text):
            if m.group(1) and m.group(1) not in registries:
                continue
            arg = m.group(2)
            if arg.startswith('"'):
                self.registered.setdefault(arg.strip('"').upper(), set()).add(folder)
            else:
                u = CONSTANT_USE.fullmatch(arg)
                r = names.resolve(u.group(1), u.group(2), u.group(3), folder) if u else None
                if r:
                    self.registered.setdefault(r[1], set()).add(folder)
                    added.add(m.start(2))
                elif arg.endswith('.name'):  # a table: for (const auto& e : kFunctions) f.add(e.name, e.fn)
                    for t in TABLE_ENTRY.findall(text):
                        self.registered.setdefault(t.upper(), set()).add(folder)
        for m in LITERAL_CALL.finditer(text):
            if m.group(1) and m.group(1) not in registries:
                continue
            self.calls.append((path, _line(text, m.start()), folder, m.group(2).upper(), None))
        for m in TEXT.finditer(re.sub(r"'(?:[^'\\\n]|\\.)+'", "' '", text)):
            for call in CALL_IN_TEXT.finditer(m.group(1)):
                self.texts.append((path, _line(text, m.start()), folder, call.group(1).upper()))
        for m in CONSTANT_USE.finditer(text):
            if m.start() in added:
                continue
            r = names.resolve(m.group(1), m.group(2), m.group(3), folder)
            if r:
                self.calls.append((path, _line(text, m.start()), folder, r[1], r[0]))


def _reaches(graph, start, goal):
    seen, todo = {start}, [start]
    while todo:
        for n in graph.get(todo.pop(), ()):
            if n == goal:
                return True
            if n not in seen:
                seen.add(n)
                todo.append(n)
    return False


def edges(scan, is_module):
    """Calls by name between two modules: {(from, to): sorted names}."""
    out = {}
    for _, _, src, name, target in scan.calls:
        owners = {target} if target else scan.registered.get(name, set())
        for owner in owners:
            if owner != src and is_module(src) and is_module(owner):
                out.setdefault((src, owner), set()).add(name)
    return {k: sorted(v) for k, v in sorted(out.items())}


def breaks(scan, names, depends, is_module):
    """The reports of this part of the check, one line each."""
    out = []
    to_come = set(names.of_module.get('books/common', {}).values())
    for path, line, src, name, target in scan.calls:
        owners = scan.registered.get(name, set())
        if target == 'books/common':
            continue
        if not owners and name not in to_come:
            out.append(f'{path}:{line}: calls {name} by name: neither registered nor on the list of names to come '
                       f'({NAMES_TO_COME})')
            continue
        for owner in sorted(owners):
            if target is None and owner != src and is_module(owner) and src not in owners:
                out.append(f'{path}:{line}: calls {name} of {owner} by a bare text: '
                           f'use its constant of {owner}/{owner.split("/")[-1]}_names.h')
            elif target is None and is_module(src) and owner.startswith(FRAMEWORK) and src not in owners:
                out.append(f'{path}:{line}: calls {name} of {owner} by a bare text: '
                           f'use the framework\'s constant of {owner}/{owner.split("/")[-1]}_names.h')
    for path, line, src, name in scan.texts:
        owners = scan.registered.get(name, set())
        if is_module(src) and src not in owners:
            for owner in sorted(o for o in owners if is_module(o)):
                out.append(f'{path}:{line}: calls {name} of {owner} inside an expression text: '
                           f'call it with its constant of {owner}/{owner.split("/")[-1]}_names.h')
    for folder, consts in sorted(names.of_module.items()):
        for name in sorted(set(consts.values())):
            header, line = names.header_lines[(folder, name)]
            owners = scan.registered.get(name, set())
            if folder == 'books/common' and owners:
                out.append(f'{header}:{line}: {name} is registered by {", ".join(sorted(owners))}: '
                           f'move it to that module\'s names')
            elif folder != 'books/common' and folder not in owners:
                out.append(f'{header}:{line}: {name} is not registered by {folder}')
    graph = {}
    for a, bs in depends.items():
        graph.setdefault(a, set()).update(bs)
    by_name = edges(scan, is_module)
    for a, b in by_name:
        graph.setdefault(a, set()).add(b)
    for (a, b), called in by_name.items():
        if _reaches(graph, b, a):
            where = sorted({f'{p}:{n}' for p, n, s, name, _ in scan.calls if s == a and name in called})
            out.append(f'{a} calls {", ".join(called)} of {b} by name while {b} depends on {a} '
                       f'(a cycle): {", ".join(where)}')
    return out
