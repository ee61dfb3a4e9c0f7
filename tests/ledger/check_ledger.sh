#!/usr/bin/env bash
# Every test that docs/compatibility.md names exists, so that a renamed or removed test cannot
# leave a promise without its guard.
# Usage: check_ledger.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
ledger="$1/docs/compatibility.md"
known=$(ctest --test-dir "$2" -N | sed -n 's/.*Test *#[0-9]*: //p' | sort -u)
missing=0
while IFS= read -r name; do
  [ "$name" = Suite.Name ] && continue  # the ledger's own example of the form
  if ! grep -qxF "$name" <<<"$known"; then
    echo "docs/compatibility.md names $name, which is no test"
    missing=$((missing + 1))
  fi
done < <(grep -oE '`[A-Z][A-Za-z0-9_]*\.[A-Z][A-Za-z0-9_/]*`' "$ledger" | tr -d '`' | sort -u)
[ "$missing" -eq 0 ] && echo "every test the ledger names exists"
[ "$missing" -eq 0 ]
