"""gnumeric's recalculation of a workbook, written as XLSX (ssconvert
--recalc), for the checks that judge results against it. What gnumeric
made of a file is kept in the peer cache (peer_cache.py)."""
import os
import subprocess

import peer_cache

ARGUMENTS = ["--recalc", "--export-type=Gnumeric_Excel:xlsx2"]


def recalculate(path, out, timeout=120):
    """Writes gnumeric's recalculated copy of PATH to OUT; False when
    gnumeric fails, hangs past TIMEOUT seconds or writes nothing."""
    kept = peer_cache.keys(peer_cache.program_key("ssconvert", environment=("LANG", "LC_ALL", "TZ")), ARGUMENTS,
                           [path])
    if any(peer_cache.fetch(k, {"out.xlsx": out}) for k in kept):
        return True
    try:
        p = subprocess.run(["ssconvert"] + ARGUMENTS + [path, out],
                           capture_output=True, stdin=subprocess.DEVNULL, timeout=timeout)
    except subprocess.TimeoutExpired:
        return False
    if p.returncode != 0 or not os.path.exists(out):
        return False
    peer_cache.store(kept[-1], {"out.xlsx": out})
    return True
