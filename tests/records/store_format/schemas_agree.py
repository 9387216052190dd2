#!/usr/bin/env python3
"""The store format's JSON Schemas (docs/schemas/) held to the widgets' own decoder.

Every case is one file in one record format: the sample store's records and preferences values,
the examples of docs/store-format.md, the files a hostile or broken writer can leave (written by
`record-verdict --hostile`), and a corpus made from valid records by single changes (each key
missing, null, of every other JSON type, renamed in another letter case; bad UUIDs, dates and
enumeration texts; numbers at and past their limits; extra keys; empty and wrong containers ...).
Each file is judged twice: by a JSON
Schema 2020-12 validator on the document the file holds, and by record-verdict, which reads the
file the way the widgets read their store. The verdicts must be equal. The exceptions are the
cases marked with a rule that JSON Schema cannot state: each such rule must be listed in
docs/store-format.md, and on its cases the decoder must give the verdict the document gives.

    schemas_agree.py --tool build/test/tests/record-verdict --source .
"""
import argparse
import copy
import json
import os
import re
import stat
import subprocess
import sys
import tempfile

from importlib.metadata import version

import jsonschema

FORMATS = ["feed-item", "news-digest", "todo-project", "pipeline-list", "agent-session-list",
           "widget-config", "widget-snapshot"]

# Where the sample store keeps each format: folders of record files, and preferences keys.
SAMPLE_FOLDERS = {"AIFeedWidgetSummaries": "feed-item", "AIFeed": "feed-item",
                  "NewsDigest": "news-digest", "ToDo": "todo-project",
                  "WidgetConfigs": "widget-config", "WidgetSnapshots": "widget-snapshot"}
SAMPLE_KEYS = {"favoritePipelines": "pipeline-list", "agentSessionHistory": "agent-session-list"}

# Deep enough for the decoder's nesting limit and a little beyond, not for the hostile files.
sys.setrecursionlimit(5000)

NOT_JSON = object()


class Raw(str):
    """JSON text placed as it is: numbers that Python cannot hold, escapes it would not write."""


class Pairs(list):
    """An object as a list of (key, value), so that a key can occur twice."""


def dump(value):
    if isinstance(value, Raw):
        return str(value)
    if isinstance(value, Pairs):
        return "{" + ",".join(json.dumps(k) + ":" + dump(v) for k, v in value) + "}"
    if isinstance(value, dict):
        return dump(Pairs(value.items()))
    if isinstance(value, list):
        return "[" + ",".join(dump(v) for v in value) + "]"
    return json.dumps(value, ensure_ascii=False)


class Case:
    def __init__(self, fmt, name, text=None, path=None, expected=None, rule=None):
        self.format, self.name, self.path = fmt, name, path
        self.text = text  # bytes to write, or None for a file that exists already
        self.expected = expected  # "valid", "invalid" or None (only agreement is asked)
        self.rule = rule  # a rule the schemas cannot state, or None
        self.schema = self.decoder = None


# --- valid records ----------------------------------------------------------------------------

FEED_FULL = {"id": "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11", "title": "Diffusion models, explained",
             "subtitle": "A visual walkthrough", "isFavorite": True,
             "createdAt": "2026-03-01T08:52:00Z", "productType": "richCard",
             "thumbnailFileName": "paper-diffusion.png", "richCardFallback": "3 papers",
             "contentIcon": "chart.bar.fill", "contentColor": "10b981"}
DIGEST_FULL = {"id": "5F1B3D7E-0A2C-4E4F-8D8B-3C5E7A9DBFCC", "headline": "Morning AI Briefing",
               "summary": "Three developments overnight.", "sourceCount": 5,
               "thumbnailFileName": "digest-cover.png", "keyFindings": ["One", "Two"],
               "createdAt": "2026-03-01T07:30:00+01:00"}
TASK = {"id": "8C4E6A0B-3D5F-4B7C-9A1E-6F8B0D2AECFF", "title": "Review PR #42",
        "priority": "Urgent", "status": "Active"}
PROJECT_FULL = {"items": [TASK, dict(TASK, priority="Low", status="Completed")], "name": "Launch"}
PIPELINE_FULL = {"id": "F3BFD172-AEC0-42E3-8B8F-3A5C7E91F366", "name": "Daily Summarizer",
                 "description": "Summarize AI tasks", "isFavorite": True}
SESSION = {"id": "session-0193", "phase": "running", "goal": "Summarise the papers"}
SECTION_FULL = {"id": "s1", "type": "bulletList", "dataSourceId": "tasks", "label": "Today",
                "maxItems": 3}
SCHEME = {"background": "1C1C1E", "primary": "FFFFFF", "secondary": "8E8E93",
          "accent": "0A84FF", "style": "solid"}
CONFIG_FULL = {"id": "morning-briefing", "name": "Morning", "family": "systemMedium",
               "sections": [SECTION_FULL], "colorScheme": SCHEME, "refreshCadence": 900.5}
DATA_FULL = {"metricValue": "$12.4k", "metricLabel": "this week", "metricDelta": "+8%",
             "listItems": ["a", "b"], "chartValues": [3, 5.5], "progressValue": 0.425,
             "progressLabel": "Sprint", "countdownTarget": 796608000, "countdownLabel": "Days",
             "quoteText": "Simplicity", "quoteAttribution": "Dijkstra",
             "imageURL": "https://example.com/a.png", "imageOverlayText": "Caption"}
SNAPSHOT_FULL = {"configId": "morning-briefing", "sections": {"tasks": DATA_FULL, "empty": {}},
                 "lastRefreshed": 794038500.25}


def minimal(record, required):
    return {k: v for k, v in record.items() if k in required}


# Each format's valid starting points: every field present, and only the required ones.
BASES = {
    "feed-item": {"full": FEED_FULL,
                  "required": minimal(FEED_FULL, {"id", "title", "isFavorite", "createdAt"})},
    "news-digest": {"full": DIGEST_FULL,
                    "required": minimal(DIGEST_FULL, {"id", "headline", "sourceCount",
                                                      "createdAt"})},
    "todo-project": {"full": PROJECT_FULL, "required": {"items": []}},
    "pipeline-list": {"full": [PIPELINE_FULL, minimal(PIPELINE_FULL, {"id", "name"})],
                      "required": []},
    "agent-session-list": {"full": [SESSION, dict(SESSION, phase="completed")], "required": []},
    "widget-config": {"full": CONFIG_FULL,
                      "required": dict(CONFIG_FULL, sections=[
                          minimal(SECTION_FULL, {"id", "type", "dataSourceId"})])},
    "widget-snapshot": {"full": SNAPSHOT_FULL,
                        "required": dict(SNAPSHOT_FULL, sections={})},
}

ENUMS = [["Low", "Medium", "High", "Urgent"], ["Active", "Completed", "Cancelled"]]
UUID_TEXT = re.compile(r"^[0-9A-Fa-f]{8}(-[0-9A-Fa-f]{4}){3}-[0-9A-Fa-f]{12}$")
DATE_TEXT = re.compile(r"^\d{4}-\d\d-\d\dT")

BAD_UUIDS = [
    "3f2b8c1a-9d4e-4f6a-8b2c-1e5d7a9c0b11",  # lower case: valid
    "3F2B8C1A9D4E4F6A8B2C1E5D7A9C0B11", "{3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11}",
    "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B1", "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B111",
    "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B1G", "3F2B8C1A_9D4E-4F6A-8B2C-1E5D7A9C0B11",
    "3F2B8C1A-9D4E4-F6A-8B2C-1E5D7A9C0B11", " 3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B1",
    "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B1\n", "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B11\n",
    "3F2B8C1A-9D4E-4F6A-8B2C-1E5D7A9C0B1١",
    "00000000-0000-0000-0000-000000000000", "", "not a uuid"]
DATES = [
    "2026-03-01T08:15:00Z", "2026-03-01t08:15:00z", "2026-03-01T08:15:00.5Z",
    "2026-03-01T08:15:00.123456789+05:30", "2026-03-01T08:15:00-00:00", "0000-01-01T00:00:00Z",
    "9999-12-31T23:59:59+23:59", "2024-02-29T00:00:00Z", "2000-02-29T00:00:00Z",
    "2100-02-29T00:00:00Z", "2026-02-29T00:00:00Z", "2026-02-30T00:00:00Z",
    "2026-04-31T00:00:00Z", "2026-13-01T00:00:00Z", "2026-00-10T00:00:00Z",
    "2026-01-00T00:00:00Z", "2026-03-01T24:00:00Z", "2026-03-01T23:60:00Z",
    "2026-03-01T23:59:60Z", "2026-03-01T08:15:00+24:00", "2026-03-01T08:15:00+05:60",
    "2026-03-01T08:15:00", "2026-03-01 08:15:00Z", "2026-03-01T08:15Z", "2026-03-01",
    "2026-03-01T08:15:00.Z", "2026-03-01T08:15:00+0530", "2026-03-01T08:15:00+05",
    "2026-03-01T08:15:00Z ", " 2026-03-01T08:15:00Z", "2026-03-01T08:15:00Z\n",
    "26-03-01T08:15:00Z", "2026-3-01T08:15:00Z", "2026-03-01T08:15:00UTC",
    "2026-03-01T08:15:00,5Z", "２０２６-03-01T08:15:00Z", "2026-03-01T0٨:15:00Z", ""]
INTEGERS = [0, -0.0, 1.0, 1.5, 1e2, -1, Raw("-0"), Raw("1E2"), 2**63 - 1, 2**63, -2**63,
            -2**63 - 1, Raw("9223372036854775807.0"), Raw("-9223372036854775808.0"),
            Raw("9.3e18"), Raw("18446744073709551615")]
NUMBERS = [0, -1.5, 5, 1e300, -1e-300, Raw("1E-400"), 2**63, 2**64 - 1, Raw("-0.0")]
TEXTS = ["", "ü ß 新 ملخص 🚀", "nul \u0000 inside",
         Raw('"escapes \\" \\\\ \\/ \\b \\f \\n \\r \\t \\u00e9 \\ud83d\\ude80"')]
# A value of each JSON type, to put where another type belongs.
OTHER_TYPES = [None, 5, 2.5, True, False, "text", [], {}, [None], {"k": None}]


def kind(value):
    if isinstance(value, Raw):
        return "raw"
    if isinstance(value, bool):
        return "bool"
    if isinstance(value, int):
        return "int"
    if isinstance(value, float):
        return "float"
    return type(value).__name__


def walk(value, path=()):
    """(path, value) for every value inside `value`, parents first."""
    if isinstance(value, dict):
        for k, v in value.items():
            yield path + (k,), v
            yield from walk(v, path + (k,))
    elif isinstance(value, list):
        for i, v in enumerate(value):
            yield path + (i,), v
            yield from walk(v, path + (i,))


def parent_of(doc, path):
    for step in path[:-1]:
        doc = doc[step]
    return doc


def changed(doc, path, new):
    out = copy.deepcopy(doc)
    parent_of(out, path)[path[-1]] = new
    return out


def removed(doc, path):
    out = copy.deepcopy(doc)
    parent = parent_of(out, path)
    if isinstance(parent, dict):
        del parent[path[-1]]
    else:
        parent.pop(path[-1])
    return out


def renamed(doc, path, name):
    out = copy.deepcopy(doc)
    parent = parent_of(out, path)
    parent[name] = parent.pop(path[-1])
    return out


def replacements(value):
    """What a value may be changed to, beyond null and the other JSON types."""
    k = kind(value)
    if k == "str":
        if UUID_TEXT.match(value):
            return BAD_UUIDS
        if DATE_TEXT.match(value):
            return DATES
        for texts in ENUMS:
            if value in texts:
                others = texts + [t.lower() for t in texts] + [t.upper() for t in texts]
                return others + [" " + value, value + " ", "Critical", ""]
        return TEXTS + [Raw("5"), Raw("true")]
    if k == "int":
        return INTEGERS
    if k == "float":
        return NUMBERS + INTEGERS
    if k == "list":
        return [[], value + value[:1]] if value else [[], [None]]
    if k == "dict":
        return [{}]
    return []


def generated(fmt):
    cases = []

    def add(base_name, what, doc):
        case = Case(fmt, f"{fmt}/{base_name}: {what}", dump(doc).encode())
        if holds_number_beyond_range(doc):
            case.rule, case.expected = "number-range", "invalid"
        cases.append(case)

    for base_name, base in BASES[fmt].items():
        add(base_name, "as it is", base)
        add(base_name, "with white space around", Raw(" \n\t" + dump(base) + "\r\n "))
        for path, value in walk(base):
            where = "/".join(str(p) for p in path)
            parent = parent_of(base, path)
            if isinstance(parent, dict):
                add(base_name, f"{where} missing", removed(base, path))
                add(base_name, f"{where} renamed {path[-1].upper()}",
                    renamed(base, path, path[-1].upper()))
            else:
                add(base_name, f"{where} left out", removed(base, path))
            for other in OTHER_TYPES + replacements(value):
                add(base_name, f"{where} = {dump(other)}", changed(base, path, other))
            if isinstance(value, dict):
                add(base_name, f"{where} with an unlisted key",
                    changed(base, path, dict(value, unlisted={"any": [1, "x", None]})))
        if isinstance(base, dict):
            add(base_name, "with unlisted keys", dict(base, unlisted=[1, {"a": None}], Id="x"))
        for other in OTHER_TYPES + [Raw("")]:
            add(base_name, f"the whole document {dump(other) or 'empty'}", other)
        add(base_name, "followed by a second document", Raw(dump(base) + " " + dump(base)))
        add(base_name, "with NaN in an unlisted place", insert_raw(base, "NaN"))
    return cases


INTEGER_TEXT = re.compile(r"^-?[0-9]+$")


def holds_number_beyond_range(value):
    """Whether a number anywhere in the value is an integer outside -2^63 ... 2^64-1 or a number
    beyond the range of a double: such a number makes the whole file unreadable."""
    def beyond(number):
        if isinstance(number, bool):
            return False
        if isinstance(number, int):
            return not -2**63 <= number <= 2**64 - 1
        if isinstance(number, Raw):
            text = str(number)
            if INTEGER_TEXT.match(text):
                return beyond(int(text))
            try:
                return float(text) in (float("inf"), float("-inf"))
            except ValueError:
                return False  # not a number: some other raw text
        return False
    if isinstance(value, (dict, Pairs)):
        items = value.items() if isinstance(value, dict) else value
        return any(holds_number_beyond_range(v) for _, v in items)
    if isinstance(value, list):
        return any(holds_number_beyond_range(v) for v in value)
    return beyond(value)


def insert_raw(doc, raw):
    """A document with `raw` as the value of an unlisted key of its first object."""
    if isinstance(doc, list):
        first = list(doc[0].items()) if doc else []
        return [Pairs([("unlisted", Raw(raw))] + first)] + doc[1:]
    return Pairs([("unlisted", Raw(raw))] + list(doc.items()))


def beyond_the_schemas(fmt):
    """Cases of the rules JSON Schema cannot state, with the decoder's verdict on each."""
    base = BASES[fmt]["full"]
    record = base[0] if isinstance(base, list) else base
    cases = []

    def add(rule, what, doc, expected):
        text = dump(doc)
        cases.append(Case(fmt, f"{fmt}: {what}", text.encode("utf-8", "surrogatepass"),
                          expected=expected, rule=rule))

    def in_place(pairs):
        return [pairs] + base[1:] if isinstance(base, list) else pairs

    first = next(iter(record))
    wrong = 5 if not isinstance(record[first], int) else "text"
    items = list(record.items())
    add("duplicate-keys", f"{first} twice, the first valid",
        in_place(Pairs(items[:1] + [(first, wrong)] + items[1:])), "valid")
    add("duplicate-keys", f"{first} twice, the first of the wrong type",
        in_place(Pairs([(first, wrong)] + items)), "invalid")
    if fmt == "widget-snapshot":
        good, bad = {"quoteText": "a"}, {"quoteText": 5}
        for pair, verdict in [((good, good), "valid"), ((good, bad), "valid"),
                              ((bad, good), "invalid")]:
            add("duplicate-keys", f"a data source twice: {dump(pair[0])} then {dump(pair[1])}",
                dict(base, sections=Pairs([("s", pair[0]), ("s", pair[1])])), verdict)
    # The document may nest 1024 levels deep: its own object or array is the first.
    depth_of_record = 2 if isinstance(base, list) else 1
    for levels, verdict in [(1024, "valid"), (1025, "invalid")]:
        arrays = levels - depth_of_record
        add("nesting-depth", f"{levels} levels deep", insert_raw(base, "[" * arrays + "]" * arrays),
            verdict)
    for number, verdict in [("1e400", "invalid"), ("-1e400", "invalid"),
                            ("18446744073709551616", "invalid"),
                            ("-9223372036854775809", "invalid"),
                            ("123456789012345678901234567890", "invalid"),
                            ("18446744073709551615", "valid"), ("1e-400", "valid")]:
        add("number-range", f"{number} in an unlisted place", insert_raw(base, number), verdict)
    for escape in ["\\ud800", "\\udc00", "\\ud800\\u0041", "\\udc00\\ud800"]:
        add("lone-surrogate", f"\"{escape}\" in an unlisted place",
            insert_raw(base, '"' + escape + '"'), "invalid")
    return cases


# --- the sample store and the hostile files ---------------------------------------------------

def sample_cases(source):
    import plistlib
    group = os.path.join(source, "examples", "store", "group.app.orvane")
    cases = []
    for folder, fmt in SAMPLE_FOLDERS.items():
        for name in sorted(os.listdir(os.path.join(group, folder))):
            if name.endswith(".json"):
                cases.append(Case(fmt, f"sample {folder}/{name}",
                                  path=os.path.join(group, folder, name), expected="valid"))
    with open(os.path.join(group, "Library", "Preferences", "group.app.orvane.plist"), "rb") as f:
        suite = plistlib.load(f)
    for key, fmt in SAMPLE_KEYS.items():
        if not isinstance(suite.get(key), bytes):
            sys.exit(f"the sample suite holds no data value under {key}")
        cases.append(Case(fmt, f"sample preferences {key}", suite[key], expected="valid"))
    return cases


# The reference's sections of the record formats, whose ```json examples must be valid.
REFERENCE_SECTIONS = {"Feed item": "feed-item", "News digest": "news-digest",
                      "To-do project and its tasks": "todo-project",
                      "Favourite pipelines": "pipeline-list",
                      "Agent sessions": "agent-session-list",
                      "Customizable widget design": "widget-config",
                      "Customizable widget values": "widget-snapshot"}


def reference_example_cases(reference):
    cases = []
    for section in reference.split("\n### ")[1:]:
        heading = section.split("\n", 1)[0].split(" (", 1)[0]
        fmt = REFERENCE_SECTIONS.get(heading)
        if fmt is None:
            continue
        examples = re.findall(r"```json\n(.*?)```", section.split("\n## ", 1)[0], re.S)
        for i, example in enumerate(examples):
            cases.append(Case(fmt, f"the reference's example {i + 1} of {heading}",
                              example.encode(), expected="valid"))
    return cases


def hostile_cases(tool, work):
    folder = os.path.join(work, "hostile")
    subprocess.run([tool, "--hostile", folder], check=True)
    cases = []
    for fmt in FORMATS:
        for name in sorted(os.listdir(os.path.join(folder, fmt))):
            cases.append(Case(fmt, f"hostile {fmt}/{name}", path=os.path.join(folder, fmt, name),
                              expected="invalid"))
    return cases


# --- the two verdicts -------------------------------------------------------------------------

def document(path):
    """The JSON value the file holds, or NOT_JSON: UTF-8 without a byte-order mark, one value."""
    try:
        st = os.stat(path)
    except OSError:
        return NOT_JSON  # missing, or a loop of symbolic links
    if not stat.S_ISREG(st.st_mode):
        return NOT_JSON  # a folder, FIFO, socket or device holds no document
    with open(path, "rb") as f:
        data = f.read()
    try:
        return json.loads(data.decode("utf-8"), parse_constant=not_json_constant)
    except (UnicodeDecodeError, ValueError, RecursionError):
        return NOT_JSON


def not_json_constant(name):
    raise ValueError(f"{name} is not JSON")


def schema_verdicts(cases, validators):
    for c in cases:
        doc = document(c.path)
        c.schema = "invalid" if doc is NOT_JSON or not validators[c.format].is_valid(doc) \
            else "valid"


def decoder_verdicts(cases, tool):
    for fmt in FORMATS:
        mine = [c for c in cases if c.format == fmt]
        verdicts = {}
        for start in range(0, len(mine), 200):
            paths = [c.path for c in mine[start:start + 200]]
            out = subprocess.run([tool, fmt] + paths, check=True, capture_output=True).stdout
            for line in out.decode().splitlines():
                verdict, path = line.split("\t", 1)
                verdicts[path] = verdict
        for c in mine:
            c.decoder = verdicts.get(c.path, "<no answer>")


# --- the checks -------------------------------------------------------------------------------

def load_schemas(source):
    folder = os.path.join(source, "docs", "schemas")
    schemas, defs, problems = {}, {}, []
    for fmt in FORMATS:
        with open(os.path.join(folder, fmt + ".schema.json")) as f:
            schema = json.load(f)
        jsonschema.Draft202012Validator.check_schema(schema)
        schemas[fmt] = schema
        problems += wrong_examples(fmt, schema)
        for name, definition in schema.get("$defs", {}).items():
            if defs.setdefault(name, (fmt, definition))[1] != definition:
                problems.append(f"$defs/{name} differs between {defs[name][0]} and {fmt}")
    extra = set(os.listdir(folder)) - {f + ".schema.json" for f in FORMATS}
    if extra:
        problems.append(f"schemas of no format: {sorted(extra)}")
    return schemas, problems


def wrong_examples(fmt, schema):
    """The schema's own examples that its part where they stand does not accept."""
    out = []

    def visit(part, where):
        if isinstance(part, dict):
            if "examples" in part:
                # The part with the root's definitions beside it, so that its $ref resolves.
                alone = dict(part, **{"$defs": schema.get("$defs", {})})
                for example in part["examples"]:
                    if not jsonschema.Draft202012Validator(alone).is_valid(example):
                        out.append(f"{fmt}: the example {json.dumps(example)} at {where} is "
                                   "invalid")
            for key, value in part.items():
                visit(value, f"{where}/{key}")
        elif isinstance(part, list):
            for i, value in enumerate(part):
                visit(value, f"{where}/{i}")

    visit(schema, "#")
    return out


def documented_rules(source):
    """The rule names of the reference's list of what the schemas cannot say."""
    with open(os.path.join(source, "docs", "store-format.md")) as f:
        text = f.read()
    section = text.split("## What the schemas cannot say", 1)
    if len(section) < 2:
        return text, set()
    body = section[1].split("\n## ", 1)[0]
    return text, set(re.findall(r"^\| `([a-z-]+)` \|", body, re.M))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tool", required=True, help="the record-verdict program")
    parser.add_argument("--source", required=True, help="the repository's top folder")
    args = parser.parse_args()

    schemas, problems = load_schemas(args.source)
    validators = {fmt: jsonschema.Draft202012Validator(s) for fmt, s in schemas.items()}
    reference, rules = documented_rules(args.source)
    for fmt in FORMATS:
        if f"schemas/{fmt}.schema.json" not in reference:
            problems.append(f"docs/store-format.md does not name schemas/{fmt}.schema.json")

    with tempfile.TemporaryDirectory(prefix="orvane-schemas-") as work:
        sample = sample_cases(args.source) + reference_example_cases(reference)
        hostile = hostile_cases(args.tool, work)
        made = [c for fmt in FORMATS for c in generated(fmt) + beyond_the_schemas(fmt)]
        cases = sample + hostile + made
        for i, c in enumerate(cases):
            if c.path is None:
                c.path = os.path.join(work, "cases", c.format, f"{i}.json")
                os.makedirs(os.path.dirname(c.path), exist_ok=True)
                with open(c.path, "wb") as f:
                    f.write(c.text)
        schema_verdicts(cases, validators)
        decoder_verdicts(cases, args.tool)

    for c in cases:
        if c.rule is not None:
            if c.rule not in rules:
                problems.append(f"{c.name}: the rule {c.rule} is not listed in "
                                "docs/store-format.md")
            if c.decoder != c.expected:
                problems.append(f"{c.name}: the decoder says {c.decoder}, the reference "
                                f"({c.rule}) says {c.expected}")
            continue
        if c.schema != c.decoder:
            problems.append(f"{c.name}: the schema says {c.schema}, the decoder {c.decoder}")
        elif c.expected is not None and c.decoder != c.expected:
            problems.append(f"{c.name}: both say {c.decoder}, but it is {c.expected}")

    beyond = [c for c in cases if c.rule is not None]
    by_rule = {}
    for c in beyond:
        by_rule.setdefault(c.rule, []).append(c)
    print(f"{len(cases)} files: {len(sample)} from the sample store and the reference's "
          f"examples, {len(hostile)} hostile, "
          f"{len(made)} generated; validator: jsonschema {version('jsonschema')}, Draft 2020-12")
    print(f"schema and decoder judged {len(cases) - len(beyond)} alike; "
          f"{len(beyond)} fall under rules the schemas cannot state: " +
          ", ".join(f"{rule} {len(cs)} (schema differs on "
                    f"{sum(c.schema != c.decoder for c in cs)})" for rule, cs in by_rule.items()))
    for fmt in FORMATS:
        mine = [c for c in cases if c.format == fmt]
        print(f"  {fmt}: {len(mine)} files, {sum(c.decoder == 'valid' for c in mine)} valid")
    if problems:
        print(f"\n{len(problems)} problems:", file=sys.stderr)
        for p in problems[:60]:
            print("  " + p, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
