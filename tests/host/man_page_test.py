#!/usr/bin/env python3
"""The manual page describes the program's command line as the program's own help gives it:
each command has its subsection under COMMANDS, with an item for each of its options and an
example that runs it; the global options have theirs under GLOBAL OPTIONS; every environment
variable a help names is under ENVIRONMENT. Nothing is described that the program lacks. The
examples read no store but the sample store the package installs, so that each runs as written
for whoever installed it; and the help says what a value may be in words, not as a formula.

Usage: man_page_test.py PROGRAM PAGE (PAGE: the built page, in roff)
       man_page_test.py --examples PAGE: prints the examples' commands, one a line"""

import re
import sys

from command_words import CommandLine, report

# Where the package installs the sample store.
SAMPLE_STORE = "/usr/share/doc/orvane-widgets/examples/store"
# An option line of a help whose value has a description: `  --scale S:FLOAT in [0.25 - 8]`.
VALUE_DESCRIPTION = re.compile(r"^  -\S+ [^\s:]+:(.*?)(?:\s{2,}|$)")
OPTION_NAME = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")
VARIABLE = re.compile(r"\$\{?([A-Z][A-Z0-9_]*)")


def plain(roff):
    """The text of a roff line, without fonts and escapes."""
    text = re.sub(r"\\f[BIRP]", "", roff)
    return text.replace("\\&", "").replace("\\e", "\\").replace("\\\\", "\\")


def parts(page):
    """The page's sections and subsections: {"GLOBAL OPTIONS": [lines], "COMMANDS/list": ...}."""
    found, name, section = {}, None, None
    for line in page.splitlines():
        heading = re.match(r'^\.S([HS]) "?([^"]*)"?$', line)
        if heading:
            if heading.group(1) == "H":
                section = name = heading.group(2)
            else:
                name = f"{section}/{heading.group(2)}"
            found[name] = []
        elif name:
            found[name].append(line)
    return found


def items(lines):
    """The terms of the definitions in lines: the line before each indented description."""
    return [plain(lines[i]) for i in range(len(lines) - 1)
            if lines[i + 1].startswith(".RS") and not lines[i].startswith(".")]


def examples(lines):
    """The lines of the literal blocks in lines."""
    found, inside = [], False
    for line in lines:
        if line == ".nf":
            inside = True
        elif line == ".fi":
            inside = False
        elif inside and not line.startswith("."):
            found.append(plain(line))
    return found


def commands(lines):
    """The commands of example lines, a line ending in a backslash joined to the next."""
    found, pending = [], ""
    for line in lines:
        if line.endswith("\\"):
            pending += line[:-1]
        else:
            found.append(" ".join((pending + line).split()))
            pending = ""
    return found


def command_run_by(example, valued_globals):
    """The command an example line runs: the first word after the program's name that is
    neither an option nor the value of a global option."""
    words = example.split()
    if "orvane-widgets" not in words:
        return None
    rest = words[words.index("orvane-widgets") + 1:]
    while rest:
        word = rest.pop(0)
        if word in valued_globals:
            rest = rest[1:]
        elif not word.startswith("-"):
            return word
    return None


def main(program, page_file):
    line = CommandLine(program)
    page = parts(open(page_file, encoding="utf-8").read())
    problems = []

    def check_items(where, options, allowed):
        terms = items(page.get(where, []))
        described = {n for t in terms for n in OPTION_NAME.findall(t)}
        for option in options:
            for name in option.names:
                if name not in described:
                    problems.append(f"{where}: no item for {name}")
        for name in sorted(described - allowed):
            problems.append(f"{where}: an item for {name}, which the help does not list there")

    global_names = {n for o in line.options for n in o.names}
    check_items("GLOBAL OPTIONS", line.options, global_names)

    valued_globals = {n for o in line.global_options() if o.value for n in o.names}
    documented = {name.split("/", 1)[1] for name in page if name.startswith("COMMANDS/")}
    for extra in sorted(documented - {c.name for c in line.commands}):
        problems.append(f"COMMANDS: a subsection for {extra}, which is no command")
    for command in line.commands:
        where = f"COMMANDS/{command.name}"
        if where not in page:
            problems.append(f"COMMANDS: no subsection for {command.name}")
            continue
        # A command's global options are described once, under GLOBAL OPTIONS.
        for option in command.options:
            if option.is_global and not set(option.names) <= global_names:
                problems.append(f"{command.name}: {option.names} is among its global options "
                                "but not among the program's")
        own = [o for o in command.options if not o.is_global and "--help" not in o.names]
        check_items(where, own, command.names(own_only=True) - {"-h", "--help"})
        runs = [command_run_by(e, valued_globals) for e in examples(page[where])]
        if command.name not in runs:
            problems.append(f"{where}: no example runs {command.name}")

    for example in commands(e for lines in page.values() for e in examples(lines)):
        words = example.split()
        for at, word in enumerate(words[:-1]):
            if word == "--store" and words[at + 1] != SAMPLE_STORE:
                problems.append(f"EXAMPLES: {example!r} reads the store {words[at + 1]}, "
                                f"which a package does not install (the sample is {SAMPLE_STORE})")

    for text in line.helps:
        for help_line in text.splitlines():
            described = VALUE_DESCRIPTION.match(help_line)
            if described and re.search(r"[<>=]", described.group(1)):
                problems.append(f"help: {help_line.strip()!r} gives its value as a formula")

    environment = {n for t in items(page.get("ENVIRONMENT", []))
                   for n in re.findall(r"[A-Z_]+", t)}
    named = {v for text in line.helps for v in VARIABLE.findall(text)}
    for variable in sorted(named - environment):
        problems.append(f"ENVIRONMENT: no item for ${variable}, which the help names")

    return report("man_page_test", problems)


def print_examples(page_file):
    page = parts(open(page_file, encoding="utf-8").read())
    for example in commands(e for lines in page.values() for e in examples(lines)):
        print(example)
    return 0


if __name__ == "__main__":
    if sys.argv[1:2] == ["--examples"]:
        sys.exit(print_examples(*sys.argv[2:]))
    sys.exit(main(*sys.argv[1:]))
