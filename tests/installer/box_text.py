"""The text of the first message box in a Wine trace (WINEDEBUG=+msgbox), as the box showed it.

  box_text.py TRACE

Prints the text on one line, and a second line "cut" when Wine's trace cut it short: the trace
writes a string of up to some 290 characters of its own, each character outside ASCII as \\HHHH,
and ends a longer one with "...". Exits 1 when the trace shows no box.
"""
import re
import sys

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}


def text(quoted):
    return re.sub(r"\\([0-9a-fA-F]{4}|.)", lambda match: ESCAPES.get(match.group(1), match.group(1))
                  if len(match.group(1)) == 1 else chr(int(match.group(1), 16)), quoted)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="ascii", errors="replace") as handle:
        for line in handle:
            found = re.search(r'trace:msgbox:\w+ L"((?:[^"\\]|\\.)*)"(\.\.\.)?$', line.rstrip("\n"))
            if found:
                print(text(found.group(1)))
                if found.group(2):
                    print("cut")
                return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
