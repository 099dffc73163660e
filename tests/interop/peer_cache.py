"""A cache of what peer programs made of files, kept outside the clone as
compiled objects are: $KELMO_PEER_CACHE (default ~/.cache/kelmo-peer-outputs;
"off" turns it off), bounded by KELMO_PEER_CACHE_MB (2048), the least
recently used entries dropped first.

An entry is keyed by the program (its path, size and time, and whatever
else its caller names), the arguments and the inputs' names and bytes, so a
conversion made once is not made again while none of those change; what
kelmo writes anew has other bytes and misses it.

    key = peer_cache.key(peer_cache.program_key("ssconvert"), ["--recalc"], [path])
    if not peer_cache.fetch(key, {"out.xlsx": out}):
        ...run the program...
        peer_cache.store(key, {"out.xlsx": out})

(keys() gives the keys to look under when the inputs may be packages kelmo
wrote, the last of them the one to keep a new entry under.)
"""
import hashlib
import os
import shutil
import subprocess
import tempfile


def directory():
    chosen = os.environ.get("KELMO_PEER_CACHE")
    if chosen == "off":
        return None
    if chosen:
        return chosen
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "kelmo-peer-outputs")


_PROGRAMS = {}


def program_key(program, companions=(), fonts=False, environment=()):
    """What of the program decides its output: its file, the COMPANIONS
    beside it (names in its folder, hashed whole when small), with FONTS the
    fonts fontconfig shows under this environment, and the ENVIRONMENT
    variables named."""
    wanted = (program, tuple(companions), fonts, tuple(environment))
    if wanted in _PROGRAMS:
        return _PROGRAMS[wanted]
    path = shutil.which(program) or program
    real = os.path.realpath(path)
    h = hashlib.sha256()
    for name, where in [(real, real)] + [(c, os.path.join(os.path.dirname(real), c)) for c in companions]:
        if os.path.exists(where):
            st = os.stat(where)
            h.update(f"{name} {st.st_size} {st.st_mtime_ns}\n".encode())
            if st.st_size < 1 << 16 and where != real:
                with open(where, "rb") as f:
                    h.update(f.read())
    if fonts:
        try:
            listed = subprocess.run(["fc-list", "--format", "%{file} %{index}\n"], capture_output=True,
                                    timeout=60).stdout
            h.update(b"\n".join(sorted(listed.splitlines())))
        except (OSError, subprocess.SubprocessError):
            h.update(b"no fc-list")
    for name in environment:
        h.update(f"{name}={os.environ.get(name, '')}\n".encode())
    _PROGRAMS[wanted] = h.hexdigest()
    return _PROGRAMS[wanted]


def key(program, arguments, files):
    h = hashlib.sha256()
    h.update(f"{program}\n{arguments!r}\n".encode())
    for file in files:
        h.update(f"{os.path.basename(file)}\n".encode())
        with open(file, "rb") as f:
            for block in iter(lambda: f.read(1 << 20), b""):
                h.update(block)
    return h.hexdigest()


def keys(program, arguments, files):
    """The keys an entry for these files may be kept under: key() first,
    then, when a file is a ZIP package, the key of its bytes with the
    entries' modification times masked; a new entry is kept under the last.
    kelmo stamps each entry it writes with the time of the save, so what it
    writes of the same content meets the conversion made of it before."""
    first = key(program, arguments, files)
    h = hashlib.sha256()
    h.update(f"masked\n{program}\n{arguments!r}\n".encode())
    masked = False
    for file in files:
        h.update(f"{os.path.basename(file)}\n".encode())
        with open(file, "rb") as f:
            data = f.read()
        bare = _zip_times_masked(data)
        masked = masked or bare is not None
        h.update(data if bare is None else bare)
    return [first, h.hexdigest()] if masked else [first]


def _zip_times_masked(data):
    """DATA with the modification time and date of every entry (local and
    central headers) zeroed, or None when DATA is not a ZIP package whose
    directory reads cleanly (a ZIP64 one among them)."""
    if data[:4] != b"PK\x03\x04":
        return None
    end = data.rfind(b"PK\x05\x06", max(0, len(data) - (1 << 16) - 22))
    if end < 0 or end + 22 > len(data):
        return None
    count = int.from_bytes(data[end + 10:end + 12], "little")
    size = int.from_bytes(data[end + 12:end + 16], "little")
    at = int.from_bytes(data[end + 16:end + 20], "little")
    if at + size > end:
        return None
    out = bytearray(data)
    for _ in range(count):
        if at + 46 > end or data[at:at + 4] != b"PK\x01\x02":
            return None
        local = int.from_bytes(data[at + 42:at + 46], "little")
        if local + 30 > len(data) or data[local:local + 4] != b"PK\x03\x04":
            return None
        out[at + 12:at + 16] = bytes(4)
        out[local + 10:local + 14] = bytes(4)
        at += 46 + sum(int.from_bytes(data[at + n:at + n + 2], "little") for n in (28, 30, 32))
    return bytes(out)


def _entry(cache, k):
    return os.path.join(cache, k[:2], k)


def fetch(k, outputs):
    """Copies a kept entry's files to OUTPUTS ({name: path}, every name the
    entry holds); False when none is kept (or the cache is off)."""
    cache = directory()
    if not cache:
        return False
    entry = _entry(cache, k)
    try:
        names = set(os.listdir(entry))
    except OSError:
        return False
    if not names or not names <= set(outputs):
        return False
    for name in names:
        shutil.copyfile(os.path.join(entry, name), outputs[name])
    os.utime(entry)
    return True


def kept_names(k):
    """The names a kept entry holds, or None."""
    cache = directory()
    try:
        return sorted(os.listdir(_entry(cache, k))) if cache else None
    except OSError:
        return None


def store(k, outputs):
    """Keeps OUTPUTS ({name: path}) under k, then trims the cache."""
    cache = directory()
    if not cache or not outputs:
        return
    os.makedirs(os.path.join(cache, k[:2]), exist_ok=True)
    staging = tempfile.mkdtemp(prefix=".new-", dir=os.path.join(cache, k[:2]))
    try:
        for name, path in outputs.items():
            shutil.copyfile(path, os.path.join(staging, name))
        os.rename(staging, _entry(cache, k))
    except OSError:
        shutil.rmtree(staging, ignore_errors=True)
    # A look over the whole cache now and then, not at every entry.
    global _stored
    _stored += 1
    if _stored % 64 == 1:
        _trim(cache)


_stored = 0


def _trim(cache):
    limit = int(os.environ.get("KELMO_PEER_CACHE_MB", "2048")) << 20
    entries, total = [], 0
    for top in os.scandir(cache):
        if not top.is_dir():
            continue
        for entry in os.scandir(top.path):
            if entry.name.startswith("."):
                continue
            # Another check on the machine may trim the same entry meanwhile.
            try:
                size = sum(f.stat().st_size for f in os.scandir(entry.path))
                entries.append((entry.stat().st_mtime, size, entry.path))
            except FileNotFoundError:
                continue
            total += size
    for _, size, path in sorted(entries):
        if total <= limit:
            break
        shutil.rmtree(path, ignore_errors=True)
        total -= size
