#!/usr/bin/env python3
"""Checks that the program's texts are translatable and translated.

Usage:
  check_translations.py texts SOURCE...
      Scans the C++ sources (files, or folders with their tests/ left out)
      for texts a user sees that do not go through Qt's translation:
      - a string literal with a letter given to a call that shows it
        (setText, setWindowTitle, addAction, ShowMessageDialog, new QLabel,
        ...; the table USER_TEXT_CALLS below), outside tr(), translate() and
        the QT_*_NOOP and KV_TEXT_NOOP marks;
      - any other such literal of two or more words (prose), which is either
        shown or composed into a text that is;
      - a KV_TEXT_NOOP mark whose context is not "kv".
      A comment "untranslated: <why>" on the line or on the line above exempts
      a line (a text for the maintainers, a file format, a name); one that
      starts "untranslated file: <why>" in a file's first comment exempts the
      file from the prose rule.
  check_translations.py complete LUPDATE TS SOURCE...
      Runs lupdate (as the build's update_translations target runs it) over
      the sources (files or folders, tests/ left out) into a copy of TS and
      fails when any text is unfinished: new in the sources, or without a
      finished translation.
  check_translations.py selftest LUPDATE FIXTURE
      Runs both checks on the fixture folder: "texts" must report exactly the
      lines marked "found by the check", "complete" exactly the texts of its
      .ts file that are new or without a translation.
Every finding is printed as "FILE:LINE: what"; the exit status is 1 when
there is any, 2 for a usage error.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# The options lupdate runs with, here and in the build (translations/CMakeLists.txt).
LUPDATE_OPTIONS = [
    "-tr-function-alias", "QT_TRANSLATE_NOOP+=KV_TEXT_NOOP",
    "-locations", "none", "-no-obsolete", "-silent",
]
SOURCE_SUFFIXES = (".cpp", ".h")

# The calls whose arguments are shown: the indexes of the arguments that hold
# the text (None: any argument).
USER_TEXT_CALLS = {
    "setText": [0], "setWindowTitle": [0], "setToolTip": [0], "setStatusTip": [0],
    "setWhatsThis": [0], "setPlaceholderText": [0], "setTitle": [0], "setTitleText": [0],
    "setAccessibleName": [0], "setAccessibleDescription": [0], "setLabelText": None,
    "setTabText": [1], "setTabToolTip": [1], "setItemText": [1], "setWindowIconText": [0],
    "setPrefix": [0], "setSuffix": [0], "setSpecialValueText": [0], "setHtml": [0],
    "setPlainText": [0], "showMessage": [0], "showText": [1], "setName": [0], "setLabel": [0],
    "setNameFilter": [0], "setNameFilters": [0], "setHorizontalHeaderLabels": [0],
    "setVerticalHeaderLabels": [0], "setHeaderLabels": [0], "setHeaderLabel": [0],
    "addAction": None, "addMenu": None, "addTab": None, "insertTab": None, "addItem": None,
    "addItems": None, "insertItem": None, "addButton": None, "addSection": None,
    "getSaveFileName": [1, 3], "getOpenFileName": [1, 3], "getExistingDirectory": [1],
    "getText": [1, 2], "getInt": [1, 2], "getDouble": [1, 2], "getItem": [1, 2],
    "information": [1, 2], "warning": [1, 2], "critical": [1, 2], "question": [1, 2],
    "QLabel": None, "QPushButton": None, "QToolButton": None, "QCheckBox": None,
    "QRadioButton": None, "QGroupBox": None, "QAction": None, "QMenu": None,
    "QMessageBox": None, "QFileDialog": [1, 3], "QBarSet": [0], "QListWidgetItem": [0],
    "QTreeWidgetItem": None, "QProgressDialog": [0, 1],
    # The program's own: the message dialogs and the dialogs' control helpers
    # label(name, text, ...) and button(name, caption, ...).
    "ShowMessageDialog": [0, 5], "CreateMessageDialog": [0, 5], "ShowPlainMessageBox": [1, 2],
    "label": [1], "button": [1],
}
# Calls whose string literals are translated (or marked for translation).
TRANSLATING_CALLS = {
    "tr", "translate", "qtTrId", "QT_TR_NOOP", "QT_TRANSLATE_NOOP", "QT_TRANSLATE_NOOP3",
    "QT_TR_N_NOOP", "QT_TRANSLATE_N_NOOP", "QT_TRANSLATE_N_NOOP3", "QT_TRID_NOOP",
    "KV_TEXT_NOOP",
}
PROSE = re.compile(r"[A-Za-z]{2,}[,.:;!?)]?\s+\(?[A-Za-z]{2,}")
# Texts that go to the maintainers, in English: what is thrown (the error
# report and the debug log) and what is logged or printed.
ENGLISH_SINKS = {"qDebug", "qInfo", "qWarning", "qCritical", "qFatal", "fprintf", "printf",
                 "puts", "WriteDebugEntry", "static_assert"}
LETTER = re.compile(r"[A-Za-z]")
ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]+|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|[0-7]{1,3}|.)")
EXEMPT_LINE = re.compile(r"//.*\buntranslated\b", re.IGNORECASE)
EXEMPT_FILE = re.compile(r"//\s*untranslated file:", re.IGNORECASE)

TOKEN = re.compile(
    r"""(?P<comment>//[^\n]*|/\*.*?\*/)
      |(?P<string>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
      |(?P<char>'(?:\\.|[^'\\\n])+')
      |(?P<ident>[A-Za-z_][A-Za-z0-9_]*)
      |(?P<punct>[()\[\]{},;])
      |(?P<space>\s+)
      |(?P<other>.)""",
    re.VERBOSE | re.DOTALL,
)


class Token:
    __slots__ = ("kind", "text", "line")

    def __init__(self, kind, text, line):
        self.kind = kind
        self.text = text
        self.line = line


def without_preprocessor(source):
    """The source with its preprocessor lines blanked (the line count kept)."""
    lines = []
    continued = False
    for line in source.split("\n"):
        if continued or line.lstrip().startswith("#"):
            continued = line.rstrip().endswith("\\")
            lines.append("")
        else:
            lines.append(line)
    return "\n".join(lines)


def tokens(source):
    """The tokens of a C++ source, comments and preprocessor lines left out."""
    result = []
    line = 1
    for match in TOKEN.finditer(without_preprocessor(source)):
        kind = match.lastgroup
        text = match.group()
        if kind not in ("space", "comment"):
            result.append(Token(kind, text, line))
        line += text.count("\n")
    return result


def literal_text(token):
    return token.text[token.text.index('"') + 1:-1]


def has_letter(token):
    """Whether the literal holds a letter, its escapes ("\\r\\n") left out."""
    return bool(LETTER.search(ESCAPE.sub("", literal_text(token))))


def matching_paren(toks, open_index):
    depth = 0
    for i in range(open_index, len(toks)):
        if toks[i].text == "(":
            depth += 1
        elif toks[i].text == ")":
            depth -= 1
            if depth == 0:
                return i
    return len(toks) - 1


def arguments(toks, open_index, close_index):
    """The top-level arguments of a call as lists of token indexes."""
    args = [[]]
    depth = 0
    for i in range(open_index + 1, close_index):
        t = toks[i].text
        if t in ("(", "[", "{"):
            depth += 1
        elif t in (")", "]", "}"):
            depth -= 1
        if t == "," and depth == 0:
            args.append([])
        else:
            args[-1].append(i)
    return args


def exempt_lines(source):
    lines = source.split("\n")
    exempt = set()
    for number, text in enumerate(lines, start=1):
        if EXEMPT_LINE.search(text):
            exempt.add(number)
            if text.strip().startswith("//"):
                # A comment line exempts the statement below it.
                below = number + 1
                while below <= len(lines) and lines[below - 1].strip().startswith("//"):
                    below += 1
                exempt.add(below)
                while below < len(lines) and not lines[below - 1].rstrip().endswith((";", "{", "}")):
                    below += 1
                    exempt.add(below)
    return exempt


def scan_source(path, source):
    findings = []
    toks = tokens(source)
    exempt = exempt_lines(source)
    head = source[:2000]
    file_exempt = bool(EXEMPT_FILE.search(head))

    translated = set()
    for i, t in enumerate(toks):
        if t.kind == "ident" and (t.text == "throw" or t.text in ENGLISH_SINKS):
            j = i + 1
            depth = 0
            while j < len(toks) and not (depth <= 0 and toks[j].text in (";", "}")):
                depth += {"(": 1, ")": -1}.get(toks[j].text, 0)
                if toks[j].kind == "string":
                    translated.add(j)
                j += 1
        if t.kind == "ident" and t.text in TRANSLATING_CALLS and i + 1 < len(toks) \
                and toks[i + 1].text == "(":
            close = matching_paren(toks, i + 1)
            for j in range(i + 2, close):
                if toks[j].kind == "string":
                    translated.add(j)
            if t.text == "KV_TEXT_NOOP":
                first = toks[i + 2] if i + 2 < close else None
                if first is None or first.kind != "string" or literal_text(first) != "kv":
                    findings.append((t.line, 'KV_TEXT_NOOP must have the context "kv"'))

    reported = set()
    for i, t in enumerate(toks):
        if t.kind != "ident" or t.text not in USER_TEXT_CALLS:
            continue
        if i + 1 >= len(toks) or toks[i + 1].text != "(":
            continue
        close = matching_paren(toks, i + 1)
        wanted = USER_TEXT_CALLS[t.text]
        for index, arg in enumerate(arguments(toks, i + 1, close)):
            if wanted is not None and index not in wanted:
                continue
            for j in arg:
                s = toks[j]
                if s.kind == "string" and j not in translated and has_letter(s) \
                        and s.line not in exempt:
                    findings.append((s.line, 'untranslated text in %s(): "%s"'
                                     % (t.text, literal_text(s))))
                    reported.add(j)

    if not file_exempt:
        for j, s in enumerate(toks):
            if s.kind == "string" and j not in translated and j not in reported \
                    and s.line not in exempt and PROSE.search(literal_text(s)):
                findings.append((s.line, 'untranslated text: "%s"' % literal_text(s)))
    return ["%s:%d: %s" % (path, line, what) for line, what in sorted(findings)]


def source_files(roots):
    for root in roots:
        if os.path.isfile(root):
            yield root
            continue
        for folder, subfolders, files in os.walk(root):
            subfolders[:] = sorted(d for d in subfolders if d != "tests")
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, name)


def check_texts(folders):
    # A file or folder named but not there (renamed, removed) is reported, so
    # that the list of checked sources stays true.
    findings = ["%s: no such file or folder" % root for root in folders if not os.path.exists(root)]
    for path in source_files(folders):
        with open(path, encoding="utf-8") as f:
            findings += scan_source(path, f.read())
    return findings


def check_complete(lupdate, ts, sources):
    files = list(source_files(sources))
    with tempfile.TemporaryDirectory() as work:
        copy = os.path.join(work, os.path.basename(ts))
        shutil.copyfile(ts, copy)
        listing = os.path.join(work, "sources.lst")
        with open(listing, "w", encoding="utf-8") as f:
            f.write("\n".join(files) + "\n")
        run = subprocess.run([lupdate] + LUPDATE_OPTIONS + ["@" + listing, "-ts", copy],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return ["%s: lupdate failed: %s" % (ts, run.stderr.strip())]
        findings = []
        for context in ET.parse(copy).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                translation = message.find("translation")
                kind = translation.get("type") if translation is not None else "unfinished"
                if kind in ("vanished", "obsolete"):
                    continue
                text = (translation.text or "") if translation is not None else ""
                forms = [] if translation is None else list(translation.iter("numerusform"))
                empty = not text.strip() and not any((n.text or "").strip() for n in forms)
                if kind == "unfinished" or empty:
                    findings.append('%s: unfinished translation in %s: "%s"'
                                    % (ts, name, message.findtext("source")))
        return findings


def selftest(lupdate, fixture):
    """Whether both checks find what the fixture holds, and nothing else."""
    expected = set()
    for path in source_files([fixture]):
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, start=1):
                if line.rstrip().endswith("found by the check"):
                    expected.add("%s:%d" % (path, number))
    found_texts = check_texts([fixture])
    found = {finding.split(": ", 1)[0] for finding in found_texts}
    problems = []
    for place in sorted(expected - found):
        problems.append("%s: not reported by the check of texts" % place)
    for finding in found_texts:
        if finding.split(": ", 1)[0] not in expected:
            problems.append("reported wrongly: " + finding)
    ts = os.path.join(fixture, "fixture_es.ts")
    unfinished = {f.split(": ", 1)[1] for f in check_complete(lupdate, ts, [fixture])}
    wanted = {'unfinished translation in TFixture: "A text added without its translation"',
              'unfinished translation in kv::Other: "A text of the model"'}
    for missing in sorted(wanted - unfinished):
        problems.append("%s: not reported by the check of translations: %s" % (ts, missing))
    for extra in sorted(unfinished - wanted):
        problems.append("%s: reported wrongly: %s" % (ts, extra))
    return problems, found_texts + sorted(unfinished)


def main(argv):
    if len(argv) == 4 and argv[1] == "selftest":
        problems, findings = selftest(argv[2], argv[3])
        for finding in findings:
            print("found: " + finding)
        for problem in problems:
            print(problem)
        print("%d problems of the checks" % len(problems))
        return 1 if problems else 0
    if len(argv) >= 3 and argv[1] == "texts":
        findings = check_texts(argv[2:])
        what = "texts that do not go through translation"
    elif len(argv) >= 5 and argv[1] == "complete":
        findings = check_complete(argv[2], argv[3], argv[4:])
        what = "unfinished translations"
    else:
        print(__doc__, file=sys.stderr)
        return 2
    for finding in findings:
        print(finding)
    print("%d %s" % (len(findings), what))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
