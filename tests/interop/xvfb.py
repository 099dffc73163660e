"""Starting a private Xvfb server for the window checks: the server picks a
free display number and reports it on a pipe, so checks running at once
never collide."""

import os
import subprocess
import time


def start_xvfb(screen="1024x768x24", timeout=20, more_screens=()):
    """Starts Xvfb with one screen of the given size and depth (and further
    X screens 1, 2... of the sizes in more_screens). Returns the server
    process and its display name (":N"), or raises RuntimeError when the
    server reported no display within the timeout."""
    read, write = os.pipe()
    screens = ["-screen", "0", screen]
    for number, size in enumerate(more_screens, start=1):
        screens += ["-screen", str(number), size]
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write)] + screens + ["-nolisten", "tcp"],
        pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    deadline = time.time() + timeout
    while not number.endswith(b"\n") and time.time() < deadline:
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    if not number.strip():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number.decode().strip()
