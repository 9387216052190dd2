#!/usr/bin/env python3
"""The bash, fish and zsh completions offer what the program's own help and `list` say a place
on the command line takes: the commands, each command's options (its own and the global ones),
the widget kinds, the families of the kind typed, the values an option lists, folders or files
where an option takes one, programs for the opener, and nothing where a free value is asked.

bash's function is called with COMP_WORDS and COMP_CWORD set, as bash calls it; fish answers
`complete -C`; zsh completes in its line editor (zsh_candidates.zsh). Every line is asked of
every shell, in a folder that holds one folder and one file.

Usage: completion_test.py PROGRAM COMPLETIONS_FOLDER"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from command_words import CommandLine, report

HERE = Path(__file__).resolve().parent
BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"
FOLDER, FILE, OPENER = "afolder", "afile.json", "orvane-test-opener"


class Case:
    """A line typed up to the cursor (its last word the one completed) and what must be
    offered: exactly `offered`; or, where the shell's own lists are long (programs), at least
    `includes`; or, where shells differ in what they offer (zsh offers the options where no
    other word may follow), none of `excludes`."""

    def __init__(self, words, offered=None, includes=None, excludes=None, why=""):
        self.words, self.offered, self.why = words, offered, why
        self.includes, self.excludes = includes, excludes

    def judge(self, candidates):
        got = {c.rstrip("/") for c in candidates}
        if self.offered is not None and got != set(self.offered):
            missing, extra = set(self.offered) - got, got - set(self.offered)
            return f"missing {sorted(missing)}, extra {sorted(extra)}"
        if self.includes is not None and not set(self.includes) <= got:
            return f"missing {sorted(set(self.includes) - got)}"
        if self.excludes is not None and got & set(self.excludes):
            return f"offered {sorted(got & set(self.excludes))}"
        return None


def value_case(line, before, option):
    """What the value of an option is completed with, after the words before."""
    name, why = option.names[-1], f"{' '.join(before[1:])} {option.names[-1]} {option.value}"
    if option.choices:
        return Case(before + [name, ""], option.choices, why=why)
    if option.value_kind == "F":
        return Case(before + [name, ""], line.families[line.kinds[0]], why=why)
    if option.value_kind == "PROGRAM":
        return Case(before + [name, OPENER[:10]], includes=[OPENER], why=why)
    values = {"DIR": [FOLDER], "FILE": [FOLDER, FILE]}
    return Case(before + [name, ""], values.get(option.value_kind, []), why=why)


def cases(line):
    p = "orvane-widgets"
    every_family = sorted({f for fs in line.families.values() for f in fs})
    table = [
        Case([p, ""], [c.name for c in line.commands], why="the commands"),
        Case([p, "-"], line.names(), why="the program's options"),
        Case([p, "--store", "list", ""], [c.name for c in line.commands],
             why="a global option's value is no command"),
    ]
    for command in line.commands:
        c = command.name
        table.append(Case([p, c, "-"], command.names(), why=f"the options of {c}"))
        if command.takes_kind:
            table.append(Case([p, c, ""], line.kinds, why=f"{c} takes a kind"))
            table.append(Case([p, "--now", "2026-03-01T09:00:00Z", c, "--family", ""],
                              every_family, why="no kind typed yet: every family"))
        else:
            table.append(Case([p, c, ""], excludes=line.kinds + [FOLDER, FILE],
                              why=f"{c} takes no kind"))
        for option in command.options:
            if not option.value or option.is_global:
                continue
            before = [p, c, *([line.kinds[0]] if command.takes_kind else [])]
            table.append(value_case(line, before, option))
    # The global options' values, before the command and after it.
    with_kind = next(c for c in line.commands if c.takes_kind)
    for option in line.global_options():
        if option.value:
            table.append(value_case(line, [p], option))
            table.append(value_case(line, [p, with_kind.name, line.kinds[0]], option))
    # The families follow the kind typed, wherever the options stand: each kind with one of the
    # commands that take a family, in turn.
    with_family = [c for c in line.commands if c.takes_kind and "--family" in c.names()]
    for i, (kind, families) in enumerate(line.families.items()):
        command = with_family[i % len(with_family)]
        entry = ["--entry", "timeline"] if "--entry" in command.names() else []
        table.append(Case([p, "--store", FOLDER, command.name, *entry, kind, "--verbose",
                           "--family", ""], families, why=f"{command.name} of {kind}"))
    return table


def bash_candidates(folder, table, env):
    script = [f"source {BASH_COMPLETION}", f"source {folder}/orvane-widgets.bash",
              "function=$(complete -p orvane-widgets | sed -n 's/.*-F \\([^ ]*\\) .*/\\1/p')"]
    for case in table:
        words = " ".join(f"'{w}'" for w in case.words)
        script += [
            f"COMP_WORDS=({words}); COMP_CWORD={len(case.words) - 1}",
            'COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}; COMPREPLY=()',
            '"$function" orvane-widgets "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"',
            'printf "%s\\n" "${COMPREPLY[@]}" "<end>"']
    out = subprocess.run(["bash", "--norc", "--noprofile", "-c", "\n".join(script)],
                         capture_output=True, text=True, env=env, check=True).stdout
    return answers(out)


def fish_candidates(folder, table, env):
    script = (f"source {folder}/orvane-widgets.fish\n"
              "for line in $argv; complete -C $line | string replace -r '\\t.*' ''; "
              "echo '<end>'; end")
    lines = [" ".join(c.words) for c in table]
    out = subprocess.run(["fish", "--no-config", "-c", script, *lines],
                         capture_output=True, text=True, env=env, check=True).stdout
    return answers(out)


def zsh_candidates(folder, table, env):
    lines = [" ".join(c.words) for c in table]
    out = subprocess.run(["zsh", "-f", str(HERE / "zsh_candidates.zsh"), folder, *lines],
                         capture_output=True, text=True, env=env, check=True, timeout=300).stdout
    return answers(out)


def answers(out):
    found, current = [], []
    for text in out.splitlines():
        if text == "<end>":
            found.append(current)
            current = []
        elif text:
            current.append(text)
    return found


def main(program, folder):
    line = CommandLine(program)
    table = cases(line)
    folder = str(Path(folder).resolve())
    problems = []
    with tempfile.TemporaryDirectory() as work:
        os.mkdir(Path(work) / FOLDER)
        (Path(work) / FILE).write_text("{}")
        bin_folder = Path(work) / FOLDER / "bin"
        bin_folder.mkdir()
        (bin_folder / OPENER).write_text("#!/bin/sh\n")
        (bin_folder / OPENER).chmod(0o755)
        env = {"HOME": work, "PATH": f"{bin_folder}:/usr/bin:/bin", "LC_ALL": "C.UTF-8",
               "TERM": "dumb"}
        os.chdir(work)
        for shell, ask in [("bash", bash_candidates), ("fish", fish_candidates),
                           ("zsh", zsh_candidates)]:
            if not shutil.which(shell):
                problems.append(f"{shell} is not installed")
                continue
            got = ask(folder, table, env)
            if len(got) != len(table):
                problems.append(f"{shell}: {len(got)} answers to {len(table)} lines")
                continue
            for case, candidates in zip(table, got):
                verdict = case.judge(candidates)
                if verdict:
                    problems.append(f"{shell}: '{' '.join(case.words)}' ({case.why}): {verdict}")
    return report("completion_test", problems)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
