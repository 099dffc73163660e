# kelmo-check
"""The password prompt on a pseudo-terminal (python3's pty support):
- Ctrl-C and SIGTERM at the prompt end kelmo by that signal and leave the
  terminal with echo on again;
- a typed password is not echoed, and works;
- while kelmo holds a password it cannot dump core: its core limit is 0
  and it is not dumpable (its /proc files belong to root)."""
import kelmo_check as kc
import fcntl, os, select, signal, subprocess, sys, tempfile, termios, time

kelmo = kc.kelmo()
protected = os.path.join(kc.corpus("poi/poifs/extenxls_pwd123.xlsx"), "poi", "poifs", "extenxls_pwd123.xlsx")
tmp = kc.scratch_dir()
out = os.path.join(tmp, "out.xlsx")
env = dict(os.environ)
env.pop("KELMO_PASSWORD", None)
failures = []

# Run as root, kelmo runs as nobody, so that its /proc files belonging to
# root show it made itself undumpable.
as_root = os.getuid() == 0
if as_root:
    os.chmod(tmp, 0o777)

def start():
    master, slave = os.openpty()
    def own_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        if as_root:
            os.setgid(65534)
            os.setuid(65534)
    p = subprocess.Popen([kelmo, "decrypt", protected, out], stdin=slave, stdout=slave, stderr=slave,
                         preexec_fn=own_terminal, env=env)
    return p, master, slave

def read_until(master, text, seconds=60):
    seen = b""
    deadline = time.time() + seconds
    while text not in seen:
        left = deadline - time.time()
        if left <= 0 or not select.select([master], [], [], left)[0]:
            raise RuntimeError("no %r from kelmo; saw %r" % (text, seen))
        seen += os.read(master, 4096)
    return seen

def wait_for_quiet_terminal(slave, seconds=60):
    deadline = time.time() + seconds
    while termios.tcgetattr(slave)[3] & termios.ECHO:
        if time.time() > deadline:
            raise RuntimeError("echo never turned off")
        time.sleep(0.01)

def drain(master):
    seen = b""
    while select.select([master], [], [], 0.2)[0]:
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        seen += chunk
    return seen

# Interrupted at the prompt.
for what, interrupt, expected in (
    ("Ctrl-C", lambda p, master: os.write(master, b"\x03"), signal.SIGINT),
    ("SIGTERM", lambda p, master: p.send_signal(signal.SIGTERM), signal.SIGTERM),
):
    p, master, slave = start()
    try:
        read_until(master, b"Password for")
        wait_for_quiet_terminal(slave)
        if what == "Ctrl-C":
            limits = open("/proc/%d/limits" % p.pid).read()
            core = [line for line in limits.splitlines() if line.startswith("Max core file size")]
            if not core or core[0].split()[4] != "0":
                failures.append("core limit not 0 at the prompt: %r" % core)
            if os.stat("/proc/%d/status" % p.pid).st_uid != 0:
                failures.append("kelmo is still dumpable at the prompt")
        interrupt(p, master)
        status = p.wait(timeout=60)
        if status != -expected:
            failures.append("%s: ended with %d, not by the signal" % (what, status))
        if not termios.tcgetattr(slave)[3] & termios.ECHO:
            failures.append("%s: echo left off" % what)
    finally:
        if p.poll() is None:
            p.kill()
        os.close(master)
        os.close(slave)

# Typed: not echoed, accepted, echo back on.
p, master, slave = start()
try:
    read_until(master, b"Password for")
    wait_for_quiet_terminal(slave)
    os.write(master, b"pwd123\n")
    status = p.wait(timeout=120)
    shown = drain(master)
    if status != 0:
        failures.append("typed password: status %d (%r)" % (status, shown))
    if b"pwd123" in shown:
        failures.append("typed password echoed")
    if not termios.tcgetattr(slave)[3] & termios.ECHO:
        failures.append("typed password: echo left off")
    if not os.path.exists(out) or (os.stat(out).st_mode & 0o777) != 0o600:
        failures.append("typed password: OUT missing or not 0600")
finally:
    if p.poll() is None:
        p.kill()
    os.close(master)
    os.close(slave)

for f in failures:
    print("FAIL:", f)
kc.compared(3, "prompts (Ctrl-C, SIGTERM, typed)", len(failures))
