"""Sums up memcheck logs: errors, and blocks definitely lost whose allocation stack passes
through the given program (our code is linked into it). Exits 1 if there is either."""

import re
import sys

program, logs = sys.argv[1], sys.argv[2:]
errors = 0
ours = []
definitely = 0
incomplete = []
for path in logs:
    text = open(path, encoding="utf-8", errors="replace").read()
    match = re.search(r"ERROR SUMMARY: (\d+) errors", text)
    if not match:
        incomplete.append(path)  # the run was killed before memcheck could sum up
        continue
    errors += int(match.group(1))
    match = re.search(r"definitely lost: ([\d,]+) bytes", text)
    definitely += int(match.group(1).replace(",", "")) if match else 0
    for record in re.split(r"\n==\d+== \n", text):
        if "definitely lost in loss record" in record and program in record:
            ours.append(record)
print(f"{len(logs)} runs under memcheck: {errors} errors, {definitely} bytes definitely lost "
      f"in all, {len(ours)} lost blocks allocated through {program}")
for record in ours:
    print(record)
for path in incomplete:
    print(f"{path}: no summary, the run did not end normally")
sys.exit(1 if errors or ours or incomplete else 0)
