#!/usr/bin/env bash
# Every include points down: each module includes only itself and the modules it links, the
# core includes no window toolkit, only the cairo backend (and its tests) include cairo, and
# only analysis/ includes Eigen.
# Usage: check_includes.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# module folder | the modules its sources may include
allowed=(
  "errors|errors"
  "netlist|errors netlist"
  "analysis|errors netlist analysis"
  "draw|draw"
  "draw/cairo|draw draw/raster draw/cairo"
  "draw/raster|draw draw/raster"
  "charts|errors netlist analysis draw charts"
  "app|errors netlist analysis draw charts app"
  "app/output|errors netlist analysis draw draw/cairo charts app app/output"
  "app/shell|errors netlist analysis draw draw/cairo charts app app/output app/shell"
  "spice|errors netlist analysis draw spice"
  "cli|errors netlist analysis draw draw/cairo charts app app/output spice cli"
  "web|errors netlist analysis draw draw/raster charts app app/output web"
)

failures=0
for entry in "${allowed[@]}"; do
  module=${entry%%|*}
  read -r -a permitted <<<"${entry#*|}"
  # The module's own files, without the files of a nested module.
  while IFS= read -r file; do
    while IFS= read -r included; do
      folder=$(dirname "$included")
      ok=0
      for p in "${permitted[@]}"; do
        [ "$folder" = "$p" ] && ok=1
      done
      if [ "$ok" -eq 0 ]; then
        echo "$file includes \"$included\", which $module does not link"
        failures=$((failures + 1))
      fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | grep / || true)
    if [ "$module" != app/shell ] && grep -qE '^#include <wx/' "$file"; then
      echo "$file includes the window toolkit"
      failures=$((failures + 1))
    fi
    if [ "$module" != analysis ] && grep -qE '^#include <Eigen/' "$file"; then
      echo "$file includes Eigen, which only analysis/ links"
      failures=$((failures + 1))
    fi
    if [ "$module" != draw/cairo ] && grep -qE '^#include <(cairo|fontconfig|ft2build)' "$file"; then
      echo "$file includes cairo or its font libraries"
      failures=$((failures + 1))
    fi
  done < <(find "$module" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
done

if [ "$failures" -gt 0 ]; then
  echo "$failures includes point the wrong way"
  exit 1
fi
echo "every include points down"
