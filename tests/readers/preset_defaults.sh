#!/bin/sh
# The preset table as `kelmo presets` reports it (numbers, names, default
# adjust values) agrees with the avLst of every preset in the DrawingML
# preset definitions file, read here with lxml.
PY=/usr/bin/python3
[ -x "$PY" ] || { echo "skipped: /usr/bin/python3 is missing"; exit 77; }
"$PY" -c 'import lxml.etree' 2>/dev/null || { echo "skipped: python3-lxml is missing"; exit 77; }
DEFS="$KELMO_SHARED_DIR/data/presetShapeDefinitions.xml"
[ -f "$DEFS" ] || { echo "skipped: $DEFS is missing"; exit 77; }
PYTHONDONTWRITEBYTECODE=1 exec "$PY" "$(dirname "$0")/preset_defaults.py" "$KELMO" "$DEFS"
