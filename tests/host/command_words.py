"""The words of orvane-widgets' command line as the program itself tells them: its commands and
each command's options from `--help`, the widget kinds and their families from `list`.

The manual page and shell completion tests hold what they check against these, so that a
command, option or widget added to the program and forgotten there fails them."""

import json
import os
import re
import subprocess
import sys
from dataclasses import dataclass, field

# An option line of the help: two spaces, the names (`-o,--output`), then the value's name
# (`FILE`, `E:{placeholder,snapshot,timeline}`) after one space, if the option takes a value.
OPTION_LINE = re.compile(r"^  (-\S+)(?: (\S+))?")
COMMAND_LINE = re.compile(r"^  ([a-z]+)\s")


@dataclass
class Option:
    names: list  # every name: ["-o", "--output"]
    value: str | None  # the value's name as the help gives it (FILE, DIR, ...), None for a flag
    choices: list = field(default_factory=list)  # the values allowed, where the help lists them
    is_global: bool = False

    @property
    def value_kind(self):
        """DIR, FILE, PROGRAM, ... : what the help calls the value, without what it allows."""
        return self.value.split(":")[0] if self.value else None


@dataclass
class Command:
    name: str
    options: list
    takes_kind: bool

    def option(self, name):
        return next(o for o in self.options if name in o.names)

    def names(self, own_only=False):
        return {n for o in self.options if not (own_only and o.is_global) for n in o.names}


def run(program, *words):
    env = dict(os.environ, LC_ALL="C", LANGUAGE="")
    done = subprocess.run([program, *words], capture_output=True, text=True, env=env, check=True)
    return done.stdout


def options_of(help_text):
    """The options a help lists, each marked global when it stands under the global heading."""
    options, in_globals = [], False
    for line in help_text.splitlines():
        if line and not line.startswith(" "):
            in_globals = line.startswith("Global options")
        match = OPTION_LINE.match(line)
        if not match:
            continue
        names, value = match.group(1).split(","), match.group(2)
        choices = re.search(r"\{([^}]*)\}", value or "")
        options.append(Option(names, value, choices.group(1).split(",") if choices else [],
                              in_globals))
    return options


def section(help_text, heading):
    lines = help_text.splitlines()
    start = lines.index(heading) + 1
    end = next((i for i in range(start, len(lines)) if lines[i] and not lines[i][0].isspace()),
               len(lines))
    return lines[start:end]


class CommandLine:
    def __init__(self, program):
        self.program = program
        top = run(program, "--help")
        self.helps = [top]  # every help text, the program's first
        self.options = options_of(top)
        self.commands = []
        for line in section(top, "Subcommands:"):
            match = COMMAND_LINE.match(line)
            if match:
                name = match.group(1)
                text = run(program, name, "--help")
                self.helps.append(text)
                takes_kind = any(l.strip().startswith("KIND ") for l in section(text, "Positionals:")) \
                    if "Positionals:" in text.splitlines() else False
                self.commands.append(Command(name, options_of(text), takes_kind))
        bundle = json.loads(run(program, "list"))
        self.families = {w["kind"]: w["supportedFamilies"] for w in bundle}
        self.kinds = list(self.families)

    def command(self, name):
        return next(c for c in self.commands if c.name == name)

    def names(self):
        return {n for o in self.options for n in o.names}

    def global_options(self):
        return [o for o in self.options if o.is_global]


def report(test, problems):
    """Prints each problem on standard error under the test's name; the exit status for them."""
    for problem in problems:
        print(f"{test}: {problem}", file=sys.stderr)
    return 1 if problems else 0
