#!/usr/bin/env bash
# docs/compatibility.md and the code agree:
# - every test that the ledger names exists, so that a renamed or removed test cannot leave a
#   promise without its guard;
# - every compat tag in the sources (a comment that starts "compat:") begins with the ids of
#   rows that the ledger has ("compat: W6, W7 ..."), so that each site says which promise it
#   keeps;
# - every row has a tag at some site, unless its What ends in "*(no code site)*", and a row so
#   marked has none.
# Usage: check_ledger.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd -P)
build_dir=$(cd "$2" && pwd -P)
ledger="$source_dir/docs/compatibility.md"
problems=0
problem() {
  echo "$*"
  problems=$((problems + 1))
}

# The tests that the ledger names.
known=$(ctest --test-dir "$build_dir" -N | sed -n 's/.*Test *#[0-9]*: //p' | sort -u)
while IFS= read -r name; do
  [ "$name" = Suite.Name ] && continue  # the ledger's own example of the form
  if ! grep -qxF "$name" <<<"$known"; then
    problem "docs/compatibility.md names $name, which is no test"
  fi
done < <(grep -oE '`[A-Z][A-Za-z0-9_]*\.[A-Z][A-Za-z0-9_/]*`' "$ledger" | tr -d '`' | sort -u)

# The rows: "| ID | What | Kind | Why | Test |", and those whose What ends in the marker.
rows=$(grep -oE '^\| [A-Z][0-9]+ \|' "$ledger" | tr -d '| ' || true)
if [ -z "$rows" ]; then
  problem "docs/compatibility.md: no rows found (a row starts with \"| ID |\")"
fi
while IFS= read -r id; do
  problem "docs/compatibility.md: row $id is there more than once"
done < <(sort <<<"$rows" | uniq -d)
no_site=$(grep -E '\*\(no code site\)\* \| (kept|mended|added) \|' "$ledger" |
  grep -oE '^\| [A-Z][0-9]+ \|' | tr -d '| ' || true)

# The tags: every text file of the tree but the Markdown documents, this script (whose
# comments speak of tags), the build trees (build*/ and BUILD_DIR) and installed packages.
build_top=""
case "$build_dir/" in
  "$source_dir"/*)
    build_top=${build_dir#"$source_dir"/}
    build_top=${build_top%%/*}
    ;;
esac
shopt -s nullglob dotglob
searched=()
for entry in "$source_dir"/*; do
  entry=${entry##*/}
  case "$entry" in
    .git | build*) continue ;;
  esac
  [ "$entry" = "$build_top" ] && continue
  searched+=("$entry")
done
shopt -u nullglob dotglob
self="tests/ledger/$(basename "${BASH_SOURCE[0]}")"
declare -A tagged=()
tag_pattern='(//|#|/\*|<!--)[[:space:]]*compat:'
id_list='^[[:space:]]*([A-Z][0-9]+(,[[:space:]]*[A-Z][0-9]+)*)([^A-Za-z0-9,]|$)'
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  place="$file:${rest%%:*}"
  content=${rest#*:}
  [ "$file" = "$self" ] && continue
  text=""
  if [[ $content =~ $tag_pattern(.*) ]]; then text=${BASH_REMATCH[2]}; fi
  if [[ ! $text =~ $id_list ]]; then
    problem "$place: the compat tag names no row of docs/compatibility.md: compat:$text"
    continue
  fi
  for id in $(tr ',' ' ' <<<"${BASH_REMATCH[1]}"); do
    if ! grep -qxF "$id" <<<"$rows"; then
      problem "$place: the compat tag names $id, which is no row of docs/compatibility.md"
    elif [ -z "${tagged[$id]:-}" ]; then
      tagged[$id]=$place
    fi
  done
done < <(cd "$source_dir" &&
  grep -rnIE --exclude-dir=node_modules --exclude='*.md' "$tag_pattern" -- "${searched[@]}" | sort)

while IFS= read -r id; do
  [ -z "$id" ] && continue
  if grep -qxF "$id" <<<"$no_site"; then
    if [ -n "${tagged[$id]:-}" ]; then
      problem "docs/compatibility.md: row $id says it has no code site, but ${tagged[$id]} tags it"
    fi
  elif [ -z "${tagged[$id]:-}" ]; then
    problem "docs/compatibility.md: row $id has no compat tag at any site (tag the code that" \
      "implements it, or end its What with *(no code site)*)"
  fi
done <<<"$rows"

if [ "$problems" -ne 0 ]; then
  echo "$problems problem(s) between docs/compatibility.md and the code"
  exit 1
fi
echo "every test the ledger names exists, every compat tag names rows of the ledger and every" \
  "row has a tag or no code site"
