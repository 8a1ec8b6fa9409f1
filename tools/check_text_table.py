#!/usr/bin/env python3
"""Checks the built-in text table (src/text/English.txt) before it ships.

The table must be Windows-1252 text with CR LF line ends, one "ID=text" line per entry. Given a
quotes file (tab-separated "ID<TAB>text", UTF-8), every listed ID's first line must carry exactly
that text. Every reference "<#ID>" to another text must name a text that exists, so that no window
shows "..." or an empty gap. Optional --lines/--ids check the expected counts.

    tools/check_text_table.py src/text/English.txt --quotes tests/text/quoted_texts.tsv --lines 832 --ids 827
"""
import argparse
import re
import sys

REFERENCE = re.compile(r'<#([^>]*)(>|$)')


def is_text_reference(n):
    return 0 <= n < 1600 or 2000 < n <= 10000


def read_table(path):
    data = open(path, 'rb').read()
    problems = []
    if re.search(rb'(?<!\r)\n|\r(?!\n)', data):
        problems.append('line ends other than CR LF')
    if not data.endswith(b'\r\n'):
        problems.append('last line has no CR LF')
    try:
        text = data.decode('cp1252')
    except UnicodeDecodeError as error:
        return [], [f'not Windows-1252: {error}']
    lines = text.split('\r\n')[:-1] if text.endswith('\r\n') else text.split('\r\n')
    return lines, problems


def check(lines, quotes, expected_lines, expected_ids):
    problems = []
    first = {}
    for number, line in enumerate(lines, 1):
        name, equals, text = line.partition('=')
        if not equals or not name.isdigit():
            problems.append(f'line {number}: not "ID=text": {line!r}')
            continue
        first.setdefault(int(name), text)
    if expected_lines is not None and len(lines) != expected_lines:
        problems.append(f'{len(lines)} lines, expected {expected_lines}')
    if expected_ids is not None and len(first) != expected_ids:
        problems.append(f'{len(first)} IDs, expected {expected_ids}')
    for id_, text in first.items():
        for reference, closed in REFERENCE.findall(text):
            try:
                n = int(reference.strip())
            except ValueError:
                problems.append(f'{id_}: reference "{reference}" is not a number')
                continue
            if not closed:
                problems.append(f'{id_}: unclosed reference')
            elif is_text_reference(n) and n not in first:
                problems.append(f'{id_}: refers to missing text {n}')
    for id_, text in quotes:
        if id_ not in first:
            problems.append(f'{id_}: missing, expected {text!r}')
        elif first[id_] != text:
            problems.append(f'{id_}: {first[id_]!r}, expected {text!r}')
    return problems


def read_quotes(path):
    quotes = []
    for line in open(path, encoding='utf-8'):
        id_, _, text = line.rstrip('\n').partition('\t')
        quotes.append((int(id_), text))
    return quotes


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('table')
    parser.add_argument('--quotes')
    parser.add_argument('--lines', type=int)
    parser.add_argument('--ids', type=int)
    args = parser.parse_args()
    lines, problems = read_table(args.table)
    quotes = read_quotes(args.quotes) if args.quotes else []
    problems += check(lines, quotes, args.lines, args.ids)
    for problem in problems:
        print(problem, file=sys.stderr)
    print(f'{len(lines)} lines, {len(quotes)} quoted texts checked, {len(problems)} problems')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
