#!/usr/bin/env bash
# Every test has exactly one of the labels unit, process and browser, so that `ctest -L unit`,
# `-L process` and `-L browser` together run each test once.
# Usage: check_labels.sh BUILD_DIR
set -euo pipefail
names() { ctest --test-dir "$1" -N "${@:2}" | sed -n 's/.*Test *#[0-9]*: //p' | sort; }
all=$(names "$1")
labelled=$(for label in unit process browser; do names "$1" -L "^$label\$"; done | sort)
failures=0
while IFS= read -r name; do
  echo "$name has none of the labels unit, process and browser"
  failures=$((failures + 1))
done < <(comm -23 <(echo "$all") <(echo "$labelled" | uniq))
while IFS= read -r name; do
  echo "$name has more than one of the labels unit, process and browser"
  failures=$((failures + 1))
done < <(echo "$labelled" | uniq -d)
if [ "$failures" -gt 0 ]; then
  echo "$failures tests are not of exactly one kind"
  exit 1
fi
echo "every one of the $(echo "$all" | wc -l) tests has exactly one kind"
