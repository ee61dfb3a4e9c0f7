#!/usr/bin/env bash
# The C++ sources follow the project's layout (.clang-format): lists every file that
# clang-format would change. Skips (77) where clang-format is not installed.
# Usage: check_format.sh SOURCE_DIR
set -euo pipefail
cd "$1"
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is not installed" >&2
  exit 77
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout" >&2
  exit 77
fi
failures=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file (clang-format -i $file)"
    failures=$((failures + 1))
  fi
done < <(git ls-files '*.cpp' '*.h')
if [ "$failures" -ne 0 ]; then
  echo "$failures file(s) differ from .clang-format" >&2
  exit 1
fi
